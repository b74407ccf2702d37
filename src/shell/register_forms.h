#pragma once
// The program's windows by name: one factory line per window.

namespace tolmek {

void RegisterAllForms();

}  // namespace tolmek
