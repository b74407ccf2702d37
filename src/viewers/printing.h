#pragma once
// Printing of the plot windows: one current printer for the whole run, shared by every window.

#include <QString>

class QWidget;

namespace tolmek {

// "Print Setup ...": the printer-setup dialog, modal to `window`; a confirmed choice becomes the
// current printer.
void PrintSetup(QWidget* window);
// "Print": the window's image as it is shown, on the current printer.
void PrintWindow(QWidget* window);

// The message of a failed print: the number with a blank (or its minus sign) in front, a blank,
// and the number's error text, empty for a number without one.
QString PrintErrorMessage(int number);

}  // namespace tolmek
