// The picture cache: costs against the budget, least recently used out, hits that
// copy, shared loads that lend the resident page and keep it while it is lent, the
// statistics, and the 24-bit test.
#include <stdlib.h>
#include <string.h>

#include "tests/support/box_script.h"
#include "graphics/picture_cache.h"
#include "tests/graphics/pictures/pictures_fixture.h"

namespace {

const uint32_t kCost24 = 32 * 10 + 628;         // a 10x10 24-bit picture
const uint32_t kCost8 = 12 * 10 + 628 + 1024;  // a 10x10 8-bit picture

std::string CacheOrder() {
  std::string names;
  for (const PictureCacheEntry *e = PictureCacheHead(); e; e = e->next) names += std::string(e->name) + e->ext + " ";
  return names;
}

void Copy(const char *file) { ReleasePage(LoadPictureCopy(file), 0); }

TEST_F(Pictures, BudgetEvictsTheLeastRecentlyUsed) {
  SetPictureCacheBudget(3 * kCost24);
  EXPECT_EQ(0, PictureCacheHitRate());
  for (const char *f : {"c0.rct", "c1.rct", "c2.rct"}) Copy(f);
  EXPECT_EQ(3 * kCost24, PictureCacheTotal());
  Copy("c3.rct");
  EXPECT_EQ("c3.rct c2.rct c1.rct ", CacheOrder());
  Copy("x\\C1.png");  // a hit by bare name moves c1 to the front
  Copy("c0.rct");
  EXPECT_EQ("c0.rct c1.rct c3.rct ", CacheOrder());
  char found[260];
  FindPictureFile("c0", found);
  IsPicture24Bit("c1.rct");
  EXPECT_EQ(100 / 6, PictureCacheHitRate()) << "only loads count";
  SetPictureCacheBudget(kCost8 + 100);
  Copy("c8.rc8");
  EXPECT_EQ("c8.rc8 ", CacheOrder());
  EXPECT_EQ(kCost8, PictureCacheTotal());
  Copy("big.rct");  // larger than the whole budget: it goes too, after all the others
  EXPECT_EQ(0, PictureCacheCount());
  EXPECT_EQ(0u, PictureCacheTotal());
  SetPictureCacheBudgetFromMemory();  // half the free memory, within 16 to 256 MiB
  EXPECT_GE(PictureCacheBudget(), 16u << 20);
  EXPECT_LE(PictureCacheBudget(), 256u << 20);
}

TEST_F(Pictures, NoBudgetCachesNothing) {
  SetPictureCacheBudget(0);
  Copy("c0.rct");
  EXPECT_EQ(1, IsPicture24Bit("order.png"));
  PageRecord *s = LoadPictureShared("c1.rct");
  EXPECT_EQ(0, s->keep);
  ReleasePictureShared(s);
  // None of the three adding operations takes anything over: pages and entries stay the caller's.
  PageRecord *resident = CreatePage24Clear(4, 4, 1);
  CacheAddResident(resident, "r.rct");
  CacheAddCopy(resident, "r.rct");
  PictureCacheEntry *entry = static_cast<PictureCacheEntry *>(calloc(1, sizeof(PictureCacheEntry)));
  strcpy(entry->name, "r");
  strcpy(entry->ext, ".rct");
  entry->cost = 16 * 4 + 628;
  entry->page = resident;
  CacheLinkEntry(entry);
  EXPECT_EQ(0, PictureCacheCount());
  EXPECT_EQ(0u, PictureCacheTotal());
  EXPECT_EQ(0, IsNotPage(PageHandle(resident)));
  free(entry);
  ReleasePage(resident, 1);
}

TEST_F(Pictures, CopiesAreTheCallersOwn) {
  PageRecord *first = LoadPictureCopy("c0.rct");
  first->bits[0] = 99;  // drawing on the decoded page
  PageRecord *second = LoadPictureCopy("c0.rct");
  EXPECT_EQ(20, second->bits[0]);
  second->bits[0] = 98;  // drawing on a hit's copy
  ASSERT_EQ(1, PictureCacheCount());
  EXPECT_EQ(20, PictureCacheHead()->page->bits[0]);
  EXPECT_NE(PictureCacheHead()->page, second);
  EXPECT_EQ(0, second->keep);
  ReleasePage(first, 0);
  ReleasePage(second, 0);
}

TEST_F(Pictures, SharedPicturesStayWhileLent) {
  SetPictureCacheBudget(2 * kCost24);
  PageRecord *fresh = LoadPictureShared("c0.rct");  // a miss: a decoded page, a copy cached
  EXPECT_EQ(0, fresh->keep);
  PageRecord *lent = LoadPictureShared("c0.rct");   // a hit: the resident page itself
  ASSERT_EQ(PictureCacheHead()->page, lent);
  EXPECT_EQ(1, lent->keep);
  int32_t freshHandle = PageHandle(fresh);
  ReleasePictureShared(fresh);
  EXPECT_EQ(1, IsNotPage(freshHandle));
  Copy("c1.rct");
  Copy("c2.rct");  // over the budget: c0 is the oldest but lent out, so c1 goes
  EXPECT_EQ("c2.rct c0.rct ", CacheOrder());
  EXPECT_EQ(0, IsNotPage(PageHandle(lent)));
  EXPECT_EQ(lent, LoadPictureShared("c0.rct"));  // lent twice
  ReleasePictureShared(lent);
  SetPictureCacheBudget(kCost24 - 1);
  TrimPictureCache();
  EXPECT_EQ("c0.rct ", CacheOrder());
  int32_t lentHandle = PageHandle(lent);
  ReleasePictureShared(lent);  // handed back for good: over the budget, it goes
  EXPECT_EQ(0, PictureCacheCount());
  EXPECT_EQ(1, IsNotPage(lentHandle));
}

TEST_F(Pictures, TwentyFourBitTest) {
  EXPECT_EQ(1, IsPicture24Bit("order.png"));  // decoded, and kept
  EXPECT_EQ(0, IsPicture24Bit("p8.bmp"));
  EXPECT_EQ("p8.bmp order.png ", CacheOrder());
  EXPECT_EQ(1, IsPicture24Bit("o4.rct"));  // by extension, not decoded
  EXPECT_EQ(0, IsPicture24Bit("o5.rc8"));
  EXPECT_EQ(2, PictureCacheCount());
  Copy("o5.rc8");
  EXPECT_EQ(0, IsPicture24Bit("o5.rct"));  // a cached picture answers by its page
  EXPECT_EQ(0, PictureCacheHitRate());
}

}  // namespace
