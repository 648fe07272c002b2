// The message pump the interpreter drains once per tick and long operations (the
// loose-folder scan) run between steps: every queued message is taken; the quit
// message ends the process with its code. Natively there is no queue.
#pragma once

int PumpMessages();  // messages taken from the queue
