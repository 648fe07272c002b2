// Settlement of an exhaustive draw: every noten seat pays, every tenpai seat receives,
// in units of 100 points, by the number of players and of tenpai seats.
#include "mahjong/mj_seats.h"
#include "mahjong/mj_state.h"
#include "mahjong/mj_wall_play.h"

// Indexed by players - 2 and the number of tenpai seats.
static const int32_t kNotenPays[3][5] = {{0, 15, 0, 0, 0}, {0, 15, 30, 0, 0}, {0, 10, 15, 30, 0}};
static const int32_t kTenpaiGets[3][5] = {{0, 15, 0, 0, 0}, {0, 30, 15, 0, 0}, {0, 30, 15, 10, 0}};

// Scores are script ints: they wrap as the script's own arithmetic does.
int MahjongSettleExhaustiveDraw() {
  MahjongScriptState &s = MahjongState();
  int n = MahjongPlayers();
  if (n == 0) return -1;
  // Seats 0 to n - 2 are the computers; index n - 1 stands for the player.
  int tenpai[4];
  int32_t *score[4];
  int32_t wind[4];
  for (int i = 0; i < n - 1; ++i) {
    tenpai[i] = s.com_is_tenpai[i] != 0;
    score[i] = &s.com_score[i];
    wind[i] = s.com_kaze[i];
  }
  tenpai[n - 1] = MahjongSeatWaits(MJ_PLAYER_SEAT) != 0;
  score[n - 1] = &s.my_score;
  wind[n - 1] = s.my_kaze;

  int t = 0, dealerTenpai = 0;
  for (int i = 0; i < n; ++i) {
    t += tenpai[i];
    if (tenpai[i] && wind[i] == 0) dealerTenpai = 1;
  }
  for (int i = 0; i < n; ++i) {
    if (!tenpai[i]) {
      *score[i] = int32_t(uint32_t(*score[i]) - uint32_t(kNotenPays[n - 2][t]));
    } else if (s.in_suv == 0 && t < n) {
      *score[i] = int32_t(uint32_t(*score[i]) + uint32_t(kTenpaiGets[n - 2][t]));
    }
  }
  return dealerTenpai;
}
