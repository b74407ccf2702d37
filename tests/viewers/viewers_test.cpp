// The header viewer, the help window and the About window, on their own and opened from the
// main window's View and Help menus.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QPoint>
#include <QRect>
#include <QScrollBar>
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/errors.h"
#include "core/store.h"
#include "platform/TwipCanvas.h"
#include "platform/form.h"
#include "platform/twips.h"
#include "shell/settings.h"
#include "support/qt_window_test.h"
#include "support/tempdir.h"
#include "viewers/frmAbout.h"
#include "viewers/frmDisplayHdr_2D.h"
#include "viewers/frmHelp.h"
#include "viewers/help.h"

using namespace tolmek;

namespace {

std::string Card(int slot, int i) {
  std::string c = "CARD" + std::to_string(slot) + "_" + std::to_string(i) + " = " + std::to_string(i);
  c.resize(80, ' ');
  return c;
}

void FillHeader(int slot, int count) {
  SlotFileName[slot] = "s" + std::to_string(slot) + ".fits";
  HeaderCardCount[slot] = static_cast<int16_t>(count);
  for (int i = 1; i <= count; ++i) HeaderCard[slot][i] = Card(slot, i);
}

class Viewers : public test::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    FillErrorText();
    SetSettingsDefaults();
    WorkInTempDir();
  }

  static frmDisplayHdr_2D* Viewer() { return static_cast<frmDisplayHdr_2D*>(FindForm(frmDisplayHdr_2D::kName)); }
  static frmHelp* Help() { return static_cast<frmHelp*>(FindForm(frmHelp::kName)); }
  static QScrollBar* Bar(Form* f) { return f->findChild<QScrollBar*>("VScroll1"); }
  // The close box.
  static void Close(Form* f) {
    f->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

};

// ---- Header viewer ---------------------------------------------------------------------------

TEST_F(Viewers, HeaderPagesShowEveryCard) {
  enum Event { kResize, kScroll };
  struct Case {
    double height;
    int count;
    Event event;
    int value;  // -1: as the window opened
    int first, last;
    double heightAfter;
  };
  const Case cases[] = {
      // n = 43: Min 22, Max 38. The top of the range starts at card 1 whichever event drew it.
      {9000, 60, kResize, -1, 1, 44, 9000},
      {9000, 60, kResize, 22, 1, 44, 9000},
      {9000, 60, kResize, 38, 19, 60, 9000},
      {9000, 60, kResize, 30, 10, 53, 9000},  // first = CInt(9.5) = 10
      {9000, 60, kScroll, 22, 1, 44, 9000},
      {9000, 60, kScroll, 23, 4, 47, 9000},
      {9000, 60, kScroll, 38, 19, 60, 9000},
      // A header that fits: the window shrinks to its cards and shows all of them.
      {9000, 20, kResize, -1, 1, 20, 4450},
      {9000, 43, kResize, -1, 1, 43, 43 * 194.5 + 560},
      {6000, 27, kResize, -1, 1, 27, 27 * 194.5 + 560},  // n = 27 = count
      // A window asked to be too low for its scroll bar keeps the least height that leaves the
      // bar its arrows and slider (33 + 54 pixels): 3 lines at a layout, 4 at a scroll.
      {700, 60, kResize, -1, 1, 4, 1305},
      {700, 60, kScroll, 30, 30, 34, 1305},  // n = CInt(3.83) = 4, first = CInt(30)
      // An empty header shows nothing; its window is 560 twips high, to the whole pixel.
      {9000, 0, kResize, -1, 1, 0, 570},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("height " + std::to_string(c.height) + " count " + std::to_string(c.count) + " event " +
                 std::to_string(c.event) + " value " + std::to_string(c.value));
    ResetStore();
    HdrFormLeft = HdrFormTop = 500;
    HdrFormWidth = 6000;
    HdrFormHeight = static_cast<int16_t>(c.height);
    FillHeader(0, c.count);
    CurrentSlot = 0;
    auto& v = Get<frmDisplayHdr_2D>(frmDisplayHdr_2D::kName);
    v.ShowForm();
    QScrollBar* bar = Bar(&v);
    if (c.value >= 0) {
      if (bar->value() == c.value) bar->setValue(c.value + 1);
      bar->setValue(c.value);
      ASSERT_EQ(bar->value(), c.value);
      if (c.event == kResize) v.SetSize(v.Width() + 150, v.Height());
    }
    EXPECT_EQ(v.FirstCard(), c.first);
    EXPECT_EQ(v.LastCard(), c.last);
    EXPECT_EQ(v.Height(), c.heightAfter);
    EXPECT_EQ(bar->isVisibleTo(&v), c.count > 43 || (c.height < 1000 && c.count > 1));
    EXPECT_GE(bar->pageStep(), 1);
    ASSERT_EQ(v.PageLines().size(), std::max(0, c.last - c.first + 1));
    if (c.last >= c.first) {
      EXPECT_EQ(v.PageLines().front().toStdString(), Card(0, c.first));
      EXPECT_EQ(v.PageLines().back().toStdString(), Card(0, c.last));
    }
    DestroyAllForms();
  }
}

