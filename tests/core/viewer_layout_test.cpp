// The header viewer's pages and the help window's layout, computed without a window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/convert.h"
#include "core/header_pages.h"
#include "core/help_layout.h"
#include "core/store.h"

using namespace tolmek;

namespace {

class ViewerLayout : public ::testing::Test {
 protected:
  void SetUp() override { ResetStore(); }
  void TearDown() override { ResetStore(); }
};

TEST_F(ViewerLayout, HeaderLinesScrollAndPages) {
  EXPECT_EQ(HeaderLinesAtLayout(9000), 43);  // 43.39 lines
  EXPECT_EQ(HeaderLinesAtScroll(9000), 43);
  EXPECT_EQ(HeaderLinesAtLayout(700), 1);  // none whole: still one
  EXPECT_EQ(HeaderLinesAtScroll(700), 1);
  EXPECT_EQ(HeaderLinesAtLayout(669), 1);
  EXPECT_EQ(HeaderLinesAtScroll(1000), 2);  // 2.26 rounds down, a layout's 2 as well
  EXPECT_EQ(HeaderLinesAtLayout(1050), 2);
  EXPECT_EQ(HeaderLinesAtScroll(1050), 3);  // 2.52 rounds up
  EXPECT_EQ(HeaderHeightFor(20), 4450);

  struct Range {
    int n, count;
    int16_t minimum, maximum;
    int page;
  };
  const Range ranges[] = {{43, 60, 22, 38, 42}, {43, 20, 22, 22, 42}, {1, 60, 0, 60, 1}, {27, 27, 14, 14, 26}};
  for (const Range& r : ranges) {
    SCOPED_TRACE(std::to_string(r.n) + " of " + std::to_string(r.count));
    const HeaderScroll bar = HeaderScrollFor(r.n, r.count);
    EXPECT_EQ(bar.minimum, r.minimum);
    EXPECT_EQ(bar.maximum, r.maximum);
    EXPECT_EQ(bar.single, 1);
    EXPECT_EQ(bar.page, r.page);
  }

  EXPECT_EQ(FirstCardAtLayout(30, 22, 43), 10);  // CInt(9.5)
  EXPECT_EQ(FirstCardAtLayout(22, 22, 43), 1);
  EXPECT_EQ(FirstCardAtScroll(23, 22, 43), 4);   // CInt(3.5)
  EXPECT_EQ(FirstCardAtScroll(22, 22, 43), 1);   // the top of the range
  EXPECT_EQ(FirstCardAtScroll(30, 0, 1), 32);    // CInt(31.5)
  EXPECT_EQ(FirstCardAtLayout(5, 0, 43), 1);     // before the first card

  struct Page {
    int n, count, first;
    int wantFirst, wantLast;
  };
  const Page pages[] = {{43, 60, 1, 1, 44}, {43, 60, 19, 19, 60}, {43, 60, 30, 19, 60},
                        {43, 20, 5, 1, 20}, {43, 0, 1, 1, 0},     {1, 60, 32, 32, 33}};
  for (const Page& p : pages) {
    SCOPED_TRACE(std::to_string(p.n) + " of " + std::to_string(p.count) + " from " + std::to_string(p.first));
    const HeaderPage page = HeaderPageFrom(p.n, p.count, p.first);
    EXPECT_EQ(page.first, p.wantFirst);
    EXPECT_EQ(page.last, p.wantLast);
  }
}

TEST_F(ViewerLayout, HeaderCardsOfTheCurrentSlotAsShown) {
  HeaderCardCount[4] = 80;
  HeaderCardCount[2] = 999;  // more than a slot holds
  struct Case {
    int slot, cards;
  };
  for (const Case& c : {Case{4, 80}, Case{2, kMaxCards}, Case{0, 0}, Case{-1, 0}, Case{kSlots, 0}}) {
    CurrentSlot = static_cast<int16_t>(c.slot);
    EXPECT_EQ(CurrentHeaderCards(), c.cards) << c.slot;
  }
  EXPECT_EQ(ShownCard("COMMENT a\tb\x01" "c\x7f" "d\xe9" "e<b>f</b>"), "COMMENT a b c d e<b>f</b>");
}

TEST_F(ViewerLayout, HelpParagraphsOneBelowTheOther) {
  SetHelpParagraphs({226, 92, 218, 211, 177, 54});
  ASSERT_EQ(HelpParaCount, 6);
  HelpLayout l = LayOutHelp(12000);
  EXPECT_EQ(l.shown, 6);
  EXPECT_EQ(l.labelWidth, 11500);
  const std::vector<double> tops = {500, 1195, 1715, 2399, 3074, 3705};
  for (int i = 1; i <= 6; ++i) EXPECT_EQ(l.tops[i], tops[i - 1]) << i;
  EXPECT_EQ(l.tops[7], 0);
  EXPECT_EQ(l.height, 4622);

  // At most nine paragraphs, each at most 32767 characters long; never narrower than the least width.
  SetHelpParagraphs(std::vector<size_t>(12, 40000));
  EXPECT_EQ(HelpParaCount, 9);
  EXPECT_EQ(HelpParaLen[9], 32767);
  EXPECT_EQ(HelpParaLen[10], 0);
  l = LayOutHelp(0);
  EXPECT_EQ(l.labelWidth, kHelpMinWidth - 500);
  EXPECT_EQ(l.shown, 9);
  EXPECT_GT(l.height, 1000);
  SetHelpParagraphs({});
  l = LayOutHelp(9000);
  EXPECT_EQ(l.shown, 0);
  EXPECT_EQ(l.height, 1000);
}

// The text's height, as a window measures it, moves a paragraph down only where the estimate's
// room (length x 15000 / width + 400) does not hold it with the gap below; the window then
// grows by as much.
TEST_F(ViewerLayout, HelpParagraphsTakeTheirTextsHeightWhereTheEstimateFallsShort) {
  SetHelpParagraphs({226, 92, 218, 211, 177, 54});
  const HelpLayout estimate = LayOutHelp(12000);
  struct Case {
    double text2;  // paragraph 2's text height; the others' fits their room
    double top3;
    double height;
  };
  // Paragraph 2's room at 12000: 92 x 15000 / 11500 + 400 = 520.
  const Case cases[] = {
      {0, 1715, 4622},
      {520 - kHelpTextGap, 1715, 4622},   // just fits
      {1000, 1195 + 1000 + kHelpTextGap, 4622 + 1000 + kHelpTextGap - 520},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text2);
    const HelpLayout l = LayOutHelp(12000, [&](int i, double labelWidth) {
      EXPECT_EQ(labelWidth, 11500);
      return i == 2 ? c.text2 : 100.0;
    });
    EXPECT_EQ(l.textHeights[2], c.text2);
    EXPECT_EQ(l.tops[1], 500);
    EXPECT_EQ(l.tops[2], 1195);
    EXPECT_EQ(l.tops[3], c.top3);
    EXPECT_EQ(l.tops[6] - l.tops[3], estimate.tops[6] - estimate.tops[3]);
    EXPECT_EQ(l.height, c.height);
  }
  // At the least width the estimate's window ends inside its own last paragraph's room; with every
  // text just filling its room, the paragraphs stay and the window ends a gap below the last text.
  const HelpLayout narrow = LayOutHelp(kHelpMinWidth);
  ASSERT_LT(narrow.height, narrow.tops[6] + 54 * 15000 / (kHelpMinWidth - 500) + 400 - kHelpTextGap);
  const HelpLayout l = LayOutHelp(kHelpMinWidth, [](int i, double labelWidth) {
    return HelpParaLen[i] * 15000 / labelWidth + 400 - kHelpTextGap;
  });
  for (int i = 1; i <= 6; ++i) EXPECT_EQ(l.tops[i], narrow.tops[i]) << i;
  EXPECT_EQ(l.height, CInt(l.tops[6] + l.textHeights[6] + kHelpTextGap));
}

}  // namespace
