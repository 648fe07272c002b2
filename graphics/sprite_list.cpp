// The sprite list and the dirty-record list: creation and release, handles, the
// drawing-order links, and the keep, reset and exit rules.
// Handles are serials rather than addresses, so that a released sprite's handle stays
// invalid when a new record lands at the same address; they stay below the page
// handles so that a handle can be told apart as a sprite or a page.
#include "graphics/sprite.h"

#include <stdlib.h>
#include <string.h>

#include "core/interp/script_clock.h"
#include "graphics/sprite_config.h"
#include "core/platform/memalloc.h"
#include "graphics/invalidate.h"
#include "graphics/presentation_seam.h"

static const int32_t kFirstSpriteHandle = 1;
static const int32_t kLastSpriteHandle = 0x0FFFFFFF;

static SpriteRecord *g_head, *g_tail;
static int32_t g_nextHandle = kFirstSpriteHandle;
static PageDirtyRecord *g_dirtyHead, *g_dirtyTail;

SpriteRecord *FirstSprite() { return g_head; }
SpriteRecord *LastSprite() { return g_tail; }
PageDirtyRecord *FirstPageDirtyRecord() { return g_dirtyHead; }

SpriteRecord *SpriteFromHandle(int32_t handle) {
  if (handle <= 0) return nullptr;
  for (SpriteRecord *s = g_head; s; s = s->down)
    if (s->handle == handle) return s;
  return nullptr;
}

int32_t IsNotSprite(int32_t handle) { return SpriteFromHandle(handle) ? 0 : 1; }

static int32_t TakeHandle() {
  for (;;) {
    int32_t h = g_nextHandle;
    g_nextHandle = h == kLastSpriteHandle ? kFirstSpriteHandle : h + 1;
    if (!SpriteFromHandle(h)) return h;
  }
}

int32_t IsSpriteSourcePage(const PageRecord *page) {
  if (!page) return 0;
  for (SpriteRecord *s = g_head; s; s = s->down)
    if (s->source == page) return 1;
  return 0;
}

static int PageWithAlpha(const PageRecord *owner, const PageRecord *page) {
  return owner && (owner == page || owner->alphaPage == page);
}

int32_t IsPageUsedBySprites(const PageRecord *page, const SpriteRecord *except) {
  if (!page) return 0;
  if (page == GetFrontBuffer()) return 1;
  for (SpriteRecord *s = g_head; s; s = s->down) {
    if (s == except) continue;
    if (PageWithAlpha(s->source, page) || s->dest == page || PageWithAlpha(s->buffer, page) ||
        PageWithAlpha(s->crossfadePage, page))
      return 1;
  }
  return 0;
}

int32_t CountSprites() {
  int32_t n = 0;
  for (SpriteRecord *s = g_head; s; s = s->down) ++n;
  return n;
}

int32_t CountPageDirtyRecords() {
  int32_t n = 0;
  for (PageDirtyRecord *r = g_dirtyHead; r; r = r->next) ++n;
  return n;
}

void UnlinkSprite(SpriteRecord *s) {
  if (s->up) s->up->down = s->down;
  else g_head = s->down;
  if (s->down) s->down->up = s->up;
  else g_tail = s->up;
  s->up = s->down = nullptr;
}

void InsertSpriteAbove(SpriteRecord *s, SpriteRecord *other) {
  if (!other) other = g_head;
  if (!other) {
    g_head = g_tail = s;
    return;
  }
  s->down = other;
  s->up = other->up;
  if (other->up) other->up->down = s;
  else g_head = s;
  other->up = s;
}

void InsertSpriteBelow(SpriteRecord *s, SpriteRecord *other) {
  if (!other) other = g_tail;
  if (!other) {
    g_head = g_tail = s;
    return;
  }
  s->up = other;
  s->down = other->down;
  if (other->down) other->down->up = s;
  else g_tail = s;
  other->down = s;
}

