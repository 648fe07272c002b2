// The edge-style table: shadow at (E, J), the eight-pass outline at J, and the
// doubled shadows at 2J, with E = max(size / 9, 1) and J = max(size / 18, 1).
#include "graphics/font_edge.h"

// Turns a text size and an edge colour into an ordered list of mask offsets, which DrawTextRun
// fills one after another before the text, so later passes cover earlier ones. Add ignores passes
// beyond MAX_EDGE_PASSES; the fullest styles need exactly ten, eight for the outline and two for
// the shadow.
static void Add(EdgePlan &p, int32_t dx, int32_t dy, int32_t colour) {
  if (p.count < MAX_EDGE_PASSES) p.passes[p.count++] = {dx, dy, colour};
}

static void AddOutline(EdgePlan &p, int32_t j, int32_t colour) {
  const int32_t set[8][2] = {{j, j}, {-j, j}, {j, -j}, {-j, -j}, {j, 0}, {-j, 0}, {0, -j}, {0, j}};
  for (const auto &o : set) Add(p, o[0], o[1], colour);
}

EdgePlan PlanEdge(int32_t size, int32_t edgeColour, int shadowOn, int outlineOn) {
  EdgePlan p = {};
  // Size 36 gives e = 4 and j = 2; below size 18 both are 1.
  const int32_t e = size / 9 > 1 ? size / 9 : 1;
  const int32_t j = size / 18 > 1 ? size / 18 : 1;
  const int32_t style = (edgeColour & 0x7F000000) >> 24;
  const int32_t colour = edgeColour & 0xFFFFFF;
  switch (style) {
    case 0:
      Add(p, e, j, colour);
      break;
    case 1:
      AddOutline(p, j, colour);
      break;
    case 2:
      AddOutline(p, j, colour);
      Add(p, 2 * j, 2 * j, colour);
      Add(p, 2 * j, j, colour);
      break;
    case 3:
      // The shadow goes first so that the outline covers it. The OR lightens it: black becomes
      // 0x808080.
      Add(p, 2 * j, 2 * j, colour | 0x808080);
      Add(p, 2 * j, j, colour | 0x808080);
      AddOutline(p, j, colour);
      break;
    case 4: case 5: case 6: case 7: {
      const int32_t shadow = style >= 6 ? colour : colour | 0x505050;
      const int32_t sx = style == 5 ? 2 * j + 1 : 2 * j;
      if (shadowOn) {
        Add(p, sx, 2 * j, shadow);
        Add(p, sx, 2 * j, shadow);
      }
      if (outlineOn) AddOutline(p, j, colour);
      break;
    }
    default:
      return p;
  }
  // For size 36 the growth is 5 by 2 here and 9 by 4 for the other styles.
  if (style <= 1) {
    p.growWidth = e + 1;
    p.growHeight = j;
  } else {
    p.growWidth = 2 * e + 1;
    p.growHeight = 2 * j;
  }
  return p;
}
