// The copy engine: every installer copy reads and writes in 512 KB blocks under a
// modeless progress dialog that keeps the queue moving, advances its bars and honours
// Cancel; the grand-total bookkeeping, the one wildcard search and the free-space query.
#pragma once
#include <stdint.h>

enum { COPY_BLOCK_BYTES = 512 * 1024 };

int OpenCopyProgress();                 // "COPYING": 1, or 0 when it cannot be created
void OpenTotalProgress(uint64_t bytes);  // "COPYINGDELUX" with the grand-total bar
void CloseProgressDialog();
void *GetProgressDialog();  // the open dialog's window, null when none (tests)

void AddFileToTotal(const char *file);
void AddMatchingFilesToTotal(const char *mask);
uint64_t GetTotalBytes();
int32_t GetTotalMegabytes();
int IsCopyCancelled();

// 1 copied, 0 failed (the partly written target stays).
int CopyFileWithProgress(const char *source, const char *target, int failIfExists);
// Copies every file matching mask to folder plus the found relative path: 1 all
// copied (also when nothing matches), 0 at the first failure.
int CopyMatchingFiles(const char *mask, const char *folder, int failIfExists);

// One search at a time: FindFilesFirst 0 when something matches, 1 when nothing does;
// FindFilesNext the next file (not a folder) as the mask's folder plus its name, null
// at the end.
int FindFilesFirst(const char *mask);
const char *FindFilesNext();

// Free megabytes of the path's drive; -1 when the query fails.
int64_t GetFreeMegabytes(const char *path);
// Tests inject the free-space answer; null: the real query.
void SetFreeSpaceQuery(int64_t (*query)(const char *root));
