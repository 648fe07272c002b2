// The development debug log "debugout.log": one line per entry, stamped with the local
// date and time, appended and closed again for every entry so that it survives a crash.
#pragma once

// The folder the log lives in: the user-data folder once the start-up has chosen it,
// the current folder before.
void SetDebugLogFolder(const char *folder);
const char *DebugLogPath();  // the log file's path
void DebugOutLog(const char *text);  // nothing in product mode or when the file cannot be opened
