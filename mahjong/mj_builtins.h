// The mahjong built-ins: 28 entries of the dispatcher, each loading the mirror from the
// script variables, working on it and on the wall, storing it back and pushing one int.
// A call whose arguments are refused (no seat of this game, no tile, no room for a
// meld) pushes 0 and stores nothing.
#pragma once

void RegisterMahjongBuiltins();

// set_com_end hands the dealing of the computers' target hands to this routine, which
// works on the loaded mirror and the wall; without one it deals nothing (null removes it).
void MahjongSetTargetDealer(void (*deal)());

// Back to the state of a fresh process: the mirror, the wall and the last evaluation
// (for tests, which run many games in one process).
void MahjongResetEngineState();
