// No window messages on the native build: waits are plain sleeps.
#include "core/platform/message_pump.h"

#include <chrono>
#include <thread>

int PumpMessages() { return 0; }
void ServeSentMessages() {}
void WaitServingSentMessages(uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
