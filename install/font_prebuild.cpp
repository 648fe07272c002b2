// Glyph cache pre-build with the installer's font choice: 4x the configured size, no
// extra width for odd heights, fixed or variable pitch, Shift_JIS, default quality,
// serif faces always thickened; written as "fc_<face>_<w>x<h>.fcd" even when present.
#include "install/font_prebuild.h"

#include <windows.h>

#include "core/config/config.h"
#include "graphics/glyph_cache_build.h"
#include "graphics/glyph_device.h"
#include "install/folder_rights.h"
#include "install/install_path.h"
#include "install/installer_settings.h"

static void Prebuild(const char *faceKey, const char *heightKey, const char *widthKey, const char *pitchKey) {
  char face[64];
  GetConfigString(faceKey, face, sizeof face, "");
  const int32_t height = GetConfigInt(heightKey, 0), width = GetConfigInt(widthKey, 0);
  if (!face[0] || height <= 0 || width <= 0) return;
  GlyphBuildOptions options = {};
  options.oddExtraWidth = 0;
  options.pitch = GetConfigInt(pitchKey, 0) ? GLYPH_PITCH_VARIABLE : GLYPH_PITCH_FIXED;
  options.charset = GLYPH_CHARSET_SHIFTJIS;
  options.quality = GLYPH_QUALITY_DEFAULT;
  options.thickenSerif = 1;
  char folder[INSTALL_PATH_BYTES], save[INSTALL_PATH_BYTES], path[INSTALL_PATH_BYTES];
  ReadMachineValue("InstTo", "", folder, sizeof folder);
  if (!folder[0] || JoinPath(save, sizeof save, folder, "savedata") != 0) return;
  CreateDirectoryA(save, nullptr);
  GrantFolderFullAccess(save);
  // A face name holding a path separator would write outside the savedata folder.
  if (HasPathSeparator(face)) return;
  if (FormatPath(path, sizeof path, "%s\\fc_%s_%03dx%03d.fcd", save, face, (int)(width * 4), (int)(height * 4)) != 0)
    return;
  BuildGlyphCacheFile(face, height, width, options, path);  // a file that cannot be written is skipped
}

void PrebuildFontCache() { Prebuild("FC_NAME", "FC_HEIGHT", "FC_WIDTH", "FC_PROPORTIONAL"); }
void PrebuildFontCache2() { Prebuild("FC_NAME2", "FC_HEIGHT2", "FC_WIDTH2", "FC_PROPORTIONAL2"); }
