#pragma once
// The printer-setup dialog as "Print Setup ..." drives it, in this order: the printer name,
// driver, port and paper bin it starts from, the dialog flags, Show (modal to its owner), and
// after a confirmation the chosen printer's name and settings, and the file chosen when it
// prints to one; destroying it releases it.
// The Qt form shows QPrintDialog; tests put a double in its place.

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

#include <QAbstractPrintDialog>

class QWidget;

namespace tolmek {

// The system print-dialog flags: no "selection" choice, no page-range fields, return a device
// context of the chosen printer.
constexpr int32_t kPdNoSelection = 4;
constexpr int32_t kPdNoPageNums = 8;
constexpr int32_t kPdReturnDC = 256;
constexpr int32_t kPrintSetupFlags = kPdNoSelection + kPdNoPageNums + kPdReturnDC;  // 268

// A dialog that fails, with its run-time error number.
struct PrinterFailure {
  int number;
};

class PrinterDialog {
 public:
  virtual ~PrinterDialog() = default;
  virtual void SetPrinterName(const QString& name) = 0;
  virtual void SetDriverName(const QString& name) = 0;
  virtual void SetPort(const QString& port) = 0;
  virtual void SetPaperBin(int16_t bin) = 0;
  virtual void SetFlags(int32_t flags) = 0;
  // True when the user confirmed, false when cancelled; throws PrinterFailure when it fails.
  virtual bool Show(QWidget* owner) = 0;
  virtual QString PrinterName() = 0;
  virtual int16_t Copies() = 0;
  virtual int16_t Orientation() = 0;
  virtual int16_t ColorMode() = 0;
  virtual int16_t Duplex() = 0;
  virtual int16_t PaperBin() = 0;
  virtual int16_t PaperSize() = 0;
  virtual int16_t PrintQuality() = 0;
  // The file chosen with "Print to File"; empty when a printer was chosen, or the file is the
  // one a print from the owner writes anyway.
  virtual QString OutputFile() { return {}; }
};

// A new dialog, nullptr when none can be made.
std::unique_ptr<PrinterDialog> CreatePrinterDialog();
// Replaces the dialog that CreatePrinterDialog makes (tests); an empty function brings Qt's back.
void SetPrinterDialogFactory(std::function<std::unique_ptr<PrinterDialog>()> factory);

// The print-dialog options that the flags leave.
QAbstractPrintDialog::PrintDialogOptions PrintDialogOptionsFor(int32_t flags);

}  // namespace tolmek
