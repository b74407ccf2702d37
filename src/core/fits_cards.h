#pragma once
// Header cards: splitting a card into keyword, value and comment, finding the END card, the
// block arithmetic of the header, and the texts of the cards that the writers put in.
// Card text is held as raw bytes, one byte per character (Latin-1), and written back the same.

#include <cstdint>
#include <string>
#include <string_view>

namespace tolmek::fits {

constexpr int kCardLength = 80;
constexpr int kBlockLength = 2880;

// Characters 1 to 8 of a card without trailing blanks (a shorter card gives what it holds).
std::string_view CardKeyword(std::string_view card);

// Value: characters 10 to 80 up to the first "/", without leading and trailing blanks.
// Comment: from that "/" to the end of character 80; empty when there is none.
void SplitCard(std::string_view card, std::string& value, std::string& comment);

// Number of cards before the END card in the header text at the start of `file`, or -1 when
// no card that begins inside the text is an END card. The header text runs to the first
// carriage return, or to the end of `file`. The readers give it one block at a time, so that
// each byte of a file is looked at once.
int FindEndCard(std::string_view file);

// 80 * count + 3: where the word END ends, counted from 1.
inline int32_t HeaderBytesFor(int count) { return kCardLength * count + 3; }
// The header rounded up to whole blocks: where the first sample starts.
inline int32_t DataOffsetFor(int32_t headerBytes) {
  return kBlockLength * (headerBytes / kBlockLength + 1);
}

// The card cut or padded with blanks to exactly 80 characters.
std::string PadCard(std::string_view card);

// What a card's value field holds, as the FITS card rules define its forms.
enum class ValueKind { kInvalid, kUndefined, kString, kLogical, kInteger, kReal, kComplex };

// True when characters 1 to 8 are upper-case letters, digits, "-" or "_" from column 1 on,
// with only blanks after them (eight blanks included).
bool IsValidKeyword(std::string_view card);
// The form of a free-format value field: blanks, one value (or none), blanks, and then either
// nothing or a "/" and a comment. kInvalid for anything else.
ValueKind ParseValue(std::string_view field);

// The value type that the FITS standard fixes for a keyword of a primary header. kDate is a
// string that must hold a date; kTable marks the keywords of tables, which have no place in a
// primary header whatever their value.
enum class ReservedType { kNone, kString, kDate, kNumber, kInteger, kLogical, kTable };
ReservedType ReservedTypeOf(std::string_view key);
// The text of the string at the start of a free-format value field ("''" read as one quote,
// trailing blanks dropped); empty when the field holds no string.
std::string StringValue(std::string_view field);
// A date as FITS writes it: "YYYY-MM-DD", optionally "Thh:mm:ss" with a decimal fraction, or
// the older "DD/MM/YY"; each field within its range.
bool IsFitsDate(std::string_view text);

// Cards the writers put in for a data-type code (16, 17, 32, -32, -64).
std::string BitPixCardText(int code);
std::string BZeroCardText(int code);
std::string HistoryCardText(int code, bool twoD);
// "NAXIS2  =                    1 /", the crunched spectrum's row count.
std::string NAxis2OneCardText();
// "NAXISn  =                    1 /  ", an axis forced to one plane.
std::string AxisOneCardText(int axis);
// "NAXISn  =", the value right-justified to column 30, " /".
std::string AxisCardText(int axis, int value);
// The keyword in columns 1 to 8, "=" in column 9, the value right-justified to column 30, then
// the comment as given (with its " / ").
std::string ValueCardText(std::string_view keyword, std::string_view value, std::string_view comment);
// Whether a value text is, whole, a FITS integer or real that reads back as x to the last digit
// it prints: within one unit of that digit, since a value cut to its field loses digits rather
// than being rounded. A text beyond the range of a real never reads back.
bool ReadsBackAs(std::string_view value, double x);
// The text without its leading and trailing blanks.
std::string_view TrimBlanks(std::string_view s);

}  // namespace tolmek::fits
