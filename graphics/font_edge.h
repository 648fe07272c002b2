// Edge styles of text: the shadow and outline passes filled through the glyph mask
// in the edge colour before the text itself, and how much they widen the drawn
// rectangle. The style is bits 24 to 30 of the edge colour; its low three bytes are
// the colour (-1 therefore means no edge).
#pragma once
#include <stdint.h>

struct EdgePass {
  int32_t dx, dy;
  int32_t colour;  // 0x00BBGGRR
};

enum { MAX_EDGE_PASSES = 10 };

struct EdgePlan {
  int32_t count;
  EdgePass passes[MAX_EDGE_PASSES];
  int32_t growWidth, growHeight;
};

// The passes for a text size and edge colour; styles 4 to 7 follow the user's shadow
// and outline settings (FontShadow, Fuchidori), styles 0 to 3 ignore them.
EdgePlan PlanEdge(int32_t size, int32_t edgeColour, int shadowOn, int outlineOn);
