// The layout arithmetic of the full-screen scaling types and the windowed fit. Every
// size is checked before it divides, and the results are truncated toward zero.
#include "graphics/picture_layout.h"

#include "graphics/presentation.h"

static int32_t Half(int64_t v) { return int32_t(v / 2); }

int32_t FullScreenLayoutFor(int32_t type, int32_t frameW, int32_t frameH, int32_t screenW, int32_t screenH,
                            int32_t designW, int32_t designH, PictureLayout *out) {
  if (designW <= 0 || designH <= 0 || type < 0 || type > 4) return -1;
  const double rx = double(screenW) / designW, ry = double(screenH) / designH;
  const double s = rx < ry ? rx : ry;
  PictureLayout l{designW, designH, 1.0, 1.0, 0, 0};
  switch (type) {
    case 0:
      break;
    case 1:
      l.scaleX = l.scaleY = s;
      l.width = TruncToInt32(designW * s);
      l.height = TruncToInt32(designH * s);
      break;
    case 2:
      l.scaleY = designW == 1024 ? 1.3 : 1.2;
      l.height = TruncToInt32(designH * l.scaleY);
      break;
    case 3:
    case 4:
      l.scaleY = ry;
      l.height = TruncToInt32(designH * ry);
      if (type == 4) l.scaleX = 1.05;
      break;
  }
  // Type 4 is widened by 5 per cent and cut at the design width from the left edge;
  // vertically it is centred on the screen like every other type.
  l.offsetX = type == 4 ? 0 : Half(int64_t(frameW) - l.width);
  l.offsetY = Half(int64_t(frameH) - l.height);
  *out = l;
  return 0;
}

int32_t WindowLayoutFor(int32_t clientW, int32_t clientH, int32_t designW, int32_t designH, double sx, double sy,
                        PictureLayout *out) {
  if (clientW <= 0 || clientH <= 0 || designW <= 0 || designH <= 0) return -1;
  PictureLayout l{TruncToInt32(designW * sx), TruncToInt32(designH * sy), sx, sy, 0, 0};
  l.offsetX = Half(int64_t(clientW) - l.width);
  l.offsetY = Half(int64_t(clientH) - l.height);
  *out = l;
  return 0;
}

int32_t FitScaleFor(int32_t clientW, int32_t clientH, int32_t designW, int32_t designH, double *scale) {
  if (clientW <= 0 || clientH <= 0 || designW <= 0 || designH <= 0) return -1;
  const double a = double(clientW) / designW, b = double(clientH) / designH;
  *scale = a < b ? a : b;
  return 0;
}
