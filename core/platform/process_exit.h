// Ending the process at once with an exit code, for the fatal paths (a damaged
// archive, Cancel in a retry box, the quit message): buffered output is flushed, exit
// handlers do not run.
#pragma once

[[noreturn]] void EndProcessNow(int code);
