// Shape grammar and the development-mode argument check.
#include "core/interp/builtin_shape.h"

#include <string.h>

#include "core/interp/builtin_table.h"
#include "core/interp/script_error.h"

// The test for zero is needed because strchr also finds the terminator; without it the letter
// loops would run past the end of the shape.
static int IsShapeLetter(char c) { return c && strchr("ifsavh", c) != nullptr; }

int ParseBuiltinShape(const char *shape, BuiltinShape *out) {
  if (!shape) return 0;
  BuiltinShape s = {0, 0, 0};
  const char *p = shape;
  while (IsShapeLetter(*p)) ++s.required, ++p;
  int depth = 0;  // "[i[i]]": each further optional argument only after the one before
  while (*p == '[') {
    ++p;
    ++depth;
    const char *first = p;
    while (IsShapeLetter(*p)) ++s.optional, ++p;
    // Each bracket must open with a letter, so "[]" is malformed. "i[i[i]]" gives 1 required and 2
    // optional, with depth 2 for the closing loop to undo.
    if (p == first) return 0;
  }
  for (; depth > 0 && *p == ']'; ++p) --depth;
  if (depth) return 0;
  if (strncmp(p, "...", 3) == 0) {
    s.variadic = 1;
    p += 3;
  }
  // Anything left over is refused, such as the second group of "[i][i]".
  if (*p) return 0;
  *out = s;
  return 1;
}

static int Fits(char letter, int type) {
  switch (letter) {
    case 'i': case 'h': return type == TYPE_INT;
    case 'f': return IsNumberType(type);
    case 's': return type == TYPE_STRING;
    case 'a': return IsArrayType(type);
    default: return 1;
  }
}

void CheckBuiltinArguments(const BuiltinEntry &entry, const BuiltinCall &call) {
  BuiltinShape s;
  if (!ParseBuiltinShape(entry.shape, &s)) return;
  if (call.n < s.required || (!s.variadic && call.n > s.required + s.optional))
    ScriptNote("%s : 引数の数[%d]が引数の形[%s]に合いません", entry.name, call.n, entry.shape);
  int k = 0;
  // p steps through characters and k through arguments, so brackets use up no argument. Values
  // matched only by "..." have no letter and go unchecked.
  for (const char *p = entry.shape; *p && k < call.n; ++p) {
    if (!IsShapeLetter(*p)) continue;
    const Item *arg = ArgItem(call, k);
    if (arg && !Fits(*p, arg->type))
      ScriptNote("%s : %d番目の引数のタイプ[%d]が引数の形[%s]に合いません", entry.name, k + 1, arg->type, entry.shape);
    ++k;
  }
}
