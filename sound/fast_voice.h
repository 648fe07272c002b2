// Fast voice: 16-bit mono blocks squeezed to about half their length with the pitch
// kept, by dropping every other segment cut at a falling zero crossing.
#pragma once
#include <stddef.h>
#include <stdint.h>

enum { FAST_VOICE_WINDOW = 512, FAST_VOICE_SEGMENT = 256 };

// Writes the kept segments of in (count samples) to out (room for count samples) and
// returns their number. A block shorter than one window is copied unchanged.
size_t FastVoiceCompress(const int16_t *in, size_t count, int16_t *out);
