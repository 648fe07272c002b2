// The front-buffer presentation: which page the main window shows, at what scale and
// offset, the 16 x 9 grid of cells whose scaled copy is stale, and the transforms
// between window and front-buffer coordinates. This part only keeps state and reports
// window rectangles to invalidate; the paint (presentation_paint.cpp) draws.
#pragma once
#include <stdint.h>

#include "graphics/page.h"
#include "graphics/presentation_seam.h"

enum { PRESENT_CELL_COLUMNS = 16, PRESENT_CELL_ROWS = 9 };
// The largest picture side a scaled page is made for; larger sizes show unscaled.
enum { PRESENT_MAX_SCALED_SIDE = 16384 };

struct PresentationState {
  PageRecord *frontBuffer;
  int32_t sourceWidth, sourceHeight;
  int32_t destWidth, destHeight;  // never negative: a negative size is an empty picture
  double scaleX, scaleY;
  PageRecord *scaledPage;  // exists only while a scale differs from 1.0 and it could be made
  int32_t offsetX, offsetY;
  int32_t shiftX, shiftY;
  int32_t menuOffset;
  uint8_t cellMarks[PRESENT_CELL_ROWS][PRESENT_CELL_COLUMNS];
  int32_t repaintPending;
  int32_t hookRegistered;
};

PresentationState &Presentation();
void ResetPresentationForTests();  // back to the initial state; the pages are not released

// What the presentation asks of the window: invalidate a window rectangle (left, top,
// right, bottom; no erase), invalidate the whole client area, and register the paint
// hook once. Null entries do nothing (no window).
struct PresentationWindow {
  void (*invalidateRect)(int32_t left, int32_t top, int32_t right, int32_t bottom);
  void (*invalidateClient)(int32_t erase);
  void (*registerPaintHook)();
};
void SetPresentationWindow(const PresentationWindow &window);
void InvalidateWholeClient(int32_t erase);

void SetFrontBuffer(PageRecord *page);  // null: nothing is shown
int32_t ClearFrontBuffer();
void InvalidateScreenRect(const Rect *rect);  // null: the whole front buffer
void SetScreenScale(int32_t width, int32_t height, double scaleX, double scaleY);
void SetScreenOffset(int32_t x, int32_t y);
void SetScreenShift(int32_t x, int32_t y);
void ResetScreenShift();
void SetScreenLayout(int32_t x, int32_t y, int32_t width, int32_t height, double scaleX, double scaleY);
void SetMenuOffset(int32_t offset);

int32_t PageToClientX(int32_t x);
int32_t PageToClientY(int32_t y);
int32_t ClientToPageX(int32_t x);  // 0 while the scale is 0 or not a number
int32_t ClientToPageY(int32_t y);
int32_t IsInsideScreen(int32_t x, int32_t y);
void GetVisiblePageRect(Rect *out);

// The picture origin in the window (offset + shift, less the menu offset on y).
int32_t PictureOriginX();
int32_t PictureOriginY();
// Cell (column, row)'s rescale rectangle: its front-buffer span with 2 pixels around.
Rect CellRescaleRect(int32_t column, int32_t row);
// A double truncated toward zero into int32, held at the int32 range; NaN gives 0.
int32_t TruncToInt32(double v);

// The presentation's own answers behind GetFrontBuffer and InvalidateScreenRect(x, y,
// w, h) of presentation_seam.h, used while no stand-in is installed there.
PageRecord *PresentedFrontBuffer();
void PresentationInvalidate(int32_t x, int32_t y, int32_t w, int32_t h);
// The page layer's notice that a page is about to be freed: the presentation lets go
// of it (the front buffer is deselected, the scaled page forgotten); frees nothing.
void PresentationPageFreed(PageRecord *page);

// The paint's first step with a scaled page: every marked cell's rescale rectangle is
// scaled into the scaled page by the HQ scaler and its mark cleared, rows outer.
void RescaleMarkedCells();
