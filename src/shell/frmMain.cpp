/*
 * Builds the main window from a control table and a few menu helpers, then turns clicks into calls
 * on the reduction and calibration routines. Those routines mostly take no arguments: a handler
 * first copies its text boxes into shared globals and sets CurrentSlot, and only then makes the
 * call or opens a file dialog. Slot 0 is the 2-D frame, 1 and 2 the arcs, 3 the 1-D frame made
 * from slot 0, and 4 the object of Part II. Form_Load must read the settings before it fills the
 * boxes, and ShutDown copies the window position and two of the boxes back before it writes them.
 */
#include "shell/frmMain.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPalette>
#include <QPushButton>

#include "core/fits.h"
#include "core/format.h"
#include "core/port.h"
#include "core/sidefiles.h"
#include "core/store.h"
#include "platform/app_exit.h"
#include "platform/control_table.h"
#include "platform/controls.h"
#include "base/convert.h"
#include "base/errors.h"
#include "base/files.h"
#include "calibration/dispersion.h"
#include "calibration/frmPlot_Arc.h"
#include "platform/messagebox.h"
#include "reduction/badcolumn.h"
#include "reduction/crunch.h"
#include "reduction/frmPlot_Column.h"
#include "reduction/frmPlot_Continuum.h"
#include "reduction/frmPlot_Row.h"
#include "reduction/snip.h"
#include "shell/filedialogs.h"
#include "shell/qt_port.h"
#include "shell/settings.h"
#include "viewers/frmDisplayHdr_2D.h"
#include "viewers/help.h"

