// Registry settings under Wine's registry: round trips, value conventions, refused
// key names, the guarded deletion of the game key, the installer's machine-wide key,
// and the settings kept in memory with their clamps and hand-offs.
#include <gtest/gtest.h>
#include <stdint.h>
#include <string.h>
#include <windows.h>

#include <string>

#include "core/config/config.h"
#include "core/config/config_keys.h"
#include "core/interp/diag_mode.h"
#include "core/platform/program_variant.h"
#include "core/config/registry.h"
#include "tests/support/test_window.h"

namespace {

// Some tests spell out this name in full registry paths, so changing it here means changing those
// strings too.
const char kGlobal[] = "DorvakTestGlobal";
const char kLocal[] = "PagesTest";

// Goes straight to the Windows API to store types and sizes that the engine's own writers wouldn't
// produce. The size is in bytes and includes the terminator if one is wanted. A failed ASSERT
// leaves just this helper, and the calling test runs on.
void WriteRaw(const char *path, const char *name, DWORD type, const void *data, DWORD size) {
  HKEY key;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr), ERROR_SUCCESS);
  RegSetValueExA(key, name, 0, type, static_cast<const BYTE *>(data), size);
  RegCloseKey(key);
}

void RemoveTestKeys() { RemoveGameKeys(kGlobal); }

class Registry : public testing::Test {
 protected:
  void SetUp() override {
    RemoveTestKeys();
    FreeConfig();
    std::string text = std::string("REG_GLOBAL ") + kGlobal + "\nREG_LOCAL " + kLocal + "\nFITTOSCREEN 2\nCLIENT_WIDTH 1280\n";
    // The config names the same two keys the tests write to, so the settings functions, which take
    // no key names, read those values. FITTOSCREEN and CLIENT_WIDTH feed the full-screen and scale
    // mode tests.
    ParseConfigText(text.data(), text.size());
    // Comes after the parse, so that key names cached from an earlier config aren't used.
    ResetConfigKeyCache();
  }
  void TearDown() override {
    RemoveTestKeys();
    FreeConfig();
    ResetConfigKeyCache();
    // The installer test changes the program kind, and a leftover installer would send later tests
    // to the machine-wide key.
    SetProgramKind(PROGRAM_ENGINE);
  }
  std::string Read(const char *name, const char *def = "<default>") {
    // Larger than the reader's 512-byte limit, so a long value that falls back to the default was
    // refused by that limit and not by this buffer.
    char buffer[600];
    RegReadUserString(kGlobal, kLocal, name, def, buffer, sizeof buffer);
    return buffer;
  }
};

TEST_F(Registry, RoundTripsAndValueConventions) {
  EXPECT_EQ(Read("Missing"), "<default>");
  EXPECT_EQ(RegWriteUserString(kGlobal, kLocal, "Text", "値|x"), 0);
  EXPECT_EQ(Read("Text"), "値|x");
  EXPECT_EQ(RegWriteUserInt(kGlobal, kLocal, "Number", -1), 0);
  EXPECT_EQ(Read("Number"), "-1");  // integers are stored as text
  EXPECT_EQ(RegReadUserInt(kGlobal, kLocal, "Number", 5), -1);
  EXPECT_EQ(RegWriteUserStringFlush(kGlobal, kLocal, "Flag", "1"), 0);
  EXPECT_EQ(RegReadUserInt(kGlobal, kLocal, "Flag", 0), 1);
  // Text is converted from its leading digits, so "42abc" gives 42 and "abc" gives 0. The caller's
  // default is kept for values that are missing or not strings, not for text without a number.
  RegWriteUserString(kGlobal, kLocal, "Digits", "42abc");
  RegWriteUserString(kGlobal, kLocal, "Letters", "abc");
  EXPECT_EQ(RegReadUserInt(kGlobal, kLocal, "Digits", 7), 42);
  EXPECT_EQ(RegReadUserInt(kGlobal, kLocal, "Letters", 7), 0);
  EXPECT_EQ(RegReadUserInt(kGlobal, kLocal, "Missing", 7), 7);

  std::string path = std::string("Software\\") + kGlobal + "\\" + kLocal;
  DWORD dword = 99;
  WriteRaw(path.c_str(), "Dword", REG_DWORD, &dword, 4);
  EXPECT_EQ(RegReadUserInt(kGlobal, kLocal, "Dword", 3), 3);  // not a string value
  std::string longText(600, 'L');
  WriteRaw(path.c_str(), "Long", REG_SZ, longText.c_str(), 601);
  EXPECT_EQ(Read("Long"), "<default>");  // longer than 512 bytes
  // 511 characters and the terminator make exactly 512 bytes, the largest value still accepted.
  std::string edge(511, 'E');
  WriteRaw(path.c_str(), "Edge", REG_SZ, edge.c_str(), 512);
  EXPECT_EQ(Read("Edge"), edge);
  // Three bytes stored without a terminator; the reader has to add its own before the text is
  // used.
  WriteRaw(path.c_str(), "NoZero", REG_SZ, "abc", 3);
  EXPECT_EQ(Read("NoZero"), "abc");
  // In Shift_JIS the first character takes two bytes, so with the bar and the terminator the four
  // bytes are full and the x is dropped.
  char small[4];
  RegReadUserString(kGlobal, kLocal, "Text", "", small, sizeof small);
  EXPECT_STREQ(small, "値|");  // cut to the buffer at a character boundary
}

