#pragma once
// Ending the program: one hook, so that the main window's shut-down can end the program at once
// (no other window's unload code runs) and tests can put a recorder in its place.

#include <functional>

namespace tolmek {

using EndProgramFunction = std::function<void()>;

// Ends the program: leaves the event loop (QCoreApplication::exit), or calls the replacement.
void EndProgram();
// Replaces the way the program ends (nullptr brings the real one back).
void SetEndProgramFunction(EndProgramFunction fn);

}  // namespace tolmek
