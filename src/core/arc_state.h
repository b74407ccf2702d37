#pragma once
// What belongs to the linear fit of an arc: the wavelength differences of its lines and the
// polynomial fitted to them. When the lines or the linear fit of an arc change, the differences
// are computed again and a difference fit made for the old ones is dropped, so that neither the
// difference window nor the dispersion correction can use a fit of other lines.

namespace tolmek {

// Names of the windows and controls of arc 1 or 2.
const char* ArcWindowName(int arc);     // "frmPlot_Arc1", "frmPlot_Arc2"
const char* WLDiffWindowName(int arc);  // "frmPlot_WL_Diff1", "frmPlot_WL_Diff2"
const char* ArcStatusLabel(int arc);    // the main window's step-9 label: "Label31", "Label32"

// LineDiff of lines 1 to NLines of the arc: wavelength by the linear fit minus table wavelength.
void ComputeLineDiff(int arc);

// The lines of the arc changed: their differences from the present linear fit are computed
// again and the difference window, where it is loaded, redraws its dots (and the curve of a
// fit that still holds).
void LinesChanged(int arc);

// The difference fit of the arc is dropped: WLFitDone is cleared and every power's coefficients
// set to 0 (D = 0, the linear scale alone), with every "DONE!" that showed the fit (the arc
// window's Label16, the difference window's Label13, the main window's step-9 label of the arc).
void DropDifferenceFit(int arc);

// The linear fit of the arc changed: DropDifferenceFit, then as LinesChanged.
void ClearDifferenceFit(int arc);

}  // namespace tolmek
