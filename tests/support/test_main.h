// What the shared main of the test programs offers the tests themselves.
#pragma once

// Runs the process-end handlers the way the quit message and a fatal exit would, for a
// test of those handlers, without tripping the guard that fails a test program whose
// process is ended from inside a test.
void RunProcessEndHandlersInTest();
