#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <filesystem>
#include <limits>
#include <random>
#include <sstream>

#include <sys/stat.h>

#include "core/fits.h"
#include "core/fits_cards.h"
#include "core/sidefiles.h"
#include "core/store.h"
#include "base/convert.h"
#include "support/engine_test.h"
#include "support/fits_fixture.h"
#include "support/referee.h"
#include "support/tempdir.h"
#include "support/unprivileged.h"

using namespace tolmek;
using namespace tolmek::test;

namespace {

class FitsWrite : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    DataPath = dir.path();
  }
  void Load(int16_t slot, const std::vector<std::string>& cards, const std::string& data) {
    WriteFile(dir.File("in.fits"), FitsBytes(cards, data));
    SlotFileName[slot] = "in.fits";
    if (slot == 0) ReadFits2D(); else ReadFits1D(slot);
    ASSERT_TRUE(port.messages.empty()) << port.messages[0];
  }
  // Writes the slot in the type given and returns the file's bytes.
  std::string Save(int16_t slot, int type, const std::string& name = "out.fits") {
    SlotFileName[slot] = name;
    SaveBitPix[slot] = static_cast<int16_t>(type);
    if (slot == 0) WriteFits2D(); else WriteFits1D(slot);
    return ReadFile(dir.File(name));
  }
  std::vector<std::string> Cards(int slot) {
    return std::vector<std::string>(HeaderCard[slot] + 1, HeaderCard[slot] + 1 + HeaderCardCount[slot]);
  }

  TempDir dir;
};

std::string Text(const std::string& file, size_t from, size_t n) { return file.substr(from, n); }

struct EncodeCase {
  int type;
  double value;
  std::string bytes;
};

TEST_F(FitsWrite, EncodesSamplesExactly) {
  const double below2 = 2 - std::ldexp(1.0, -30);
  const EncodeCase cases[] = {
      {16, -1, Bytes({0xFF, 0xFF})},
      {16, 32767, Bytes({0x7F, 0xFF})},
      {16, -32768.5, Bytes({0x80, 0x00})},
      {16, 2.5, Bytes({0x00, 0x02})},
      {16, 3.5, Bytes({0x00, 0x04})},
      {17, 0, Bytes({0x80, 0x00})},
      {17, 32768, Bytes({0x00, 0x00})},
      {17, 65535, Bytes({0x7F, 0xFF})},
      {17, -0.5, Bytes({0x80, 0x00})},
      {32, -1, Bytes({0xFF, 0xFF, 0xFF, 0xFF})},
      {32, 1.5, Bytes({0, 0, 0, 2})},
      {32, 2.5, Bytes({0, 0, 0, 2})},
      {32, -2147483648.0, Bytes({0x80, 0, 0, 0})},
      {32, 2147483647.0, Bytes({0x7F, 0xFF, 0xFF, 0xFF})},
      {-32, 1, Bytes({0x3F, 0x80, 0, 0})},
      {-32, -2, Bytes({0xC0, 0, 0, 0})},
      {-32, below2, Bytes({0x40, 0, 0, 0})},
      {-32, 0.1, Bytes({0x3D, 0xCC, 0xCC, 0xCD})},
      {-32, 5e-9, BeFloat(5e-9f)},  // kept, not flushed to zero
      {-32, 1e-30, BeFloat(1e-30f)},
      {-32, -0.0, Bytes({0x80, 0, 0, 0})},
      {-32, std::ldexp(1.0, -149), Bytes({0, 0, 0, 1})},
      {-32, std::ldexp(1.0, -150), Bytes({0, 0, 0, 0})},    // a tie: to even
      {-32, std::ldexp(3.0, -150), Bytes({0, 0, 0, 2})},    // a tie: to even
      {-32, -std::ldexp(1.0, -151), Bytes({0x80, 0, 0, 0})},
      {-32, FLT_MAX, Bytes({0x7F, 0x7F, 0xFF, 0xFF})},
      {-32, std::ldexp(1.0, 128) - std::ldexp(1.0, 103), Bytes({0x7F, 0x80, 0, 0})},
      {-32, std::ldexp(1.0, 128), Bytes({0x7F, 0x80, 0, 0})},
      {-32, -std::ldexp(1.5, 128), Bytes({0xFF, 0xC0, 0, 0})},
      {-32, std::ldexp(2.0 - std::ldexp(1.0, -23), 128), Bytes({0x7F, 0xFF, 0xFF, 0xFF})},
  };
  Load(4, ImageCards(-32, {2}), BeFloat(0) + BeFloat(0));
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << " " << c.value);
    Spec[4][1] = c.value;
    Spec[4][2] = 0;
    std::string file = Save(4, c.type);
    ASSERT_TRUE(port.messages.empty()) << port.messages[0];
    EXPECT_EQ(Text(file, 2880, c.bytes.size()), c.bytes);
  }
}

// A file of our own layout, read and written again in its own type, comes back byte for byte:
// every 32-bit pattern among them, exponent 255 and subnormals included.
TEST_F(FitsWrite, RereadFileWrittenInItsOwnTypeIsUnchanged) {
  std::mt19937 rng(7);
  struct {
    int bitpix;
    const char* bzero;
    int width;
  } cases[] = {{16, nullptr, 2}, {16, "32768", 2}, {32, nullptr, 4}, {-32, nullptr, 4}};
  const uint32_t special[] = {0x7F800000, 0xFF800001, 0x7FFFFFFF, 0x00000001, 0x80000000, 0x807FFFFF, 0x7F7FFFFF};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bitpix);
    auto cards = ImageCards(c.bitpix, {300, 40});
    if (c.bzero) cards.push_back(ValueCard("BZERO", c.bzero));
    cards.push_back(ValueCard("OBJECT", "'round trip'"));
    std::string data;
    for (int k = 0; k < 300 * 40; ++k) {
      uint32_t bits = k < 7 ? special[k] : rng();
      data += c.width == 2 ? Be16(static_cast<int>(bits >> 16)) : Be32(bits);
    }
    const std::string original = FitsBytes(cards, data);
    WriteFile(dir.File("in.fits"), original);
    SlotFileName[0] = "in.fits";
    ReadFits2D();
    std::string file = Save(0, DataType[0]);
    ASSERT_TRUE(port.messages.empty()) << port.messages[0];
    EXPECT_TRUE(file == original);
  }
}

TEST_F(FitsWrite, LaysOutHeaderDataAndPadding) {
  struct {
    int cards;
    int pixels;
    size_t offset;
    size_t length;
  } cases[] = {{35, 1440, 2880, 5760}, {36, 1440, 5760, 8640}, {35, 1441, 2880, 8640}, {35, 1, 2880, 5760}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.cards << " cards, " << c.pixels << " pixels");
    auto cards = ImageCards(16, {c.pixels});
    while (static_cast<int>(cards.size()) < c.cards) cards.push_back(Card("COMMENT filler"));
    Load(4, cards, std::string(2 * static_cast<size_t>(c.pixels), '\0'));
    for (int i = 1; i <= c.pixels; ++i) Spec[4][i] = i;
    // An older, longer file of the same name leaves nothing behind.
    WriteFile(dir.File("out.fits"), std::string(20000, 'x'));
    std::string file = Save(4, 16);
    ASSERT_EQ(file.size(), c.length);
    for (int k = 0; k < c.cards; ++k) EXPECT_EQ(Text(file, 80 * k, 80), HeaderCard[4][k + 1]);
    EXPECT_EQ(Text(file, 80 * c.cards, 80), Card("END"));
    EXPECT_EQ(file.find_first_not_of(' ', 80 * c.cards + 3), c.offset);
    EXPECT_EQ(Text(file, c.offset, 4), Be16(1) + (c.pixels > 1 ? Be16(2) : Be16(0)));
    size_t end = c.offset + 2 * c.pixels;
    EXPECT_EQ(Text(file, end - 2, 2), Be16(c.pixels));
    EXPECT_EQ(file.find_first_not_of('\0', end), std::string::npos);
  }
}