TEST_F(Viewers, HeaderScrollBarFollowsThePage) {
  HdrFormHeight = 9000;
  FillHeader(0, 60);
  auto& v = Get<frmDisplayHdr_2D>(frmDisplayHdr_2D::kName);
  v.ShowForm();
  QScrollBar* bar = Bar(&v);
  EXPECT_EQ(bar->minimum(), 22);
  EXPECT_EQ(bar->maximum(), 38);
  EXPECT_EQ(bar->singleStep(), 1);
  EXPECT_EQ(bar->pageStep(), 42);
  // Right edge of the window, 500 twips short of its bottom.
  EXPECT_EQ(bar->geometry(), QRect(TwipsToPixels(6000 - 360), 0, TwipsToPixels(255), TwipsToPixels(8500)));
  // The size is stored at every layout.
  v.SetSize(7500, 6000);
  EXPECT_EQ(HdrFormWidth, 7500);
  EXPECT_EQ(HdrFormHeight, 6000);
  EXPECT_EQ(bar->pageStep(), 26);  // n = 27
}

// However low the window is made, a shown scroll bar keeps its arrows and slider; a header that
// fits in less still shrinks the window to its cards.
TEST_F(Viewers, HeaderScrollBarStaysUsableAtEveryHeight) {
  struct Case {
    int count;
    double asked;
    bool bar;
  };
  const Case cases[] = {{60, 9000, true}, {60, 2000, true}, {60, 900, true}, {60, 400, true}, {60, 15, true},
                        {3, 9000, false}, {3, 400, false},  {0, 400, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.count) + " cards asked " + std::to_string(c.asked));
    ResetStore();
    HdrFormLeft = HdrFormTop = 500;
    HdrFormWidth = 6000;
    HdrFormHeight = 9000;
    FillHeader(0, c.count);
    CurrentSlot = 0;
    auto& v = Get<frmDisplayHdr_2D>(frmDisplayHdr_2D::kName);
    v.ShowForm();
    v.resize(v.width(), TwipsToPixels(c.asked));  // dragged by its bottom edge
    QScrollBar* bar = Bar(&v);
    EXPECT_EQ(bar->isVisibleTo(&v), c.bar);
    if (c.bar) {
      EXPECT_GE(bar->height(), bar->sizeHint().height());
      EXPECT_LE(bar->geometry().bottom(), v.height());
      EXPECT_EQ(v.height(), std::max(TwipsToPixels(c.asked), 33 + 54));
    } else {
      // Shrunk to its cards, to the whole pixel: a pixel less would not hold them.
      EXPECT_EQ(v.height(), static_cast<int>(std::ceil((c.count * 194.5 + 560) / 15)));
      EXPECT_EQ(v.LastCard(), c.count);
    }
    DestroyAllForms();
  }
}

TEST_F(Viewers, HeaderCardBytesOutsidePrintableAsciiAreBlanks) {
  HdrFormHeight = 9000;
  FillHeader(0, 3);
  HeaderCard[0][2] = "COMMENT a\tb\x01" "c\x7f" "d\xe9" "e<b>f</b>";
  HeaderCard[0][3] = "COMMENT a b c d e<b>f</b>";
  auto& v = Get<frmDisplayHdr_2D>(frmDisplayHdr_2D::kName);
  v.ShowForm();
  ASSERT_EQ(v.PageLines().size(), 3);
  EXPECT_EQ(v.PageLines()[1], "COMMENT a b c d e<b>f</b>");
  // Drawn as the same text: line 2 looks exactly as line 3 does, one line lower.
  const QImage img = v.Canvas()->Image();
  const int line = TwipsToPixels(194.5), top2 = line, top3 = TwipsToPixels(2 * 194.5);
  EXPECT_EQ(img.copy(0, top2, 300, line - 1), img.copy(0, top3, 300, line - 1));
  EXPECT_NE(img.copy(0, top2, 300, line - 1), img.copy(0, 0, 300, line - 1));
}

