// Presentation state: the front buffer, the layout setters, cell marks and the window
// rectangles they invalidate, and the window/front-buffer coordinate transforms.
#include "graphics/presentation.h"

#include <math.h>
#include <string.h>

#include "graphics/hq_scaler.h"

// Holds the one global presentation state and turns each change to it into window rectangles to
// repaint. Most setters write g_state and then call InvalidateScreenRect, which marks stale cells
// while a scaled page exists and passes the rectangle, moved to window coordinates, to the
// callbacks in g_window. RescaleMarkedCells later uses up those marks. Going from page to window,
// a coordinate is scaled first, then offset and shift are added and, on y, the menu offset is
// taken off; the way back undoes this in reverse.
static PresentationState g_state;
static PresentationWindow g_window;

static void InitialState(PresentationState &s) {
  memset(&s, 0, sizeof s);
  s.sourceWidth = s.destWidth = 800;
  s.sourceHeight = s.destHeight = 600;
  s.scaleX = s.scaleY = 1.0;
}

// Until this constructor runs during static initialisation, g_state is all zeros, so even its
// scale is 0 and not 1.
static struct StateInit {
  StateInit() { InitialState(g_state); }
} g_stateInit;

PresentationState &Presentation() { return g_state; }
void ResetPresentationForTests() { InitialState(g_state); }

void SetPresentationWindow(const PresentationWindow &window) { g_window = window; }

void InvalidateWholeClient(int32_t erase) {
  if (g_window.invalidateClient) g_window.invalidateClient(erase);
}

// Converting a double outside the int32 range is undefined in C++, so NaN and both limits are
// caught before the cast. In range, -2.7 gives -2.
int32_t TruncToInt32(double v) {
  if (!(v == v)) return 0;
  if (v >= 2147483647.0) return INT32_MAX;
  if (v <= -2147483648.0) return INT32_MIN;
  return int32_t(v);
}

static int32_t Sat32(int64_t v) { return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : int32_t(v); }

int32_t PictureOriginX() { return Sat32(int64_t(g_state.offsetX) + g_state.shiftX); }
int32_t PictureOriginY() { return Sat32(int64_t(g_state.offsetY) + g_state.shiftY - g_state.menuOffset); }

// The field is cleared before the release, so a PresentationPageFreed call arriving meanwhile no
// longer finds this page in the state.
static void ReleaseScaledPage() {
  PageRecord *p = g_state.scaledPage;
  g_state.scaledPage = nullptr;
  if (p) ReleasePage(p, 1);
}

// Column k spans [k*W/16, (k+1)*W/16), row r [r*H/9, (r+1)*H/9).
static int64_t ColumnEdge(int32_t k) { return int64_t(k) * g_state.sourceWidth / PRESENT_CELL_COLUMNS; }
// Multiplying before dividing lets neighbouring cells share an edge and makes the last edge
// exactly the source height. At height 600, row 1 runs from 66 to 133.
static int64_t RowEdge(int32_t r) { return int64_t(r) * g_state.sourceHeight / PRESENT_CELL_ROWS; }

// The 4 extra pixels also absorb the truncated cell size: at height 600, row 1 spans 67 lines
// while 600 / 9 gives 66, yet the rectangle runs from 64 to 134. Cells on the border reach outside
// the page, starting at -2.
Rect CellRescaleRect(int32_t column, int32_t row) {
  return Rect{int32_t(ColumnEdge(column) - 2), int32_t(RowEdge(row) - 2), g_state.sourceWidth / PRESENT_CELL_COLUMNS + 4,
              g_state.sourceHeight / PRESENT_CELL_ROWS + 4};
}

