// A fresh game for the mahjong play tests: the engine state of a new process, the
// player count set, every list ended, a seeded shuffled wall; hands of any seat from
// the compact notation of the evaluation tests; and the wall's invariants as a text.
#pragma once
#include <stdint.h>

#include <string>
#include <vector>

// Resets the engine, sets @M_dor_mode, ends the dora and discard lists and (unless
// players is 0 or seed 0) shuffles the wall from that seed.
void FreshGame(int players, uint32_t seed = 1);
// Puts a notated hand into the seat's pre_te, naki_flag and naki_flag2.
void SetSeatHand(int seat, const std::string &notation);
// A computer's target: kinds and planned flags for the 14 slots.
void SetTarget(int seat, const std::vector<int32_t> &kinds, const std::vector<int32_t> &plans = {});
void SetDiscards(int seat, const std::vector<int32_t> &tiles);
// The seat's slots as "t,t,...|f,f,...|c,c,..." (tiles, naki flags, called marks).
std::string SeatText(int seat);
std::vector<int32_t> Row(const int32_t *row, int n = 14);
// Empty when the wall keeps every invariant, else what is wrong.
std::string WallFault();
// The tiles the next n plain draws would give (no reservations assumed).
std::vector<int32_t> NextTiles(int n);
// Feeds chosen values to the random generator.
void Feed(const std::vector<int> &values);
