// The development debug log "debugout.log": one line per entry, stamped with the local
// date and time, built whole and appended in one write, the file opened and closed
// again for every entry so that the log survives a crash. Script traces: the values a
// built-in was given, then the call frames of the current script thread.
#pragma once
#include <stddef.h>

enum { DEBUG_TEXT_BYTES = 2048 };  // traces and formatted arguments: at most 2047 bytes

// The folder the log lives in: the user-data folder once the start-up has chosen it,
// the current folder before.
void SetDebugLogFolder(const char *folder);
const char *DebugLogPath();  // the log file's path
// Appends "yymmdd_hhmm text" (the text cut at 2047 bytes); nothing in product mode or
// when the file cannot be opened.
void DebugOutLog(const char *text);

// The top count values of the current operand stack, the top one first, each followed
// by a blank: "%d " and "%f " for numbers, a string as it stands, and "[INT_ARRAY] ",
// "[FIXED_ARRAY] " or "[STRING_ARRAY] " for arrays; cut at size - 1 bytes.
void FormatArgs(char *out, size_t size, int count);
// In development mode: the formatted arguments, then a line "object(line)" for every
// call frame from the innermost outwards (lower-cased), then a line of 19 dashes, with
// every ".dvo" written ".dvs"; written as one log entry and copied into out
// (DEBUG_TEXT_BYTES) when it is given. In product mode nothing is written and out is
// left empty.
void DebugOutTrace(int count, char *out);

// The development menu's "open the log": leaves full screen through the box hook and
// opens the log file with the shell's "open" verb (Windows program only).
void OpenDebugOutLog();
