#include "viewers/frmHelp.h"

#include <QLabel>
#include <QPalette>
#include <algorithm>

#include "base/convert.h"
#include "core/store.h"
#include "platform/twips.h"

namespace tolmek {

namespace {

// Design heights of paragraph labels 1 to 9; text beyond them is cut.
constexpr double kParaHeight[frmHelp::kLabels + 1] = {255, 1455, 1335, 2535, 2895, 1935, 1575, 1215, 1455, 1455};
// Square twips per character of the paragraph font: about its average width times its line height.
constexpr double kTwipsPerChar = 15000;
// Narrower than this the layout of the longest page would pass 16-bit twips.
constexpr double kMinWidth = 2000;

QLabel* PlainLabel(QWidget* parent, const QString& name) {
  auto* l = new QLabel(parent);
  l->setObjectName(name);
  l->setTextFormat(Qt::PlainText);
  return l;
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
  setMinimumWidth(TwipsToPixels(kMinWidth));

  Label0 = PlainLabel(s, QStringLiteral("Label0"));
  Label0->setText(QStringLiteral("Help - "));
  QFont title(QStringLiteral("DejaVu Sans"));
  title.setPointSizeF(15.75);
  title.setBold(true);
  Label0->setFont(title);
  Label0->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  Place(Label0, 120, 0, kDesignWidth - 500, 375);

  for (int i = 0; i <= kLabels; ++i) {
    Label1[i] = PlainLabel(s, QStringLiteral("Label1_%1").arg(i));
    Label1[i]->setWordWrap(true);
    Label1[i]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Place(Label1[i], 240, 0, 255, kParaHeight[i]);
  }
  Place(Label1[0], 12000, 7920, 255, 255);
  SetSize(kDesignWidth, 1000);
}

void frmHelp::Form_Load() { MoveTo(HelpFormLeft, HelpFormTop); }

void frmHelp::PutUpPage(const QString& title, const std::vector<QString>& paragraphs) {
  ShowForm();
  Label0->setText(title);
  const int n = std::min<int>(static_cast<int>(paragraphs.size()), kLabels);
  HelpParaCount = static_cast<int16_t>(n);
  for (int i = 1; i <= n; ++i) {
    Label1[i]->setText(paragraphs[i - 1]);
    HelpParaLen[i] = static_cast<int16_t>(std::min<qsizetype>(paragraphs[i - 1].size(), 32767));
  }
  LayOut();
}

void frmHelp::LayOut() {
  const double w = Width();
  const int n = std::clamp<int>(HelpParaCount, 0, kLabels);
  const double labelWidth = w - 500;
  labelWidth_ = labelWidth;
  double top = 500;
  for (int i = 1; i <= kLabels; ++i) {
    // Labels of a longer page shown before stay hidden.
    Label1[i]->setVisible(i <= n);
    if (i > n) continue;
    tops_[i] = top;
    Place(Label1[i], 240, top, labelWidth, kParaHeight[i]);
    top = CInt(top + HelpParaLen[i] * kTwipsPerChar / labelWidth + 400);
  }
  double h = 1000;
  for (int i = 1; i <= n; ++i) h = CInt(h + HelpParaLen[i] * kTwipsPerChar / w + 400);
  SetSize(w, h);
}

void frmHelp::Form_Resize() {
  Place(Label0, 120, 0, Width() - 500, 375);
  LayOut();
}

void frmHelp::Form_Unload() { StoreGeometry(HelpFormLeft, HelpFormTop); }

}  // namespace tolmek
