// The setup program's entry after its composition root: settings files, the
// single-instance guards, then the install sequence.
#pragma once

int InstallerMain();  // 0, or -1 when the settings file is missing
// Current folder := the running program file's folder (a drive root keeps its backslash).
void SetCurrentDirToProgram();
// Posts WM_QUIT to every top-level window titled exactly "- メディア交換 -".
void CloseMediaExchangeWindows();
// Loads "bin\MultiInst.env", "MultiInst.env" and the main settings file: 0, or -1
// (after the error box) when the main file is missing.
int LoadInstallerSettings();
