// System queries whose answers cannot change during a run (computed once): available
// physical memory, the system version, MMX support and the processor count.
#pragma once

int GetAvailPhysMemory();  // bytes; 1 GiB when the system reports the saturated value
int IsWindowsNt();
int IsVistaOrLater();
int HasMmx();
int GetProcessorCount();
// Tests replace cached answers (-1 restores the real query).
void OverrideHasMmx(int value);
void OverrideProcessorCount(int value);
