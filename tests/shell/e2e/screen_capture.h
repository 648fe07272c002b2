// The picture of a window's client area as the screen shows it: BitBlt from the screen
// at the client's origin (PrintWindow gives black under Wine, and no box may cover it).
#pragma once
#include <windows.h>
#include <stdint.h>

#include <vector>

struct Shot {
  int width = 0, height = 0;
  std::vector<uint8_t> bgr;  // rows from the top, 3 bytes a pixel, no padding
  uint32_t At(int x, int y) const;  // 0xRRGGBB; 0xFFFFFFFF outside
  bool operator==(const Shot &o) const { return width == o.width && height == o.height && bgr == o.bgr; }
};

bool CaptureClient(HWND window, Shot *shot);
// Pixels of the rectangle that differ from the colour.
int CountOtherThan(const Shot &shot, int x, int y, int w, int h, uint32_t rgb);
// Pixels of the rectangle that differ between two shots of one size.
int CountDifferences(const Shot &a, const Shot &b, int x, int y, int w, int h);
