// The FITS writers. The card changes of a save are made on a copy of the slot's header, the
// whole file is built in memory with every sample checked against the type written, and the
// target is replaced in one step; the slot takes the changes only when the file is in place.

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/fits.h"
#include "core/fits_cards.h"
#include "core/fits_samples.h"
#include "core/port.h"
#include "core/store.h"
#include "base/convert.h"
#include "base/errors.h"
#include "base/files.h"

namespace tolmek {

namespace {

constexpr const char* kNo64 = "Sorry; saving to 64-bit is not available at this time.  Try 32-bit real.";
constexpr const char* kAbove65535 = "Pixel value > 65535.  Save as 32-bit int or 32-bit real.";
constexpr const char* kHeaderFull =
    "Sorry, the header holds 200 cards and has no room for the data-type cards.  Save in the file's own "
    "data type.";

const char* TypeName(int code) {
  switch (code) {
    case 16: return "16-bit int";
    case 17: return "16-bit unsigned";
    case 32: return "32-bit int";
    default: return "32-bit real";
  }
}

std::string RefusalFor(fits::EncodeStop stop, int code) {
  switch (stop) {
    case fits::EncodeStop::kAbove65535: return kAbove65535;
    case fits::EncodeStop::kNotFinite:
      return std::string("Pixel value is infinite or not a number.  Cannot save as ") + TypeName(code) + ".";
    default: break;
  }
  switch (code) {
    case 16: return "Pixel value outside 16-bit int range (-32768 to 32767).  Save as 32-bit int or 32-bit real.";
    case 17: return "Pixel value outside 16-bit unsigned range (0 to 65535).  Save as 32-bit int or 32-bit real.";
    case 32: return "Pixel value outside 32-bit int range.  Save as 32-bit real.";
    default: return "Pixel value too large for 32-bit real.  Cannot save.";
  }
}

// The header of a save, worked on apart from the slot. Cards are 1-based.
struct WorkHeader {
  int count = 0;
  std::array<std::string, kMaxCards + 1> card;
  double naxis2 = 0, naxis3 = 0, bitpix = 0, bzero = 0;
  int16_t bzeroCard = 0;

