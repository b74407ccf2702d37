#pragma once
// Engine text for the screen: the engine keeps names and header text as bytes.

#include <QString>
#include <string>

namespace tolmek {

// UTF-8 when the bytes are valid UTF-8 (file names), else one character per byte (header card
// text is Latin-1).
QString EngineText(const std::string& text);

}  // namespace tolmek
