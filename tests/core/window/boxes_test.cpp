// The five message boxes (through the scripted answerer and, for a few, the real
// boxes driven by a clicker thread), the clipboard rules and the allocation box.
#include <gtest/gtest.h>
#include <stdint.h>
#include <windows.h>

#include <string>

#include "tests/support/box_script.h"
#include "core/platform/box_seam.h"
#include "core/platform/main_window.h"
#include "core/platform/memalloc.h"
#include "core/platform/msgbox.h"

namespace {

// Runs the message boxes through a scripted answerer, which logs kind, text, caption and type in
// place of a real box, and checks that log together with the hook counter and the clipboard. The
// fixture makes a window whose title is the expected caption and empties the log, so entry counts
// start from zero. One test removes the answerer and lets a second thread press the buttons of
// real boxes, then installs the script again. The clipboard is shared by the whole system, so
// tests put known text there before comparing.
int g_boxHookRuns;
void CountingBoxHook() { ++g_boxHookRuns; }

// An empty result covers a clipboard that cannot be opened, one without text and one with empty
// text; callers cannot tell them apart.
std::string ClipboardText() {
  std::string out;
  if (!OpenClipboard(nullptr)) return out;
  HANDLE h = GetClipboardData(CF_TEXT);
  if (h) {
    const char *p = static_cast<const char *>(GlobalLock(h));
    if (p) out = p;
    // The handle belongs to the clipboard, so it is unlocked but not freed, and the text is copied
    // before the clipboard closes.
    GlobalUnlock(h);
  }
  CloseClipboard();
  return out;
}

void SetClipboardPlain(const char *text) {
  OpenClipboard(nullptr);
  EmptyClipboard();
  size_t n = strlen(text) + 1;
  HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, n);
  memcpy(GlobalLock(mem), text, n);
  GlobalUnlock(mem);
  // The system owns the block once this succeeds, so there is no GlobalFree here.
  SetClipboardData(CF_TEXT, mem);
  CloseClipboard();
}

