// The one window and COM apartment the DirectSound tests need (the device's
// cooperative level is set for the main window).
#pragma once
#include <windows.h>

#include <mmreg.h>
#include <dsound.h>

#include "core/platform/main_window.h"
#include "sound/ds_device.h"

inline HWND EnsureSoundWindow() {
  static HWND window;
  if (!window) {
    CoInitialize(nullptr);
    window = CreateWindowA("STATIC", "sound test", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
    SetMainWindow(window);
  }
  return window;
}

// The size of a node's DirectSound buffer; 0 without one.
inline DWORD BufferBytes(DsBufferNode *node) {
  IDirectSoundBuffer *b = DsBufferInterface(node);
  DSBCAPS caps = {sizeof caps};
  return b && SUCCEEDED(b->GetCaps(&caps)) ? caps.dwBufferBytes : 0;
}
