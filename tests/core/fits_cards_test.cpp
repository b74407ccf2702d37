// Whether a card's value text reads back as the number it was made from.
#include "core/fits_cards.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <limits>

using namespace tolmek;

namespace {

TEST(ReadsBackAs, WholeNumbersWithinOneUnitOfTheLastDigit) {
  const struct {
    const char* text;
    double x;
    bool reads;
  } cases[] = {
      {"6562.800", 6562.8, true},
      {"6000", 6000.00005, true},          // a whole result is written without a point
      {"1234568.3", 1234568.3915, true},   // cut, not rounded: 0.0915 off, within one unit
      {"1234568.3", 1234568.41, false},    // more than one unit off
      {"-.4567000", -0.4567, true},
      {".50000D-04", 5e-5, true},
      {".50000D-04", 5.2e-5, false},
      {"1.5E+15", 1.5e15 + 0.5, true},
      {"1.5E+1500", 1.5e15, false},        // beyond the range of a real
      {".17977D+309", DBL_MAX, false},     // rounded past the largest real
      {"5E-05.000", 5e-5, false},          // decimals after the exponent: no number
      {"1.5e+15", 1.5e15, false},          // FITS exponents are upper case
      {"Inf", std::numeric_limits<double>::infinity(), false},
      {"", 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(fits::ReadsBackAs(c.text, c.x), c.reads);
  }
}

}  // namespace
