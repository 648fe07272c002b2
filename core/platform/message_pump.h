// The message pump the interpreter drains once per tick and long operations (the
// loose-folder scan) run between steps: every queued message is taken; the quit
// message ends the process with its code. Natively there is no queue.
#pragma once
#include <stdint.h>

int PumpMessages();  // messages taken from the queue

// For a thread that waits on another one which may show a box owned by this thread's
// window: messages sent to this thread are handled meanwhile, nothing else is taken.
void ServeSentMessages();
void WaitServingSentMessages(uint32_t ms);  // up to ms, serving sent messages