  void Rewrite(int index, std::string text) {
    if (index >= 1 && index <= count) card[static_cast<size_t>(index)] = std::move(text);
  }
  void Append(std::string text) { card[static_cast<size_t>(++count)] = std::move(text); }
};

// The axis number of an NAXISn keyword (n from 1 to 999, no leading zero); 0 for any other.
int AxisOf(std::string_view key) {
  if (key.size() < 6 || key.size() > 8 || key.substr(0, 5) != "NAXIS" || key[5] == '0') return 0;
  int axis = 0;
  for (char c : key.substr(5)) {
    if (c < '0' || c > '9') return 0;
    axis = axis * 10 + (c - '0');
  }
  return axis;
}

// The keywords that open every primary header, in the order the standard gives them.
bool IsMandatory(std::string_view key) { return key == "SIMPLE" || key == "BITPIX" || key == "NAXIS" || AxisOf(key) > 0; }

// The card as it goes into the file: 80 characters, every byte outside 32..126 a blank.
std::string FileCard(std::string_view card) {
  std::string out = fits::PadCard(card);
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126) c = ' ';
  return out;
}

// "KEY     = ", the value right-justified to column 30, then the comment (from its "/") if any.
std::string MandatoryCard(std::string_view key, const std::string& value, const std::string& comment) {
  std::string text(key);
  text.resize(8, ' ');
  text += "= ";
  if (value.size() < 20) text.append(20 - value.size(), ' ');
  text += value;
  if (!comment.empty()) text += " " + comment;
  return FileCard(text);
}

// A card that cannot be copied as it stands, kept in view as commentary: its text from
// column 1, as much as fits after "COMMENT ".
std::string AsComment(std::string_view card) {
  const size_t end = card.find_last_not_of(' ');
  return FileCard("COMMENT " + std::string(card.substr(0, end == std::string_view::npos ? 0 : end + 1)));
}

// The value field of a card whose columns 9 and 10 hold "= ", as a number when it is one.
bool NumericValue(std::string_view card, double& value) {
  if (card.substr(8, 2) != "= ") return false;
  const fits::ValueKind kind = fits::ParseValue(card.substr(10));
  if (kind != fits::ValueKind::kInteger && kind != fits::ValueKind::kReal) return false;
  std::string text, comment;
  fits::SplitCard(card, text, comment);
  value = Val(text);
  return true;
}

// A CONTINUE card: blanks in columns 9 and 10, then a string.
bool IsContinueString(std::string_view card) {
  return card.substr(8, 2) == "  " && fits::ParseValue(card.substr(10)) == fits::ValueKind::kString;
}

// A HIERARCH card: a name, "=" and a value.
bool IsHierarchValue(std::string_view card) {
  const std::string_view rest = card.substr(8);
  const size_t eq = rest.find('=');
  if (eq == std::string_view::npos || rest.substr(0, eq).find_first_not_of(' ') == std::string_view::npos) return false;
  const fits::ValueKind kind = fits::ParseValue(rest.substr(eq + 1));
  return kind != fits::ValueKind::kInvalid && kind != fits::ValueKind::kUndefined;
}

// Keywords that describe extensions, random groups or the end of the header: a primary image
// has no place for them.
bool IsForeignStructure(std::string_view key) {
  return key == "XTENSION" || key == "PCOUNT" || key == "GCOUNT" || key == "GROUPS" || key == "END";
}

// Whether a value of this kind (and, for a string, this text) is one that the keyword's fixed
// type allows.
bool FitsReservedType(std::string_view key, fits::ValueKind kind, std::string_view field) {
  using fits::ReservedType;
  using fits::ValueKind;
  switch (fits::ReservedTypeOf(key)) {
    case ReservedType::kNone: return true;
    case ReservedType::kString: return kind == ValueKind::kString;
    case ReservedType::kDate: return kind == ValueKind::kString && fits::IsFitsDate(fits::StringValue(field));
    case ReservedType::kNumber: return kind == ValueKind::kInteger || kind == ValueKind::kReal;
    case ReservedType::kInteger: return kind == ValueKind::kInteger;
    case ReservedType::kLogical: return kind == ValueKind::kLogical;
    case ReservedType::kTable: return false;
  }
  return true;
}

// The cards after the axes, as they go into the file. The samples written are the values
// held, so the scaling cards must say so: BSCALE only as 1, and one BZERO card, the first,
// with the offset of the type written (the card as it stands when its value is that offset).
// Cards that no longer hold are left out: checksums, BLANK where the stored numbers change
// (`blankHolds` false), the keywords of other kinds of header. A card that breaks the card
// rules, so that a FITS reader would refuse the file or misread it, goes in as a COMMENT card,
// and so do a keyword that begins with NAXIS but names no axis written, a keyword of fixed type
// with a value of another type, and a table keyword; every other card is copied byte for byte.
std::vector<std::string> CopiedCards(const WorkHeader& w, int type, bool blankHolds) {
  const double offset = type == 17 ? 32768 : 0;
  std::vector<std::string> out;
  bool bzeroWritten = false, bscaleWritten = false, afterString = false;
  for (int k = 1; k <= w.count; ++k) {
    const std::string card = FileCard(w.card[static_cast<size_t>(k)]);
    const std::string_view key = fits::CardKeyword(card);
    double value = 0;
    bool isString = false;
    if (IsMandatory(key) || key == "CHECKSUM" || key == "DATASUM" || IsForeignStructure(key)) continue;
    // Verifiers take any keyword that begins with NAXIS for an axis card out of place.
    if (!fits::IsValidKeyword(card) || key.starts_with("NAXIS")) {
      out.push_back(AsComment(card));
    } else if (key == "BZERO") {
      if (bzeroWritten) continue;
      bzeroWritten = true;
      const bool asItStands = NumericValue(card, value) && value == offset;
      out.push_back(asItStands ? card : FileCard(fits::BZeroCardText(type)));
    } else if (key == "BSCALE") {
      if (bscaleWritten || !NumericValue(card, value) || value != 1) continue;
      bscaleWritten = true;
      out.push_back(card);
    } else if (key == "BLANK") {
      if (type == -32) continue;
      const bool integer = NumericValue(card, value) && fits::ParseValue(card.substr(10)) == fits::ValueKind::kInteger;
      if (integer && !blankHolds) continue;
      out.push_back(integer ? card : AsComment(card));
    } else if (key == "EXTEND") {
      const bool logical = card.substr(8, 2) == "= " && fits::ParseValue(card.substr(10)) == fits::ValueKind::kLogical;
      if (logical) out.push_back(card);
    } else if (key.empty() || key == "COMMENT" || key == "HISTORY") {
      out.push_back(card);
    } else if (key == "CONTINUE") {
      // Readers join it to the string card before it, and refuse one that follows no string.
      isString = afterString && IsContinueString(card);
      out.push_back(isString ? card : AsComment(card));
    } else if (key == "HIERARCH") {
      out.push_back(IsHierarchValue(card) ? card : AsComment(card));
    } else if (card.substr(8, 2) == "= ") {
      const fits::ValueKind kind = fits::ParseValue(card.substr(10));
      const bool allowed = kind != fits::ValueKind::kInvalid && FitsReservedType(key, kind, card.substr(10));
      isString = allowed && kind == fits::ValueKind::kString;
      out.push_back(allowed ? card : AsComment(card));
    } else {
      out.push_back(AsComment(card));  // a keyword without a value that is not commentary
    }
    afterString = isString;
  }
  // The unsigned type reads back only with its offset.
  if (type == 17 && !bzeroWritten) out.push_back(FileCard(fits::BZeroCardText(type)));
  return out;
}

// The number of axes the file declares: the header's own NAXIS when it is a valid count, but
// at least as many as the data written need.
int AxesWritten(double naxis, int n2, bool twoD) {
  const int needed = twoD && n2 > 1 ? 2 : 1;
  const double r = RoundHalfEven(naxis);
  const int declared = r >= 1 && r <= 999 ? static_cast<int>(r) : needed;
  return std::max(declared, needed);
}

// The cards of the file, whatever the header held: SIMPLE = T, BITPIX, NAXIS and NAXIS1 to
// NAXISn first, once each and in that order, with the values of the data written (an earlier
// card of one of these keywords gives way to the later one, whose comment is kept); then the
// other cards in their order, as CopiedCards makes them. The header itself is not changed.
std::vector<std::string> FileCards(const WorkHeader& w, int type, bool blankHolds, int naxis, int n1, int n2) {
  std::vector<std::string> comments(static_cast<size_t>(naxis) + 3);  // SIMPLE, BITPIX, NAXIS, NAXIS1..
  std::string value, comment;
  for (int k = 1; k <= w.count; ++k) {
    const std::string& card = w.card[static_cast<size_t>(k)];
    const std::string_view key = fits::CardKeyword(card);
    if (!IsMandatory(key)) continue;
    const int axis = AxisOf(key);
    const size_t at = key == "SIMPLE" ? 0 : key == "BITPIX" ? 1 : key == "NAXIS" ? 2 : static_cast<size_t>(axis) + 2;
    if (at >= comments.size()) continue;  // an axis beyond NAXIS describes nothing written
    fits::SplitCard(card, value, comment);
    comments[at] = comment;
  }
  std::vector<std::string> others = CopiedCards(w, type, blankHolds);
  std::vector<std::string> cards;
  cards.reserve(comments.size() + others.size());
  cards.push_back(MandatoryCard("SIMPLE", "T", comments[0]));
  cards.push_back(MandatoryCard("BITPIX", std::to_string(type == 17 ? 16 : type), comments[1]));
  cards.push_back(MandatoryCard("NAXIS", std::to_string(naxis), comments[2]));
  for (int axis = 1; axis <= naxis; ++axis) {
    const int length = axis == 1 ? n1 : axis == 2 ? n2 : 1;
    cards.push_back(MandatoryCard("NAXIS" + std::to_string(axis), std::to_string(length),
                                  comments[static_cast<size_t>(axis) + 2]));
  }
  for (auto& c : others) cards.push_back(std::move(c));
  return cards;
}

void Refuse(const std::string& text) {
  ui().SetBusy(false);
  ui().Message(text);
}

void Save(int slot) {
  const bool twoD = slot == 0;
  const int from = slot == 3 ? 0 : slot;  // slot 3 takes its header again from slot 0
  ui().SetBusy(true);
  const std::string path = JoinPath(DataPath, SlotFileName[slot]);

  int type = SaveBitPix[slot];
  if (!twoD && type == 0) type = DataType[slot];
  if (type == -64) return Refuse(kNo64);
  if (type != 16 && type != 17 && type != 32 && type != -32)
    return Refuse("Sorry, data type " + TrimmedTextForm(type) + " cannot be saved.  Try 32-bit real.");

  WorkHeader w;
  w.count = std::clamp<int>(HeaderCardCount[from], 0, kMaxCards);
  for (int k = 1; k <= w.count; ++k) w.card[static_cast<size_t>(k)] = HeaderCard[from][k];
  w.bitpix = BitPix[from];
  w.bzero = BZero[from];
  w.bzeroCard = BZeroCard[from];
  w.naxis2 = slot == 3 ? 1 : NAxis2[slot];
  w.naxis3 = NAxis3[slot];
  if (slot == 3) w.Rewrite(NAxis2Card[0], fits::NAxis2OneCardText());

  const double declared = w.bitpix == 16 && w.bzero == 32768 ? 17 : w.bitpix;
  // BLANK names a stored number: it still marks the same pixels only when the numbers are
  // stored as they were read, the same integer type with the same BZERO and no scale.
  const bool blankHolds = type == declared && type != -32 && BScale[from] == 1 && w.bzero == (type == 17 ? 32768 : 0);
  if (type != declared) {
    bool bzeroMissing = w.bzeroCard < 1 || w.bzeroCard > w.count;
    // Type 17 needs its BZERO card to read back as unsigned.
    int added = 1 + (type == 17 && bzeroMissing ? 1 : 0);
    if (w.count + added > kMaxCards) return Refuse(kHeaderFull);
    w.Rewrite(BitPixCard[from], fits::BitPixCardText(type));
    w.bitpix = type == 17 ? 16 : type;
    if (!bzeroMissing) {
      w.Rewrite(w.bzeroCard, fits::BZeroCardText(type));
    } else if (type == 17) {
      w.Append(fits::BZeroCardText(type));
      w.bzeroCard = static_cast<int16_t>(w.count);
    }
    w.bzero = type == 17 ? 32768 : 0;
    w.Append(fits::HistoryCardText(type, twoD));
  }

  if (twoD && w.naxis3 > 1) {
    w.naxis3 = 1;
    w.Rewrite(NAxis3Card[0], fits::AxisOneCardText(3));
  }
  const int n1 = std::max<int>(CInt(NAxis1[from]), 0);
  const int n2 = twoD ? std::max<int>(CInt(w.naxis2), 0) : 1;
  if (n1 > (twoD ? kMaxCols : kMaxPixels) || n2 > kMaxRows) return Refuse(FileErrorMessage(kErrSubscript));
  for (int k = 1; k <= w.count; ++k) w.card[static_cast<size_t>(k)] = fits::PadCard(w.card[static_cast<size_t>(k)]);
  const std::vector<std::string> cards = FileCards(w, type, blankHolds, AxesWritten(NAxis[from], n2, twoD), n1, n2);
  // After a change of type the slot declares the type written, which a BLANK card read does
  // not describe: it goes from the header kept, so that a later save in this type does not
  // take it as its own.
  if (type != declared)
    for (int k = 1; k <= w.count; ++k) {
      std::string& card = w.card[static_cast<size_t>(k)];
      if (fits::CardKeyword(card) == "BLANK") card.assign(fits::kCardLength, ' ');
    }

  // The file: cards, END, blanks to the block, samples, zeros to the block.
  const size_t offset = static_cast<size_t>(fits::DataOffsetFor(fits::HeaderBytesFor(static_cast<int>(cards.size()))));
  const size_t width = type == 32 || type == -32 ? 4 : 2;
  const size_t dataBytes = width * static_cast<size_t>(n1) * static_cast<size_t>(n2);
  const size_t total = offset + (dataBytes + fits::kBlockLength - 1) / fits::kBlockLength * fits::kBlockLength;
  // Every byte is written below, so the buffer starts uninitialised.
  std::unique_ptr<char[]> buffer(new char[total]);
  char* p = buffer.get();
  for (const std::string& c : cards) {
    std::memcpy(p, c.data(), fits::kCardLength);
    p += fits::kCardLength;
  }
  std::memcpy(p, "END", 3);
  std::memset(p + 3, ' ', static_cast<size_t>(buffer.get() + offset - (p + 3)));
  std::memset(buffer.get() + offset + dataBytes, 0, total - offset - dataBytes);

  auto* data = reinterpret_cast<unsigned char*>(buffer.get()) + offset;
  fits::EncodeResult result;
  if (twoD) {
    for (int j = 1; j <= n2 && result.stop == fits::EncodeStop::kNone; ++j)
      result = fits::EncodeSamples(type, &Frame2D[j][1], static_cast<size_t>(n1),
                                   data + static_cast<size_t>(j - 1) * n1 * width, false);
  } else {
    result = fits::EncodeSamples(type, &Spec[slot][1], static_cast<size_t>(n1), data, type == 16);
  }
  if (result.stop != fits::EncodeStop::kNone) return Refuse(RefusalFor(result.stop, type));

  if (int e = ReplaceFile(path, std::string_view(buffer.get(), total))) return Refuse(FileErrorMessage(e));

  // The file is in place: the slot takes the header it was written with.
  if (slot == 3) {
    NAxis[3] = NAxis[0];
    NAxis1[3] = NAxis1[0];
    BScale[3] = BScale[0];
    ObjectName[3] = ObjectName[0];
    NAxisCard[3] = NAxisCard[0];
    NAxis1Card[3] = NAxis1Card[0];
    NAxis2Card[3] = NAxis2Card[0];
    BitPixCard[3] = BitPixCard[0];
    OverscanCard[3] = OverscanCard[0];
    TrimCard[3] = TrimCard[0];
    for (int k = 1; k <= HeaderCardCount[0] && k <= kMaxCards; ++k) {
      HeaderKey[3][k] = HeaderKey[0][k];
      HeaderValue[3][k] = HeaderValue[0][k];
      HeaderComment[3][k] = HeaderComment[0][k];
    }
  }
  for (int k = 1; k <= w.count; ++k) HeaderCard[slot][k] = std::move(w.card[static_cast<size_t>(k)]);
  HeaderCardCount[slot] = static_cast<int16_t>(w.count);
  HeaderBytes[slot] = fits::HeaderBytesFor(w.count);
  DataOffset[slot] = fits::DataOffsetFor(HeaderBytes[slot]);
  BitPix[slot] = w.bitpix;
  BZero[slot] = w.bzero;
  BZeroCard[slot] = w.bzeroCard;
  NAxis2[slot] = w.naxis2;
  NAxis3[slot] = w.naxis3;
  DataType[slot] = static_cast<int16_t>(type);

  ui().SetBusy(false);
  if (twoD) ui().SetCaption("frmMain", "Tolmek.  File:  " + SlotFileName[0] + "     Object:  " + ObjectName[0]);
}

}  // namespace

void PadHeaderCards(int16_t& slot) {
  if (slot < 0 || slot >= kSlots) return;
  int count = std::clamp<int>(HeaderCardCount[slot], 0, kMaxCards);
  for (int k = 1; k <= count; ++k) HeaderCard[slot][k] = fits::PadCard(HeaderCard[slot][k]);
}

void WriteFits2D() { Save(0); }

void WriteFits1D(int16_t& slot) {
  if (slot != 3 && slot != 4) return;
  Save(slot);
}

}  // namespace tolmek
