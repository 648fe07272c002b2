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

PageRecord *CopyPicturePage(const PageRecord *page, int32_t keep) {
  PageRecord *copy = PageOfSize(page->width, page->height, page->paletted, keep);
  if (!SameSize(copy, page->width, page->height)) return copy;
  memcpy(copy->bits, page->bits, size_t(page->stride) * size_t(page->height));
  if (copy->palette && page->palette) memcpy(copy->palette, page->palette, 1024);
  return copy;
}
