// The snapshot mouse position in game coordinates, through the presentation's transforms.
#include "graphics/presentation.h"
#include "shell/input_state.h"

int32_t MouseGameX() { return ClientToPageX(Input().snapMouseX); }
int32_t MouseGameY() { return ClientToPageY(Input().snapMouseY); }
