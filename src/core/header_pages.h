#pragma once
// The header viewer's pages: which cards of the current slot a window of a given height shows
// for its scroll bar's value, the scroll bar's range and steps, and the cards as shown. The
// viewer frmDisplayHdr_2D draws what is computed here.

#include <cstdint>
#include <string>

namespace tolmek {

// Text lines: 194.5 twips each; 560 twips of the window's height hold no text.
inline constexpr double kHeaderLineHeight = 194.5;
inline constexpr double kHeaderNoText = 560;

// The cards of the current slot; none for a slot out of range.
int CurrentHeaderCards();
// A card as shown: every byte outside printable ASCII becomes a blank.
std::string ShownCard(const std::string& card);

// The lines of a page of a window that high (twips), at least one: a layout counts whole lines,
// a scroll rounds.
int HeaderLinesAtLayout(double height);
int HeaderLinesAtScroll(double height);
// The height that holds `count` cards exactly.
double HeaderHeightFor(int count);

// The scroll bar for a page of n lines over `count` cards. It cannot run backwards: a header
// that fits has its maximum at its minimum.
struct HeaderScroll {
  int16_t minimum, maximum;
  int single, page;
};
HeaderScroll HeaderScrollFor(int n, int count);

// The first card for the scroll bar's value: at a layout, and at a scroll of the bar. The
// top of the range starts at card 1.
int FirstCardAtLayout(int value, int minimum, int n);
int FirstCardAtScroll(int value, int minimum, int n);

// The cards shown from `first` on a page of n lines: up to the last card, and a header that
// fits shown whole. An empty header gives first 1, last 0.
struct HeaderPage {
  int first, last;
};
HeaderPage HeaderPageFrom(int n, int count, int first);

}  // namespace tolmek
