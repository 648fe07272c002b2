// The per-format picture readers on the data file system. Each keeps the result of
// the last file it read (by path, so size queries and loads of the same file read it
// once) and hands out page copies (keep 0) that the caller owns. Names given to the
// BMP and PNG readers may be plane requests: a bare name ending in "_" that no data
// file has asks for the transparency plane of the picture without the "_".
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "graphics/page.h"

// ".rct" and ".rc8". The header cache holds the first 788 bytes of the last file
// probed or decoded; the base name is the differential base of the last ".rct".
PageRecord *LoadRctFile(const char *file);  // 24-bit page, or null when nothing decodes
PageRecord *LoadRc8File(const char *file);  // 8-bit page with the file's palette, or null
void RctProbeHeader(const char *file);
int32_t RctWidth(const char *file);  // 0 when the file has no picture magic
int32_t RctHeight(const char *file);
const char *RctGetBaseName();
// The scrambled forms cannot be restored by this engine (they load as blank pages of
// their size), so a key changes nothing.
void RctSetKey(const char *key);

// BMP: 8-bit files are their own plane (with the file's palette), 24-bit files a
// colour picture, 32-bit files a colour picture and, when any fourth byte is not 0,
// the plane 255 - fourth byte.
int BmpExists(const char *name);
int32_t BmpWidth(const char *name);  // of the page LoadBmpPage gives; 0 when none
int32_t BmpHeight(const char *name);
PageRecord *LoadBmpPage(const char *name);

// PNG: the colour picture, and the plane where the file has an alpha channel or tRNS.
// A failure shows "PNG エラー" once per path and gives no page.
int PngExists(const char *name);
void PngProbeHeader(const char *path);
int32_t PngWidth(const char *name);  // 0 when the asked part is absent
int32_t PngHeight(const char *name);
void LoadPngFile(const char *path);
PageRecord *LoadPngPage(const char *name);

// JPEG: 24-bit colour pictures only; a decoding error gives no page.
void JpegProbeHeader(const char *path);
int32_t JpegImageWidth(const char *path);
int32_t JpegGetHeight(const char *path);
PageRecord *LoadJpegPage(const char *path);

// Each reader forgets its remembered file (tests, and after data files change).
void ForgetEngineHeader();
void ForgetBmpFile();
void ForgetPngFile();
void ForgetJpegFile();
inline void ForgetPictureFiles() {
  ForgetEngineHeader();
  ForgetBmpFile();
  ForgetPngFile();
  ForgetJpegFile();
}
