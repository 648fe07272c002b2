// The page list: creation, release, keep rules, handle serials and alpha links.
// Handles are serials rather than addresses, so the handle of a released page stays
// invalid even when a new record lands at the same address.
#include "graphics/page.h"

#include <stdlib.h>
#include <string.h>

#include "graphics/page_backend.h"

// Page handles lie in this range; other handle kinds (sprites) stay below it.
static const int32_t kFirstPageHandle = 0x10000001;
static const int32_t kLastPageHandle = 0x7FFFFFFF;

static PageRecord *g_pageHead;
static int32_t g_nextPageHandle = kFirstPageHandle;
static PageHook g_frontBufferReleaseHook;
static PageFreeHook g_pageFreeHook;

static int HandleInUse(int32_t handle) {
  for (PageRecord *p = g_pageHead; p; p = p->next)
    if (p->handle == handle) return 1;
  return 0;
}

// The counter moves on with every serial tried, so a released handle comes back only after the
// whole range has wrapped. After a wrap, HandleInUse skips serials that live pages still hold.
static int32_t TakeHandle() {
  for (;;) {
    int32_t h = g_nextPageHandle;
    g_nextPageHandle = h == kLastPageHandle ? kFirstPageHandle : h + 1;
    if (!HandleInUse(h)) return h;
  }
}

// Rounds a row up to a multiple of 4 bytes: width 5 gives 8 when paletted and 16 for 24-bit pixels
// (15 bytes of colour). The 64-bit arithmetic keeps 3 * width from overflowing.
static int64_t StrideFor(int64_t width, int32_t paletted) {
  return paletted ? ((width + 3) / 4) * 4 : ((3 * width + 3) / 4) * 4;
}

// One record with its surface, linked at the head; null when it cannot be made.
static PageRecord *TryCreatePage(int32_t width, int32_t height, int32_t paletted, int32_t keep) {
  if (width <= 0 || height <= 0) return nullptr;
  int64_t stride = StrideFor(width, paletted);
  // By division: the product of two sides near 2^31 passes 2^63 and could wrap past
  // the check to a small surface behind a huge page.
  if (stride > 0x7FFFFFFF / height) return nullptr;
  PageRecord *page = static_cast<PageRecord *>(PageAllocZeroed(sizeof(PageRecord)));
  if (!page) return nullptr;
  page->width = width;
  page->height = height;
  page->stride = static_cast<int32_t>(stride);
  page->keep = keep;
  page->paletted = paletted ? 1 : 0;
  // The record is not linked yet and has no handle, so freeing it is all the undoing needed.
  if (PageAllocSurface(page) != 0) {
    free(page);
    return nullptr;
  }
  page->handle = TakeHandle();
  page->next = g_pageHead;
  if (g_pageHead) g_pageHead->prev = page;
  g_pageHead = page;
  return page;
}

// A failed creation is reported and replaced by a 1 x 1 page, so callers must read the size from
// the record rather than assume the one they asked for. Null is still possible when even that
// fails.
PageRecord *CreatePageDib(int32_t width, int32_t height, int32_t paletted, int32_t keep) {
  PageRecord *page = TryCreatePage(width, height, paletted, keep);
  if (page) return page;
  PageReportCreateFailure(width, height, paletted);
  return TryCreatePage(1, 1, paletted, keep);
}

void SetGreyPalette(PageRecord *page) {
  if (!page || !page->palette) return;
  for (int i = 0; i < 256; ++i) {
    uint8_t *e = page->palette + 4 * i;
    e[0] = e[1] = e[2] = static_cast<uint8_t>(i);
    e[3] = 0;
  }
}

// Clears row padding as well. The check in TryCreatePage keeps stride * height within 0x7FFFFFFF.
static void ClearPixels(PageRecord *page) {
  if (page) memset(page->bits, 0, static_cast<size_t>(page->stride) * static_cast<size_t>(page->height));
}

PageRecord *CreatePage24(int32_t width, int32_t height, int32_t keep) {
  return CreatePageDib(width, height, 0, keep);
}

PageRecord *CreatePage8(int32_t width, int32_t height, int32_t keep) {
  PageRecord *page = CreatePageDib(width, height, 1, keep);
  SetGreyPalette(page);
  return page;
}

