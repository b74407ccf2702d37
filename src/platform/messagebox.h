#pragma once
// The program's one message box: modal, no icon, OK only, plain text, owned by `parent`, which
// is the active window again after "OK". Tests replace the function that shows it with a
// recorder so that nothing blocks.

#include <QString>
#include <functional>

class QWidget;

namespace tolmek {

using MessageFunction = std::function<void(QWidget* parent, const QString& text)>;

void ShowMessage(QWidget* parent, const QString& text);
// Replaces the box (nullptr brings the real one back).
void SetMessageFunction(MessageFunction fn);

}  // namespace tolmek
