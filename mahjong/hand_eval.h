// Hand evaluation: the shape test, the waits, the decompositions of a winning hand
// with their fu, and the score of the best one. One process-wide context describes the
// hand under evaluation and keeps the best result; all counts are in units of 100.
#pragma once
#include <stdint.h>

#include "mahjong/mj_tiles.h"

enum {
  MJ_MAX_DECOMPOSITIONS = 3,
  MJ_DORA_LIST = 25,  // both 12-entry indicator lists and their terminator
  MJ_WAIT_LIST = 14,  // up to 13 kinds and the terminator
  MJ_PAIR_LIST = 8,   // up to 7 kinds and the 0 that ends them
  YAKU_ENTRIES = 8,
  YAKU_NAME_SIZE = 64,
};

struct YakuEntry {
  char name[YAKU_NAME_SIZE];  // Shift_JIS; empty marks a free entry
  int32_t han;
};

// Decomposition types; SHAPE_* are the results of CheckAgariShape.
enum { DECOMP_END = -1, DECOMP_SETS = 0, DECOMP_PAIRS = 1, DECOMP_ORPHANS = 2 };
enum { SHAPE_NONE = 0, SHAPE_SETS = 1, SHAPE_PAIRS = 2, SHAPE_ORPHANS = 3 };

// Set markers: 0 concealed, n the n-th meld of the hand (called), -2 a closed kong,
// 99 a concealed triplet completed by ron. A set is called when marker % 99 > 0.
enum { MARKER_CLOSED_KAN = -2, MARKER_RON_TRIPLET = 99 };

struct HandDecomposition {
  int32_t type;
  int32_t pairKind;
  int32_t pairFu;
  int32_t firstKind[4];
  int32_t isSequence[4];
  int32_t marker[4];
  int32_t setFu[4];
  int32_t fuTotal;
  int32_t hanTotal;
  int32_t ron;
  int32_t dealerPays;
  int32_t otherPays;
  YakuEntry yaku[YAKU_ENTRIES];
};

struct HandEvalContext {
  // Result of the best decomposition.
  YakuEntry yaku[YAKU_ENTRIES];
  int32_t fu;          // rounded
  int32_t han;         // yaku and dora
  int32_t ron;
  int32_t dealerPays;  // self-draw: the dealer's payment; a dealer's win: each payer's
  int32_t otherPays;   // self-draw: each non-dealer's payment
  // The hand.
  int32_t isTsumo;
  int32_t reach;
  int32_t seatWind;    // 0 East (the dealer) to 3 North
  int32_t roundWind;
  int32_t afterKan;
  int32_t ippatsu;
  int32_t firstTurn;
  int32_t haitei;
  const int32_t *dora;    // indicator TileIds, -1 ended
  const int32_t *tiles;   // pre_te, 14 slots; slot 13 is the winning tile
  const int32_t *flags;   // naki_flag
  const int32_t *called;  // naki_flag2
  const int32_t *waits;   // the wait list of the last FindWaits
};

HandEvalContext &GetHandEvalContext();
// The decompositions of the last evaluation, ended by a record of type -1.
const HandDecomposition *GetHandDecompositions();
// Concealed tiles per kind and the pair candidates (0-ended) of the last shape test.
const int32_t *GetConcealedCounts();
const int32_t *GetPairCandidates();

int CheckAgariShape(HandEvalContext &context);  // SHAPE_*
int FindWaits(HandEvalContext &context);        // waiting kinds of slots 0-12
const int32_t *GetWaitList();                   // -1 ended
int DecomposeHand(HandEvalContext &context);    // records kept
int ComputeFu(HandEvalContext &context);        // decomposes, then fu of each record
int ScoreHand(HandEvalContext &context);        // ron of the best record, 0 for none
int EvaluateHand(HandEvalContext &context);     // ron value, 0 when no winning hand

// Fills the context's hand fields for seat 3 (the player) or 0 to 2 (a computer) from
// the mirror: 1, or 0 for any other seat, leaving the context alone.
int MahjongPrepareSeat(int seat);
// MahjongPrepareSeat, then EvaluateHand; 0 for a seat out of range.
int MahjongEvaluateSeat(int seat);
// Exports the context's result into the mirror's eleven result fields.
void MahjongGetYakuStat();
// Back to the state at process start: no evaluation made, no decomposition kept.
void MahjongClearEvaluation();
