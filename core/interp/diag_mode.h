// Development or product mode. 1 is product mode; every other value is development
// mode (0 development, -2 undecided while the start-up mounts the update groups, -1
// before the start-up has set it).
#pragma once

void SetDiagMode(int value);  // -2 undecided; 0 loose folder: development; 2 version-3 archive: product
int GetDiagMode();
inline int IsProductMode() { return GetDiagMode() == 1; }
void ForceDiagMode(int flag);  // sets the flag itself (the missing-function path, tools, tests)
