#pragma once
// Builders of FITS file bytes for tests: cards, big-endian samples, whole files.

#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tolmek::test {

// The text cut or padded with blanks to one 80-character card.
std::string Card(std::string_view text);
// "KEY     = ", the value right-justified to column 30, then " / comment" when given.
std::string ValueCard(std::string_view key, std::string_view value, std::string_view comment = {});
// SIMPLE, BITPIX, NAXIS and one NAXISn card per axis length.
std::vector<std::string> ImageCards(int bitpix, std::vector<int> axes);

// The cards (each padded to 80), END, blanks to the block; then the data, and zeros to the
// block unless padData is false.
std::string FitsBytes(const std::vector<std::string>& cards, std::string_view data, bool padData = true);

// Raw bytes, and samples big-endian.
std::string Bytes(std::initializer_list<int> bytes);
std::string Be16(int value);
std::string Be32(uint32_t bits);
std::string Be64(uint64_t bits);
std::string BeFloat(float value);
std::string BeDouble(double value);

// Everything the store holds for a slot (its header, keywords, types, samples, and the flags
// and identification state that a read or save of it touches), field by field, to compare.
using SlotState = std::map<std::string, std::string>;
SlotState CaptureSlot(int slot);
// The name of the first field that differs ("" when none).
std::string FirstDifference(const SlotState& a, const SlotState& b);

}  // namespace tolmek::test
