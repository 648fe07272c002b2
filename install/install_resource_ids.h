// Control ids of the installer's dialogs (shared by the resource script and the code).
#pragma once

#define IDC_INSTALL_FOLDER 1000
#define IDC_SHORTCUT_CHECK 1007
#define IDC_FILE_BAR 1010
#define IDC_FILE_TEXT 1012
#define IDC_TOTAL_BAR 1019
#define IDC_COPY_ANIMATION 1020
#define IDC_BROWSE 1021
