// The core's utility built-ins, one table per concern, each registered with the
// dispatcher by its own function: number and clock helpers, Shift_JIS text functions,
// the array constructors, and the debug-log and message-box diagnostics.
#pragma once

void RegisterNumberBuiltins();
void RegisterStringBuiltins();
void RegisterArrayBuiltins();
void RegisterDiagnosticBuiltins();