// Cell size: width (CLIENT_WIDTH + 15) / 16, height (CLIENT_WIDTH + 8) / 9, both from
// the design width; a configured width that gives 0 or less uses 1.
int32_t SpriteCellWidth() {
  int64_t w = (int64_t(GetSpriteConfig().clientWidth) + 15) / 16;
  return w < 1 ? 1 : w > 0x7FFFFFFF ? 0x7FFFFFFF : int32_t(w);
}

int32_t SpriteCellHeight() {
  int64_t h = (int64_t(GetSpriteConfig().clientWidth) + 8) / 9;
  return h < 1 ? 1 : h > 0x7FFFFFFF ? 0x7FFFFFFF : int32_t(h);
}

// (Re)builds an empty grid for the page's present size; 0, or -1 when memory is short.
static int SizeGrid(PageDirtyRecord *r) {
  const PageRecord *page = r->page;
  r->cellW = SpriteCellWidth();
  r->cellH = SpriteCellHeight();
  r->width = page->width;
  r->height = page->height;
  r->cols = int32_t((int64_t(page->width) + r->cellW - 1) / r->cellW);
  r->rows = int32_t((int64_t(page->height) + r->cellH - 1) / r->cellH);
  free(r->cells);
  r->cells = static_cast<uint8_t *>(MemAlloc(size_t(r->cols) * size_t(r->rows)));
  if (!r->cells) {
    r->cols = r->rows = 0;
    return -1;
  }
  memset(r->cells, 0, size_t(r->cols) * size_t(r->rows));
  return 0;
}

PageDirtyRecord *FindPageDirtyRecord(const PageRecord *page) {
  if (!page) return nullptr;
  for (PageDirtyRecord *r = g_dirtyHead; r; r = r->next)
    if (r->page == page) return r;
  return nullptr;
}

static PageDirtyRecord *NewDirtyRecord(PageRecord *page, int32_t refs, int atTail) {
  PageDirtyRecord *r = static_cast<PageDirtyRecord *>(MemAlloc(sizeof(PageDirtyRecord)));
  if (!r) return nullptr;
  memset(r, 0, sizeof *r);
  r->page = page;
  r->refs = refs;
  SizeGrid(r);
  if (atTail) {
    r->prev = g_dirtyTail;
    if (g_dirtyTail) g_dirtyTail->next = r;
    else g_dirtyHead = r;
    g_dirtyTail = r;
  } else {
    r->next = g_dirtyHead;
    if (g_dirtyHead) g_dirtyHead->prev = r;
    else g_dirtyTail = r;
    g_dirtyHead = r;
  }
  return r;
}

// A record found for a page of another size belonged to a released page whose address
// came back: its grid is made again for the page now there.
static PageDirtyRecord *FindFittingRecord(PageRecord *page) {
  PageDirtyRecord *r = FindPageDirtyRecord(page);
  if (r && (r->width != page->width || r->height != page->height)) SizeGrid(r);
  return r;
}

static void FreeDirtyRecord(PageDirtyRecord *r) {
  if (r->prev) r->prev->next = r->next;
  else g_dirtyHead = r->next;
  if (r->next) r->next->prev = r->prev;
  else g_dirtyTail = r->prev;
  free(r->cells);
  free(r);
}

void FreeUnusedDirtyRecords() {
  PageDirtyRecord *r = g_dirtyHead;
  while (r) {
    PageDirtyRecord *next = r->next;
    if (r->refs <= 0 && !r->keep) FreeDirtyRecord(r);
    r = next;
  }
}

PageDirtyRecord *CreateFrontBufferDirtyRecord(int32_t count) {
  PageRecord *front = GetFrontBuffer();
  if (!front) return nullptr;
  return NewDirtyRecord(front, count, 1);
}

void MoveFrontBufferReference(PageRecord *oldFront, PageRecord *newFront) {
  if (oldFront) {
    PageDirtyRecord *r = FindPageDirtyRecord(oldFront);
    if (r && !r->keep) --r->refs;
  }
  if (!newFront) return;
  if (PageDirtyRecord *r = FindFittingRecord(newFront)) ++r->refs;
  else NewDirtyRecord(newFront, 1, 1);
  InvalidatePageRect(newFront, 0, 0, newFront->width, newFront->height);
}