namespace tolmek {

namespace {

// &H0090D080& (blue, green, red).
const QColor kBackColour(128, 208, 144);

// The result is 16 bits wide, so the row and column boxes pass through int16_t before any handler
// checks them against the frame size.
int16_t BoxValue(const QLineEdit* box) { return CInt(Val(box->text().toStdString())); }

// Counterpart of BoxValue. Taking a double lets the same function show settings and computed rows.
QString BoxText(double v) { return QString::fromStdString(TrimmedTextForm(v)); }

}  // namespace

// Creates widgets and menus only. Values that depend on the settings file or the wavelength table
// wait for Form_Load, so the boxes show the table's default texts until then.
frmMain::frmMain() : Form(QStringLiteral("frmMain")) {
  setWindowTitle(QStringLiteral("Tolmek"));
  SetWindowFont(this, 8);
  QPalette pal = Surface()->palette();
  pal.setColor(QPalette::Window, kBackColour);
  Surface()->setPalette(pal);
  // Qt does not paint a plain child widget's Window colour unless this is on; the palette alone
  // would leave the colour unseen.
  Surface()->setAutoFillBackground(true);
  BuildControls();
  BuildMenus();
}

// The number becomes part of an object name, so Label(24) looks up "Label24". A renamed or removed
// table row therefore shows up at run time, not when compiling.
QLabel* frmMain::Label(int n) const { return controls_.Get<QLabel>(QStringLiteral("Label%1").arg(n)); }
// Same lookup by name as Label: Command(13) finds "Command13", the arc 2 load button.
QPushButton* frmMain::Command(int n) const { return controls_.Get<QPushButton>(QStringLiteral("Command%1").arg(n)); }

// Each row gives kind, object name, caption, left, top, width and height in twips, then an
// optional handler and alignment. The object names matter beyond this function, because Label(),
// Command() and the Get calls at its end find the widgets by them.
void frmMain::BuildControls() {
  using K = ControlKind;
  // Binds member functions to this window, so a table row can name its handler directly.
  const auto on = HandlersOf(this);
  // Labels are 255 twips high but the title (375), buttons 375, boxes 285.
  controls_ = BuildControlTable(
      Surface(),
      {
          {K::kLabel, "Label15", "Tolmek  -- Pondexa (intermediate steps)", 120, 0, 10680, 375, {}, Qt::AlignCenter},
          {K::kLabel, "Label22", "Part I - Convert 2-D Frames to 1-D (objects, arcs)", 120, 480, 5400, 255},
          {K::kLabel, "Label16", " 1. Load 2-D Frame", 120, 900, 3600, 255},
          {K::kLabel, "Label45", "Filename:", 5940, 825, 855, 255},
          {K::kLabel, "Label43", "", 6840, 825, 3960, 255},
          {K::kLabel, "Label46", "Object:", 5940, 1080, 855, 255},
          {K::kLabel, "Label44", "", 6840, 1080, 3960, 255},
          {K::kLabel, "Label42", " 2. Fix bad column #", 120, 1500, 2700, 255},
          {K::kLabel, "Label1", " 3. Trim overscan, etc.", 120, 2040, 3600, 255},
          {K::kLabel, "Label2", "Corner Points to be Included ---------------", 5940, 1530, 4500, 255},
          {K::kLabel, "Label5", "Col (x)", 6900, 1815, 555, 255},
          {K::kLabel, "Label6", "Row (y)", 7500, 1815, 660, 255},
          {K::kLabel, "Label7", "Col (x)", 9300, 1815, 615, 255},
          {K::kLabel, "Label8", "Row (y)", 9960, 1815, 660, 255},
          {K::kLabel, "Label3", "Upper left", 5940, 2085, 885, 255},
          {K::kLabel, "Label4", "Lower right", 8220, 2085, 990, 255},
          {K::kLabel, "Label10", " 4. Fix Trace (for cosmic ray hits)", 120, 2580, 2745, 255},
          {K::kLabel, "Label41", "Start row #", 2880, 2580, 945, 255, {}, Qt::AlignRight | Qt::AlignVCenter},
          {K::kLabel, "Label9", " 5. Set Aperture, Fit Background in Y-slice", 120, 3060, 3600, 255},
          {K::kLabel, "Label24", "", 6420, 3060, 855, 255},
          {K::kLabel, "Label11", " 6. Transform 2-D to 1-D", 120, 3540, 3600, 255},
          {K::kLabel, "Label26", "", 5940, 3540, 855, 255},
          {K::kLabel, "Label25", "", 6900, 3540, 855, 255},
          {K::kLabel, "Label12", " 7. Normalize Continuum (skip for arcs)", 120, 4020, 3600, 255},
          {K::kLabel, "Label27", "", 5940, 4020, 855, 255},
          {K::kLabel, "Label47", "", 8820, 4020, 1200, 255},
          {K::kLabel, "Label21", "Part II - Calibrate 1-D Object Frames", 120, 4680, 5400, 255},
          {K::kLabel, "Label28", "Filename:", 7380, 4770, 855, 255},
          {K::kLabel, "Label29", "", 8280, 4770, 2520, 255},
          {K::kLabel, "Label18", "# Arc files", 2880, 5010, 945, 255},
          {K::kLabel, "Label19", "Arc 1", 4500, 5010, 1335, 255, {}, Qt::AlignCenter},
          {K::kLabel, "Label20", "Arc 2", 5940, 5010, 1335, 255, {}, Qt::AlignCenter},
          {K::kLabel, "Label37", "Object:", 7380, 5025, 855, 255},
          {K::kLabel, "Label39", "", 8280, 5025, 2520, 255},
          {K::kLabel, "Label34", "Filename:", 7380, 5280, 855, 255},
          {K::kLabel, "Label30", "", 8280, 5280, 2520, 255},
          {K::kLabel, "Label17", " 8. Load Arc Frame(s)", 120, 5340, 2520, 255},
          {K::kLabel, "Label38", "Object:", 7380, 5535, 855, 255},
          {K::kLabel, "Label40", "", 8280, 5535, 2520, 255},
          {K::kLabel, "Label13", " 9. ID Arc lines, fit correction", 120, 5820, 3600, 255},
          {K::kLabel, "Label31", "", 7380, 5820, 855, 255},
          {K::kLabel, "Label32", "", 8340, 5820, 855, 255},
          {K::kLabel, "Label23", "10. Load Object Frame - 1-D", 120, 6300, 3600, 255},
          {K::kLabel, "Label33", "", 5940, 6300, 2340, 255},
          {K::kLabel, "Label36", "", 8400, 6300, 2400, 255},
          {K::kLabel, "Label14", "11. Correct the Dispersion in Object Spectrum", 120, 6780, 3900, 255},
          {K::kLabel, "Label35", "", 8220, 6780, 855, 255},

          {K::kButton, "Command11", "Load ...", 4500, 840, 1335, 375, on(&frmMain::Command11_Click)},
          {K::kButton, "Command2", "Fix !", 4500, 1440, 1335, 375, on(&frmMain::Command2_Click)},
          {K::kButton, "Command1", "Snip !", 4500, 1980, 1335, 375, on(&frmMain::Command1_Click)},
          {K::kButton, "Command4", "Fix Trace ...", 4500, 2520, 1335, 375, on(&frmMain::Command4_Click)},
          {K::kButton, "Command3", "Plot Vertical Slice ...", 4500, 3000, 1815, 375, on(&frmMain::Command3_Click)},
          {K::kButton, "Command5", "Crunch !", 4500, 3480, 1335, 375, on(&frmMain::Command5_Click)},
          {K::kButton, "Command6", "Normalize ...", 4500, 3960, 1335, 375, on(&frmMain::Command6_Click)},
          {K::kButton, "Command9", "Save 1-D Frame ...", 6900, 3960, 1815, 375, on(&frmMain::Command9_Click)},
          {K::kButton, "Command12", "Load ...", 4500, 5280, 1335, 375, on(&frmMain::Command12_Click)},
          {K::kButton, "Command13", "Load ...", 5940, 5280, 1335, 375, on(&frmMain::Command13_Click)},
          {K::kButton, "Command7", "Plot Arc 1", 4500, 5760, 1335, 375, on(&frmMain::Command7_Click)},
          {K::kButton, "Command14", "Plot Arc 2", 5940, 5760, 1335, 375, on(&frmMain::Command14_Click)},
          {K::kButton, "Command16", "Load ...", 4500, 6240, 1335, 375, on(&frmMain::Command16_Click)},
          {K::kButton, "Command10", "Fix !", 4500, 6720, 1335, 375, on(&frmMain::Command10_Click)},
          {K::kButton, "Command15", "Save Calibrated Frame...", 5940, 6720, 2175, 375, on(&frmMain::Command15_Click)},

          {K::kTextBox, "Text6", "1397", 3840, 1440, 555, 285},
          {K::kTextBox, "Text1", "1", 6900, 2070, 555, 285},
          {K::kTextBox, "Text2", "1", 7500, 2070, 555, 285},
          {K::kTextBox, "Text3", "1748", 9300, 2070, 615, 285},
          {K::kTextBox, "Text4", "100", 9960, 2070, 615, 285},
          {K::kTextBox, "Text5", "49", 3840, 2520, 555, 285},
          // A user's choice only: the program's own selection at start-up calls the handler itself.
          {K::kComboBox, "Combo1", "", 2880, 5280, 615, 315, on(&frmMain::Combo1_Click)},

          // Line1 across the window between the two parts; Line2 to Line5 frame the snip corners.
          {K::kHLine, "Line1", "", 0, 4560, 10920, 15},
          {K::kHLine, "Line2", "", 5880, 1800, 4800, 15},
          {K::kHLine, "Line3", "", 5880, 2400, 4815, 15},
          {K::kVLine, "Line4", "", 5880, 1800, 15, 600},
          {K::kVLine, "Line5", "", 10680, 1800, 15, 615},
      });

  // Plain pointers to widgets that the table created, kept so that handlers need no lookup by
  // name. They must be fetched after BuildControlTable, and no handler may use them before this
  // point.
  Text1 = controls_.Get<QLineEdit>("Text1");
  Text2 = controls_.Get<QLineEdit>("Text2");
  Text3 = controls_.Get<QLineEdit>("Text3");
  Text4 = controls_.Get<QLineEdit>("Text4");
  Text5 = controls_.Get<QLineEdit>("Text5");
  Text6 = controls_.Get<QLineEdit>("Text6");
  Combo1 = controls_.Get<QComboBox>("Combo1");
  // Placeholder row. SetUpControls clears it and adds "1" and "2", the order that Combo1_Click
  // relies on.
  Combo1->addItem(QStringLiteral("2"));
}

// Three local helpers create the menus, entries and separators and give each an object name. The
// helpers end with this function, so what the connections need later is copied into their own
// lambdas.
void frmMain::BuildMenus() {
  QMenuBar* bar = menuBar();
  auto menu = [bar](const char* name, const char* caption) {
    QMenu* m = bar->addMenu(QString::fromLatin1(caption));
    m->setObjectName(QString::fromLatin1(name));
    return m;
  };
  // The handler pointer is captured by value, so the connection stays valid after BuildMenus
  // returns. The inner lambda also drops the checked flag that triggered() sends, which lets
  // ordinary functions without parameters serve as handlers.
  auto entry = [this](QMenu* m, const char* name, const char* caption, void (frmMain::*handler)()) {
    QAction* a = m->addAction(QString::fromLatin1(caption));
    a->setObjectName(QString::fromLatin1(name));
    connect(a, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    return a;
  };
  auto separator = [](QMenu* m, const char* name) { m->addSeparator()->setObjectName(QString::fromLatin1(name)); };

  QMenu* file = menu("mFile", "File");
  entry(file, "mLoadDAO", "Load DAO Non-standard 2-D File", &frmMain::mLoadDAO_Click);
  entry(file, "mLoadWLtable", "Load Wavelength Table", &frmMain::mLoadWLtable_Click);
  entry(file, "mLoad2DFitsFile", "Load 2-D Fits File", &frmMain::mLoad2DFitsFile_Click);
  separator(file, "dash1");
  entry(file, "mSave", "Save", &frmMain::mSave_Click);
  entry(file, "mSaveAs", "Save 2-D File", &frmMain::mSaveAs_Click);
  entry(file, "mSave2D_Text", "Save 2-D Data to Text File", &frmMain::mSave2D_Text_Click);
  entry(file, "mySave1D", "Save 1-D File", &frmMain::mySave1D_Click);
  entry(file, "mSave1D_Text", "Save 1-D Data to Text File", &frmMain::mSave1D_Text_Click);
  separator(file, "mDash1");
  entry(file, "mExit", "Exit", &frmMain::mExit_Click);

  QMenu* view = menu("mView", "View");
  // View entries differ only in the slot they pass, so one helper binds the number instead of a
  // separate handler for each. Slot 3 has no entry: the list goes from 2 to 4.
  auto header = [this, view](const char* name, const char* caption, int slot) {
    QAction* a = view->addAction(QString::fromLatin1(caption));
    a->setObjectName(QString::fromLatin1(name));
    connect(a, &QAction::triggered, this, [this, slot] { ShowHeader(slot); });
  };
  header("mHeader0", "Header - Part I Object", 0);
  header("mHeader1", "Header - Arc 1", 1);
  header("mHeader2", "Header - Arc2", 2);
  header("mHeader4", "Header - Part II Object", 4);

  QMenu* help = menu("mHelp", "Help");
  entry(help, "mIntro", "Introduction", &frmMain::mIntro_Click);
  entry(help, "mHelpMenuFile", "[menu] File Functions", &frmMain::mHelpMenuFile_Click);
  entry(help, "mPartIHelp", "Part I Help", &frmMain::mPartIHelp_Click);
  entry(help, "mPartIIHelp", "Part II Help", &frmMain::mPartIIHelp_Click);
  separator(help, "dasshhy");
  entry(help, "mAbout", "About", &frmMain::mAbout_Click);
}

void frmMain::Message(const QString& text) { ShowMessage(this, text); }

// Each SelectPattern runs the dialog's pattern handler, so the dialog passes through firstPattern
// and ends on pattern; step 1 passes 0 and then 2. The dialog is hidden rather than destroyed
// between uses, so its old caption and name remain; callers that need others set them after this
// call.
void frmMain::ShowDialog(DialogKind kind, int firstPattern, int pattern) {
  FileDialog& d = Dialog(kind);
  d.ShowForm();
  d.SelectPattern(firstPattern);
  d.SelectPattern(pattern);
}

// ---- Start-up and shut-down ----------------------------------------------------------------

namespace {

// The wavelength table of the start-up folder: the file named "WL_Table.txt" compared without
// regard to case (the missing-table message calls it 'WL_table.txt'); that exact spelling first,
// else the first such name in the folder's order; "WL_Table.txt" when there is none.
std::string StartupTableName(const std::string& folder) {
  // The folder comes as bytes in the file system's encoding, so it is decoded for Qt here, and a
  // name found in the folder is encoded again on return.
  const QString wanted = QStringLiteral("WL_Table.txt");
  QDir dir(QFile::decodeName(QByteArray::fromStdString(folder)));
  // Where the file system ignores case, this test already succeeds for any spelling, and the scan
  // below is not needed.
  if (QFileInfo(dir.filePath(wanted)).isFile()) return wanted.toStdString();
  // Sorting by name makes the choice repeatable when several spellings exist, such as
  // "WL_TABLE.TXT" and "wl_table.txt". The System filter can also list sockets or device files,
  // which the isFile test in the loop rejects.
  const QStringList names =
      dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
  for (const QString& name : names)
    if (name.compare(wanted, Qt::CaseInsensitive) == 0 && QFileInfo(dir.filePath(name)).isFile())
      return QFile::encodeName(name).toStdString();
  // With no match the caller still gets a usable file name, never an empty string.
  return wanted.toStdString();
}

}  // namespace

// The order matters: the port is installed before the core routines run, the folder is known
// before the settings path is joined from it, and the settings are read before the window is
// placed and the boxes are filled.
void frmMain::Form_Load() {
  InstallQtPort();
  // Command1_Click does nothing while this flag is set, so it must be clear before the first snip.
  Trimmed = kFalse;
  NAxis3Card[0] = 0;

  DataPath = CurrentDirectory();
  SettingsPath = JoinPath(DataPath, kSettingsFileName);

  // A failed read is reported but does not stop the start; the window position and boxes below
  // then use the default values.
  if (!ReadSettings(SettingsPath)) Message(QStringLiteral("Default values are being loaded."));

  MoveTo(MainFormLeft, MainFormTop);
  SetSize(kWidth, kHeight);
  // Fixes the size just set, so the user cannot resize the window. This has to follow SetSize, or
  // the earlier size would be frozen.
  setFixedSize(size());

  SetUpControls();

  // ReadWLTable takes no argument, so the name has to be in the global before the call.
  WLTableFileName = StartupTableName(DataPath);
  ReadWLTable();

  FillErrorText();
}

// Copies the settings into the boxes and puts the buttons into their state for an empty program.
// The texts given in the control table are overwritten here.
void frmMain::SetUpControls() {
  Text1->setText(BoxText(SnipCol1));
  Text2->setText(BoxText(SnipRow1));
  Text3->setText(BoxText(SnipCol2));
  Text4->setText(BoxText(SnipRow2));
  Text5->setText(BoxText(StartRow));
  Text6->setText(BoxText(BadColumn));

  Combo1->clear();
  Combo1->addItem(QStringLiteral("1"));
  Combo1->addItem(QStringLiteral("2"));
  // Row 1 is the entry "2". Selecting it from code does not run the table's handler, hence the
  // direct call on the next line.
  Combo1->setCurrentIndex(1);
  Combo1_Click();
  NArcFiles = 2;

  // Leaves the four load buttons (11, 12, 13 and 16) enabled, since the other steps need data
  // first. It must come after Combo1_Click, which has just enabled Command14; in the opposite
  // order "Plot Arc 2" would start enabled with no arc loaded.
  for (int n : {1, 2, 4, 3, 5, 6, 9, 7, 14, 10, 15}) Command(n)->setEnabled(false);
  for (int n : {24, 25, 26, 27, 29, 30, 31, 32, 33, 36, 35}) Label(n)->clear();
}

// Closing the window takes the same path as File > "Exit", so the settings are written either way.
void frmMain::Form_Unload() { ShutDown(); }

void frmMain::ShutDown() {
  // Both the menu and the unload event lead here. The flag is set before any work, so a second
  // call, even one made while the first is still running, returns without writing the settings
  // again.
  if (shutDown_) return;
  shutDown_ = true;
  // Fills both globals with the current position. This and the two box reads must come before
  // WriteSettings, or the file would keep the old values.
  Form::StoreGeometry(MainFormLeft, MainFormTop);
  // The user may have typed a number without pressing the step's button, so both boxes are read
  // once more. The four snip corners are not: Command1_Click stores them when "Snip !" is pressed.
  BadColumn = BoxValue(Text6);
  StartRow = BoxValue(Text5);
  // The program ends whatever happens to the file; a failure is at least told.
  if (int err = WriteSettings(SettingsPath)) Message(QString::fromStdString(FileErrorMessage(err)));
  EndProgram();
}

void frmMain::mExit_Click() {
  StartRow = BoxValue(Text5);
  ShutDown();
}

// ---- Steps 1 to 7 ---------------------------------------------------------------------------------

void frmMain::Command11_Click() {
  // The dialog is modeless, so this handler has returned before the user picks a file. The target
  // slot and file type therefore travel in globals, set before the dialog appears.
  CurrentSlot = 0;
  LoadDAOFlag = kFalse;
  ShowDialog(DialogKind::LoadDatafiles, 0, 2);
  Dialog(DialogKind::LoadDatafiles).SetCaption(QStringLiteral("Load 2-D Fits File"));
}

void frmMain::mLoad2DFitsFile_Click() { Command11_Click(); }

// Same slot and dialog as step 1; the flag, the pattern entries (1, then 3) and the caption
// differ.
void frmMain::mLoadDAO_Click() {
  CurrentSlot = 0;
  LoadDAOFlag = kTrue;
  ShowDialog(DialogKind::LoadDatafiles, 1, 3);
  Dialog(DialogKind::LoadDatafiles).SetCaption(QStringLiteral("Load DAO Non-standard 2-D Fits File"));
}

void frmMain::Command2_Click() {
  BadColumn = BoxValue(Text6);
  // Refuses the three columns at either edge. With NAXIS1 = 1752, columns 4 to 1749 pass while 3
  // and 1750 do not; a width below 7 leaves no valid column.
  if (BadColumn < 4 || BadColumn > NAxis1[0] - 3) {
    Message(QStringLiteral("Enter a valid column number, please - not within 3 pixels of the edge."));
    return;
  }
  // Proposes a start row for step 4, four rows before FixStartRow: 53 puts 49 in the box. Only the
  // box changes here; the StartRow global follows when Command4_Click or ShutDown reads it.
  if (FixBadColumn()) Text5->setText(BoxText(FixStartRow - 4));
}

void frmMain::Command1_Click() {
  // A frame already trimmed is left alone without a message, and the boxes are not read, so the
  // stored corners stay as they were.
  if (Trimmed) return;
  // Stored before the checks: a refused set is still what the settings file keeps.
  SnipCol1 = BoxValue(Text1);
  SnipRow1 = BoxValue(Text2);
  SnipCol2 = BoxValue(Text3);
  SnipRow2 = BoxValue(Text4);
  // The tests run in order and the first failure supplies the message. Passing them all means 1 <=
  // Col 1 < Col 2 <= NAXIS1, and the same for rows, so at least two columns and two rows remain.
  // With corners 1, 1, 1748, 100 and NAXIS1 = 1700, the third test refuses Col 2.
  const char* refusal = nullptr;
  if (SnipCol1 < 1)
    refusal = "Col 1 value must be > 0.  Please try again.";
  else if (SnipCol2 <= SnipCol1)
    refusal = "Col 2 value must be > Col 1 value.  Please try again.";
  else if (SnipCol2 > NAxis1[0])
    refusal = "Col 2 value must be <= NAXIS1.  Please try again.";
  else if (SnipRow1 < 1)
    refusal = "Row 1 value must be > 0.  Please try again.";
  else if (SnipRow2 <= SnipRow1)
    refusal = "Row 2 value must be > Row 1 value.  Please try again.";
  else if (SnipRow2 > NAxis2[0])
    refusal = "Row 2 value must be <= NAXIS2.  Please try again.";
  if (refusal) {
    Message(QString::fromLatin1(refusal));
    return;
  }
  // If the snip does not succeed, the row plot and the status labels keep their state.
  if (!SnipFrame()) return;
  // The row plot and the labels beside steps 5 to 7 describe the frame before the snip, so they
  // are dropped and those steps start afresh.
  ForgetRowPlot();
  for (int n : {24, 25, 26, 27}) Label(n)->clear();
}

// Opens the row plot at the chosen row over the full width. PlotRow takes no arguments, so the row
// and the zoom range must be in the globals first; a row beyond the last one is refused after they
// are set.
void frmMain::Command4_Click() {
  StartRow = BoxValue(Text5);
  CurRow = StartRow;
  ZoomFirstCol = 1;
  ZoomLastCol = CInt(NAxis1[0]);
  if (CurRow > NAxis2[0]) {
    Message(QStringLiteral("Row to plot is greater than the number of rows.  Press any key to continue."));
    return;
  }
  PlotRow();
}

void frmMain::Command3_Click() {
  // Starts the vertical slice at the middle column: a frame 1748 wide opens at 874.
  CurCol = CInt(NAxis1[0] / 2);
  PlotColumn();
}

void frmMain::Command5_Click() { Crunch2DTo1D(); }

void frmMain::Command6_Click() { PlotContinuum(); }

void frmMain::Command9_Click() {
  // The 1-D frame goes out from slot 3, but its data type and suggested name come from the 2-D
  // frame in slot 0.
  CurrentSlot = 3;
  DataType[3] = DataType[0];
  std::string base;
  StripExtensionFwd(SlotFileName[0], base);
  FileDialog& d = Dialog(DialogKind::SaveDatafiles);
  // Runs its own sequence instead of ShowDialog: entry 1 is selected before the window is shown,
  // and entry 0 while it is hidden again.
  d.SelectPattern(1);
  d.ShowForm();
  d.HideForm();
  d.SelectPattern(0);
  d.ShowForm();
  // Set after both selections, whose handler runs each time, so that the suggested name has the
  // last word. A base of "obj" gives "obj_1D.fts".
  d.SetName(QString::fromStdString(base) + "_1D.fts");
  d.SetCaption(QStringLiteral("Save 1-D Fits File"));
}

// ---- Steps 8 to 11 --------------------------------------------------------------------------------

void frmMain::Combo1_Click() {
  // Row 0 means one arc and row 1 means two, so the list order must stay "1", "2". With one arc,
  // both the load and plot buttons of arc 2 are disabled.
  NArcFiles = static_cast<int16_t>(Combo1->currentIndex() + 1);
  bool two = NArcFiles != 1;
  Command(13)->setEnabled(two);
  Command(14)->setEnabled(two);
}

// Shared by both arc buttons, with the arc number serving as the slot number.
void frmMain::LoadArc(int slot) {
  CurrentSlot = static_cast<int16_t>(slot);
  ShowDialog(DialogKind::LoadDatafiles, 1, 0);
  // PlotArcOf shows "DONE!" from this flag, so the mark is withdrawn when another arc is about to
  // be loaded.
  MaskApplied[slot] = kFalse;
  Dialog(DialogKind::LoadDatafiles).SetCaption(QStringLiteral("Load 1-D Fits File"));
}

void frmMain::Command12_Click() { LoadArc(1); }
void frmMain::Command13_Click() { LoadArc(2); }

// Expects 1 or 2: 1 selects the first arc's window and any other value the second's. Line marks
// are drawn last, after the plot they belong to.
void frmMain::PlotArcOf(int slot) {
  CurrentSlot = static_cast<int16_t>(slot);
  PlotArc(CurrentSlot);
  const std::string window = slot == 1 ? "frmPlot_Arc1" : "frmPlot_Arc2";
  // The text is written in both cases, because an empty string is what removes a "DONE!" left from
  // an earlier plot.
  ui().SetText(window, "Label15", MaskApplied[slot] ? "DONE!" : "");
  ui().SetText(window, "Label16", WLFitDone[slot] ? "DONE!" : "");
  DrawLineMarks(CurrentSlot);
}

void frmMain::Command7_Click() { PlotArcOf(1); }
void frmMain::Command14_Click() { PlotArcOf(2); }

void frmMain::Command16_Click() {
  // Slot 4 keeps the Part II object apart from the 2-D frame in slot 0, so loading one does not
  // replace the other.
  CurrentSlot = 4;
  ShowDialog(DialogKind::LoadDatafiles, 1, 0);
  Dialog(DialogKind::LoadDatafiles).SetCaption(QStringLiteral("Load Program 1-D Fits File"));
}

void frmMain::Command10_Click() { CorrectDispersion(); }

void frmMain::Command15_Click() {
  CurrentSlot = 4;
  // Sets slot 4 to 32-bit real data before the save dialog opens, whatever type it had before.
  DataType[4] = kReal32;
  std::string base;
  StripExtensionFwd(SlotFileName[4], base);
  ShowDialog(DialogKind::SaveDatafiles, 1, 0);
  // The suffix is joined without a separator: a base of "obj" gives "objcal.fts".
  Dialog(DialogKind::SaveDatafiles).SetName(QString::fromStdString(base) + "cal.fts");
  Dialog(DialogKind::SaveDatafiles).SetCaption(QStringLiteral("Save Calibrated 1-D Program File"));
}

// ---- File menu -------------------------------------------------------------------------------

void frmMain::mLoadWLtable_Click() {
  // A wavelength table belongs to no slot, so CurrentSlot is left as it is.
  ShowDialog(DialogKind::LoadWLtable, 1, 0);
}

void frmMain::mSave_Click() {
  if (!SlotLoaded(0)) {
    Message(QStringLiteral("Hey, no 2-D file has been loaded!"));
    return;
  }
  std::string base;
  StripExtensionFwd(SlotFileName[0], base);
  // Saves without a dialog, under the slot's own name with its extension replaced by ".fts". The
  // slot keeps the new name, so names suggested later are built from it.
  SlotFileName[0] = base + ".fts";
  SaveBitPix[0] = kReal32;
  WriteFits2D();
}

void frmMain::mSaveAs_Click() {
  // Set before the check, so even a refused save leaves slot 0 current for the 1-D text save,
  // which works on CurrentSlot.
  CurrentSlot = 0;
  if (!SlotLoaded(0)) {
    Message(QStringLiteral("Hey, no 2-D file has been loaded!"));
    return;
  }
  std::string base;
  StripExtensionFwd(SlotFileName[0], base);
  ShowDialog(DialogKind::SaveDatafiles, 1, 0);
  // May follow ShowDialog because the dialog is modeless: this handler finishes before the user
  // can press OK.
  SaveBitPix[0] = kReal32;
  Dialog(DialogKind::SaveDatafiles).SetName(QString::fromStdString(base) + ".fts");
  Dialog(DialogKind::SaveDatafiles).SetCaption(QStringLiteral("Save 2-D Program File"));
}

void frmMain::mSave2D_Text_Click() {
  if (!SlotLoaded(0)) {
    Message(QStringLiteral("Hey, no 2-D file has been loaded!"));
    return;
  }
  ShowDialog(DialogKind::Save2DText, 1, 0);
}

// Tells the user which load is needed. Callers have already checked that the slot number is in
// range.
void frmMain::NoFileMessage(int slot) {
  switch (slot) {
    case 0: Message(QStringLiteral("Hey, no Object (2-D) file has been loaded!")); break;
    case 1: Message(QStringLiteral("Hey, no Arc 1 file has been loaded!")); break;
    case 2: Message(QStringLiteral("Hey, no Arc 2 file has been loaded!")); break;
    default: break;  // slots 3 and 4: nothing
  }
}

void frmMain::mSave1D_Text_Click() {
  // Works on whichever slot the last action made current, for example 1 after the arc 1 load
  // button. The range test comes first because the number is then used to look up a slot; outside
  // the range the entry does nothing.
  if (CurrentSlot < 0 || CurrentSlot >= kSlots) return;
  if (!SlotLoaded(CurrentSlot)) {
    NoFileMessage(CurrentSlot);
    return;
  }
  ShowDialog(DialogKind::Save1DText, 1, 0);
}

void frmMain::mySave1D_Click() {
  // Same guard as the text save: the slot number is checked before SlotLoaded uses it.
  if (CurrentSlot < 0 || CurrentSlot >= kSlots) return;
  if (!SlotLoaded(CurrentSlot)) {
    NoFileMessage(CurrentSlot);
    return;
  }
  Message(QStringLiteral("Sorry; this feature has not been implemented yet."));
}

// ---- View and Help menus ---------------------------------------------------------------------

void frmMain::ShowHeader(int slot) {
  // ShowFromMenu gets no slot number, so the choice is handed over through CurrentSlot. It changes
  // even when the slot is empty, and a following 1-D text save then refers to this slot.
  CurrentSlot = static_cast<int16_t>(slot);
  if (!SlotLoaded(slot)) {
    Message(QStringLiteral("Hey, no file has been loaded."));
    return;
  }
  Get<frmDisplayHdr_2D>(QString::fromLatin1(frmDisplayHdr_2D::kName)).ShowFromMenu();
}

void frmMain::mIntro_Click() { ShowHelp(HelpPage::Introduction); }

void frmMain::mHelpMenuFile_Click() { ShowHelp(HelpPage::FileFunctions); }

void frmMain::mPartIHelp_Click() { ShowHelp(HelpPage::PartI); }

void frmMain::mPartIIHelp_Click() { ShowHelp(HelpPage::PartII); }

void frmMain::mAbout_Click() {
  // LoadForm can return null, in which case the entry does nothing.
  if (Form* about = LoadForm(QStringLiteral("frmAbout"))) about->ShowForm();
}

}  // namespace tolmek
