// The page subsystem's built-in tables, each registered by its own file;
// RegisterPageBuiltins (page_builtins.h) registers them all.
#pragma once

void RegisterPageCoreBuiltinTable();       // pages, alpha pages, pixels, sizes, colour values
void RegisterPictureBuiltinTable();        // pictures by name: existence, sizes, loads, pic_unpack
void RegisterTransformBuiltinTable();      // rotating, stretching, mosaic, outline and alpha-table copies
void RegisterScreenSteeringBuiltinTable(); // display_offset_set and grp_zoom
void RegisterThumbnailBuiltinTable();      // save thumbnails: capture, draw and make
