// Pages from decoded pictures, and page copies for the picture cache.
#pragma once
#include <stdint.h>

#include "graphics/page.h"
#include "graphics/pic_image.h"

// A page of the picture's size and depth holding its pixels (and palette); null for
// an empty record. When the page cannot be made at that size the 1x1 stand-in that
// page creation gives back is returned as it is.
PageRecord *PageFromPicImage(const PicImage *image, int32_t keep);
// A page of the same size and depth with the same pixels and palette.
PageRecord *CopyPicturePage(const PageRecord *page, int32_t keep);
