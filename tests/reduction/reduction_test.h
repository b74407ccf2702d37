#pragma once
// Fixture of the reduction tests: a fresh store and column-window state, a fixed date for the
// history card, and a helper that puts a frame straight into Frame2D.

#include <functional>

#include "core/store.h"
#include "reduction/background.h"
#include "reduction/column_state.h"
#include "reduction/crunch.h"
#include "support/engine_test.h"

namespace tolmek::test {

class ReductionTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ResetColumnState();
    ResetBackground();
    SetDateTextProvider([] { return std::string("03-07-2024"); });
  }
  void TearDown() override {
    SetDateTextProvider({});
    EngineTest::TearDown();
  }

  // A rows x cols frame in slot 0 with Frame2D(r, c) = value(r, c).
  static void LoadFrame(int rows, int cols, const std::function<double(int, int)>& value) {
    NAxis1[0] = cols;
    NAxis2[0] = rows;
    for (int r = 1; r <= rows; ++r)
      for (int c = 1; c <= cols; ++c) Frame2D[r][c] = value(r, c);
  }

  static void SetRanges(int apLo, int apHi, int lo1, int hi1, int lo2, int hi2) {
    ApertureLo = static_cast<int16_t>(apLo);
    ApertureHi = static_cast<int16_t>(apHi);
    BgLo1 = static_cast<int16_t>(lo1);
    BgHi1 = static_cast<int16_t>(hi1);
    BgLo2 = static_cast<int16_t>(lo2);
    BgHi2 = static_cast<int16_t>(hi2);
  }
};

}  // namespace tolmek::test