TEST_F(Viewers, HeaderFollowsTheCurrentSlotWhenScrolled) {
  HdrFormHeight = 9000;
  FillHeader(0, 60);
  FillHeader(4, 80);
  auto& v = Get<frmDisplayHdr_2D>(frmDisplayHdr_2D::kName);
  v.ShowForm();
  CurrentSlot = 4;
  Bar(&v)->setValue(30);
  EXPECT_EQ(v.PageLines().front().toStdString(), Card(4, 10));
}

// A header opened from the View menu starts at its first card, wherever the one shown before
// was scrolled to and whatever the window's height was.
TEST_F(Viewers, HeaderFromTheMenuStartsAtTheFirstCard) {
  FillHeader(0, 200);
  FillHeader(1, 60);
  FillHeader(2, 12);
  FillHeader(4, 100);
  struct Case {
    int scrolledSlot;
    double height;  // the window's height before the opening
    int slot;
  };
  const Case cases[] = {{0, 9000, 1}, {0, 5000, 1}, {4, 9000, 0}, {1, 3000, 2}, {0, 9000, 4}, {0, 9000, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.scrolledSlot) + " then " + std::to_string(c.slot));
    CurrentSlot = static_cast<int16_t>(c.scrolledSlot);
    auto& v = Get<frmDisplayHdr_2D>(frmDisplayHdr_2D::kName);
    v.ShowFromMenu();
    v.SetSize(v.Width(), c.height);
    QScrollBar* bar = Bar(&v);
    bar->setValue(bar->maximum());  // scrolled to its end
    ASSERT_EQ(v.LastCard(), HeaderCardCount[c.scrolledSlot]);
    CurrentSlot = static_cast<int16_t>(c.slot);
    v.ShowFromMenu();
    EXPECT_EQ(bar->value(), bar->minimum());
    EXPECT_EQ(v.FirstCard(), 1);
    EXPECT_EQ(v.LastCard(), std::min<int>(HeaderCardCount[c.slot], 44));
    EXPECT_EQ(v.PageLines().front().toStdString(), Card(c.slot, 1));
  }
}

// ---- Help window -----------------------------------------------------------------------------

TEST_F(Viewers, HelpLayoutFromParagraphLengths) {
  struct Case {
    HelpPage page;
    double width;
    const char* title;
    std::vector<int> lengths;
    double labelWidth;
    std::vector<double> tops;
    double height;
  };
  const Case cases[] = {
      // The fifth paragraph holds 177 characters.
      {HelpPage::Introduction, 12000, "Help - Introduction", {226, 92, 218, 211, 177, 54}, 11500,
       {500, 1195, 1715, 2399, 3074, 3705}, 4622},
      {HelpPage::PartII, 12375, "Help - Part II", {176, 28, 496, 27, 127, 150}, 11875,
       {500, 1122, 1557, 2584, 3018, 3578}, 4617},
      {HelpPage::Arc2, 9000, "Help - Arc 2", {483, 214, 257, 284, 136, 172, 210}, 8500,
       {500, 1752, 2530, 3384, 4285, 4925, 5629}, 6727},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    ShowHelp(c.page);
    frmHelp* h = Help();
    ASSERT_NE(h, nullptr);
    h->SetSize(c.width, h->Height());
    EXPECT_EQ(h->Title()->text(), c.title);
    EXPECT_EQ(h->windowTitle(), "Help");
    ASSERT_EQ(HelpParaCount, static_cast<int>(c.lengths.size()));
    for (size_t i = 1; i <= c.lengths.size(); ++i) {
      EXPECT_EQ(HelpParaLen[i], c.lengths[i - 1]) << i;
      EXPECT_EQ(h->Paragraph(int(i))->text().size(), c.lengths[i - 1]) << i;
      EXPECT_EQ(h->ParagraphTop(int(i)), c.tops[i - 1]) << i;
      EXPECT_EQ(h->Paragraph(int(i))->width(), TwipsToPixels(c.labelWidth)) << i;
    }
    EXPECT_EQ(h->ParagraphWidth(), c.labelWidth);
    EXPECT_EQ(h->Height(), c.height);
    EXPECT_EQ(h->Width(), c.width);
    Close(h);
  }
}

