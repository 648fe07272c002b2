// A seat's hand in the mirror, and the tests every seat shares: the meld area, the
// sorted concealed part, the waits, furiten. Seat 3 is the player, 0 to 2 computers.
#pragma once
#include <stdint.h>

#include "mahjong/mj_tiles.h"

struct SeatHand {
  int32_t *tiles;   // pre_te, 14 slots
  int32_t *flags;   // naki_flag
  int32_t *called;  // naki_flag2
  int32_t *sute;    // discards, 40 entries, -1 ended
};

// The number of players, or 0 when @M_dor_mode holds no count of 2 to 4.
int MahjongPlayers();
// 1 for the player (3) and for the computer seats the game has (0 to players - 2).
int IsPresentSeat(int32_t seat);
// The seat's arrays in the mirror for any seat 0 to 3; 0 for another value.
int GetSeatHand(int32_t seat, SeatHand *out);

// Leading slots with a nonzero naki flag (0 to 14).
int MeldAreaSize(const int32_t *flags);
// Sorts slots from..13 ascending by TileId (an empty slot, 600, ends last).
void SortSlots(int32_t *tiles, int from);
// Sorts what follows the called melds, which are counted by slot groups 0, 3, 6, ...
// whose first naki flag is nonzero.
void SortConcealedPart(int32_t *tiles, const int32_t *flags);

// Waiting kinds of the seat's slots 0-12 (the wait list in the evaluation context);
// 0 for a seat out of range.
int MahjongSeatWaits(int32_t seat);
// 1 when one of the seat's discards is of a kind its slots 0-12 wait on.
int MahjongIsFuriten(int32_t seat);
// 1 when the kind is among the discards up to their -1.
int DiscardsHoldKind(const int32_t *sute, int kind);
// Number of discards before the -1 (at most 40).
int DiscardCount(const int32_t *sute);
