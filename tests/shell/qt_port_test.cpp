// Messages that engine routines raise through the Qt port, driven from the windows' own
// handlers: each box belongs to the window the user was working in.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "calibration/centroid.h"
#include "calibration/frmPlot_Arc.h"
#include "calibration/frmPlot_WL_Diff.h"
#include "calibration/identify.h"
#include "calibration/linefit.h"
#include "calibration/wldiff.h"
#include "core/port.h"
#include "core/store.h"
#include "platform/TwipCanvas.h"
#include "platform/form.h"
#include "platform/messagebox.h"
#include "platform/twips.h"
#include "reduction/frmPlot_Row.h"
#include "reduction/row_plot.h"
#include "support/qt_plot_windows.h"
#include "support/qt_window_test.h"

using namespace tolmek;

namespace {

struct Shown {
  std::string owner;  // the object name of the box's parent; "" for none
  std::string text;
};

class MessageOwner : public test::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    WorkInTempDir();
    SetMessageFunction([this](QWidget* parent, const QString& text) {
      shown.push_back({parent ? parent->objectName().toStdString() : std::string(), text.toStdString()});
    });
    main_ = OpenMainWindow();
  }

  static void Activate(QWidget* w) {
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
  }

  static Form* ArcWindow(int slot) { return test::PlotTestArc(slot); }
  // A left press on arc window `slot`'s plot at pixel p.
  static void PressAtPixel(Form* w, int slot, double p) {
    const double x = ArcLeft[slot] + (p - 1) / (NAxis1[slot] - 1) * (ArcRight[slot] - ArcLeft[slot]);
    QTest::mouseClick(static_cast<frmPlot_Arc*>(w)->Canvas(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(TwipsToPixels(x), TwipsToPixels(2000)));
  }
  static Form* DifferenceWindow(int n) { return test::PlotTestDifferences(n); }
  static Form* RowWindow() {
    NAxis1[0] = 300;
    NAxis2[0] = 40;
    for (int r = 1; r <= 40; ++r)
      for (int c = 1; c <= 300; ++c) Frame2D[r][c] = 500 + c % 7;
    ++FrameGeneration;
    CurRow = 20;
    ZoomFirstCol = 1;
    ZoomLastCol = 300;
    PlotRow();
    return FindForm(frmPlot_Row::kName);
  }

  Form* main_ = nullptr;
  std::vector<Shown> shown;
};

// Each message goes to the window whose handler raised it, the active one, whichever window
// that is; with no window active, to the main window.
TEST_F(MessageOwner, TheWindowWhoseHandlerRaisedTheMessageOwnsIt) {
  struct Case {
    const char* what;
    std::function<Form*()> open;        // the window the user works in, shown
    std::function<void(Form*)> act;     // what the user does there
    std::string owner, text;
  };
  const Case cases[] = {
      {"main window", [this] { return main_; }, [](Form*) { ui().Message("from the main window"); }, "frmMain",
       "from the main window"},
      {"arc 1, a press where there is no maximum", [] { return ArcWindow(1); },
       [](Form* w) { PressAtPixel(w, 1, 230); }, "frmPlot_Arc1", kNoMaximumMessage},
      {"arc 1, Calc. Fit with no peaks identified", [] { return ArcWindow(1); },
       [](Form* w) { Click(w, "Command1"); }, "frmPlot_Arc1", kTooFewPeaksMessage},
      {"arc 2, Apply Mask with no mask", [] { return ArcWindow(2); }, [](Form* w) { Click(w, "Command6"); },
       "frmPlot_Arc2", kNoMaskFileMessage},
      {"identification window, a wavelength out of range",
       [] {
         Form* arc = ArcWindow(1);
         PressAtPixel(arc, 1, 335);
         return FindForm("frmClickMax");
       },
       [](Form* w) {
         Type(w, "Text1", "100");
         Click(w, "Command1");
       },
       "frmClickMax", kBadWavelengthMessage},
      {"difference window 2, a fit of power 5", [] { return DifferenceWindow(2); },
       [](Form* w) {
         w->findChild<QComboBox*>("Combo1")->setCurrentIndex(3);
         Click(w, "Command1");
       },
       "frmPlot_WL_Diff2", kPower5Message},
      {"row window, a zap width that is no number",
       [] {
         Form* w = RowWindow();
         ZapSelected = kTrue;
         ZapLo = ZapHi = 150;
         return w;
       },
       [](Form* w) {
         Type(w, "Text1", "x");
         Click(w, "Command4");
       },
       "frmPlot_Row", kBadZapWidth},
      {"no window active",
       [] {
         ArcWindow(1);
         for (QWidget* t : QApplication::topLevelWidgets()) t->hide();
         return nullptr;
       },
       [](Form*) { ui().Message("while nothing is active"); }, "frmMain", "while nothing is active"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Form* w = c.open();
    if (w) {
      ASSERT_TRUE(w->isVisible());
      Activate(w);
    }
    shown.clear();
    c.act(w);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].owner, c.owner);
    EXPECT_EQ(shown[0].text, c.text);
    main_->ShowForm();
  }
}

// The real box, modal over the window the user works in, plain text with OK only; after "OK"
// that window is the active one again.
TEST_F(MessageOwner, TheBoxIsModalOverItsWindowWhichIsActiveAfterOk) {
  Form* arc = ArcWindow(1);
  ASSERT_NE(arc, nullptr);
  Activate(arc);
  SetMessageFunction(nullptr);
  QWidget* parent = nullptr;
  QString text;
  bool plain = false, okOnly = false;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    parent = box->parentWidget();
    text = box->text();
    plain = box->textFormat() == Qt::PlainText && box->icon() == QMessageBox::NoIcon;
    okOnly = box->buttons().size() == 1 && box->button(QMessageBox::Ok);
    box->button(QMessageBox::Ok)->click();
  });
  Click(arc, "Command1");  // "Calc. Fit" with no peaks identified
  EXPECT_EQ(parent, arc);
  EXPECT_EQ(text.toStdString(), kTooFewPeaksMessage);
  EXPECT_TRUE(plain);
  EXPECT_TRUE(okOnly);
  EXPECT_TRUE(QTest::qWaitForWindowActive(arc));
  EXPECT_EQ(QApplication::activeWindow(), arc);
}

}  // namespace
