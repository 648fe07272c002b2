// Per-mille volumes as DirectSound attenuation in hundredths of a decibel.
#pragma once
#include <stdint.h>

enum { DS_VOLUME_MIN = -10000, DS_VOLUME_MAX = 0 };

// 2000 * log10(a / b), truncated toward zero and kept in -10,000 .. 0.
int32_t VolumeToDb(int32_t a, int32_t b);
// The value actually sent after `last`: never the same value twice in a row (some
// drivers ignore a repeated SetVolume), so a repeat moves one step toward the middle.
int32_t VolumeStepFrom(int32_t last, int32_t wanted);
