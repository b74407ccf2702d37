/*
 * Builds labels and sets window fonts, so that windows made by hand and those built from a control
 * table look alike.
 */
#include "platform/controls.h"

#include <QFont>
#include <QLabel>
#include <QPalette>

namespace tolmek {

QLabel* NewLabel(QWidget* parent, const char* name, const char* caption, bool readOut) {
  auto* l = new QLabel(QString::fromLatin1(caption), parent);
  l->setObjectName(QString::fromLatin1(name));
  l->setTextFormat(Qt::PlainText);
  if (readOut) {
    l->setFrameShape(QFrame::Box);
    l->setFrameShadow(QFrame::Plain);
    QPalette pal = l->palette();
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::WindowText, Qt::black);
    l->setPalette(pal);
    // A label does not paint its own background by default, so the white set in the palette would
    // not show without this.
    l->setAutoFillBackground(true);
  }
  return l;
}

void SetWindowFont(QWidget* window, double points) {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPointSizeF(points);
  window->setFont(font);
}

}  // namespace tolmek
