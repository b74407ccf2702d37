#pragma once
// The printers of the window tests: no test may wait on the system's print dialog or reach a
// real printer. Installed by main() for every test and again by tests that replace them: the
// printer dialog is cancelled at once and no printer is installed, so prints go to PDF files.

namespace tolmek::test {

void InstallTestPrinters();

}  // namespace tolmek::test
