// A clean interpreter for each test: no threads, variables or objects, development
// mode, a clock the test drives (each sleep of the loop advances it), objects read as
// plain files from the test's folder with loose times the test sets, and helpers to
// start and run assembled objects.
#pragma once
#include <stdint.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/interp/script_value.h"

struct ScriptThread;

void InterpFresh();
void InterpTearDown();  // frees everything, so that leak checks see zero live objects
// Runs every instruction through the plain handlers only, as while a trace is set
// (until the next InterpFresh), so a test can hold the fast steps to them.
void UsePlainStepsOnly();

void SetTestClock(uint32_t now);
uint32_t TestClock();
void SetLooseTime(const char *objectName, uint64_t time);  // e.g. "A.DVO"

// A current main thread (id 0) without code.
ScriptThread *BareMain();
// The main thread (id 0) at the object's entry point, or at one of its functions.
ScriptThread *StartMain(const char *object);
ScriptThread *StartAt(int32_t id, const char *object, const char *function);
// Text commands of the test programs (instruction 0x842): "y" ends the thread's turn,
// "mark" records a Mark; any other command goes to the handler a test sets.
struct Mark {
  int32_t thread;
  int pass;
  int32_t clock;  // the pass's script clock
  int32_t value;  // @mark@GLOBAL at that moment (INT32_MIN when missing)
};
std::vector<Mark> &Marks();
void SetTextCommandHandler(void (*handler)(const char *command));

// Runs the loop until it returns, ending the run after at most maxPasses passes.
int RunAll(int maxPasses = 5000);
int PassCount();  // passes completed so far (counted at each pass's input step)

Item *Var(const char *decorated);  // eternal or global by decorated name, or null
int32_t IntVar(const char *decorated);  // INT32_MIN when missing or not an int
float FloatVar(const char *decorated);
std::string TextVar(const char *decorated);
int ErrorsSeen();                 // script errors since InterpFresh
std::string LastError();          // the last one, with its location
int LiveObjects();                // live strings + arrays

// Each test starts fresh and ends with every thread, variable and object freed and no
// string or array left alive.
class InterpTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
};

// The hit counter @hit_NAME@GLOBAL that the assembled test programs increment (0 when
// never hit).
int Hits(const std::string &name);
