/*
 * Builds small FITS files in memory, writes them to a temporary folder and loads them through
 * ReadFits2D and ReadFits1D. DataPath and SlotFileName say which file to load, and the readers
 * leave their results in store arrays indexed by slot: slot 0 is the 2-D frame in Frame2D, and
 * slots 1, 2 and 4 are spectra in Spec. The recording port collects messages and window events as
 * they happen, so a test that checks them clears it before the read. The refusal tests compare
 * snapshots of a slot taken before and after the read, and the last test uses files written with
 * astropy as an independent check.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <sstream>

#include "core/fits.h"
#include "core/store.h"
#include "base/files.h"
#include "support/engine_test.h"
#include "support/fits_fixture.h"
#include "support/referee.h"
#include "support/tempdir.h"

using namespace tolmek;
using namespace tolmek::test;

namespace {

// Samples are compared by bit pattern because == on doubles holds 0.0 and -0.0 equal, which would
// let the negative zero case pass with its sign lost.
uint64_t Bits(double v) { return std::bit_cast<uint64_t>(v); }

// Gives each test its own folder of files and short ways to load one of them by name.
class FitsRead : public EngineTest {
 protected:
  // The readers do nothing while DataPath is empty, so a folder has to be in place before a test
  // loads its first file.
  void SetUp() override {
    EngineTest::SetUp();
    DataPath = dir.path();
  }
  // Loops put one case after another under the same name, so a later call replaces the earlier
  // file.
  void Put(const std::string& name, const std::string& bytes) { WriteFile(dir.File(name), bytes); }
  // ReadFits2D takes no argument: the frame is always slot 0, and its name is passed through the
  // store.
  void Read2D(const std::string& name) {
    SlotFileName[0] = name;
    ReadFits2D();
  }
  // The name must go into the entry of the same slot that is handed to the reader, since that is
  // where the reader looks it up.
  void Read1D(int16_t slot, const std::string& name) {
    SlotFileName[slot] = name;
    ReadFits1D(slot);
  }

  TempDir dir;
};

// One sample of each kind, as the bytes of the file give it.
struct SampleCase {
  const char* what;
  // The value on the BITPIX card. With the DAO flag up the reader does not go by it when it takes
  // the sample.
  int bitpix;
  // Kept as text, so the card carries exactly this spelling and its parsing is tested as well.
  const char* bzero;  // nullptr: no BZERO card
  // With the flag up, two bytes are taken as an unsigned 16-bit number, and a BSCALE of 2 or a
  // BZERO of -5 changes nothing: 80 01 gives 32769. A BZERO of 32768 takes precedence, so 80 00
  // then gives 0 and not 32768.
  bool dao;
  std::string bytes;
  // Written as BSCALE * stored + BZERO in double precision, because the comparison is bit for bit:
  // 0.1 * 3 is not the same double as 0.3.
  double want;
  // The DataType expected: 17 for 16-bit data with BZERO 32768, whatever the scale, and the file's
  // BITPIX in the other rows. It stays -32 for a real read under the DAO flag, although BitPix
  // becomes 16.
  int16_t type;
  // Last and with a default, so that rows without scaling can leave it out.
  const char* bscale = nullptr;  // nullptr: no BSCALE card
};

// Loads a frame of a single sample for each row of the table and checks its value, its DataType
// and, for DAO loads, that the flag is used up.
TEST_F(FitsRead, DecodesEverySampleKind) {
  // Offsets work on the signed number: 80 00 is -32768, which BZERO 32768 turns into 0, and 7F FF
  // is 32767, which becomes 65535. With BSCALE 2 the scale comes first: 2 * -32768 + 32768 =
  // -32768. A single-precision exponent of 255 is no infinity or NaN here but an ordinary
  // exponent, 255 - 127 = 128, so 7F 80 00 00 is 2^128 and FF C0 00 00 is -1.5 * 2^128.
  const SampleCase cases[] = {
      {"unsigned 80 00", 16, "32768", false, Bytes({0x80, 0x00}), 0, 17},
      {"unsigned 00 00", 16, "32768", false, Bytes({0x00, 0x00}), 32768, 17},
      {"unsigned FF FF", 16, "32768", false, Bytes({0xFF, 0xFF}), 32767, 17},
      {"unsigned 7F FF", 16, "32768", false, Bytes({0x7F, 0xFF}), 65535, 17},
      {"signed FF FF", 16, nullptr, false, Bytes({0xFF, 0xFF}), -1, 16},
      {"signed 80 00", 16, nullptr, false, Bytes({0x80, 0x00}), -32768, 16},
      {"BZERO 1000 adds 1000", 16, "1000", false, Bytes({0x00, 0x00}), 1000, 16},
      {"BZERO -1000 of -1", 16, "-1000", false, Bytes({0xFF, 0xFF}), -1001, 16},
      {"BZERO 0.5", 16, "0.5", false, Bytes({0x00, 0x03}), 3.5, 16},
      {"BSCALE 0.1", 16, nullptr, false, Bytes({0x00, 0x03}), 0.1 * 3, 16, "0.1"},
      {"BSCALE 2 with BZERO 32768", 16, "32768", false, Bytes({0x80, 0x00}), -32768, 17, "2"},
      {"BSCALE 1.0 keeps unsigned", 16, "32768", false, Bytes({0x7F, 0xFF}), 65535, 17, "1.0"},
      {"BSCALE -1", 16, "10", false, Bytes({0x00, 0x03}), 7, 16, "-1"},
      {"int32 unsigned offset", 32, "2147483648", false, Bytes({0, 0, 0, 0}), 2147483648.0, 32},
      {"int32 unsigned offset of minimum", 32, "2147483648", false, Bytes({0x80, 0, 0, 0}), 0, 32},
      {"int32 scaled", 32, "-7", false, Bytes({0, 0, 0, 9}), 0.25 * 9 - 7, 32, "0.25"},
      {"real BZERO", -32, "1.5", false, Bytes({0x3F, 0x80, 0, 0}), 2.5, -32},
      {"real scaled", -32, "100", false, Bytes({0xC0, 0, 0, 0}), 1e-3 * -2 + 100, -32, "1E-3"},
      {"double scaled", -64, "-0.5", false, Bytes({0x3F, 0xF0, 0, 0, 0, 0, 0, 0}), 3.0 * 1 - 0.5, -64, "3D0"},
      {"DAO ignores BSCALE", 16, nullptr, true, Bytes({0xFF, 0xFF}), 65535, 16, "2"},
      {"int32 -1", 32, nullptr, false, Bytes({0xFF, 0xFF, 0xFF, 0xFF}), -1, 32},
      {"int32 minimum", 32, nullptr, false, Bytes({0x80, 0, 0, 0}), -2147483648.0, 32},
      {"real 1", -32, nullptr, false, Bytes({0x3F, 0x80, 0, 0}), 1, -32},
      {"real -2", -32, nullptr, false, Bytes({0xC0, 0, 0, 0}), -2, -32},
      {"smallest subnormal", -32, nullptr, false, Bytes({0, 0, 0, 1}), std::ldexp(1.0, -149), -32},
      {"negative zero", -32, nullptr, false, Bytes({0x80, 0, 0, 0}), -0.0, -32},
      {"exponent 255 is 2^128", -32, nullptr, false, Bytes({0x7F, 0x80, 0, 0}), std::ldexp(1.0, 128), -32},
      {"exponent 255 with fraction", -32, nullptr, false, Bytes({0xFF, 0xC0, 0, 0}), -std::ldexp(1.5, 128), -32},
      {"double 1", -64, nullptr, false, Bytes({0x3F, 0xF0, 0, 0, 0, 0, 0, 0}), 1, -64},
      {"double subnormal", -64, nullptr, false, Bytes({0, 0, 0, 0, 0, 0, 0, 1}), std::ldexp(1.0, -1074), -64},
      {"DAO unsigned", 16, nullptr, true, Bytes({0xFF, 0xFF}), 65535, 16},
      {"DAO with negative BZERO", 16, "-5", true, Bytes({0x80, 0x01}), 32769, 16},
      {"DAO reads two bytes of a real", -32, nullptr, true, Bytes({0x3F, 0x80, 0, 0}), 0x3F80, -32},
      {"DAO flag with BZERO 32768", 16, "32768", true, Bytes({0x80, 0x00}), 0, 17},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // One column and one row, so that the bytes of the case are the whole image.
    auto cards = ImageCards(c.bitpix, {1, 1});
    if (c.bzero) cards.push_back(ValueCard("BZERO", c.bzero));
    if (c.bscale) cards.push_back(ValueCard("BSCALE", c.bscale));
    Put("s.fits", FitsBytes(cards, c.bytes));
    LoadDAOFlag = c.dao ? kTrue : kFalse;
    // A value no case expects, so a read that stores nothing cannot pass on what the previous case
    // left.
    Frame2D[1][1] = 12345;
    Read2D("s.fits");
    // The message is streamed only when the assertion fails, so messages[0] is not evaluated on an
    // empty list.
    ASSERT_TRUE(port.messages.empty()) << port.messages[0];
    EXPECT_EQ(Bits(Frame2D[1][1]), Bits(c.want)) << Frame2D[1][1];
    EXPECT_EQ(DataType[0], c.type);
    if (c.dao) {
      // A DAO load records 16 bits whatever the BITPIX card said.
      EXPECT_EQ(BitPix[0], 16);
      // The flag holds for one load only, so the loop has to set it again for each case.
      EXPECT_EQ(LoadDAOFlag, kFalse);
    }
  }
}

// The END card is the first card whose keyword field is END; the data start at the next block.
TEST_F(FitsRead, FindsTheEndCardAndTheDataBlock) {
  // The card count leaves out END, but the offset includes it: 35 cards and END fill one block of
  // 36 * 80 = 2880 bytes, while 36 cards push END into a second block and the data to 5760. With
  // 200 cards, END is the 201st, 16080 bytes in all, which round up to six blocks or 17280.
  struct {
    int cards;
    int offset;
  } cases[] = {{35, 2880}, {36, 5760}, {71, 5760}, {72, 8640}, {200, 17280}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cards);
    auto cards = ImageCards(16, {2});
    // This card and the next two are decoys: END inside a keyword, at the start of a comment's
    // text, and as a quoted value with its blanks. A plain text search for END would stop at one
    // of them and cut the header short.
    cards.push_back(ValueCard("EXTEND", "T", "FITS dataset may contain extensions"));
    cards.push_back(Card("COMMENT   END of the notes"));
    cards.push_back(ValueCard("OBSERVER", "'END     '"));
    while (static_cast<int>(cards.size()) < c.cards - 2) cards.push_back(Card("HISTORY x"));
    // The filler stops two short, so BZERO is card c.cards - 1 and OBJECT is the last one before
    // END. Finding both shows that the header was read to its end, across block boundaries.
    cards.push_back(ValueCard("BZERO", "32768"));
    cards.push_back(ValueCard("OBJECT", "'HD 1234  '", "name"));
    std::string file = FitsBytes(cards, Be16(0) + Be16(1));
    // Checks the file built here before the reader is judged by it: the data must really start at
    // the offset of the table.
    ASSERT_EQ(file.substr(static_cast<size_t>(c.offset), 4), Be16(0) + Be16(1));
    Put("h.fits", file);
    Read1D(4, "h.fits");
    ASSERT_TRUE(port.messages.empty()) << port.messages[0];
    EXPECT_EQ(HeaderCardCount[4], c.cards);
    // The cards in full plus the three letters of END: 2803 for 35 cards.
    EXPECT_EQ(HeaderBytes[4], 80 * c.cards + 3);
    EXPECT_EQ(DataOffset[4], c.offset);
    EXPECT_EQ(BZeroCard[4], c.cards - 1);
    EXPECT_EQ(DataType[4], 17);
    // The quotes go, but the blanks inside them stay.
    EXPECT_EQ(ObjectName[4], "HD 1234  ");
    EXPECT_EQ(Spec[4][1], 32768);
    EXPECT_EQ(Spec[4][2], 32769);
  }
}

// Repeated keywords do not follow one rule: the first OBJECT and the first NAXIS1 count, but the
// last BITPIX. The test also fixes how a card is split into key, value and comment.
TEST_F(FitsRead, SplitsCardsAndTakesTheOccurrenceThatCounts) {
  auto cards = ImageCards(16, {2});
  cards.push_back(ValueCard("OBJECT", "'NGC/1234'", "first object"));
  cards.push_back(ValueCard("OBJECT", "'second'"));
  cards.push_back(ValueCard("BITPIX", "-32", "the later one counts"));
  cards.push_back(Card("HISTORY  no value here"));
  cards.push_back(ValueCard("NAXIS1", "7"));
  // Two 32-bit reals, to match the BITPIX of -32 on card 7 and not the 16 on card 2.
  Put("k.fits", FitsBytes(cards, BeFloat(1.5f) + BeFloat(-3)));
  // The previous file's BZERO must not survive.
  auto first = ImageCards(16, {1});
  // BZERO lands on card 5 of this file, after the four cards that ImageCards makes. The same slot
  // then takes a file without BZERO, so a leftover offset would show up there.
  first.push_back(ValueCard("BZERO", "32768"));
  first.push_back(ValueCard("TRIM", "'yes'"));
  Put("prev.fits", FitsBytes(first, Be16(0)));
  Read1D(4, "prev.fits");
  ASSERT_EQ(BZeroCard[4], 5);

  Read1D(4, "k.fits");
  ASSERT_TRUE(port.messages.empty()) << port.messages[0];
  EXPECT_EQ(HeaderCardCount[4], 9);
  EXPECT_EQ(HeaderKey[4][2], "BITPIX");
  EXPECT_EQ(HeaderValue[4][2], "16");
  EXPECT_EQ(HeaderComment[4][2], "");
  // The value ends at the first slash, even inside quotes, so the string 'NGC/1234' is cut after
  // NGC.
  EXPECT_EQ(HeaderValue[4][5], "'NGC");
  std::string comment = "/1234' / first object";
  // The comment keeps its slash and runs on to the end of the 80-character card, blanks included.
  // The slash comes after 24 characters, which leaves 56.
  comment.resize(80 - 24, ' ');
  EXPECT_EQ(HeaderComment[4][5], comment);
  EXPECT_EQ(HeaderKey[4][8], "HISTORY");
  // A card without an equals sign has its text, without the blanks around it, as the value.
  EXPECT_EQ(HeaderValue[4][8], "no value here");
  // The name is the value without its first and last characters, whatever they are. The slash
  // already took the closing quote, so the C is lost instead: 'NGC becomes NG.
  EXPECT_EQ(ObjectName[4], "NG");
  EXPECT_EQ(BitPixCard[4], 7);
  EXPECT_EQ(BitPix[4], -32);
  EXPECT_EQ(DataType[4], -32);
  // The later NAXIS1 of 7 on card 9 is ignored. Had it counted, the reader would have looked for
  // seven samples.
  EXPECT_EQ(NAxis1Card[4], 4);
  EXPECT_EQ(NAxis1[4], 2);
  // From here to BSCALE, what a missing card stands for: no offset, card number 0, axes of length
  // 1 and a scale of 1.
  EXPECT_EQ(BZero[4], 0);
  EXPECT_EQ(BZeroCard[4], 0);
  EXPECT_EQ(NAxis2[4], 1);
  EXPECT_EQ(NAxis3[4], 1);
  EXPECT_EQ(BScale[4], 1);
  EXPECT_EQ(Trimmed, kFalse);
  EXPECT_EQ(Spec[4][1], 1.5);
  EXPECT_EQ(Spec[4][2], -3);
  EXPECT_EQ(SlotDataMin[4], -3);
  EXPECT_EQ(SlotDataMax[4], 1.5);
}

// A file that must be turned down, and the one message the user gets for it.
struct Refusal {
  const char* what;
  // Picks the reader too: 0 goes through ReadFits2D, the others through ReadFits1D.
  int16_t slot;
  std::string file;  // empty: no file at all
  std::string message;
};

std::string WithCards(std::vector<std::string> cards, const std::string& data) { return FitsBytes(cards, data); }

// Takes the list by value, so the caller's cards stay as they were and calls can be nested in a
// table row.
std::vector<std::string> With(std::vector<std::string> cards, const std::string& card) {
  cards.push_back(card);
  return cards;
}

// A refused load must change nothing in its slot, however far the reader got: some cases fail at
// the first card, others in the middle of the data.
TEST_F(FitsRead, RefusalsAndFailuresLeaveTheSlotAsItWas) {
  const std::string notFits = "This is not a fits file!  Please try again.";
  const std::string badScale = "Sorry, this file's BSCALE is 0 or not a finite number.  Please try again.";
  std::string noEnd = FitsBytes(ImageCards(16, {1}), Be16(1));
  // Only the keyword is altered, so the header keeps its length and the reader runs through it
  // without meeting END.
  noEnd.replace(noEnd.find("END "), 3, "XND");
  std::string notSimple = FitsBytes(ImageCards(16, {1}), Be16(1));
  notSimple.replace(0, 6, "simple");
  std::string crInHeader = FitsBytes(ImageCards(16, {1}), Be16(1));
  // Byte 200 is in the third card, well before END at byte 320.
  crInHeader[200] = '\r';
  std::vector<std::string> many = ImageCards(16, {1});
  while (many.size() < 201) many.push_back(Card("COMMENT"));
  // 4 x 2 samples of two bytes need 16 bytes. There are 15, and the false keeps block padding from
  // supplying the missing one.
  std::string truncated = FitsBytes(ImageCards(16, {4, 2}), std::string(15, 'x'), false);
  // 600 bytes hold 300 of the 501 one-pixel rows, so the file ends before the reader meets the row
  // it has no room for. The error is therefore 62; with all 1002 bytes present the same header
  // gives error 9.
  std::string cutBeforeRow501 = FitsBytes(ImageCards(16, {1, 501}), std::string(600, '\0'), false);

  // Limits are tried one step beyond: 201 cards, 3001 pixels, 501 rows. 40000 columns give
  // Overflow instead of Subscript out of range, as the number is already too large for 16 bits. In
  // the last case the first double is good and the second has the exponent 2047, so the refusal
  // comes after a sample has been decoded.
  const Refusal cases[] = {
      {"missing file", 0, "", "Error: 53  Error: File not found."},
      {"no END card", 0, noEnd, notFits},
      {"card 1 not SIMPLE", 4, notSimple, notFits},
      {"carriage return before END", 1, crInHeader, notFits},
      {"201 cards", 0, FitsBytes(many, Be16(1)), "Error: 9  Subscript out of range."},
      {"BITPIX 8", 0, WithCards(ImageCards(8, {1}), "x"),
       "Sorry, this program does not support 8-bit integer data.  Convert to 16-bit unsigned."},
      {"BITPIX 64", 2, WithCards(ImageCards(64, {1}), std::string(8, 'x')),
       "Sorry, this program does not support BITPIX = 64.  Convert to 16-bit or 32-bit integer or 32-bit real."},
      {"no BITPIX card", 0, WithCards({ValueCard("SIMPLE", "T"), ValueCard("NAXIS", "1"), ValueCard("NAXIS1", "1")}, "xx"),
       "Sorry, this file has no BITPIX card.  Please try again."},
      {"NAXIS 0", 0, WithCards(ImageCards(16, {}), ""), "Sorry, this file holds no image data.  Please try again."},
      {"NAXIS1 0", 4, WithCards(ImageCards(16, {0}), ""), "Sorry, this file holds no image data.  Please try again."},
      {"two rows for a spectrum", 1, WithCards(ImageCards(16, {2, 2}), std::string(8, 'x')),
       "Hey, this is not a 1-D file!  Please try again."},
      {"3001 pixels", 4, WithCards(ImageCards(16, {3001}), std::string(6002, 'x')), "Error: 9  Subscript out of range."},
      {"3001 columns", 0, WithCards(ImageCards(16, {3001, 1}), std::string(6002, 'x')),
       "Error: 9  Subscript out of range."},
      {"501 rows", 0, WithCards(ImageCards(16, {1, 501}), std::string(1002, 'x')), "Error: 9  Subscript out of range."},
      {"file ends before row 501", 0, cutBeforeRow501, "Error: 62  Error: Input past end of file."},
      {"NAXIS1 above 32767", 0, WithCards(ImageCards(16, {40000, 1}), ""), "Error: 6  Error: Overflow."},
      {"data cut short", 0, truncated, "Error: 62  Error: Input past end of file."},
      {"BSCALE 0", 0, WithCards(With(ImageCards(16, {1}), ValueCard("BSCALE", "0")), "xx"), badScale},
      {"BSCALE not a number", 4, WithCards(With(ImageCards(-32, {1}), ValueCard("BSCALE", "'two'")), "xxxx"), badScale},
      {"double with exponent 2047", 4, WithCards(ImageCards(-64, {2}), BeDouble(1) + Be64(0x7FF0000000000000)),
       "Error: 6  Error: Overflow."},
  };

  // Good files first, so that every slot holds something to keep.
  auto good2D = ImageCards(-32, {3, 2});
  good2D.push_back(ValueCard("OBJECT", "'old frame'"));
  Put("good2d.fits", FitsBytes(good2D, BeFloat(1) + BeFloat(2) + BeFloat(3) + BeFloat(4) + BeFloat(5) + BeFloat(6)));
  Put("good1d.fits", FitsBytes(With(ImageCards(32, {2}), ValueCard("BZERO", "0")), Be32(7) + Be32(8)));
  Read2D("good2d.fits");
  // Different data from the frame, and one good spectrum in each of the slots 1, 2 and 4.
  for (int16_t s : {1, 2, 4}) Read1D(s, "good1d.fits");
  ASSERT_TRUE(port.messages.empty()) << port.messages[0];
  // This and the next four lines set things that a successful read resets. A reader that cleared
  // them before finding the file bad would leave a trace.
  PeakCentroid[1][2] = 1.25;
  PeakWL[2][1] = 4000;
  NLines[1] = 3;
  MaskApplied[2] = kTrue;
  ApertureState = 2;
  std::filesystem::create_directory(dir.File("other"));
  // The current directory is moved away from DataPath on purpose, so that the check after the read
  // shows that the reader itself went there.
  ChangeDirectory(dir.File("other"));

  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (bool dao : {false, true}) {
      // The DAO flag is tried with the frame cases only. They must give the same message with it,
      // even for a BSCALE of 0, which a DAO load would not use.
      if (dao && c.slot != 0) continue;
      LoadDAOFlag = dao ? kTrue : kFalse;
      const std::string name = c.file.empty() ? "absent.fits" : "bad.fits";
      if (!c.file.empty()) Put(name, c.file);
      SlotFileName[c.slot] = name;
      // Taken after the new name has gone in, so that the test's own change is not counted as the
      // reader's.
      SlotState before = CaptureSlot(c.slot);
      port.messages.clear();
      port.events.clear();
      int16_t slot = c.slot;
      if (slot == 0) ReadFits2D(); else ReadFits1D(slot);
      EXPECT_EQ(port.messages, std::vector<std::string>{c.message});
      EXPECT_EQ(FirstDifference(before, CaptureSlot(c.slot)), "");
      EXPECT_FALSE(port.busy);
      EXPECT_EQ(port.events.front(), "Busy");
      EXPECT_EQ(port.events.size(), 3u);  // busy, normal, the message: no window is touched
      EXPECT_TRUE(std::filesystem::equivalent(CurrentDirectory(), dir.path()));
      // Moves away again, or the next pass would find itself in the data folder without the reader
      // having done anything.
      ChangeDirectory(dir.File("other"));
    }
  }
}

// Malformed headers and names that are no regular file, through both readers: what is read is
// read as ruled, and what is refused leaves the slot as it was, without blocking.
struct Malformed {
  const char* what;
  int16_t slot;
  // Makes the file in the folder and returns the name to load.
  std::function<std::string(const TempDir&)> make;
  std::string message;  // empty: the read succeeds
  std::function<void(int)> check = nullptr;  // after a successful read, given the slot
};

// Returns the name it was given, so that a table row can make its file and name it in one
// expression.
std::string Named(const TempDir& dir, const std::string& name, const std::string& bytes) {
  WriteFile(dir.File(name), bytes);
  return name;
}

// A relative target is resolved from the folder of the link, not from the current directory, so
// real/o.fits means the one beside the link.
std::string Linked(const TempDir& dir, const std::string& name, const std::string& target) {
  std::filesystem::create_symlink(target, dir.File(name));
  return name;
}

// Two 16-bit samples, 3 and -4, with the extra cards after the standard ones. Having no NAXIS2 it
// counts as one row, so the same file also loads as a frame.
std::string OneSpectrum(const std::vector<std::string>& extra) {
  auto cards = ImageCards(16, {2});
  for (const auto& c : extra) cards.push_back(c);
  return FitsBytes(cards, Be16(3) + Be16(-4));
}

// Runs each case in a folder of its own, with a time limit on the read, since some of these names
// would keep a careless reader waiting or reading for ever.
TEST_F(FitsRead, MalformedHeadersAndOddFilesReadAsRuled) {
  const std::string notFits = "This is not a fits file!  Please try again.";
  const std::string notAFile = "Error: 75  Error: Path/file access error.";
  auto objectIs = [](const std::string& want) {
    // Captures the text by value: the check runs long after the argument it was made from is gone.
    return [want](int s) {
      EXPECT_EQ(ObjectName[s], want);
      // OneSpectrum puts OBJECT last, so the highest card number must hold it. This fails if cards
      // were lost or counted twice.
      EXPECT_EQ(HeaderKey[s][HeaderCardCount[s]], "OBJECT");
      EXPECT_EQ(NAxis1[s], 2);
      EXPECT_EQ(s == 0 ? Frame2D[1][1] : Spec[s][1], 3);
      EXPECT_EQ(s == 0 ? Frame2D[1][2] : Spec[s][2], -4);
    };
  };
  // A header that would run past the store, with its END card beyond the blocks kept.
  auto longHeader = [](int cards) {
    // The number of cards does not include END, which FitsBytes adds.
    auto c = ImageCards(16, {2});
    while (static_cast<int>(c.size()) < cards) c.push_back(Card("COMMENT"));
    return FitsBytes(c, Be16(1) + Be16(2));
  };
  // SIMPLE, then megabytes of blank cards: no END anywhere.
  auto blanks = [](size_t megabytes) { return Card("SIMPLE  =                    T") + std::string(megabytes << 20, ' '); };
  // The OBJECT rows follow from dropping the first and last characters: 1 and a lone quote leave
  // nothing, and so do two quotes, while 'AB' leaves AB.
  const Malformed cases[] = {
      {"OBJECT = 1", 4, [](const TempDir& d) { return Named(d, "o.fits", OneSpectrum({ValueCard("OBJECT", "1")})); },
       "", objectIs("")},
      {"OBJECT = 1 in a frame", 0,
       [](const TempDir& d) { return Named(d, "o.fits", OneSpectrum({ValueCard("OBJECT", "1")})); }, "", objectIs("")},
      {"OBJECT of one quote", 1, [](const TempDir& d) { return Named(d, "o.fits", OneSpectrum({ValueCard("OBJECT", "'")})); },
       "", objectIs("")},
      {"OBJECT without a value", 2, [](const TempDir& d) { return Named(d, "o.fits", OneSpectrum({Card("OBJECT  =")})); },
       "", objectIs("")},
      {"OBJECT = ''", 4, [](const TempDir& d) { return Named(d, "o.fits", OneSpectrum({ValueCard("OBJECT", "''")})); },
       "", objectIs("")},
      {"OBJECT = 'AB'", 4, [](const TempDir& d) { return Named(d, "o.fits", OneSpectrum({ValueCard("OBJECT", "'AB'")})); },
       "", objectIs("AB")},
      {"link to a good file", 0,
       [](const TempDir& d) {
         std::filesystem::create_directory(d.File("real"));
         Named(d, "real/o.fits", OneSpectrum({ValueCard("OBJECT", "'linked'")}));
         return Linked(d, "l.fits", "real/o.fits");
       },
       "", objectIs("linked")},
      {"END after 300 cards", 0, [&](const TempDir& d) { return Named(d, "h.fits", longHeader(300)); },
       "Error: 9  Subscript out of range."},
      {"END in the last card of a long header", 4,
       [&](const TempDir& d) {
         std::string f = longHeader(2000);
         // Cut right after the three letters of END, so no data follow. The error is still 9 and
         // not 62: too many cards are noticed before missing data.
         return Named(d, "h.fits", f.substr(0, f.find("END ") + 3));
       },
       "Error: 9  Subscript out of range."},
      {"END not at a card boundary", 4,
       [](const TempDir& d) {
         std::string f = OneSpectrum({});
         // One blank moves END from byte 320 to 321, so no card starts with it any more.
         f.insert(f.find("END "), " ");
         return Named(d, "e.fits", f);
       },
       notFits},
      {"carriage return in the second block", 0,
       [&](const TempDir& d) {
         std::string f = longHeader(60);
         // Byte 3280 is in the second block and before END at byte 4800, so looking at the first
         // block alone would miss it.
         f[2880 + 400] = '\r';
         return Named(d, "cr.fits", f);
       },
       notFits},
      {"header ends in END without its blanks", 4,
       [](const TempDir& d) {
         std::string f = OneSpectrum({});
         // The same cut as in the long header, but here the four cards are acceptable, so the
         // reader gets as far as the missing data and gives error 62.
         return Named(d, "short.fits", f.substr(0, f.find("END ") + 3));
       },
       "Error: 62  Error: Input past end of file."},
      {"a text file picked by mistake", 0,
       [](const TempDir& d) {
         std::string text;
         for (int i = 0; i < 20000; ++i) text += "line " + std::to_string(i) + " of some notes\n";
         return Named(d, "notes.fits", text);
       },
       notFits},
      {"24 MB of blank cards without END", 0, [&](const TempDir& d) { return Named(d, "blank.fits", blanks(24)); },
       notFits},
      {"a FIFO", 0,
       [](const TempDir& d) {
         ::mkfifo(d.File("fifo.fits").c_str(), 0600);
         // Opening a FIFO for reading normally waits until someone opens it for writing, which
         // nobody does here. The reader has to turn it down without such a wait.
         return std::string("fifo.fits");
       },
       notAFile},
      {"a FIFO as a spectrum", 4,
       [](const TempDir& d) {
         ::mkfifo(d.File("fifo.fits").c_str(), 0600);
         return std::string("fifo.fits");
       },
       notAFile},
      {"/dev/zero through a link", 0, [](const TempDir& d) { return Linked(d, "zero.fits", "/dev/zero"); }, notAFile},
      {"/dev/null through a link", 1, [](const TempDir& d) { return Linked(d, "null.fits", "/dev/null"); }, notAFile},
      {"a folder", 4,
       [](const TempDir& d) {
         std::filesystem::create_directory(d.File("folder.fits"));
         return std::string("folder.fits");
       },
       notAFile},
  };
  // A good file first in every slot, so that a refusal has something to keep.
  auto good = ImageCards(-32, {3, 1});
  good.push_back(ValueCard("OBJECT", "'old'"));
  Put("good.fits", FitsBytes(good, BeFloat(1) + BeFloat(2) + BeFloat(3)));
  // The file has two axes but a single row, so both readers accept it and one file serves all four
  // slots.
  for (int16_t s : {0, 1, 2, 4}) {
    if (s == 0) Read2D("good.fits"); else Read1D(s, "good.fits");
  }
  ASSERT_TRUE(port.messages.empty()) << port.messages[0];

  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh folder per case, because the cases reuse names such as o.fits and fifo.fits, and
    // making a folder, a link or a FIFO fails where the name is taken.
    TempDir files(false);
    DataPath = files.path();
    const std::string name = c.make(files);
    SlotFileName[c.slot] = name;
    SlotState before = CaptureSlot(c.slot);
    port.messages.clear();
    port.events.clear();
    int16_t slot = c.slot;
    alarm(60);  // a read that blocks ends the test program instead of hanging it
    if (slot == 0) ReadFits2D(); else ReadFits1D(slot);
    // Cancels the pending alarm, which would otherwise end the program during a later case.
    alarm(0);
    EXPECT_FALSE(port.busy);
    if (c.message.empty()) {
      ASSERT_TRUE(port.messages.empty()) << port.messages[0];
      if (c.check) c.check(c.slot);
    } else {
      EXPECT_EQ(port.messages, std::vector<std::string>{c.message});
      EXPECT_EQ(FirstDifference(before, CaptureSlot(c.slot)), "");
      EXPECT_EQ(port.events.size(), 3u);  // busy, normal, the message
    }
    // The reader made the case's folder the current directory. Both the path and the directory go
    // back before that folder's object is destroyed at the end of the pass.
    DataPath = dir.path();
    ChangeDirectory(dir.path());
  }
}

// The file exists and is good, so the first call is stopped by the empty DataPath alone and the
// second by the empty name alone. Not even the busy cursor may appear.
TEST_F(FitsRead, NothingHappensWithoutAFolderOrAName) {
  Put("a.fits", FitsBytes(ImageCards(16, {1}), Be16(1)));
  SlotFileName[0] = "a.fits";
  DataPath.clear();
  ReadFits2D();
  int16_t slot = 4;
  DataPath = dir.path();
  SlotFileName[4].clear();
  ReadFits1D(slot);
  EXPECT_TRUE(port.events.empty());
  EXPECT_EQ(HeaderCardCount[0], 0);
}

TEST_F(FitsRead, FrameUpdatesTheMainWindowAndResetsTheColumnWindow) {
  struct {
    const char* card;
    // Whether Command1 is enabled after the load. Either an OVERSCAN or a TRIM card disables it
    // and sets Trimmed.
    bool snip;
  } cases[] = {{nullptr, true}, {"OVERSCAN= '[1:20,*]'", false}, {"TRIM    = 'done'", false}};
  // Read once before the loop; the check at the end of each pass expects exactly one step per
  // frame loaded.
  uint32_t generation = FrameGeneration;
  for (const auto& c : cases) {
    auto cards = ImageCards(16, {2, 2});
    cards.push_back(ValueCard("OBJECT", "'M 31'"));
    if (c.card) cards.push_back(Card(c.card));
    Put("f.fits", FitsBytes(cards, Be16(-5) + Be16(7) + Be16(-2) + Be16(3)));
    // The new frame is 2 x 2, so this sample and the next lie just outside it, in the third column
    // and the third row.
    Frame2D[1][3] = 99;
    Frame2D[3][1] = 98;
    // This and the next two lines are reset by a new frame, but the fixed upper limit after them
    // is kept.
    ApertureState = -1;
    BgClicks = 4;
    BgFitted = kTrue;
    ColFixedYMax = 55;
    port.events.clear();
    Read2D("f.fits");
    ASSERT_TRUE(port.messages.empty()) << port.messages[0];
    const std::vector<std::string> want = {
        "Busy",
        "Caption frmMain Tolmek.  File:  f.fits     Object:  M 31",
        std::string(c.snip ? "Enable" : "Disable") + " frmMain.Command1",
        "Normal",
        "Enable frmMain.Command2",
        "Enable frmMain.Command4",
        "Enable frmMain.Command3",
        "Text frmMain.Label43 f.fits",
        "Text frmMain.Label44 M 31",
        "Text frmMain.Label24 ",
        "Text frmMain.Label25 ",
        "Text frmMain.Label26 ",
        "Text frmMain.Label27 ",
    };
    // The whole list is compared, so the order counts too: the caption and Command1 come before
    // the cursor is back to normal, the other controls after it.
    EXPECT_EQ(port.events, want);
    EXPECT_EQ(Trimmed, c.snip ? kFalse : kTrue);
    EXPECT_EQ(Frame2D[1][1], -5);
    EXPECT_EQ(Frame2D[1][2], 7);
    // The first index is the row and the second the column, so the third sample of the file starts
    // row 2.
    EXPECT_EQ(Frame2D[2][1], -2);
    EXPECT_EQ(Frame2D[2][2], 3);
    EXPECT_EQ(Frame2D[1][3], 99);  // beyond the new frame: kept
    EXPECT_EQ(Frame2D[3][1], 98);
    EXPECT_EQ(Frame2DMax, 7);
    EXPECT_EQ(ColFixedYMax, 55);
    EXPECT_EQ(ApertureState, 0);
    EXPECT_EQ(BgClicks, 0);
    EXPECT_EQ(BgFitted, kFalse);
    EXPECT_EQ(FrameGeneration, ++generation);
  }
  // A frame of samples all below -99999 keeps the starting maximum.
  Put("low.fits", FitsBytes(ImageCards(-32, {1, 1}), BeFloat(-1e6f)));
  // The search for the maximum starts from -99999 and takes larger samples only, so -1000000 never
  // replaces it.
  Read2D("low.fits");
  EXPECT_EQ(Frame2DMax, -99999);
}

// Fills a slot with the remains of an earlier spectrum, loads a new one and checks which remains
// are cleared, which stay, and which controls change in what order.
TEST_F(FitsRead, SpectrumUpdatesItsSlotsControlsAndClearsTheArcsIdentifications) {
  struct {
    int16_t slot;
    std::vector<std::string> want;
  } cases[] = {
      // An arc's difference fit goes with its old lines: every "DONE!" of it is blanked and the
      // difference window redraws; a new object cannot be saved as calibrated.
      {1,
       {"Busy", "Normal", "Enable frmMain.Command7", "Text frmMain.Label29 s.fits", "Text frmMain.Label39 Arc",
        "Text frmPlot_Arc1.Label16 ", "Text frmPlot_WL_Diff1.Label13 ", "Text frmMain.Label31 ",
        "Replot frmPlot_WL_Diff1"}},
      {2,
       {"Busy", "Normal", "Enable frmMain.Command14", "Text frmMain.Label30 s.fits", "Text frmMain.Label40 Arc",
        "Text frmPlot_Arc2.Label16 ", "Text frmPlot_WL_Diff2.Label13 ", "Text frmMain.Label32 ",
        "Replot frmPlot_WL_Diff2"}},
      {4,
       {"Busy", "Normal", "Enable frmMain.Command10", "Text frmMain.Label33 s.fits", "Text frmMain.Label36 Arc",
        "Text frmMain.Label35 ", "Disable frmMain.Command15"}},
  };
  // OBJECT is card 5, CD1_1 card 6 and CRVAL1 card 7, the numbers checked below.
  auto cards = ImageCards(16, {3});
  cards.push_back(ValueCard("OBJECT", "'Arc'"));
  cards.push_back(ValueCard("CD1_1", "0.5"));
  cards.push_back(ValueCard("CRVAL1", "4000."));
  Put("s.fits", FitsBytes(cards, Be16(4) + Be16(-1) + Be16(9)));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.slot);
    const int s = c.slot;
    // The peak arrays are cleared over this old length and not over the new one of 3, so element 2
    // must go and element 3 must stay.
    NAxis1[s] = 2;  // the previous spectrum's length
    // One beyond the three new samples, so it must survive the load.
    Spec[s][4] = 42;
    NLines[s] = 7;
    // The peaks, the mask and the fits are set and checked for slots 1 and 2 only.
    if (s != 4) {
      PeakCentroid[s][2] = 1;
      PeakCentroidErr[s][2] = 1;
      PeakWL[s][2] = 1;
      PeakCentroid[s][3] = 2;  // beyond the previous length: not cleared
      MaskApplied[s] = kTrue;
      WLFitDone[s] = kTrue;
      LineWL[s][1] = 5000;
      LinSlope[s] = 1.5;
      LinIntercept[s] = 4000;
      LinRMS[s] = 0.2;
      // The power in use is 3, but a coefficient of power 4 is set as well: the load must clear
      // the polynomials of both, not just the current one.
      WLDiffFitPower[s] = 3;
      WLDiffCoef3_1[s] = 0.5;
      WLDiffCoef4_0[s] = 2;
    }
    port.events.clear();
    Read1D(c.slot, "s.fits");
    EXPECT_EQ(port.events, c.want);
    EXPECT_EQ(Spec[s][1], 4);
    EXPECT_EQ(Spec[s][3], 9);
    EXPECT_EQ(Spec[s][4], 42);
    EXPECT_EQ(SlotDataMin[s], -1);
    EXPECT_EQ(SlotDataMax[s], 9);
    EXPECT_EQ(Cd11Card[s], 6);
    EXPECT_EQ(Crval1Card[s], 7);
    EXPECT_EQ(NLines[s], 0);
    if (s != 4) {
      EXPECT_EQ(PeakCentroid[s][2], 0);
      EXPECT_EQ(PeakCentroidErr[s][2], 0);
      EXPECT_EQ(PeakWL[s][2], 0);
      EXPECT_EQ(PeakCentroid[s][3], 2);
      EXPECT_EQ(MaskApplied[s], kFalse);
      EXPECT_EQ(WLFitDone[s], kFalse);
      EXPECT_EQ(LineWL[s][1], 5000);  // the line lists stay
      EXPECT_EQ(LinSlope[s], 0);      // a fit to the previous arc does not
      EXPECT_EQ(LinIntercept[s], 0);
      EXPECT_EQ(LinRMS[s], 0);
      EXPECT_EQ(WLDiffCoef3_1[s], 0);  // and neither does its difference polynomial
      EXPECT_EQ(WLDiffCoef4_0[s], 0);
    }
  }
  // The 2-D reader does not look for a wavelength scale.
  Put("f.fits", FitsBytes(With(ImageCards(16, {1, 1}), ValueCard("CRVAL1", "1")), Be16(1)));
  // The card is there, yet its number stays 0 for the frame.
  Read2D("f.fits");
  EXPECT_EQ(Crval1Card[0], 0);
}

// Files written by astropy read back to the values numpy holds for them.
TEST_F(FitsRead, ReadsFilesThatAstropyWrote) {
  REQUIRE_PYTHON("numpy", "astropy");
  // Each file gives one line of output: name, reader, DAO flag, number of cards before END, then
  // the expected samples as the integers of their 64-bit patterns, so that no decimal rounding
  // comes between numpy and the comparison. In twobitpix the four 16-bit samples and eight bytes
  // of padding are read as four 32-bit ones: 00 01 00 02 is 65538, FF FF FF FE is -2, and the last
  // two are 0.
  const char* script = R"(
import sys, numpy as np
from astropy.io import fits
out = []
def save(name, data, reader, expect=None, fill=None, header=None, dao=False):
    hdu = fits.PrimaryHDU(data)
    hdu.header['OBJECT'] = 'Star ' + name
    for card in (header or []):
        hdu.header.append(card, bottom=True)
    while fill and len(hdu.header) < fill:
        hdu.header.append(('HISTORY', 'filler'), bottom=True)
    path = sys.argv[1] + '/' + name + '.fits'
    hdu.writeto(path, overwrite=True, output_verify='ignore')
    raw = open(path, 'rb').read()
    cards = next(i for i in range(0, len(raw), 80) if raw[i:i + 8] == b'END     ') // 80
    values = np.asarray(data if expect is None else expect, dtype=np.float64).ravel()
    out.append(' '.join([name, reader, '1' if dao else '0', str(cards)] + [str(b) for b in values.view(np.uint64)]))
rng = np.random.default_rng(5)
frame = rng.normal(1000, 400, (4, 5))
save('i16', frame.astype(np.int16), '2')
save('u16', (frame * 40).astype(np.uint16), '2')
save('i32', (frame * 1e6).astype(np.int32), '2')
save('f32', (frame / 3).astype(np.float32), '2')
save('f64', frame / 7, '2')
save('spectrum', np.linspace(-2.5, 7, 9).astype(np.float32), '4')
save('h35', np.arange(3, dtype=np.int16), '1', fill=35)
save('h36', np.arange(3, dtype=np.int16), '1', fill=36)
u = (frame * 50).astype(np.uint16)
save('dao', u.view(np.int16), '2', expect=u, dao=True)
# A later BITPIX card decides: the int16 samples are read as int32 ones, the padding included.
pair = np.array([1, 2, -1, -2], dtype=np.int16)
raw = pair.astype('>i2').tobytes() + bytes(8)
save('twobitpix', pair, '4', expect=np.frombuffer(raw, '>i4'), header=[('OBJECT', 'second'), ('BITPIX', 32)])
# Scaled files: the stored numbers with BSCALE and BZERO cards. The values are astropy's scaled
# data where they are whole numbers, and otherwise BSCALE * stored + BZERO in double precision,
# which astropy gives for 32-bit integers and doubles (it keeps 16-bit ones and singles in single).
def scaled(name, stored, reader, bscale, bzero, whole=False):
    hdr = fits.PrimaryHDU(stored).header
    hdr['OBJECT'] = 'Star ' + name
    if bscale is not None: hdr['BSCALE'] = bscale
    if bzero is not None: hdr['BZERO'] = bzero
    data = stored.astype(stored.dtype.newbyteorder('>')).tobytes()
    path = sys.argv[1] + '/' + name + '.fits'
    open(path, 'wb').write(hdr.tostring().encode() + data + bytes(-len(data) % 2880))
    with fits.open(path) as f:
        physical = f[0].data.astype(np.float64)
    with fits.open(path, do_not_scale_image_data=True) as f:
        assert np.array_equal(f[0].data, stored)
    values = np.float64(1 if bscale is None else bscale) * stored.astype(np.float64) + np.float64(bzero or 0)
    if whole or stored.dtype in (np.int32, np.float64):
        assert np.array_equal(values, physical), name
    values = values.ravel()
    raw = open(path, 'rb').read()
    cards = next(i for i in range(0, len(raw), 80) if raw[i:i + 8] == b'END     ') // 80
    out.append(' '.join([name, reader, '0', str(cards)] + [str(b) for b in values.view(np.uint64)]))
i16 = frame.astype(np.int16)
scaled('bzero1000', i16, '2', None, 1000, whole=True)
scaled('bzero-7', i16[0], '4', 1, -7, whole=True)
scaled('bscale2', i16, '2', 2, 32768, whole=True)
scaled('bscale0.1', i16, '2', 0.1, None)
scaled('u32', (frame * 1e6).astype(np.int32), '2', None, 2147483648)
scaled('i32scaled', (frame * 1e6).astype(np.int32), '2', 1.5e-3, -250.25)
scaled('f32scaled', (frame / 3).astype(np.float32), '2', 0.7, 12.5)
scaled('f64scaled', frame / 7, '2', None, None)
scaled('f64scaled2', (frame / 7)[1], '1', -3.25, 0.1)
print('\n'.join(out))
)";
  std::string out;
  ASSERT_EQ(RunPython(script, {dir.path()}, &out), 0);
  std::istringstream lines(out);
  std::string line;
  int files = 0;
  while (std::getline(lines, line)) {
    std::istringstream in(line);
    std::string name, reader, dao;
    int count = 0;
    in >> name >> reader >> dao >> count;
    SCOPED_TRACE(name);
    std::vector<double> want;
    // The samples are the rest of the line, as many as there are; the number is checked against
    // the axes further down.
    for (uint64_t bits; in >> bits;) want.push_back(std::bit_cast<double>(bits));
    port.messages.clear();
    LoadDAOFlag = dao == "1" ? kTrue : kFalse;
    int16_t slot = static_cast<int16_t>(std::stoi(reader));
    // In the script's output, 2 stands for the 2-D reader and not for slot 2; the values 1 and 4
    // are slots.
    if (slot == 2) {
      slot = 0;
      Read2D(name + ".fits");
    } else {
      Read1D(slot, name + ".fits");
    }
    ASSERT_TRUE(port.messages.empty()) << port.messages[0];
    EXPECT_EQ(HeaderCardCount[slot], count);
    // The reader keeps trailing blanks, and astropy pads strings to eight characters. The
    // comparison works because the names have at least three, which with "Star " makes eight; a
    // shorter name would come back with blanks.
    EXPECT_EQ(ObjectName[slot], "Star " + name);
    const int n1 = static_cast<int>(NAxis1[slot]);
    // Has to hold before the loop, which works out row and column from the length of a row.
    ASSERT_EQ(static_cast<size_t>(n1 * NAxis2[slot]), want.size());
    for (size_t k = 0; k < want.size(); ++k) {
      // The list runs along the rows, and the store counts from 1: with 5 columns, sample 7 is row
      // 2, column 3.
      double got = slot == 0 ? Frame2D[k / n1 + 1][k % n1 + 1] : Spec[slot][k + 1];
      ASSERT_EQ(Bits(got), Bits(want[k])) << "sample " << k << ": " << got << " vs " << want[k];
    }
    ++files;
  }
  // Ten files from save and nine from scaled. Without this count, a script that printed too little
  // would pass; it has to change when a file is added.
  EXPECT_EQ(files, 19);
}

}  // namespace
