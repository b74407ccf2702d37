/*
 * Works out which cards a scrolling viewer shows. The window height gives the lines of a page,
 * these and the card count give the bar's range, and the bar's value gives a first card that
 * HeaderPageFrom then fits to the end of the header.
 */
#include "core/header_pages.h"

#include <algorithm>

#include "base/convert.h"
#include "core/store.h"

namespace tolmek {

namespace {

// However low the window, one line.
int AtLeastOne(double lines) { return std::max(1, static_cast<int>(lines)); }

// value marks the middle of the page: 20 with n = 10 gives card 16 for offset 1 and 17 for offset
// 2.
int FirstCard(int value, int minimum, int n, int offset) {
  const int first = CInt(value - n / 2.0 + offset);
  return first < 1 || value == minimum ? 1 : first;
}

}  // namespace

int CurrentHeaderCards() {
  if (CurrentSlot < 0 || CurrentSlot >= kSlots) return 0;
  return std::clamp<int>(HeaderCardCount[CurrentSlot], 0, kMaxCards);
}

std::string ShownCard(const std::string& card) {
  std::string text = card;
  for (char& c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u >= 0x7f) c = ' ';
  }
  return text;
}

int HeaderLinesAtLayout(double height) { return AtLeastOne(Fix((height - kHeaderNoText) / kHeaderLineHeight)); }

int HeaderLinesAtScroll(double height) { return AtLeastOne(CInt((height - kHeaderNoText) / kHeaderLineHeight)); }

double HeaderHeightFor(int count) { return count * kHeaderLineHeight + kHeaderNoText; }

HeaderScroll HeaderScrollFor(int n, int count) {
  const int16_t lo = CInt(n / 2.0);
  const int16_t hi = CInt(count - n / 2.0);
  return {lo, std::max(lo, hi), 1, std::max(1, n - 1)};
}

int FirstCardAtLayout(int value, int minimum, int n) { return FirstCard(value, minimum, n, 1); }

int FirstCardAtScroll(int value, int minimum, int n) { return FirstCard(value, minimum, n, 2); }

HeaderPage HeaderPageFrom(int n, int count, int first) {
  int last = first + n;
  if (last > count) {
    last = count;
    first = std::max(1, count - n + 2);
  }
  // With count equal to n the branch above sets first to 2, so this puts a header that fits back
  // to card 1.
  if (count <= n) first = 1;
  return {first, last};
}

}  // namespace tolmek
