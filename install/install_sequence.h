// The install sequence: rights probe, folder choice or the continuation of a
// multi-disc installation, the install file list and the BIN files, the uninstall
// entry, the machine-wide state, and on the last medium caches and shortcuts.
#pragma once

// 0 finished, 1 this medium done and more needed (or done before), -1 failed or cancelled.
int RunInstall();
// 0 with the confirmed folder in out (260 bytes), -1 cancelled or refused.
int ChooseInstallFolder(char *out);
int IsUninstallerCopied();

// The install file list: entry index into out (64 bytes); 0, or -1 past the end.
int GetInstallListEntry(int index, char *out);
// Copies the list into folder under the grand-total dialog; with deleteEarlier the
// earlier copy of every entry is deleted first. 0, or 1 after its message.
int CopyFileList(const char *folder, int deleteEarlier);
// Copies the BIN folder's files and registers the uninstaller: 0, or 1 after its message.
int CopyBinFiles(const char *folder);
