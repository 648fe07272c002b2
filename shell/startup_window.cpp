// The start-up's window steps: the remaining archive groups, the window class with its
// menu variant, the hooks, the registry settings, the window at its saved place, the
// menu edits, sound and the debugger, the display set-up, the screen saver and the
// timer; with the always-on-top setting.
#include <windows.h>
#include <commctrl.h>
#include <mmsystem.h>
#include <objbase.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <initializer_list>

#include "core/config/config_keys.h"
#include "core/config/registry.h"
#include "core/datafs/datafile.h"
#include "core/interp/diag_mode.h"
#include "core/interp/interp_hooks.h"
#include "core/interp/interp_loop.h"
#include "core/platform/file_io.h"
#include "core/platform/main_window.h"
#include "core/platform/msgbox.h"
#include "core/platform/process_exit.h"
#include "core/platform/syshelpers.h"
#include "core/util/sjis.h"
#include "graphics/display_modes.h"
#include "graphics/glyph_cache_build.h"
#include "graphics/page.h"
#include "graphics/presentation.h"
#include "shell/engine_run.h"
#include "shell/input_hooks.h"
#include "shell/input_state.h"
#include "shell/shell_hook.h"
#include "shell/startup_state.h"
#include "shell/startup_steps.h"
#include "shell/unbuilt_parts.h"
#include "shell/window_placement.h"
#include "sound/ds_device.h"

// Opens the game's archives and turns configuration keys and registry values into a prepared main
// window, with the results kept in the one StartupState that Startup() hands out. The client size
// and the saved position are read before CreateMainWindow works out the placement, and
// SetMainWindow runs before the steps that look the window up. Menu entries are edited while the
// menu still hangs on the window, and only then may it be hidden. The timer step needs the
// finished window; the screen saver's state is held from that step until an exit route gives it
// back.
static const char kWindowClass[] = "DORVAK_EXEC_CLASS";
static const UINT_PTR kStartupTimer = 0x10002;
static const int kStatusBarId = 100;

// Zeroed before its first use, so hiddenMenu stays null unless CFG_CHUABLEMENU is set.
StartupState &Startup() {
  static StartupState state;
  return state;
}

int32_t GetTopmost() { return Startup().topmost; }

