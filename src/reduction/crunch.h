#pragma once
// The crunch: the 2-D frame of slot 0 becomes the 1-D spectrum of slot 3, per column the flux of
// the aperture rows above the background model.

#include <cstdint>
#include <functional>
#include <string>

namespace tolmek {

inline const char* const kCrunchPower3 = "Sorry, cubic background fit is not implemented at the moment.";
inline const char* const kCrunchHeaderFull =
    "Sorry, the header of the 2-D frame is full: there is no room for the history card.  Nothing was done.";
// The message refusing a crunch whose column c gives no finite spectrum value.
std::string NoSpectrumMessage(int column);

// Raised by every crunch that puts a new spectrum into slot 3, so that what was kept for an
// earlier spectrum (the continuum window's backup) can tell it is stale.
inline uint32_t CrunchCount = 0;

// The date the history card carries, as the system gives it: mm-dd-yyyy.
using DateTextProvider = std::function<std::string()>;
std::string SystemDateText();
// Installs the provider of the date text; an empty one puts the system date back.
void SetDateTextProvider(DateTextProvider provider);

// Fills Spec of slot 3 for columns 1 to NAXIS1 with the aperture sums above the background
// model of BgPower, gives slot 3 a copy of slot 0's header with a history card, sets SpecPeak,
// ObjectBaseName and the default name of slot 3, and moves the main window on to step 7.
// Returns false when refused (with a message); only power 3 leaves the header copy behind.
bool Crunch2DTo1D();

}  // namespace tolmek