TEST_F(Viewers, HelpShorterPageHidesTheLongerOnesParagraphs) {
  ShowHelp(HelpPage::FileFunctions);  // 9 paragraphs
  frmHelp* h = Help();
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->Width(), frmHelp::kDesignWidth);
  for (int i = 1; i <= 9; ++i) EXPECT_TRUE(h->Paragraph(i)->isVisibleTo(h)) << i;
  ShowHelp(HelpPage::Introduction);  // 6
  EXPECT_EQ(Help(), h);
  for (int i = 1; i <= 9; ++i) EXPECT_EQ(h->Paragraph(i)->isVisibleTo(h), i <= 6) << i;
  // A resize by hand keeps them hidden and snaps the height back.
  const double height = h->Height();
  h->SetSize(h->Width(), height + 3000);
  EXPECT_EQ(h->Height(), height);
  for (int i = 7; i <= 9; ++i) EXPECT_FALSE(h->Paragraph(i)->isVisibleTo(h)) << i;
  EXPECT_EQ(h->Paragraph(6)->text(), "More detailed help is provided in the next help pages.");
  for (QLabel* l : h->findChildren<QLabel*>()) EXPECT_EQ(l->textFormat(), Qt::PlainText);
  QFontInfo font(h->Paragraph(1)->font());
  EXPECT_EQ(font.family(), "DejaVu Sans");
  EXPECT_TRUE(font.bold());
}

TEST_F(Viewers, HelpAndAboutReopenWhereTheyWereLeft) {
  HelpFormLeft = 300;
  HelpFormTop = 450;
  ShowHelp(HelpPage::PartI);
  frmHelp* h = Help();
  EXPECT_EQ(h->Left(), 300);
  EXPECT_EQ(h->Top(), 450);
  h->SetSize(9000, h->Height());
  h->MoveTo(1500, 1200);
  Close(h);
  EXPECT_EQ(HelpFormLeft, 1500);
  EXPECT_EQ(HelpFormTop, 1200);
  ShowHelp(HelpPage::Arc1);
  EXPECT_EQ(Help()->Left(), 1500);
  EXPECT_EQ(Help()->Width(), frmHelp::kDesignWidth);  // the width is not kept

  LoadForm("frmAbout")->ShowForm();
  Form* a = FindForm("frmAbout");
  a->MoveTo(2400, 3000);
  Close(a);
  EXPECT_EQ(AboutFormLeft, 2400);
  EXPECT_EQ(AboutFormTop, 3000);
  a = LoadForm("frmAbout");
  EXPECT_EQ(a->Left(), 2400);
  EXPECT_EQ(a->Top(), 3000);
}

// However narrow the window, each paragraph's text, wrapped in the bold font as drawn, ends
// above the next paragraph and inside its label and the window; at the design width the
// estimate's layout stands (HelpLayoutFromParagraphLengths).
TEST_F(Viewers, HelpParagraphsNeverRunIntoTheNext) {
  const HelpPage pages[] = {HelpPage::Introduction, HelpPage::FileFunctions, HelpPage::PartI, HelpPage::PartII,
                            HelpPage::Arc1};
  for (HelpPage page : pages) {
    for (double width : {12375.0, 9000.0, 6000.0, 4500.0, 3000.0}) {
      SCOPED_TRACE(std::to_string(int(page)) + " at " + std::to_string(width));
      ShowHelp(page);
      frmHelp* h = Help();
      ASSERT_NE(h, nullptr);
      h->SetSize(width, h->Height());
      QCoreApplication::processEvents();
      const QImage img = h->grab().toImage();
      const QColor paper = h->Surface()->palette().color(QPalette::Window);
      for (int i = 1; i <= HelpParaCount; ++i) {
        QLabel* l = h->Paragraph(i);
        const QRect text = QFontMetrics(l->font()).boundingRect(QRect(0, 0, l->width(), 100000),
                                                                Qt::TextWordWrap | Qt::AlignLeft, l->text());
        const int bottom = l->y() + text.height();
        EXPECT_LE(text.height(), l->height()) << "paragraph " << i << " cut";
        EXPECT_LE(bottom, h->height()) << "paragraph " << i << " below the window";
        if (i == HelpParaCount) continue;
        const int next = h->Paragraph(i + 1)->y();
        ASSERT_LT(bottom, next) << "paragraph " << i << " runs into the next";
        const QImage gap = img.copy(l->x(), bottom, l->width(), next - bottom);
        EXPECT_EQ(Count(gap, paper), gap.width() * gap.height()) << "ink between paragraphs " << i << " and " << i + 1;
      }
      Close(h);
    }
  }
}

