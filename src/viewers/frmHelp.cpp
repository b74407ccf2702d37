#include "viewers/frmHelp.h"

#include <QLabel>
#include <QPalette>
#include <algorithm>

#include "core/store.h"
#include "platform/twips.h"

namespace tolmek {

namespace {

// Design heights of paragraph labels 1 to 9; text beyond them is cut.
constexpr int kParaHeight[frmHelp::kLabels + 1] = {255, 1455, 1335, 2535, 2895, 1935, 1575, 1215, 1455, 1455};

constexpr const char* kParagraphNames[frmHelp::kLabels + 1] = {"Label1_0", "Label1_1", "Label1_2", "Label1_3", "Label1_4",
                                                               "Label1_5", "Label1_6", "Label1_7", "Label1_8", "Label1_9"};

// The title, and a row per paragraph label; the layout moves the paragraphs to their places.
std::vector<ControlRow> Controls() {
  std::vector<ControlRow> rows = {
      {ControlKind::kLabel, "Label0", "Help - ", 120, 0, static_cast<int>(frmHelp::kDesignWidth) - 500, 375, {},
       Qt::AlignHCenter | Qt::AlignTop},
  };
  for (int i = 0; i <= frmHelp::kLabels; ++i)
    rows.push_back({ControlKind::kLabel, kParagraphNames[i], "", 240, 0, 255, kParaHeight[i], {},
                    Qt::AlignLeft | Qt::AlignTop});
  rows[1].left = 12000;  // Label1_0, never used
  rows[1].top = 7920;
  return rows;
}

}  // namespace

frmHelp::frmHelp() : Form(QString::fromLatin1(kName)) {
  setWindowTitle(QStringLiteral("Help"));
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPointSizeF(8.25);
  font.setBold(true);
  setFont(font);
  QWidget* s = Surface();
  QPalette pal = s->palette();
  pal.setColor(QPalette::Window, pal.color(QPalette::Base));
  pal.setColor(QPalette::WindowText, pal.color(QPalette::Text));
  s->setPalette(pal);
  s->setAutoFillBackground(true);
  setMinimumWidth(TwipsToPixels(kHelpMinWidth));

  controls_ = BuildControlTable(s, Controls());
  Label0 = controls_.Get<QLabel>(QStringLiteral("Label0"));
  QFont title(QStringLiteral("DejaVu Sans"));
  title.setPointSizeF(15.75);
  title.setBold(true);
  Label0->setFont(title);
  for (int i = 0; i <= kLabels; ++i) {
    Label1[i] = controls_.Get<QLabel>(QString::fromLatin1(kParagraphNames[i]));
    Label1[i]->setWordWrap(true);
  }
  SetSize(kDesignWidth, 1000);
}

void frmHelp::Form_Load() { MoveTo(HelpFormLeft, HelpFormTop); }

void frmHelp::PutUpPage(const QString& title, const std::vector<QString>& paragraphs) {
  ShowForm();
  Label0->setText(title);
  std::vector<size_t> lengths;
  for (const QString& p : paragraphs) lengths.push_back(static_cast<size_t>(p.size()));
  SetHelpParagraphs(lengths);
  for (int i = 1; i <= HelpParaCount; ++i) Label1[i]->setText(paragraphs[i - 1]);
  LayOut();
}

void frmHelp::LayOut() {
  // The text's height as this label wraps it in its own font.
  const HelpLayout layout = LayOutHelp(Width(), [this](int i, double labelWidth) {
    return PixelsToTwips(Label1[i]->heightForWidth(TwipsToPixels(labelWidth)));
  });
  labelWidth_ = layout.labelWidth;
  for (int i = 1; i <= kLabels; ++i) {
    // Labels of a longer page shown before stay hidden.
    Label1[i]->setVisible(i <= layout.shown);
    if (i > layout.shown) continue;
    tops_[i] = layout.tops[i];
    // As designed, or as high as the text where a narrow window wraps it into more lines.
    Place(Label1[i], 240, layout.tops[i], layout.labelWidth, std::max<double>(kParaHeight[i], layout.textHeights[i]));
  }
  SetSize(Width(), layout.height);
}

void frmHelp::Form_Resize() {
  controls_.Place(QStringLiteral("Label0"), 120, 0, Width() - 500, 375);
  LayOut();
}

void frmHelp::Form_Unload() { StoreGeometry(HelpFormLeft, HelpFormTop); }

}  // namespace tolmek
