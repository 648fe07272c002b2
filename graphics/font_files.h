// Font files a script adds for the run (load_font): checked names, added privately to
// this process through the glyph device, remembered, and removed at shutdown.
#pragma once

// 0 added; -1 a name that may not be used (absolute, UNC or with a ".." part); -2 no
// such file (neither the name nor "font\" + name opens for reading); -3 the system
// refused the file.
int LoadFontFile(const char *name);
void RemoveFont();  // removes every added font file and forgets them
int AddedFontCount();
