#pragma once
// The wavelength-difference windows frmPlot_WL_Diff1 and frmPlot_WL_Diff2, one design for arc 1
// and arc 2: the differences of the arc's lines from its linear fit as red dots, the power of
// the correction polynomial, "Fit Differences" drawing the fitted curve in blue, "Reset", and
// "OK", which ends step 9 for the arc.

#include <QString>

#include "platform/TwipCanvas.h"
#include "platform/control_table.h"
#include "platform/form.h"

class QComboBox;
class QLabel;

namespace tolmek {

class frmPlot_WL_Diff : public Form {
 public:
  // arc: 1 or 2.
  explicit frmPlot_WL_Diff(int arc);

  static QString NameOf(int arc);
  int Arc() const { return arc_; }
  TwipCanvas* Canvas() const { return canvas_; }

  void Combo1_Click();
  void Command1_Click();  // "Fit Differences"
  void Command3_Click();  // "Reset"
  void Command6_Click();  // "OK"
  void Command2_Click();  // "Cancel"
  void mPrintSetup_Click();
  void mPrint_Click();
  void mExit_Click();
  // Position in twips of the drawing area.
  void Form_MouseMove(int button, int shift, double x, double y);

  // The controls' Tops from the stored height.
  void LayOut();

  // The dots of the arc's present differences, and the curve while the arc's fit holds.
  void Replot() override;

 protected:
  void Form_Load() override;
  void Form_Unload() override;
  void Form_Resize() override;

 private:
  int arc_;
  TwipCanvas* canvas_;
  ControlTable controls_;
  QLabel* Label7 = nullptr;   // column read-out
  QLabel* Label10 = nullptr;  // difference read-out
  QLabel* Label13 = nullptr;  // fit done
  QComboBox* Combo1 = nullptr;
};

// Registers both windows with the window registry.
void RegisterWLDiffForms();

// Module-level routines of the windows, for arc n (1 or 2).
// Computes the axes, shows window n, clears it and draws the frame and the dots.
void PlotWLDiff(int n);
// Fits the difference polynomial of the chosen power and draws it; true when a fit was stored.
bool FitWLDiff(int n);
// Draws the polynomial last fitted for arc n (nothing when none was).
void DrawWLDiffFit(int n);

}  // namespace tolmek
