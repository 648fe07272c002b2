// The wall: the one piece of game state the engine keeps on its own side for the whole
// process. A shuffled row of tiles with a draw position, reservations that hold tiles
// back for a computer's target hand, and per-kind counts of what is left. There is no
// dead wall: dora indicators come from the same row as every other tile.
#pragma once
#include <stdint.h>

#include "mahjong/mj_tiles.h"

enum { MJ_WALL_SLOTS = 150 };

struct MahjongWall {
  int32_t size;                     // tiles of the last shuffle (0 before the first)
  int32_t wall[MJ_WALL_SLOTS];      // TileIds; positions from size on hold -1
  int32_t reserved[MJ_WALL_SLOTS];  // 1 while the tile there is held for a computer
  int32_t drawPos;                  // next undrawn position; the ones below are consumed
  int32_t undrawn[MJ_KINDS];        // per kind, the tiles at drawPos and above
  int32_t free[MJ_KINDS];           // per kind, the undrawn tiles not reserved
};

const MahjongWall &GetMahjongWall();
// Back to the state at process start: an empty wall (for tests).
void MahjongWallReset();

// Builds and shuffles the wall for 2, 3 or 4 players (two swap passes over the row) and
// returns the draws of the hand (40, 55 or 70); any other count leaves the wall alone
// and returns -1.
int32_t MahjongShuffleWall(int32_t players);

// The plain draw: the first unreserved tile from the draw position on; a reserved tile
// standing at the draw position moves into the drawn tile's place. -1, with nothing
// changed, when no unreserved tile is left.
int32_t MahjongDrawTile();
// Puts a drawn tile back among the undrawn ones at a random place; a value that is no
// tile drawn from this wall, or a wall with nothing drawn, changes nothing (0).
int MahjongReturnTile(int32_t tile);
// Reserves one undrawn, unreserved tile of the kind, scanning from the far end.
int32_t MahjongReserveTile(int kind);
// Takes a tile of the kind out of the undrawn part (reserved tiles first), using up one
// draw; -1 when the kind is not undrawn.
int32_t MahjongTakeTileKind(int kind);
// The same among the unreserved tiles only.
int32_t MahjongTakeFreeTileKind(int kind);

// Moves these undrawn tiles, in this order, to the draw position and the ones after it,
// one swap each with reservations moving along: for tests that need a known draw
// order. Returns the tiles placed (it stops at one that is not undrawn).
int MahjongArrangeWall(const int32_t *tiles, int count);

int UndrawnKindCount(int kind);  // 0 for a value that is no kind
int FreeKindCount(int kind);
