#pragma once
// What the arc windows' "Calc. Fit", "Save Mask", "Load Mask" and "Apply Mask" do for arc n (1
// or 2). They reach the arc window, the difference window and the mask dialogs by name only.

namespace tolmek {

// The differences of the arc's lines from its linear fit, plotted in its difference window.
void ArcCalcFit(int n);
// Shows the save-mask dialog for the arc's lines.
void ArcSaveMask(int n);
// Shows the load-mask dialog on its "*.dat" pattern.
void ArcLoadMask(int n);
// Applies the current mask to the arc and marks its lines on the arc window.
void ArcApplyMask(int n);

}  // namespace tolmek
