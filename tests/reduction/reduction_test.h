#pragma once
// Fixture of the reduction tests: a fresh store and a helper that puts a frame straight into
// Frame2D.

#include <functional>

#include "core/store.h"
#include "support/engine_test.h"

namespace tolmek::test {

class ReductionTest : public EngineTest {
 protected:
  // A rows x cols frame in slot 0 with Frame2D(r, c) = value(r, c).
  static void LoadFrame(int rows, int cols, const std::function<double(int, int)>& value) {
    NAxis1[0] = cols;
    NAxis2[0] = rows;
    for (int r = 1; r <= rows; ++r)
      for (int c = 1; c <= cols; ++c) Frame2D[r][c] = value(r, c);
  }
};

}  // namespace tolmek::test
