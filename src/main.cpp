#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow w;
  w.setWindowTitle(QStringLiteral("Tolmek"));
  w.resize(728, 530);
  w.show();
  return app.exec();
}