void InvalidateScreenRect(const Rect *rect) {
  if (!g_state.frontBuffer) return;
  Rect r = rect ? *rect : Rect{0, 0, g_state.sourceWidth, g_state.sourceHeight};
  int64_t left, top, right, bottom;
  if (g_state.scaledPage) {
    // Both tests take the far edge in, so a rectangle ending on a boundary also marks
    // the next cell: its rescale margin reads those pixels.
    const int64_t x0 = r.x, x1 = int64_t(r.x) + r.w, y0 = r.y, y1 = int64_t(r.y) + r.h;
    for (int32_t row = 0; row < PRESENT_CELL_ROWS; ++row) {
      if (!(y0 < RowEdge(row + 1) && y1 >= RowEdge(row))) continue;
      for (int32_t k = 0; k < PRESENT_CELL_COLUMNS; ++k)
        if (x0 < ColumnEdge(k + 1) && x1 >= ColumnEdge(k)) g_state.cellMarks[row][k] = 1;
    }
    // The window rectangle is widened to cover truncation. At scale 1.5, x 101 and w 10 really
    // span 151.5 to 166.5; the code gets 151 and 15, and so invalidates 150 to 168.
    const int64_t sx = TruncToInt32(r.x * g_state.scaleX), sy = TruncToInt32(r.y * g_state.scaleY);
    left = sx - 1;
    top = sy - 1;
    right = sx + TruncToInt32(r.w * g_state.scaleX) + 2;
    bottom = sy + TruncToInt32(r.h * g_state.scaleY) + 2;
  } else {
    left = r.x;
    top = r.y;
    right = int64_t(r.x) + r.w;
    bottom = int64_t(r.y) + r.h;
  }
  const int64_t dx = int64_t(g_state.offsetX) + g_state.shiftX;
  const int64_t dy = int64_t(g_state.offsetY) + g_state.shiftY - g_state.menuOffset;
  if (g_window.invalidateRect)
    g_window.invalidateRect(Sat32(left + dx), Sat32(top + dy), Sat32(right + dx), Sat32(bottom + dy));
}

void PresentationInvalidate(int32_t x, int32_t y, int32_t w, int32_t h) {
  Rect r{x, y, w, h};
  InvalidateScreenRect(&r);
}

PageRecord *PresentedFrontBuffer() { return g_state.frontBuffer; }

// The window callbacks must be set before the first call: the hook counts as registered from then
// on, even if no callback was there to run.
void SetFrontBuffer(PageRecord *page) {
  if (!g_state.hookRegistered) {
    if (g_window.registerPaintHook) g_window.registerPaintHook();
    g_state.hookRegistered = 1;
  }
  PageRecord *previous = g_state.frontBuffer;
  g_state.frontBuffer = page;
  if (!page) {
    ReleaseScaledPage();
    return;
  }
  // A page of the same size keeps the layout and the scaled page, and nothing is invalidated here.
  // The caller must invalidate what changed, or the scaled copy keeps the old pixels.
  if (previous && page->width == g_state.sourceWidth && page->height == g_state.sourceHeight) return;
  g_state.sourceWidth = g_state.destWidth = page->width;
  g_state.sourceHeight = g_state.destHeight = page->height;
  g_state.offsetX = g_state.offsetY = g_state.shiftX = g_state.shiftY = 0;
  g_state.scaleX = g_state.scaleY = 1.0;
  InvalidateScreenRect(nullptr);
  InvalidateWholeClient(0);
  ReleaseScaledPage();
  InvalidateScreenRect(nullptr);
}

// Frees nothing itself (the page layer may be walking its list): a freed front buffer
// is only deselected, and the scaled page goes with the next front buffer or layout.
void PresentationPageFreed(PageRecord *page) {
  if (!page) return;
  if (page == g_state.scaledPage) g_state.scaledPage = nullptr;
  if (page == g_state.frontBuffer) g_state.frontBuffer = nullptr;
}

int32_t ClearFrontBuffer() {
  PageRecord *p = g_state.frontBuffer;
  if (p && p->bits) memset(p->bits, 0, size_t(p->height) * size_t(p->stride));
  return 0;
}

// A scaled page only for a picture of a sensible size; the page layer's 1 x 1 stand-in
// for a size it could not make counts as none, so the paint never reads past it.
static PageRecord *MakeScaledPage(int32_t w, int32_t h) {
  if (w <= 0 || h <= 0 || w > PRESENT_MAX_SCALED_SIDE || h > PRESENT_MAX_SCALED_SIDE) return nullptr;
  PageRecord *p = CreatePage24Clear(w, h, 1);
  if (p && (p->width != w || p->height != h || !p->bits)) {
    ReleasePage(p, 1);
    p = nullptr;
  }
  return p;
}

void SetScreenScale(int32_t width, int32_t height, double scaleX, double scaleY) {
  ReleaseScaledPage();
  g_state.scaleX = scaleX;
  g_state.scaleY = scaleY;
  g_state.destWidth = width < 0 ? 0 : width;
  g_state.destHeight = height < 0 ? 0 : height;
  // The new page starts blank; the invalidation that follows marks every cell, so the next rescale
  // fills it.
  if (scaleX != 1.0 || scaleY != 1.0) g_state.scaledPage = MakeScaledPage(width, height);
  // Invalidated once at the old offset and once at 0, so both places are repainted. Because the
  // offset is reset here, SetScreenOffset has to come after this call.
  InvalidateScreenRect(nullptr);
  g_state.offsetX = g_state.offsetY = 0;
  InvalidateScreenRect(nullptr);
}

