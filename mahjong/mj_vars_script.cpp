// The interpreter's side of the mahjong variable access: eternal and global variables
// straight from the interpreter's tables, errors through the error box.
#include "core/platform/msgbox.h"
#include "core/interp/script_vars.h"
#include "mahjong/mj_vars.h"

static int FindScriptVariable(uint32_t hash, int32_t scope, MahjongVarRef *out) {
  VarTable &table = scope == MJ_SCOPE_ETERNAL ? EternalTable() : GlobalTable();
  int32_t index = VarTableFind(&table, hash);
  if (index < 0) return 0;
  Item &item = table.items[index];
  out->type = item.type;
  out->word = &item.value.i;
  out->elements = nullptr;
  out->dims[0] = out->dims[1] = out->dims[2] = 0;
  out->stride = 1;
  if ((item.type == TYPE_INT_ARRAY || item.type == TYPE_FLOAT_ARRAY) && item.value.a) {
    // An element's int is the first word of its value word, which is wider than 32
    // bits only in the native build.
    static_assert(sizeof(ValueWord) % sizeof(int32_t) == 0, "value words hold whole int32 words");
    out->elements = &item.value.a->elem[0].i;
    out->stride = int32_t(sizeof(ValueWord) / sizeof(int32_t));
    for (int k = 0; k < 3; ++k) out->dims[k] = item.value.a->dim[k];
  }
  return 1;
}

static void ShowMahjongError(const char *text) { ErrorBox("%s", text); }

void InstallMahjongScriptVars() {
  static const MahjongVarAccess access = {FindScriptVariable, ShowMahjongError};
  MahjongSetVarAccess(&access);
}
