// What the game does with the wall beyond plain draws: the player's luck-biased draw
// with its usefulness score, the choice of dora indicators (biased for some computer
// characters), and the settlement of an exhaustive draw. All work on the mirror.
#pragma once
#include <stdint.h>

// The player's score of a candidate tile against the hand counted by the last
// MahjongPlayerDraw (or MahjongCountPlayerTiles): 1000 + its ron value when it wins.
// The evaluation it runs replaces the last one.
int TileUsefulness(int32_t tile);
// Counts the player's 14 slots per kind for TileUsefulness.
void MahjongCountPlayerTiles();
// get_player_pi: a plain draw, or with the player's luck the best (or with bad luck
// the worst) of five; -1 when the wall has no unreserved tile.
int32_t MahjongPlayerDraw();

// A dora indicator: a plain draw, or for a favoured computer character the best of
// several candidates for its target hand.
int32_t ChooseDoraIndicator();
// dora_add: the next dora and ura-dora indicators, when fewer than six are listed.
void MahjongAddDora();

// ryuukyoku_keisan: noten seats pay, tenpai seats receive (unless @InSuv); 1 when the
// dealer is tenpai. -1, with nothing changed, when @M_dor_mode is no player count.
int MahjongSettleExhaustiveDraw();
