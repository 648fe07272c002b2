// The tile model of the mahjong engine: a TileId is kind * 10 + copy; kinds 1-9, 11-19
// and 21-29 are the three suits, 31-37 the honours. Every table indexed by kind has 40
// entries, and every kind taken from script data is checked here before it indexes one.
#pragma once
#include <stdint.h>

enum {
  MJ_KINDS = 40,            // entries of every per-kind table
  MJ_HAND_SLOTS = 14,       // slots of pre_te, naki_flag and naki_flag2
  MJ_DISCARD_SLOTS = 40,    // entries of sute
  MJ_COMPUTERS = 3,         // rows of every per-computer array
  MJ_EMPTY_SLOT = 600,      // an empty hand slot; sorts after every real tile
  MJ_LIST_END = -1,         // ends discards, dora indicators and wait lists
  MJ_PLAYER_SEAT = 3,
  MJ_KIND_EAST = 31,
  MJ_KIND_NORTH = 34,
  MJ_KIND_WHITE = 35,       // 白
  MJ_KIND_GREEN = 36,       // 発
  MJ_KIND_RED = 37,         // 中
  MJ_RED_FIVE_A = 150,      // the two red 5-circles
  MJ_RED_FIVE_B = 151,
};

// Meld flags of naki_flag.
enum { NAKI_NONE = 0, NAKI_CHI_LOW = 1, NAKI_PON = 4, NAKI_OPEN_KAN = 5, NAKI_CLOSED_KAN = -1 };

// 1 for a kind that holds tiles (1-9, 11-19, 21-29, 31-37).
inline int IsTileKind(int kind) {
  if (kind >= 31) return kind <= 37;
  return kind >= 1 && kind % 10 != 0;
}
inline int IsSuitedKind(int kind) { return kind >= 1 && kind <= 29 && kind % 10 != 0; }
inline int IsHonourKind(int kind) { return kind >= 31 && kind <= 37; }
inline int IsWindKind(int kind) { return kind >= 31 && kind <= 34; }
inline int IsDragonKind(int kind) { return kind >= 35 && kind <= 37; }
inline int KindRank(int kind) { return kind % 10; }
inline int KindSuit(int kind) { return kind / 10; }
inline int IsTerminalKind(int kind) { return IsSuitedKind(kind) && (kind % 10 == 1 || kind % 10 == 9); }
inline int IsSimpleKind(int kind) { return IsSuitedKind(kind) && kind % 10 >= 2 && kind % 10 <= 8; }

// The kind of a TileId, or 0 when the value is no real tile (negative, empty, out of range).
inline int TileKind(int32_t tile) {
  if (tile < 0 || tile >= MJ_KINDS * 10) return 0;
  int kind = tile / 10;
  return IsTileKind(kind) ? kind : 0;
}

// The kind of wind w (0 East to 3 North), or 0 for any other value.
inline int WindKind(int32_t wind) { return wind >= 0 && wind <= 3 ? MJ_KIND_EAST + wind : 0; }

// Fu of a set of this kind before the meld multipliers: 2 simples, 4 terminals and honours.
inline int KindFu(int kind) {
  if (IsSimpleKind(kind)) return 2;
  if (IsTerminalKind(kind) || IsHonourKind(kind)) return 4;
  return 0;
}
