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

HelpLayout LayOutHelp(double width, const HelpTextHeight& textHeight) {
  HelpLayout l;
  const double w = std::max(width, kHelpMinWidth);
  l.shown = std::clamp<int>(HelpParaCount, 0, kHelpParagraphs);
  l.labelWidth = w - 500;
  // The estimate stands where its room holds the text (always at the design width); a narrow
  // window wraps the bold font into more lines than the estimate counts.
  double top = 500, estimatedTop = 500;
  for (int i = 1; i <= l.shown; ++i) {
    l.tops[i] = top;
    if (textHeight) l.textHeights[i] = textHeight(i, l.labelWidth);
    const double room = HelpParaLen[i] * kTwipsPerChar / l.labelWidth + 400;
    top = CInt(top + std::max(room, l.textHeights[i] + kHelpTextGap));
    estimatedTop = CInt(estimatedTop + room);
  }
  double h = 1000;
  for (int i = 1; i <= l.shown; ++i) h = CInt(h + HelpParaLen[i] * kTwipsPerChar / w + 400);
  // Taller by as much as the text pushed the paragraphs down, and never ending on the last one.
  h += top - estimatedTop;
  if (l.shown > 0) h = std::max<double>(h, CInt(l.tops[l.shown] + l.textHeights[l.shown] + kHelpTextGap));
  l.height = h;
  return l;
}

}  // namespace tolmek
