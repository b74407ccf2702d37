#pragma once
// The continuum window (step 7): the plot of the crunched spectrum of slot 3, its continuum
// sampled automatically or by clicks (left adds, right removes), a polynomial fit drawn in blue,
// the division by the fit and its undo, and OK, which moves the main window on to the save.
// The two option buttons of the sampling mode are one control array: Option1_0 "Auto" and
// Option1_1 "Manual".

#include <QString>

#include "platform/TwipCanvas.h"
#include "platform/control_table.h"
#include "platform/form.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace tolmek {

class frmPlot_Continuum : public Form {
 public:
  frmPlot_Continuum();

  TwipCanvas* Canvas() const { return canvas_; }

  void Combo1_Click();
  void Option1_Click(int index);
  void Command1_Click();  // "Fit Bkgd"
  void Command2_Click();  // "Edit Points"
  void Command3_Click();  // "Reset"
  void Command4_Click();  // "Normalize"
  void Command5_Click();  // "Revert"
  void Command6_Click();  // "OK"
  void mPrintSetup_Click();
  void mPrint_Click();
  void mExit_Click();
  // Positions in twips of the drawing area; button 1 left, 2 right.
  void Form_MouseDown(int button, int shift, double x, double y);
  void Form_MouseMove(int button, int shift, double x, double y);

  // The controls' Tops from the stored height.
  void LayOut();
  // Sample point k as a ring in blue (draw) or white (erase).
  void MarkPoint(int k, bool draw);
  QString IntervalText() const;

 protected:
  void Form_Load() override;
  void Form_Unload() override;
  void Form_Resize() override;

 private:
  void StoreGeometry();

  void BuildControls();

  TwipCanvas* canvas_;
  ControlTable controls_;
  QLabel* Label7 = nullptr;   // column read-out
  QLabel* Label10 = nullptr;  // intensity read-out
  QComboBox* Combo1 = nullptr;
  QLineEdit* Text1 = nullptr;
  QRadioButton* Option1[2] = {};
};

// Module-level routines of the window.
// Computes the axes, draws the whole plot of slot 3 and shows the window (loading it if needed).
void PlotContinuum();
// Samples (Auto) or takes the clicked points (Manual), fits and draws the curve over the plot.
void FitContinuum();
// Divides the spectrum by the fit, keeping a backup, and replots; false when refused.
bool NormalizeContinuum();
// Marks every sample point in blue and makes slot 3 current.
void DrawContinuumPoints();

}  // namespace tolmek
