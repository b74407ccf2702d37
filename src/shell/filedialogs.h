#pragma once
// The seven file dialogs: one design (name box, file list filtered by a pattern, folder list,
// drive list, OK and Cancel), parametrised by the kind of file each one serves. The windows are
// modeless and hidden, not closed, by OK and Cancel, so each keeps its folder, pattern, name and
// options from one use to the next.

#include <QString>
#include <QStringList>
#include <cstdint>

#include "platform/form.h"

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace tolmek {

enum class DialogKind { LoadDatafiles, SaveDatafiles, Save1DText, Save2DText, LoadMask, SaveMask, LoadWLtable };

class FileDialog : public Form {
 public:
  explicit FileDialog(DialogKind kind);

  DialogKind Kind() const { return kind_; }

  // What the callers use: select a pattern entry (runs its handler, as a user's choice does),
  // set the name box and the caption.
  void SelectPattern(int index);
  void SetName(const QString& name);
  QString Name() const;
  void SetCaption(const QString& caption);
  // The folder the folder list shows.
  QString Folder() const { return folder_; }
  // Shows `path` in the folder list as a user's choice would (runs Dir1_Change); false when the
  // folder cannot be read (the file-error message was shown and nothing changed).
  bool ChooseFolder(const QString& path);

  // Handlers.
  void Combo1_Click();
  void Dir1_Change();
  void Drive1_Change();
  void File1_Click(int row);
  void File1_DblClick(int row);
  void Command1_Click();
  void Command2_Click();

 protected:
  void Form_Load() override;
  void Form_Unload() override;
  void Form_Resize() override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void StorePosition();
  void StoreFolder();
  bool ShowFolder(const QString& path);
  void FillFileList();
  QString FirstFile() const;
  void OptionClicked(int index);
  bool NameIsUsable() const;

  DialogKind kind_;
  QString folder_;
  QString pattern_;
  bool resizing_ = false;

  QLabel* label1_;
  QLineEdit* text1_;
  QListWidget* file1_;
  QLabel* label2_;
  QComboBox* combo1_;
  QLabel* label3_;
  QLabel* label4_;
  QListWidget* dir1_;
  QLabel* label5_;
  QComboBox* drive1_;
  QPushButton* command1_;
  QPushButton* command2_;
  QRadioButton* options_[5] = {};
  int optionCount_ = 0;
  QButtonGroup* group_ = nullptr;
};

// Window names of the seven dialogs.
QString DialogName(DialogKind kind);
// Registers the seven windows with the window registry.
void RegisterFileDialogs();
// The dialog of that kind, loaded (hidden) if it is not.
FileDialog& Dialog(DialogKind kind);

// The mounted volumes shown by the drive lists: "/" first, then the other volumes of real
// devices that are ready.
QStringList DriveRoots();

}  // namespace tolmek
