#include <gtest/gtest.h>

#include <QApplication>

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
