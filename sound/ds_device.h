// The DirectSound device layer: one device made through COM, its primary buffer, a
// silent keep-alive buffer, and the secondary buffers of the streams, each operation
// under the device lock.
#pragma once
#include <stdint.h>

#include "sound/wave_format.h"

struct DsBufferNode;
struct IDirectSoundBuffer;

int DsInit();       // 0 ready (also when already ready), 1 failed now, -1 failed before
void DsShutdown();  // releases every buffer, the primary buffer and the device
int DsIsReady();
DsBufferNode *DsBufferCreate(const void *data, uint32_t size, const WaveFormat *format);
void DsBufferDestroy(DsBufferNode *node);
int DsBufferAlive(DsBufferNode *node);
void DsBufferRestart(DsBufferNode *node, int looping);
void DsBufferStop(DsBufferNode *node);
void DsBufferPlay(DsBufferNode *node, int looping);
int DsBufferGetPosition(DsBufferNode *node, uint32_t *play);
int DsBufferWrite(DsBufferNode *node, uint32_t offset, const void *data, uint32_t size);
void DsBufferSetVolume(DsBufferNode *node, int32_t hundredths_db);
void DsBufferSetPan(DsBufferNode *node, int32_t pan);
void DsBufferSetFrequency(DsBufferNode *node, int32_t hz);

// For checks: the node's DirectSound buffer (null once the device is gone), the
// keep-alive node and the newest buffer made.
IDirectSoundBuffer *DsBufferInterface(DsBufferNode *node);
DsBufferNode *DsKeepAliveNode();
DsBufferNode *DsNewestNode();
