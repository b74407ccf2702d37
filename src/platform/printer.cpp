/*
 * Keeps one printer record for the whole run and applies it to a QPrinter just before use. The
 * device name is worked out on each request: the system default while the record follows it,
 * otherwise the pinned name. ConfigurePrinter then looks that name up among the installed printers
 * and falls back to PDF output when it is not there. Both the list and the default can come from
 * replacement functions, which the rest of the code uses without noticing.
 */
#include "platform/printer.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>
#include <QWidget>
#include <iterator>

#include "base/files.h"
#include "core/store.h"

namespace tolmek {

namespace {

PrinterRecord& Record() {
  static PrinterRecord r;
  return r;
}

std::function<QStringList()>& InstalledSource() {
  static std::function<QStringList()> f;
  return f;
}
std::function<QString()>& DefaultSource() {
  static std::function<QString()> f;
  return f;
}

// Paper-bin code and the matching QPrinter::PaperSource.
constexpr int kBins[][2] = {{1, QPrinter::OnlyOne},        {2, QPrinter::Lower},         {3, QPrinter::Middle},
                            {4, QPrinter::Manual},         {5, QPrinter::Envelope},      {6, QPrinter::EnvelopeManual},
                            {7, QPrinter::Auto},           {8, QPrinter::Tractor},       {9, QPrinter::SmallFormat},
                            {10, QPrinter::LargeFormat},   {11, QPrinter::LargeCapacity}, {14, QPrinter::Cassette},
                            {15, QPrinter::FormSource}};

}  // namespace

PrinterRecord& CurrentPrinter() { return Record(); }

void ResetCurrentPrinter() { Record() = PrinterRecord{}; }

QStringList InstalledPrinters() {
  if (InstalledSource()) return InstalledSource()();
  return QPrinterInfo::availablePrinterNames();
}

QString DefaultPrinterName() {
  if (DefaultSource()) return DefaultSource()();
  return QPrinterInfo::defaultPrinterName();
}

void SetPrinterList(std::function<QStringList()> installed, std::function<QString()> defaultName) {
  InstalledSource() = std::move(installed);
  DefaultSource() = std::move(defaultName);
}

// The stored deviceName is ignored while followsDefault is true, so a change of the system default
// takes effect at the next call.
QString CurrentDeviceName() {
  const PrinterRecord& r = Record();
  return r.followsDefault ? DefaultPrinterName() : r.deviceName;
}

// Leaves followsDefault as it is. While that is true, CurrentDeviceName goes on answering with the
// system default, so a caller choosing a printer must also clear the flag, for instance by calling
// StopFollowingDefault first.
void MakeCurrent(const QString& deviceName) {
  PrinterRecord& r = Record();
  r.deviceName = deviceName;
  const QPrinterInfo info = QPrinterInfo::printerInfo(deviceName);
  // Qt knows no port; the make and model stand for the driver.
  r.driverName = info.isNull() ? QString() : info.makeAndModel();
  r.port.clear();
}

// Copies today's default into the record before the flag is cleared, so the device stays the same
// across the switch. A second call changes nothing.
void StopFollowingDefault() {
  PrinterRecord& r = Record();
  if (!r.followsDefault) return;
  MakeCurrent(DefaultPrinterName());
  r.followsDefault = false;
}

// The failure value is -1 and not 0, because 0 is itself a valid paper source in Qt. Bin 14 gives
// Cassette, while 12 is not in the table and gives -1.
int PaperSourceOfBin(int bin) {
  for (const auto& b : kBins)
    if (b[0] == bin) return b[1];
  return -1;
}

// An unlisted source gives 0, which PaperSourceOfBin turns into -1, so ConfigurePrinter then
// leaves the paper source alone.
int16_t BinOfPaperSource(int source) {
  for (const auto& b : kBins)
    if (b[1] == source) return static_cast<int16_t>(b[0]);
  return 0;
}

// The file is named after the window's object name: a window named frmMain prints to frmMain.pdf,
// and a null window to plot.pdf.
QString PdfPathFor(const QWidget* window) {
  const std::string name = window ? window->objectName().toStdString() : std::string("plot");
  return QString::fromStdString(JoinPath(DataPath, name + ".pdf"));
}

QString PrintFileFor(const QWidget* window) {
  const QString& chosen = Record().outputFile;
  return chosen.isEmpty() ? PdfPathFor(window) : chosen;
}

void ConfigurePrinter(QPrinter& printer, const QString& pdfPath) {
  const PrinterRecord& r = Record();
  const QString device = CurrentDeviceName();
  // A pinned printer that has since been removed fails this test and prints to the PDF file.
  if (!device.isEmpty() && InstalledPrinters().contains(device)) {
    printer.setOutputFormat(QPrinter::NativeFormat);
    printer.setPrinterName(device);
  } else {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdfPath);
  }
  if (r.copies > 0) printer.setCopyCount(r.copies);
  // Values other than 1 and 2 leave the printer's own setting, as do unknown codes in the steps
  // below.
  if (r.orientation == 1 || r.orientation == 2)
    printer.setPageOrientation(r.orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
  if (r.colorMode == 1 || r.colorMode == 2) printer.setColorMode(r.colorMode == 2 ? QPrinter::Color : QPrinter::GrayScale);
  switch (r.duplex) {
    case 1: printer.setDuplex(QPrinter::DuplexNone); break;
    case 2: printer.setDuplex(QPrinter::DuplexLongSide); break;
    case 3: printer.setDuplex(QPrinter::DuplexShortSide); break;
    default: break;
  }
  if (int source = PaperSourceOfBin(r.paperBin); source >= 0)
    printer.setPaperSource(static_cast<QPrinter::PaperSource>(source));
  if (r.paperSize > 0) {
    // Qt answers Custom for a code it does not know, and the page size is then left unchanged.
    const QPageSize::PageSizeId id = QPageSize::id(r.paperSize);
    if (id != QPageSize::Custom) printer.setPageSize(QPageSize(id));
  }
  // A positive quality is a resolution in dots per inch.
  if (r.printQuality >= 72 && r.printQuality <= 2400) printer.setResolution(r.printQuality);
}

}  // namespace tolmek
