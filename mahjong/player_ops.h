// The seat operations the script drives for the player (and, through the same
// built-ins, for a computer): seat winds, sorting, the deal, the reach and kan tests,
// the three calls. All work on the mirror; seats are checked by the built-ins.
#pragma once
#include <stdint.h>

// kaze_set: the winds of every seat from the first dealer and the rotations; 0 when the
// player count is none of 2, 3 and 4 (nothing changes then).
int MahjongSetWinds();
// my_haipai_kettei: 13 plain draws into the player's slots 0-12, sorted.
void MahjongDealPlayer();
// get_player_can_reach: marks @M_reach_sel_stat# and tells whether a reach is open.
int MahjongCanReach();
// get_player_can_kan (any): whether the player may declare a kong now.
int MahjongCanKan(int32_t any);

// pi_kan, pi_pon, pi_chi on the seat's arrays. Each returns -1, with nothing changed,
// when the call cannot be placed: no tile, no room after the melds, or for a chi a run
// that the tile does not belong to.
int MahjongDoKan(int32_t seat, int32_t tile);  // 1 for a closed kong, else 0
int MahjongDoPon(int32_t seat, int32_t tile);
int MahjongDoChi(int32_t seat, int32_t tile, int32_t startKind);
