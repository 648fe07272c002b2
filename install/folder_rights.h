// Folders the installer creates, opened to every user so the game can write its saves
// and caches without administrator rights.
#pragma once

// Adds an inheritable full-access entry for Everyone to the folder's access list
// (a relative path is taken from the current folder). 0, or -1 when that failed;
// before Windows NT there are no access lists and nothing is done.
int GrantFolderFullAccess(const char *path);
// Creates every missing level of the path, each new level given full access: 0, or 1.
int CreateFolderPath(const char *path);
// "savedata" inside the install folder, created and opened to every user.
void PrepareSaveFolder(const char *folder);
// Creates and deletes "UserAccountCheck.id" in the folder: 0, or 1 when it cannot be created.
int ProbeWritable(const char *folder);
