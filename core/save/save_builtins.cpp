// The save built-ins: save points, saving and loading by slot, the slot files' titles,
// their times, deleting and copying slots, and the save enable flags.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "core/builtins/builtin_results.h"
#include "core/interp/builtin_table.h"
#include "core/interp/interp_loop.h"
#include "core/interp/script_error.h"
#include "core/interp/script_thread.h"
#include "core/platform/file_io.h"
#include "core/save/save_file.h"
#include "core/save/save_host.h"
#include "core/util/sjis.h"

// Gives scripts their save commands, most of which turn a slot number into a path and work on that
// file. Three shared flags steer the rest: saveAllowed gates both do_save and save_point,
// savePointActive gates save points only, and justLoaded holds back one save after a load. A load
// is only checked and requested here, through the run state. Deleting, copying and retitling leave
// the flags alone. Slots below 0 and slot 10001 count as the last slot.
static int IsLastSlot(int32_t slot) { return slot < 0 || slot == 10001; }

// A given title is stored even when the flags or the thread check then prevent the snapshot.
static int SavePoint(const BuiltinCall &call) {
  if (call.n >= 1) SetSnapshotTitle(ArgText(call, 0));
  SaveFlags &f = SaveState();
  if (f.savePointActive && f.saveAllowed) {
    // Only the main thread is saved: a save point elsewhere would resume the wrong code.
    if (CurrentThread() != FindThreadById(0)) ScriptError("save_point : メインスレッド以外ではセーブポイントを作れません");
    else TakeSnapshot();
  }
  return PushedInt(0);
}

static int DoSave(const BuiltinCall &call) {
  const int32_t slot = ArgInt(call, 0);
  SaveFlags &f = SaveState();
  // The first do_save after a load is skipped if it aims at the last slot: after do_load 3,
  // do_save 10001 writes nothing, but a second do_save 10001 does. A do_save 5 straight after the
  // load is written.
  if (f.saveAllowed && !(IsLastSlot(slot) && f.justLoaded)) {
    char path[SAVE_PATH_BYTES];
    SaveSlotPath(slot, 0, path);
    WriteSaveFile(path);
  }
  // Cleared by any do_save, written or not, so the hold lasts for one call.
  f.justLoaded = 0;
  return PushedInt(0);
}

static int DoLoad(const BuiltinCall &call) {
  char path[SAVE_PATH_BYTES];
  SaveSlotPath(ArgInt(call, 0), 0, path);
  // The file is read and checked now: a refused one is not a load request.
  if (PrepareLoad(path) != 0) return PushedInt(-1);
  // From here on the load is accepted; the refusal above returns before any flag or run state has
  // changed.
  SetRunState(RUN_LOAD);
  SaveFlags &f = SaveState();
  f.justLoaded = 1;
  // Both switches are turned on, so saving works after the load even if the script had disabled it
  // before.
  f.saveAllowed = 1;
  f.savePointActive = 1;
  SaveLinksRecord().endLoadSaveMenu();
  SaveLinksRecord().closeMovieWindow();
  return PushedInt(0);
}

// The result is -1 whether or not a file was removed.
static int DeleteSave(const BuiltinCall &call) {
  char path[SAVE_PATH_BYTES];
  SaveSlotPath(ArgInt(call, 0), 1, path);
  FileRemove(path);
  return PushedInt(-1);
}

// Each path returns -1, so a script cannot tell a copy from a failure by the result.
static int CopySave(const BuiltinCall &call) {
  const int32_t from = ArgInt(call, 0), to = ArgInt(call, 1);
  // Without this, an unreadable slot copied onto itself would reach the removal of the target
  // below.
  if (from == to) return PushedInt(-1);
  char source[SAVE_PATH_BYTES], target[SAVE_PATH_BYTES];
  SaveSlotPath(from, 1, source);
  SaveSlotPath(to, 1, target);
  size_t size = 0;
  uint8_t *data = ReadSaveFileBytes(source, size_t(256) << 20, &size);
  if (!data) {
    FileRemove(target);  // a missing source leaves no stale copy behind
    return PushedInt(-1);
  }
  // The copy keeps the source's last-write time, so the slot shows when it was saved.
  uint64_t time = 0;
  const int timed = FileWriteTime(source, &time) == 0;
  const SavePiece piece = {data, size};
  // The time is carried over only if the replacement succeeded and the source's time could be
  // read; otherwise the target is left with whatever time it has.
  if (ReplaceFileWith(target, &piece, 1) == 0 && timed) FileSetWriteTime(target, time);
  free(data);
  return PushedInt(-1);
}

