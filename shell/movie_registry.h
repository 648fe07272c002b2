// The movie file extensions "mpg" and "mpeg" under the machine-wide MCI Extensions key:
// set to "MPEGVideo" for the run, their old values kept as per-user backups of the same
// names and written back at exit (or at the next start after a run that did not end in
// order). A backup is cleared only once its value is back in place, and a backup that
// still waits to be written back is never replaced by the patched value.
#pragma once

// The machine-wide key the values live under (HKEY_LOCAL_MACHINE).
extern const char kMciExtensionsKey[];

// For "mpg" and then "mpeg": a non-empty backup is written back to the machine-wide
// key and then emptied. 0 when nothing is left to restore, -1 when a write-back failed
// (that backup stays for the next try).
int RestoreMciExtensions();
// Start-up: for "mpg" and then "mpeg", the machine-wide value is backed up (unless a
// backup is still held) and set to "MPEGVideo". A value whose backup could not be
// written is left as it is. 0, or -1 when a value was left unpatched.
int PatchMciExtensions();
