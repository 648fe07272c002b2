// The wall's operations. Every one keeps the same invariants: positions 0 to size - 1
// hold the shuffled set in some order (a drawn or taken tile is parked at the consumed
// position it used up), only undrawn positions carry reservations, and the two count
// tables match the undrawn part exactly.
#include "mahjong/mj_wall.h"

#include <string.h>

#include "core/util/random.h"

static MahjongWall g_wall;

namespace {
struct InitialWall {
  InitialWall() { MahjongWallReset(); }
} g_initialWall;
}  // namespace

const MahjongWall &GetMahjongWall() { return g_wall; }

void MahjongWallReset() {
  memset(&g_wall, 0, sizeof g_wall);
  for (int32_t &t : g_wall.wall) t = MJ_LIST_END;
}

// Three players play without the characters 2 to 8.
static int InTileSet(int kind, int32_t players) {
  if (!IsTileKind(kind)) return 0;
  return players != 3 || kind == 1 || kind == 9 || kind > 9;
}

int32_t MahjongShuffleWall(int32_t players) {
  if (players < 2 || players > 4) return -1;
  MahjongWall &w = g_wall;
  int n = 0;
  for (int kind = 0; kind < MJ_KINDS; ++kind) {
    int held = InTileSet(kind, players) ? 4 : 0;
    w.undrawn[kind] = w.free[kind] = held;
    for (int copy = 0; copy < held; ++copy) w.wall[n++] = kind * 10 + copy;
  }
  for (int i = n; i < MJ_WALL_SLOTS; ++i) w.wall[i] = MJ_LIST_END;
  memset(w.reserved, 0, sizeof w.reserved);
  w.size = n;
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = 0; i < n; ++i) {
      int j = RandMod(n);
      int32_t t = w.wall[i];
      w.wall[i] = w.wall[j];
      w.wall[j] = t;
    }
  }
  w.drawPos = 0;
  return players == 4 ? 70 : players == 3 ? 55 : 40;
}

// Uses up the draw position by taking the tile at position i: i receives the tile and
// reservation that stood at the draw position, which keeps the taken tile, unreserved.
static int32_t ConsumeAt(int i) {
  MahjongWall &w = g_wall;
  int p = w.drawPos;
  int32_t tile = w.wall[i];
  int kind = TileKind(tile);
  --w.undrawn[kind];
  if (!w.reserved[i]) --w.free[kind];
  w.wall[i] = w.wall[p];
  w.reserved[i] = w.reserved[p];
  w.wall[p] = tile;
  w.reserved[p] = 0;
  w.drawPos = p + 1;
  return tile;
}

int32_t MahjongDrawTile() {
  for (int q = g_wall.drawPos; q < g_wall.size; ++q) {
    if (!g_wall.reserved[q]) return ConsumeAt(q);
  }
  return MJ_LIST_END;
}

int MahjongReturnTile(int32_t tile) {
  MahjongWall &w = g_wall;
  int kind = TileKind(tile);
  if (kind == 0 || w.drawPos <= 0) return 0;
  int j = w.drawPos - 1;
  while (j >= 0 && w.wall[j] != tile) --j;
  if (j < 0) return 0;  // not among the drawn tiles
  int h = w.drawPos - 1;
  w.wall[j] = w.wall[h];  // the returned tile leaves the consumed part from position h
  ++w.undrawn[kind];
  ++w.free[kind];
  int p = h + RandMod(w.size - h);
  w.wall[h] = w.wall[p];
  w.reserved[h] = w.reserved[p];
  w.wall[p] = tile;
  w.reserved[p] = 0;
  w.drawPos = h;
  return 1;
}

int32_t MahjongReserveTile(int kind) {
  MahjongWall &w = g_wall;
  if (!IsTileKind(kind)) return MJ_LIST_END;
  for (int i = w.size - 1; i >= w.drawPos; --i) {
    if (!w.reserved[i] && w.wall[i] / 10 == kind) {
      w.reserved[i] = 1;
      --w.free[kind];
      return w.wall[i];
    }
  }
  return MJ_LIST_END;
}

// The last undrawn position holding the kind with this reservation state (-1 for none).
static int FindUndrawn(int kind, int reserved) {
  for (int i = g_wall.size - 1; i >= g_wall.drawPos; --i) {
    if (g_wall.reserved[i] == reserved && g_wall.wall[i] / 10 == kind) return i;
  }
  return -1;
}

int32_t MahjongTakeTileKind(int kind) {
  if (!IsTileKind(kind)) return MJ_LIST_END;
  int i = FindUndrawn(kind, 1);
  if (i < 0) i = FindUndrawn(kind, 0);
  return i < 0 ? MJ_LIST_END : ConsumeAt(i);
}

int32_t MahjongTakeFreeTileKind(int kind) {
  if (!IsTileKind(kind)) return MJ_LIST_END;
  int i = FindUndrawn(kind, 0);
  return i < 0 ? MJ_LIST_END : ConsumeAt(i);
}

int MahjongArrangeWall(const int32_t *tiles, int count) {
  MahjongWall &w = g_wall;
  int placed = 0;
  for (; placed < count; ++placed) {
    int to = w.drawPos + placed, from = to;
    while (from < w.size && w.wall[from] != tiles[placed]) ++from;
    if (to >= w.size || from >= w.size) break;
    int32_t t = w.wall[to], r = w.reserved[to];
    w.wall[to] = w.wall[from];
    w.reserved[to] = w.reserved[from];
    w.wall[from] = t;
    w.reserved[from] = r;
  }
  return placed;
}

int UndrawnKindCount(int kind) { return kind >= 0 && kind < MJ_KINDS ? g_wall.undrawn[kind] : 0; }
int FreeKindCount(int kind) { return kind >= 0 && kind < MJ_KINDS ? g_wall.free[kind] : 0; }