TEST_F(FitsWrite, ChangeOfTypeRewritesBitpixAndBzeroAndAddsOneHistoryCard) {
  auto cards = ImageCards(16, {3});
  cards.push_back(ValueCard("BZERO", "0"));
  cards.push_back(ValueCard("OBJECT", "'obj'"));
  Load(4, cards, Be16(1) + Be16(-2) + Be16(3));
  DataType[4] = -32;  // as the main window sets it before saving the calibrated frame
  std::string first = Save(4, 0);
  ASSERT_TRUE(port.messages.empty()) << port.messages[0];
  std::vector<std::string> want = {cards[0], Card("BITPIX  =                  -32 / bits per pixel"), cards[2], cards[3],
                                   Card("BZERO   =                    0 / "), cards[5],
                                   Card("HISTORY  Tolmek changed 1-D data type to 32 bit real")};
  EXPECT_EQ(Cards(4), want);
  EXPECT_EQ(BitPix[4], -32);
  EXPECT_EQ(BZero[4], 0);
  EXPECT_EQ(DataType[4], -32);
  EXPECT_EQ(Text(first, 2880, 12), BeFloat(1) + BeFloat(-2) + BeFloat(3));
  // The same type again changes no card.
  std::string second = Save(4, -32);
  EXPECT_EQ(Cards(4), want);
  EXPECT_TRUE(second == first);
}

TEST_F(FitsWrite, UnsignedSixteenBitGetsItsBzeroCardAppendedWhenMissing) {
  for (bool withBzero : {true, false}) {
    SCOPED_TRACE(withBzero);
    auto cards = ImageCards(16, {2, 1});
    if (withBzero) cards.push_back(ValueCard("BZERO", "0"));
    Load(0, cards, Be16(0) + Be16(7));
    Frame2D[1][2] = 65535;
    std::string file = Save(0, 17);
    ASSERT_TRUE(port.messages.empty()) << port.messages[0];
    auto got = Cards(0);
    const std::string bzero = Card("BZERO   =               32768. / Actual = BSCALE*file + BZERO");
    EXPECT_EQ(got[1], Card("BITPIX  =                   16 / bits per pixel"));
    ASSERT_EQ(got.size(), 7u);
    EXPECT_EQ(got[5], bzero);
    EXPECT_EQ(got[6], Card("HISTORY  Tolmek changed data type to 16 bit unsigned"));
    EXPECT_EQ(BZeroCard[0], 6);
    EXPECT_EQ(Text(file, 2880, 4), Bytes({0x80, 0x00, 0x7F, 0xFF}));
    ReadFits2D();  // the file now reads back as unsigned
    EXPECT_EQ(DataType[0], 17);
    EXPECT_EQ(Frame2D[1][1], 0);
    EXPECT_EQ(Frame2D[1][2], 65535);
  }
}

TEST_F(FitsWrite, CrunchedSpectrumTakesSlotZerosHeaderAgainAtEverySave) {
  auto cards = ImageCards(16, {3, 2});
  cards.push_back(ValueCard("OBJECT", "'star'"));
  Load(0, cards, std::string(12, '\0'));
  NAxis1[3] = 3;
  for (int i = 1; i <= 3; ++i) Spec[3][i] = i * 10;
  DataType[3] = DataType[0];
  Save(3, 16);
  ASSERT_TRUE(port.messages.empty()) << port.messages[0];
  auto want = cards;
  want[4] = Card("NAXIS2  =                    1 /");
  EXPECT_EQ(Cards(3), want);
  EXPECT_EQ(NAxis2[3], 1);
  EXPECT_EQ(ObjectName[3], "star");
  EXPECT_EQ(HeaderKey[3][6], "OBJECT");
  EXPECT_EQ(HeaderCard[0][5], cards[4]);  // slot 0 untouched
  for (int pass = 0; pass < 2; ++pass) {
    std::string file = Save(3, -32);
    auto got = Cards(3);
    ASSERT_EQ(got.size(), 7u);
    EXPECT_EQ(got[1], Card("BITPIX  =                  -32 / bits per pixel"));
    EXPECT_EQ(got[6], Card("HISTORY  Tolmek changed 1-D data type to 32 bit real"));
    EXPECT_EQ(Text(file, 2880, 12), BeFloat(10) + BeFloat(20) + BeFloat(30));
    EXPECT_EQ(HeaderCardCount[0], 6);
  }
}

TEST_F(FitsWrite, FileDescribesExactlyTheDataWritten) {
  auto cards = ImageCards(16, {2, 2, 3});
  cards.push_back(ValueCard("NAXIS4", "2"));
  cards.push_back(ValueCard("BLANK", "-32768"));
  cards.push_back(ValueCard("CHECKSUM", "'hcHjjc9ghcEghc9g'"));
  cards.push_back(ValueCard("DATASUM", "'1234'"));
  cards.push_back(ValueCard("OBJECT", "'cube'"));
  Load(0, cards, std::string(48, '\0'));
  NAxis1[3] = 2;
  DataType[3] = 16;
  std::string spectrum = Save(3, 16, "spectrum.fits");
  EXPECT_EQ(spectrum.find(Card("NAXIS2  =                    1 /")), 4u * 80);
  EXPECT_EQ(spectrum.find(Card("NAXIS3  =                    1")), 5u * 80);
  EXPECT_EQ(spectrum.find("NAXIS4"), std::string::npos);  // NAXIS = 3: a fourth axis is no axis
  std::string ints = Save(0, 16);
  EXPECT_EQ(HeaderCard[0][6], Card("NAXIS3  =                    1 /  "));
  EXPECT_EQ(HeaderCard[0][7], cards[6]);  // the store keeps the cards as read
  EXPECT_EQ(ints.find(Card("NAXIS3  =                    1 /")), 5u * 80);
  EXPECT_EQ(ints.find("NAXIS4"), std::string::npos);
  EXPECT_EQ(NAxis3[0], 1);
  EXPECT_NE(ints.find(ValueCard("BLANK", "-32768")), std::string::npos);
  EXPECT_EQ(ints.find("CHECKSUM"), std::string::npos);
  EXPECT_EQ(ints.find("DATASUM"), std::string::npos);
  EXPECT_EQ(HeaderCardCount[0], 11);  // the store keeps what it read
  std::string reals = Save(0, -32);
  EXPECT_EQ(reals.find("BLANK"), std::string::npos);
}

struct WriteRefusal {
  const char* what;
  int16_t slot;
  int type;
  double value;
  std::string message;
};

