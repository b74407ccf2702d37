#pragma once
// Printing of the plot windows: one current printer for the whole run, shared by every window.

class QWidget;

namespace tolmek {

// "Print Setup ...": the printer-setup dialog, modal to `window`; a confirmed choice becomes the
// current printer.
void PrintSetup(QWidget* window);
// "Print": the window's image as it is shown, on the current printer.
void PrintWindow(QWidget* window);

}  // namespace tolmek
