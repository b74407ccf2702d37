/*
 * Provides the seven load and save dialogs from a single class, with their differences held in a
 * table indexed by DialogKind. The constructor builds and wires the controls; Form_Load then fills
 * them from the current directory, and Form_Resize lays them out. The chosen folder and pattern
 * decide the file list, and the list in turn feeds the name box. OK takes the name box, the folder
 * and CurrentSlot, stores them in the program's shared path and name variables, and calls the
 * matching reader or writer. Those variables must be set before the call, because the readers and
 * writers are not handed the name.
 */
#include "shell/filedialogs.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QStorageInfo>
#include <cerrno>
#include <dirent.h>

#include "core/fits.h"
#include "core/port.h"
#include "core/sidefiles.h"
#include "core/store.h"
#include "base/convert.h"
#include "base/errors.h"
#include "base/files.h"
#include "reduction/frmPlot_Row.h"

namespace tolmek {

namespace {

// What Form_Load puts in the name box: an entry of the file list, or a name made from
// ObjectBaseName.
enum class NameRule { FirstFile, SecondFile, TextName1D, TextName2D };

struct DialogSpec {
  const char* name;
  const char* caption;
  QStringList patterns;
  int selectAtLoad;  // -1: none selected, the list starts on entry 0
  NameRule nameRule;
  int innerWidth, innerHeight;
  // These point at the shared variables that keep the window's place: Form_Load moves the window
  // there and StorePosition writes them back.
  int16_t* left;
  int16_t* top;
  bool pressTakesFirst;  // a mouse press on the file list puts its first entry in the name box
};

const DialogSpec& SpecOf(DialogKind kind) {
  static const QStringList fits = {"*.fts", "*.fit", "*.fits", "*.*"};
  static const QStringList dat = {"*.dat", "*.*"};
  static const QStringList txt = {"*.txt", "*.dat", "*.*"};
  // The rows are picked by the numeric value of DialogKind, so their order has to follow that
  // enum. The mask loader's 1 selects "*.dat", the second entry of txt.
  static const DialogSpec specs[] = {
      {"frmLoad_Datafiles", "Load 1-D Fits File", fits, 0, NameRule::FirstFile, 7020, 7095, &LoadDataFormLeft,
       &LoadDataFormTop, true},
      {"frmSave_datafiles", "Save 1-D Fits File", fits, -1, NameRule::FirstFile, 7365, 7275, &SaveDataFormLeft,
       &SaveDataFormTop, true},
      {"frmSave_1DText", "Save 1-D Data to Text File", dat, 0, NameRule::TextName1D, 7260, 8025,
       &Save1DTextFormLeft, &Save1DTextFormTop, false},
      {"frmSave_2DText", "Save 2-D Data to Text File", dat, 0, NameRule::TextName2D, 6930, 8250,
       &Save2DTextFormLeft, &Save2DTextFormTop, false},
      {"frmLoad_Mask", "Load Mask", txt, 1, NameRule::SecondFile, 6960, 7350, &LoadMaskFormLeft, &LoadMaskFormTop,
       true},
      {"frmSave_Mask", "Save Mask", dat, 0, NameRule::FirstFile, 6930, 6480, &SaveMaskFormLeft, &SaveMaskFormTop,
       false},
      {"frmLoad_WLtable", "Load Wavelength Table", txt, 0, NameRule::FirstFile, 6930, 8085, &LoadWLtableFormLeft,
       &LoadWLtableFormTop, true},
  };
  return specs[static_cast<int>(kind)];
}

// Decides what OK does with an unusable name: a load dialog closes, a save dialog asks again.
bool IsLoad(DialogKind k) {
  return k == DialogKind::LoadDatafiles || k == DialogKind::LoadMask || k == DialogKind::LoadWLtable;
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(name);
  // Label4 shows folder paths, and plain text keeps a name that looks like markup from being
  // rendered as such.
  l->setTextFormat(Qt::PlainText);
  return l;
}

// The error number of a folder that cannot be listed (0 when it can).
int FolderError(const QString& path) {
  // Opening the folder is the test itself, as it yields an errno that can be turned into a
  // message.
  QByteArray p = QFile::encodeName(path);
  DIR* d = opendir(p.constData());
  if (!d) return ErrorNumberFromErrno(errno, p.toStdString() + "/.");
  closedir(d);
  return 0;
}

std::string Std(const QString& s) { return s.toStdString(); }

const char* kSaveNameMessage = "Please select a filename for save.";

}  // namespace

QString DialogName(DialogKind kind) { return QString::fromLatin1(SpecOf(kind).name); }

// Nothing is read from the disk for the file and folder lists yet; that waits for Form_Load. The
// base is built before kind_ is set, so it takes its name from the parameter.
FileDialog::FileDialog(DialogKind kind) : Form(DialogName(kind)), kind_(kind) {
  QWidget* s = Surface();
  const DialogSpec& sp = SpecOf(kind);
  setWindowTitle(QString::fromLatin1(sp.caption));

  label1_ = MakeLabel(s, "Label1", "File Name:");
  text1_ = new QLineEdit(s);
  text1_->setObjectName("Text1");
  file1_ = new QListWidget(s);
  file1_->setObjectName("File1");
  label2_ = MakeLabel(s, "Label2", "List Files of Type:");
  combo1_ = new QComboBox(s);
  combo1_->setObjectName("Combo1");
  label3_ = MakeLabel(s, "Label3", "Directories:");
  label4_ = MakeLabel(s, "Label4", "Label4");
  dir1_ = new QListWidget(s);
  dir1_->setObjectName("Dir1");
  label5_ = MakeLabel(s, "Label5", "Drives:");
  drive1_ = new QComboBox(s);
  drive1_->setObjectName("Drive1");
  command1_ = new QPushButton("OK", s);
  command1_->setObjectName("Command1");
  command2_ = new QPushButton("Cancel", s);
  command2_->setObjectName("Command2");

  // Label1 is placed just here. The file list, the folder list and both combo boxes get their
  // places in Form_Resize.
  Place(label1_, 120, 120, 975, 255);
  Place(text1_, 120, 360, 2415, 315);
  Place(label3_, 2880, 120, 2295, 255);
  Place(label4_, 2880, 360, kind == DialogKind::SaveDatafiles ? 4335 : 3975, 255);
  Place(command1_, 5520, 720, 1335, 375);
  Place(command2_, 5520, 1200, 1335, 375);

  if (kind == DialogKind::SaveDatafiles) {
    // The order must match codes in OptionClicked: index 3, "32 bit real", stores kReal32.
    static const char* captions[] = {"16 bit integer", "16 bit unsigned", "32 bit integer", "32 bit real",
                                     "64 bit real"};
    optionCount_ = 5;
    for (int i = 0; i < 5; ++i) {
      options_[i] = new QRadioButton(captions[i], s);
      options_[i]->setObjectName(QString("Option1_%1").arg(i));
      Place(options_[i], 5520, 1800 + 360 * i, 1695, 255);
    }
  } else if (kind == DialogKind::Save1DText) {
    // The order must match slotOfOption in OptionClicked: index 0, "Part 1 Result", is slot 3.
    static const char* captions[] = {"Part 1 Result", "Arc 1", "Arc 2", "Part 2 Result"};
    optionCount_ = 4;
    for (int i = 0; i < 4; ++i) {
      options_[i] = new QRadioButton(captions[i], s);
      options_[i]->setObjectName(QString("Option%1").arg(i + 1));
      Place(options_[i], 5520, 2160 + 360 * i, 1575, 255);
    }
  }
  // The button ids are the option indexes, and Command1_Click reads checkedId to learn whether a
  // spectrum was chosen.
  if (optionCount_) {
    group_ = new QButtonGroup(this);
    for (int i = 0; i < optionCount_; ++i) {
      group_->addButton(options_[i], i);
      QObject::connect(options_[i], &QRadioButton::clicked, this, [this, i] { OptionClicked(i); });
    }
  }

  for (const QString& p : sp.patterns) combo1_->addItem(p);
  for (const QString& root : DriveRoots()) drive1_->addItem(root);

  // activated fires for a choice by the user and not for setCurrentIndex, so code that sets an
  // index has to call the routine itself.
  QObject::connect(combo1_, &QComboBox::activated, this, [this](int) { Combo1_Click(); });
  QObject::connect(drive1_, &QComboBox::activated, this, [this](int) { Drive1_Change(); });
  QObject::connect(dir1_, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
    // The entry's text is just an indented name; the full path sits in its user data. toString
    // gives a copy, which outlives the item when ShowFolder clears the list.
    ChooseFolder(item->data(Qt::UserRole).toString());
  });
  QObject::connect(file1_, &QListWidget::itemClicked, this,
                   [this](QListWidgetItem* item) { File1_Click(file1_->row(item)); });
  QObject::connect(file1_, &QListWidget::itemDoubleClicked, this,
                   [this](QListWidgetItem* item) { File1_DblClick(file1_->row(item)); });
  QObject::connect(command1_, &QPushButton::clicked, this, [this] { Command1_Click(); });
  QObject::connect(command2_, &QPushButton::clicked, this, [this] { Command2_Click(); });
  if (sp.pressTakesFirst) file1_->viewport()->installEventFilter(this);
  // Keys typed into a control are the control's: see eventFilter.
  for (QWidget* control : s->findChildren<QWidget*>()) control->installEventFilter(this);
}

