// Pages from decoded pictures, and page copies for the picture cache.
#pragma once
#include <stdint.h>

#include "graphics/page.h"
#include "graphics/pic_image.h"

// A page of the picture's size and depth holding its pixels (and palette); null for
// an empty record. When the page cannot be made at that size the 1x1 stand-in that
// page creation gives back is returned as it is.
PageRecord *PageFromPicImage(const PicImage *image, int32_t keep);
// A sink that makes a page (keep 0) for the picture and lends the decoder its rows.
extern const PicRowSink kPageRowSink;
// The page of a record decoded through kPageRowSink, with the record's palette; the
// record is left empty. A record in its own memory is copied into a new page instead.
PageRecord *TakePicImagePage(PicImage *image);
// A page of the same size and depth with the same pixels and palette.
PageRecord *CopyPicturePage(const PageRecord *page, int32_t keep);
