// Compact hands for the mahjong tests. Tiles are digits followed by their suit: m
// characters, p circles, s bamboo, z honours (1-4 East to North, 5 白, 6 発, 7 中); 0 is
// a red 5. "[123m]" is a chi, "[555p]" a pon, "[5555p]" an open kong, "(1111z)" a
// closed kong; the other tiles are concealed, and "+" marks the tile for slot 13
// (without it slot 13 is empty). Example: "[555z]123m456p78s11z+9s".
#pragma once
#include <stdint.h>

#include <string>
#include <vector>

struct NotatedHand {
  int32_t tiles[14];
  int32_t flags[14];
  int32_t called[14];
  std::string error;  // empty when the text was a valid hand
};

NotatedHand ParseHand(const std::string &text);
// Tiles of a list such as "19s4z" as TileIds kind * 10.
std::vector<int32_t> ParseTileList(const std::string &text);

// Puts a hand and the situation words into the player's side of the cleared mirror:
// "tsumo", "reach", "double", "ippatsu", "tenho", "haitei", "rinshan", "seat=N" (the
// player's wind, default 1), "round=N" (default 0), "mode=N" (default 4), "conen" with
// "kuitan" "tumopin" "uradora" "kandora" "akau", "dora=<tiles>", "ura=<tiles>".
// Returns the parse error, or an empty text.
std::string SetPlayerHand(const std::string &hand, const std::string &situation);