// A help window built again takes the page's height while it is being shown; it must still be
// painted whole, every paragraph on the window colour, like the first showing of the run.
TEST_F(Viewers, HelpBuiltAgainShowsEveryParagraph) {
  struct Case {
    HelpPage before, page;
    int paragraphs;
  };
  const Case cases[] = {
      {HelpPage::Introduction, HelpPage::Introduction, 6},
      {HelpPage::Introduction, HelpPage::FileFunctions, 9},
      {HelpPage::FileFunctions, HelpPage::PartII, 6},
      {HelpPage::Arc1, HelpPage::Arc2, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.paragraphs);
    ShowHelp(c.before);
    Close(Help());
    ShowHelp(c.page);
    frmHelp* h = Help();
    ASSERT_NE(h, nullptr);
    QCoreApplication::processEvents();
    EXPECT_EQ(h->Surface()->geometry(), h->rect());
    const QImage img = h->grab().toImage();
    const QColor paper = h->Surface()->palette().color(QPalette::Window);
    EXPECT_EQ(img.pixelColor(img.width() - 2, img.height() - 2), paper);
    for (int i = 1; i <= c.paragraphs; ++i) {
      const QRect r = h->Paragraph(i)->geometry() & h->rect();
      ASSERT_FALSE(r.isEmpty()) << i;
      const QImage box = img.copy(r);
      EXPECT_GT(box.width() * box.height() - Count(box, paper), 0) << "paragraph " << i << " shows no text";
      EXPECT_EQ(img.pixelColor(r.right(), r.bottom()), paper) << i;
    }
    Close(h);
  }
}

// Each is resized just after it is shown (the header to 9000 twips high, the help window to its
// page), which is where a frame corner and a client corner got mixed. The offscreen platform
// draws a frame, so a mix would move the window at every cycle.
TEST_F(Viewers, HelpAndHeaderReopenWhereTheyWereClosedToThePixel) {
  FillHeader(0, 60);
  CurrentSlot = 0;
  struct Case {
    const char* name;
    std::function<void()> open;
    int16_t* left;
    int16_t* top;
  };
  const Case cases[] = {
      {frmHelp::kName, [] { ShowHelp(HelpPage::Introduction); }, &HelpFormLeft, &HelpFormTop},
      {frmDisplayHdr_2D::kName,
       [] {
         HdrFormHeight = 5000;
         static_cast<frmDisplayHdr_2D*>(LoadForm(frmDisplayHdr_2D::kName))->ShowFromMenu();
       },
       &HdrFormLeft, &HdrFormTop},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    *c.left = 1500;
    *c.top = 900;
    c.open();
    Form* f = FindForm(c.name);
    ASSERT_NE(f, nullptr);
    ASSERT_NE(f->frameGeometry().topLeft(), f->geometry().topLeft()) << "no frame to tell the corners apart";
    EXPECT_EQ(f->geometry().topLeft(), QPoint(100, 60));
    f->move(70, 44);  // dragged by its title bar
    const QRect frame = f->frameGeometry(), client = f->geometry();
    for (int round = 1; round <= 3; ++round) {
      SCOPED_TRACE(round);
      Close(f);
      EXPECT_EQ(*c.left, client.x() * 15);
      EXPECT_EQ(*c.top, client.y() * 15);
      if (round == 3) ASSERT_TRUE(ParseSettings(SettingsText()));  // a restart in between
      c.open();
      f = FindForm(c.name);
      ASSERT_NE(f, nullptr);
      EXPECT_EQ(f->frameGeometry().topLeft(), frame.topLeft());
      EXPECT_EQ(f->geometry().topLeft(), client.topLeft());
    }
    Close(f);
  }
}