TEST_F(Registry, KeyNamesThatWouldLeaveTheGameKeyAreRefused) {
  struct Names { const char *global, *local; };
  const std::string tooLong(600, 'k');  // the path would be cut to another key
  // Each pair must be refused by writing, reading and both deletions alike: empty or null names,
  // names with a backslash, and one too long for the path. A read reports the refusal by returning
  // its default, 9.
  for (Names n : {Names{"", kLocal}, {kGlobal, ""}, {nullptr, kLocal}, {kGlobal, "..\\Evil"}, {"A\\B", kLocal},
                  {kGlobal, tooLong.c_str()}}) {
    EXPECT_EQ(RegWriteUserString(n.global, n.local, "V", "1"), -1);
    EXPECT_EQ(RegReadUserInt(n.global, n.local, "V", 9), 9);
    EXPECT_EQ(RegDeleteUserKey(n.global, n.local), -1);
    EXPECT_EQ(RegDeleteMachineKey(n.global, n.local), -1);
  }
  // A refused write must not leave the global key behind, even where that name was valid and only
  // the local one was bad.
  EXPECT_FALSE(RegistryKeyExists(HKEY_CURRENT_USER, "Software\\DorvakTestGlobal"));
  // A Shift_JIS trail byte 0x5C is no backslash: "ソフト" is a fine key name.
  EXPECT_EQ(RegWriteUserString(kGlobal, "ソフト", "V", "1"), 0);
  EXPECT_TRUE(RegistryKeyExists(HKEY_CURRENT_USER, "Software\\DorvakTestGlobal\\ソフト"));
  // An empty subkey name would mean the parent itself.
  HKEY global;
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\DorvakTestGlobal", 0, KEY_ALL_ACCESS, &global), ERROR_SUCCESS);
  // With an empty name the registry functions act on the key that is passed in, so a deletion
  // would take the whole global key. The check at the end shows that its subkey is still there.
  EXPECT_EQ(RegDeleteKeyTree(global, ""), 0);
  EXPECT_EQ(RegDeleteKeyTree(global, nullptr), 0);
  RegCloseKey(global);
  EXPECT_TRUE(RegistryKeyExists(HKEY_CURRENT_USER, "Software\\DorvakTestGlobal\\ソフト"));
}

