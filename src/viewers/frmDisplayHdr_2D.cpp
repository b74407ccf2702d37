#include "viewers/frmDisplayHdr_2D.h"

#include <QScrollBar>
#include <algorithm>
#include <cmath>

#include "base/convert.h"
#include "core/store.h"
#include "platform/TwipCanvas.h"
#include "platform/twips.h"

namespace tolmek {

frmDisplayHdr_2D::frmDisplayHdr_2D() : Form(QString::fromLatin1(kName), new TwipCanvas) {
  canvas_ = static_cast<TwipCanvas*>(Surface());
  setWindowTitle(QStringLiteral("Display Fits Hdr - 2D Spectrum"));
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPointSizeF(8);
  setFont(font);
  // Placed at every layout: the right edge of the window, 500 twips short of its bottom.
  controls_ = BuildControlTable(canvas_, {
                                             {ControlKind::kScrollBar, "VScroll1", "", 6000 - 360, 0, 255, 9000 - 500,
                                              [this] { VScroll1_Change(); }},
                                         });
  VScroll1 = controls_.Get<QScrollBar>(QStringLiteral("VScroll1"));
  VScroll1->setOrientation(Qt::Vertical);
}

void frmDisplayHdr_2D::SetScrollRange(int n, int count) {
  const HeaderScroll bar = HeaderScrollFor(n, count);
  VScroll1->setRange(bar.minimum, bar.maximum);
  VScroll1->setSingleStep(bar.single);
  VScroll1->setPageStep(bar.page);
}

// However low the window is made, its scroll bar keeps room for its arrows and its slider; a
// header that fits in less shows whole, without the bar.
bool frmDisplayHdr_2D::KeepScrollBarUsable(int count) {
  const int bar = TwipsToPixels(500) + VScroll1->sizeHint().height();
  const int whole = static_cast<int>(std::ceil(HeaderHeightFor(count) / kTwipsPerPixel));
  const int before = resizes_;
  setMinimumHeight(std::min(bar, whole));
  return resizes_ != before;
}

void frmDisplayHdr_2D::Form_Load() {
  HdrViewLoading = kTrue;
  KeepScrollBarUsable(CurrentHeaderCards());
  SetSize(HdrFormWidth, HdrFormHeight);
  MoveTo(HdrFormLeft, HdrFormTop);
  const HeaderScroll bar = HeaderScrollFor(HeaderLinesAtLayout(HdrFormHeight), CurrentHeaderCards());
  VScroll1->setRange(bar.minimum, bar.maximum);
  VScroll1->setValue(bar.minimum);
  VScroll1->setSingleStep(bar.single);
  VScroll1->setPageStep(bar.page);
  HdrViewLoading = kFalse;
}

void frmDisplayHdr_2D::Form_Resize() {
  if (HdrViewLoading) return;
  ++resizes_;
  if (KeepScrollBarUsable(CurrentHeaderCards())) return;
  HdrFormWidth = CInt(Width());
  HdrFormHeight = CInt(Height());
  controls_.Place(QStringLiteral("VScroll1"), Width() - 360, 0, 255, Height() - 500);
  const int n = HeaderLinesAtLayout(Height());
  const int count = CurrentHeaderCards();
  if (n < count) {
    VScroll1->show();
  } else {
    // The window shrinks to its cards; the nested resize lays that out first.
    VScroll1->hide();
    SetSize(Width(), HeaderHeightFor(count));
  }
  SetScrollRange(n, count);
  PrintPage(n, count, FirstCardAtLayout(VScroll1->value(), VScroll1->minimum(), n));
}

void frmDisplayHdr_2D::VScroll1_Change() {
  const int n = HeaderLinesAtScroll(Height());
  PrintPage(n, CurrentHeaderCards(), FirstCardAtScroll(VScroll1->value(), VScroll1->minimum(), n));
}

void frmDisplayHdr_2D::PrintPage(int n, int count, int first) {
  const HeaderPage page = HeaderPageFrom(n, count, first);
  canvas_->Clear();
  canvas_->SetColor(0, 0, 0);
  lines_.clear();
  first_ = page.first;
  last_ = page.last;
  for (int i = page.first; i <= page.last; ++i) {
    const QString text = QString::fromLatin1(ShownCard(HeaderCard[CurrentSlot][i]));
    canvas_->SetCurrentXY(0, (i - page.first) * kLineHeight);
    canvas_->Print(text);
    lines_.append(text);
  }
}

void frmDisplayHdr_2D::ShowFromMenu() {
  ShowForm();
  // Not where the previous header was scrolled to: the bar's range for the new page, at its top.
  SetScrollRange(HeaderLinesAtLayout(9000), CurrentHeaderCards());
  VScroll1->setValue(VScroll1->minimum());
  const int before = resizes_;
  SetSize(Width(), 9000);
  if (resizes_ == before) Form_Resize();
}

void frmDisplayHdr_2D::Form_Unload() { StoreGeometry(HdrFormLeft, HdrFormTop, HdrFormWidth, HdrFormHeight); }

}  // namespace tolmek
