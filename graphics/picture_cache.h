// Pictures by name: the search of a bare name through the five formats, and the
// picture cache that keeps decoded pictures as resident pages (keep 1) within a byte
// budget, least recently used first out. A copy load gives the caller its own page;
// a shared load may give the resident page itself, which stays in the cache (never
// evicted) until ReleasePictureShared hands it back.
#pragma once
#include <stdint.h>

#include "graphics/page.h"

struct PictureCacheEntry {
  char name[260];  // bare name: the key, compared case-insensitively
  char ext[256];   // extension of the file it came from, with its dot
  int32_t cost;    // stride * height + 628, + 1024 for an 8-bit picture
  PageRecord *page;
  PictureCacheEntry *prev;  // toward the head (most recently used)
  PictureCacheEntry *next;
  int32_t users;   // shared loads not handed back yet; such entries are not evicted
};

void SetPictureCacheBudget(uint32_t bytes);  // 0 turns caching off
// Start-up: half the available physical memory, within 16 MiB to 256 MiB.
void SetPictureCacheBudgetFromMemory();
uint32_t PictureCacheBudget();
uint32_t PictureCacheTotal();

// 0 with out = bare name + extension of the file found (".png", ".bmp", ".jpg",
// ".rct", ".rc8" in that order; a cached picture answers first), or -1 with out = the
// bare name. out: 260 bytes.
int FindPictureFile(const char *name, char *out);
int IsPicture24Bit(const char *file);

// Loads of a name that FindPictureFile gave. A file that does not decode gives the
// neutral page (1x1, 8-bit for alpha-companion names, else 24-bit) and caches nothing.
PageRecord *LoadPictureCopy(const char *file);
PageRecord *LoadPictureShared(const char *file);
void ReleasePictureShared(PageRecord *page);

// Adding to the cache (nothing happens while the budget is 0; the page stays the
// caller's then). CacheAddResident takes over a page of keep 1.
void CacheAddResident(PageRecord *page, const char *file);
void CacheLinkEntry(PictureCacheEntry *entry);  // entry allocated with MemAlloc
void CacheAddCopy(const PageRecord *page, const char *file);
void TrimPictureCache();
void ApplyDifferentialBase(PageRecord *page);

int32_t PictureCacheHitRate();  // hits * 100 / lookups, 0 before any lookup
int32_t PictureCacheCount();
const PictureCacheEntry *PictureCacheHead();
// Frees every entry that is not in use, clears the counters and the search memo.
void ClearPictureCache();
