// The engine's start routine offers the mahjong built-ins: dvrun plays the short hand
// of the fixture and prints its variables.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/test_files.h"

namespace {

// Runs dvrun as a child process in the "game" folder and checks the variables it prints. The
// output identifies variables by hash, so the test joins it with names.txt to look them up by
// name. Numbers then turns a printed array into integers, dropping everything up to the first
// colon: "1,1,3:3,0,1" gives 3, 0, 1.
std::vector<int32_t> Numbers(const std::string &text) {
  std::vector<int32_t> out;
  std::string list = text.substr(text.find(':') == std::string::npos ? 0 : text.find(':') + 1);
  std::istringstream in(list);
  std::string n;
  while (std::getline(in, n, ',')) out.push_back(std::stoi(n));
  return out;
}

TEST(MahjongDvrun, ShortHandThroughTheEngine) {
  ChildResult r = RunChild(DVRUN_EXE, "", "game");
  ASSERT_EQ(r.code, 0u) << r.err;
  EXPECT_EQ(r.err, "");
  std::map<std::string, std::string> byHash;  // hash -> printed value
  std::istringstream lines(r.out);
  std::string scope, hash, type, value;
  while (lines >> scope >> hash >> type >> value) byHash[hash] = value;
  std::map<std::string, std::string> vars;
  std::istringstream names(ReadWholeFile("game/names.txt"));
  // A hash that was not printed yields an empty value, which fails the checks below.
  std::string name;
  while (names >> name >> hash) vars[name] = byHash[hash];

  EXPECT_EQ(vars["@M_pi_tumo_nokori"], "70");
  EXPECT_EQ(vars["@M_my_kaze"], "2");
  EXPECT_EQ(vars["@M_com_kaze#"], "1,1,3:3,0,1");
  std::vector<int32_t> hand = Numbers(vars["@M_my_pre_te#"]);
  ASSERT_EQ(hand.size(), 14u);
  EXPECT_EQ(hand[13], 600);
  std::vector<int32_t> out(hand.begin(), hand.begin() + 13);
  out.push_back(Numbers(vars["@M_dora#"])[0]);
  out.push_back(Numbers(vars["@M_dora_ura#"])[0]);
  for (const char *v : {"@g_draw0", "@g_draw1", "@g_com0_0", "@g_com1_1", "@g_com2_1", "@g_tumo"}) {
    out.push_back(std::stoi(vars[v]));
  }
  // The tens digit may not be 0: 153 passes, 305 and the empty mark 600 do not.
  for (int32_t t : out) EXPECT_TRUE(t >= 10 && t < 380 && t / 10 % 10 != 0) << t;
  EXPECT_EQ(std::set<int32_t>(out.begin(), out.end()).size(), out.size());
}

}  // namespace
