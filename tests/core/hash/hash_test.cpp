// Name hashes and the random generator against their fixed check values.
#include <gtest/gtest.h>

#include "core/util/crc.h"
#include "core/util/random.h"

TEST(NameHash, CheckValues) {
  EXPECT_EQ(Crc32String("abc"), 0x352441C2u);
  EXPECT_EQ(Crc32String("123456789"), 0xCBF43926u);
  EXPECT_EQ(Crc32String(""), 0u);
  EXPECT_EQ(Crc64String("abc"), 0xE11E20057089DB01ull);
  EXPECT_EQ(Crc64String("123456789"), 0xB86883E6FA710A9Full);
  EXPECT_EQ(Crc64String(""), 0ull);
  EXPECT_NE(Crc32String("ABC"), Crc32String("abc"));
  EXPECT_NE(Crc64String("ABC"), Crc64String("abc"));
}

TEST(NameHash, CompileTimeKeyEqualsRuntime) {
  static_assert(Crc32Const("123456789") == 0xCBF43926u, "compile-time CRC-32");
  EXPECT_EQ(Crc32Const("$wait@DORVAK_INTER"), Crc32String("$wait@DORVAK_INTER"));
  // Double-byte characters hash byte by byte as unsigned values.
  EXPECT_EQ(Crc32Const("表示"), Crc32String("表示"));
  EXPECT_EQ(Crc32Bytes("表示", 4), Crc32String("表示"));
}

TEST(Random, ClassicSequence) {
  RandSeed(1);
  // The C runtime's rand() after srand(1).
  const int expected[] = {41, 18467, 6334, 26500, 19169};
  for (int v : expected) EXPECT_EQ(RandNext(), v);
  RandSeed(12345);
  int a = RandNext();
  RandSeed(12345);
  EXPECT_EQ(RandNext(), a);
}