TEST_F(Registry, DeletingTheGameKeyTakesItsTreeAndAnEmptyParentOnly) {
  RegWriteUserString(kGlobal, kLocal, "V", "1");
  // RegDeleteKey refuses a key that has subkeys, so C must go before B and B before A. The sibling
  // B2 checks that the walk doesn't miss a key when another one beside it is removed.
  RegWriteString(HKEY_CURRENT_USER, "Software\\DorvakTestGlobal\\PagesTest\\A\\B\\C", "deep", "1", 0);
  RegWriteString(HKEY_CURRENT_USER, "Software\\DorvakTestGlobal\\PagesTest\\A\\B2", "x", "1", 0);
  RegWriteUserString(kGlobal, "OtherGame", "V", "1");
  EXPECT_EQ(RegDeleteUserKey(kGlobal, kLocal), 0);
  EXPECT_FALSE(RegistryKeyExists(HKEY_CURRENT_USER, "Software\\DorvakTestGlobal\\PagesTest"));
  EXPECT_TRUE(RegistryKeyExists(HKEY_CURRENT_USER, "Software\\DorvakTestGlobal\\OtherGame"));  // the parent stays
  EXPECT_EQ(RegDeleteUserKey(kGlobal, "OtherGame"), 0);
  EXPECT_FALSE(RegistryKeyExists(HKEY_CURRENT_USER, "Software\\DorvakTestGlobal"));  // now empty: gone
  EXPECT_EQ(RegDeleteUserKey(kGlobal, kLocal), -1);  // no global key to open

  RegWriteUserString(kGlobal, kLocal, "V", "1");
  // A value stored directly in the parent counts as content, so the parent stays although its last
  // subkey is gone.
  RegWriteString(HKEY_CURRENT_USER, "Software\\DorvakTestGlobal", "ParentValue", "1", 0);
  EXPECT_EQ(RegDeleteUserKey(kGlobal, kLocal), 0);
  EXPECT_TRUE(RegistryKeyExists(HKEY_CURRENT_USER, "Software\\DorvakTestGlobal"));  // it still holds a value
}

TEST_F(Registry, TheInstallerUsesTheMachineWideKey) {
  SetProgramKind(PROGRAM_INSTALLER);
  // The user functions switch to HKEY_LOCAL_MACHINE for the installer, in writing and in reading.
  // The machine reader finds the same value, and nothing appears under the current user.
  ASSERT_EQ(RegWriteUserString(kGlobal, kLocal, "InstTo", "C:\\Games"), 0);
  char buffer[64];
  EXPECT_EQ(RegReadMachineString(kGlobal, kLocal, "InstTo", "", buffer, sizeof buffer), 0);
  EXPECT_STREQ(buffer, "C:\\Games");
  EXPECT_EQ(Read("InstTo"), "C:\\Games");
  EXPECT_FALSE(RegistryKeyExists(HKEY_CURRENT_USER, "Software\\DorvakTestGlobal"));
  EXPECT_EQ(RegDeleteMachineKey(kGlobal, kLocal), 0);
  EXPECT_FALSE(RegistryKeyExists(HKEY_LOCAL_MACHINE, "Software\\DorvakTestGlobal"));
}

// The hooks are lambdas without captures, so they report through globals. 99 is a value no hook
// call here delivers.
int32_t g_joystick = 99, g_scale = 99;

