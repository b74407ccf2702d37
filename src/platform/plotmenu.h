#pragma once
// The File menu of every plot window: "Print Setup ...", "Print", a separator and "Exit".

#include <functional>

class QMainWindow;

namespace tolmek {

void AddPlotFileMenu(QMainWindow* window, std::function<void()> printSetup, std::function<void()> print,
                     std::function<void()> exit);

}  // namespace tolmek
