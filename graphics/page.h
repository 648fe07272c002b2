// Pages: the 24-bit BGR and 8-bit paletted drawing surfaces every picture lives in,
// their one live list, creation and release with the keep flag, handle validation,
// alpha-page links and the two rectangle clipping rules all pixel operations use.
// This header needs no Windows header: the DIB section types are left incomplete.
#pragma once
#include <stdint.h>

struct tagBITMAPINFO;  // BITMAPINFO: the header the DIB section is made from
struct HBITMAP__;      // the pointee of HBITMAP

struct Rect {
  int32_t x, y, w, h;
};

// How a page is drawn when it is a sprite's source; other values draw as normal.
enum { BLEND_NORMAL = 0, BLEND_ADD = 1, BLEND_MULTIPLY = 3, BLEND_LIGHTEN = 4 };

struct PageRecord {
  int32_t width;
  int32_t height;     // always positive; rows run top-down
  int32_t stride;     // bytes per row: 24-bit ((3w + 3) / 4) * 4, 8-bit ((w + 3) / 4) * 4
  int32_t keep;       // 1: a release without force leaves the page alive
  int32_t paletted;   // 1: 8 bits per pixel with 256 palette entries; 0: 24 bits (blue, green, red)
  int32_t ownsAlpha;  // 1: the alpha page was made for this page and page_release frees it too
  int32_t blendMode;  // BLEND_*
  PageRecord *alphaPage;      // null, or an 8-bit page of the same size (0 opaque .. 255 transparent)
  tagBITMAPINFO *bitmapInfo;  // 40-byte header, followed on 8-bit pages by the palette
  uint8_t *palette;           // 8-bit pages: 256 entries of blue, green, red, 0 inside bitmapInfo; else null
  uint8_t *bits;              // row y starts at bits + y * stride
  HBITMAP__ *bitmap;          // the DIB section (null in the native build)
  PageRecord *prev;           // toward the list head (newer pages)
  PageRecord *next;           // toward the list tail (older pages)
  int32_t handle;             // the integer scripts hold: a unique nonzero serial, never reused while live
};

// Creation. Pixels of the plain variants are as the DIB section delivers them; the
// Clear variants zero them; 8-bit variants get the grey palette (entry i = i, i, i, 0).
// A size that cannot be made (not positive, more than 2 GiB of pixels, or no DIB
// section) is reported and a 1x1 page of the asked depth comes back instead.
PageRecord *CreatePageDib(int32_t width, int32_t height, int32_t paletted, int32_t keep);
PageRecord *CreatePage24Clear(int32_t width, int32_t height, int32_t keep);
PageRecord *CreatePage8Clear(int32_t width, int32_t height, int32_t keep);
PageRecord *CreatePage24(int32_t width, int32_t height, int32_t keep);
PageRecord *CreatePage8(int32_t width, int32_t height, int32_t keep);
void SetGreyPalette(PageRecord *page);

// Release. Null: 0. Kept and force 0: nothing, 1. Otherwise freed, 0. The page's own
// alpha page is not released here, but every link to the freed page as somebody's
// alpha page is cleared.
int32_t ReleasePage(PageRecord *page, int32_t force);
void ReleaseUnkeptPages();     // scene reset
void KeepAllPages();           // after the initialisation run
void ReleaseAllPagesAtExit();  // runs the front-buffer release hook first, then frees all
void RegisterPageCleanup();    // ReleaseAllPagesAtExit as a process exit handler
typedef void (*PageHook)();
void SetFrontBufferReleaseHook(PageHook hook);  // the presentation deselects its page here
// Told of every page just before it is freed, so no holder keeps a dangling pointer;
// the hook must not free pages itself.
typedef void (*PageFreeHook)(PageRecord *page);
void SetPageFreeHook(PageFreeHook hook);

// Handles: IsNotPage is 0 for a live page's handle, else 1.
int32_t IsNotPage(int32_t handle);
PageRecord *PageFromHandle(int32_t handle);  // null when not live
inline int32_t PageHandle(const PageRecord *page) { return page ? page->handle : 0; }
int32_t CountPages();
PageRecord *FirstPage();  // list head (newest); walk with ->next

// Alpha pages: attached and used only when 8-bit and exactly the owner's size.
int32_t SetPageAlpha(PageRecord *page, PageRecord *alpha, int32_t owns);  // 0, or -1 refused
PageRecord *UsableAlphaPage(const PageRecord *page);                     // the alpha page or null

// Clipping, computed in 64 bits so huge coordinates clip instead of wrapping.
// Each returns 1 and the empty rectangle {0, 0, 0, 0} when nothing is left, else 0.
int32_t ClipRectToPage(const PageRecord *page, Rect *rect);
// Source and destination of equal size; the destination's own w and h are ignored
// and end as the clipped source's.
int32_t ClipBlitRects(const PageRecord *source, Rect *sourceRect, const PageRecord *dest, Rect *destRect);
