#include <gtest/gtest.h>

#include <QApplication>
#include <QPoint>
#include <QRect>
#include <cstdint>

#include "platform/form.h"

using namespace tolmek;

namespace {
int loads = 0, unloads = 0;
class TestForm : public Form {
 public:
  TestForm() : Form("frmTest") {}
  double storedLeft = -1;

 protected:
  void Form_Load() override {
    ++loads;
    Move(500, 500, 14000, 6000);
  }
  void Form_Unload() override {
    ++unloads;
    storedLeft = Left();
  }
};
}  // namespace

TEST(Form, LoadsOnFirstReferenceHiddenAndUnloadsOnClose) {
  RegisterForm("frmTest", [] { return new TestForm; });
  loads = unloads = 0;
  Form* f = LoadForm("frmTest");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(loads, 1);
  EXPECT_FALSE(f->isVisible());
  EXPECT_EQ(LoadForm("frmTest"), f);
  EXPECT_EQ(loads, 1);
  f->ShowForm();
  EXPECT_TRUE(f->isVisible());
  f->HideForm();
  EXPECT_EQ(FindForm("frmTest"), f);
  f->close();
  EXPECT_EQ(unloads, 1);
  EXPECT_EQ(FindForm("frmTest"), nullptr);
  QApplication::processEvents();
  Form* g = LoadForm("frmTest");
  EXPECT_EQ(loads, 2);
  EXPECT_EQ(LoadForm("frmNoSuchWindow"), nullptr);
  DestroyAllForms();
  EXPECT_EQ(FindForm("frmTest"), nullptr);
  (void)g;
}

TEST(Form, TwipGeometrySurvivesARoundTrip) {
  RegisterForm("frmTest", [] { return new TestForm; });
  Form* f = LoadForm("frmTest");
  f->Move(1007, 493, 14003, 5999);  // not whole pixels
  f->ShowForm();
  EXPECT_EQ(f->Left(), 1007);
  EXPECT_EQ(f->Top(), 493);
  EXPECT_EQ(f->Width(), 14003);
  EXPECT_EQ(f->Height(), 5999);
  f->resize(400, 300);
  EXPECT_EQ(f->Width(), 6000);
  EXPECT_EQ(f->Height(), 4500);
  DestroyAllForms();
}

// Placing and reading back take the same corner, the client area's. The offscreen platform
// draws a frame around each window, so a frame corner taken for the client's (or the other way
// round) would move the window by the frame at every close and reopen.
TEST(Form, PlacesAndReadsBackTheClientAreaCorner) {
  RegisterForm("frmTest", [] { return new TestForm; });
  Form* f = LoadForm("frmTest");
  f->MoveTo(1500, 900);
  f->ShowForm();
  f->SetSize(9000, 4000);  // resized just after it is shown, as the help window and the header viewer are
  ASSERT_NE(f->frameGeometry().topLeft(), f->geometry().topLeft()) << "no frame to tell the corners apart";
  EXPECT_EQ(f->geometry().topLeft(), QPoint(100, 60));
  EXPECT_EQ(f->Left(), 1500);
  EXPECT_EQ(f->Top(), 900);

  // Dragged by its frame, stored, and placed again from what was stored: the same frame and
  // client area, however often.
  f->move(70, 44);
  const QRect frame = f->frameGeometry(), client = f->geometry();
  EXPECT_EQ(f->Left(), client.x() * 15);
  EXPECT_EQ(f->Top(), client.y() * 15);
  for (int round = 1; round <= 3; ++round) {
    SCOPED_TRACE(round);
    int16_t left = 0, top = 0;
    f->StoreGeometry(left, top);
    DestroyAllForms();
    f = LoadForm("frmTest");
    f->MoveTo(left, top);
    f->ShowForm();
    f->SetSize(9000, 4000);
    EXPECT_EQ(f->frameGeometry(), frame);
    EXPECT_EQ(f->geometry(), client);
  }
  DestroyAllForms();
}
