// Where the main window opens: the saved position checked against the screens, the top
// edge kept inside them, the frame size from the client size, and the system's default
// position when the saved left edge lies too far outside or the player turned the
// saving of the position off.
#pragma once
#include <stdint.h>

enum : int32_t { PLACEMENT_DEFAULT = int32_t(0x80000000) };  // the system's CW_USEDEFAULT

struct PlacementScreen {
  int32_t left, top, right, bottom;  // the virtual screen, right and bottom exclusive
};

struct PlacementRequest {
  int32_t winPosX, winPosY;          // registry WinPosX, WinPosY (-9999 when never saved)
  int32_t clientWidth, clientHeight;  // the design client size
  int32_t frameWidth, frameHeight;   // the window size for that client area (frame and menu)
  int32_t statusBarHeight;           // added to the height in development mode, else 0
  int32_t saveScreenpos;             // registry SaveScreenpos
  PlacementScreen screen;
};

struct Placement {
  int32_t x, y, width, height;  // x and y PLACEMENT_DEFAULT for the system's choice
  int32_t positionRejected;     // the saved position was ignored: full screen is not restored
};

// The screens' bounds from the metrics: the virtual screen's origin, and as its size
// the larger of the primary screen's and the virtual screen's.
PlacementScreen PlacementScreenFrom(int32_t virtualLeft, int32_t virtualTop, int32_t virtualWidth,
                                    int32_t virtualHeight, int32_t screenWidth, int32_t screenHeight);
Placement PlaceMainWindow(const PlacementRequest &request);
