// The interpreter's host calls for the fuzz harnesses: a clock that each sleep moves
// on, and boxes answered with Retry a bounded number of times per input; after that,
// and for every box that ends the program, the program ends by throwing FuzzProgramEnd
// to the harness, which then starts the next input afresh. Allocation is refused past
// a live heap of 64 MiB, as memory runs out in the 32-bit engine.
#pragma once

struct FuzzProgramEnd {
  int code;
};

void FuzzHostBegin();  // a new input: the box count starts again
