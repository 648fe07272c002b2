// dvrun: runs the start object of the game folder it is started in and prints the
// eternal and global variables afterwards.
//
//   dvrun [-g GROUP]... [--dev] [--trace] [-a ANSWERS] [--ms N]
//
// The current folder is the data folder; each -g mounts an archive group first. --dev
// switches development mode on (script errors are shown and logged). "$init@GLOBAL" of
// the start object "start" runs first when it exists, then the object's entry point in
// the main thread, through the interpreter's tick loop, until no thread is left, the
// main thread has ended, or N milliseconds have passed. Boxes are written to standard
// error as "BOX <kind>: <text>" and answered from ANSWERS (retry, cancel, ok, yes, no,
// comma-separated), then with their default button; after 100 boxes dvrun ends with 3.
// --trace writes every instruction to standard error before it runs, as
//   T <thread id> <object> <code offset, 8 hex digits> <mnemonic>
// ("op.XXXX" for a number that is no opcode).
//
// Output, one line per variable, eternal before global, each sorted by hash:
//   E|G <hash, 8 hex digits> <type 0-5> <value>
// an int in decimal, a float as the 8 hex digits of its bits, a string as the hex of its
// bytes without the zero, an array as "d0,d1,d2:" and its elements in those forms,
// separated by commas.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/box_script.h"
#include "core/util/crc.h"
#include "core/datafs/datafile.h"
#include "core/interp/diag_mode.h"
#include "core/interp/interp_hooks.h"
#include "core/interp/interp_loop.h"
#include "core/interp/interp_state.h"
#include "core/interp/opcodes.h"
#include "core/util/random.h"
#include "core/interp/script_clock.h"
#include "core/interp/script_object.h"
#include "core/interp/script_thread.h"
#include "core/interp/script_vars.h"
#include "shell/program_parts.h"

static uint32_t g_start;
static long g_limit = -1;
static int (*g_enginePump)();

// The engine's own pump, then the time limit: once it has passed the run ends at the
// pass's next safe point, as a confirmed return to the title would end it.
static int PumpAndCheckTime() {
  int n = g_enginePump();
  if (g_limit >= 0 && SystemTime() - g_start >= uint32_t(g_limit)) RequestReturnToTitle();
  return n;
}

static std::string Hex(const char *bytes, size_t n) {
  std::string out;
  char b[4];
  for (size_t k = 0; k < n; ++k) {
    snprintf(b, sizeof b, "%02X", unsigned(uint8_t(bytes[k])));
    out += b;
  }
  return out;
}

static std::string StringHex(const StringObject *s) {
  return s ? Hex(s->text, strlen(s->text)) : std::string();
}

static std::string Word(const ValueWord &w, int type) {
  char b[32];
  if (type == TYPE_INT) snprintf(b, sizeof b, "%d", w.i);
  else if (type == TYPE_FLOAT) snprintf(b, sizeof b, "%08X", w.u);
  else return StringHex(w.s);
  return b;
}

static std::string Value(const Item &it) {
  if (it.type == TYPE_INT || it.type == TYPE_FLOAT || it.type == TYPE_STRING) return Word(it.value, it.type);
  const ArrayObject *a = it.value.a;
  if (!a) return "";
  char b[64];
  snprintf(b, sizeof b, "%d,%d,%d:", a->dim[0], a->dim[1], a->dim[2]);
  std::string out = b;
  int64_t n = ArrayElementCount(a);
  for (int64_t k = 0; k < n; ++k) {
    if (k) out += ",";
    out += Word(a->elem[k], it.type - TYPE_INT_ARRAY);
  }
  return out;
}

static void PrintTable(const char *scope, const VarTable &t) {
  std::vector<const Item *> items;
  for (int32_t k = 0; k < t.count; ++k) items.push_back(&t.items[k]);
  std::stable_sort(items.begin(), items.end(), [](const Item *a, const Item *b) { return a->hash < b->hash; });
  for (const Item *it : items) printf("%s %08X %d %s\n", scope, it->hash, it->type, Value(*it).c_str());
}

static void TraceInstruction(const CallFrame *frame, const uint8_t *at, uint16_t op) {
  ObjRecord *o = FindObjectByCode(at);
  const char *name = OpcodeName(op);
  char unknown[16];
  if (!name) {
    snprintf(unknown, sizeof unknown, "op.%04X", unsigned(op));
    name = unknown;
  }
  fprintf(stderr, "T %d %s %08X %s\n", CurrentThread() ? CurrentThread()->id : -1, o ? o->name : "?",
          o ? unsigned(at - o->code) : 0u, name);
}

static ScriptThread *NewMain() {
  FreeAllThreads();
  ScriptThread *t = NewScriptThread(0);
  SwitchThread(t);
  return t;
}

int main(int argc, char **argv) {
  const char *answers = nullptr;
  int dev = 0, trace = 0;
  std::vector<const char *> groups;
  for (int k = 1; k < argc; ++k) {
    if (!strcmp(argv[k], "-g") && k + 1 < argc) groups.push_back(argv[++k]);
    else if (!strcmp(argv[k], "-a") && k + 1 < argc) answers = argv[++k];
    else if (!strcmp(argv[k], "--ms") && k + 1 < argc) g_limit = atol(argv[++k]);
    else if (!strcmp(argv[k], "--dev")) dev = 1;
    else if (!strcmp(argv[k], "--trace")) trace = 1;
    else {
      fprintf(stderr, "usage: dvrun [-g GROUP]... [--dev] [--trace] [-a ANSWERS] [--ms N]\n");
      return 2;
    }
  }
  BoxScriptInstall(answers, 100);
  StartEngine();
  char folder[MAX_PATH];
  GetCurrentDirectoryA(sizeof folder, folder);
  SetDataFolder(folder);
  for (const char *g : groups) OpenArchiveGroup(g, 0);
  ForceDiagMode(dev ? 0 : 1);
  RandSeed(1);  // ids and random draws repeat from run to run
  g_enginePump = Hooks().shell.pumpMessages;
  Hooks().shell.pumpMessages = PumpAndCheckTime;
  if (trace) Interp().trace = TraceInstruction;
  g_start = SystemTime();
  GlobalTable();
  VarTableCreate(&EternalTable(), VAR_TABLE_INITIAL);

  ScriptThread *t = NewMain();
  ObjRecord *start = DorvakObj("start");
  if (uint8_t *init = LookupFunction(Crc32String("$init@GLOBAL"), start->block)) {
    SetFrameCode(&t->frames[0], init);
    RunScripts();
    t = NewMain();
  }
  if (start->entry >= 0 && !Loop().returnToTitle) {
    SetFrameCode(&t->frames[0], start->code + start->entry);
    RunScripts();
  }
  PrintTable("E", EternalTable());
  PrintTable("G", GlobalTable());
  fflush(stdout);
  return 0;
}
