// Every subsystem's built-in table, registered with the dispatcher at start-up.
#pragma once

void RegisterEngineBuiltins();
