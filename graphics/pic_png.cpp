// The PNG reader on data files: the decoded file and the header probe, each kept by
// path, the "PNG エラー" box (once per path) and page copies.
#include <string.h>

#include "core/platform/box_seam.h"
#include "core/datafs/datafile.h"
#include "core/util/sjis.h"
#include "graphics/pic_file.h"
#include "graphics/pic_names.h"
#include "graphics/pic_page.h"
#include "graphics/picture_formats.h"
#include "graphics/png_decode.h"

static char g_pngPath[PIC_NAME_SIZE];  // empty: nothing cached
static PicPair g_png;
static int g_pngColourTaken;  // the cached decode's colour went to a caller as its page
static char g_probePath[PIC_NAME_SIZE];
static PngSizeInfo g_probe;  // all 0 when the probe failed

static void ShowPngError() { SeamMessageBox(nullptr, "PNG エラー", "PNG エラー", BOX_OK | BOX_ICONERROR); }

static int SamePath(const char *cached, const char *path) {
  return cached[0] && SjisCompareNoCase(cached, path) == 0;
}

// Reads the file and runs one of the two readers; any failure shows the box.
static void ReadPng(const char *path, PicPair *pair, PngSizeInfo *info, const PicRowSink *colourSink = nullptr) {
  PicBytes bytes;
  TPngResult result = PNG_RESULT_NOT_OPENED;
  if (ReadPictureBytes(path, &bytes) == 0) {
    result = pair ? PngDecode(bytes.data, bytes.size, pair, colourSink) : PngReadHeader(bytes.data, bytes.size, info);
    FreePicBytes(&bytes);
  }
  if (result != PNG_RESULT_OK) ShowPngError();
}

static void DecodePngFile(const char *path, const PicRowSink *colourSink) {
  SjisCopy(g_pngPath, sizeof g_pngPath, path);
  PicPairFree(&g_png);
  g_pngColourTaken = 0;
  ReadPng(path, &g_png, nullptr, colourSink);
}

void LoadPngFile(const char *path) {
  if (!SamePath(g_pngPath, path)) DecodePngFile(path, nullptr);
}

void PngProbeHeader(const char *path) {
  if (SamePath(g_probePath, path)) return;
  SjisCopy(g_probePath, sizeof g_probePath, path);
  memset(&g_probe, 0, sizeof g_probe);
  ReadPng(path, nullptr, &g_probe);
}

int PngExists(const char *name) {
  char base[PIC_NAME_SIZE];
  if (!PlaneRequest(name, base)) return HasDataFile(name);
  if (!DataFileExists(base)) return 0;
  PngProbeHeader(base);
  return g_probe.hasPlane;
}

// The probed size of the part a name asks for, or null.
static const PngSizeInfo *ProbeFor(const char *name) {
  char base[PIC_NAME_SIZE];
  if (PlaneRequest(name, base)) {
    if (!DataFileExists(base)) return nullptr;
    PngProbeHeader(base);
    return g_probe.hasPlane ? &g_probe : nullptr;
  }
  PngProbeHeader(name);
  return g_probe.width ? &g_probe : nullptr;
}

int32_t PngWidth(const char *name) {
  const PngSizeInfo *info = ProbeFor(name);
  return info ? info->width : 0;
}

int32_t PngHeight(const char *name) {
  const PngSizeInfo *info = ProbeFor(name);
  return info ? info->height : 0;
}

PageRecord *LoadPngPage(const char *name) {
  char base[PIC_NAME_SIZE];
  if (PlaneRequest(name, base)) {
    if (!DataFileExists(base)) return nullptr;
    LoadPngFile(base);
    return PageFromPicImage(&g_png.plane, 0);
  }
  // A cached colour picture is copied. A fresh decode lands in the page it returns:
  // the page goes to the caller, the plane stays cached, and asking for the colour
  // again decodes the file again.
  if (SamePath(g_pngPath, name) && !g_pngColourTaken) return PageFromPicImage(&g_png.colour, 0);
  DecodePngFile(name, &kPageRowSink);
  PageRecord *page = TakePicImagePage(&g_png.colour);
  g_pngColourTaken = page != nullptr;
  return page;
}

void ForgetPngFile() {
  g_pngPath[0] = 0;
  g_pngColourTaken = 0;
  g_probePath[0] = 0;
  PicPairFree(&g_png);
}
