// The computer players. A computer plays toward a target hand held in script variables
// (@M_com_end#, @M_com_endnaki#): until it is tenpai it shows placeholders built from
// the target's kinds and throws the tiles it draws; it calls only planned melds; when
// the script makes it tenpai or lets it win, the target's concealed tiles are taken
// from the wall. Seats are computer seats 0 to 2; the built-ins check them.
#pragma once
#include <stdint.h>

// The computer's arrays in the mirror.
struct ComSeat {
  int32_t seat;
  int32_t *end;       // target kinds, 14 slots
  int32_t *endnaki;   // planned meld flags
  int32_t *end2;      // the materialised target
  int32_t *endnaki2;  // its meld flags
  int32_t *tiles;     // shown hand: pre_te, naki_flag, naki_flag2, discards
  int32_t *flags;
  int32_t *called;
  int32_t *sute;
};
ComSeat GetComSeat(int32_t seat);  // seat 0 to 2

// com_set_pre_te: a tenpai computer shows its materialised target, any other one the
// target kind x 10 in every slot without a meld.
void ComShowHand(int32_t seat);
// 1 when the undrawn tiles still hold every target kind of the concealed slots.
int ComTargetAvailable(int32_t seat);
// Tiles of a kind the seat may take for a call: every undrawn tile for the priority
// seat, the unreserved ones for the others; and the take itself.
int ComAvailableKind(int32_t seat, int kind);
int32_t ComTakeTile(int32_t seat, int kind);

// think_com_sute: the tile the computer draws (for one not tenpai, the least useful of
// four candidates, which it throws); -1 when the wall has no unreserved tile.
int32_t ComDraw(int32_t seat);
// The tenpai computer's draw: with its luck the first winning one of four candidates.
int32_t ComLuckDraw(int32_t seat);
// get_sutepos: the slot the discard is shown to come from (13 for the drawn tile).
int32_t ComDiscardPosition(int32_t seat);

// com_set_tenpai and com_set_agari: the target's concealed tiles taken from the wall.
int ComSetTenpai(int32_t seat, int32_t tile);
int ComSetAgari(int32_t seat);

// think_com_pon and think_com_chi on @M_last_sute: the decision, and the call when it
// is made (1).
int ComTryPon(int32_t seat);
void ComDoPon(int32_t seat);
int ComTryChi(int32_t seat);
void ComDoChi(int32_t seat, int slot);
// Moves the target group of three slots at from to slot to (to < from <= 11).
void ComMoveTargetSet(int32_t seat, int to, int from);
