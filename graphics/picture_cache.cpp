// The picture cache's list: adding, moving to the head, trimming to the budget and
// the statistics of the information dialog.
#include "graphics/picture_cache.h"

#include <stdlib.h>
#include <string.h>

#include "core/platform/memalloc.h"
#include "core/util/sjis.h"
#include "core/platform/system_info.h"
#include "graphics/pic_names.h"
#include "graphics/pic_page.h"
#include "graphics/picture_cache_internal.h"

// Keeps pages in a doubly linked list with a running byte total held against a budget. A new entry
// goes in at the head, adds its cost and starts a trim from the tail; freeing one subtracts the
// same cost and releases its page. Trimming and clearing both pass over entries with users, so the
// total can stay above the budget. The find functions leave the order alone; MoveEntryToHead is
// what marks an entry as recently used.
PictureCacheState g_pictureCache;

// A lower budget evicts nothing here; pages stay until TrimPictureCache next runs.
void SetPictureCacheBudget(uint32_t bytes) { g_pictureCache.budget = bytes; }

void SetPictureCacheBudgetFromMemory() {
  uint32_t half = uint32_t(GetAvailPhysMemory()) / 2;
  const uint32_t low = 16u << 20, high = 256u << 20;
  // With 20 MiB available, the half of 10 MiB is raised to 16 MiB; with 1 GiB, 512 MiB is cut to
  // 256 MiB.
  SetPictureCacheBudget(half < low ? low : half > high ? high : half);
}

uint32_t PictureCacheBudget() { return g_pictureCache.budget; }
uint32_t PictureCacheTotal() { return g_pictureCache.total; }

PictureCacheEntry *FindCacheEntry(const char *bareName) {
  for (PictureCacheEntry *e = g_pictureCache.head; e; e = e->next)
    if (SjisCompareNoCase(e->name, bareName) == 0) return e;
  return nullptr;
}

PictureCacheEntry *FindCacheEntryByPage(const PageRecord *page) {
  for (PictureCacheEntry *e = g_pictureCache.head; e; e = e->next)
    if (e->page == page) return e;
  return nullptr;
}

// The entry must be in the list: with both links null it counts as the sole entry, and head and
// tail become null.
static void Unlink(PictureCacheEntry *e) {
  if (e->prev) e->prev->next = e->next;
  else g_pictureCache.head = e->next;
  if (e->next) e->next->prev = e->prev;
  else g_pictureCache.tail = e->prev;
  e->prev = e->next = nullptr;
}

static void LinkAtHead(PictureCacheEntry *e) {
  e->prev = nullptr;
  e->next = g_pictureCache.head;
  if (e->next) e->next->prev = e;
  else g_pictureCache.tail = e;
  g_pictureCache.head = e;
}

void MoveEntryToHead(PictureCacheEntry *entry) {
  Unlink(entry);
  LinkAtHead(entry);
}

static void FreeEntry(PictureCacheEntry *e) {
  Unlink(e);
  g_pictureCache.total -= uint32_t(e->cost);
  ReleasePage(e->page, 1);
  free(e);
}

void TrimPictureCache() {
  // From the least recently used end; pictures lent out by a shared load stay.
  PictureCacheEntry *e = g_pictureCache.tail;
  while (e && g_pictureCache.total > g_pictureCache.budget) {
    // Read now, since FreeEntry may free e.
    PictureCacheEntry *older = e->prev;
    if (e->users == 0) FreeEntry(e);
    e = older;
  }
}

void CacheLinkEntry(PictureCacheEntry *entry) {
  if (g_pictureCache.budget == 0 || !entry) return;  // caching is off: the entry stays the caller's
  LinkAtHead(entry);
  g_pictureCache.total += uint32_t(entry->cost);
  // The new entry itself can go here: one that costs more than the whole budget and has no users
  // is freed before this returns.
  TrimPictureCache();
}

void CacheAddResident(PageRecord *page, const char *file) {
  if (g_pictureCache.budget == 0 || !page) return;
  PictureCacheEntry *e = static_cast<PictureCacheEntry *>(MemAlloc(sizeof(PictureCacheEntry)));
  if (!e) {
    // With caching on, the page belongs to the cache from the call onwards, even when no entry can
    // be made.
    ReleasePage(page, 1);
    return;
  }
  memset(e, 0, sizeof *e);
  PictureBareName(file, e->name);
  SjisCopy(e->ext, sizeof e->ext, PictureExtension(file));
  // A 24-bit page of stride 304 and 10 rows costs 3668. The value must not change while linked, as
  // FreeEntry subtracts it.
  e->cost = page->stride * page->height + 628 + (page->paletted ? 1024 : 0);
  e->page = page;
  page->keep = 1;
  CacheLinkEntry(e);
}

void CacheAddCopy(const PageRecord *page, const char *file) {
  // Checked before copying: CacheAddResident would turn the copy away at budget 0, leaving it
  // without an owner.
  if (g_pictureCache.budget == 0 || !page) return;
  CacheAddResident(CopyPicturePage(page, 1), file);
}

int32_t PictureCacheHitRate() {
  // The 64-bit product keeps hits * 100 from overflowing; the division rounds down, so 2 hits in 3
  // lookups give 66.
  return g_pictureCache.lookups ? int32_t(int64_t(g_pictureCache.hits) * 100 / g_pictureCache.lookups) : 0;
}

int32_t PictureCacheCount() {
  int32_t n = 0;
  for (PictureCacheEntry *e = g_pictureCache.head; e; e = e->next) ++n;
  return n;
}

const PictureCacheEntry *PictureCacheHead() { return g_pictureCache.head; }

void ClearPictureCache() {
  PictureCacheEntry *e = g_pictureCache.head;
  while (e) {
    PictureCacheEntry *next = e->next;
    // Pages on loan stay linked and still count in the total.
    if (e->users == 0) FreeEntry(e);
    e = next;
  }
  g_pictureCache.hits = g_pictureCache.lookups = 0;
  ForgetPictureSearch();
}
