#pragma once
// The two arc windows, frmPlot_Arc1 and frmPlot_Arc2: one design parametrised by its arc (1 or
// 2). The arc spectrum of its slot as a red staircase, marks at the top of the plot for the
// identified lines, live read-outs of column, intensity and wavelength, and a press that picks
// the peak for the identification window. What differs between the two: the captions, the menu
// names, the background, the colour of the marks, the main-window status label that
// "Delete All IDs" clears, and whether "OK" stores the geometry (arc 2 only).

#include <QString>

#include "platform/TwipCanvas.h"
#include "platform/control_table.h"
#include "platform/form.h"

class QLabel;

namespace tolmek {

class frmPlot_Arc : public Form {
 public:
  explicit frmPlot_Arc(int arc);

  static QString NameOf(int arc);
  int Arc() const { return arc_; }
  TwipCanvas* Canvas() const { return canvas_; }

  void Command1_Click();  // "Calc. Fit"
  void Command2_Click();  // "Delete All IDs"
  void Command3_Click();  // "OK"
  void Command4_Click();  // "Save Mask"
  void Command5_Click();  // "Load Mask"
  void Command6_Click();  // "Apply Mask"
  void Command7_Click();  // "Cancel"
  void mPrintSetup_Click();
  void mPrint_Click();
  void mHelp_Click();
  void mExit_Click();
  // Positions in twips of the drawing area; button 1 left, 2 right.
  void Form_MouseDown(int button, int shift, double x, double y);
  void Form_MouseMove(int button, int shift, double x, double y);

  // The controls' Tops from the stored height of the arc.
  void LayOut();
  // The marks of the arc's identified lines, over the present picture.
  void DrawMarks();

 protected:
  void Form_Load() override;
  void Form_Unload() override;
  void Form_Resize() override;

 private:
  void StoreGeometry();

  const int arc_;
  TwipCanvas* canvas_;
  ControlTable controls_;
  QLabel* Label7 = nullptr;   // column read-out
  QLabel* Label10 = nullptr;  // intensity read-out
  QLabel* Label11 = nullptr;  // wavelength read-out
  QLabel* Label13 = nullptr;  // the mask file
  QLabel* Label15 = nullptr;  // mask applied
  QLabel* Label16 = nullptr;  // fit done
};

// Module-level routines of the arc windows.
// Computes the axes of arc slot 1 or 2, draws its whole plot (without marks) on its window and
// shows the window, loading it if needed. Other slots draw nothing.
void PlotArc(int slot);
// The marks of the identified lines of arc 1 or 2 on that arc's window; other values draw nothing.
void DrawLineMarks(int arc);

}  // namespace tolmek
