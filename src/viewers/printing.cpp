#include "viewers/printing.h"

#include <QFile>
#include <QPainter>
#include <QPixmap>
#include <QPrinter>
#include <QTemporaryDir>
#include <QWidget>
#include <algorithm>
#include <memory>
#include <string>

#include "base/errors.h"
#include "base/files.h"
#include "platform/form.h"
#include "platform/messagebox.h"
#include "platform/printer.h"
#include "platform/printer_dialog.h"

namespace tolmek {

QString PrintErrorMessage(int number) {
  QString text = number < 0 ? QString::number(number) : QStringLiteral(" ") + QString::number(number);
  text += QLatin1Char(' ');
  if (number >= 0 && number < static_cast<int>(ErrorText.size()))
    text += QString::fromStdString(ErrorText[static_cast<size_t>(number)]);
  return text;
}

void PrintSetup(QWidget* window) {
  const PrinterRecord before = CurrentPrinter();
  try {
    std::unique_ptr<PrinterDialog> dialog = CreatePrinterDialog();
    if (!dialog) throw PrinterFailure{kErrDeviceUnavailable};
    PrinterRecord& current = CurrentPrinter();
    dialog->SetPrinterName(CurrentDeviceName());
    dialog->SetDriverName(current.driverName);
    dialog->SetPort(current.port);
    dialog->SetPaperBin(current.paperBin);
    dialog->SetFlags(kPrintSetupFlags);
    // A printer chosen here stays current when the system default changes.
    StopFollowingDefault();
    if (!dialog->Show(window)) return;

    const QString chosen = dialog->PrinterName();
    const QString upper = chosen.toUpper();
    if (current.deviceName != upper) {
      bool found = false;
      for (const QString& name : InstalledPrinters()) {
        if (name.toUpper() != upper) continue;
        MakeCurrent(name);
        found = true;
      }
      // A choice that is no installed printer (a file, say) is current as the dialog made it.
      if (!found) MakeCurrent(chosen);
    }
    current.copies = dialog->Copies();
    current.orientation = dialog->Orientation();
    current.colorMode = dialog->ColorMode();
    current.duplex = dialog->Duplex();
    current.paperBin = dialog->PaperBin();
    current.paperSize = dialog->PaperSize();
    current.printQuality = dialog->PrintQuality();
    current.outputFile = dialog->OutputFile();
  } catch (const PrinterFailure& failure) {
    CurrentPrinter() = before;
    ShowMessage(window, PrintErrorMessage(failure.number));
  }
}

void PrintWindow(QWidget* window) {
  if (!window) return;
  // The client area as shown: the plot with its labels and controls, not the menu bar.
  QWidget* client = window;
  if (auto* form = dynamic_cast<Form*>(window)) client = form->Surface();
  const QPixmap image = client->grab();

  // A fresh printer and painter for every job, so a failed one leaves nothing behind. A file is
  // made in a scratch folder and then put in place as the FITS writer puts its files: a failure
  // is reported by its own number, and an older file is never left half written.
  QPrinter printer(QPrinter::HighResolution);
  const QString target = PrintFileFor(window);
  QTemporaryDir scratch;
  const QString made = scratch.isValid() ? scratch.filePath(QStringLiteral("print.pdf")) : target;
  ConfigurePrinter(printer, made);
  const bool toFile = printer.outputFormat() == QPrinter::PdfFormat && made != target;
  QPainter painter;
  if (!painter.begin(&printer)) {
    ShowMessage(window, PrintErrorMessage(kErrDeviceUnavailable));
    return;
  }
  if (image.width() > 0 && image.height() > 0) {
    const QRect page = painter.viewport();
    const double scale = std::min(page.width() / double(image.width()), page.height() / double(image.height()));
    // Nearest pixels and no lossy compression, so one-pixel plot lines stay sharp and red.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.setRenderHint(QPainter::LosslessImageRendering, true);
    painter.drawPixmap(QRectF(page.x(), page.y(), image.width() * scale, image.height() * scale), image,
                       QRectF(image.rect()));
  }
  if (!painter.end()) {
    ShowMessage(window, PrintErrorMessage(kErrDeviceUnavailable));
    return;
  }
  if (!toFile) return;
  std::string bytes;
  int e = ReadWholeFile(QFile::encodeName(made).toStdString(), bytes);
  if (!e) e = ReplaceFile(QFile::encodeName(target).toStdString(), bytes);
  if (e) ShowMessage(window, PrintErrorMessage(e));
}

}  // namespace tolmek
