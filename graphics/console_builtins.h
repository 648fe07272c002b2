// The console built-ins and the text part's row of the program: the text instructions
// of the interpreter, its thread-reset chain and the console built-ins.
#pragma once
#include <stdint.h>

void RegisterTextBuiltins();
void InstallTextHooks();  // after the fonts' hooks: it chains their thread reset

int32_t IsConsoleOn();   // stored in save files
int32_t GetTextSpeed();  // the console speed (-1: the default), read by get_mojispeed
