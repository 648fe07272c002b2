// The engine program's resources as the start-up loads them: every menu variant holds
// exactly the commands of its layout, with the entry texts and accelerators the keys
// name, and the icon and the wait dialog are there.
#include <gtest/gtest.h>

#include <windows.h>

#include <set>
#include <string>

namespace {

// Checks the menus, icon, dialog and first string of the built program by reading them from its
// file. The suite maps the program once, and both tests load their menus from that shared handle
// and destroy them after use. Commands are gathered by walking each menu and its popups into a
// set, which leaves out separators (id 0) and hides repeats. A command that occurs twice in one
// menu therefore needs the separate look by position in the second test.
void CollectCommands(HMENU menu, std::set<UINT> *out) {
  for (int k = 0, n = GetMenuItemCount(menu); k < n; ++k) {
    if (HMENU sub = GetSubMenu(menu, k)) CollectCommands(sub, out);
    else if (UINT id = GetMenuItemID(menu, k); id != 0 && id != UINT(-1)) out->insert(id);
  }
}

// MF_BYCOMMAND searches the popups too and stops at the first match. An id that is not found
// leaves the text empty, so the comparison fails.
std::string EntryText(HMENU menu, UINT id) {
  char text[256] = "";
  GetMenuStringA(menu, id, text, sizeof text, MF_BYCOMMAND);
  return text;
}

class EngineResources : public ::testing::Test {
 protected:
  // Mapped as data, the program's code does not run and its DLLs are not loaded. A failed load
  // leaves the handle null, which each test asserts first, since a null module would mean the test
  // program itself.
  static void SetUpTestSuite() { module = LoadLibraryExA(DORVAK_EXE, nullptr, LOAD_LIBRARY_AS_DATAFILE); }
  static void TearDownTestSuite() { FreeLibrary(module); }
  static HMODULE module;
};
HMODULE EngineResources::module;

TEST_F(EngineResources, MenuVariantsHoldTheirCommands) {
  ASSERT_TRUE(module);
  const std::set<UINT> main = {40009, 40011, 40010, 40012, 40007, 40039, 40005, 40006, 40038,
                               40035, 40017, 40001, 40002, 40003, 40049, 40053, 40052, 40040,
                               40034, 40014, 40013, 40008, 40047, 40028, 40004, 40037};
  // The variants close to the main menu are written as differences from its 26 commands: this one
  // drops two and adds one, giving 25.
  std::set<UINT> extra = main;
  extra.erase(40053);
  extra.erase(40052);
  extra.insert(40050);
  std::set<UINT> noConfig = main;
  for (UINT id : {40005, 40006, 40038}) noConfig.erase(id);
  noConfig.insert(40030);
  std::set<UINT> tuva = main;
  tuva.erase(40047);
  for (UINT id : {40030, 40018, 40019, 40020, 40021, 40022, 40023, 40024, 40025, 40026}) tuva.insert(id);
  const std::set<UINT> ulu = {40009, 40010, 40007, 40039, 40017, 40001, 40002, 40003, 40049, 40053, 40052,
                              40040, 40034, 40035, 40030, 40014, 40013, 40042, 40004, 40041, 40037};
  const std::set<UINT> qvr = {40009, 40010, 40014, 40030, 40007, 40039, 40040, 40017, 40001,
                              40045, 40046, 40013, 40008, 40047, 40048, 40028, 40004, 40037};
  const std::set<UINT> fjord = {40009, 40010, 40007, 40039, 40053, 40052, 40040, 40017, 40001,
                                40045, 40046, 40014, 40013, 40008, 40030, 40028, 40004, 40037};
  const struct {
    const char *name;
    // A reference, so the sets above must outlive this table.
    const std::set<UINT> &ids;
  } variants[] = {
      {"DORVAK_MAIN", main},       {"DORVAK_MAIN_EXTRAMENU", extra}, {"DORVAK_MAIN_NOCONFIG", noConfig},
      {"DORVAK_MAIN_TUVA", tuva},  {"DORVAK_MAIN_ULU", ulu},         {"DORVAK_MAIN_QVR", qvr},
      {"DORVAK_MAIN_4FJORD", fjord},
  };
  for (const auto &v : variants) {
    HMENU menu = LoadMenuA(module, v.name);
    ASSERT_TRUE(menu) << v.name;
    std::set<UINT> found;
    CollectCommands(menu, &found);
    // Equality fails both for a missing command and for an extra one.
    EXPECT_EQ(found, v.ids) << v.name;
    // A loaded menu that belongs to no window is not freed by the system until the process ends;
    // this frees its popups as well.
    DestroyMenu(menu);
  }
}

TEST_F(EngineResources, EntryTextsAndTheOtherResources) {
  ASSERT_TRUE(module);
  struct Case {
    const char *menu;
    UINT id;
    const char *text;
  } cases[] = {
      {"DORVAK_MAIN", 40009, "セーブ(&S)\tF2"},
      {"DORVAK_MAIN", 40002, "フルスクリーン(&F)\tF4"},
      {"DORVAK_MAIN", 40001, "終了(&X)\tAlt+F4"},
      {"DORVAK_MAIN_ULU", 40009, "セーブ(&S)\tF4"},
      {"DORVAK_MAIN_ULU", 40002, "フルスクリーン(&F)\tF2"},
      {"DORVAK_MAIN_ULU", 40007, "画面の保存(&T)..."},
      {"DORVAK_MAIN_QVR", 40030, "コンフィグ(&F)...\tF9"},
      {"DORVAK_MAIN_4FJORD", 40009, "セーブ(F2)"},  // the top-level entry comes after the popup's
      {"DORVAK_MAIN_TUVA", 40022, "新宿歌舞伎町(&4)"},
  };
  for (const Case &c : cases) {
    HMENU menu = LoadMenuA(module, c.menu);
    ASSERT_TRUE(menu) << c.menu;
    if (std::string(c.menu) == "DORVAK_MAIN_4FJORD") {
      // The same command twice: the second is the top-level one.
      char text[256] = "";
      // Looks at the top level only. A popup reports UINT(-1) as its id, so it cannot match, and
      // the text is then read by position because a lookup by command would find the popup's entry
      // first.
      for (int k = 0, n = GetMenuItemCount(menu); k < n; ++k)
        if (GetMenuItemID(menu, k) == c.id) GetMenuStringA(menu, k, text, sizeof text, MF_BYPOSITION);
      EXPECT_STREQ(text, c.text);
    } else {
      EXPECT_EQ(EntryText(menu, c.id), c.text) << c.menu << " " << c.id;
    }
    DestroyMenu(menu);
  }
  EXPECT_TRUE(FindResourceA(module, "SYSTEM_ICON", MAKEINTRESOURCEA(14)));  // RT_GROUP_ICON
  EXPECT_TRUE(FindResourceA(module, "NAMECACHE", MAKEINTRESOURCEA(5)));     // RT_DIALOG
  char name[64] = "";
  // The length tells a string that exists from a missing one, which would return 0.
  EXPECT_GT(LoadStringA(module, 1, name, sizeof name), 0);
  EXPECT_STREQ(name, " ");  // a blank: the configuration file is "dorvak.env"
}

}  // namespace
