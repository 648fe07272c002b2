// What the picture cache's own files share: the entry list and counters.
#pragma once
#include <stdint.h>

#include "graphics/picture_cache.h"

struct PictureCacheState {
  PictureCacheEntry *head;  // most recently used
  PictureCacheEntry *tail;
  uint32_t budget;
  uint32_t total;
  int32_t hits;
  int32_t lookups;
};
extern PictureCacheState g_pictureCache;

PictureCacheEntry *FindCacheEntry(const char *bareName);
PictureCacheEntry *FindCacheEntryByPage(const PageRecord *page);
void MoveEntryToHead(PictureCacheEntry *entry);
void ForgetPictureSearch();
