#pragma once
// The identification window ("Click Max"): the peak picked on an arc plot, its centroid and
// error, the wavelength proposed from the table through the running linear fit, and the buttons
// that give the peak its wavelength, remove it, or leave. One modeless window serves both arcs;
// it works on the arc and peak it shows, whatever later clicks or the other arc's window did to
// CurrentSlot and MaxPix.

#include <cstdint>

#include "platform/control_table.h"
#include "platform/form.h"

class QLabel;
class QLineEdit;
class QScrollBar;

namespace tolmek {

class frmClickMax : public Form {
 public:
  frmClickMax();

  void Command1_Click();  // "Update Fit"
  void Command2_Click();  // "Delete Entry"
  void Command3_Click();  // "Update/Done"
  void Command4_Click();  // "Cancel"
  void VScroll1_Change();

  // Fills the read-outs for MaxPix of CurrentSlot, with the proposal from the table, and keeps
  // that arc and peak for the buttons.
  void ShowPeak();

 protected:
  void Form_Load() override;
  void Form_Unload() override;

 private:
  // The buttons act on the peak shown: CurrentSlot and MaxPix are set back to it.
  void ActOnShownPeak() const;

  int shownArc_ = 0;  // 0 while no peak has been shown
  int16_t shownPixel_ = 0;
  ControlTable controls_;
  QLabel* Label3 = nullptr;
  QLabel* Label5 = nullptr;
  QLabel* Label8 = nullptr;
  QLabel* Label12 = nullptr;
  QLabel* Label14 = nullptr;
  QLabel* Label16 = nullptr;
  QLabel* Label17 = nullptr;
  QLabel* Label19 = nullptr;
  QLineEdit* Text1 = nullptr;
  QScrollBar* VScroll1 = nullptr;
};

// A press on the arc plot of CurrentSlot at ClickX, ClickY: locates, checks and centroids the
// peak and fills and shows the identification window.
void PickPeakAtClick();

}  // namespace tolmek
