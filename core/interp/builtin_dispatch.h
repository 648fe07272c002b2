// The built-in dispatcher: instruction 0x834 (result kept) and 0x835 (result
// discarded) with a u32 key and an i16 argument count.
#pragma once

void CallBuiltin(int discard);
