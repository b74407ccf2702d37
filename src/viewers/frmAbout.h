#pragma once
// The About window: the program's name and version in fixed labels; it reopens where the user
// last left it.

#include "platform/form.h"

namespace tolmek {

class frmAbout : public Form {
 public:
  static constexpr const char* kName = "frmAbout";
  static constexpr double kWidth = 4425;
  static constexpr double kHeight = 1695;  // the four lines and a margin below

  frmAbout();

 protected:
  void Form_Load() override;
  void Form_Unload() override;
};

}  // namespace tolmek
