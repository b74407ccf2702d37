#include "viewers/printing.h"

namespace tolmek {

void PrintSetup(QWidget*) {}
void PrintWindow(QWidget*) {}

}  // namespace tolmek
