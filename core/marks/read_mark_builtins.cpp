// The read-mark built-ins: the read filter and whether an object has a record.
#include "core/interp/builtin_table.h"
#include "core/interp/script_object.h"
#include "core/interp/script_stack.h"
#include "core/marks/read_marks.h"

// Gives scripts two built-ins over the read marks, each taking a string and pushing one int; the
// lookup pushes 1 as soon as a record of that name exists, even if no line in it is marked.
static int SetReadFilterBuiltin(const BuiltinCall &c) {
  SetReadFilter(ArgText(c, 0));
  PushInt(0);
  return 0;
}

static int IsRead(const BuiltinCall &c) {
  char name[128];
  MakeObjectName(ArgText(c, 0), name);
  PushInt(FindReadMark(name) ? 1 : 0);
  return 0;
}

static constexpr BuiltinEntry kReadMarkBuiltins[] = {
    BUILTIN("set_read_filter", "s", SetReadFilterBuiltin),
    BUILTIN("is_read", "s", IsRead),
};

void RegisterReadMarkBuiltins() {
  RegisterBuiltins(kReadMarkBuiltins, int(sizeof kReadMarkBuiltins / sizeof *kReadMarkBuiltins));
}