void SetScreenOffset(int32_t x, int32_t y) {
  g_state.offsetX = x;
  g_state.offsetY = y;
  InvalidateScreenRect(nullptr);
}

void SetScreenShift(int32_t x, int32_t y) {
  g_state.shiftX = x;
  g_state.shiftY = y;
  InvalidateScreenRect(nullptr);
  InvalidateWholeClient(0);
}

void ResetScreenShift() { SetScreenShift(0, 0); }

void SetScreenLayout(int32_t x, int32_t y, int32_t width, int32_t height, double scaleX, double scaleY) {
  // Without a front buffer the request is dropped and nothing is stored, unlike in SetScreenScale.
  if (!g_state.frontBuffer) return;
  g_state.destWidth = width < 0 ? 0 : width;
  g_state.destHeight = height < 0 ? 0 : height;
  g_state.offsetX = x;
  g_state.offsetY = y;
  g_state.shiftX = g_state.shiftY = 0;
  InvalidateScreenRect(nullptr);
  InvalidateWholeClient(0);
  SetScreenScale(width, height, scaleX, scaleY);
  InvalidateScreenRect(nullptr);
}

// Invalidates nothing; later rectangles and transforms pick the new value up.
void SetMenuOffset(int32_t offset) { g_state.menuOffset = offset; }

int32_t PageToClientX(int32_t x) {
  return Sat32(int64_t(TruncToInt32(x * g_state.scaleX)) + g_state.offsetX + g_state.shiftX);
}

int32_t PageToClientY(int32_t y) {
  return Sat32(int64_t(TruncToInt32(y * g_state.scaleY)) + g_state.offsetY + g_state.shiftY - g_state.menuOffset);
}

static int32_t Unscale(int64_t v, double scale) { return scale == 0.0 ? 0 : TruncToInt32(double(v) / scale); }

// Truncation can lose a pixel on the way back: at scale 1.5 and offset 40, page x 101 maps to
// client 191, which returns 100.
int32_t ClientToPageX(int32_t x) {
  return Unscale(int64_t(x) - g_state.shiftX - g_state.offsetX, g_state.scaleX);
}

int32_t ClientToPageY(int32_t y) {
  return Unscale(int64_t(y) + g_state.menuOffset - g_state.shiftY - g_state.offsetY, g_state.scaleY);
}

// Offset plus shift counts as an equal margin on both sides, and both ends are inside: width 800
// with offset 112 accepts x from 0 to 1024.
int32_t IsInsideScreen(int32_t x, int32_t y) {
  const int64_t w = int64_t(g_state.destWidth) + 2 * (int64_t(g_state.offsetX) + g_state.shiftX);
  const int64_t h = int64_t(g_state.destHeight) + 2 * (int64_t(g_state.offsetY) + g_state.shiftY);
  return x >= 0 && x <= w && y >= 0 && y <= h ? 1 : 0;
}

// Only a negative origin cuts anything: at -100, a page 800 wide gives x 100 and w 700.
void GetVisiblePageRect(Rect *out) {
  const int64_t ox = int64_t(g_state.offsetX) + g_state.shiftX, oy = int64_t(g_state.offsetY) + g_state.shiftY;
  out->x = ox < 0 ? Sat32(-ox) : 0;
  out->y = oy < 0 ? Sat32(-oy) : 0;
  // A shift beyond the picture leaves nothing visible, not a negative size.
  out->w = g_state.sourceWidth > out->x ? g_state.sourceWidth - out->x : 0;
  out->h = g_state.sourceHeight > out->y ? g_state.sourceHeight - out->y : 0;
}

void RescaleMarkedCells() {
  PageRecord *front = g_state.frontBuffer, *scaled = g_state.scaledPage;
  if (!front || !scaled) return;
  for (int32_t row = 0; row < PRESENT_CELL_ROWS; ++row)
    for (int32_t k = 0; k < PRESENT_CELL_COLUMNS; ++k) {
      if (!g_state.cellMarks[row][k]) continue;
      const Rect src = CellRescaleRect(k, row);
      // Margins are scaled too, so neighbouring cells overlap in the scaled page. At 800 x 600 and
      // scale 1.5, cell (1, 1) goes from x 48, w 54 to x 72, w 81.
      const Rect dst{TruncToInt32(src.x * g_state.scaleX), TruncToInt32(src.y * g_state.scaleY),
                     TruncToInt32(src.w * g_state.scaleX), TruncToInt32(src.h * g_state.scaleY)};
      HQGrpModifyCopy(front, &src, scaled, &dst, g_state.scaleX, g_state.scaleY);
      g_state.cellMarks[row][k] = 0;
    }
}
