// BMP reading from a file's bytes. Layout: 14-byte file header ("BM", u32 file size,
// two reserved u16, u32 pixel offset, which is not used), then a bitmap header of
// 12 bytes (core: u16 width, height, planes, bit count; 3-byte colour entries) or
// 16 and more (info: i32 width, i32 height, negative = top-down, u16 planes, u16 bit
// count, ..., u32 colours used at 32; 4-byte colour entries), the colour table right
// behind the header and the rows right behind the table, each padded to 4 bytes.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "graphics/pic_image.h"

// Fills the pair by bit count: 8 bits: the plane holds the picture with its palette;
// 24: the colour picture; 32: the colour bytes and 255 - the fourth byte as the plane,
// which is dropped when every fourth byte is 0. Other depths, a wrong type or rows
// the bytes do not hold leave both empty. 0 when anything was made, else -1.
int BmpDecode(const uint8_t *data, size_t size, PicPair *out);
