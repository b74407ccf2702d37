/*
 * Pins the exact text returned by the fixed-point, exponent and zero-padding formatters and by the
 * extension stripper. The tests are independent calls with literal expected strings, so leading
 * blanks count as much as digits. Together they fix the fallbacks of FormatFixed: a shorter
 * fraction, then an exponent form, then asterisks.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/format.h"

using namespace tolmek;

TEST(FormatFixed, Examples) {
  struct Case { double x; int w, d; const char* out; };
  // Halves round upward, not away from zero: 874.5 gives 875 but -874.5 gives -874. Surplus
  // decimals are cut, not rounded again: 1234.568 with its sign blank needs nine places, so width
  // 8 leaves 1234.56.
  const Case cases[] = {
      {3, 6, 1, "   3.0"},
      {2.5, 6, 1, "   2.5"},
      {0, 6, 1, "   0.0"},
      {-0.25, 6, 2, "  -.25"},
      {2.499, 8, 2, "     2.5"},
      {1234.5678, 8, 3, " 1234.56"},
      {4012.3456, 10, 3, "  4012.346"},
      {1500000, 6, 1, " 0D+07"},
      {9500000, 6, 1, " 1D+07"},
      {5000, 6, 1, "5000.0"},
      {20, 6, 1, "  20.0"},
      {0.2, 6, 1, "    .2"},
      {-5.2, 6, 1, "  -5.2"},
      {1000, 7, 0, "   1000"},
      {874.5, 6, 0, "   875"},
      {-874.5, 6, 0, "  -874"},
      {123.45678, 8, 3, " 123.457"},
      {0.0005, 8, 3, "    .001"},
      {-0.0004, 8, 3, "       0"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatFixed(c.x, c.w, c.d), c.out) << c.x << " " << c.w << " " << c.d;
}

TEST(FormatFixed, NeverCutsDigitsBeforeThePoint) {
  // The cut would show 1234567: the exponent form is shown instead.
  EXPECT_EQ(FormatFixed(12345678.0004, 8, 3), " .12D+08");
  // An exponent short form is never cut into a different number.
  EXPECT_EQ(FormatFixed(1.5e15, 7, 1), " .2D+16");
  EXPECT_EQ(FormatFixed(1.5e15, 8, 1), " 1.5E+15");
}

// The width is not a hard limit: -Inf takes four places in a width of 3, and 1.0D+300 takes eight
// in a width of 7.
TEST(FormatFixed, NarrowWidthsAndNonFiniteValuesAreDefined) {
  EXPECT_EQ(FormatFixed(3, 4, 1), " 3.0");
  EXPECT_EQ(FormatFixed(123456, 4, 1), "****");
  EXPECT_EQ(FormatFixed(123456, 0, 0), "");
  EXPECT_EQ(FormatFixed(std::nan(""), 6, 1), "   NaN");
  EXPECT_EQ(FormatFixed(std::numeric_limits<double>::infinity(), 6, 1), "   Inf");
  EXPECT_EQ(FormatFixed(-std::numeric_limits<double>::infinity(), 3, 1), "-Inf");
  // An exponent short form without a point is taken as a whole number.
  EXPECT_EQ(FormatFixed(1e300, 8, 1), "1E+300.0");
  EXPECT_EQ(FormatFixed(1e300, 7, 1), "1.0D+300");
}

// The mantissa normally lies below one, so 0.00123 is .1230 times ten to the -2, yet 1000 comes
// out as 1.000D+03.
TEST(FormatExpD, Examples) {
  EXPECT_EQ(FormatExpD(0, 10, 4), " .0000D+00");
  EXPECT_EQ(FormatExpD(0.00123, 10, 4), " .1230D-02");
  EXPECT_EQ(FormatExpD(1500000, 6, 5), " 0D+07");  // d lowered to w - 6
  EXPECT_EQ(FormatExpD(-0.00123, 10, 4), "-.1230D-02");
  EXPECT_EQ(FormatExpD(1000, 9, 3), "1.000D+03");
}

// The width is a minimum: 123 in width 2 keeps its three digits.
TEST(PadIntLeft, Examples) {
  EXPECT_EQ(PadIntLeft(5, 2, "0"), "05");
  EXPECT_EQ(PadIntLeft(123, 2, "0"), "123");
  EXPECT_EQ(PadIntLeft(7, 4, " "), "   7");
}

TEST(StripExtension, Examples) {
  struct Case { const char* in; const char* out; };
  const Case cases[] = {{"star.2012.fits", "star.2012"}, {"star", "star"}, {".fits", ""},
                        {"star12.fits", "star12"}, {"m.31.fits", "m.31"}, {"a.", "a"}};
  for (const auto& c : cases) {
    EXPECT_EQ(StripExtension(c.in), c.out);
    // Old text in the output string must be replaced, even when the result is empty as for
    // ".fits".
    std::string r = "junk";
    StripExtensionFwd(c.in, r);
    EXPECT_EQ(r, c.out);
  }
}