TEST_F(Viewers, AboutLabelsFitTheirBoxes) {
  Form* a = LoadForm("frmAbout");
  a->ShowForm();
  EXPECT_EQ(a->windowTitle(), "About");
  EXPECT_EQ(a->Width(), frmAbout::kWidth);
  const char* captions[][2] = {{"Label1", "Tolmek"},
                               {"Label2", "(Pondexa)"},
                               {"Label6", "Intermediate steps for reducing spectral images"},
                               {"Label9", "This is version 2.2c of 2012-04-29"}};
  for (auto& c : captions) {
    auto* l = a->findChild<QLabel*>(c[0]);
    ASSERT_NE(l, nullptr) << c[0];
    EXPECT_EQ(l->text(), c[1]);
    EXPECT_EQ(l->textFormat(), Qt::PlainText);
    QFontInfo info(l->font());
    EXPECT_TRUE(info.family().startsWith("DejaVu Sans")) << info.family().toStdString();
    EXPECT_TRUE(info.bold()) << c[0];
    EXPECT_LE(QFontMetrics(l->font()).horizontalAdvance(l->text()), l->width()) << c[0];
    EXPECT_LE(QFontMetrics(l->font()).height(), l->height()) << c[0];
    EXPECT_LE(l->geometry().bottom(), a->Surface()->height()) << c[0];
  }
  EXPECT_EQ(a->findChild<QLabel*>("Label1")->palette().color(QPalette::WindowText), QColor(0, 0, 128));
  EXPECT_EQ(a->Surface()->grab().toImage().pixelColor(2, 2), QColor(224, 224, 224));
}

// ---- From the main window --------------------------------------------------------------------

TEST_F(Viewers, MainWindowMenusOpenTheirWindows) {
  Form* main = LoadForm("frmMain");
  main->ShowForm();
  messages.clear();
  auto choose = [main](const char* name) {
    QAction* a = main->findChild<QAction*>(name);
    ASSERT_NE(a, nullptr) << name;
    a->trigger();
  };
  FillHeader(1, 60);
  FillHeader(2, 12);
  FillHeader(4, 70);

  choose("mHeader0");
  EXPECT_EQ(messages, std::vector<std::string>{"Hey, no file has been loaded."});
  EXPECT_EQ(Viewer(), nullptr);
  messages.clear();

  struct Case {
    const char* entry;
    int slot;
    double height;
  };
  // Opened at 9000 twips each time, also when it stands there already, and laid out for the slot.
  const Case headers[] = {{"mHeader1", 1, 9000}, {"mHeader4", 4, 9000}, {"mHeader2", 2, 12 * 194.5 + 560},
                          {"mHeader1", 1, 9000}};
  for (const Case& c : headers) {
    SCOPED_TRACE(c.entry);
    choose(c.entry);
    EXPECT_EQ(CurrentSlot, c.slot);
    frmDisplayHdr_2D* v = Viewer();
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(v->isVisible());
    EXPECT_EQ(v->windowTitle(), "Display Fits Hdr - 2D Spectrum");
    EXPECT_EQ(v->Height(), c.height);
    EXPECT_EQ(v->FirstCard(), 1);
    EXPECT_EQ(v->PageLines().front().toStdString(), Card(c.slot, 1));
  }
  EXPECT_TRUE(messages.empty());
  // Closing keeps the place and size; the next opening starts from them.
  Viewer()->Move(900, 800, 7000, 5000);
  Close(Viewer());
  EXPECT_EQ(HdrFormLeft, 900);
  EXPECT_EQ(HdrFormWidth, 7000);
  EXPECT_EQ(HdrFormHeight, 5000);
  choose("mHeader4");
  EXPECT_EQ(Viewer()->Left(), 900);
  EXPECT_EQ(Viewer()->Width(), 7000);
  EXPECT_EQ(Viewer()->Height(), 9000);

  const std::pair<const char*, const char*> pages[] = {{"mIntro", "Help - Introduction"},
                                                       {"mHelpMenuFile", "Help - [Menu] File"},
                                                       {"mPartIHelp", "Help - Part I"},
                                                       {"mPartIIHelp", "Help - Part II"}};
  for (auto& [entry, title] : pages) {
    choose(entry);
    ASSERT_NE(Help(), nullptr) << entry;
    EXPECT_TRUE(Help()->isVisible());
    EXPECT_EQ(Help()->Title()->text(), title);
  }
  choose("mAbout");
  ASSERT_NE(FindForm("frmAbout"), nullptr);
  EXPECT_TRUE(FindForm("frmAbout")->isVisible());
  EXPECT_TRUE(messages.empty());
}



}  // namespace
