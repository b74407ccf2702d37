#pragma once
// The help window's layout: its paragraphs one below the other, each as high as its length
// (HelpParaLen) needs at the window's width, and the window's height from them. The window
// frmHelp places its labels where this puts them.

#include <cstddef>
#include <vector>

namespace tolmek {

inline constexpr int kHelpParagraphs = 9;
// Narrower than this the layout of the longest page would pass 16-bit twips.
inline constexpr double kHelpMinWidth = 2000;

// Stores a page's paragraph count (the first nine) and lengths in characters.
void SetHelpParagraphs(const std::vector<size_t>& lengths);

struct HelpLayout {
  int shown = 0;                               // paragraphs 1 to shown are on the page
  double labelWidth = 0;                       // every paragraph's width, twips
  double tops[kHelpParagraphs + 1] = {};       // paragraph i's top, twips, from 1
  double height = 0;                           // the window's height, twips
};
// The layout of the stored page in a window that wide (twips; at least kHelpMinWidth).
HelpLayout LayOutHelp(double width);

}  // namespace tolmek