void FileDialog::Form_Load() {
  const DialogSpec& sp = SpecOf(kind_);
  SetSize(sp.innerWidth, sp.innerHeight);
  MoveTo(*sp.left, *sp.top);

  // The lists start on the directory that is current now; Label4 keeps its design caption.
  QString cwd = QString::fromStdString(CurrentDirectory());
  ShowFolder(cwd);
  QString root = cwd.isEmpty() ? QStringLiteral("/") : cwd;
  int drive = 0;
  // The added "/" keeps /mnt/data from matching /mnt/data2. The roots are sorted, so a nested
  // mount comes after its parent and the last match is the deepest one.
  for (int i = 0; i < drive1_->count(); ++i) {
    const QString r = drive1_->itemText(i);
    if (r != "/" && (root == r || root.startsWith(r + "/"))) drive = i;
  }
  drive1_->setCurrentIndex(drive);

  pattern_ = combo1_->itemText(0);
  FillFileList();
  if (sp.selectAtLoad >= 0) {
    SelectPattern(sp.selectAtLoad);
  } else {
    // The combo box shows blank here, while the list is still filtered by the first pattern,
    // "*.fts".
    combo1_->setCurrentIndex(-1);
  }

  // The first two rules read the file list, so this has to follow FillFileList and SelectPattern.
  switch (sp.nameRule) {
    case NameRule::FirstFile:
      SetName(FirstFile());
      break;
    case NameRule::SecondFile:
      SetName(file1_->count() > 1 ? file1_->item(1)->text() : QString());
      break;
    case NameRule::TextName1D:
      SetName(CurrentSlot == 3 ? QString::fromStdString(ObjectBaseName) + "_1D.txt" : QString());
      break;
    case NameRule::TextName2D:
      SetName(QString::fromStdString(ObjectBaseName) + "_2D.txt");
      break;
  }

  if (kind_ == DialogKind::SaveDatafiles) {
    // setChecked does not emit clicked, so OptionClicked is called by hand. Each load thus sets
    // the current slot back to 32 bit real.
    options_[3]->setChecked(true);
    OptionClicked(3);
  } else if (kind_ == DialogKind::Save1DText) {
    // The inverse of slotOfOption: slots 3, 1, 2 and 4 give options 0, 1, 2 and 3. With another
    // slot no option is chosen here.
    int option = CurrentSlot == 3 ? 0 : CurrentSlot == 1 ? 1 : CurrentSlot == 2 ? 2 : CurrentSlot == 4 ? 3 : -1;
    if (option >= 0) {
      options_[option]->setChecked(true);
      OptionClicked(option);
    }
  }
  Form_Resize();
}

