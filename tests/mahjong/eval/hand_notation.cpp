// Parsing of the compact hand notation into pre_te, naki_flag and naki_flag2.
#include "hand_notation.h"

#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <sstream>

#include "mahjong/mj_state.h"

namespace {
// Hand text becomes tile ids of kind * 10 + copy, with kinds 1-9, 11-19, 21-29 and 31-37 for the
// four suits and copies 0-3. ParseHand fills the slots from the left, melds first in text order,
// then the sorted concealed tiles, and puts the winning tile in slot 13. SetPlayerHand copies that
// result into the cleared mahjong state and then applies the situation words. Errors travel back
// as text, and an empty text means success.
int KindOf(char digit, char suit) {
  int n = digit - '0';
  switch (suit) {
    case 'm': return n == 0 ? 5 : n;
    case 'p': return n == 0 ? 15 : 10 + n;
    case 's': return n == 0 ? 25 : 20 + n;
    case 'z': return n >= 1 && n <= 7 ? 30 + n : -1;
    default: return -1;
  }
}

// Splits "123m45p" into (digit, suit) pairs.
bool Tiles(const std::string &text, std::vector<std::pair<char, char>> &out) {
  // Digits wait here until their suit letter arrives. A letter without digits or digits left over
  // at the end make the text invalid, while an empty text is valid and gives no pairs.
  std::string digits;
  for (char ch : text) {
    if (ch >= '0' && ch <= '9') {
      digits += ch;
    } else {
      if (digits.empty()) return false;
      for (char d : digits) out.push_back({d, ch});
      digits.clear();
    }
  }
  return digits.empty();
}
}  // namespace

NotatedHand ParseHand(const std::string &text) {
  NotatedHand h;
  for (int i = 0; i < 14; ++i) {
    h.tiles[i] = 600;
    h.flags[i] = h.called[i] = 0;
  }
  // One bit per copy of each kind, shared by melds, concealed tiles and the winning tile, so no id
  // is dealt twice.
  unsigned used[40] = {0};
  auto take = [&](int kind, bool red) -> int32_t {
    for (int k = 0; k < 4; ++k) {
      // Copy 0 is the red one: a red tile searches upwards from it and a plain tile downwards from
      // 3. "055p" gives 150, 153, 152, and a plain 5 gets copy 0 only as the last one free.
      int copy = red ? k : 3 - k;
      if (!(used[kind] & (1u << copy))) {
        used[kind] |= 1u << copy;
        return kind * 10 + copy;
      }
    }
    h.error = "more than four of a kind";
    return 600;
  };

  std::vector<int32_t> concealed;
  int slot = 0, win = -1;
  size_t i = 0;
  while (i < text.size() && h.error.empty()) {
    char open = text[i];
    if (open == '[' || open == '(') {
      size_t close = text.find(open == '[' ? ']' : ')', i);
      std::vector<std::pair<char, char>> t;
      // Each meld fills three slots, so a fourth may start at slot 9, but a fifth would start at
      // 12 and run past the array.
      if (close == std::string::npos || !Tiles(text.substr(i + 1, close - i - 1), t) || slot > 9) {
        h.error = "bad meld";
        break;
      }
      std::vector<int> kinds;
      for (auto &p : t) kinds.push_back(KindOf(p.first, p.second));
      bool same = std::all_of(kinds.begin(), kinds.end(), [&](int k) { return k == kinds[0]; });
      if (kinds.size() == 4 && same && kinds[0] > 0) {
        if (used[kinds[0]]) h.error = "kong of a kind already used";
        // A kong claims all four copies but fills only three slots, with copies 0 to 2, so the
        // 13-slot count still holds. Its flags, 5 for open and -1 for closed, carry the fact that
        // a fourth tile exists.
        used[kinds[0]] = 15;
        for (int j = 0; j < 3; ++j) {
          h.tiles[slot + j] = kinds[0] * 10 + j;
          h.flags[slot + j] = open == '[' ? 5 : -1;
        }
        if (open == '[') h.called[slot] = 1;
      } else if (open == '[' && kinds.size() == 3 && same && kinds[0] > 0) {
        for (int j = 0; j < 3; ++j) {
          h.tiles[slot + j] = take(kinds[0], t[j].first == '0');
          h.flags[slot + j] = 4;
        }
        h.called[slot] = 1;
      } else if (open == '[' && kinds.size() == 3 && kinds[0] > 0 && kinds[0] < 30 && kinds[1] == kinds[0] + 1 &&
                 kinds[2] == kinds[0] + 2) {
        // The kinds must rise by one in the order written, so "[321m]" is refused. Suits cannot
        // mix either, because 9m is kind 9 and 1p is kind 11. The flags 1, 2, 3 give the position
        // within the sequence.
        for (int j = 0; j < 3; ++j) {
          h.tiles[slot + j] = take(kinds[j], t[j].first == '0');
          h.flags[slot + j] = j + 1;
        }
        h.called[slot] = 1;
      } else {
        h.error = "bad meld";
      }
      slot += 3;
      i = close + 1;
      continue;
    }
    bool isWin = open == '+';
    if (isWin) ++i;
    size_t end = i;
    while (end < text.size() && strchr("[(+", text[end]) == nullptr) ++end;
    std::vector<std::pair<char, char>> t;
    if (!Tiles(text.substr(i, end - i), t) || (isWin && t.size() != 1)) {
      h.error = "bad tiles";
      break;
    }
    for (auto &p : t) {
      int kind = KindOf(p.first, p.second);
      if (kind <= 0) {
        h.error = "bad tile";
        break;
      }
      int32_t tile = take(kind, p.first == '0');
      if (isWin) {
        win = tile;
      } else {
        concealed.push_back(tile);
      }
    }
    i = end;
  }
  // The winning tile is not counted. "[555z]123m456p78s11z+9s" has 3 meld slots and 10 concealed
  // tiles, which makes 13.
  if (h.error.empty() && slot + concealed.size() != 13) h.error = "not 13 tiles before slot 13";
  if (!h.error.empty()) return h;
  std::sort(concealed.begin(), concealed.end());
  for (int32_t tile : concealed) h.tiles[slot++] = tile;
  if (win >= 0) h.tiles[13] = win;
  return h;
}

