// The fast steps of the instruction loop (script_fast.cpp): ordinary int arithmetic,
// local loads and stores, jumps and branches, run in one tight loop.
#pragma once

// Runs the current thread's instructions from its frame's code pointer while each is
// one the fast loop does itself with its checks passed; stops before the first other
// one (which the plain handler then runs) with the frame's code and stack pointers
// brought up to date. Never changes the run state.
void RunFastSteps();