void FileDialog::Form_Unload() { StorePosition(); }

void FileDialog::Form_Resize() {
  // SetSize below can bring another resize, and the flag keeps that one from starting the layout
  // again.
  if (resizing_) return;
  resizing_ = true;
  double H = Height(), W = Width();
  bool snap = false;
  if (H < 3540) H = 3540, snap = true;
  if (W < 6525) W = 6525, snap = true;
  if (snap) SetSize(W, H);

  // Both combo boxes end up with their tops at H - 870: fileH + 1230 and dirH + 1020 come to the
  // same number.
  double fileH = H - 2100;
  double dirH = H - 1890;
  // The width beyond 7830 is shared equally by the two lists. At 7830 they are 3015 and 2655 wide;
  // at the minimum of 6525, d is -652.5 and they shrink to 2362.5 and 2002.5.
  double d = (W - 7830) / 2;
  double textW = d + 3015;
  double dirW = d + 2655;
  double right = textW + 345;

  Place(text1_, 120, 360, textW, 315);
  Place(file1_, 120, 840, textW, fileH);
  Place(label2_, 120, fileH + 990, textW, 255);
  Place(combo1_, 120, fileH + 1230, textW, 315);
  Place(label3_, right, 120, 2295, 255);
  Place(label4_, right, 360, kind_ == DialogKind::SaveDatafiles ? 4335 : 3975, 255);
  Place(dir1_, right, 720, dirW, dirH);
  Place(label5_, right, dirH + 780, 1335, 255);
  Place(drive1_, right, dirH + 1020, dirW, 315);
  // The two list widths add up to W - 2160, so the buttons end 255 short of the right edge at any
  // width.
  Place(command1_, dirW + textW + 570, 720, 1335, 375);
  Place(command2_, dirW + textW + 570, 1200, 1335, 375);
  for (int i = 0; i < optionCount_; ++i) {
    double left = kind_ == DialogKind::SaveDatafiles ? dirW + textW + 400 : W - 1700;
    double top = kind_ == DialogKind::SaveDatafiles ? 1800 + 360 * i : 2160 + 360 * i;
    Place(options_[i], left, top, kind_ == DialogKind::SaveDatafiles ? 1695 : 1575, 255);
  }
  resizing_ = false;
}

