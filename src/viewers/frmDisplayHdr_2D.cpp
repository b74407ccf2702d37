#include "viewers/frmDisplayHdr_2D.h"

#include <QScrollBar>
#include <algorithm>

#include "base/convert.h"
#include "core/store.h"
#include "platform/TwipCanvas.h"

namespace tolmek {

namespace {

int CardCount() {
  if (CurrentSlot < 0 || CurrentSlot >= kSlots) return 0;
  return std::clamp<int>(HeaderCardCount[CurrentSlot], 0, kMaxCards);
}

// A card as shown: every byte outside printable ASCII becomes a blank.
QString CardText(const std::string& card) {
  QString text;
  text.reserve(static_cast<int>(card.size()));
  for (char c : card) {
    const auto u = static_cast<unsigned char>(c);
    text.append(u >= 0x20 && u < 0x7f ? QChar(u) : QChar(' '));
  }
  return text;
}

// At least one line, however low the window.
int PageSize(double lines) { return std::max(1, static_cast<int>(lines)); }

}  // namespace

frmDisplayHdr_2D::frmDisplayHdr_2D() : Form(QString::fromLatin1(kName), new TwipCanvas) {
  canvas_ = static_cast<TwipCanvas*>(Surface());
  setWindowTitle(QStringLiteral("Display Fits Hdr - 2D Spectrum"));
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPointSizeF(8);
  setFont(font);
  VScroll1 = new QScrollBar(Qt::Vertical, canvas_);
  VScroll1->setObjectName(QStringLiteral("VScroll1"));
  connect(VScroll1, &QScrollBar::valueChanged, this, [this](int) { VScroll1_Change(); });
}

void frmDisplayHdr_2D::SetScrollRange(int n, int count) {
  const int16_t lo = CInt(n / 2.0);
  const int16_t hi = CInt(count - n / 2.0);
  // A scroll bar cannot run backwards: a header that fits has its maximum at its minimum.
  VScroll1->setRange(lo, std::max(lo, hi));
  VScroll1->setSingleStep(1);
  VScroll1->setPageStep(std::max(1, n - 1));
}

void frmDisplayHdr_2D::Form_Load() {
  HdrViewLoading = kTrue;
  SetSize(HdrFormWidth, HdrFormHeight);
  MoveTo(HdrFormLeft, HdrFormTop);
  const int n = PageSize(Fix((HdrFormHeight - kNoText) / kLineHeight));
  const int16_t lo = CInt(n / 2.0);
  VScroll1->setRange(lo, std::max(lo, CInt(CardCount() - n / 2.0)));
  VScroll1->setValue(lo);
  VScroll1->setSingleStep(1);
  VScroll1->setPageStep(std::max(1, n - 1));
  HdrViewLoading = kFalse;
}

void frmDisplayHdr_2D::Form_Resize() {
  if (HdrViewLoading) return;
  ++resizes_;
  HdrFormWidth = CInt(Width());
  HdrFormHeight = CInt(Height());
  Place(VScroll1, Width() - 360, 0, 255, Height() - 500);
  const int n = PageSize(Fix((Height() - kNoText) / kLineHeight));
  const int count = CardCount();
  if (n < count) {
    VScroll1->show();
  } else {
    // The window shrinks to its cards; the nested resize lays that out first.
    VScroll1->hide();
    SetSize(Width(), count * kLineHeight + kNoText);
  }
  SetScrollRange(n, count);
  const int v = VScroll1->value();
  int first = CInt(v - n / 2.0 + 1);
  if (first < 1 || v == VScroll1->minimum()) first = 1;
  PrintPage(n, count, first);
}

void frmDisplayHdr_2D::VScroll1_Change() {
  const int n = PageSize(CInt((Height() - kNoText) / kLineHeight));
  const int v = VScroll1->value();
  int first = CInt(v - n / 2.0 + 2);
  if (first < 1 || v == VScroll1->minimum()) first = 1;
  PrintPage(n, CardCount(), first);
}

void frmDisplayHdr_2D::PrintPage(int n, int count, int first) {
  int last = first + n;
  if (last > count) {
    last = count;
    first = std::max(1, count - n + 2);
  }
  // A header that fits is shown whole.
  if (count <= n) first = 1;
  canvas_->Clear();
  canvas_->SetColor(0, 0, 0);
  lines_.clear();
  first_ = first;
  last_ = last;
  for (int i = first; i <= last; ++i) {
    const QString text = CardText(HeaderCard[CurrentSlot][i]);
    canvas_->SetCurrentXY(0, (i - first) * kLineHeight);
    canvas_->Print(text);
    lines_.append(text);
  }
}

void frmDisplayHdr_2D::ShowFromMenu() {
  ShowForm();
  const int before = resizes_;
  SetSize(Width(), 9000);
  if (resizes_ == before) Form_Resize();
}

void frmDisplayHdr_2D::Form_Unload() { StoreGeometry(HdrFormLeft, HdrFormTop, HdrFormWidth, HdrFormHeight); }

}  // namespace tolmek
