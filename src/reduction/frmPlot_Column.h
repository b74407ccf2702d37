#pragma once
// The column window: one column of the 2-D frame as a red staircase of pixel values against the
// row number, a vertical slice across the spectrum. Two left clicks set the aperture, four right
// clicks the two background ranges; "Fit Background" models the sky of every column and "OK"
// lets the main window crunch.

#include <cstdint>

#include "platform/control_table.h"
#include "platform/form.h"
#include "reduction/column_plot.h"

class QComboBox;
class QLabel;
class QRadioButton;
class QScrollBar;

namespace tolmek {

class TwipCanvas;

// Draws column CurCol on frmPlot_Column and shows the window (the first show loads it). A frame
// of one row draws nothing. CurCol is first held to the columns of the frame.
void PlotColumn();
// Grid, tick marks, brackets, fit, box and staircase again over the present picture.
void RedrawColumnPlot();

// The brackets and the fitted background (column_plot.h) on the column window, when it is loaded.
void DrawApertureMark(int red, int green, int blue);
void DrawBgMark1(int red, int green, int blue);
void DrawBgMark2(int red, int green, int blue);
void DrawBackgroundFit(int red, int green, int blue);

class frmPlot_Column : public Form {
 public:
  static constexpr const char* kName = "frmPlot_Column";

  frmPlot_Column();
  TwipCanvas* Canvas() const { return canvas_; }

  // X and Y in twips of the drawing surface; button 1 left, 2 right.
  void Form_MouseDown(int button, int shift, double x, double y);
  void Form_MouseMove(int button, int shift, double x, double y);

  void Combo1_Click();
  void HScroll1_Change();
  void Option1_Click();
  void Option2_Click();
  void Command1_Click();  // "Clear": the ranges
  void Command3_Click();  // "Clear": the fit
  void Command2_Click();  // "Fit Background"
  void Command4_Click();  // "OK"
  void Command5_Click();  // "Cancel"
  void mPrintSetup_Click();
  void mPrint_Click();
  void mExit_Click();

  // Keeps the scroll bar within the frame now loaded and on the column plotted.
  void SyncScrollBar();

 protected:
  void Form_Load() override;
  void Form_Unload() override;
  void Form_Resize() override;

 private:
  void BuildControls();
  void BuildMenus();
  void Layout();
  void StoreGeometry();

  TwipCanvas* canvas_;
  ControlTable controls_;
  QLabel* Label7 = nullptr;   // row read-out
  QLabel* Label10 = nullptr;  // value read-out
  QLabel* Label13 = nullptr;  // the column plotted
  QScrollBar* HScroll1 = nullptr;
  QComboBox* Combo1 = nullptr;
  QRadioButton* Option1 = nullptr;
  QRadioButton* Option2 = nullptr;
  // The frame the scroll bar's range was set for.
  uint32_t scrollGeneration_ = 0;
};

}  // namespace tolmek