void FileDialog::SelectPattern(int index) {
  // Form_Load sets the pattern and the name itself, so loading has to come before a caller's
  // choice or it would be overwritten.
  Load();
  if (index < 0 || index >= combo1_->count()) return;
  combo1_->setCurrentIndex(index);
  Combo1_Click();
}

void FileDialog::SetName(const QString& name) {
  Load();
  text1_->setText(name);
}

QString FileDialog::Name() const { return text1_->text(); }

void FileDialog::SetCaption(const QString& caption) {
  Load();
  setWindowTitle(caption);
}

void FileDialog::Combo1_Click() {
  int i = combo1_->currentIndex();
  if (i < 0) return;
  pattern_ = combo1_->itemText(i);
  // The name box keeps its text when the pattern changes; changing the folder is what puts the
  // first file there.
  FillFileList();
}

bool FileDialog::ChooseFolder(const QString& path) {
  // When the folder cannot be listed, the old folder, the lists and the name all stay as they
  // were.
  if (!ShowFolder(path)) return false;
  Dir1_Change();
  return true;
}

void FileDialog::Dir1_Change() {
  FillFileList();
  SetName(FirstFile());
  label4_->setText(folder_);
}

void FileDialog::Drive1_Change() {
  QString root = drive1_->currentText();
  if (root.isEmpty()) return;
  QStorageInfo info(root);
  // A drive that is not ready is reported here, before the folder list is touched.
  if (!info.isValid() || !info.isReady()) {
    ui().Message(FileErrorMessage(kErrDiskNotReady));
    return;
  }
  ChooseFolder(root);
}

void FileDialog::File1_Click(int row) {
  if (row >= 0 && row < file1_->count()) SetName(file1_->item(row)->text());
}

void FileDialog::File1_DblClick(int row) {
  // The name must be in the box first, since Command1_Click takes it from there.
  File1_Click(row);
  Command1_Click();
}

bool FileDialog::eventFilter(QObject* watched, QEvent* event) {
  // The press comes before itemClicked, so a click on an entry still ends with that entry's name.
  // A press on the blank part of the list leaves the first file.
  if (watched == file1_->viewport() && event->type() == QEvent::MouseButtonPress) SetName(FirstFile());
  if (event->type() == QEvent::KeyPress && watched->isWidgetType() && watched != Surface() &&
      Surface()->isAncestorOf(static_cast<QWidget*>(watched))) {
    // A key typed into a control: the control handles it here, and the key goes no further, even
    // when the control ignores it (Qt would pass Return, Esc or a letter that a control does not
    // use up to the window, whose key handler would then replace the name box). A key that
    // moves the file list's current entry chooses that file as a click does.
    const int before = file1_->currentRow();
    // Calling event directly gives the key to the control without passing through the event
    // filters again, which would lead back here.
    watched->event(event);
    if (watched == file1_ && file1_->currentRow() != before) File1_Click(file1_->currentRow());
    event->accept();
    return true;
  }
  return Form::eventFilter(watched, event);
}

void FileDialog::keyPressEvent(QKeyEvent* event) {
  // Form_KeyPress of the save dialog: only a key received by the window itself, with none of its
  // controls focused, puts the first file into the name box.
  QWidget* focused = focusWidget();
  const bool controlFocused = focused && focused != this && focused != Surface();
  // Keys that carry no text, such as Shift or the arrows, leave the name alone.
  if (kind_ == DialogKind::SaveDatafiles && !controlFocused && !event->text().isEmpty()) SetName(FirstFile());
  Form::keyPressEvent(event);
}

