// What the message boxes need from the desktop: the owner window with its title, bringing
// it to the front, and the clipboard's text. The Windows side is the main window and
// the CF_TEXT clipboard; the native side has no window and keeps the clipboard text in
// the process, so the box rules run (and are tested) the same.
#pragma once
#include <stddef.h>

void *BoxOwnerWindow();             // the main window, or null
const char *BoxOwnerTitle();        // its current title ("" without one)
void BringWindowForward(void *window);

int ClipboardWrite(const char *text, size_t length);  // 0, or -1 leaving it unchanged
// The clipboard's text into out (size bytes); its length, or -1 when there is none or it
// does not fit.
int ClipboardRead(char *out, size_t size);
