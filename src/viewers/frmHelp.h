#pragma once
// The help window: a title and up to nine paragraph labels, laid out one below the other with
// each paragraph's height estimated from its length (HelpParaCount, HelpParaLen; the layout is
// computed in core/help_layout). The user may change its width; its height always follows the
// layout.

#include <QString>
#include <vector>

#include "core/help_layout.h"
#include "platform/control_table.h"
#include "platform/form.h"

class QLabel;

namespace tolmek {

class frmHelp : public Form {
 public:
  static constexpr const char* kName = "frmHelp";
  static constexpr int kLabels = kHelpParagraphs;
  static constexpr double kDesignWidth = 12375;

  frmHelp();

  // Puts up a page: the title, the paragraphs and their lengths, then the layout.
  void PutUpPage(const QString& title, const std::vector<QString>& paragraphs);

  QLabel* Title() const { return Label0; }
  // Paragraph label i, 0 to 9 (0 is never used).
  QLabel* Paragraph(int i) const { return Label1[i]; }
  // Where the last layout put paragraph i (1 to 9), twips.
  double ParagraphTop(int i) const { return tops_[i]; }
  double ParagraphWidth() const { return labelWidth_; }

 protected:
  void Form_Load() override;
  void Form_Resize() override;
  void Form_Unload() override;

 private:
  // Places the paragraphs of the current page and sets the window's height from them.
  void LayOut();

  ControlTable controls_;
  QLabel* Label0 = nullptr;
  QLabel* Label1[kLabels + 1] = {};
  double tops_[kLabels + 1] = {};
  double labelWidth_ = 0;
};

}  // namespace tolmek