void FileDialog::OptionClicked(int index) {
  if (kind_ == DialogKind::SaveDatafiles) {
    static const int16_t codes[] = {kInt16, kUInt16, kInt32, kReal32, kReal64};
    // CurrentSlot is checked against the array's bounds before it is used as an index.
    if (CurrentSlot >= 0 && CurrentSlot < kSlots) SaveBitPix[CurrentSlot] = codes[index];
  } else if (kind_ == DialogKind::Save1DText) {
    static const int16_t slotOfOption[] = {3, 1, 2, 4};
    // The slot changes with the click itself, and Command1_Click later takes it from CurrentSlot.
    CurrentSlot = slotOfOption[index];
  }
}

void FileDialog::Command2_Click() {
  StorePosition();
  HideForm();
}

void FileDialog::StorePosition() {
  const DialogSpec& sp = SpecOf(kind_);
  Form::StoreGeometry(*sp.left, *sp.top);
}

void FileDialog::StoreFolder() {
  label4_->setText(folder_);
  DataPath = Std(folder_);
}

bool FileDialog::NameIsUsable() const {
  const QString name = text1_->text();
  if (name.isEmpty()) return false;
  // A name with no file behind it passes, as a save to a new file needs.
  return !IsFolder(JoinPath(Std(folder_), Std(name)));
}

void FileDialog::Command1_Click() {
  const std::string name = Std(text1_->text());
  // The slot is fixed at the start, so the checks below and the name stored later refer to the
  // same one.
  const int slot = CurrentSlot;
  const bool usable = NameIsUsable();

  // A name that is missing or names a folder changes nothing: the save dialogs ask for a name
  // and stay open, the load dialogs simply close.
  if (!usable) {
    if (IsLoad(kind_)) {
      StorePosition();
      HideForm();
    } else {
      ui().Message(kSaveNameMessage);
    }
    ui().SetBusy(false);
    return;
  }

  switch (kind_) {
    case DialogKind::LoadDatafiles: {
      // Only slots 0, 1, 2 and 4 have a reader.
      if (slot != 0 && slot != 1 && slot != 2 && slot != 4) {
        StorePosition();
        HideForm();
        break;
      }
      StoreFolder();
      // The reader takes the name from the slot; a read that does not succeed leaves the slot's
      // name (and so every caption, label and default name made from it) as it was.
      const std::string before = SlotFileName[slot];
      SlotFileName[slot] = name;
      StorePosition();
      ui().SetBusy(true);
      HideForm();
      const bool read = slot == 0 ? ReadFits2D() : ReadFits1D(CurrentSlot);
      if (!read) SlotFileName[slot] = before;
      // A successful read of slot 0 replaces the frame the row plot was drawn from; a 1-D read
      // leaves that frame alone.
      if (read && slot == 0) ForgetRowPlot();
      break;
    }
    case DialogKind::SaveDatafiles: {
      StorePosition();
      // Only slots 0, 3 and 4 have a writer.
      if (slot != 0 && slot != 3 && slot != 4) {
        HideForm();
        break;
      }
      StoreFolder();
      SlotFileName[slot] = name;
      ui().SetBusy(true);
      HideForm();
      if (slot == 0) {
        WriteFits2D();
      } else {
        WriteFits1D(CurrentSlot);
      }
      break;
    }
    case DialogKind::Save1DText: {
      // Without a chosen spectrum there is nothing to write (slot 0 holds no 1-D data).
      bool chosen = group_ && group_->checkedId() >= 0;
      if (!chosen || slot < 1 || slot > 4) {
        ui().Message("Please choose the spectrum to save.");
        // Leaving before HideForm keeps the dialog open for a choice, with DataPath and the stored
        // names unchanged.
        break;
      }
      StorePosition();
      DataPath = Std(folder_);
      TextFileName[slot] = name;
      HideForm();
      WriteText1D();
      break;
    }
    case DialogKind::Save2DText:
      StorePosition();
      DataPath = Std(folder_);
      // Entry 0 belongs to the 2-D frame; entries 1 to 4 are used for the spectra above.
      TextFileName[0] = name;
      HideForm();
      WriteText2D();
      break;
    case DialogKind::LoadMask: {
      StoreFolder();
      // A mask that is not read leaves the name of the mask still in use.
      const std::string was = MaskFileName;
      MaskFileName = name;
      // DataPath was set by StoreFolder just before. Form_Load starts from the current directory,
      // so dialogs loaded later open in this folder.
      ChangeDirectory(DataPath);
      ui().SetBusy(true);
      HideForm();
      if (!ReadMask()) MaskFileName = was;
      StorePosition();
      break;
    }
    case DialogKind::SaveMask:
      StorePosition();
      DataPath = Std(folder_);
      MaskFileName = name;
      HideForm();
      WriteMask();
      break;
    case DialogKind::LoadWLtable:
      StoreFolder();
      WLTableFileName = name;
      ChangeDirectory(DataPath);
      ui().SetBusy(true);
      StorePosition();
      HideForm();
      ReadWLTable();
      break;
  }
  // Each case leaves by break and not by return, so the busy state set before a read or write is
  // cleared here.
  ui().SetBusy(false);
}

