// The configuration file: key and value lines read once at start-up into a list in
// file order, answered by key with a default. The first occurrence of a key wins;
// keys compare case-sensitively.
#pragma once
#include <stddef.h>
#include <stdint.h>

struct ConfigEntry {
  char *key;
  char *value;
  ConfigEntry *next;
};

// Opens the file through the data file system and appends its entries; a second call
// appends behind the entries already read. Registers FreeConfig the first time. 0.
int LoadConfigFile(const char *name);
// Appends the entries of the file's bytes (the reading rules below). 0.
int ParseConfigText(const char *data, size_t size);
void FreeConfig();

int32_t GetConfigInt(const char *key, int32_t defaultValue);
// Copies the value, or the default, into buffer (size bytes, always ended, cut at a
// character boundary) and returns buffer.
char *GetConfigString(const char *key, char *buffer, int32_t size, const char *defaultValue);
const char *FindConfigValue(const char *key);  // null when the key is not set
const ConfigEntry *FirstConfigEntry();

// Reading rules: lines of at most 511 bytes (a longer line goes on as the next one);
// at most 400 lines; a line starting "[EOF]" ends the file; a line whose first byte is
// a blank, a control byte or "/" is skipped; otherwise the first token is the key and
// the next one, starting within 99 bytes of the key's end, the value ("|" becomes a
// blank); bytes up to 0x20 separate tokens.
enum { CONFIG_LINE_BYTES = 512, CONFIG_MAX_LINES = 400, CONFIG_VALUE_REACH = 99 };
