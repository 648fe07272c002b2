// Calls into other compiled objects (call, load_library, call_sub, call_sub_str),
// replacing a thread's execution (exec, exec_func), starting threads (thread_begin,
// thread_begin_child), and ForExec, the reset of the interpreter's timing, skip,
// input and read-filter state at every script-state reset and at shutdown.
#pragma once

void RegisterCallBuiltins();
void ForExec();