TEST_F(FitsWrite, RefusalsLeaveTargetAndSlotAsTheyWere) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const std::string range16 = "Pixel value outside 16-bit int range (-32768 to 32767).  Save as 32-bit int or 32-bit real.";
  const std::string range17 =
      "Pixel value outside 16-bit unsigned range (0 to 65535).  Save as 32-bit int or 32-bit real.";
  const WriteRefusal cases[] = {
      {"1-D above 65535", 4, 16, 70000, "Pixel value > 65535.  Save as 32-bit int or 32-bit real."},
      {"1-D 32768 as signed", 4, 16, 32768, range16},
      {"2-D above 65535", 0, 16, 70000, range16},
      {"2-D half below the range", 0, 16, -32768.5 - 1e-9, range16},
      {"crunched 40000", 3, 16, 40000, range16},
      {"unsigned -1", 4, 17, -1, range17},
      {"unsigned rounding to 65536", 0, 17, 65535.5, range17},
      {"32-bit rounding past the top", 4, 32, 2147483647.5, "Pixel value outside 32-bit int range.  Save as 32-bit real."},
      {"32-bit NaN", 0, 32, nan, "Pixel value is infinite or not a number.  Cannot save as 32-bit int."},
      {"16-bit infinity", 4, 16, -inf, "Pixel value is infinite or not a number.  Cannot save as 16-bit int."},
      {"real 2^129", 4, -32, std::ldexp(1.0, 129), "Pixel value too large for 32-bit real.  Cannot save."},
      {"real rounding to 2^129", 0, -32, std::ldexp(2.0 - std::ldexp(1.0, -24), 128),
       "Pixel value too large for 32-bit real.  Cannot save."},
      {"real infinity", 3, -32, inf, "Pixel value is infinite or not a number.  Cannot save as 32-bit real."},
      {"real NaN", 4, -32, nan, "Pixel value is infinite or not a number.  Cannot save as 32-bit real."},
      {"64-bit", 4, -64, 1, "Sorry; saving to 64-bit is not available at this time.  Try 32-bit real."},
      {"no type chosen", 0, 0, 1, "Sorry, data type 0 cannot be saved.  Try 32-bit real."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const int s = c.slot;
    port.messages.clear();
    auto cards = ImageCards(32, {3, 1});
    cards.push_back(ValueCard("BZERO", "0"));
    Load(s == 4 ? 4 : 0, cards, Be32(1) + Be32(2) + Be32(3));
    if (s == 3) {
      NAxis1[3] = 3;
      DataType[3] = 32;
    }
    double& sample = s == 0 ? Frame2D[1][2] : Spec[s][2];
    sample = c.value;
    WriteFile(dir.File("old.fits"), "old contents");
    SlotFileName[s] = "old.fits";
    SaveBitPix[s] = static_cast<int16_t>(c.type);
    SlotState before = CaptureSlot(s), before0 = CaptureSlot(0);
    port.events.clear();
    port.messages.clear();
    int16_t slot = c.slot;
    if (s == 0) WriteFits2D(); else WriteFits1D(slot);
    EXPECT_EQ(port.messages, std::vector<std::string>{c.message});
    EXPECT_EQ(port.events.size(), 3u);
    EXPECT_FALSE(port.busy);
    EXPECT_EQ(ReadFile(dir.File("old.fits")), "old contents");
    EXPECT_EQ(FirstDifference(before, CaptureSlot(s)), "");
    EXPECT_EQ(FirstDifference(before0, CaptureSlot(0)), "");
    sample = 0;
  }
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);  // in.fits, old.fits
}

TEST_F(FitsWrite, FullHeaderAndMissingFolderAreRefusedWithNothingChanged) {
  auto cards = ImageCards(16, {1, 1});
  while (cards.size() < 200) cards.push_back(Card("COMMENT"));
  Load(0, cards, Be16(5));
  SaveBitPix[0] = 16;
  SlotState before = CaptureSlot(0);
  Save(0, 16, "same.fits");  // no card to add: fine
  ASSERT_TRUE(port.messages.empty()) << port.messages[0];
  EXPECT_EQ(FirstDifference(before, CaptureSlot(0)), "");
  Save(0, -32, "full.fits");
  EXPECT_EQ(port.messages, std::vector<std::string>{"Sorry, the header holds 200 cards and has no room for the "
                                                    "data-type cards.  Save in the file's own data type."});
  EXPECT_FALSE(std::filesystem::exists(dir.File("full.fits")));
  // A save that cannot create its file keeps the type change out of the store.
  port.messages.clear();
  Load(0, ImageCards(16, {1, 1}), Be16(5));
  SaveBitPix[0] = -32;
  before = CaptureSlot(0);
  DataPath = dir.File("nofolder");
  Save(0, -32, "x.fits");
  EXPECT_EQ(port.messages, std::vector<std::string>{"Error: 76  Error: Path not found."});
  EXPECT_EQ(FirstDifference(before, CaptureSlot(0)), "");
}

TEST_F(FitsWrite, FrameSaveShowsTheNewNameInTheCaption) {
  auto cards = ImageCards(16, {1, 1});
  cards.push_back(ValueCard("OBJECT", "'M 31'"));
  Load(0, cards, Be16(5));
  port.events.clear();
  Save(0, -32, "new.fts");
  EXPECT_EQ(port.events, (std::vector<std::string>{"Busy", "Normal", "Caption frmMain Tolmek.  File:  new.fts     Object:  M 31"}));
}

struct CopiedCard {
  std::string card;     // as the header holds it
  int type;             // the type written
  std::string written;  // the card in the file; empty: left out
};

// Each copied card after the axes, as the file holds it: valid cards byte for byte, cards that
// break the card rules as COMMENT cards, the cards that would misdescribe the file left out.
TEST_F(FitsWrite, CopiedCardsThatBreakTheCardRulesBecomeComments) {
  const std::string same = "=";  // written as it stands
  const CopiedCard cases[] = {
      {ValueCard("OBJECT", "'M 31    '", "name"), 16, same},
      {ValueCard("QUOTE", "'it''s'"), 16, same},
      {ValueCard("EMPTY", "''"), 16, same},
      {ValueCard("INT", "-12"), 16, same},
      {ValueCard("REAL", "+1.5D-3"), 16, same},
      {ValueCard("REAL2", ".5"), 16, same},
      {ValueCard("REAL3", "5.E3"), 16, same},
      {ValueCard("LOGICAL", "F"), 16, same},
      {Card("CPLX    = (1, -2.5E1) / complex"), 16, same},
      {Card("NOVALUE =            / undefined"), 16, same},
      {Card("DATE-OB_= '2020-01-01'"), 16, same},
      {Card("COMMENT   any text at all"), 16, same},
      {Card("HISTORY lower case is fine here"), 16, same},
      {Card("        a blank keyword"), 16, same},
      {Card("HIERARCH ESO TEL AIRM = 1.2"), 16, same},
      {ValueCard("BLANK", "-32768"), 16, same},
      {ValueCard("BLANK", "-32768"), -32, ""},
      {ValueCard("BLANK", "-32768"), 32, ""},
      {ValueCard("OBJECT", "1"), 16, Card("COMMENT OBJECT  =                    1")},
      {ValueCard("CRVAL1", "'x'"), 16, Card("COMMENT CRVAL1  =                  'x'")},
      {ValueCard("EXTVER", "2"), 16, same},
      {ValueCard("DATE", "'01/02/99'"), 16, same},
      {ValueCard("DATE", "'2024-01-01T24:00:00'"), 16, Card("COMMENT DATE    = '2024-01-01T24:00:00'")},
      {ValueCard("TFIELDS", "1"), 16, Card("COMMENT TFIELDS =                    1")},
      {Card("NAXIS3E = 'star    '"), 16, Card("COMMENT NAXIS3E = 'star    '")},
      {ValueCard("NAXIS0", "1"), 16, Card("COMMENT NAXIS0  =                    1")},
      {ValueCard("NAXIS01", "2"), 16, Card("COMMENT NAXIS01 =                    2")},
      {ValueCard("NAXISA", "T"), 32, Card("COMMENT NAXISA  =                    T")},
      {ValueCard("BSCALE", "1.0"), 32, same},
      {ValueCard("BSCALE", "2.0"), 16, ""},
      {ValueCard("BSCALE", "1 x"), 16, ""},
      {ValueCard("BZERO", "0.0", "zero"), 16, same},
      {ValueCard("BZERO", "5", "not the offset"), 16, Card("BZERO   =                    0 / ")},
      {ValueCard("BZERO", "'0'"), 16, Card("BZERO   =                    0 / ")},
      {ValueCard("EXTEND", "T"), 16, same},
      {ValueCard("EXTEND", "3"), 16, ""},
      {ValueCard("XTENSION", "'IMAGE   '"), 16, ""},
      {ValueCard("PCOUNT", "0"), 16, ""},
      {ValueCard("GCOUNT", "1"), 16, ""},
      {ValueCard("GROUPS", "T"), 16, ""},
      {Card("lower   =                    1"), 16, Card("COMMENT lower   =                    1")},
      {Card("A.B     =                    1"), 16, Card("COMMENT A.B     =                    1")},
      {Card("A B     =                    1"), 16, Card("COMMENT A B     =                    1")},
      {Card(" AB     =                    1"), 16, Card("COMMENT  AB     =                    1")},
      {Card("AB      = 'open"), 16, Card("COMMENT AB      = 'open")},
      {Card("AB      = 'open'x"), 16, Card("COMMENT AB      = 'open'x")},
      {Card("AB      = 1.2.3"), 16, Card("COMMENT AB      = 1.2.3")},
      {Card("AB      = X"), 16, Card("COMMENT AB      = X")},
      {Card("AB      = t"), 16, Card("COMMENT AB      = t")},
      {Card("AB      = 1e5"), 16, Card("COMMENT AB      = 1e5")},
      {Card("AB      = -"), 16, Card("COMMENT AB      = -")},
      {Card("AB      = 1E"), 16, Card("COMMENT AB      = 1E")},
      {Card("AB      = (1, 2"), 16, Card("COMMENT AB      = (1, 2")},
      {Card("AB      = 12 apples"), 16, Card("COMMENT AB      = 12 apples")},
      {Card("AB      =12"), 16, Card("COMMENT AB      =12")},
      {Card("AB      no value"), 16, Card("COMMENT AB      no value")},
      {Card("HIERARCH no value"), 16, Card("COMMENT HIERARCH no value")},
      {Card("CONTINUE  'no string before'"), 16, Card("COMMENT CONTINUE  'no string before'")},
      {ValueCard("BLANK", "'x'"), 16, Card("COMMENT BLANK   =                  'x'")},
      {ValueCard("BLANK", "1.0"), 32, Card("COMMENT BLANK   =                  1.0")},
      {Card("lower   = '" + std::string(60, 'x') + "' / and a comment"),
       16, Card("COMMENT lower   = '" + std::string(60, 'x') + "'")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.card);
    port.messages.clear();
    auto cards = ImageCards(16, {2});
    cards.push_back(c.card);
    cards.push_back(ValueCard("LAST", "1"));
    Load(4, cards, Be16(1) + Be16(2));
    Spec[4][1] = 1;  // in range whatever offset the reader added
    Spec[4][2] = 2;
    const std::string file = Save(4, c.type);
    ASSERT_TRUE(port.messages.empty()) << port.messages[0];
    std::vector<std::string> want = {ValueCard("LAST", "1"), Card("END")};
    if (!c.written.empty()) want.insert(want.begin(), c.written == same ? Card(c.card) : c.written);
    if (c.type != 16) want.insert(want.end() - 1, Card("HISTORY  Tolmek changed 1-D data type to 32 bit " +
                                                      std::string(c.type == 32 ? "integer" : "real")));
    std::vector<std::string> got;
    for (size_t k = 4; k < 4 + want.size(); ++k) got.push_back(Text(file, 80 * k, 80));
    EXPECT_EQ(got, want);
    if (c.type == 16) {
      EXPECT_EQ(HeaderCard[4][5], Card(c.card));  // the store keeps the card as read
    }
  }
}

