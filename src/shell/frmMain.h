#pragma once
// The main window: the eleven workflow steps in two parts, the File, View and Help menus, the
// status board that the other windows and routines write to, and the program's start-up
// (Form_Load) and shut-down (Form_Unload, File > "Exit").

#include <QString>

#include "platform/control_table.h"
#include "platform/form.h"
#include "shell/filedialogs.h"

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tolmek {

class frmMain : public Form {
 public:
  frmMain();

  // Window size set at every start; not stored.
  static constexpr double kWidth = 10920;
  static constexpr double kHeight = 7950;

  // Step buttons.
  void Command11_Click();  // step 1 "Load ..."
  void Command2_Click();   // step 2 "Fix !"
  void Command1_Click();   // step 3 "Snip !"
  void Command4_Click();   // step 4 "Fix Trace ..."
  void Command3_Click();   // step 5 "Plot Vertical Slice ..."
  void Command5_Click();   // step 6 "Crunch !"
  void Command6_Click();   // step 7 "Normalize ..."
  void Command9_Click();   // "Save 1-D Frame ..."
  void Combo1_Click();     // step 8 "# Arc files"
  void Command12_Click();  // step 8 "Load ..." arc 1
  void Command13_Click();  // step 8 "Load ..." arc 2
  void Command7_Click();   // step 9 "Plot Arc 1"
  void Command14_Click();  // step 9 "Plot Arc 2"
  void Command16_Click();  // step 10 "Load ..."
  void Command10_Click();  // step 11 "Fix !"
  void Command15_Click();  // "Save Calibrated Frame..."

  // File menu.
  void mLoadDAO_Click();
  void mLoadWLtable_Click();
  void mLoad2DFitsFile_Click();
  void mSave_Click();
  void mSaveAs_Click();
  void mSave2D_Text_Click();
  void mySave1D_Click();
  void mSave1D_Text_Click();
  void mExit_Click();
  // View menu: the header of one slot.
  void ShowHeader(int slot);
  // Help menu.
  void mIntro_Click();
  void mHelpMenuFile_Click();
  void mPartIHelp_Click();
  void mPartIIHelp_Click();
  void mAbout_Click();

 protected:
  void Form_Load() override;
  void Form_Unload() override;

 private:
  void BuildControls();
  void BuildMenus();
  void SetUpControls();
  // Stores the position and the two free boxes, writes the settings file once and ends.
  void ShutDown();
  void LoadArc(int slot);
  void PlotArcOf(int slot);
  // The refusal of the text and 1-D saves by slot when the slot holds no file.
  void NoFileMessage(int slot);
  void Message(const QString& text);
  // Shows a file dialog and selects its pattern the way the callers do: another entry first.
  void ShowDialog(DialogKind kind, int firstPattern, int pattern);
  // Label<n> and Command<n> of the control table (a number the table lacks throws MissingControl).
  QLabel* Label(int n) const;
  QPushButton* Command(int n) const;

  QLineEdit* Text1 = nullptr;
  QLineEdit* Text2 = nullptr;
  QLineEdit* Text3 = nullptr;
  QLineEdit* Text4 = nullptr;
  QLineEdit* Text5 = nullptr;
  QLineEdit* Text6 = nullptr;
  QComboBox* Combo1 = nullptr;
  ControlTable controls_;
  bool shutDown_ = false;
};

}  // namespace tolmek
