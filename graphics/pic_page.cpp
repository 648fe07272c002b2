// Page creation from decoded pictures and page copies.
#include "graphics/pic_page.h"

#include <string.h>

static PageRecord *PageOfSize(int32_t width, int32_t height, int32_t paletted, int32_t keep) {
  return paletted ? CreatePage8(width, height, keep) : CreatePage24(width, height, keep);
}

static int SameSize(const PageRecord *page, int32_t width, int32_t height) {
  return page && page->width == width && page->height == height;
}

PageRecord *PageFromPicImage(const PicImage *image, int32_t keep) {
  if (!image->pixels) return nullptr;
  PageRecord *page = PageOfSize(image->width, image->height, image->paletted, keep);
  if (!SameSize(page, image->width, image->height)) return page;
  memcpy(page->bits, image->pixels, size_t(image->stride) * size_t(image->height));
  if (page->palette) memcpy(page->palette, image->palette, 1024);
  return page;
}

// The rows of a new page, zeroed as page memory comes (a DIB section's, or zeroed
// heap memory natively), so the decode is the first pass over them. A page that
// cannot be made at the picture's size (the 1x1 stand-in comes back) fails the decode.
static uint8_t *MakePageRows(void *, int32_t width, int32_t height, int32_t paletted, void **owner) {
  PageRecord *page = paletted ? CreatePage8(width, height, 0) : CreatePage24(width, height, 0);
  if (!SameSize(page, width, height)) {
    ReleasePage(page, 1);
    return nullptr;
  }
  *owner = page;
  return page->bits;
}

static void ReleasePageRows(void *owner) { ReleasePage(static_cast<PageRecord *>(owner), 1); }

const PicRowSink kPageRowSink = {MakePageRows, ReleasePageRows, nullptr};

PageRecord *TakePicImagePage(PicImage *image) {
  if (!image->pixels) return nullptr;
  if (image->releaseOwner != ReleasePageRows) {
    PageRecord *page = PageFromPicImage(image, 0);
    PicImageFree(image);
    return page;
  }
  PageRecord *page = static_cast<PageRecord *>(image->owner);
  if (page->palette) memcpy(page->palette, image->palette, 1024);
  memset(image, 0, sizeof *image);
  return page;
}

PageRecord *CopyPicturePage(const PageRecord *page, int32_t keep) {
  PageRecord *copy = PageOfSize(page->width, page->height, page->paletted, keep);
  if (!SameSize(copy, page->width, page->height)) return copy;
  memcpy(copy->bits, page->bits, size_t(page->stride) * size_t(page->height));
  if (copy->palette && page->palette) memcpy(copy->palette, page->palette, 1024);
  return copy;
}
