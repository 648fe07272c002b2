// The fake variable store behind the mahjong access table.
#include "fake_vars.h"

#include <map>

#include "core/util/crc.h"
#include "mahjong/mj_vars.h"

namespace {
// Variables live in a map keyed by name hash and scope, and the mahjong code reaches them through
// Find, which hands out pointers into the stored records. Whatever it writes through those
// pointers is what FakeInt and FakeArray read back. FakeVarsInstall empties the store, so it has
// to run before any variable is declared.
struct FakeVar {
  std::string name;
  int32_t type = 0;
  int32_t word = 0;
  std::vector<int32_t> elements;
  int32_t dims[3] = {1, 1, 1};
  bool hasObject = true;
};
std::map<std::pair<uint32_t, int32_t>, FakeVar> g_vars;
// Not emptied by FakeVarsInstall or FakeRemove, so a lookup of a removed variable is still logged
// by its name; a hash that was never declared is logged as "?".
std::map<uint32_t, std::string> g_names;
std::vector<std::string> g_lookups;
std::vector<std::string> g_errors;

int32_t ScopeOfName(const std::string &name) { return name[0] == '@' ? MJ_SCOPE_GLOBAL : MJ_SCOPE_ETERNAL; }

int Find(uint32_t hash, int32_t scope, MahjongVarRef *out) {
  g_lookups.push_back(g_names.count(hash) ? g_names[hash] : "?");
  auto it = g_vars.find({hash, scope});
  if (it == g_vars.end()) return 0;
  FakeVar &v = it->second;
  out->type = v.type;
  out->word = &v.word;
  // A null pointer stands for an array variable without its object, even when elements were filled
  // in.
  out->elements = v.hasObject && !v.elements.empty() ? v.elements.data() : nullptr;
  for (int i = 0; i < 3; ++i) out->dims[i] = v.dims[i];
  return 1;
}

void ShowError(const char *text) { g_errors.push_back(text); }

FakeVar &Declare(const std::string &name) {
  uint32_t hash = Crc32String(name.c_str());
  g_names[hash] = name;
  FakeVar &v = g_vars[{hash, ScopeOfName(name)}];
  // Redeclaring starts from a fresh record, so an array declared again as an int keeps no old
  // elements or dims.
  v = FakeVar();
  v.name = name;
  return v;
}

FakeVar &Get(const std::string &name) { return g_vars.at({Crc32String(name.c_str()), ScopeOfName(name)}); }
}  // namespace

void FakeVarsInstall() {
  g_vars.clear();
  g_lookups.clear();
  g_errors.clear();
  MahjongVarAccess access = {Find, ShowError};
  MahjongSetVarAccess(&access);
}

void FakeDeclareInt(const std::string &name, int32_t value, int32_t type) {
  FakeVar &v = Declare(name);
  v.type = type;
  v.word = value;
}

void FakeDeclareArray(const std::string &name, int32_t d0, int32_t d1, int32_t d2, int32_t first, int32_t type,
                      bool hasObject) {
  FakeVar &v = Declare(name);
  v.type = type;
  v.dims[0] = d0;
  v.dims[1] = d1;
  v.dims[2] = d2;
  v.hasObject = hasObject;
  v.elements.resize(size_t(d0) * d1 * d2);
  for (size_t i = 0; i < v.elements.size(); ++i) v.elements[i] = first + int32_t(i);
}

void FakeRemove(const std::string &name) { g_vars.erase({Crc32String(name.c_str()), ScopeOfName(name)}); }
int32_t FakeInt(const std::string &name) { return Get(name).word; }
std::vector<int32_t> &FakeArray(const std::string &name) { return Get(name).elements; }
std::vector<std::string> &FakeLookups() { return g_lookups; }
std::vector<std::string> &FakeErrors() { return g_errors; }
