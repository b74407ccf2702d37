#pragma once
// The help window's layout: its paragraphs one below the other, each as high as its length
// (HelpParaLen) needs at the window's width, or as its text needs in the window's font where
// that is more, and the window's height from them. The window frmHelp places its labels where
// this puts them.

#include <cstddef>
#include <functional>
#include <vector>

namespace tolmek {

inline constexpr int kHelpParagraphs = 9;
// Narrower than this the layout of the longest page would pass 16-bit twips.
inline constexpr double kHelpMinWidth = 2000;

// Stores a page's paragraph count (the first nine) and lengths in characters.
void SetHelpParagraphs(const std::vector<size_t>& lengths);

// Below a paragraph's text, at least this much (5 pixels) before the next paragraph (twips).
inline constexpr double kHelpTextGap = 75;

// The height (twips) of paragraph i's text, word-wrapped in a label that wide (twips).
using HelpTextHeight = std::function<double(int paragraph, double labelWidth)>;

struct HelpLayout {
  int shown = 0;                               // paragraphs 1 to shown are on the page
  double labelWidth = 0;                       // every paragraph's width, twips
  double tops[kHelpParagraphs + 1] = {};       // paragraph i's top, twips, from 1
  double textHeights[kHelpParagraphs + 1] = {};  // paragraph i's text, twips (0 without textHeight)
  double height = 0;                           // the window's height, twips
};
// The layout of the stored page in a window that wide (twips; at least kHelpMinWidth). Each
// paragraph takes the room its length gives it (length x 15000 / width, and 400 to the next)
// while its text fits there; where the text needs more (textHeight, when given), the paragraph
// takes its text's height and kHelpTextGap. The window's height is the estimate's, taller by as
// much as that moved the paragraphs down, and at least kHelpTextGap below the last text.
HelpLayout LayOutHelp(double width, const HelpTextHeight& textHeight = {});

}  // namespace tolmek
