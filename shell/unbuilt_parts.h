// The start-up's calls into parts of the program that are not built yet. Every entry
// does nothing and answers 0 until its part fills it in at start-up; the start-up calls
// them at the places where the finished program will act.
#pragma once
#include <stdint.h>

#include "core/interp/interp_hooks.h"

struct UnbuiltParts {
  // Development tools: copies an archive group of the data, slowdata, stream or voice
  // families into the hard-disk cache of the fast-read folder, or refreshes the copy
  // (dropping every copy first when the user chose to after a crash).
  void (*cacheArchiveToHdd)(const char *group) = HookNothing;
  // Development tools: looks for an installed text editor when the registry value
  // Editor is "none", and takes its command into the start-up's editor command.
  void (*probeEditor)() = HookNothing;
  // Development tools: the variable watch list shown in the status bar (registry WatchList).
  void (*setWatchList)(const char *list) = HookNothing;
  // Settings: reads every user setting (speeds, volumes, voice switches, per-character
  // voice levels, the text font) from the registry into the settings record.
  void (*loadUserSettings)() = HookNothing;
  // Debugger link: attaches to the outside debugger when the command line holds
  // "/DEBUG:" and its window handle, and installs its window hook.
  void (*debuggerAttach)(const char *commandLine) = HookNothing;
  // Movies: settles the movie playback method from MoviePlayMethod, switching to the
  // next method after a movie start that did not return (AbnormalMovieTerminateFlg).
  int32_t (*settleMoviePlayMethod)() = HookNothing;
  // System commands: queues a game-flow command for the interpreter's next safe point
  // (RequestMenuChange, then SetPendingSystemCommand); the close button queues 95 under
  // GUIEXITDLG, so that the script asks the player itself.
  void (*queueSystemCommand)(int32_t code) = HookNothing;
};

UnbuiltParts &Unbuilt();
