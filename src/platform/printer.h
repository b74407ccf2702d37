#pragma once
// The program's one current printer, shared by every plot window for the run and not kept in
// the settings file, and the system's installed printers. Settings use the system's printer
// codes: orientation 1 portrait, 2 landscape; colour mode 1 monochrome, 2 colour; duplex 1 none,
// 2 long edge, 3 short edge; paper bins and sizes by their codes; 0 leaves a setting as the
// printer has it. A device name that is no installed printer prints to a PDF file: the one
// chosen with "Print to File", or else the window's own in the data folder.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

class QPrinter;
class QWidget;

namespace tolmek {

struct PrinterRecord {
  QString deviceName, driverName, port;
  int16_t paperBin = 0, copies = 1, orientation = 1, colorMode = 2, duplex = 1, paperSize = 0, printQuality = 0;
  // While true the device is whatever the system's default printer is at the time.
  bool followsDefault = true;
  // The file that "Print to File" chose; empty: each window's own PDF in the data folder.
  QString outputFile;
};

PrinterRecord& CurrentPrinter();
// Back to the start of a run: following the system default.
void ResetCurrentPrinter();
// The current printer's device name now ("" when it is the PDF writer).
QString CurrentDeviceName();
// Pins the current printer to the device it has now.
void StopFollowingDefault();
// Makes the named printer current, with its driver and port as the system gives them.
void MakeCurrent(const QString& deviceName);

// Installed printers' device names in list order, and the system default ("" when none).
QStringList InstalledPrinters();
QString DefaultPrinterName();
// Replaces the system's printer list (tests); empty functions bring the system's back.
void SetPrinterList(std::function<QStringList()> installed, std::function<QString()> defaultName);

// The PDF file a print of the window writes where no file was chosen: its name in the data folder.
QString PdfPathFor(const QWidget* window);
// The PDF file a print of the window writes where no printer is used: the file chosen, or else
// PdfPathFor.
QString PrintFileFor(const QWidget* window);

// Sets a fresh printer up as the current one: an installed device, or else the PDF writer
// writing pdfPath.
void ConfigurePrinter(QPrinter& printer, const QString& pdfPath);

// Paper-bin codes to and from Qt's paper sources.
int PaperSourceOfBin(int bin);  // -1 for a code with no source
int16_t BinOfPaperSource(int source);

}  // namespace tolmek
