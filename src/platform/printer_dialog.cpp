/*
 * Lets the user pick a printer and its settings through Qt's print dialog, and turns the result
 * into small integer codes. The setters only store starting values; Show builds a QPrinter from
 * them and runs the dialog on it, and the getters then read that same QPrinter. Before Show there
 * is no printer, so the getters fall back to fixed defaults. Callers obtain the dialog from
 * CreatePrinterDialog, which prefers an installed factory.
 */
#include "platform/printer_dialog.h"

#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QWidget>

#include "base/errors.h"
#include "platform/printer.h"

namespace tolmek {

namespace {

class QtPrinterDialog : public PrinterDialog {
 public:
  void SetPrinterName(const QString& name) override { name_ = name; }
  void SetDriverName(const QString& name) override { driver_ = name; }
  void SetPort(const QString& port) override { port_ = port; }
  void SetPaperBin(int16_t bin) override { bin_ = bin; }
  void SetFlags(int32_t flags) override { flags_ = flags; }

  bool Show(QWidget* owner) override {
    // A new printer for each Show, so choices from an earlier run do not carry over.
    printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (!name_.isEmpty() && InstalledPrinters().contains(name_)) {
      printer_->setPrinterName(name_);
    } else {
      // The PDF writer, at the file a print from this window writes.
      printer_->setOutputFormat(QPrinter::PdfFormat);
      printer_->setOutputFileName(PrintFileFor(owner));
    }
    // Kept before the dialog runs, so that OutputFile can tell a changed path from the one
    // offered.
    ownersFile_ = PdfPathFor(owner);
    // A negative source leaves the printer's own paper source in place.
    if (int source = PaperSourceOfBin(bin_); source >= 0)
      printer_->setPaperSource(static_cast<QPrinter::PaperSource>(source));
    if (!printer_->isValid()) throw PrinterFailure{kErrDeviceUnavailable};
    // The dialog edits *printer_ itself, which must therefore outlive it; the getters need no copy
    // of the choices.
    QPrintDialog dialog(printer_.get(), owner);
    dialog.setOptions(PrintDialogOptionsFor(flags_));
    dialog.setWindowModality(Qt::WindowModal);
    return dialog.exec() == QDialog::Accepted;
  }

  // A file chosen in the dialog has no printer name: it is the PDF writer.
  QString PrinterName() override {
    return printer_ && printer_->outputFormat() == QPrinter::NativeFormat ? printer_->printerName() : QString();
  }
  int16_t Copies() override { return printer_ ? static_cast<int16_t>(printer_->copyCount()) : 1; }
  int16_t Orientation() override {
    return printer_ && printer_->pageLayout().orientation() == QPageLayout::Landscape ? 2 : 1;
  }
  int16_t ColorMode() override { return printer_ && printer_->colorMode() == QPrinter::GrayScale ? 1 : 2; }
  int16_t Duplex() override {
    // 1 is one-sided, 2 long edge, 3 short edge; automatic duplex counts as long edge.
    if (!printer_) return 1;
    switch (printer_->duplex()) {
      case QPrinter::DuplexLongSide:
      case QPrinter::DuplexAuto: return 2;
      case QPrinter::DuplexShortSide: return 3;
      default: return 1;
    }
  }
  int16_t PaperBin() override { return printer_ ? BinOfPaperSource(printer_->paperSource()) : 0; }
  int16_t PaperSize() override {
    return printer_ ? static_cast<int16_t>(printer_->pageLayout().pageSize().windowsId()) : 0;
  }
  int16_t PrintQuality() override {
    // Capped before the cast, since a larger resolution would not fit in int16_t: 1200 stays 1200,
    // 40000 becomes 32767.
    return printer_ ? static_cast<int16_t>(std::min(printer_->resolution(), 32767)) : 0;
  }
  // The window's own file left as offered is no choice: every window keeps its own.
  QString OutputFile() override {
    if (!printer_ || printer_->outputFormat() != QPrinter::PdfFormat) return {};
    const QString file = printer_->outputFileName();
    return file == ownersFile_ ? QString() : file;
  }

 private:
  QString name_, driver_, port_;
  int16_t bin_ = 0;
  int32_t flags_ = 0;
  QString ownersFile_;
  std::unique_ptr<QPrinter> printer_;
};

std::function<std::unique_ptr<PrinterDialog>()>& Factory() {
  // Built on the first call, so a factory can be set even during static initialisation.
  static std::function<std::unique_ptr<PrinterDialog>()> f;
  return f;
}

}  // namespace

std::unique_ptr<PrinterDialog> CreatePrinterDialog() {
  if (Factory()) return Factory()();
  return std::make_unique<QtPrinterDialog>();
}

void SetPrinterDialogFactory(std::function<std::unique_ptr<PrinterDialog>()> factory) {
  Factory() = std::move(factory);
}

QAbstractPrintDialog::PrintDialogOptions PrintDialogOptionsFor(int32_t flags) {
  QAbstractPrintDialog::PrintDialogOptions o = QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize |
                                               QAbstractPrintDialog::PrintCollateCopies;
  // Each option is on unless its flag forbids it. With 268 (256 + 8 + 4) selection, page range and
  // current page are all off; with 0 all three are on.
  o.setFlag(QAbstractPrintDialog::PrintSelection, !(flags & kPdNoSelection));
  o.setFlag(QAbstractPrintDialog::PrintPageRange, !(flags & kPdNoPageNums));
  o.setFlag(QAbstractPrintDialog::PrintCurrentPage, !(flags & kPdNoPageNums));
  return o;
}

}  // namespace tolmek