PageRecord *CreatePage24Clear(int32_t width, int32_t height, int32_t keep) {
  PageRecord *page = CreatePage24(width, height, keep);
  ClearPixels(page);
  return page;
}

// Index 0 is black in the grey palette set by CreatePage8, so the cleared page shows black.
PageRecord *CreatePage8Clear(int32_t width, int32_t height, int32_t keep) {
  PageRecord *page = CreatePage8(width, height, keep);
  ClearPixels(page);
  return page;
}

// The hook runs first, while the page is still linked and its surface exists. Unlinking comes
// before the alpha scan, which therefore visits only the surviving pages.
static void FreePage(PageRecord *page) {
  if (g_pageFreeHook) g_pageFreeHook(page);
  if (page->prev) page->prev->next = page->next;
  else g_pageHead = page->next;
  if (page->next) page->next->prev = page->prev;
  // A page that served as another's alpha page leaves no dangling link behind.
  for (PageRecord *p = g_pageHead; p; p = p->next) {
    if (p->alphaPage == page) {
      p->alphaPage = nullptr;
      p->ownsAlpha = 0;
    }
  }
  PageFreeSurface(page);
  free(page);
}

// Returns 1 only when a kept page is refused; null counts as already released.
int32_t ReleasePage(PageRecord *page, int32_t force) {
  if (!page) return 0;
  if (page->keep && !force) return 1;
  FreePage(page);
  return 0;
}

void ReleaseUnkeptPages() {
  PageRecord *p = g_pageHead;
  while (p) {
    // Read before FreePage, which frees the record that holds the link.
    PageRecord *next = p->next;
    if (!p->keep) FreePage(p);
    p = next;
  }
}

void KeepAllPages() {
  for (PageRecord *p = g_pageHead; p; p = p->next) p->keep = 1;
}

void SetFrontBufferReleaseHook(PageHook hook) { g_frontBufferReleaseHook = hook; }
void SetPageFreeHook(PageFreeHook hook) { g_pageFreeHook = hook; }

// Ignores keep. The front buffer hook runs while all the pages still exist, and the loop ends
// because each FreePage moves the head on.
void ReleaseAllPagesAtExit() {
  if (g_frontBufferReleaseHook) g_frontBufferReleaseHook();
  while (g_pageHead) FreePage(g_pageHead);
}

// The static flag registers the exit handler once, however often this is called.
void RegisterPageCleanup() {
  static int registered;
  if (!registered) {
    registered = 1;
    atexit(ReleaseAllPagesAtExit);
  }
}

// Walks the list, so a stale handle gives null instead of a dangling pointer. 0 lies outside the
// handle range and means no page.
PageRecord *PageFromHandle(int32_t handle) {
  if (handle == 0) return nullptr;
  for (PageRecord *p = g_pageHead; p; p = p->next)
    if (p->handle == handle) return p;
  return nullptr;
}

int32_t IsNotPage(int32_t handle) { return PageFromHandle(handle) ? 0 : 1; }

int32_t CountPages() {
  int32_t n = 0;
  for (PageRecord *p = g_pageHead; p; p = p->next) ++n;
  return n;
}

// New pages are linked at the head, so a walk from here goes from newest to oldest.
PageRecord *FirstPage() { return g_pageHead; }

static int FitsAsAlpha(const PageRecord *page, const PageRecord *alpha) {
  return alpha != page && alpha->paletted && alpha->width == page->width && alpha->height == page->height;
}

// A null alpha removes the link. An alpha page that does not fit is refused with -1 and the
// previous link stays.
int32_t SetPageAlpha(PageRecord *page, PageRecord *alpha, int32_t owns) {
  if (!page) return -1;
  if (!alpha) {
    page->alphaPage = nullptr;
    page->ownsAlpha = 0;
    return 0;
  }
  if (!FitsAsAlpha(page, alpha)) return -1;
  page->alphaPage = alpha;
  page->ownsAlpha = owns ? 1 : 0;
  return 0;
}

// Tests the fit again at each use, so callers can address both pages with the same coordinates; a
// 640 x 480 page never yields an alpha page of another size.
PageRecord *UsableAlphaPage(const PageRecord *page) {
  if (!page || !page->alphaPage || !FitsAsAlpha(page, page->alphaPage)) return nullptr;
  return page->alphaPage;
}
