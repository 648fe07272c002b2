// Engine events: the one list of handlers that scripts install by event name, and the
// raising of an event, which opens a call frame for each handler inside the thread that
// installed it, so the handler runs at that thread's next instruction. A lock keeps
// every entry while the start object's initialisation runs; the entries that exist when
// it ends are marked permanent and survive every later reset.
#pragma once
#include <stdint.h>

// Keys the engine raises (CRC-32 of the bare event name).
enum EngineEventKey : uint32_t {
  EVENT_RUN_START = 0x38579896u,  // restart flag, "", console flag of a loaded save
  EVENT_CONSOLE_ON = 0xF7A4C8D8u,
  EVENT_CONSOLE_OFF = 0x0D9B7F0Eu,
  EVENT_CONSOLE_CLS = 0x93B38A0Bu,
  EVENT_NAME_DISP = 0x44A4FF72u,
  EVENT_PAUSE = 0x20CE505Du,
  EVENT_PAUSE_NO_TITLE = 0x7EE67053u,
  EVENT_X_CONTROL = 0xEC771B85u,
  EVENT_CRLF = 0x04AE36BDu,
  EVENT_SCRIPT_VALUES = 0xD3CA70E5u,
  EVENT_MESSAGE_LINE = 0x47BB540Cu,
  EVENT_UNREAD_DURING_SKIP = 0x1A95282Eu,
  EVENT_LOADMENU = 0xAAF02220u,
  EVENT_SAVEMENU = 0x7CE76169u,
  EVENT_WIDEMODECHANGE = 0xEDF9F4F1u,
  EVENT_CONFIGMENU = 0x24B05F59u,
  EVENT_MENU_CHANGE = 0x42629F01u,
};

struct EventEntry {
  int32_t owner;      // id of the thread that installed it
  int32_t permanent;  // installed during the initialisation run
  uint32_t key;       // CRC-32 of the bare event name
  uint8_t *handler;   // the handler function's first instruction
  EventEntry *prev;
  EventEntry *next;
};

// Raises an event with the top n values of the current thread's stack as its
// arguments; they are taken off that stack. With pushResult an int 0 is pushed onto the
// raising thread's stack first (the result of a built-in). Handlers go into their owner
// threads, newest entry last delivered and so first to run; an entry whose owner no
// longer exists is removed unless the list is locked or it is permanent. Returns 1 when
// some handler went into the raising thread itself, 0 otherwise. n below 0 or above the
// values of the current frame is refused with a script error (nothing moves, 0).
int FireEvent(uint32_t key, int32_t n, int pushResult);
// Delivers every entry with the key, whatever its owner, into the one thread (walked
// tail to head, so its handlers run head first); a missing thread receives nothing and
// no entry is removed. Returns 1 when a handler went into the raising thread.
int FireEventToThread(uint32_t key, int32_t threadId, int32_t n, int pushResult);

void SetEventLock(int locked);   // set around the initialisation run
int IsEventLocked();
void MarkEventsPermanent();      // after the initialisation run
void PurgeEvents();              // every reset: removes all but the permanent (unless locked)
void ReleaseEventAll();          // shutdown: clears permanence, removes all (unless locked)
void ReleaseThreadEvents(int32_t threadId);  // a thread's reset: its non-permanent entries

// Adds an entry for the current thread: at the tail (hook) or at the head (after).
void HookEvent(uint32_t key, uint8_t *handler, int atHead);
// Removes the current thread's non-permanent entries of the key and handler (unless locked).
void UnhookEvent(uint32_t key, const uint8_t *handler);

const EventEntry *FirstEvent();  // head of the list (tests, the debugger)
int EventCount();

void RegisterEventBuiltins();
void InstallEventHooks();  // the interpreter's thread reset removes a thread's entries
