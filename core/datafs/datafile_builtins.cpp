// The data-group built-ins: regist_arcfile mounts (or refills in place) the group named
// by a path's file-name part, release_arcfile empties it; each pushes 0.
#include "core/interp/builtin_table.h"
#include "core/datafs/datafile.h"
#include "core/datafs/datafile_builtins.h"
#include "core/interp/script_stack.h"

static int RegistArcFileBuiltin(const BuiltinCall &call) {
  RegistArcFile(ArgText(call, 0));
  PushInt(0);
  return 0;
}

static int ReleaseArcFileBuiltin(const BuiltinCall &call) {
  ReleaseArcFile(ArgText(call, 0));
  PushInt(0);
  return 0;
}

static const BuiltinEntry kDataFileBuiltins[] = {
    BUILTIN("regist_arcfile", "s", RegistArcFileBuiltin),
    BUILTIN("release_arcfile", "s", ReleaseArcFileBuiltin),
};

void RegisterDataFileBuiltins() {
  RegisterBuiltins(kDataFileBuiltins, static_cast<int>(sizeof kDataFileBuiltins / sizeof kDataFileBuiltins[0]));
}
