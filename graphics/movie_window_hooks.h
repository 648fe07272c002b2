// The two places where the window's presentation meets a playing movie: the paint
// leaves the movie's rectangle alone, and every move or resize of the main window
// places the movie window again. Both do nothing until the movie player installs them.
#pragma once

struct MovieWindowHooks {
  void (*validateMovieRect)();
  void (*placeMovieWindow)();
};

void SetMovieWindowHooks(const MovieWindowHooks &hooks);
void ValidateMovieRect();
void PlaceMovieWindow();