struct Boxes : ::testing::Test {
  HWND window = nullptr;
  void SetUp() override {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "DorvakBoxTest";
    // From the second test on, this fails because the class is still registered; the result is
    // ignored and CreateWindowA uses the earlier registration.
    RegisterClassA(&wc);
    window = CreateWindowA("DorvakBoxTest", "ゲーム", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
    SetMainWindow(window);
    SetMessageBoxHook(CountingBoxHook);
    g_boxHookRuns = 0;
    BoxScriptClear();
    BoxScriptSetAnswers("");
  }
  void TearDown() override {
    // Cleared before the window is destroyed, so the platform code is not left holding a dead
    // handle.
    SetMainWindow(nullptr);
    DestroyWindow(window);
    SetMessageBoxHook(nullptr);
  }
};

TEST_F(Boxes, KindsFlagsCaptionsAndResults) {
  // runsHook is the expected hook count, while clipboard is a flag: 1 when the box copies its
  // text. YesNoBox is expected to return 1 or 0, not IDYES or IDNO.
  struct Case {
    int (*show)(const char *, ...);
    const char *answer;
    const char *kind;
    UINT type;
    int result;
    int runsHook;
    int clipboard;
  };
  const Case cases[] = {
      {ErrorRetryBox, "retry", "retry", MB_RETRYCANCEL | MB_ICONERROR | MB_TOPMOST, IDRETRY, 1, 1},
      {ErrorBox, "ok", "error", MB_OK | MB_ICONERROR | MB_TOPMOST, IDOK, 1, 1},
      {WarningBox, "ok", "warning", MB_OK | MB_ICONWARNING | MB_TOPMOST, IDOK, 0, 1},
      {InfoBox, "ok", "info", MB_OK | MB_TOPMOST, IDOK, 0, 0},
      {YesNoBox, "yes", "yesno", MB_YESNO | MB_ICONQUESTION, 1, 0, 0},
      {YesNoBox, "no", "yesno", MB_YESNO | MB_ICONQUESTION, 0, 0, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.kind);
    // A known text shows whether a box left the clipboard alone: InfoBox and YesNoBox must still
    // give "before".
    SetClipboardPlain("before");
    BoxScriptClear();
    BoxScriptSetAnswers(c.answer);
    g_boxHookRuns = 0;
    EXPECT_EQ(c.show("%s : %d%%", "名前", 7), c.result);
    ASSERT_EQ(BoxScriptLog().size(), 1u);
    const BoxLogEntry &e = BoxScriptLog()[0];
    EXPECT_EQ(e.kind, c.kind);
    EXPECT_EQ(e.text, "名前 : 7%");
    EXPECT_EQ(e.caption, "ゲーム");
    EXPECT_EQ(e.type, c.type);
    EXPECT_EQ(g_boxHookRuns, c.runsHook);
    EXPECT_EQ(ClipboardText(), c.clipboard ? "名前 : 7%" : "before");
  }
}

TEST_F(Boxes, TextIsCutAt1023Bytes) {
  // Every character is one byte, so the expected length does not depend on how a multi-byte
  // character at the cut is treated.
  std::string longText(3000, 'x');
  InfoBox("%s", longText.c_str());
  ASSERT_EQ(BoxScriptLog().size(), 1u);
  EXPECT_EQ(BoxScriptLog()[0].text.size(), 1023u);
}

// ClipboardSetText arms a single append: the first box adds its text to the trace, and the second
// replaces everything.
TEST_F(Boxes, ClipboardAppendsAfterATraceOnce) {
  ASSERT_EQ(ClipboardSetText("trace\n"), 0);
  ErrorBox("%s", "first");
  EXPECT_EQ(ClipboardText(), "trace\nfirst");
  WarningBox("%s", "second");
  EXPECT_EQ(ClipboardText(), "second");
  // A joined text of 4096 bytes or more replaces instead.
  std::string big(4090, 't');
  ClipboardSetText(big.c_str());
  // 4090 + 10 = 4100 bytes is over the limit, so only the box's text is left.
  ErrorBox("%s", "0123456789");
  EXPECT_EQ(ClipboardText(), "0123456789");
}

int g_abortRuns;
void CountingAbortHook() { ++g_abortRuns; }

// The block runs in a child process, so its hook and answer do not reach other tests. Exit code
// 100 or 101 would mean the box returned, with the abort hook run exactly once or not.
TEST_F(Boxes, RetryBoxCancelRunsAbortHookAndEndsWithMinusOne) {
  EXPECT_EXIT(
      {
        SetAbortHook(CountingAbortHook);
        BoxScriptSetAnswers("cancel");
        ErrorRetryBox("%s", "fatal");
        // Only reached when the box did not end the process.
        ExitProcess(g_abortRuns == 1 ? 100 : 101);
      },
      [](int code) { return code == -1; }, "BOX retry: fatal");
}

TEST_F(Boxes, AllocationFailureShowsItsBox) {
  struct Case {
    void *(*call)(size_t);
    size_t size;
    const char *caption;
  };
  // A lambda without captures converts to a plain function pointer, which lets MemRealloc share
  // the one-argument signature of the table.
  void *(*realloc_null)(size_t) = [](size_t n) { return MemRealloc(nullptr, n); };
  const Case cases[] = {{MemAlloc, SIZE_MAX, "malloc"},          // size + 32 would wrap
                        {MemAlloc, 0xF0000000u, "malloc"},       // the heap refuses
                        {realloc_null, SIZE_MAX - 8, "realloc"}};
  for (const Case &c : cases) {
    BoxScriptClear();
    EXPECT_EQ(c.call(c.size), nullptr);
    ASSERT_EQ(BoxScriptLog().size(), 1u);
    EXPECT_EQ(BoxScriptLog()[0].text, "メモリ容量が不足しています。処理を中断します。");
    EXPECT_EQ(BoxScriptLog()[0].caption, c.caption);
    EXPECT_EQ(BoxScriptLog()[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR));
  }
  void *p = MemAlloc(10);
  ASSERT_NE(p, nullptr);
  p = MemRealloc(p, 100000);
  ASSERT_NE(p, nullptr);
  // Plain free releases the block, so MemAlloc and MemRealloc must return pointers the C heap
  // itself handed out.
  free(p);
}

// Real boxes: a clicker thread finds the box by its caption, reads its text and
// presses a button. (The MB_TOPMOST flag is checked through the answerer above: Wine
// does not report it in the box's extended style.)
struct Clicked {
  std::string text;
  int button;
};

DWORD WINAPI ClickerThread(void *arg) {
  Clicked *c = static_cast<Clicked *>(arg);
  // 500 tries with 20 ms between them give the box about 10 seconds to appear, less than the 15
  // seconds the test waits for this thread.
  for (int i = 0; i < 500; ++i) {
    HWND box = FindWindowA("#32770", "ゲーム");
    if (box && IsWindowVisible(box)) {
      Sleep(100);  // let the box finish its initialisation
      char text[1024] = "";
      GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
      c->text = text;
      // Posted rather than sent, so the thread does not wait for the box to handle it. The text is
      // stored first because the press lets the test go on.
      PostMessageA(box, WM_COMMAND, MAKEWPARAM(c->button, BN_CLICKED), 0);
      return 0;
    }
    Sleep(20);
  }
  return 1;
}

TEST_F(Boxes, RealBoxesShowTextTopmostAndAnswer) {
  SetBoxAnswerer(nullptr);
  struct Case {
    int (*show)(const char *, ...);
    int button;
    int result;
  };
  const Case cases[] = {{YesNoBox, IDNO, 0}, {YesNoBox, IDYES, 1}, {WarningBox, IDOK, IDOK}};
  for (const Case &k : cases) {
    Clicked c;
    c.button = k.button;
    // Started before the box opens, because show blocks this thread until a button is pressed. The
    // thread writes into c, a local, so it must finish before c goes out of scope.
    HANDLE t = CreateThread(nullptr, 0, ClickerThread, &c, 0, nullptr);
    EXPECT_EQ(k.show("%s", "本当に終了しますか？"), k.result);
    WaitForSingleObject(t, 15000);
    CloseHandle(t);
    EXPECT_EQ(c.text, "本当に終了しますか？");
  }
  BoxScriptInstall(nullptr);
}

}  // namespace
