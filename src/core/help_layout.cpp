#include "core/help_layout.h"

#include <algorithm>

#include "base/convert.h"
#include "core/store.h"

namespace tolmek {

namespace {

// Square twips per character of the paragraph font: about its average width times its line height.
constexpr double kTwipsPerChar = 15000;

}  // namespace

void SetHelpParagraphs(const std::vector<size_t>& lengths) {
  const int n = std::min<int>(static_cast<int>(lengths.size()), kHelpParagraphs);
  HelpParaCount = static_cast<int16_t>(n);
  for (int i = 1; i <= n; ++i) HelpParaLen[i] = static_cast<int16_t>(std::min<size_t>(lengths[i - 1], 32767));
}

HelpLayout LayOutHelp(double width) {
  HelpLayout l;
  const double w = std::max(width, kHelpMinWidth);
  l.shown = std::clamp<int>(HelpParaCount, 0, kHelpParagraphs);
  l.labelWidth = w - 500;
  double top = 500;
  for (int i = 1; i <= l.shown; ++i) {
    l.tops[i] = top;
    top = CInt(top + HelpParaLen[i] * kTwipsPerChar / l.labelWidth + 400);
  }
  double h = 1000;
  for (int i = 1; i <= l.shown; ++i) h = CInt(h + HelpParaLen[i] * kTwipsPerChar / w + 400);
  l.height = h;
  return l;
}

}  // namespace tolmek
