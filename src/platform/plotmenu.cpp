/*
 * Fills a window's menu bar with a File menu whose entries run the functions passed in. Menu,
 * entries and separator carry object names, so they can be found with findChild.
 */
#include "platform/plotmenu.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace tolmek {

void AddPlotFileMenu(QMainWindow* window, std::function<void()> printSetup, std::function<void()> print,
                     std::function<void()> exit) {
  QMenu* file = window->menuBar()->addMenu(QStringLiteral("File"));
  file->setObjectName(QStringLiteral("mFile"));
  auto entry = [window, file](const char* name, const char* caption, std::function<void()> handler) {
    QAction* a = file->addAction(QString::fromLatin1(caption));
    a->setObjectName(QString::fromLatin1(name));
    // The window is the connection's context, so the handler is disconnected when the window is
    // destroyed.
    QObject::connect(a, &QAction::triggered, window, [handler = std::move(handler)] { handler(); });
  };
  entry("mPrintSetup", "Print Setup ...", std::move(printSetup));
  entry("mPrint", "Print", std::move(print));
  file->addSeparator()->setObjectName(QStringLiteral("mDash"));
  entry("mExit", "Exit", std::move(exit));
}

}  // namespace tolmek
