// The movie player's window hooks as installed, empty until then.
#include "graphics/movie_window_hooks.h"

static MovieWindowHooks g_hooks;

void SetMovieWindowHooks(const MovieWindowHooks &hooks) { g_hooks = hooks; }
void ValidateMovieRect() {
  if (g_hooks.validateMovieRect) g_hooks.validateMovieRect();
}
void PlaceMovieWindow() {
  if (g_hooks.placeMovieWindow) g_hooks.placeMovieWindow();
}