int32_t SetTopmost(int32_t value) {
  const int32_t previous = Startup().topmost;
  if (value != -1) Startup().topmost = value;
  // Before the window exists the value is only stored. With 1 stored, a call with -1 puts the
  // window on top again and returns 1.
  if (HWND w = GetMainWindow())
    SetWindowPos(w, Startup().topmost ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  return previous;
}

static void TopmostAfterFullScreen(int32_t value) { SetTopmost(value); }

static void MountFamily(const char *family, int streamFlag, int cached) {
  char name[32];
  // Numbered groups come first, from the highest down: "data12" to "data1", then plain "data".
  for (int n = 12; n >= 0; --n) {
    if (n) snprintf(name, sizeof name, "%s%d", family, n);
    else snprintf(name, sizeof name, "%s", family);
    // The hook has its turn before the open, so a copy it makes or refreshes is there by the time
    // the group is opened.
    if (cached) Unbuilt().cacheArchiveToHdd(name);
    OpenArchiveGroup(name, streamFlag);
  }
}

void StartupArchiveGroups() {
  // The same key gives the window its sizing border in StartupWindow.
  SetResizableWindow(ConfigKeyInt(CFG_FREEFIXCLIENTAREA));
  if (!IsProductMode()) OpenNameCacheDialog(nullptr, "NAMECACHE");
  MountFamily("scenario", 0, 0);
  MountFamily("data", 0, 1);
  MountFamily("slowdata", 0, 1);
  MountFamily("stream", 1, 1);
  MountFamily("voice", 1, 1);
  CloseNameCacheDialog();
}

// The first menu switch that is set chooses the variant.
static const char *MenuResourceName() {
  struct Choice {
    ConfigIntKey key;
    const char *menu;
  };
  static const Choice kChoices[] = {
      {CFG_TUVAMENU, "DORVAK_MAIN_TUVA"},       {CFG_ULUMENU, "DORVAK_MAIN_ULU"},
      {CFG_QVRMENU, "DORVAK_MAIN_QVR"},         {CFG_4FJORDMENU, "DORVAK_MAIN_4FJORD"},
      {CFG_NOCONFIG, "DORVAK_MAIN_NOCONFIG"},   {CFG_USEEXTRASETUP, "DORVAK_MAIN_EXTRAMENU"},
  };
  // With CFG_TUVAMENU and CFG_NOCONFIG both set, the earlier row wins and the menu is
  // DORVAK_MAIN_TUVA.
  for (const Choice &c : kChoices)
    if (ConfigKeyInt(c.key)) return c.menu;
  return "DORVAK_MAIN";
}

static HCURSOR GameCursor() {
  static const char kCursorFile[] = "movie\\cursor.cur";
  // The open only tests that the file is there; LoadImageA reads it again by its path. A missing
  // file and one that does not load both end at the system arrow.
  if (FILE *f = FileOpen(kCursorFile, "rb")) {
    fclose(f);
    if (HANDLE c = LoadImageA(nullptr, kCursorFile, IMAGE_CURSOR, 32, 32, LR_LOADFROMFILE))
      return static_cast<HCURSOR>(c);
  }
  return LoadCursorA(nullptr, IDC_ARROW);
}

static void RegisterWindowClass(HINSTANCE instance) {
  // The zeroed fields leave the class without a background brush, so the system's default erase
  // paints nothing.
  WNDCLASSA wc = {};
  wc.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
  wc.lpfnWndProc = MainWndProc;
  wc.hInstance = instance;
  wc.hIcon = LoadIconA(instance, "SYSTEM_ICON");
  wc.hCursor = GameCursor();
  // CreateMainWindow passes no menu handle, so the window takes its menu from the class.
  wc.lpszMenuName = MenuResourceName();
  wc.lpszClassName = kWindowClass;
  RegisterClassA(&wc);
}

static int32_t ReadSetting(const char *name, int32_t defaultValue) {
  return RegReadUserInt(GetRegGlobalKey(), GetRegLocalKey(), name, defaultValue);
}

int32_t IsSaveScreenpos() { return ReadSetting("SaveScreenpos", 1); }

struct SavedPlace {
  int32_t x, y;
};

static SavedPlace ReadRegistrySettings() {
  const char *global = GetRegGlobalKey(), *local = GetRegLocalKey();
  LoadCoreRegistrySettings();  // difficulty, game speed, developer options, full-screen rate and depth
  char text[REG_VALUE_MAX];
  RegReadUserString(global, local, "WatchList", "", text, 260);
  Unbuilt().setWatchList(text);
  StartupState &s = Startup();
  RegReadUserString(global, local, "Editor", "none", s.editorCommand, sizeof s.editorCommand);
  // Outside product mode "none" becomes an empty command, which the probe may fill. If it stays
  // empty, FastReadSecondPass takes the editor line of the fast-read file, which it would not do
  // while "none" stood here.
  if (!IsProductMode() && strcmp(s.editorCommand, "none") == 0) {
    s.editorCommand[0] = 0;
    Unbuilt().probeEditor();
  }
  s.topmost = ReadSetting("TOPMOST", 0);
  // Must be read before the write below resets the value; in the other order every start would
  // find 0.
  s.startFullScreen = ReadSetting("WinStat", 0);
  RegWriteUserStringFlush(global, local, "WinStat", "0");  // window mode unless the run ends in order
  // A coordinate the registry does not hold comes back as -9999 and is passed on to the placement
  // as it is.
  return SavedPlace{ReadSetting("WinPosX", -9999), ReadSetting("WinPosY", -9999)};
}

static HWND CreateMainWindow(HINSTANCE instance, DWORD style, const SavedPlace &saved) {
  StartupState &s = Startup();
  // Only the differences of this rectangle are used, so a position of -9999 does no harm: an 800
  // wide client runs from -9999 to -9199 and is still 800 wide before the borders are added.
  RECT frame = {saved.x, saved.y, saved.x + s.clientWidth, saved.y + s.clientHeight};
  AdjustWindowRect(&frame, style, TRUE);
  PlacementRequest r = {};
  r.winPosX = saved.x;
  r.winPosY = saved.y;
  r.clientWidth = s.clientWidth;
  r.clientHeight = s.clientHeight;
  r.frameWidth = frame.right - frame.left;
  r.frameHeight = frame.bottom - frame.top;
  // Development windows reserve room for the status bar, which does not exist yet and so cannot be
  // measured. A caption of 23 pixels reserves 28.
  r.statusBarHeight = IsProductMode() ? 0 : GetSystemMetrics(SM_CYCAPTION) + 5;
  r.saveScreenpos = IsSaveScreenpos();
  r.screen = PlacementScreenFrom(GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
                                 GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN),
                                 GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
  const Placement p = PlaceMainWindow(r);
  // ReadRegistrySettings has already stored WinStat here, so a rejected position overrides it and
  // StartupInitRun later asks for window mode.
  if (p.positionRejected) s.startFullScreen = 0;
  return CreateWindowExA(0, kWindowClass, GetTitleBarText(), style, p.x, p.y, p.width, p.height, nullptr, nullptr,
                         instance, nullptr);
}

static void CreateStatusBar(HINSTANCE instance, HWND window) {
  HWND bar = CreateWindowExA(0, STATUSCLASSNAMEA, "", WS_CHILD | WS_VISIBLE | CCS_BOTTOM, 0, 0, 0, 0, window,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(kStatusBarId)), instance, nullptr);
  Startup().statusBarWindow = bar;
  if (!bar) return;
  // In simple mode the bar shows a single text, which is addressed as part 255 in the next
  // message.
  SendMessageA(bar, SB_SIMPLE, 1, 0);
  SendMessageA(bar, SB_SETTEXTA, 255,
               reinterpret_cast<LPARAM>("ヘルプ -> バージョン情報で変数のウオッチが可能です　↑この部分にゴミが出るのは"
                                        "デバッグモードでの仕様です。製品では大丈夫です"));
}

