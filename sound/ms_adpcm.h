// Microsoft ADPCM (format tag 2) block decoding into 16-bit PCM.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "sound/wave_format.h"

// Decodes whole blocks of input (a last, shorter block as far as it goes) into out,
// never writing more than out_capacity bytes. source is the "fmt " body of
// source_size bytes (coefficient table included). Returns the bytes of PCM written;
// 0 when a block names a predictor that the table does not hold.
size_t DecodeMsAdpcm(const WaveFormat *source, size_t source_size, const uint8_t *in, size_t in_length,
                     int16_t *out, size_t out_capacity);