// BLANK names a stored number, so it is written only while the numbers are stored as they were
// read: the same integer type, the same BZERO, no scale. Once a save has changed the type, the
// slot declares the new type and the BLANK card read describes nothing in it.
TEST_F(FitsWrite, BlankIsWrittenOnlyWhileTheStoredNumbersAreThoseRead) {
  struct {
    const char* what;
    int bitpix;
    std::vector<std::string> scaling;
    std::vector<int> types;    // saved in turn
    std::vector<bool> blank;   // whether each file holds the BLANK card
  } cases[] = {
      {"signed 16-bit", 16, {}, {16, 16, 32, 32, 16}, {true, true, false, false, false}},
      {"unsigned 16-bit", 16, {ValueCard("BZERO", "32768")}, {17, 32, 32, 17}, {true, false, false, false}},
      {"16-bit with BZERO 1000", 16, {ValueCard("BZERO", "1000")}, {16, 16}, {false, false}},
      {"16-bit with BSCALE 1.0", 16, {ValueCard("BSCALE", "1.0")}, {16}, {true}},
      {"16-bit with BSCALE 0.5", 16, {ValueCard("BSCALE", "0.5")}, {16, 32}, {false, false}},
      {"32-bit", 32, {}, {32, 32, -32, 32}, {true, true, false, false}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    port.messages.clear();
    auto cards = ImageCards(c.bitpix, {2});
    for (const auto& card : c.scaling) cards.push_back(card);
    cards.push_back(ValueCard("BLANK", "5"));
    Load(4, cards, c.bitpix == 32 ? Be32(1) + Be32(2) : Be16(1) + Be16(2));
    for (size_t k = 0; k < c.types.size(); ++k) {
      SCOPED_TRACE(testing::Message() << "save " << k + 1 << " as " << c.types[k]);
      const std::string file = Save(4, c.types[k]);
      ASSERT_TRUE(port.messages.empty()) << port.messages[0];
      const size_t end = file.find("END     ");
      bool blank = false;
      for (size_t at = 0; at < end; at += 80) blank |= file.compare(at, 80, ValueCard("BLANK", "5")) == 0;
      EXPECT_EQ(blank, c.blank[k]);
    }
  }
}

TEST_F(FitsWrite, PadHeaderCardsMakesEveryCardEightyCharacters) {
  HeaderCardCount[2] = 2;
  HeaderCard[2][1] = "SHORT";
  HeaderCard[2][2] = std::string(85, 'x');
  HeaderCard[2][3] = "beyond the count";
  int16_t slot = 2;
  PadHeaderCards(slot);
  EXPECT_EQ(HeaderCard[2][1], Card("SHORT"));
  EXPECT_EQ(HeaderCard[2][2], std::string(80, 'x'));
  EXPECT_EQ(HeaderCard[2][3], "beyond the count");
}

// astropy reads back what we wrote, equal to the samples held, and fitsverify finds nothing.
TEST_F(FitsWrite, AstropyAndFitsverifyAcceptEveryTypeWritten) {
  REQUIRE_PYTHON("numpy", "astropy");
  REQUIRE_FITSVERIFY();
  std::mt19937 rng(11);
  auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
  struct Written {
    std::string name;
    int type;
    std::vector<double> want;
    int naxis2;
  };
  std::vector<Written> files;
  auto cards = ImageCards(16, {5, 4, 2});
  cards.push_back(ValueCard("EXTEND", "T"));
  cards.push_back(ValueCard("BLANK", "-32768"));
  cards.push_back(ValueCard("CHECKSUM", "'0000000000000000'"));
  cards.push_back(ValueCard("OBJECT", "'Vega'", "target"));
  auto spectrumCards = ImageCards(16, {6});
  spectrumCards.push_back(ValueCard("OBJECT", "'arc'"));
  spectrumCards.push_back(ValueCard("CTYPE1", "'LINEAR  '"));
  spectrumCards.push_back(ValueCard("CRPIX1", "1."));
  spectrumCards.push_back(ValueCard("CRVAL1", "4000.5"));
  spectrumCards.push_back(ValueCard("CD1_1", "0.25"));
  for (int type : {16, 17, 32, -32}) {
    auto draw = [&]() {
      switch (type) {
        case 16: return uniform(-32767.4, 32767.4);  // -32768 is the BLANK value
        case 17: return uniform(0.6, 65535.4);
        case 32: return uniform(-2.1e9, 2.1e9);
        default: return std::ldexp(uniform(-1, 1), static_cast<int>(uniform(-140, 127)));
      }
    };
    auto stored = [&](double v) { return type == -32 ? static_cast<double>(static_cast<float>(v)) : RoundHalfEven(v); };
    Load(0, cards, std::string(80, '\0'));
    Written frame{"frame" + std::to_string(type) + ".fits", type, {}, 4};
    for (int j = 1; j <= 4; ++j)
      for (int i = 1; i <= 5; ++i) frame.want.push_back(stored(Frame2D[j][i] = draw()));
    Save(0, type, frame.name);
    files.push_back(frame);
    Written crunched{"crunched" + std::to_string(type) + ".fits", type, {}, 1};
    NAxis1[3] = 5;
    DataType[3] = 16;
    for (int i = 1; i <= 5; ++i) crunched.want.push_back(stored(Spec[3][i] = draw()));
    Save(3, type, crunched.name);
    files.push_back(crunched);
    Load(4, spectrumCards, std::string(12, '\0'));
    Written calibrated{"calibrated" + std::to_string(type) + ".fits", type, {}, 1};
    for (int i = 1; i <= 6; ++i) calibrated.want.push_back(stored(Spec[4][i] = draw()));
    Save(4, type, calibrated.name);
    files.push_back(calibrated);
    ASSERT_TRUE(port.messages.empty()) << port.messages[0];
  }
  const char* script = R"(
import sys, numpy as np
from astropy.io import fits
for path in sys.argv[1:]:
    with fits.open(path) as f:
        h, d = f[0].header, f[0].data
        bits = np.asarray(d, dtype=np.float64).ravel().view(np.uint64)
        print(path, h['BITPIX'], h.get('BZERO', 0), d.shape[-2] if d.ndim > 1 else 1, d.size, *[str(b) for b in bits])
)";
  std::vector<std::string> paths;
  for (const auto& f : files) paths.push_back(dir.File(f.name));
  std::string out;
  ASSERT_EQ(RunPython(script, paths, &out), 0);
  std::istringstream lines(out);
  for (const auto& f : files) {
    SCOPED_TRACE(f.name);
    std::string line, path;
    ASSERT_TRUE(std::getline(lines, line));
    std::istringstream in(line);
    int bitpix = 0, rows = 0;
    size_t size = 0;
    double bzero = 0;
    in >> path >> bitpix >> bzero >> rows >> size;
    EXPECT_EQ(bitpix, f.type == 17 ? 16 : f.type);
    EXPECT_EQ(bzero, f.type == 17 ? 32768 : 0);
    EXPECT_EQ(rows, f.naxis2);
    ASSERT_EQ(size, f.want.size());
    for (size_t k = 0; k < size; ++k) {
      uint64_t bits = 0;
      in >> bits;
      EXPECT_EQ(std::bit_cast<double>(bits), f.want[k]) << "sample " << k;
    }
    std::string report;
    tolmek::test::Run({"/usr/bin/fitsverify", dir.File(f.name)}, &report);
    EXPECT_NE(report.find("0 warning(s) and 0 error(s)"), std::string::npos) << report;
  }
}

}  // namespace

