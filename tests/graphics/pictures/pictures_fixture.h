// Shared set-up of the picture tests: the fixture data folder "game" with its archive
// and loose groups mounted, an empty picture cache and fresh readers for every test.
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "graphics/page.h"

struct Pictures : ::testing::Test {
  static void SetUpTestSuite();
  void SetUp() override;
  void TearDown() override;
};

std::string GamePath(const char *name);  // the file in the data folder
// FindPictureFile's answer: the name found, or "-" + the bare name when nothing is.
std::string Found(const char *name);
std::array<int, 3> Pixel(const PageRecord *page, int x, int y);  // blue, green, red (8-bit: palette)
int Index(const PageRecord *page, int x, int y);                 // 8-bit pages
int BoxCount(const char *kind);
