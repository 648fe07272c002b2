// Shared pieces of the sprite built-in handlers: handle arguments with their refusal
// messages, the result push and the tables of the handler files.
#pragma once
#include <stdint.h>

#include "core/interp/builtin_table.h"

struct SpriteRecord;
struct PageRecord;

// The sprite named by argument k, or null after reporting message through ScriptError.
SpriteRecord *SpriteArg(const BuiltinCall &call, int k, const char *message);
PageRecord *PageArg(const BuiltinCall &call, int k, const char *message);
int PushZero();  // pushes 0; returns 0 (done)
// The destination of sprite_create and sprite_create_file: argument 5, else the front buffer.
PageRecord *SpriteDestinationArg(const BuiltinCall &call, int32_t n);
// The new sprite on top with the clip sizes raised to at least 1.
SpriteRecord *MakeSprite(PageRecord *source, int32_t x, int32_t y, int32_t w, int32_t h, PageRecord *dest);

void RegisterSpriteAnimBuiltins();
void RegisterSpriteOrderBuiltins();

// The waiting protocol of sprite_move_wait and its kin: 1 (call again next tick) while
// running, else the result 0 pushed and 0.
int SpriteWaitWhile(int running);