namespace {

// Samples 1..n of the width a BITPIX gives, big-endian: values of both signs, and fractions
// for the reals.
std::string Samples(int bitpix, int n) {
  std::string out;
  for (int k = 1; k <= n; ++k) {
    const int v = (k % 2 ? 1 : -1) * 37 * k;
    switch (bitpix) {
      case 32: out += Be32(static_cast<uint32_t>(v * 1000)); break;
      case -32: out += BeFloat(static_cast<float>(v) + 0.25f); break;
      default: out += Be16(v); break;
    }
  }
  return out;
}

struct OddHeader {
  const char* what;
  int16_t slot;  // 0: the frame; 3: the crunched spectrum (header from slot 0); 4: a spectrum
  std::vector<int> types;          // each written in turn
  std::vector<std::string> cards;  // as the file holds them, any bytes
  int bitpix;                      // the BITPIX that the reader takes
  int samples;                     // n1 * n2 as the reader takes them
  std::vector<std::string> inFile = {};  // cards the file holds, each exactly as given
  std::vector<std::string> notInFile = {};  // keywords the file does not hold
};

}  // namespace

// Whatever header a slot was read from, the file written passes fitsverify with 0 errors and
// reads in astropy (with every warning an error) to the samples held; the store keeps the cards
// as read.
TEST_F(FitsWrite, OddHeadersGiveFilesThatAstropyAndFitsverifyAccept) {
  REQUIRE_PYTHON("numpy", "astropy");
  REQUIRE_FITSVERIFY();
  const std::string simple = ValueCard("SIMPLE", "T");
  auto v = [](const char* key, const char* value, const char* comment = "") { return ValueCard(key, value, comment); };
  const OddHeader cases[] = {
      {"2-D, NAXIS = 2 and no NAXIS2", 0, {16, -32}, {simple, v("BITPIX", "16"), v("NAXIS", "2"), v("NAXIS1", "4")}, 16, 4},
      {"crunched from NAXIS = 2 and no NAXIS2", 3, {16, 32},
       {simple, v("BITPIX", "16"), v("NAXIS", "2"), v("NAXIS1", "4")}, 16, 4},
      {"2-D, NAXIS = 1 and NAXIS2 = 3", 0, {16}, {simple, v("BITPIX", "16"), v("NAXIS", "1"), v("NAXIS1", "2"), v("NAXIS2", "3")},
       16, 6},
      {"NAXIS1 = 2.0E1", 4, {-32, 16}, {simple, v("BITPIX", "-32"), v("NAXIS", "1"), v("NAXIS1", "2.0E1")}, -32, 20},
      {"NAXIS1 = 2D1", 4, {-32}, {simple, v("BITPIX", "-32"), v("NAXIS", "1"), v("NAXIS1", "2D1")}, -32, 20},
      {"NAXIS1 = 20 with text after it", 0, {32},
       {simple, v("BITPIX", "32"), v("NAXIS", "2"), Card("NAXIS1  =                   20 pixels wide"), v("NAXIS2", "1")}, 32,
       20},
      {"NAXIS1 = 20.", 4, {16}, {simple, v("BITPIX", "16"), v("NAXIS", "1"), v("NAXIS1", "20.")}, 16, 20},
      {"NAXIS = 2.0 and BITPIX = 16.", 0, {16, 32},
       {simple, v("BITPIX", "16."), v("NAXIS", "2.0"), v("NAXIS1", "3"), v("NAXIS2", "2")}, 16, 6},
      {"two BITPIX cards, the later -32", 0, {-32, 16},
       {simple, v("BITPIX", "16"), v("NAXIS", "2"), v("NAXIS1", "3"), v("NAXIS2", "2"), v("BITPIX", "-32")}, -32, 6},
      {"two BITPIX cards, crunched", 3, {-32},
       {simple, v("BITPIX", "16"), v("NAXIS", "2"), v("NAXIS1", "3"), v("NAXIS2", "2"), v("BITPIX", "-32")}, -32, 6},
      {"two NAXIS1 cards, the first counts", 4, {16},
       {simple, v("BITPIX", "16"), v("NAXIS", "1"), v("NAXIS1", "3"), v("OBJECT", "'x'"), v("NAXIS1", "7")}, 16, 3},
      {"mandatory cards out of order", 0, {16},
       {simple, v("NAXIS", "2"), v("BITPIX", "16"), v("OBJECT", "'moved'"), v("NAXIS2", "2"), v("NAXIS1", "2")}, 16, 4},
      {"SIMPLE = F", 4, {-32}, {v("SIMPLE", "F"), v("BITPIX", "16"), v("NAXIS", "1"), v("NAXIS1", "3")}, 16, 3},
      {"NAXIS3 with NAXIS = 2", 0, {16},
       {simple, v("BITPIX", "16"), v("NAXIS", "2"), v("NAXIS1", "2"), v("NAXIS2", "2"), v("NAXIS3", "4")}, 16, 4},
      {"a cube with NAXIS4 missing", 0, {-32},
       {simple, v("BITPIX", "16"), v("NAXIS", "4"), v("NAXIS1", "2"), v("NAXIS2", "2"), v("NAXIS3", "3")}, 16, 4},
      {"bytes outside 32..126", 4, {16, -32},
       {simple, v("BITPIX", "16"), v("NAXIS", "1"), Card("NAXIS1  =                    3 / length\tof axis"),
        v("OBJECT", "'tab\there'"), Card(std::string("COMMENT line\nfeed and a nul\0 here", 34)),
        Card("HISTORY caf\xE9 \xFF\x80 done"), Card("DATE-OBS= '2020-01-01'\x7F"),
        Card(std::string("\0\0\0\0\0\0\0\0", 8))},
       16, 3},
      {"bytes outside 32..126 in a frame", 0, {16},
       {simple, Card("BITPIX  =                   16 / bits\x01per pixel"), v("NAXIS", "2"), v("NAXIS1", "2"),
        v("NAXIS2", "1"), Card("OBJECT  = 'M\x0B" "31'")},
       16, 2},
      // Copied cards that break the card rules go in as COMMENT cards; valid ones byte for byte.
      {"keyword names that are not FITS", 4, {16, 32, -32},
       {simple, v("BITPIX", "16"), v("NAXIS", "1"), v("NAXIS1", "3"), Card("date-obs= '2020-01-01'"),
        Card("KE.Y    =                    1"), Card("KE Y    =                    2"),
        Card(" KEY    =                    3"), Card("KEY     just text"), Card("KEY     =5"),
        Card("OBJECT  = 'kept    '           / the object")},
       16, 3,
       {Card("COMMENT date-obs= '2020-01-01'"), Card("COMMENT KE.Y    =                    1"),
        Card("COMMENT KE Y    =                    2"), Card("COMMENT  KEY    =                    3"),
        Card("COMMENT KEY     just text"), Card("COMMENT KEY     =5"),
        Card("OBJECT  = 'kept    '           / the object")}},
      {"values that are not FITS values", 0, {16, 32, -32},
       {simple, v("BITPIX", "16"), v("NAXIS", "2"), v("NAXIS1", "2"), v("NAXIS2", "2"), Card("KEY1    = 'no end"),
        v("KEY2", "1.2.3"), v("KEY3", "X"), v("KEY4", "1.5e3"), Card("KEY5    =                    5 pixels"),
        v("KEY6", "'it''s'", "quoted"), Card("KEY7    = (1.0, -2)"), Card("KEY8    ="), v("KEY9", ".5D-3"),
        v("KEY10", "T"), Card("KEY11   = -12 / " + std::string(60, 'c'))},
       16, 4,
       {Card("COMMENT KEY1    = 'no end"), Card("COMMENT " + v("KEY2", "1.2.3")), Card("COMMENT " + v("KEY3", "X")),
        Card("COMMENT " + v("KEY4", "1.5e3")), Card("COMMENT KEY5    =                    5 pixels"),
        v("KEY6", "'it''s'", "quoted"), Card("KEY7    = (1.0, -2)"), Card("KEY8    ="), v("KEY9", ".5D-3"),
        v("KEY10", "T"), Card("KEY11   = -12 / " + std::string(60, 'c'))}},
      {"BSCALE with text after it and BLANK as text", 4, {16, 32, -32},
       {simple, v("BITPIX", "16"), v("NAXIS", "1"), v("NAXIS1", "3"), v("BSCALE", "2 x"), v("BLANK", "'x'")}, 16, 3},
      {"BLANK not an integer", 0, {16, 32},
       {simple, v("BITPIX", "16"), v("NAXIS", "2"), v("NAXIS1", "2"), v("NAXIS2", "1"), v("BLANK", "1.5")}, 16, 2,
       {Card("COMMENT " + v("BLANK", "1.5"))}},
      {"BSCALE other than 1", 0, {16, 32, -32},
       {simple, v("BITPIX", "16"), v("NAXIS", "2"), v("NAXIS1", "3"), v("NAXIS2", "2"), v("BSCALE", "2.0")}, 16, 6},
      {"BSCALE 1 and then 3", 4, {16, -32},
       {simple, v("BITPIX", "16"), v("NAXIS", "1"), v("NAXIS1", "3"), v("BSCALE", "1.", "kept"), v("BSCALE", "3")},
       16, 3, {v("BSCALE", "1.", "kept")}},
      {"two BZERO cards, the first 32768", 0, {17, 32, -32},
       {simple, v("BITPIX", "16"), v("NAXIS", "2"), v("NAXIS1", "3"), v("NAXIS2", "2"), v("BZERO", "3.2768E4", "first"),
        v("BSCALE", "0.5"), v("OBJECT", "'o'"), v("BZERO", "0")},
       16, 6},
      {"two BZERO cards, the first 0", 4, {16, 32, -32},
       {simple, v("BITPIX", "16"), v("NAXIS", "1"), v("NAXIS1", "3"), v("BZERO", "0"), v("BZERO", "32768")}, 16, 3},
      {"crunched with two BZERO cards", 3, {32, -32},
       {simple, v("BITPIX", "16"), v("NAXIS", "2"), v("NAXIS1", "3"), v("NAXIS2", "2"), v("BZERO", "32768"),
        v("BZERO", "1")},
       16, 6},
      {"BZERO as text", 4, {16, 32},
       {simple, v("BITPIX", "16"), v("NAXIS", "1"), v("NAXIS1", "3"), v("BZERO", "'32768'")}, 16, 3},
      {"BZERO on 32-bit data", 4, {32, -32},
       {simple, v("BITPIX", "32"), v("NAXIS", "1"), v("NAXIS1", "3"), v("BZERO", "1000")}, 32, 3},
      {"structural keywords of other headers", 0, {16, 32, -32},
       {simple, v("BITPIX", "16"), v("NAXIS", "2"), v("NAXIS1", "2"), v("NAXIS2", "2"), v("EXTEND", "3"),
        v("XTENSION", "'IMAGE   '"), v("PCOUNT", "0"), v("GCOUNT", "1"), v("GROUPS", "T"), v("SIMPLE", "T"),
        v("EXTEND", "T", "kept")},
       16, 4, {v("EXTEND", "T", "kept")}},
      {"CONTINUE cards", 4, {16, -32},
       {simple, v("BITPIX", "16"), v("NAXIS", "1"), v("NAXIS1", "3"), Card("CONTINUE  'after a number'"),
        Card("CONTINUE  no string"), Card("CONTINUE"), Card("LONG    = 'abc&'"), Card("CONTINUE  'def&' / more"),
        Card("CONTINUE  'ghi'")},
       16, 3,
       {Card("COMMENT CONTINUE  'after a number'"), Card("COMMENT CONTINUE  no string"), Card("COMMENT CONTINUE"),
        Card("LONG    = 'abc&'"), Card("CONTINUE  'def&' / more"), Card("CONTINUE  'ghi'")}},
      // BLANK names a stored number: it stays only where the numbers are stored as read.
      {"BLANK with BZERO 1000", 4, {16, 32, -32},
       {simple, v("BITPIX", "16"), v("NAXIS", "1"), v("NAXIS1", "3"), v("BZERO", "1000"), v("BLANK", "-32768")}, 16, 3,
       {}, {"BLANK"}},
      {"BLANK with BSCALE 2", 0, {16, 32},
       {simple, v("BITPIX", "16"), v("NAXIS", "2"), v("NAXIS1", "3"), v("NAXIS2", "1"), v("BSCALE", "2"),
        v("BLANK", "-32768")},
       16, 3, {}, {"BLANK", "BSCALE"}},
      {"BLANK of unsigned data, kept", 0, {17},
       {simple, v("BITPIX", "16"), v("NAXIS", "2"), v("NAXIS1", "3"), v("NAXIS2", "2"), v("BZERO", "32768"),
        v("BLANK", "0")},
       16, 6, {v("BLANK", "0")}},
      {"BLANK of unsigned data, another type", 0, {32, -32},
       {simple, v("BITPIX", "16"), v("NAXIS", "2"), v("NAXIS1", "3"), v("NAXIS2", "2"), v("BZERO", "32768"),
        v("BLANK", "0")},
       16, 6, {}, {"BLANK"}},
      {"BLANK of 32-bit data, kept", 4, {32},
       {simple, v("BITPIX", "32"), v("NAXIS", "1"), v("NAXIS1", "3"), v("BLANK", "-2147483648")}, 32, 3,
       {v("BLANK", "-2147483648")}},
      // Keywords whose type the standard fixes, with a value of another type, and the keywords of
      // tables, go in as COMMENT cards; the same keywords with values of their type are kept.
      {"reserved keywords with values of another type", 4, {16, -32},
       {simple, v("BITPIX", "16"), v("NAXIS", "1"), v("NAXIS1", "3"), v("OBJECT", "1"), v("CTYPE1", "5"),
        v("EQUINOX", "'J2000'"), v("DATE-OBS", "5"), v("CRVAL1", "'x'"), v("BUNIT", "T"), v("EPOCH", "'x'"),
        v("DATAMAX", "'x'"), v("BLOCKED", "1"), v("EXTVER", "'a'"), v("EXTNAME", "3"), v("DATE", "'2023-02-29'"),
        v("CD1_1", "'x'"), v("PC1_1", "T"), v("CTYPE2A", "1.5"), v("EXTLEVEL", "1.0"), v("MJD-OBS", "(1, 2)"),
        Card("TELESCOP="), v("WCSAXES", "'1'"), v("CRPIX1", "'1'"), v("CDELT1", "F"), v("CUNIT1", "2"),
        v("RADESYS", "5"), v("DATAMIN", "T"), v("OBJECT", "'second'"), v("EQUINOX", "2000.0"),
        v("CTYPE1", "'WAVE'"), v("DATE-OBS", "'2020-01-01T10:00:00.5'"), v("EXTVER", "1"), v("BLOCKED", "T"),
        v("DATE", "'24/12/99'"), v("CRVAL1", "4000"), v("CDELT1", "1.5D0")},
       16, 3,
       {Card("COMMENT " + v("OBJECT", "1")), Card("COMMENT " + v("CTYPE1", "5")),
        Card("COMMENT " + v("EQUINOX", "'J2000'")), Card("COMMENT " + v("DATE-OBS", "5")),
        Card("COMMENT " + v("CRVAL1", "'x'")), Card("COMMENT " + v("BUNIT", "T")), Card("COMMENT " + v("EPOCH", "'x'")),
        Card("COMMENT " + v("DATAMAX", "'x'")), Card("COMMENT " + v("BLOCKED", "1")),
        Card("COMMENT " + v("EXTVER", "'a'")), Card("COMMENT " + v("EXTNAME", "3")),
        Card("COMMENT " + v("DATE", "'2023-02-29'")), Card("COMMENT " + v("CD1_1", "'x'")),
        Card("COMMENT " + v("PC1_1", "T")), Card("COMMENT " + v("CTYPE2A", "1.5")),
        Card("COMMENT " + v("EXTLEVEL", "1.0")), Card("COMMENT " + v("MJD-OBS", "(1, 2)")), Card("COMMENT TELESCOP="),
        Card("COMMENT " + v("WCSAXES", "'1'")), Card("COMMENT " + v("CRPIX1", "'1'")),
        Card("COMMENT " + v("CDELT1", "F")), Card("COMMENT " + v("CUNIT1", "2")), Card("COMMENT " + v("RADESYS", "5")),
        Card("COMMENT " + v("DATAMIN", "T")), v("OBJECT", "'second'"), v("EQUINOX", "2000.0"), v("CTYPE1", "'WAVE'"),
        v("DATE-OBS", "'2020-01-01T10:00:00.5'"), v("EXTVER", "1"), v("BLOCKED", "T"), v("DATE", "'24/12/99'"),
        v("CRVAL1", "4000"), v("CDELT1", "1.5D0")}},
      {"table keywords in a primary header", 0, {16},
       {simple, v("BITPIX", "16"), v("NAXIS", "2"), v("NAXIS1", "2"), v("NAXIS2", "1"), v("TFIELDS", "1"),
        v("THEAP", "0"), v("TTYPE1", "'a'"), v("TFORM1", "'E'"), v("TUNIT1", "'m'"), v("TNULL1", "0"),
        v("TSCAL1", "1.0"), v("TZERO1", "0.0"), v("TDISP1", "'F8.3'"), v("TBCOL1", "1"), v("TDIM1", "'(1)'"),
        v("TDMIN1", "0")},
       16, 2,
       {Card("COMMENT " + v("TFIELDS", "1")), Card("COMMENT " + v("THEAP", "0")),
        Card("COMMENT " + v("TTYPE1", "'a'")), Card("COMMENT " + v("TFORM1", "'E'")),
        Card("COMMENT " + v("TUNIT1", "'m'")), Card("COMMENT " + v("TNULL1", "0")),
        Card("COMMENT " + v("TSCAL1", "1.0")), Card("COMMENT " + v("TZERO1", "0.0")),
        Card("COMMENT " + v("TDISP1", "'F8.3'")), Card("COMMENT " + v("TBCOL1", "1")),
        Card("COMMENT " + v("TDIM1", "'(1)'")), v("TDMIN1", "0")}},
      {"HIERARCH cards", 4, {16},
       {simple, v("BITPIX", "16"), v("NAXIS", "1"), v("NAXIS1", "3"), Card("HIERARCH ESO DET CHIP = 'x' / kept"),
        Card("HIERARCH no value")},
       16, 3, {Card("HIERARCH ESO DET CHIP = 'x' / kept"), Card("COMMENT HIERARCH no value")}},
  };
  const char* script = R"(
import sys, warnings, numpy as np
from astropy.io import fits
warnings.simplefilter('error')
for path in sys.argv[1:]:
    try:
        with fits.open(path) as f:
            f.verify('exception')
            h, d = f[0].header, f[0].data
            bits = np.asarray(d, dtype=np.float64).ravel().view(np.uint64)
            print(path, h['BITPIX'], h.get('BZERO', 0), h['NAXIS'], h['NAXIS1'], h.get('NAXIS2', 1), d.size,
                  *[str(b) for b in bits])
    except Exception as e:
        print(path, 'refused:', ' '.join(repr(e).split()))
)";
  struct Written {
    std::string what, path;
    int type, n1, rows;
    std::vector<double> want;
    std::vector<std::string> inFile, notInFile;
  };
  std::vector<Written> files;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    port.messages.clear();
    const int16_t from = c.slot == 3 ? 0 : c.slot;
    Load(from, c.cards, Samples(c.bitpix, c.samples));
    ASSERT_EQ(static_cast<int>(NAxis1[from] * NAxis2[from]), c.samples);
    const std::vector<std::string> asRead = Cards(from);
    for (size_t k = 0; k < asRead.size(); ++k) EXPECT_TRUE(asRead[k] == Card(c.cards[k])) << "card " << k + 1;
    const int n1 = static_cast<int>(NAxis1[from]);
    const int rows = c.slot == 0 ? static_cast<int>(NAxis2[0]) : 1;
    if (c.slot == 3) {
      NAxis1[3] = n1;
      DataType[3] = DataType[0];
      for (int i = 1; i <= n1; ++i) Spec[3][i] = Frame2D[1][i] * 3 + 0.5;
    }
    for (int type : c.types) {
      Written w{c.what, dir.File("odd" + std::to_string(files.size()) + ".fits"), type, n1, rows, {},
                c.inFile, c.notInFile};
      auto stored = [&](double x) { return type == -32 ? static_cast<double>(static_cast<float>(x)) : RoundHalfEven(x); };
      for (int j = 1; j <= rows; ++j)
        for (int i = 1; i <= n1; ++i) w.want.push_back(stored(c.slot == 0 ? Frame2D[j][i] : Spec[c.slot][i]));
      const bool ownType = type == DataType[from];
      Save(c.slot, type, w.path.substr(dir.path().size() + 1));
      ASSERT_TRUE(port.messages.empty()) << port.messages[0];
      // The store keeps the cards as read: in the file's own type nothing changes but the
      // NAXIS3 card that the frame's save forces to 1 (a change of type rewrites its own
      // cards); slot 3 works on a copy of slot 0's.
      if (c.slot == 3 || ownType) {
        const auto got = Cards(from);
        ASSERT_EQ(got.size(), asRead.size());
        for (size_t k = 0; k < got.size(); ++k)
          if (!(c.slot == 0 && static_cast<int>(k) + 1 == NAxis3Card[0])) {
            EXPECT_TRUE(got[k] == asRead[k]) << "card " << k + 1 << ": " << got[k];
          }
      }
      files.push_back(std::move(w));
    }
  }
  std::vector<std::string> paths;
  for (const auto& w : files) paths.push_back(w.path);
  std::string out;
  ASSERT_EQ(RunPython(script, paths, &out), 0) << out;
  std::istringstream lines(out);
  for (const auto& w : files) {
    SCOPED_TRACE(testing::Message() << w.what << ", written as " << w.type);
    std::string line, path;
    ASSERT_TRUE(std::getline(lines, line));
    std::istringstream in(line);
    int bitpix = 0, naxis = 0, naxis1 = 0, naxis2 = 0;
    size_t size = 0;
    double bzero = 0;
    in >> path;
    EXPECT_EQ(path, w.path);
    if (line.find(" refused: ") != std::string::npos) {
      ADD_FAILURE() << "astropy: " << line;
    } else {
      in >> bitpix >> bzero >> naxis >> naxis1 >> naxis2 >> size;
    }
    EXPECT_EQ(bitpix, w.type == 17 ? 16 : w.type);
    EXPECT_EQ(bzero, w.type == 17 ? 32768 : 0);
    EXPECT_EQ(naxis1, w.n1);
    EXPECT_EQ(naxis2, w.rows);
    EXPECT_EQ(size, w.want.size());
    for (size_t k = 0; k < size && k < w.want.size(); ++k) {
      uint64_t bits = 0;
      in >> bits;
      EXPECT_EQ(std::bit_cast<double>(bits), w.want[k]) << "sample " << k;
    }
    std::string report;
    tolmek::test::Run({"/usr/bin/fitsverify", w.path}, &report);
    EXPECT_NE(report.find(" and 0 error(s)"), std::string::npos) << report;
    // Every byte of the header is printable ASCII.
    const std::string file = ReadFile(w.path);
    const size_t end = file.find("END     ");
    for (const std::string& card : w.inFile) {
      size_t at = file.find(card);
      while (at != std::string::npos && at % 80 != 0) at = file.find(card, at + 1);
      EXPECT_TRUE(at != std::string::npos && at < end) << "not in the file: " << card;
    }
    for (const std::string& key : w.notInFile)
      for (size_t at = 0; at < end; at += 80)
        EXPECT_NE(fits::CardKeyword(file.substr(at, 8)), key) << "in the file: " << file.substr(at, 80);
    EXPECT_EQ(end % 80, 0u);
    const size_t bad = std::find_if(file.begin(), file.begin() + std::min(end, file.size()),
                                    [](char ch) { return ch < 32 || ch > 126; }) - file.begin();
    EXPECT_EQ(bad, std::min(end, file.size())) << "a byte outside 32..126 in the header";
  }
}

