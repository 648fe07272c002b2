// What the stream engine needs from outside: the sound device with its buffer
// operations, the millisecond clock, sleeping, and the box for a missing file. The
// engine binds these to DirectSound, the multimedia timer and the message boxes; the
// rule tests bind a recording fake with a clock of their own.
#pragma once
#include <stdint.h>

#include "sound/wave_format.h"

struct DsBufferNode;  // one secondary buffer of the device layer

struct StreamDevice {
  int (*init)();      // 0 ready, else no sound
  int (*is_ready)();
  DsBufferNode *(*create)(const void *data, uint32_t size, const WaveFormat *format);  // null on failure
  void (*destroy)(DsBufferNode *node);  // frees the node whatever the device's state
  int (*alive)(DsBufferNode *node);     // 0 once the device that made it was shut down
  void (*restart)(DsBufferNode *node, int looping);
  void (*stop)(DsBufferNode *node);
  void (*play)(DsBufferNode *node, int looping);
  int (*get_position)(DsBufferNode *node, uint32_t *play);                           // 1 read
  int (*write)(DsBufferNode *node, uint32_t offset, const void *data, uint32_t size);  // 0 written
  void (*set_volume)(DsBufferNode *node, int32_t hundredths_db);
  void (*set_pan)(DsBufferNode *node, int32_t pan);
  void (*set_frequency)(DsBufferNode *node, int32_t hz);
  uint32_t (*now)();
  void (*sleep)(uint32_t ms);
  void (*missing_file_box)(const char *name);
};