std::vector<int32_t> ParseTileList(const std::string &text) {
  std::vector<std::pair<char, char>> t;
  std::vector<int32_t> out;
  if (!Tiles(text, t)) return out;
  for (auto &p : t) out.push_back(KindOf(p.first, p.second) * 10);
  return out;
}

std::string SetPlayerHand(const std::string &hand, const std::string &situation) {
  NotatedHand h = ParseHand(hand);
  if (!h.error.empty()) return h.error + " in " + hand;
  // Reached only with a valid hand, so a parse error leaves the state as it was. The defaults
  // below must come before the word loop, which may override them.
  MahjongClearState();
  MahjongScriptState &s = MahjongState();
  memcpy(s.my_pre_te, h.tiles, sizeof h.tiles);
  memcpy(s.my_naki_flag, h.flags, sizeof h.flags);
  memcpy(s.my_naki_flag2, h.called, sizeof h.called);
  s.my_kaze = 1;
  s.dor_mode = 4;
  std::istringstream words(situation);
  std::string w;
  while (words >> w) {
    size_t eq = w.find('=');
    std::string key = w.substr(0, eq), value = eq == std::string::npos ? "" : w.substr(eq + 1);
    int n = atoi(value.c_str());
    if (key == "tsumo") s.is_tumo = 1;
    else if (key == "reach") s.my_is_reach = 1;
    else if (key == "double") s.my_is_reach = 2;
    else if (key == "ippatsu") s.my_reach_cyokugo = 1;
    else if (key == "tenho") s.is_tenho = 1;
    else if (key == "haitei") s.is_haitei = 1;
    else if (key == "rinshan") s.is_kan_cyokugo = 1;
    else if (key == "seat") s.my_kaze = n;
    else if (key == "round") s.ba_kaze = n;
    else if (key == "mode") s.dor_mode = n;
    else if (key == "conen") s.con_en = 1;
    else if (key == "kuitan") s.kuitan = 1;
    else if (key == "tumopin") s.tumopin = 1;
    else if (key == "uradora") s.uradora = 1;
    else if (key == "kandora") s.kandora = 1;
    else if (key == "akau") s.akau = 1;
    else if (key == "dora" || key == "ura") {
      std::vector<int32_t> list = ParseTileList(value);
      int32_t *dst = key == "dora" ? s.dora : s.dora_ura;
      if (list.size() > 12 || list.empty()) return "bad indicator list " + value;
      // All 12 entries are written: "dora=1m" gives 10 followed by eleven times -1.
      for (size_t j = 0; j < 12; ++j) dst[j] = j < list.size() ? list[j] : -1;
    } else {
      return "unknown word " + w;
    }
  }
  return "";
}
