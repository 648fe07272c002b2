// DirectSound device layer. The device, the primary buffer (the first of 44.1 kHz
// stereo, 22.05 kHz stereo, 22.05 kHz mono that it accepts) and one second of silence
// looping in a keep-alive buffer live from DsInit to DsShutdown. A stream's node
// belongs to its stream: DsShutdown releases the DirectSound buffer behind it and
// leaves the node, marked dead, for its owner to free, so no released buffer is ever
// used and no node is freed under its owner.
#include "sound/ds_device.h"

#include <windows.h>
#include <mmreg.h>
#include <dsound.h>
#include <stdlib.h>
#include <string.h>

#include "core/platform/main_window.h"
#include "core/platform/msgbox.h"
#include "sound/sound_lock.h"
#include "sound/volume_db.h"

// Linked nodes form a doubly linked list from g_ds.head, newest first, and a linked node has a
// non-null buffer: CreateLocked links only after the buffer is filled, and DsShutdown unlinks
// before it nulls the pointer.
struct DsBufferNode {
  IDirectSoundBuffer *buffer;  // null once released with the device
  // The value last sent to SetVolume, from which VolumeStepFrom works out the next; calloc starts
  // it at 0.
  int32_t last_volume;
  DsBufferNode *prev, *next;
  int linked;
};

struct DsDevice {
  IDirectSound *sound;
  IDirectSoundBuffer *primary;
  DsBufferNode *head;
  DsBufferNode *keep_alive;
  int ready;
  // Stays 1 after a shutdown, so a later DsInit does not hand DsShutdown to atexit twice.
  int registered;
  // Nothing clears it: after one failed set-up, later DsInit calls return -1 without trying again
  // or warning.
  int failed;
};

static DsDevice g_ds;

enum { DS_PRIMARY_FLAGS = 0x4009, DS_SECONDARY_FLAGS = 0x181E8, DS_KEEP_ALIVE_BYTES = 176400 };

static const WAVEFORMATEX kPrimaryFormats[] = {
    {WAVE_FORMAT_PCM, 2, 44100, 176400, 4, 16, 0},
    {WAVE_FORMAT_PCM, 2, 22050, 88200, 4, 16, 0},
    {WAVE_FORMAT_PCM, 1, 22050, 44100, 2, 16, 0},
};

static void Lock() { SoundLockEnter(LOCK_DEVICE); }
static void Unlock() { SoundLockLeave(LOCK_DEVICE); }

static WAVEFORMATEX ToWaveFormatEx(const WaveFormat &f) {
  WAVEFORMATEX w;
  w.wFormatTag = f.format_tag;
  w.nChannels = f.channels;
  w.nSamplesPerSec = f.samples_per_sec;
  w.nAvgBytesPerSec = f.avg_bytes_per_sec;
  w.nBlockAlign = f.block_align;
  w.wBitsPerSample = f.bits_per_sample;
  w.cbSize = 0;
  return w;
}

static void Link(DsBufferNode *node) {
  node->prev = nullptr;
  node->next = g_ds.head;
  if (g_ds.head) g_ds.head->prev = node;
  g_ds.head = node;
  node->linked = 1;
}

// A second call on the same node does nothing, which DsBufferDestroy relies on for nodes that
// DsShutdown has already taken out.
static void Unlink(DsBufferNode *node) {
  if (!node->linked) return;
  if (node->prev) node->prev->next = node->next;
  else g_ds.head = node->next;
  if (node->next) node->next->prev = node->prev;
  node->prev = node->next = nullptr;
  node->linked = 0;
}

// Makes a secondary buffer holding data; the device lock is held.
static DsBufferNode *CreateLocked(const void *data, uint32_t size, const WaveFormat *format) {
  if (!g_ds.ready || !format || size == 0) return nullptr;
  DsBufferNode *node = static_cast<DsBufferNode *>(calloc(1, sizeof(DsBufferNode)));
  if (!node) return nullptr;
  WAVEFORMATEX wave = ToWaveFormatEx(*format);
  DSBUFFERDESC desc;
  memset(&desc, 0, sizeof desc);
  desc.dwSize = 20;  // the DirectX 7 description: no 3D algorithm field
  desc.dwFlags = DS_SECONDARY_FLAGS;
  desc.dwBufferBytes = size;
  desc.lpwfxFormat = &wave;
  if (FAILED(g_ds.sound->CreateSoundBuffer(&desc, &node->buffer, nullptr))) {
    free(node);
    return nullptr;
  }
  void *p1 = nullptr, *p2 = nullptr;
  DWORD n1 = 0, n2 = 0;
  // The node is not in the list yet, so the failure paths here release and free it without Unlink.
  if (FAILED(node->buffer->Lock(0, size, &p1, &n1, &p2, &n2, 0))) {
    node->buffer->Release();
    free(node);
    return nullptr;
  }
  const uint8_t *bytes = static_cast<const uint8_t *>(data);
  memcpy(p1, bytes, n1);
  if (p2) memcpy(p2, bytes + n1, n2);
  if (FAILED(node->buffer->Unlock(p1, n1, p2, n2))) {
    node->buffer->Release();
    free(node);
    return nullptr;
  }
  Link(node);
  return node;
}

