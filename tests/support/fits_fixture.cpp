/*
 * Builds FITS files in memory for tests and takes snapshots of one slot of the global store.
 * Header cards and big-endian samples go into FitsBytes, which adds END and pads to blocks.
 * CaptureSlot turns a slot's globals into named byte strings, and FirstDifference compares two
 * such snapshots, so a test can tell whether an operation changed the slot.
 */
#include "support/fits_fixture.h"

#include <bit>

#include "core/store.h"

namespace tolmek::test {

std::string Card(std::string_view text) {
  std::string c(text.substr(0, 80));
  c.resize(80, ' ');
  return c;
}

// Right-justifies a short value to end in column 30: BITPIX with 16 gives the padded key and "= "
// in ten characters, 18 spaces, then 16. A value of 20 characters or more starts in column 11, and
// Card cuts what passes column 80.
std::string ValueCard(std::string_view key, std::string_view value, std::string_view comment) {
  std::string c(key);
  c.resize(8, ' ');
  c += "= ";
  if (value.size() < 20) c.append(20 - value.size(), ' ');
  c += value;
  if (!comment.empty()) {
    c += " / ";
    c += comment;
  }
  return Card(c);
}

// The first axis becomes NAXIS1: {8, 5} gives NAXIS 2, NAXIS1 8, NAXIS2 5. END is left to
// FitsBytes, so callers can append cards.
std::vector<std::string> ImageCards(int bitpix, std::vector<int> axes) {
  std::vector<std::string> cards = {ValueCard("SIMPLE", "T"), ValueCard("BITPIX", std::to_string(bitpix)),
                                    ValueCard("NAXIS", std::to_string(axes.size()))};
  for (size_t i = 0; i < axes.size(); ++i)
    cards.push_back(ValueCard("NAXIS" + std::to_string(i + 1), std::to_string(axes[i])));
  return cards;
}

std::string FitsBytes(const std::vector<std::string>& cards, std::string_view data, bool padData) {
  std::string out;
  for (const auto& c : cards) out += Card(c);
  out += Card("END");
  // Rounds up to whole 2880-byte blocks: 7 cards with END are 560 bytes and grow to 2880, while 36
  // fill a block exactly and add nothing.
  out.resize((out.size() + 2879) / 2880 * 2880, ' ');
  out += data;
  if (padData) out.resize((out.size() + 2879) / 2880 * 2880, '\0');
  return out;
}

std::string Bytes(std::initializer_list<int> bytes) {
  std::string out;
  for (int b : bytes) out += static_cast<char>(b);
  return out;
}

std::string Be16(int value) {
  // The cast gives negative values their two's complement bits: -2 becomes FF FE.
  auto v = static_cast<uint16_t>(value);
  return Bytes({v >> 8, v & 0xFF});
}

std::string Be32(uint32_t bits) {
  return Bytes({static_cast<int>(bits >> 24), static_cast<int>(bits >> 16 & 0xFF), static_cast<int>(bits >> 8 & 0xFF),
                static_cast<int>(bits & 0xFF)});
}

std::string Be64(uint64_t bits) { return Be32(static_cast<uint32_t>(bits >> 32)) + Be32(static_cast<uint32_t>(bits)); }
std::string BeFloat(float value) { return Be32(std::bit_cast<uint32_t>(value)); }
std::string BeDouble(double value) { return Be64(std::bit_cast<uint64_t>(value)); }

namespace {
// Copies the object's own bytes, whole arrays included, so snapshots compare bit for bit: 0.0 and
// -0.0 differ. A std::string must not go through here, since its bytes are not simply its text.
template <typename T>
std::string Raw(const T& value) {
  return std::string(reinterpret_cast<const char*>(&value), sizeof value);
}
}  // namespace

SlotState CaptureSlot(int s) {
  SlotState st;
  for (int k = 0; k <= kMaxCards; ++k) {
    std::string n = std::to_string(k);
    st["HeaderCard" + n] = HeaderCard[s][k];
    st["HeaderKey" + n] = HeaderKey[s][k];
    st["HeaderValue" + n] = HeaderValue[s][k];
    st["HeaderComment" + n] = HeaderComment[s][k];
  }
  st["HeaderCardCount"] = Raw(HeaderCardCount[s]);
  st["HeaderBytes"] = Raw(HeaderBytes[s]);
  st["DataOffset"] = Raw(DataOffset[s]);
  st["NAxis"] = Raw(NAxis[s]);
  st["NAxis1"] = Raw(NAxis1[s]);
  st["NAxis2"] = Raw(NAxis2[s]);
  st["NAxis3"] = Raw(NAxis3[s]);
  st["BitPix"] = Raw(BitPix[s]);
  st["BZero"] = Raw(BZero[s]);
  st["BScale"] = Raw(BScale[s]);
  st["ObjectName"] = ObjectName[s];
  st["NAxisCard"] = Raw(NAxisCard[s]);
  st["NAxis1Card"] = Raw(NAxis1Card[s]);
  st["NAxis2Card"] = Raw(NAxis2Card[s]);
  st["NAxis3Card"] = Raw(NAxis3Card[s]);
  st["BitPixCard"] = Raw(BitPixCard[s]);
  st["BZeroCard"] = Raw(BZeroCard[s]);
  st["OverscanCard"] = Raw(OverscanCard[s]);
  st["TrimCard"] = Raw(TrimCard[s]);
  st["Crval1Card"] = Raw(Crval1Card[s]);
  st["Cd11Card"] = Raw(Cd11Card[s]);
  st["DataType"] = Raw(DataType[s]);
  st["SaveBitPix"] = Raw(SaveBitPix[s]);
  st["Spec"] = Raw(Spec[s]);
  st["SlotDataMin"] = Raw(SlotDataMin[s]);
  st["SlotDataMax"] = Raw(SlotDataMax[s]);
  st["NLines"] = Raw(NLines[s]);
  // These two have no slot index, so a snapshot of any slot holds them.
  st["Trimmed"] = Raw(Trimmed);
  st["LoadDAOFlag"] = Raw(LoadDAOFlag);
  if (s == 0) {
    // The frame as it is seen: its rows wherever the current buffer lies.
    st["Frame2D"] = std::string(reinterpret_cast<const char*>(Frame2D), sizeof Frame2DBuffers[0]);
    st["Frame2DMax"] = Raw(Frame2DMax);
    st["ColFixedYMax"] = Raw(ColFixedYMax);
    st["FrameGeneration"] = Raw(FrameGeneration);
    st["ApertureState"] = Raw(ApertureState);
    st["BgClicks"] = Raw(BgClicks);
    st["BgFitted"] = Raw(BgFitted);
  }
  if (s == 1 || s == 2) {
    st["PeakCentroid"] = Raw(PeakCentroid[s]);
    st["PeakCentroidErr"] = Raw(PeakCentroidErr[s]);
    st["PeakWL"] = Raw(PeakWL[s]);
    st["MaskApplied"] = Raw(MaskApplied[s]);
    st["WLFitDone"] = Raw(WLFitDone[s]);
  }
  return st;
}

// Returns an empty string when both are equal, else the first name in a that b lacks or holds
// differently; "(fields)" means b has names that a does not.
std::string FirstDifference(const SlotState& a, const SlotState& b) {
  for (const auto& [name, value] : a) {
    auto it = b.find(name);
    if (it == b.end() || it->second != value) return name;
  }
  return a.size() == b.size() ? std::string() : std::string("(fields)");
}

}  // namespace tolmek::test
