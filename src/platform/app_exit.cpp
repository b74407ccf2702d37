/*
 * Routes the program's end through one replaceable function; while that is empty, the Qt event
 * loop exits with code 0.
 */
#include "platform/app_exit.h"

#include <QCoreApplication>

namespace tolmek {

namespace {
EndProgramFunction& Override() {
  static EndProgramFunction fn;
  return fn;
}
}  // namespace

void EndProgram() {
  if (Override()) {
    Override()();
    return;
  }
  QCoreApplication::exit(0);
}

void SetEndProgramFunction(EndProgramFunction fn) { Override() = std::move(fn); }

}  // namespace tolmek
