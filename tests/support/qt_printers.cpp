#include "support/qt_printers.h"

#include <memory>

#include "platform/printer.h"
#include "platform/printer_dialog.h"

namespace tolmek::test {

namespace {

class CancelledPrinterDialog : public PrinterDialog {
 public:
  void SetPrinterName(const QString&) override {}
  void SetDriverName(const QString&) override {}
  void SetPort(const QString&) override {}
  void SetPaperBin(int16_t) override {}
  void SetFlags(int32_t) override {}
  bool Show(QWidget*) override { return false; }
  QString PrinterName() override { return {}; }
  int16_t Copies() override { return 1; }
  int16_t Orientation() override { return 1; }
  int16_t ColorMode() override { return 2; }
  int16_t Duplex() override { return 1; }
  int16_t PaperBin() override { return 0; }
  int16_t PaperSize() override { return 0; }
  int16_t PrintQuality() override { return 0; }
};

}  // namespace

void InstallTestPrinters() {
  // Each request builds a new dialog, owned by the caller.
  SetPrinterDialogFactory([] { return std::make_unique<CancelledPrinterDialog>(); });
  SetPrinterList([] { return QStringList(); }, [] { return QString(); });
  // Drops whatever printer an earlier test had made current.
  ResetCurrentPrinter();
}

}  // namespace tolmek::test
