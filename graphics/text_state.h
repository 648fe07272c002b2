// The console's state shared by the text commands, the message layout and the console
// built-ins: the console style with its width array, the pending text, the flags, the
// two last-text buffers and the voice-line records; and the calls text makes into later
// parts (events, skip, read marks, voices, the development tools), each answering 0 or
// doing nothing until its owner fills it.
#pragma once
#include <stdint.h>

#include "graphics/font_style.h"

enum { TEXT_BYTES = 1024, LINE_WIDTHS = 1025, VOICE_LINES = 20, VOICE_NAME_BYTES = 260 };

struct VoiceLineRecord {
  int32_t y, height, inUse;
  char file[VOICE_NAME_BYTES];
  char file2[VOICE_NAME_BYTES];
};

struct TextState {
  TextStyle console;
  int32_t widths[LINE_WIDTHS];  // advances of the characters of the line being built
  TextStyle saved;              // the console style saved by the overlay command
  char pool[4][TEXT_BYTES];     // pending-text buffers
  int32_t poolUsed[4];
  int32_t pending;              // pool index + 1 of the pending text, 0 none
  int32_t consoleOn, speech, replay, suppress, overlay, firstLine, pauseSeen;
  const uint8_t *loggedAt;      // code position of the message instruction last logged
  int32_t skipNewline, male, voiceSkip;
  char lineText[TEXT_BYTES];    // get_last_line_msg$
  char firstText[TEXT_BYTES];   // get_last_msg$
  VoiceLineRecord voice[VOICE_LINES];
  int32_t voiceCount;           // 0..20
};

TextState &Text();
// The scene reset: pending text released, console off, one-shot flags and the
// suppression counter cleared, the voice-skip flag back to VOICESKIPDEF.
void ResetTextState();
void InitConsoleStyle();  // the default style on the front buffer, area = whole page

const char *PendingText();  // null when none
void SetPendingText(const char *text);  // null or "" releases it
void ReleasePendingText();

// Text's calls into later parts. fireEvent takes the top n values of the current stack
// as the event's arguments (off the stack) and answers whether a handler went into the
// calling thread.
struct TextHostHooks {
  int (*fireEvent)(uint32_t key, int32_t n);
  int (*isStickySkip)();
  int (*isLineRead)();
  int (*shouldSkip)();
  // file, loop digit, live, male flag, voice-skip flag
  void (*playVoice)(const char *file, int32_t loop, int32_t live, int32_t male, int32_t skip);
  void (*showScriptPosition)();            // the title's script position (development mode)
  void (*appendMessageCopy)(const char *text);  // the development message copy
  void (*messageCopyLineEnd)();
  void (*restartMessageCopy)();
};
TextHostHooks &TextHost();

// The CRC-32 of the bare event names text raises.
enum : uint32_t {
  EV_LINE_DRAWN = 0x47BB540Cu,
  EV_UNREAD_SKIP = 0x1A95282Eu,
  EV_REPLAY_PAUSE = 0x7EE67053u,
  EV_GRAPHIC = 0xD3CA70E5u,
};
uint32_t TextEventKey(const char *name);  // "CONSOLE_ON", "NAME_DISP", ...
int RaiseTextEvent(uint32_t key, int32_t n);

// Moves the current frame's code pointer back over the instruction of the given
// length, so that it runs again.
void RepeatInstruction(int32_t length);
