/*
 * Checks that BuildControlTable turns rows of kind, name, text, twip rectangle, handler, alignment
 * and bottom offset into Qt widgets on a surface, and that the returned table finds them by name.
 * Each test builds its own surface and rows; geometry is compared in pixels, with the expected
 * twips passed through P. The tests run from building and signals, through Layout at two heights,
 * to the exceptions for unknown, wrongly typed and duplicate names.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "platform/control_table.h"
#include "platform/twips.h"

using namespace tolmek;

namespace {

int P(double twips) { return TwipsToPixels(twips); }

TEST(ControlTable, BuildsEveryRowNamedPlacedAndWired) {
  auto surface = std::make_unique<QWidget>();
  surface->resize(800, 600);
  std::vector<std::string> calls;
  // Each handler made here appends its word to the one shared list, so the list records both which
  // handlers ran and in what order.
  auto note = [&calls](const char* what) { return [&calls, what] { calls.push_back(what); }; };
  using K = ControlKind;
  const ControlTable t = BuildControlTable(
      surface.get(), {
                         {K::kLabel, "Label1", "<b>Row</b>", 120, 300, 495, 255, {}, Qt::AlignCenter},
                         {K::kReadOut, "Label7", "", 600, 300, 495, 255},
                         {K::kButton, "Command1", "Clear", 7920, 750, 735, 375, note("clear")},
                         {K::kTextBox, "Text1", "1397", 3840, 1440, 555, 285},
                         {K::kComboBox, "Combo1", "", 2880, 1800, 615, 315, note("pick")},
                         {K::kOption, "Option1", "Fixed", 3000, 2200, 855, 255, note("fixed")},
                         {K::kScrollBar, "HScroll1", "", 2400, 2600, 2295, 255, note("scroll")},
                         {K::kHLine, "Line1", "", 0, 3000, 10920, 15},
                     });
  EXPECT_EQ(t.Count(), 8);
  surface->show();

  QLabel* label = t.Get<QLabel>("Label1");
  EXPECT_EQ(label->objectName(), "Label1");
  EXPECT_EQ(label->text(), "<b>Row</b>");
  // Qt's default text format would render the tags as bold, and text() would return the same
  // string either way, so the format is checked too.
  EXPECT_EQ(label->textFormat(), Qt::PlainText);
  EXPECT_EQ(label->alignment(), Qt::AlignCenter);
  EXPECT_EQ(label->geometry(), QRect(P(120), P(300), P(495), P(255)));
  EXPECT_EQ(t.Get<QLabel>("Label7")->frameShape(), QFrame::Box);
  EXPECT_EQ(t.Get<QLineEdit>("Text1")->text(), "1397");
  EXPECT_EQ(t.Get<QRadioButton>("Option1")->text(), "Fixed");
  EXPECT_EQ(t.Get<QFrame>("Line1")->frameShape(), QFrame::HLine);
  EXPECT_EQ(t.At("Command1")->geometry(), QRect(P(7920), P(750), P(735), P(375)));

  QTest::mouseClick(t.Get<QPushButton>("Command1"), Qt::LeftButton);
  QComboBox* combo = t.Get<QComboBox>("Combo1");
  combo->addItem("1");
  combo->addItem("2");
  combo->setCurrentIndex(1);  // the program's own selection is not a pick
  // Qt emits activated for a user's choice but not for setCurrentIndex, so the signal is raised by
  // hand here.
  emit combo->activated(0);
  t.Get<QRadioButton>("Option1")->setChecked(true);
  t.Get<QRadioButton>("Option1")->setChecked(false);  // switched off: no call
  // Unlike the combo box, a scroll bar moved by the program does count: the value goes from 0 to 5
  // and the handler runs.
  t.Get<QScrollBar>("HScroll1")->setValue(5);
  // Comparing the whole list also catches a handler that ran twice or when it should not have.
  EXPECT_EQ(calls, (std::vector<std::string>{"clear", "pick", "fixed", "scroll"}));

  t.Place("Label7", 600, 900, 495, 255);
  EXPECT_EQ(t.At("Label7")->y(), P(900));
}

TEST(ControlTable, ControlsAboveTheBottomFollowTheHeightAtEveryLayout) {
  auto surface = std::make_unique<QWidget>();
  const ControlTable t = BuildControlTable(
      surface.get(), {
                         {ControlKind::kLabel, "Label16", "top", 840, 0, 10860, 255},
                         {ControlKind::kLabel, "Label5", "Row", 120, 0, 495, 255, {}, {}, 1500},
                         {ControlKind::kButton, "Command4", "OK", 8880, 0, 975, 375, {}, {}, 1400},
                     });
  // Label5 is 1500 above the bottom, so its top is 4500 at height 6000 and 5500 at 7000; Label16
  // has no offset and stays at 0. The second pass shows that a layout does not build on the one
  // before.
  for (double h : {6000.0, 7000.0}) {
    SCOPED_TRACE(h);
    t.Layout(h);
    EXPECT_EQ(t.At("Label16")->geometry(), QRect(P(840), 0, P(10860), P(255)));
    EXPECT_EQ(t.At("Label5")->geometry(), QRect(P(120), P(h - 1500), P(495), P(255)));
    EXPECT_EQ(t.At("Command4")->geometry(), QRect(P(8880), P(h - 1400), P(975), P(375)));
  }
}

TEST(ControlTable, ANameTheTableLacksFailsLoudly) {
  auto surface = std::make_unique<QWidget>();
  const ControlTable t =
      BuildControlTable(surface.get(), {{ControlKind::kLabel, "Label13", "", 1800, 4500, 495, 255}});
  EXPECT_TRUE(t.Has("Label13"));
  EXPECT_FALSE(t.Has("Label31"));
  EXPECT_THROW(t.At("Label31"), MissingControl);
  EXPECT_THROW(t.Place("Label31", 0, 0, 10, 10), MissingControl);
  EXPECT_THROW(t.Get<QPushButton>("Label13"), MissingControl);  // there, but not a button
  EXPECT_NO_THROW(t.Get<QLabel>("Label13"));
  // The two rows differ in kind, so the shared name alone makes the build throw.
  EXPECT_THROW(BuildControlTable(surface.get(), {{ControlKind::kLabel, "Label1", "", 0, 0, 10, 10},
                                                 {ControlKind::kButton, "Label1", "", 0, 0, 10, 10}}),
               std::logic_error);
}

}  // namespace
