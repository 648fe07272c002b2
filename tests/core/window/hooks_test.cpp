// The hook chain of the main window procedure and the message pump.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "core/platform/main_window.h"
#include "tests/support/test_window.h"

namespace {

std::string g_calls;
LRESULT g_setBy[8];

template <int N>
int RecordingHook(HWND, UINT message, WPARAM, LPARAM) {
  if (message != WM_USER + 1) return 0;
  g_calls += static_cast<char>('0' + N);
  if (g_setBy[N]) SetHookResult(g_setBy[N]);
  return g_setBy[N] != 0 || N == 7;  // hook 7 claims without setting a result
}

int g_sawDestroy;
int DestroyWatcher(HWND, UINT message, WPARAM, LPARAM) {
  if (message == WM_DESTROY) g_sawDestroy = 1;
  return 0;
}

HWND MakeWindow() {
  return MakeTestWindow("DorvakHookTest", MainWndProc, "フック", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100);
}

struct HookChain : ::testing::Test {
  HWND window = nullptr;
  void SetUp() override {
    window = MakeWindow();
    ASSERT_NE(window, nullptr);
    g_calls.clear();
    for (auto &v : g_setBy) v = 0;
  }
  void TearDown() override {
    WindowHook all[] = {RecordingHook<1>, RecordingHook<2>, RecordingHook<3>, RecordingHook<4>,
                        RecordingHook<5>, RecordingHook<7>, DestroyWatcher};
    for (WindowHook h : all) RemoveWindowHook(h);
    if (IsWindow(window)) DestroyWindow(window);
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {}
  }
};

TEST_F(HookChain, EveryHookSeesTheMessageInOrderAndRemovalKeepsOrder) {
  WindowHook hooks[] = {RecordingHook<1>, RecordingHook<2>, RecordingHook<3>, RecordingHook<4>, RecordingHook<5>};
  for (WindowHook h : hooks) EXPECT_EQ(AddWindowHook(h), 0);
  EXPECT_EQ(AddWindowHook(RecordingHook<2>), 1);  // already registered
  g_setBy[1] = 11;                                // an early claim does not stop the chain
  EXPECT_EQ(SendMessageA(window, WM_USER + 1, 0, 0), 11);
  EXPECT_EQ(g_calls, "12345");
  EXPECT_EQ(RemoveWindowHook(RecordingHook<3>), 0);
  EXPECT_EQ(RemoveWindowHook(RecordingHook<3>), 1);
  g_calls.clear();
  SendMessageA(window, WM_USER + 1, 0, 0);
  EXPECT_EQ(g_calls, "1245");
}

TEST_F(HookChain, ResultRules) {
  // Claimed without a result: 0, not the default procedure's answer.
  AddWindowHook(RecordingHook<7>);
  EXPECT_EQ(SendMessageA(window, WM_USER + 1, 0, 0), 0);
  // Two claims: the last result set wins.
  AddWindowHook(RecordingHook<1>);
  AddWindowHook(RecordingHook<2>);
  g_setBy[1] = 5;
  g_setBy[2] = 9;
  EXPECT_EQ(SendMessageA(window, WM_USER + 1, 0, 0), 9);
  // Unclaimed messages get the default procedure's result.
  RemoveWindowHook(RecordingHook<7>);
  g_setBy[1] = g_setBy[2] = 0;
  EXPECT_EQ(SendMessageA(window, WM_GETTEXTLENGTH, 0, 0), 6);  // "フック" is 6 bytes
}

TEST_F(HookChain, DestroyPostsQuitWithoutHooks) {
  AddWindowHook(DestroyWatcher);
  DestroyWindow(window);
  EXPECT_EQ(g_sawDestroy, 0);
  MSG m;
  ASSERT_TRUE(PeekMessageA(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(m.wParam, 0u);
}

TEST_F(HookChain, FullTableRefusesMoreHooks) {
  // Fill the table with distinct hooks generated from one template parameter each.
  WindowHook extra[] = {RecordingHook<1>, RecordingHook<2>, RecordingHook<3>, RecordingHook<4>, RecordingHook<5>};
  for (WindowHook h : extra) AddWindowHook(h);
  // The remaining slots: the table holds 256, so the 257th distinct hook is refused.
  static unsigned char thunks[WINDOW_HOOK_SLOTS][8];
  int added = 5;
  DWORD old;
  VirtualProtect(thunks, sizeof thunks, PAGE_EXECUTE_READWRITE, &old);
  for (int i = 0; i < WINDOW_HOOK_SLOTS; ++i) {
    // mov eax, 0 ; ret  -- a distinct do-nothing hook per slot
    unsigned char code[] = {0xB8, 0, 0, 0, 0, 0xC3};
    memcpy(thunks[i], code, sizeof code);
    int r = AddWindowHook(reinterpret_cast<WindowHook>(reinterpret_cast<void *>(thunks[i])));
    if (added < WINDOW_HOOK_SLOTS) {
      EXPECT_EQ(r, 0);
      ++added;
    } else {
      EXPECT_EQ(r, 1);
    }
  }
  for (int i = 0; i < WINDOW_HOOK_SLOTS; ++i)
    RemoveWindowHook(reinterpret_cast<WindowHook>(reinterpret_cast<void *>(thunks[i])));
  g_calls.clear();
  SendMessageA(window, WM_USER + 1, 0, 0);
  EXPECT_EQ(g_calls, "12345");
}

int g_sawRegistered;
UINT g_registered;
int RegisteredWatcher(HWND, UINT message, WPARAM, LPARAM) {
  if (message == g_registered) g_sawRegistered = 1;
  return 0;
}

TEST_F(HookChain, PumpDropsRegisteredMessagesAndCountsThem) {
  g_registered = RegisterWindowMessageA("DorvakPumpTest");
  ASSERT_GE(g_registered, 0xC000u);
  AddWindowHook(RegisteredWatcher);
  AddWindowHook(RecordingHook<1>);
  PumpMessages();
  PostMessageA(window, g_registered, 0, 0);
  PostMessageA(window, WM_USER + 1, 0, 0);
  EXPECT_EQ(PumpMessages(), 2);
  EXPECT_EQ(g_sawRegistered, 0);
  EXPECT_EQ(g_calls, "1");
  RemoveWindowHook(RegisteredWatcher);
}

TEST(Pump, QuitEndsTheProcessWithItsCode) {
  EXPECT_EXIT(
      {
        PostQuitMessage(37);
        PumpMessages();
      },
      ::testing::ExitedWithCode(37), "");
}

}  // namespace
