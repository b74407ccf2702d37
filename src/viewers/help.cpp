/*
 * Holds the text of the help pages and puts a chosen page into the one help window. ShowHelp picks
 * a title and an array, Paragraphs turns the array into strings, and frmHelp::PutUpPage shows the
 * window, fills its labels and lays them out. The commas in the arrays carry the structure:
 * adjacent literals are joined by the language, so a lost comma merges two paragraphs without an
 * error and an extra one splits a paragraph. The window has nine usable paragraph labels and the
 * File page fills them all, so a further paragraph there needs another label first.
 */
#include "viewers/help.h"

#include <QString>
#include <vector>

#include "platform/form.h"
#include "viewers/frmHelp.h"

namespace tolmek {

namespace {

// The paragraphs of each page; a paragraph is its pieces joined with nothing between them.
// "Help - Introduction"
const char* const kIntroduction[] = {
    "The overall goal is to obtain radial velocities from stellar spectra."
    "   Pre-processing (bias removal, dark subtraction, and flat-fielding -- where required) is expected to have been done by programs such as MIRA, AIP4WIN, etc.",
    "This program then provides intermediate capabilities replacing the following IRAF functions:",
    "Part I:  ccdproc (strip overscan strip, trim edges as required),"
    "  apall (correct trace, set apertures, fit background, extract spectrum 2D to 1D), and"
    "  continuum (normalize continuum level across the wavelength range).",
    "Part II:  identify (identify arc lines, fit deviations on the wavelength scale from linear fit) and"
    "  dispcor (correct dispersion for object file, and write initial wavelength and pixel scale to the FITS header).",
    "The final step is to use a separate radial-velocity program based on broadening functions, to determine apparent radial velocities by the method of singular value decomposition.",
    "More detailed help is provided in the next help pages.",
};

// "Help - [Menu] File"
const char* const kFileFunctions[] = {
    "[menu] File > Load DAO Non-standard 2-D File:"
    "  This is to load non-standard FITS files used at the DAO and elsewhere which are 16-bit integer but which are not correctly identified in the FITS header. "
    "  (They are in the simple format of value = 256*high byte + low byte.)"
    "  Once the file is loaded, you can then save it in one of the standard FITS types (32-bit real is recommended).",
    "[menu] File > Load Wavelength Table:"
    "  This loads a text file consisting of:  header line, thence wavelength in Angstroms, Element."
    "  It is used for automatic identification of arc lines once the first two have been identified.",
    "[menu] File > Load 2-D Fits file:"
    "  This loads a standard 2-D fits file; it does the same as the 'Load ...' button in the main window.",
    "[menu] File > Save:"
    "  This saves, under the existing filename, the 2-D FITS file loaded in Part I.",
    "[menu] File > Save 2-D File:"
    "  This is the same as above, but you get to set a new filename and folder.",
    "[menu] File > Save 2-D Data to Text File:"
    "  This saves the individual pixel values to a text file.  Following a header line, they are saved column-wise."
    "  (That way, the values may be dumped into a spreadsheet if needed.)",
    "[menu] File > Save 1-D File:"
    "  This saves the 1-D FITS file resulting from the Crunch (compression from 2-D to 1-D) function.",
    "[menu] File > Save 1-D Data to Text File:"
    "  Following a header line, the pixel values are saved to a text file.",
    "Note that there is no checking for files that are about to be overwritten (be careful).",
};

// "Help - Part I"
const char* const kPartI[] = {
    "Load:"
    "  This loads the 2-D FITS file (object, arc).  It will take a few seconds."
    "  It does the same as [menu]File > Load 2-D Fits File.",
    "Fix [Bad column]:"
    "  This deals with bad columns."
    "  For each element of the bad column, (i.e., row number from 1 to NAXIS2), the program takes the median of a specified number of elements (same row) on each side of that column. ",
    "Snip:"
    "  This trims off the edges, keeping the section of the frame delineated by the corner points."
    "  Thus one can trim off the overscan or whatever else."
    "  The information will be documented in the FITS header.",
    "Fix Trace:"
    "  This option plots an entire row, enabling you to fix (or zap) the bad pixel(s) that have resulted from cosmic ray hits."
    "  (The program takes the median of a specified number of pixels on each side of the bad pixels.)"
    "  To use, left-click nearby on each side of the bad pixel; the program then zooms in enabling you to right-click on as many contiguous pixels as you want."
    "  When ready, click 'Zap'; use 'Deselect' or 'Undo' to correct mistakes."
    "  After you zap, the program can return automatically to the full row or replot the same interval; to change, click [menu]Options > Full Row after Zap."
    "  For bad pixels at the end, use '[Zoom]In', then migrate to that end with the slide bar.",
    "Plot Vertical Trace:"
    "  A user-selected column is plotted, enabling the user to select the aperture for data extraction and the two background ranges. "
    "   The latter are then fitted by a linear or higher polynomial.",
    "Crunch:"
    "  This uses the information from the previous step to subtract the fitted background from all pixels within the aperture and then sum them, producing a one-dimensional image file.",
    "Normalize:"
    "  This first plots the spectrum."
    "  The user then fits the continuum by a polynomial of power 2-5 and the entire spectrum is rescaled so that the continuum is flat."
    "  The selection of points can be automatic or manual."
    "  After selecting 'manual', left-click at various high points that ",
    "Save 1-D Frame:"
    "  This saves the frame resulting from the above steps."
    "  There will be numerous files (arcs, standard stars, program stars) that will be processed in Part I."
    "  It is therefore intended that the arcs and object files (standard stars, program stars) will be reloaded in part II.",
};

// "Help - Part II"
const char* const kPartII[] = {
    "# Arc Files:"
    "  Normally, the observer takes two arc images - one before and one after the object image."
    "  Occasionally only one may be available; this allows you to use only one.",
    "Arc 1 (or 2) Load:"
    "  Obvious.",
    "Plot Arc 1 (or 2):"
    "  From the plot screen, one clicks on a peak, the program displays the centroided column number, and one enters the tabular wavelength."
    "  After two peaks have been so identified -- and providing that the wavelength file has been loaded -- clicking on subsequent peaks results in automatically selected (identified) tabular wavelengths. "
    "  After all the lines have been identified, one then fits the differences from a linear fit."
    "  See the help in the plot screen for more details.",
    "Load Object Frame:"
    "  Obvious",
    "Fix:"
    "  This applies the fitted function from step 8 to correct the object spectrum so that it is strictly linear in wavelength. ",
    "Save Calibrated Object File:"
    "  The final corrected file is saved; the wavelength of the first pixel and the pixel scale are written to the FITS header.",
};

// "Help - Arc 1" and "Help - Arc 2"
const char* const kArc[] = {
    "You click on  a peak and a window opens."
    "  You then enter the tabular wavelength for that peak (line). "
    "  After two lines have been so identified, pressing 'Update Linfit' will display some statistics."
    "  Pressing 'OK' does the same as 'Update Linfit' but the window disappears so that you can go on to the next peak."
    "  Note that what appear to be very low (weak) peaks still have lots of data for fitting. "
    "  Note too that the program guards against entering data for the same line twice.",
    "Once two lines have been identified, the program automatically selects (identifies) wavelengths from the wavelength table that has been loaded. "
    "  If the table has not been loaded, you can do so from the main menu. ",
    "Once you have identified all the lines that you can, you can, using 'Save Mask' saves the information (centroided pixel value, tabular wavelength) to a text file (mask) that can be applied to automatically identify the lines from all succeeding arc spectra.",
    "'Calc. Fit' opens a new window in which deviations from a linear fit are plotted across the wavelength range."
    "  You then fit a polynomial of power 2-5 to the differences."
    "  This and the data from the arc 2 fit are applied to the object 1-D image using the dispersion correction routine.",
    "'OK' closes the window."
    "  You could just as well click the X at the top corner (but then there is no check that the process is complete).",
    "For all subsequent arc files (assuming that no changes have been made to the spectrograph), the sequence is very rapid: 'Apply Mask', 'Calc. Fit', [do the fit], 'OK', 'OK'.",
    "Note: "
    "[Menu]File > Print Setup will select the printer, orientation (portrait/landscape) and number of copies."
    " The 'Print' does not print; regard it as an 'OK' button."
    " To print the page, use [Menu]File > Print.",
};

// Taking the array by reference lets the compiler deduce N, so the arrays need neither a count nor
// an end marker: kIntroduction gives 6 strings, kFileFunctions 9 and kArc 7. With a plain pointer
// parameter the length would be lost and the loop below would not compile. The order of the array
// is kept, and PutUpPage puts element 0 into label 1, element 1 into label 2 and so on, since
// label 0 is not used.
template <size_t N>
std::vector<QString> Paragraphs(const char* const (&texts)[N]) {
  std::vector<QString> v;
  // fromLatin1 makes one character of each byte. That suits the plain ASCII of these texts, but a
  // character that the source file stores as two UTF-8 bytes, such as an accented letter, would
  // come out as two wrong ones. It would also count twice in the length that PutUpPage hands to
  // SetHelpParagraphs for the layout.
  for (const char* t : texts) v.push_back(QString::fromLatin1(t));
  return v;
}

}  // namespace

// All pages share one window, so a second call replaces the page on show rather than opening
// another window. Going from the File page with 9 paragraphs to Part II with 6 leaves labels 7 to
// 9 over, still holding their old text, and frmHelp::LayOut hides them.
void ShowHelp(HelpPage page) {
  // The cast is unchecked: it relies on RegisterAllForms tying frmHelp::kName to a factory that
  // makes a frmHelp. LoadForm may only just have created the window, still hidden; PutUpPage shows
  // it before it fills the labels.
  auto* help = static_cast<frmHelp*>(LoadForm(QString::fromLatin1(frmHelp::kName)));
  // Null when no window of that name is registered, as before RegisterAllForms has run; the
  // request for help is then dropped without a message.
  if (!help) return;
  // There is no default branch, which lets a compiler that checks enum switches point out a page
  // without a case. At run time such a value would leave the window loaded but no page put up, so
  // a new HelpPage value needs its case here as well as its text.
  switch (page) {
    case HelpPage::Introduction:
      // The title goes into the label at the top of the page; the caption of the window stays
      // "Help" from the frmHelp constructor. The vector is a temporary that lives until PutUpPage
      // returns, which is long enough because the labels keep their own strings.
      help->PutUpPage(QStringLiteral("Help - Introduction"), Paragraphs(kIntroduction));
      break;
    case HelpPage::FileFunctions:
      help->PutUpPage(QStringLiteral("Help - [Menu] File"), Paragraphs(kFileFunctions));
      break;
    case HelpPage::PartI:
      help->PutUpPage(QStringLiteral("Help - Part I"), Paragraphs(kPartI));
      break;
    case HelpPage::PartII:
      help->PutUpPage(QStringLiteral("Help - Part II"), Paragraphs(kPartII));
      break;
    case HelpPage::Arc1:
      // Both arc pages share kArc and differ in the title alone, so an edit to that text changes
      // the two of them.
      help->PutUpPage(QStringLiteral("Help - Arc 1"), Paragraphs(kArc));
      break;
    case HelpPage::Arc2:
      help->PutUpPage(QStringLiteral("Help - Arc 2"), Paragraphs(kArc));
      break;
  }
}

}  // namespace tolmek