// Copes with a half-made device, since DsInit calls it after SetUpLocked stopped at some step; the
// primary buffer goes before the device that made it.
static void ReleaseDevice() {
  if (g_ds.primary) g_ds.primary->Release();
  if (g_ds.sound) g_ds.sound->Release();
  g_ds.primary = nullptr;
  g_ds.sound = nullptr;
}

// Returns 1 on success. On 0, whatever was already made stays in g_ds for the caller to release.
static int SetUpLocked() {
  HRESULT hr = CoCreateInstance(CLSID_DirectSound, nullptr, CLSCTX_INPROC_SERVER, IID_IDirectSound,
                                reinterpret_cast<void **>(&g_ds.sound));
  if (FAILED(hr) || !g_ds.sound) return 0;
  // An object made through CoCreateInstance must be initialized before other use; null selects the
  // default sound device.
  if (FAILED(g_ds.sound->Initialize(nullptr))) return 0;
  // Priority level is what allows SetFormat on the primary buffer below.
  if (FAILED(g_ds.sound->SetCooperativeLevel(GetMainWindow(), DSSCL_PRIORITY))) return 0;
  DSBUFFERDESC desc;
  memset(&desc, 0, sizeof desc);
  desc.dwSize = 20;
  // Size and format stay zero from the memset, as DirectSound demands for a primary buffer; its
  // format is set afterwards.
  desc.dwFlags = DS_PRIMARY_FLAGS;
  if (FAILED(g_ds.sound->CreateSoundBuffer(&desc, &g_ds.primary, nullptr))) return 0;
  for (const WAVEFORMATEX &f : kPrimaryFormats) {
    WAVEFORMATEX w = f;
    if (SUCCEEDED(g_ds.primary->SetFormat(&w))) return 1;
  }
  return 0;
}

int DsInit() {
  Lock();
  if (g_ds.ready) { Unlock(); return 0; }
  if (g_ds.failed) { Unlock(); return -1; }
  if (!g_ds.registered) {
    g_ds.registered = 1;
    atexit(DsShutdown);
  }
  if (!SetUpLocked()) {
    ReleaseDevice();
    g_ds.failed = 1;
    // The lock is given up before the warning, so other threads do not wait on it while the box is
    // open.
    Unlock();
    WarningBox("DirectSoundのイニシャライズに失敗しました");
    return 1;
  }
  // Must come before the keep-alive buffer is made, because CreateLocked refuses while ready is 0.
  g_ds.ready = 1;
  g_ds.primary->Play(0, 0, DSBPLAY_LOOPING);
  void *silence = calloc(1, DS_KEEP_ALIVE_BYTES);
  // Failing to make the silence is not an error: keep_alive stays null and the device is still
  // ready.
  if (silence) {
    WaveFormat first = {WAVE_TAG_PCM, 2, 44100, 176400, 4, 16, 0};
    g_ds.keep_alive = CreateLocked(silence, DS_KEEP_ALIVE_BYTES, &first);
    free(silence);
    if (g_ds.keep_alive) {
      g_ds.keep_alive->buffer->SetCurrentPosition(0);
      g_ds.keep_alive->buffer->Play(0, 0, DSBPLAY_LOOPING);
    }
  }
  Unlock();
  return 0;
}

void DsShutdown() {
  Lock();
  if (!g_ds.ready) { Unlock(); return; }
  // Cleared first, so that in the unlocked gaps below Usable already yields null and CreateLocked
  // adds no nodes.
  g_ds.ready = 0;
  while (g_ds.head) {
    DsBufferNode *node = g_ds.head;
    Unlink(node);
    node->buffer->Stop();
    node->buffer->Release();
    node->buffer = nullptr;
    // The keep-alive node has no outside owner, so it is freed here; other nodes wait for
    // DsBufferDestroy.
    if (node == g_ds.keep_alive) {
      free(node);
      g_ds.keep_alive = nullptr;
    }
    // Lets a waiting thread in between two buffers. The list may change meanwhile, so the loop
    // starts again from head.
    Unlock();
    Sleep(0);
    Lock();
  }
  ReleaseDevice();
  Unlock();
}

int DsIsReady() {
  Lock();
  int ready = g_ds.ready;
  Unlock();
  return ready;
}