static void DeleteMenuItems(HMENU menu, std::initializer_list<UINT> ids) {
  // Going by command finds entries in submenus too, and an id that is no longer there is passed
  // over. EditMenu relies on this: 40011 may be greyed and then deleted.
  for (UINT id : ids) DeleteMenu(menu, id, MF_BYCOMMAND);
}

static void GreyMenuItems(HMENU menu, std::initializer_list<UINT> ids) {
  for (UINT id : ids) EnableMenuItem(menu, id, MF_BYCOMMAND | MF_GRAYED);
}

// Entries the game's keys switch off; the sound, joystick, movie and display settings
// they stand for are taken up here too.
static void EditMenu(HWND window) {
  HMENU menu = GetMenu(window);
  // Without a menu only the menu edits are skipped; the joystick, movie, scaling and font steps
  // between them still run.
  if (menu) {
    if (SjisCompareNoCase(ConfigKeyText(CFG_HELP_FILE), "none") == 0) DeleteMenuItems(menu, {40028, 40042});
    if (IsLoadSaveDisabled() == 1) GreyMenuItems(menu, {40009, 40011, 40010, 40012});
    if (ConfigKeyInt(CFG_NOSAVEAS) == 1) DeleteMenuItems(menu, {40011, 40012});
    // Either key alone keeps the entry.
    if (ConfigKeyInt(CFG_QVRMENU) == 0 && ConfigKeyInt(CFG_RETLASTSEL_ENABLE) == 0) DeleteMenuItems(menu, {40047});
    if (ConfigKeyInt(CFG_FONTSEL) == 0) DeleteMenuItems(menu, {40035});
    if (ConfigKeyInt(CFG_VOICESEL) == 0) DeleteMenuItems(menu, {40038});
    if (ConfigKeyInt(CFG_JOYUSE) == 0) DeleteMenuItems(menu, {40039});
  }
  // The registry only says yes or no, and the kind of use comes from the key: with CFG_JOYUSE 2, a
  // JoyUse of 1 sets 2 and a JoyUse of 0 sets 0.
  if (ConfigKeyInt(CFG_JOYUSE) != 0) SetJoyUse(ReadSetting("JoyUse", 0) ? ConfigKeyInt(CFG_JOYUSE) : 0);
  if (menu) {
    if (!IsFullScreen() && ConfigKeyInt(CFG_CAPTUREDISABLE) == 1) GreyMenuItems(menu, {40007});
    if (ConfigKeyInt(CFG_FNDISABLE) == 1) DeleteMenuItems(menu, {40014, 40013, 40008, 40030});
  }
  Unbuilt().settleMoviePlayMethod();
  if (menu) {
    if (ConfigKeyInt(CFG_WIDEMODEMENU) == 0) DeleteMenuItems(menu, {40049});
    if (ReadSetting("WideMode", 0)) CheckMenuItem(menu, 40049, MF_BYCOMMAND | MF_CHECKED);
  }
  ConfigKeyInt(CFG_USEEXTRASETUP);
  SetFullScreenScaleHook(SetFullScreenScaleType);
  SetFullScreenFit(-1);
  if (menu && IsProductMode()) DeleteMenuItems(menu, {40037});
  // A deleted top-level entry can let a bar that wrapped into two lines fit in one, but
  // the system measures the bar anew only when it is redrawn; the display set-up reads
  // the window's frame to size it, so the bar must have its real height by then.
  if (menu) DrawMenuBar(window);
  if (!IsLoadSaveDisabled()) {
    BuildFontCache();
    BuildFontCache2();
  }
}

// The hooks take functions without arguments, so each mode gets its own: 0 for the window, 1 for
// full screen.
static void ToWindowModeCallback() { SetScreenMode(0); }
static void ToFullScreenCallback() { SetScreenMode(1); }

