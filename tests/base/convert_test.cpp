/*
 * Pins down how numbers are rounded, parsed and written as text, mostly through tables of an input
 * and its exact expected result. Rounding saturates at the limits of the result type, parsing
 * takes the longest numeric start of a text, and the text forms are compared character by
 * character, blanks included. The last test changes the process-wide locale and puts it back, so
 * the tests after it still run with a decimal point.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "base/convert.h"

using namespace tolmek;

TEST(CInt, RoundsHalvesToEvenAndSaturates) {
  struct Case { double in; int out; };
  // The results stop at the 16-bit limits: 32767.4 rounds to 32767 by itself, while 32767.5 would
  // round to 32768 and is held at 32767. NaN gives 0.
  const Case cases[] = {
      {0.5, 0},     {1.5, 2},      {2.5, 2},        {-0.5, 0},      {-1.5, -2},     {-2.5, -2},
      {49.5, 50},   {48.5, 48},    {874.5, 874},    {0.49999, 0},   {-0.51, -1},    {32767.4, 32767},
      {32767.5, 32767}, {99999, 32767}, {-32768.4, -32768}, {-1e300, -32768}, {1e300, 32767},
      {std::numeric_limits<double>::infinity(), 32767}, {std::numeric_limits<double>::quiet_NaN(), 0},
  };
  for (const auto& c : cases) EXPECT_EQ(CInt(c.in), c.out) << c.in;
}

TEST(CInt, LongFormAndTruncations) {
  EXPECT_EQ(CLng(2.5), 2);
  EXPECT_EQ(CLng(1.5), 2);
  EXPECT_EQ(CLng(-2147483648.0), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(CLng(3e9), std::numeric_limits<int32_t>::max());
  // Fix cuts toward zero and Int goes down to the next lower whole number, so they differ only
  // below zero: -2.7 gives -2, but -2.2 gives -3.
  EXPECT_EQ(Fix(-2.7), -2);
  EXPECT_EQ(Fix(2.7), 2);
  EXPECT_EQ(Int(-2.2), -3);
  EXPECT_EQ(Int(2.9), 2);
}

TEST(Val, TakesTheLeadingNumericText) {
  struct Case { const char* in; double out; };
  // D works as an exponent letter like E, and an exponent without digits is dropped, so "3E+" is
  // 3. Too large a number becomes the largest finite double, not infinity.
  const Case cases[] = {
      {"1405abc", 1405}, {"", 0},          {"abc", 0},       {"  42", 42},     {"-7", -7},
      {"+3.25", 3.25},   {".5", 0.5},      {"-.25", -0.25},  {"49.5", 49.5},   {"1E3", 1000},
      {"2.5e-2x", 0.025}, {"1D2", 100},    {"1d+2", 100},    {"3E", 3},        {"3E+", 3},
      {"1.2.3", 1.2},    {"\t9", 9},       {"-", 0},         {".", 0},         {"12 34", 12},
      {"99999", 99999},  {"4046.56", 4046.56}, {"1e999", std::numeric_limits<double>::max()},
      {"-1e999", -std::numeric_limits<double>::max()}, {"1e-999", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(Val(c.in), c.out) << '"' << c.in << '"';
}

TEST(TextForm, GeneralNumberFormat) {
  struct Case { double in; const char* out; };
  // A blank stands where a minus sign would, and no zero precedes the point. Fifteen significant
  // digits are kept, which turns 0.1 + 0.2 into .3; 1e15 would need sixteen and switches to an
  // exponent.
  const Case cases[] = {
      {0, " 0"},
      {-0.0, " 0"},
      {7, " 7"},
      {20, " 20"},
      {-3, "-3"},
      {0.5, " .5"},
      {-0.25, "-.25"},
      {10.5, " 10.5"},
      {0.1 + 0.2, " .3"},
      {1.0 / 3.0, " .333333333333333"},
      {2.0 / 3.0, " .666666666666667"},
      {1234.5678, " 1234.5678"},
      {123456789012345.0, " 123456789012345"},
      {1e15, " 1E+15"},
      {1.5e15, " 1.5E+15"},
      {0.0001, " .0001"},
      {0.00001, " 1E-05"},
      {-0.000015, "-1.5E-05"},
      {1e100, " 1E+100"},
      {1500000, " 1500000"},
      {3300, " 3300"},
      {std::pow(2.0, -149), " 1.40129846432482E-45"},
  };
  for (const auto& c : cases) EXPECT_EQ(TextForm(c.in), c.out) << c.in;
}

TEST(TextForm, SinglePrecisionShowsSevenDigits) {
  EXPECT_EQ(TextFormSingle(0.2f), " .2");
  EXPECT_EQ(TextFormSingle(0.05f), " .05");
  EXPECT_EQ(TextFormSingle(500.0f), " 500");
  EXPECT_EQ(TextFormSingle(1.0f / 3.0f), " .3333333");
  EXPECT_EQ(TextFormSingle(1234567.0f), " 1234567");
  EXPECT_EQ(TextFormSingle(12345678.0f), " 1.234568E+07");
  EXPECT_EQ(TextFormSingle(-0.1f), "-.1");
}

TEST(TextForm, PrintAndTrimmedForms) {
  EXPECT_EQ(PrintForm(7), " 7 ");
  EXPECT_EQ(PrintForm(-0.25), "-.25 ");
  EXPECT_EQ(TrimmedTextForm(1397), "1397");
  EXPECT_EQ(TrimmedTextForm(-5), "-5");
}

// Qt's application object calls setlocale(LC_ALL, "") from the user's environment; numbers
// must still be written and read with ".".
TEST(TextForm, IndependentOfTheUsersLocale) {
  setenv("LOCPATH", TOLMEK_TEST_LOCALE_DIR, 1);
  setenv("LC_ALL", "de_DE.UTF-8", 1);
  if (!std::setlocale(LC_ALL, "")) GTEST_SKIP() << "German locale not available";
  // Without a decimal comma really in force, the checks below would pass without proving anything.
  ASSERT_STREQ(std::localeconv()->decimal_point, ",");
  EXPECT_EQ(TextForm(0.5), " .5");
  EXPECT_EQ(TextForm(1234.5678), " 1234.5678");
  EXPECT_EQ(TextFormSingle(0.25f), " .25");
  EXPECT_EQ(PrintForm(-2.5), "-2.5 ");
  EXPECT_EQ(Val("3.75"), 3.75);
  // The comma ends the number even in a locale that uses it as the decimal sign.
  EXPECT_EQ(Val("3,75"), 3);
  std::setlocale(LC_ALL, "C");
  unsetenv("LC_ALL");
}
