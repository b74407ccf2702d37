#pragma once
// The header viewer: the header cards of the current slot as plain text, one card per line, with
// a vertical scroll bar when they do not all fit. It reads CurrentSlot at every layout and
// scroll, so an open viewer follows the slot that is current when it is next resized or scrolled.
// Which cards a page shows is computed in core/header_pages; the window scrolls and draws.

#include <QStringList>
#include <cstdint>

#include "core/header_pages.h"
#include "platform/control_table.h"
#include "platform/form.h"

class QScrollBar;

namespace tolmek {

class TwipCanvas;

class frmDisplayHdr_2D : public Form {
 public:
  static constexpr const char* kName = "frmDisplayHdr_2D";
  static constexpr double kLineHeight = kHeaderLineHeight;
  static constexpr double kNoText = kHeaderNoText;

  frmDisplayHdr_2D();

  // The View menu's opening: shows the window at 9000 twips high and lays it out for the
  // current slot from its first card, also when it already stood at that height.
  void ShowFromMenu();

  void VScroll1_Change();

  // The page on show: its first and last card (1 and 0 when the header is empty) and the lines
  // printed, as drawn.
  int FirstCard() const { return first_; }
  int LastCard() const { return last_; }
  const QStringList& PageLines() const { return lines_; }
  TwipCanvas* Canvas() const { return canvas_; }

 protected:
  void Form_Load() override;
  void Form_Resize() override;
  void Form_Unload() override;

 private:
  // The scroll bar's range and steps for a page of n cards.
  void SetScrollRange(int n, int count);
  // The window's least height for a header of `count` cards; true when that changed its height
  // (the nested resize has laid it out).
  bool KeepScrollBarUsable(int count);
  // Clears the surface and prints the page of n cards from `first` of the current slot.
  void PrintPage(int n, int count, int first);

  TwipCanvas* canvas_;
  ControlTable controls_;
  QScrollBar* VScroll1 = nullptr;
  int16_t HdrViewLoading = 0;
  int resizes_ = 0;
  int first_ = 1, last_ = 0;
  QStringList lines_;
};

}  // namespace tolmek
