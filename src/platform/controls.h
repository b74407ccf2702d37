#pragma once
// Small builders of the controls the windows share.

class QLabel;
class QWidget;

namespace tolmek {

// A plain-text label; a read-out is white and framed, as the plot windows show their values.
QLabel* NewLabel(QWidget* parent, const char* name, const char* caption, bool readOut);
// The pinned face of every window, DejaVu Sans, at the window's point size.
void SetWindowFont(QWidget* window, double points);

}  // namespace tolmek
