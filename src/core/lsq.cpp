/*
 * Fits straight lines and polynomials of degree 2 to 5 by least squares, and solves the linear
 * systems that the higher degrees need. FitLine and FitPoly2 solve their normal equations in
 * closed form from sums over a range of points; degrees 3 to 5 share FitPolyK, which builds an
 * augmented matrix and hands it to SolveLinearSystem. Each fit first checks through HasDistinct
 * that the abscissae suffice, then works in locals and copies them to the caller's arguments only
 * after AllFinite has passed.
 */
#include "core/lsq.h"

#include <cmath>

namespace tolmek {

namespace {

// True when x[first..last] holds at least `need` different values.
bool HasDistinct(const double x[], int first, int last, int need) {
  // Six places are enough: counting stops at `need`, which is at most 6 (K + 1 for the fifth
  // degree).
  double seen[6];
  int count = 0;
  for (int i = first; i <= last && count < need; ++i) {
    bool known = false;
    for (int k = 0; k < count; ++k)
      if (seen[k] == x[i]) known = true;
    if (!known) seen[count++] = x[i];
  }
  return count >= need;
}

bool AllFinite(const double* v, int n) {
  for (int i = 0; i < n; ++i)
    if (!std::isfinite(v[i])) return false;
  return true;
}

// x^m from x, x^2 and x^3 as the fits form it: powers of x^3 times x or x^2.
double PowerOf(double x, double x2, double x3, int m) {
  double p = 1.0;
  for (int k = 0; k < m / 3; ++k) p *= x3;
  if (m % 3 == 1) p *= x;
  if (m % 3 == 2) p *= x2;
  return p;
}

template <int K>
bool FitPolyK(const double x[], const double y[], int n, double a[K + 1]) {
  if (n < K + 1 || !HasDistinct(x, 1, n, K + 1)) return false;
  double S[2 * K + 1] = {};
  double T[K + 1] = {};
  for (int i = 1; i <= n; ++i) {
    double xi = x[i], x2 = xi * xi, x3 = x2 * xi;
    double pw[2 * K + 1];
    pw[0] = 1.0;
    pw[1] = xi;
    pw[2] = x2;
    pw[3] = x3;
    for (int m = 4; m <= 2 * K; ++m) pw[m] = PowerOf(xi, x2, x3, m);
    for (int m = 1; m <= 2 * K; ++m) S[m] += pw[m];
    for (int m = 0; m <= K; ++m) T[m] += y[i] * pw[m];
  }
  // Dividing the sums by s^m amounts to fitting in x / 1000, which keeps the high powers moderate:
  // x = 2000 then adds 2^10 = 1024 to S[10] instead of about 1E33.
  const double s = K >= 4 ? 1000.0 : 1.0;
  double sp[2 * K + 1];
  sp[0] = 1.0;
  for (int m = 1; m <= 2 * K; ++m) sp[m] = sp[m - 1] * s;
  for (int m = 1; m <= 2 * K; ++m) S[m] /= sp[m];
  for (int m = 1; m <= K; ++m) T[m] /= sp[m];
  S[0] = n;

  FitMatrix M = {};
  for (int r = 1; r <= K + 1; ++r) {
    for (int c = 1; c <= K + 1; ++c) M[r][c] = S[r + c - 2];
    M[r][K + 2] = T[r - 1];
  }
  if (!SolveLinearSystem(M, K + 1)) return false;
  double out[K + 1];
  // The solved coefficient belongs to (x / s)^m, so it is divided by s^m to apply to x^m.
  for (int m = 0; m <= K; ++m) out[m] = M[m + 1][K + 2] / sp[m];
  if (!AllFinite(out, K + 1)) return false;
  for (int m = 0; m <= K; ++m) a[m] = out[m];
  return true;
}

}  // namespace

bool FitLine(const double x[], const double y[], int first, int last, double& a, double& b, double& ssr) {
  if (last - first + 1 < 2 || !HasDistinct(x, first, last, 2)) return false;
  double n = last - first + 1;
  double Sx = 0, Sxx = 0, Sy = 0, Sxy = 0;
  for (int i = first; i <= last; ++i) {
    Sx += x[i];
    Sxx += x[i] * x[i];
    Sy += y[i];
    Sxy += x[i] * y[i];
  }
  // For the points (1, 2) and (2, 4): D = 2 * 5 - 3 * 3 = 1, ra = 5 * 6 - 3 * 10 = 0, rb = 2 * 10
  // - 3 * 6 = 2.
  double D = n * Sxx - Sx * Sx;
  if (D == 0) return false;
  double ra = (Sxx * Sy - Sx * Sxy) / D;
  double rb = (n * Sxy - Sx * Sy) / D;
  double r = 0;
  for (int i = first; i <= last; ++i) {
    double e = ra + rb * x[i] - y[i];
    r += e * e;
  }
  double out[3] = {ra, rb, r};
  if (!AllFinite(out, 3)) return false;
  a = ra;
  b = rb;
  ssr = r;
  return true;
}

bool FitPoly2(const double x[], const double y[], int first, int last, double& a, double& b, double& c) {
  if (last - first + 1 < 3 || !HasDistinct(x, first, last, 3)) return false;
  double n = last - first + 1;
  double S1 = 0, S2 = 0, S3 = 0, S4 = 0, T0 = 0, T1 = 0, T2 = 0;
  for (int i = first; i <= last; ++i) {
    double xi = x[i], x2 = xi * xi;
    S1 += xi;
    S2 += x2;
    S3 += x2 * xi;
    S4 += x2 * x2;
    T0 += y[i];
    T1 += xi * y[i];
    T2 += x2 * y[i];
  }
  // The 2 x 2 minors of the normal matrix; it is symmetric, so these six serve for all nine
  // cofactors.
  double C1 = S4 * S2 - S3 * S3, C2 = S4 * S1 - S3 * S2, C3 = S3 * S1 - S2 * S2;
  double C4 = n * S4 - S2 * S2, C5 = n * S3 - S2 * S1, C6 = n * S2 - S1 * S1;
  double D = n * C1 - S1 * C2 + S2 * C3;
  if (D == 0) return false;
  double out[3] = {(T0 * C1 - T1 * C2 + T2 * C3) / D, (T1 * C4 - T0 * C2 - T2 * C5) / D,
                   (T0 * C3 - T1 * C5 + T2 * C6) / D};
  if (!AllFinite(out, 3)) return false;
  a = out[0];
  b = out[1];
  c = out[2];
  return true;
}

bool FitPoly3(const double x[], const double y[], int n, double a[4]) { return FitPolyK<3>(x, y, n, a); }
bool FitPoly4(const double x[], const double y[], int n, double a[5]) { return FitPolyK<4>(x, y, n, a); }
bool FitPoly5(const double x[], const double y[], int n, double a[6]) { return FitPolyK<5>(x, y, n, a); }

bool SolveLinearSystem(FitMatrix& M, int n) {
  if (n < 1 || n > 11) return false;
  for (int k = 1; k <= n - 1; ++k) {
    int p = k;
    double max = std::fabs(M[k][k]);
    for (int i = k + 1; i <= n; ++i) {
      if (std::fabs(M[i][k]) > max) {
        max = std::fabs(M[i][k]);
        p = i;
      }
    }
    if (p != k)
      for (int j = k; j <= n + 1; ++j) std::swap(M[k][j], M[p][j]);
    // Kept in a local because the division below turns M[k][k] itself into 1 at its first step.
    double piv = M[k][k];
    if (piv == 0 || !std::isfinite(piv)) return false;
    for (int j = k; j <= n + 1; ++j) M[k][j] /= piv;
    // j runs downwards so that the multiplier M[i][k] is cleared last, after the rest of the row
    // has used it.
    for (int i = k + 1; i <= n; ++i)
      for (int j = n + 1; j >= k; --j) M[i][j] -= M[i][k] * M[k][j];
  }
  if (M[n][n] == 0 || !std::isfinite(M[n][n])) return false;
  M[n][n + 1] /= M[n][n];
  M[n][n] = 1;
  // Back substitution from the bottom row up: row i needs the unknowns below it already solved in
  // column n+1.
  for (int i = n - 1; i >= 1; --i)
    for (int j = i + 1; j <= n; ++j) M[i][n + 1] -= M[i][j] * M[j][n + 1];
  for (int i = 1; i <= n; ++i)
    if (!std::isfinite(M[i][n + 1])) return false;
  return true;
}

}  // namespace tolmek