SpriteRecord *CreateSprite(PageRecord *source, int32_t clipX, int32_t clipY, int32_t clipW, int32_t clipH,
                           PageRecord *dest) {
  SpriteRecord *s = static_cast<SpriteRecord *>(MemAlloc(sizeof(SpriteRecord)));
  if (!s) return nullptr;
  memset(s, 0, sizeof *s);
  s->source = source;
  s->clipX = s->initialClipX = clipX;
  s->clipY = s->initialClipY = clipY;
  s->clipW = clipW;
  s->clipH = clipH;
  s->dest = dest;
  s->x = s->y = SPRITE_PARKED;
  s->xScale.value = s->yScale.value = 1.0f;
  s->frame.start = s->levelAnim.start = GetFrameTime();
  s->frame.index = s->levelAnim.index = -1;
  s->handle = TakeHandle();
  s->group = s->handle;
  InsertSpriteAbove(s, nullptr);
  if (PageDirtyRecord *r = FindFittingRecord(dest)) ++r->refs;
  else NewDirtyRecord(dest, 1, 0);
  return s;
}

void ReleaseSpritePage(PageRecord *page, int32_t force) {
  if (!page) return;
  PageRecord *alpha = page->alphaPage;  // freeing a page clears every link to it, so this is live
  if (ReleasePage(page, force) == 0 && alpha) ReleasePage(alpha, force);
}

void FreeSprite(SpriteRecord *s) {
  if (!s || s->keep) return;
  UnlinkSprite(s);
  if (PageDirtyRecord *r = FindPageDirtyRecord(s->dest)) --r->refs;
  ReleaseSpritePage(s->buffer, 0);
  ReleaseSpritePage(s->crossfadePage, 0);
  free(s);
}

void KeepAllSprites() {
  for (SpriteRecord *s = g_head; s; s = s->down) {
    s->keep = 1;
    // A kept sprite keeps drawing from its cross-fade page after every reset.
    if (s->crossfadePage) {
      s->crossfadePage->keep = 1;
      if (s->crossfadePage->alphaPage) s->crossfadePage->alphaPage->keep = 1;
    }
  }
  for (PageDirtyRecord *r = g_dirtyHead; r; r = r->next) r->keep = 1;
}

// Every sprite's animations stop and it is parked; its transform buffer is released
// here (kept or not) and made again at the next render, so that a reset neither leaks
// a buffer page nor leaves a sprite pointing at a page the reset frees.
static void ParkSprite(SpriteRecord *s) {
  s->moveState = s->frame.state = s->levelAnim.state = s->rotateState = 0;
  s->xScale.state = s->yScale.state = 0;
  s->hide = 0;
  ReleaseSpritePage(s->buffer, 1);
  s->buffer = nullptr;
  s->renderTime = 0;
  s->x = s->y = SPRITE_PARKED;
  if (s->transform) {
    s->bufferX = SPRITE_PARKED - s->bufferW / 2;
    s->bufferY = SPRITE_PARKED - s->bufferH / 2;
  }
}

void ResetSprites() {
  for (SpriteRecord *s = g_head; s; s = s->down) ParkSprite(s);
  SpriteRecord *s = g_head;
  while (s) {
    SpriteRecord *next = s->down;
    FreeSprite(s);
    s = next;
  }
  FreeUnusedDirtyRecords();
  if (PageRecord *front = GetFrontBuffer())
    if (!FindPageDirtyRecord(front)) CreateFrontBufferDirtyRecord(1);
  ReleaseUnkeptPages();
  ClearInvalidateDisable();
}

void ReleaseSpriteAll() {
  for (SpriteRecord *s = g_head; s; s = s->down) s->keep = 0;
  while (g_head) FreeSprite(g_head);
  while (g_dirtyHead) FreeDirtyRecord(g_dirtyHead);
}
