#pragma once
// The help pages: each is put up in frmHelp by its own menu command.

namespace tolmek {

enum class HelpPage { Introduction, FileFunctions, PartI, PartII, Arc1, Arc2 };

// Fills the help window with the page, lays it out and shows it.
void ShowHelp(HelpPage page);

}  // namespace tolmek