DsBufferNode *DsBufferCreate(const void *data, uint32_t size, const WaveFormat *format) {
  Lock();
  DsBufferNode *node = CreateLocked(data, size, format);
  Unlock();
  return node;
}

// Also right after DsShutdown: the node is then unlinked with a null buffer, and only its memory
// is freed.
void DsBufferDestroy(DsBufferNode *node) {
  if (!node) return;
  Lock();
  Unlink(node);
  if (node->buffer) node->buffer->Release();
  free(node);
  Unlock();
}

// The DirectSound buffer behind a node, or null without a device; the lock is held.
static IDirectSoundBuffer *Usable(DsBufferNode *node) { return g_ds.ready && node ? node->buffer : nullptr; }

int DsBufferAlive(DsBufferNode *node) {
  Lock();
  int alive = Usable(node) != nullptr;
  Unlock();
  return alive;
}

// Plays from the first byte, whereas DsBufferPlay continues from the current position.
void DsBufferRestart(DsBufferNode *node, int looping) {
  Lock();
  if (IDirectSoundBuffer *b = Usable(node)) {
    b->SetCurrentPosition(0);
    b->Play(0, 0, looping ? DSBPLAY_LOOPING : 0);
  }
  Unlock();
}

void DsBufferStop(DsBufferNode *node) {
  Lock();
  if (IDirectSoundBuffer *b = Usable(node)) b->Stop();
  Unlock();
}

void DsBufferPlay(DsBufferNode *node, int looping) {
  Lock();
  if (IDirectSoundBuffer *b = Usable(node)) b->Play(0, 0, looping ? DSBPLAY_LOOPING : 0);
  Unlock();
}

// Returns 1 on success; on 0, *play is left untouched.
int DsBufferGetPosition(DsBufferNode *node, uint32_t *play) {
  Lock();
  int ok = 0;
  if (IDirectSoundBuffer *b = Usable(node)) {
    DWORD p = 0, w = 0;
    if (SUCCEEDED(b->GetCurrentPosition(&p, &w))) {
      *play = p;
      ok = 1;
    }
  }
  Unlock();
  return ok;
}

// Returns 0 on success and 1 on failure, the reverse of DsBufferGetPosition.
int DsBufferWrite(DsBufferNode *node, uint32_t offset, const void *data, uint32_t size) {
  Lock();
  IDirectSoundBuffer *b = Usable(node);
  void *p1 = nullptr, *p2 = nullptr;
  DWORD n1 = 0, n2 = 0;
  if (!b || FAILED(b->Lock(offset, size, &p1, &n1, &p2, &n2, 0))) {
    Unlock();
    return 1;
  }
  const uint8_t *bytes = static_cast<const uint8_t *>(data);
  memcpy(p1, bytes, n1);
  // A range past the buffer's end wraps to its start: 300 bytes at offset 900 of a 1000-byte
  // buffer give n1 = 100 and n2 = 200.
  if (p2 && n1 < size) memcpy(p2, bytes + n1, n2 < size - n1 ? n2 : size - n1);
  for (int tries = 0; tries < 10 && FAILED(b->Unlock(p1, n1, p2, n2)); ++tries) Sleep(1);
  Unlock();
  return 0;
}

void DsBufferSetVolume(DsBufferNode *node, int32_t hundredths_db) {
  Lock();
  if (IDirectSoundBuffer *b = Usable(node)) {
    int32_t v = VolumeStepFrom(node->last_volume, hundredths_db);
    b->SetVolume(v);
    // Keeps the value sent, not the one requested, as the start of the next step.
    node->last_volume = v;
  }
  Unlock();
}

// The pan goes through unchanged in DirectSound's scale, -10000 (left) to 10000 (right).
void DsBufferSetPan(DsBufferNode *node, int32_t pan) {
  Lock();
  if (IDirectSoundBuffer *b = Usable(node)) b->SetPan(pan);
  Unlock();
}

// For DirectSound, 0 restores the rate the buffer was created with.
void DsBufferSetFrequency(DsBufferNode *node, int32_t hz) {
  Lock();
  if (IDirectSoundBuffer *b = Usable(node)) b->SetFrequency(static_cast<DWORD>(hz));
  Unlock();
}

// No reference is added, so the pointer lasts only until the node is destroyed or the device shut
// down.
IDirectSoundBuffer *DsBufferInterface(DsBufferNode *node) {
  Lock();
  IDirectSoundBuffer *b = Usable(node);
  Unlock();
  return b;
}

DsBufferNode *DsKeepAliveNode() { return g_ds.keep_alive; }

// Straight after a successful DsInit this is the keep-alive node, if it could be made.
DsBufferNode *DsNewestNode() {
  Lock();
  DsBufferNode *node = g_ds.head;
  Unlock();
  return node;
}