// Saves over a read-only file and over symbolic links, by each kind of writer (they share one
// replace-by-rename): a file the user may not write is refused with the file-error message and
// nothing changes, neither the file nor the slot; a link is followed and stays a link.
struct LinkedSave {
  const char* what;
  enum Writer { kFrame, kSpectrum, kTextDump } writer;
  std::string target;  // the real file, made beforehand unless `fresh`
  mode_t mode;
  std::vector<std::pair<std::string, std::string>> links;  // link, its text
  std::string save;                                        // the name the writer is given
  bool unprivileged;
  std::string message;  // empty: the save succeeds
  bool fresh = false;
};

TEST_F(FitsWrite, SavesOverReadOnlyFilesAndLinks) {
  const std::string denied = "Error: 70  Error: Permission denied.";
  const LinkedSave cases[] = {
      {"frame over a read-only file", LinkedSave::kFrame, "ro.fits", 0444, {}, "ro.fits", true, denied},
      {"spectrum over a read-only file", LinkedSave::kSpectrum, "ro.fits", 0444, {}, "ro.fits", true, denied},
      {"text dump over a read-only file", LinkedSave::kTextDump, "ro.txt", 0444, {}, "ro.txt", true, denied},
      {"frame over a link to a read-only file", LinkedSave::kFrame, "sub/ro.fits", 0444, {{"l.fits", "sub/ro.fits"}},
       "l.fits", true, denied},
      {"frame over a writable file, unprivileged", LinkedSave::kFrame, "rw.fits", 0666, {}, "rw.fits", true, ""},
      {"frame over a link", LinkedSave::kFrame, "sub/t.fits", 0640, {{"l.fits", "sub/t.fits"}}, "l.fits", false, ""},
      {"spectrum over a chain of links", LinkedSave::kSpectrum, "sub/t.fits", 0600,
       {{"l1.fits", "sub/l2.fits"}, {"sub/l2.fits", "t.fits"}}, "l1.fits", false, ""},
      {"text dump over a link", LinkedSave::kTextDump, "sub/t.txt", 0644, {{"l.txt", "sub/t.txt"}}, "l.txt", false, ""},
      {"frame over a link to a file not there yet", LinkedSave::kFrame, "sub/new.fits", 0, {{"l.fits", "sub/new.fits"}},
       "l.fits", false, "", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir files(false);
    std::filesystem::create_directory(files.File("sub"));
    OpenFolderToEveryone(files.path());
    OpenFolderToEveryone(files.File("sub"));
    port.messages.clear();
    Load(c.writer == LinkedSave::kSpectrum ? 4 : 0, ImageCards(16, {3, 1}), Be16(1) + Be16(2) + Be16(3));
    DataPath = files.path();
    const std::string real = files.File(c.target);
    if (!c.fresh) {
      WriteFile(real, "old");
      ASSERT_EQ(::chmod(real.c_str(), c.mode), 0);
    }
    for (const auto& [name, text] : c.links) std::filesystem::create_symlink(text, files.File(name));

    // The writer runs, and reports its messages and whatever it changed in the slot.
    auto step = [&]() {
      const int slot = c.writer == LinkedSave::kSpectrum ? 4 : 0;
      // What the save dialog sets before it calls the writer; a change of type, so that a
      // save that went through would change the store.
      SlotFileName[slot] = c.save;
      SaveBitPix[slot] = -32;
      CurrentSlot = 0;
      TextFileName[0] = c.save;
      SlotState before = CaptureSlot(slot);
      port.messages.clear();
      int16_t s = static_cast<int16_t>(slot);
      switch (c.writer) {
        case LinkedSave::kFrame: WriteFits2D(); break;
        case LinkedSave::kSpectrum: WriteFits1D(s); break;
        case LinkedSave::kTextDump: WriteText1D(); break;
      }
      std::string result;
      for (const auto& m : port.messages) result += m;
      const std::string changed = FirstDifference(before, CaptureSlot(slot));
      return result + "|" + (c.message.empty() || changed.empty() ? "" : "changed " + changed);
    };
    std::string result;
    if (c.unprivileged) {
      RUN_UNPRIVILEGED_OR_SKIP(result, step);
    } else {
      result = step();
    }
    EXPECT_EQ(result, c.message + "|");

    struct stat st;
    ASSERT_EQ(::lstat(real.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    const std::string now = ReadFile(real);
    if (!c.message.empty()) {
      EXPECT_EQ(now, "old");
    } else if (c.writer == LinkedSave::kTextDump) {
      EXPECT_EQ(now.substr(0, 2), " 1");
    } else {
      EXPECT_EQ(now.substr(0, 30), "SIMPLE  =                    T");
      EXPECT_EQ(now.size() % 2880, 0u);
    }
    if (!c.fresh) {
      EXPECT_EQ(st.st_mode & 07777, c.mode);
    }
    for (const auto& [name, text] : c.links) {
      std::error_code ec;
      EXPECT_TRUE(std::filesystem::is_symlink(files.File(name), ec)) << name;
      EXPECT_EQ(std::filesystem::read_symlink(files.File(name), ec).string(), text);
    }
    for (const char* folder : {"", "sub"})
      for (const auto& e : std::filesystem::directory_iterator(files.File(folder)))
        EXPECT_NE(e.path().filename().string()[0], '.') << e.path();
    DataPath = dir.path();
  }
}
