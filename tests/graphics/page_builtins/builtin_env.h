// Calls of the page built-ins from the assembled PAGES.DVO through the dispatcher:
// the test sets the arguments as globals, runs the built-in's function and reads the
// result, the messages and the pages. Pictures come from the data folder "game".
#pragma once
#include <stdint.h>

#include <string>
#include <vector>

#include "graphics/page.h"
#include "tests/core/interp_support/interp_env.h"

// One argument: an int, a float, a text or an int array (stored under the global the
// built-in's function loads; kinds need not match the shape, to test refusals).
struct Arg {
  enum Kind { INT, FLOAT, TEXT, ARRAY, FLOAT_ARRAY } kind;
  int32_t i;
  float f;
  std::string s;
  std::vector<int32_t> a;
  Arg(int32_t v) : kind(INT), i(v), f(0) {}
  Arg(PageRecord *p) : kind(INT), i(PageHandle(p)), f(0) {}
  Arg(double v) : kind(FLOAT), i(0), f(float(v)) {}
  Arg(const char *t) : kind(TEXT), i(0), f(0), s(t) {}
  Arg(std::vector<int32_t> v, Kind k = ARRAY) : kind(k), i(0), f(0), a(std::move(v)) {}
};

class PageBuiltins : public InterpTest {
 protected:
  static void SetUpTestSuite();
  void SetUp() override;
  void TearDown() override;
  // Runs "$<name>_<args.size()>@GLOBAL" with the arguments; the built-in's result.
  int32_t Call(const char *name, const std::vector<Arg> &args);
  // The script errors reported by the last Call ("" when none).
  std::string Message() const { return message_; }
  int Errors() const { return errors_; }

 private:
  std::string message_;
  int errors_ = 0;
};

std::vector<int32_t> Table(int size, int32_t (*rule)(int));
std::string ShapeOf(const char *name);  // "iis..." as the fixture assembled it
