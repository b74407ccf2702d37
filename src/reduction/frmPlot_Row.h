#pragma once
// The row window (step 4): one row of the 2-D frame as a red staircase of pixel values against
// the column number. The row scroll bar steps through the rows; two left clicks, "IN", "Out",
// "Full row" and the zoom scroll bar choose the columns shown; right clicks select a run of bad
// pixels, which "ZAP!" replaces by the mean of their neighbours and "Undo" puts back.

#include "platform/control_table.h"
#include "platform/form.h"

class QAction;
class QLabel;
class QLineEdit;
class QScrollBar;

namespace tolmek {

class TwipCanvas;
struct ZoomScroll;

// Draws row CurRow from ZoomFirstCol to ZoomLastCol on frmPlot_Row and shows the window (the
// first show loads it). A row whose smallest value is below 100 is not drawn: the window goes
// back to the last row drawn.
void PlotRow();
// Grid, tick marks, box and staircase again over the present picture, with the axes of the
// last plot; nothing while the plot is blank after a new frame.
void RedrawRowPlot();
// A new frame in slot 0: the row window shows nothing of the frame before. Its plot and tick
// values go blank, the zap selection and a pending zoom click go with their markers, and the
// zoom is the new frame's whole row, until the next plot.
void ForgetRowPlot();

class frmPlot_Row : public Form {
 public:
  static constexpr const char* kName = "frmPlot_Row";

  frmPlot_Row();
  TwipCanvas* Canvas() const { return canvas_; }

  // X and Y in twips of the drawing surface; button 1 left, 2 right.
  void Form_MouseDown(int button, int shift, double x, double y);
  void Form_MouseMove(int button, int shift, double x, double y);

  void Command1_Click();  // "IN"
  void Command2_Click();  // "Out"
  void Command3_Click();  // "Full row"
  void Command4_Click();  // "ZAP!"
  void Command5_Click();  // "Deselect"
  void Command6_Click();  // "Undo"
  void Command7_Click();  // "Return"
  void HScroll1_Change();
  void VScroll1_Change();
  void mExit_Click();
  void mRestoreAfterZap_Click();

  // Keeps the row scroll bar within the rows of the frame now loaded.
  void SyncRowScrollBar();
  // The row scroll bar and the row read-out on the row about to be drawn, without drawing it.
  void ShowRowNumber();
  // Sets the row scroll bar's value; its change routine runs when the value changes.
  void SetRowScrollValue(int value);
  // The plot blank and the zoom scroll bar on the whole row, as after a new frame.
  void BlankPlot();
  // Whether the canvas holds a plot that the repaint may draw over.
  bool ShowsPlot() const { return showsPlot_; }
  void PlotDrawn() { showsPlot_ = true; }

 protected:
  void Form_Load() override;
  void Form_Unload() override;
  void Form_Resize() override;

 private:
  void BuildControls();
  void BuildMenus();
  void Layout();
  void StoreGeometry();
  // The zoom scroll bar's settings in their order; its change routine runs at each value change.
  void ApplyZoomScroll(const ZoomScroll& s);
  void DrawZapMarks();

  TwipCanvas* canvas_;
  ControlTable controls_;
  QLabel* Label7 = nullptr;   // row read-out
  QLabel* Label10 = nullptr;  // value read-out
  QLabel* Label13 = nullptr;  // column read-out
  QLineEdit* Text1 = nullptr;
  QScrollBar* HScroll1 = nullptr;
  QScrollBar* VScroll1 = nullptr;
  QAction* mRestoreAfterZap = nullptr;
  // The frame the row scroll bar's range was set for.
  uint32_t rowGeneration_ = 0;
  bool showsPlot_ = false;
};

}  // namespace tolmek
