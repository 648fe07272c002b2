// Argument shapes of the built-in tables: the grammar is checked when a table is
// registered, and in development mode each call's arguments are compared with it.
//
// A shape is the letters of the required arguments, then optionally the letters of the
// optional ones in brackets (nested when each needs the one before), then optionally
// "..." for any number of further values: "ii", "[i]", "s[ii]", "i[i[i]]", "i...".
// Letters: i int, f float (an int is taken too),
// s string, a array, h function hash (an int), v any value.
#pragma once

struct BuiltinEntry;
struct BuiltinCall;

struct BuiltinShape {
  int required;
  int optional;
  int variadic;  // "...": any number more
};

int ParseBuiltinShape(const char *shape, BuiltinShape *out);  // 0 when malformed
// Writes a line to the debug log for each argument that does not fit the shape (too
// few or too many, or of another type); the call itself goes on unchanged.
void CheckBuiltinArguments(const BuiltinEntry &entry, const BuiltinCall &call);