static int GetSaveInfo(const BuiltinCall &call) { return PushedText(ReadSaveTitle(ArgInt(call, 0))); }
static int GetSaveTime(const BuiltinCall &call) { return PushedText(SaveFileTimeText(ArgInt(call, 0))); }

static int SetSaveInfo(const BuiltinCall &call) {
  char path[SAVE_PATH_BYTES];
  SaveSlotPath(ArgInt(call, 0), 0, path);
  size_t size = 0;
  uint8_t *data = ReadSaveFileBytes(path, size_t(256) << 20, &size);
  // The size is tested before the header bytes are read. The 16 compared bytes are the 15
  // characters and their terminator. A file that fails the test stays as it is, and the script
  // still gets 0.
  if (data && size >= SAVE_HEADER_BYTES && memcmp(data, "DorvakSavV1.103", 16) == 0) {
    char *title = reinterpret_cast<char *>(data + SAVE_TITLE_AT);
    // The whole field is cleared, so a shorter title leaves no remains of the longer one before
    // it.
    memset(title, 0, SAVE_TITLE_BYTES);
    SjisCopy(title, SAVE_TITLE_BYTES, ArgText(call, 1));
    // A new title is no new save: the file keeps its last-write time.
    uint64_t time = 0;
    // Read before the replacement, which writes the file anew and would lose the old time.
    const int timed = FileWriteTime(path, &time) == 0;
    const SavePiece piece = {data, size};
    if (ReplaceFileWith(path, &piece, 1) == 0 && timed) FileSetWriteTime(path, time);
  }
  // Also reached with null when the read failed, which free ignores.
  free(data);
  return PushedInt(0);
}

static int SaveEnable(const BuiltinCall &) {
  SaveState().savePointActive = 1;
  return PushedInt(0);
}
// Returns the earlier state, so a script can tell whether to enable save points again afterwards.
static int SaveDisable(const BuiltinCall &) {
  const int was = SaveState().savePointActive;
  SaveState().savePointActive = 0;
  return PushedInt(was);
}
static int SaveMenuEnable(const BuiltinCall &) {
  SaveState().saveAllowed = 1;
  // The flag is set first, so the menu refresh can see the new state.
  SaveLinksRecord().refreshMenuState();
  return PushedInt(0);
}
// Blocks do_save and save_point as well as the menu, and returns the earlier state.
static int SaveMenuDisable(const BuiltinCall &) {
  const int was = SaveState().saveAllowed;
  SaveState().saveAllowed = 0;
  SaveLinksRecord().refreshMenuState();
  return PushedInt(was);
}
static int IsSaveMenuDisable(const BuiltinCall &) { return PushedInt(SaveState().saveAllowed ? 0 : 1); }

void RegisterSaveBuiltins() {
  // The argument strings match what the functions read: "is" is a slot and then a title, and "[s]"
  // is an optional title, which is why SavePoint tests call.n first.
  static const BuiltinEntry kEntries[] = {
      BUILTIN("save_point", "[s]", SavePoint),
      BUILTIN("do_save", "i", DoSave),
      BUILTIN("do_load", "i", DoLoad),
      BUILTIN("delete_save", "i", DeleteSave),
      BUILTIN("copy_save", "ii", CopySave),
      BUILTIN("get_save_info$", "i", GetSaveInfo),
      BUILTIN("set_save_info", "is", SetSaveInfo),
      BUILTIN("get_save_time$", "i", GetSaveTime),
      BUILTIN("save_enable", "", SaveEnable),
      BUILTIN("save_disable", "", SaveDisable),
      BUILTIN("save_menu_enable", "", SaveMenuEnable),
      BUILTIN("save_menu_disable", "", SaveMenuDisable),
      BUILTIN("is_save_menu_disable", "", IsSaveMenuDisable),
  };
  RegisterBuiltins(kEntries, int(sizeof kEntries / sizeof *kEntries));
}
