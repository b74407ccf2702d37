#include "viewers/help.h"

namespace tolmek {

void ShowHelp(HelpPage) {}

}  // namespace tolmek
