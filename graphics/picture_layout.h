// Where the picture goes: the full-screen layout of the five scaling types and the
// windowed fit, computed from sizes alone; LayoutScreen applies them on each size
// message through the presentation's setters.
#pragma once
#include <stdint.h>

struct PictureLayout {
  int32_t width, height;  // destination size of the picture
  double scaleX, scaleY;
  int32_t offsetX, offsetY;
};

// Full screen with frame FW x FH, full-screen size SW x SH and design size DW x DH.
// -1 for a type outside 0 to 4 or a size that leaves nothing to lay out.
int32_t FullScreenLayoutFor(int32_t type, int32_t frameW, int32_t frameH, int32_t screenW, int32_t screenH,
                            int32_t designW, int32_t designH, PictureLayout *out);
// In a window: the design size scaled by sx, sy and centred in the client area; -1
// when the client area or the design size is empty.
int32_t WindowLayoutFor(int32_t clientW, int32_t clientH, int32_t designW, int32_t designH, double sx, double sy,
                        PictureLayout *out);
// The scale a size message lays the window out with: the smaller client ratio; -1 for
// an empty client area or design size.
int32_t FitScaleFor(int32_t clientW, int32_t clientH, int32_t designW, int32_t designH, double *scale);

// Lays the picture out for the window's mode (minimised, full screen, or windowed).
void LayoutScreen(int32_t clientW, int32_t clientH, int32_t designW, int32_t designH, double sx, double sy);
// The last windowed layout (picture size and offsets) that a repeat leaves alone.
void ResetLastWindowedLayout();