static void SetUpDisplay(HWND window) {
  const StartupState &s = Startup();
  const int32_t aspect = GetMonitorAspectClass();
  SetWideMode(GetScaleMode());
  SetAspectPreference(IsDetectWideMonitor() ? aspect : 0);
  SetFullScreenWidth(GetFullScreenWidth());
  SetFullScreenHeight(GetFullScreenHeight());
  // The last argument is 1 in just the mode in which StartupWindow creates the status bar.
  SetClientSize(s.clientWidth, s.clientHeight, IsProductMode() ? 0 : 1);
  SetFullScreenFormat(GetFullScreenFreq(), GetFullScreenBits());
  SetMessageBoxHook(ToWindowModeCallback);
  SetAbortHook(FatalExitCleanup);
  SetToggleOverride(ToWindowModeCallback);
  SetToggleOverrideWindowed(ToFullScreenCallback);
  DisableIme();
  if (ConfigKeyInt(CFG_ULUMENU)) SetFullScreenHotKey(VK_F2);
  UpdateWindow(window);
  // TOPMOST was loaded into the state before there was a window; -1 applies it now without
  // changing it.
  SetTopmost(-1);
  UpdateMenuHeightFromWorkArea();
}

void StartupWindow(HINSTANCE instance, int show, const char *commandLine) {
  timeBeginPeriod(1);
  SetFullScreenCallback(TopmostAfterFullScreen);
  StartupState &s = Startup();
  // RegisterWindowClass does not need the size, but CreateMainWindow takes it from the state, so
  // it must be set before that call.
  s.clientWidth = GetClientWidth();
  s.clientHeight = GetClientHeight();
  RegisterWindowClass(instance);
  AddWindowHook(ShellWindowHook);  // first in the chain: it sees every message before the others
  SetFrontBuffer(nullptr);  // registers the paint hook
  RegisterPageCleanup();
  InitInput();
  SetCapsLockState(0);
  DWORD style = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
  if (ConfigKeyInt(CFG_FREEFIXCLIENTAREA)) style |= WS_THICKFRAME;
  const SavedPlace saved = ReadRegistrySettings();
  HWND window = CreateMainWindow(instance, style, saved);
  if (!window) {
    ErrorBox("ウインドウを作成できませんでした。起動を中止します。");
    EndProcessNow(-1);
  }
  SetMainWindow(window);
  if (!IsProductMode()) CreateStatusBar(instance, window);
  EditMenu(window);
  DsInit();
  Unbuilt().debuggerAttach(commandLine);
  if (ConfigKeyInt(CFG_CHUABLEMENU)) {
    // The handle has to be kept first, because GetMenu returns null once the menu is detached.
    // SetMenu does not destroy the menu, but a detached menu is no longer freed along with the
    // window.
    s.hiddenMenu = GetMenu(window);
    SetMenu(window, nullptr);
  }
  ShowWindow(window, show);
  Hooks().shell.refreshMenuState();
  SetUpDisplay(window);
}

static BOOL g_screenSaverActive;
static int g_screenSaverSaved;

// Switched off for this session only, so an engine that is killed does not leave the
// player's setting off for good; put back at exit all the same.
void StartupScreenSaverAndTimer() {
  // If the present setting cannot be read it is left alone, since there would be nothing to put
  // back.
  if (SystemParametersInfoA(SPI_GETSCREENSAVEACTIVE, 0, &g_screenSaverActive, 0)) {
    g_screenSaverSaved = 1;
    SystemParametersInfoA(SPI_SETSCREENSAVEACTIVE, FALSE, nullptr, 0);
  }
  // With no callback given, the ticks reach the window procedure as WM_TIMER, at most about ten a
  // second.
  SetTimer(GetMainWindow(), kStartupTimer, 100, nullptr);
  if (ConfigKeyInt(CFG_ERASEONSPACE)) SetSpaceKeyRole(1);
}

static void PutScreenSaverBack() {
  if (!g_screenSaverSaved) return;
  // Cleared before the restore, so when both the process-end handler and the exit handler run, the
  // second does nothing.
  g_screenSaverSaved = 0;
  // The saved value goes back, not TRUE, so a screen saver that was off before the start stays
  // off.
  SystemParametersInfoA(SPI_SETSCREENSAVEACTIVE, g_screenSaverActive, nullptr, 0);
}

void RegisterScreenSaverRestore() {
  AddProcessEndHandler(PutScreenSaverBack);  // the quit message and the fatal paths
  atexit(RestoreScreenSaverAtExit);          // an ordinary return from the entry
}

void RestoreScreenSaverAtExit() {
  PutScreenSaverBack();
  // Balances the CoInitialize of StartupBasics. The process-end handler restores the screen saver
  // alone and leaves COM as it is.
  CoUninitialize();
}
