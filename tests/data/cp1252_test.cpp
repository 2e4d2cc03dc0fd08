/*
 * Checks the windows-1252 conversions: a lossless round trip of all 256 bytes, accented letters
 * and punctuation, replacement of unmappable characters, and pass-through of malformed UTF-8.
 */
#include "data/cp1252.h"

#include <gtest/gtest.h>

namespace kalmoro::data {
namespace {

TEST(Cp1252, EveryByteSurvivesARoundTrip) {
  std::string todos;
  for (int b = 0; b < 256; ++b) todos += static_cast<char>(b);
  EXPECT_EQ(Utf8ParaCp1252(Cp1252ParaUtf8(todos)), todos);
}

TEST(Cp1252, ConvertsPortugueseAndPunctuation) {
  EXPECT_EQ(Utf8ParaCp1252("Ação €“”"), "A\xE7\xE3o \x80\x93\x94");
  EXPECT_EQ(Cp1252ParaUtf8("A\xE7\xE3o \x80"), "Ação €");
}

TEST(Cp1252, CharacterOutsideTheCodePageBecomesQuestionMark) {
  EXPECT_EQ(Utf8ParaCp1252("漢x"), "?x");
}

TEST(Cp1252, InvalidUtf8PassesAsBytes) {
  // A lone 0xE7 between ASCII letters, or a lead byte with nothing after it, is copied unchanged
  // rather than replaced.
  EXPECT_EQ(Utf8ParaCp1252("a\xE7z"), "a\xE7z");
  EXPECT_EQ(Utf8ParaCp1252("\xC3"), "\xC3");
}

}  // namespace
}  // namespace kalmoro::data
