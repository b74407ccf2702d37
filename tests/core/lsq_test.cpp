/*
 * Checks the least-squares fits for powers 1 to 5 and the linear solver, first against exact data
 * and then against numpy. Points are counted from 1, so element 0 of each array is filler that a
 * fit must not read into its sums. Coefficients come back lowest power first, which is why the
 * checks evaluate them from the highest index down. A fit that returns false must leave its
 * coefficients as they were.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <sstream>
#include <vector>

#include "core/lsq.h"
#include "support/referee.h"
#include "support/tempdir.h"

using namespace tolmek;
using namespace tolmek::test;

TEST(FitLine, ExactLine) {
  // Points 1 to 3 are (1,1), (2,3), (3,5), which lie on y = 2x - 1. Element 0 is off that line, so
  // a fit starting at 0 would give other coefficients.
  double x[] = {0, 1, 2, 3}, y[] = {0, 1, 3, 5};
  // r starts at -1 so that the expected 0 for an exact line can only come from the fit.
  double a = 0, b = 0, r = -1;
  ASSERT_TRUE(FitLine(x, y, 1, 3, a, b, r));
  EXPECT_DOUBLE_EQ(a, -1);
  EXPECT_DOUBLE_EQ(b, 2);
  EXPECT_DOUBLE_EQ(r, 0);
}

TEST(FitPoly2, ExactParabola) {
  // Points 1 to 3 lie on y = 1 + x * x; element 0 repeats x = 0 with another y and would spoil the
  // fit if it were used.
  double x[] = {0, 0, 1, 2}, y[] = {0, 1, 2, 5};
  double a, b, c;
  ASSERT_TRUE(FitPoly2(x, y, 1, 3, a, b, c));
  EXPECT_NEAR(a, 1, 1e-12);
  EXPECT_NEAR(b, 0, 1e-12);
  EXPECT_NEAR(c, 1, 1e-12);
}

// A polynomial of the fit's own power, sampled at pixels up to 3000, comes back as pixel
// coefficients (not those of x/1000).
TEST(FitPoly, ReproducesItsOwnPowerOnPixels) {
  const double coef[6] = {120.0, 0.8, -3e-4, 2e-8, -4e-12, 5e-16};
  for (int k = 3; k <= 5; ++k) {
    std::vector<double> x(3001), y(3001);
    int n = 0;
    // Gives 82 samples, from pixel 1 to pixel 2998, stored from index 1.
    for (int p = 1; p <= 3000; p += 37) {
      ++n;
      x[n] = p;
      double v = 0;
      // Horner's scheme, highest power first; only coefficients 0 to k take part, so each k has
      // its own exact polynomial.
      for (int m = k; m >= 0; --m) v = v * p + coef[m];
      y[n] = v;
    }
    double a[6] = {};
    bool ok = k == 3 ? FitPoly3(x.data(), y.data(), n, a)
                     : k == 4 ? FitPoly4(x.data(), y.data(), n, a) : FitPoly5(x.data(), y.data(), n, a);
    ASSERT_TRUE(ok) << k;
    // Every pixel is compared, not just the sampled ones, so an error between the samples shows as
    // well.
    for (int p = 1; p <= 3000; p += 1) {
      double want = 0, got = 0;
      for (int m = k; m >= 0; --m) {
        want = want * p + coef[m];
        got = got * p + a[m];
      }
      ASSERT_NEAR(got, want, 1e-7 * 1000) << "power " << k << " pixel " << p;
    }
  }
}

TEST(FitPoly, DegenerateInputsFailAndLeaveOutputs) {
  // All six abscissae are 5, so neither a slope nor a parabola is determined.
  double x[] = {0, 5, 5, 5, 5, 5, 5}, y[] = {0, 1, 2, 3, 4, 5, 6};
  double a = 7, b = 8, r = 9, c = 10;
  EXPECT_FALSE(FitLine(x, y, 1, 6, a, b, r));
  EXPECT_FALSE(FitLine(x, y, 1, 1, a, b, r));
  EXPECT_FALSE(FitPoly2(x, y, 1, 6, a, b, c));
  EXPECT_EQ(a, 7);
  EXPECT_EQ(b, 8);
  EXPECT_EQ(c, 10);
  // Six points but only x = 1 and x = 2: enough for a line, too few for a parabola. What counts is
  // the number of distinct abscissae, not of points.
  double x2[] = {0, 1, 2, 1, 2, 1, 2};  // two distinct abscissae
  EXPECT_TRUE(FitLine(x2, y, 1, 6, a, b, r));
  EXPECT_FALSE(FitPoly2(x2, y, 1, 6, a, b, c));
  double co[6] = {1, 2, 3, 4, 5, 6};
  double x3[] = {0, 1, 2, 3, 1, 2, 3};  // three distinct: too few for power 3
  EXPECT_FALSE(FitPoly3(x3, y, 6, co));
  EXPECT_FALSE(FitPoly4(x3, y, 6, co));
  EXPECT_FALSE(FitPoly5(x3, y, 6, co));
  EXPECT_FALSE(FitPoly5(x3, y, 2, co));
  for (int m = 0; m < 6; ++m) EXPECT_EQ(co[m], m + 1);
  double nanx[] = {0, 1, 2, NAN, 4}, ny[] = {0, 1, 2, 3, 4};
  // The successful line fit above has overwritten a, so it is set again before checking that a NaN
  // abscissa leaves it alone.
  a = 7;
  EXPECT_FALSE(FitLine(nanx, ny, 1, 4, a, b, r));
  EXPECT_EQ(a, 7);
}

TEST(SolveLinearSystem, PivotsOnTheUpperOfEqualMagnitudes) {
  // Rows 2 and 3 share the largest magnitude in column 1: row 2 becomes the pivot row.
  FitMatrix m = {};
  // The right-hand side sits in column n + 1 and is replaced by the solution. These rows are x + y
  // + z = 6, -4x + y = -2 and 4x + z = 7, solved by 1, 2, 3.
  m[1][1] = 1; m[1][2] = 1; m[1][3] = 1; m[1][4] = 6;
  m[2][1] = -4; m[2][2] = 1; m[2][3] = 0; m[2][4] = -2;
  m[3][1] = 4; m[3][2] = 0; m[3][3] = 1; m[3][4] = 7;
  ASSERT_TRUE(SolveLinearSystem(m, 3));
  EXPECT_NEAR(m[1][4], 1, 1e-12);
  EXPECT_NEAR(m[2][4], 2, 1e-12);
  EXPECT_NEAR(m[3][4], 3, 1e-12);
  // After the first step row 1 holds the old row 2 divided by its pivot.
  FitMatrix w = {};
  w[1][1] = 1; w[1][2] = 1; w[1][3] = 3;
  w[2][1] = -1; w[2][2] = 1; w[2][3] = 1;
  ASSERT_TRUE(SolveLinearSystem(w, 2));
  EXPECT_NEAR(w[1][3], 1, 1e-12);
  EXPECT_NEAR(w[2][3], 2, 1e-12);
  FitMatrix s = {};
  // Row 2 is twice row 1, so no pivot is left for the second column and the solver must report
  // failure.
  s[1][1] = 1; s[1][2] = 2; s[1][3] = 3;
  s[2][1] = 2; s[2][2] = 4; s[2][3] = 6;
  EXPECT_FALSE(SolveLinearSystem(s, 2));
}

// numpy.polyfit as the referee: noisy points over pixels 1 to 3000, every power.
TEST(FitPoly, AgreesWithNumpyPolyfit) {
  REQUIRE_PYTHON("numpy");
  TempDir dir;
  std::mt19937_64 rng(12345);
  std::normal_distribution<double> noise(0.0, 25.0);
  const int n = 3000;
  std::vector<double> x(n + 1), y(n + 1);
  std::ostringstream text;
  // Seventeen significant digits carry a double through text unchanged, so numpy fits the very
  // same points.
  text.precision(17);
  for (int i = 1; i <= n; ++i) {
    x[i] = i;
    double u = i / 3000.0;
    y[i] = 5000 + 1200 * u - 2500 * u * u + 900 * std::sin(4 * u) + noise(rng);
    text << x[i] << ' ' << y[i] << '\n';
  }
  WriteFile(dir.File("pts.txt"), text.str());
  // polyfit returns the highest power first; the script reverses that to match a[0], a[1] and so
  // on, and prints one line for each power.
  const char* script =
      "import sys, numpy as np\n"
      "d = np.loadtxt(sys.argv[1])\n"
      "for k in range(1, 6):\n"
      "    c = np.polyfit(d[:,0], d[:,1], k)[::-1]\n"
      "    print(' '.join(repr(float(v)) for v in c))\n";
  std::string out;
  ASSERT_EQ(RunPython(script, {dir.File("pts.txt")}, &out), 0);
  std::istringstream lines(out);
  for (int k = 1; k <= 5; ++k) {
    std::string line;
    std::getline(lines, line);
    std::istringstream in(line);
    double ref[6] = {};
    for (int m = 0; m <= k; ++m) in >> ref[m];
    double a[6] = {};
    double r = 0;
    bool ok = false;
    switch (k) {
      case 1: ok = FitLine(x.data(), y.data(), 1, n, a[0], a[1], r); break;
      case 2: ok = FitPoly2(x.data(), y.data(), 1, n, a[0], a[1], a[2]); break;
      case 3: ok = FitPoly3(x.data(), y.data(), n, a); break;
      case 4: ok = FitPoly4(x.data(), y.data(), n, a); break;
      case 5: ok = FitPoly5(x.data(), y.data(), n, a); break;
    }
    ASSERT_TRUE(ok) << k;
    double worst = 0;
    for (int i = 1; i <= n; ++i) {
      double f = 0, g = 0;
      for (int m = k; m >= 0; --m) {
        f = f * x[i] + a[m];
        g = g * x[i] + ref[m];
      }
      // The difference is relative to the numpy curve, whose values here stay in the thousands, so
      // the divisor does not come near zero.
      worst = std::max(worst, std::fabs(f - g) / std::fabs(g));
    }
    EXPECT_LT(worst, 1e-9) << "power " << k;
  }
}
