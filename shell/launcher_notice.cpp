// Sending the start notice to launcher windows. The message is sent with a timeout
// that gives up on a hung window, so a frozen launcher cannot stop the start-up.
#include "shell/launcher_notice.h"

#include <stdio.h>

#include "core/util/sjis.h"

enum { LAUNCHER_TITLE_BYTES = 2048 };

struct LauncherSearch {
  const char *title;
  int notified;
};

void LauncherTitle(const char *gameTitle, char *out) {
  snprintf(out, LAUNCHER_TITLE_BYTES, "%s スタートアップ", gameTitle ? gameTitle : "");
}

BOOL CALLBACK NotifyLauncherEnumProc(HWND window, LPARAM context) {
  LauncherSearch *search = reinterpret_cast<LauncherSearch *>(context);
  // The title is asked for with the same timeout: a window of this process would be
  // asked through its message queue, and a hung one must not stop the start.
  char title[LAUNCHER_TITLE_BYTES];
  DWORD_PTR answer = 0;
  if (!SendMessageTimeoutA(window, WM_GETTEXT, sizeof title, reinterpret_cast<LPARAM>(title),
                           SMTO_NORMAL | SMTO_ABORTIFHUNG, LAUNCHER_NOTICE_TIMEOUT_MS, &answer))
    return TRUE;
  title[answer < sizeof title ? answer : sizeof title - 1] = 0;
  if (SjisCompareNoCase(title, search->title) == 0 &&
      SendMessageTimeoutA(window, LAUNCHER_NOTICE_MESSAGE, 0, 0, SMTO_NORMAL | SMTO_ABORTIFHUNG,
                          LAUNCHER_NOTICE_TIMEOUT_MS, &answer))
    ++search->notified;
  return TRUE;
}

int NotifyLaunchers(const char *gameTitle) {
  char title[LAUNCHER_TITLE_BYTES];
  LauncherTitle(gameTitle, title);
  LauncherSearch search = {title, 0};
  EnumWindows(NotifyLauncherEnumProc, reinterpret_cast<LPARAM>(&search));
  return search.notified;
}
