// Line-breaking classes over Shift_JIS characters.
#include "graphics/text_kinsoku.h"

#include <string.h>

#include "core/config/config_keys.h"

// Classifies bytes through a table filled once by a constructor, then looks up the first character
// of a text in a set, which the two line-breaking tests take from the configuration.
enum { LEAD = 1, TRAIL = 2 };

static const struct CharClass {
  unsigned char bits[256];
  CharClass() : bits() {
    for (int c = 0; c < 256; ++c) {
      // The ranges overlap, so a byte can carry both bits: 0x81 gets 3, 0x5C only TRAIL.
      if ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) bits[c] |= LEAD;
      if ((c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFC)) bits[c] |= TRAIL;
    }
  }
} kClass;

int IsSjisLeadByte(unsigned char c) { return kClass.bits[c] & LEAD; }
int IsSjisTrailByte(unsigned char c) { return (kClass.bits[c] & TRAIL) >> 1; }

static size_t CharLen(const char *p) { return IsSjisLeadByte(static_cast<unsigned char>(p[0])) && p[1] ? 2 : 1; }

int IsCharInSet(const char *text, const char *set) {
  if (!text[0]) return 0;
  if (IsSjisLeadByte(static_cast<unsigned char>(text[0])) && !text[1]) return 0;
  const size_t len = CharLen(text);
  // Stepping by whole characters keeps a 0x5C trail byte in the set from matching a single-byte
  // 0x5C.
  for (const char *p = set; *p; p += CharLen(p))
    if (CharLen(p) == len && !memcmp(p, text, len)) return 1;
  return 0;
}

int IsLineStartProhibited(const char *text) { return IsCharInSet(text, ConfigKeyText(CFG_GYOUTOUKINSOKU)); }
int IsLineEndProhibited(const char *text) { return IsCharInSet(text, ConfigKeyText(CFG_GYOUMATUKINSOKU)); }