bool FileDialog::ShowFolder(const QString& path) {
  // Gives an absolute path without dots: /a/b/../c becomes /a/c. The split into parts below relies
  // on that form.
  QString clean = QDir::cleanPath(QDir(path).absolutePath());
  // The check stands before any change, so after a failure folder_ still agrees with the list on
  // show.
  if (int err = FolderError(clean)) {
    ui().Message(FileErrorMessage(err));
    return false;
  }
  QDir dir(clean);
  QStringList subs = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
  folder_ = clean;

  dir1_->clear();
  // The path from the root down to the folder, then the folder's own subfolders.
  QStringList parts = clean.split('/', Qt::SkipEmptyParts);
  QString at = "/";
  auto add = [this](const QString& text, const QString& full, int depth) {
    auto* item = new QListWidgetItem(QString(depth * 2, ' ') + text, dir1_);
    item->setData(Qt::UserRole, full);
    return item;
  };
  QListWidgetItem* current = add("/", "/", 0);
  for (int i = 0; i < parts.size(); ++i) {
    at = at == "/" ? "/" + parts[i] : at + "/" + parts[i];
    current = add(parts[i], at, i + 1);
  }
  for (const QString& s : subs) add(s, clean == "/" ? "/" + s : clean + "/" + s, static_cast<int>(parts.size()) + 1);
  // Marks the open folder in the list. This does not emit itemActivated, so ChooseFolder is not
  // started again.
  dir1_->setCurrentItem(current);
  return true;
}

void FileDialog::FillFileList() {
  file1_->clear();
  // folder_ is empty until a folder has been listed successfully, and the file list then stays
  // empty.
  if (folder_.isEmpty()) return;
  QDir dir(folder_);
  QStringList filters;
  // To Qt "*.*" asks for a dot in the name, which would drop a file such as README, so it is
  // turned into "*".
  filters << (pattern_ == "*.*" ? QStringLiteral("*") : pattern_);
  // The name filter ignores case unless told otherwise, so "*.fts" also finds M31.FTS.
  file1_->addItems(dir.entryList(filters, QDir::Files, QDir::Name | QDir::IgnoreCase));
}

QString FileDialog::FirstFile() const { return file1_->count() > 0 ? file1_->item(0)->text() : QString(); }

QStringList DriveRoots() {
  // The root comes first without any check, which makes index 0 the fallback for Form_Load.
  QStringList roots = {"/"};
  QStringList others;
  for (const QStorageInfo& v : QStorageInfo::mountedVolumes()) {
    if (!v.isValid() || !v.isReady()) continue;
    // Volumes without a device under /dev/, such as proc or tmpfs, are left out.
    if (!v.device().startsWith("/dev/")) continue;
    QString r = v.rootPath();
    if (r != "/" && !others.contains(r)) others << r;
  }
  others.sort(Qt::CaseInsensitive);
  return roots + others;
}

void RegisterFileDialogs() {
  // The loop ends at LoadWLtable, so that has to stay the last enumerator or later kinds would not
  // be registered.
  for (int k = 0; k <= static_cast<int>(DialogKind::LoadWLtable); ++k) {
    auto kind = static_cast<DialogKind>(k);
    // kind is captured by value because the factory runs after this loop's variable is gone.
    RegisterForm(DialogName(kind), [kind] { return new FileDialog(kind); });
  }
}

FileDialog& Dialog(DialogKind kind) { return Get<FileDialog>(DialogName(kind)); }

}  // namespace tolmek
