#pragma once
// Least-squares fits and the linear solver. Point arrays are used from index 1 (element 0 is
// never read). Every routine returns false, leaving its outputs untouched, when the points
// cannot determine the fit (too few distinct abscissae, a zero determinant or pivot, or a
// result that is not finite).

namespace tolmek {

// Working matrix of the polynomial fits: rows 0 to 12, columns 0 to 11, used from 1.
using FitMatrix = double[13][12];

// y = a + b x over the points first to last; ssr = sum of squared residuals.
bool FitLine(const double x[], const double y[], int first, int last, double& a, double& b, double& ssr);
// y = a + b x + c x^2 over the points first to last (Cramer's rule).
bool FitPoly2(const double x[], const double y[], int first, int last, double& a, double& b, double& c);
// y = a[0] + a[1] x + ... over the points 1 to n (normal equations; x scaled by 1/1000 for powers 4, 5).
bool FitPoly3(const double x[], const double y[], int n, double a[4]);
bool FitPoly4(const double x[], const double y[], int n, double a[5]);
bool FitPoly5(const double x[], const double y[], int n, double a[6]);

// Gaussian elimination with partial pivoting on rows 1 to n, columns 1 to n+1 of m; the
// solution ends in column n+1.
bool SolveLinearSystem(FitMatrix& m, int n);

}  // namespace tolmek
