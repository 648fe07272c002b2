// An empty program of the same tool chain and link options as the engine: the anchor of
// the start-up figure (how long Wine takes to start and end any program here).
#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) { return 0; }