TEST_F(Registry, SettingsInMemoryAndTheirHandOffs) {
  // These are written before LoadCoreRegistrySettings, which copies them into memory. 7 is clamped
  // to 4 and -3 to 0, 75 passes, and settings not stored here get their defaults, such as 1 for
  // GetLogNoVoice.
  RegWriteUserString(kGlobal, kLocal, "NANIDO", "7");
  RegWriteUserString(kGlobal, kLocal, "GameSpeed", "-3");
  RegWriteUserString(kGlobal, kLocal, "FullScFreq", "75");
  RegWriteUserString(kGlobal, kLocal, "LogNoPic", "0");
  LoadCoreRegistrySettings();
  EXPECT_EQ(GetDifficulty(), 4);
  EXPECT_EQ(GetGameSpeed(), 0);
  EXPECT_EQ(GetFullScreenFreq(), 75);
  EXPECT_EQ(GetFullScreenBits(), 0);
  EXPECT_EQ(GetLogNoPic(), 0);
  EXPECT_EQ(GetLogNoVoice(), 1);
  EXPECT_EQ(GetAutoOpenErrorLine(), 1);
  SetDeveloperOptions(0, 0, 1, 1, 1, 1);
  ForceDiagMode(1);
  // The option was set to 1 but counts only in development mode, so forcing product mode hides it
  // without changing it. It shows again once the query answers 1.
  EXPECT_EQ(GetFastVoicePlay(), 0);  // product mode
  SetDevelopmentModeQuery([] { return 1; });
  EXPECT_EQ(GetFastVoicePlay(), 1);
  SetDevelopmentModeQuery(nullptr);
  ForceDiagMode(0);  // without a test hook the engine's own mode flag decides
  EXPECT_EQ(GetFastVoicePlay(), 1);
  ForceDiagMode(-1);

  SetJoystickSelectHook([](int32_t s) { g_joystick = s; });
  for (int32_t mode : {1, 2, 0, 5}) {
    SetJoyUse(mode);
    EXPECT_EQ(GetJoyUse(), mode);
    EXPECT_EQ(RegReadUserInt(kGlobal, kLocal, "JoyUse", -9), mode);
    // Mode 1 selects joystick 0 and mode 2 selects 2; other modes give -1, for none. The mode
    // itself is kept and stored as given, so 5 isn't clamped.
    EXPECT_EQ(g_joystick, mode == 1 ? 0 : mode == 2 ? 2 : -1);
  }
  SetJoystickSelectHook(nullptr);
  SetFullScreenScaleHook([](int32_t v) { g_scale = v; });
  // -1 hands on the stored value, or the default if nothing is stored. Setting 3 stores it, so the
  // later -1 gives 3 instead of 1.
  SetFullScreenFit(-1);  // FITTOSCREEN 2: the default is 1
  EXPECT_EQ(g_scale, 1);
  SetFullScreenFit(3);
  EXPECT_EQ(g_scale, 3);
  SetFullScreenFit(-1);  // now stored
  EXPECT_EQ(g_scale, 3);
  SetFullScreenScaleHook(nullptr);
}

TEST_F(Registry, ScreenGettersReadTheRegistryAtEveryCall) {
  struct Size { const char *text; int32_t width, height; };
  // 0 passes unchanged, while other values are clamped to 640 to 2560 in width and 480 to 2560 in
  // height: 100 becomes 640 x 480 and 5000 becomes 2560 x 2560. No reload is needed between the
  // writes.
  for (Size s : {Size{"0", 0, 0}, {"100", 640, 480}, {"5000", 2560, 2560}, {"800", 800, 800}, {"-4", 640, 480}}) {
    RegWriteUserString(kGlobal, kLocal, "RegWidth3", s.text);
    RegWriteUserString(kGlobal, kLocal, "RegHeight3", s.text);
    EXPECT_EQ(GetFullScreenWidth(), s.width) << s.text;
    EXPECT_EQ(GetFullScreenHeight(), s.height) << s.text;
  }
  // CLIENT_WIDTH 1280: values above 2 pass whatever the screen.
  RegWriteUserInt(kGlobal, kLocal, "RegSyukusyou", 3);
  EXPECT_EQ(GetScaleMode(), 3);
  RegWriteUserInt(kGlobal, kLocal, "RegSyukusyou", 4);
  EXPECT_EQ(GetScaleMode(), 4);
  EXPECT_EQ(GetScaleMode(), ScaleModeFor(1280, 4, GetSeenScreenWidth()));
  EXPECT_EQ(GetSeenScreenWidth(), GetSystemMetrics(SM_CXSCREEN));
  int32_t aspect = GetMonitorAspectClass();
  // The expected class is computed from the real screen, so the test holds on any monitor.
  EXPECT_EQ(aspect, AspectClassFor(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)));
  RegWriteUserInt(kGlobal, kLocal, "FullScWide5", 2);
  // Aspect class 0 gives 0 whatever is stored; on other screens the stored 2 or 1 comes back. One
  // run covers just the branch its screen selects.
  EXPECT_EQ(GetFullScreenWideKind(), aspect == 0 ? 0 : 2);
  RegWriteUserInt(kGlobal, kLocal, "FullScWide5", 1);
  EXPECT_EQ(GetFullScreenWideKind(), aspect == 0 ? 0 : 1);
}

}  // namespace
