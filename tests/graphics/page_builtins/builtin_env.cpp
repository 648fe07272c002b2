// The page built-in tests' set-up: data folder, picture cache, interpreter and the
// argument globals of PAGES.DVO.
#include "tests/graphics/page_builtins/builtin_env.h"

#include <string.h>

#include "core/interp/script_error.h"
#include "core/interp/script_vars.h"
#include "core/util/crc.h"
#ifdef _WIN32
#include <windows.h>

#include "core/datafs/datafile.h"
#include "graphics/page_builtins.h"
#include "graphics/picture_cache.h"
#include "graphics/picture_formats.h"
#else
#include "graphics/page_builtin_tables.h"
#endif

// The item comes by value, so the hash and scope are set on a copy. The name must be complete with
// its type sign and suffix, since its CRC is the key.
static void SetGlobal(const std::string &name, Item it) {
  it.hash = Crc32String(name.c_str());
  it.scope = SCOPE_GLOBAL;
  FindOrCreateVariable(&it, nullptr);
}

// The native build has no pictures and no configuration: only the page, the
// transforming-copy and the thumbnail tables are registered there.
void PageBuiltins::SetUpTestSuite() {
#ifdef _WIN32
  // The relative name is resolved against the current directory, so the tests must start in the
  // folder that contains "game".
  char full[MAX_PATH];
  GetFullPathNameA("game", sizeof full, full, nullptr);
  SetDataFolder(full);
  RegisterPageBuiltins();
#else
  RegisterPageCoreBuiltinTable();
  RegisterTransformBuiltinTable();
  RegisterThumbnailBuiltinTable();
#endif
}

void PageBuiltins::SetUp() {
  InterpTest::SetUp();
#ifdef _WIN32
  // Each test starts with an empty cache and the same budget, since a test may change it, as the
  // one that sets 0 does.
  ClearPictureCache();
  ForgetPictureFiles();
  SetPictureCacheBudget(1 << 20);
#endif
}

void PageBuiltins::TearDown() {
#ifdef _WIN32
  // The cache can hold pages of its own, so it is emptied before the loop below releases whatever
  // is left.
  ClearPictureCache();
#endif
  while (FirstPage()) ReleasePage(FirstPage(), 1);
  InterpTest::TearDown();
}

// The shape picks the global an argument goes to, while its kind picks the type stored there; a
// mismatch therefore reaches the built-in as a wrongly typed value.
int32_t PageBuiltins::Call(const char *name, const std::vector<Arg> &args) {
  for (size_t k = 0; k < args.size(); ++k) {
    const Arg &a = args[k];
    const std::string n = std::to_string(k);
    Item it = MakeIntItem(a.i);
    std::string var = "@i" + n + "@GLOBAL";
    const std::string shape = ShapeOf(name);
    // Arguments beyond the shape count as ints. For pic_unpack, "isii", argument 1 goes to
    // "@s1$@GLOBAL".
    const char want = k < shape.size() ? shape[k] : 'i';
    if (want == 'f') var = "@f" + n + "%@GLOBAL";
    if (want == 's') var = "@s" + n + "$@GLOBAL";
    if (want == 'a') var = "@a" + n + "#@GLOBAL";
    if (a.kind == Arg::FLOAT) it = MakeFloatItem(a.f);
    if (a.kind == Arg::TEXT) {
      it.type = TYPE_STRING;
      it.value.s = NewStringFromText(a.s.c_str());
    }
    if (a.kind == Arg::ARRAY || a.kind == Arg::FLOAT_ARRAY) {
      const int32_t type = a.kind == Arg::ARRAY ? TYPE_INT_ARRAY : TYPE_FLOAT_ARRAY;
      it.type = type;
      it.value.a = NewArrayObject(type, 1, 1, int32_t(a.a.size()));
      // Float arrays are filled through the int member too; the kind changes only the type tag.
      for (size_t e = 0; e < a.a.size(); ++e) it.value.a->elem[e].i = a.a[e];
    }
    SetGlobal(var, it);
  }
  // A function that stores no result leaves INT32_MIN instead of the previous call's value.
  SetGlobal("@result@GLOBAL", MakeIntItem(INT32_MIN));
  const int before = ErrorsSeen();
  // The count selects the script function: pic_unpack with two arguments runs
  // "$pic_unpack_2@GLOBAL".
  const std::string fn = "$" + std::string(name) + "_" + std::to_string(args.size()) + "@GLOBAL";
  StartAt(0, "PAGES", fn.c_str());
  RunAll(50);
  // Only errors of this call count, and the text is cleared when there are none.
  errors_ = ErrorsSeen() - before;
  message_ = errors_ ? LastError() : "";
  return IntVar("@result@GLOBAL");
}

std::vector<int32_t> Table(int size, int32_t (*rule)(int)) {
  std::vector<int32_t> t(static_cast<size_t>(size));
  for (int i = 0; i < size; ++i) t[size_t(i)] = rule(i);
  return t;
}

// A shape must match the globals that the script function loads, or Call would set one that is
// never read.
std::string ShapeOf(const char *name) {
  static const struct { const char *name, *shape; } kShapes[] = {
      {"page_create", "iii"}, {"page_create_withalfa", "iii"}, {"page_create_file", "s"},
      {"page_create_file_withalfa", "s"}, {"pic_is_exist", "s"}, {"pic_len_x", "s"}, {"pic_len_y", "s"},
      {"pic_key_set", "s"}, {"pic_unpack", "isii"}, {"grp_modify_copy", "iiiiiiiiiifff"},
      {"fuchidori_copy", "iiiiia"}, {"make_alfa_table", "iia"}, {"grp_alfa_tabled_copy", "iiiiiiiiia"},
      {"grp_zoom", "f"},
  };
  for (const auto &s : kShapes)
    if (!strcmp(s.name, name)) return s.shape;
  return "iiiiiiiiiiiii";
}
