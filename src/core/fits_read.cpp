// The FITS readers. The whole file is read at once and parsed into temporaries; the slot is
// written only after every check has passed, so a refused or failed read changes nothing in it.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "core/fits.h"
#include "core/fits_cards.h"
#include "core/fits_samples.h"
#include "core/frame_extent.h"
#include "core/arc_state.h"
#include "core/port.h"
#include "core/store.h"
#include "base/convert.h"
#include "base/errors.h"
#include "base/files.h"

namespace tolmek {

namespace {

using fits::SampleKind;

constexpr const char* kNotFits = "This is not a fits file!  Please try again.";
constexpr const char* kNo8Bit =
    "Sorry, this program does not support 8-bit integer data.  Convert to 16-bit unsigned.";
constexpr const char* kNoBitPix = "Sorry, this file has no BITPIX card.  Please try again.";
constexpr const char* kNoData = "Sorry, this file holds no image data.  Please try again.";
constexpr const char* kNot1D = "Hey, this is not a 1-D file!  Please try again.";
constexpr const char* kBadScale = "Sorry, this file's BSCALE is 0 or not a finite number.  Please try again.";

// Why a read stopped: a refusal with its own text, or a run-time error number.
struct Stop {
  std::string message;
  int error = 0;
  bool ok() const { return message.empty() && error == 0; }
  static Stop Refuse(std::string text) { return {std::move(text), 0}; }
  static Stop Error(int number) { return {{}, number}; }
};

// Everything a header gives, before it is committed to a slot. Card vectors are 1-based.
struct ParsedHeader {
  int count = 0;
  std::vector<std::string> card, key, value, comment;
  double naxis = 0, naxis1 = 0, naxis2 = 1, naxis3 = 1, bitpix = 0, bzero = 0, bscale = 1;
  std::string object;
  int16_t naxisCard = 0, naxis1Card = 0, naxis2Card = 0, naxis3Card = 0, bitpixCard = 0;
  int16_t bzeroCard = 0, overscanCard = 0, trimCard = 0, crval1Card = 0, cd11Card = 0;
  bool trimmed = false;
  int16_t dataType = 0;
};

// `file` holds the header text from its start (at least its first 201 cards, when it has so
// many); `count` is the number of cards before its END card, -1 when it has none.
Stop ParseHeader(std::string_view file, int count, bool oneD, ParsedHeader& h) {
  if (count < 0) return Stop::Refuse(kNotFits);
  if (count == 0 || fits::CardKeyword(file.substr(0, fits::kCardLength)) != "SIMPLE")
    return Stop::Refuse(kNotFits);
  if (count > kMaxCards) return Stop::Error(kErrSubscript);

  h.count = count;
  h.card.resize(static_cast<size_t>(count) + 1);
  h.key.resize(h.card.size());
  h.value.resize(h.card.size());
  h.comment.resize(h.card.size());
  for (int k = 1; k <= count; ++k) {
    std::string_view c = file.substr(static_cast<size_t>(k - 1) * fits::kCardLength, fits::kCardLength);
    h.card[k].assign(c);
    h.key[k].assign(fits::CardKeyword(c));
    fits::SplitCard(c, h.value[k], h.comment[k]);
  }

  // The last BITPIX counts; of every other keyword the first.
  auto first = [&](std::string_view key) -> int16_t {
    for (int k = 1; k <= count; ++k)
      if (h.key[k] == key) return static_cast<int16_t>(k);
    return 0;
  };
  for (int k = 1; k <= count; ++k)
    if (h.key[k] == "BITPIX") h.bitpixCard = static_cast<int16_t>(k);
  if (h.bitpixCard == 0) return Stop::Refuse(kNoBitPix);
  h.bitpix = Val(h.value[h.bitpixCard]);
  if (h.bitpix == 8) return Stop::Refuse(kNo8Bit);
  if (h.bitpix != 16 && h.bitpix != 32 && h.bitpix != -32 && h.bitpix != -64)
    return Stop::Refuse("Sorry, this program does not support BITPIX = " + TrimmedTextForm(h.bitpix) +
                        ".  Convert to 16-bit or 32-bit integer or 32-bit real.");
  h.dataType = CInt(h.bitpix);

  if ((h.bzeroCard = first("BZERO"))) h.bzero = Val(h.value[h.bzeroCard]);
  if (h.bzero == 32768 && h.bitpix == 16) h.dataType = kUInt16;

  if ((h.naxisCard = first("NAXIS"))) h.naxis = Val(h.value[h.naxisCard]);
  if ((h.naxis1Card = first("NAXIS1"))) h.naxis1 = Val(h.value[h.naxis1Card]);
  if ((h.naxis2Card = first("NAXIS2"))) h.naxis2 = Val(h.value[h.naxis2Card]);
  if (oneD && h.naxis2 > 1) return Stop::Refuse(kNot1D);
  if (h.naxis < 1 || h.naxis1 < 1 || h.naxis2 < 1) return Stop::Refuse(kNoData);

  if ((h.naxis3Card = first("NAXIS3"))) h.naxis3 = Val(h.value[h.naxis3Card]);
  if (int16_t k = first("BSCALE")) h.bscale = Val(h.value[k]);
  // No scale of 0 can be undone, and none that is not finite gives numbers.
  if (h.bscale == 0 || !std::isfinite(h.bscale)) return Stop::Refuse(kBadScale);
  if (int16_t k = first("OBJECT")) {
    const std::string& v = h.value[k];
    // Without its quotes; a value too short to have two (OBJECT = 1, a valid card) names none.
    if (v.size() >= 2) h.object = v.substr(1, v.size() - 2);
  }
  if ((h.overscanCard = first("OVERSCAN"))) h.trimmed = true;
  if ((h.trimCard = first("TRIM"))) h.trimmed = true;
  if (oneD) {
    h.crval1Card = first("CRVAL1");
    h.cd11Card = first("CD1_1");
  }
  return {};
}

// An axis length as the loops take it: a 16-bit integer, or overflow.
bool AxisLength(double value, int& n) {
  double r = RoundHalfEven(value);
  if (!(r >= -32768 && r <= 32767)) return false;
  n = CInt(r);
  return true;
}

// A FITS file open for reading. The header is read block by block up to its END card; the
// samples are then streamed through a small buffer that stays in the processor's cache, so a
// large frame is read in one pass without ever holding the file in memory.
class FitsInput {
 public:
  ~FitsInput() {
    if (fd_ >= 0) ::close(fd_);
  }
  // Refuses anything but a regular file before opening it (error 75), and never blocks.
  int Open(const std::string& path) {
    path_ = path;
    if (int e = OpenRegularFile(path, &fd_)) return e;
    struct stat st;
    if (fstat(fd_, &st) != 0) return ErrorNumberFromErrno(errno, path);
    size_ = st.st_size > 0 ? static_cast<uint64_t>(st.st_size) : 0;
    return 0;
  }
  uint64_t Size() const { return size_; }

  // Reads the header text up to its END card, a carriage return, or the end of the file, and
  // sets *endCard to the number of cards before the END card (-1 when there is none). Each
  // block is looked at once, as it is read, so a file without END costs one pass over it;
  // `text` keeps only the first blocks, enough for the store and the card that overflows it.
  int ReadHeaderText(std::string& text, int* endCard) {
    static_assert(fits::kBlockLength % fits::kCardLength == 0, "blocks hold whole cards");
    constexpr size_t kCardsPerBlock = fits::kBlockLength / fits::kCardLength;
    constexpr size_t kKeptBytes = ((kMaxCards + 1) / kCardsPerBlock + 1) * fits::kBlockLength;
    constexpr size_t kMostBlocks = sizeof buffer_ / fits::kBlockLength;
    text.clear();
    *endCard = -1;
    uint64_t at = 0;
    for (size_t blocks = 1;; blocks = std::min(2 * blocks, kMostBlocks)) {
      size_t got = 0;
      if (int e = ReadAt(at, buffer_, blocks * fits::kBlockLength, got)) return e;
      const std::string_view chunk(reinterpret_cast<const char*>(buffer_), got);
      if (text.size() < kKeptBytes) text.append(chunk.substr(0, kKeptBytes - text.size()));
      // Blocks start at card boundaries, so the cards of the chunk are the file's cards.
      for (size_t from = 0; from < got; from += fits::kBlockLength) {
        const std::string_view block = chunk.substr(from, fits::kBlockLength);
        const int k = fits::FindEndCard(block);
        if (k >= 0) {
          *endCard = static_cast<int>(std::min<uint64_t>((at + from) / fits::kCardLength + static_cast<uint64_t>(k),
                                                         static_cast<uint64_t>(INT32_MAX)));
          return 0;
        }
        if (block.find('\r') != std::string_view::npos) return 0;  // the text ends there
      }
      if (got < blocks * fits::kBlockLength) return 0;
      at += got;
    }
  }

  // Streams the samples [first, first + count) of width w that start at byte `offset` through
  // fn(bytes, n, index of the first); error 62 when the file ends before them.
  template <typename Fn>
  int Stream(uint64_t offset, size_t w, size_t count, Fn fn) {
    const size_t perChunk = sizeof buffer_ / w;
    for (size_t done = 0; done < count;) {
      size_t n = std::min(perChunk, count - done);
      size_t got = 0;
      if (int e = ReadAt(offset + done * w, buffer_, n * w, got)) return e;
      if (got < n * w) return kErrPastEnd;
      fn(buffer_, n, done);
      done += n;
    }
    return 0;
  }

 private:
  int ReadAt(uint64_t at, void* dst, size_t len, size_t& got) {
    got = 0;
    while (got < len) {
      ssize_t r = ::pread(fd_, static_cast<char*>(dst) + got, len - got, static_cast<off_t>(at + got));
      if (r < 0) {
        if (errno == EINTR) continue;
        return ErrorNumberFromErrno(errno, path_);
      }
      if (r == 0) break;
      got += static_cast<size_t>(r);
    }
    return 0;
  }

  std::string path_;
  int fd_ = -1;
  uint64_t size_ = 0;
  // Small enough to stay in the processor's cache; a multiple of every sample width.
  static inline unsigned char buffer_[1 << 18];
};

// Reads the samples in file order and hands each run that would be stored to `store`
// (bytes, count, index of the first). It stops at the first sample past the end of the file,
// 64-bit sample without a finite value, or sample beyond the frame or spectrum tables
// (`tableEnd` is the index of the first of those), whichever comes first.
template <typename Store>
Stop ReadSamples(FitsInput& in, int32_t offset, SampleKind kind, size_t total, size_t tableEnd, Store store) {
  const size_t w = static_cast<size_t>(fits::SampleBytes(kind));
  const uint64_t start = static_cast<uint64_t>(offset);
  size_t present = in.Size() > start ? static_cast<size_t>((in.Size() - start) / w) : 0;
  size_t pastEnd = std::min(present, total);
  size_t beyond = std::min(tableEnd, total);
  size_t overflow = total;
  // One sample beyond the tables is looked at: whether it is read, converted or stored decides
  // which error it gives.
  size_t scan = std::min(pastEnd, beyond == total ? total : beyond + 1);
  const size_t storable = std::min(pastEnd, beyond);
  int e = in.Stream(start, w, scan, [&](const unsigned char* bytes, size_t n, size_t first) {
    if (overflow < total) return;  // the read fails: nothing more to store
    if (kind == SampleKind::kReal64) {
      size_t at = fits::FirstOverflowReal64(bytes, n);
      if (at < n) {
        overflow = first + at;
        return;
      }
    }
    if (first < storable) store(bytes, std::min(n, storable - first), first);
  });
  if (e) return Stop::Error(e);  // 62 only when the file shrank while it was read
  // The same sample is read, then converted, then stored.
  if (pastEnd < total && pastEnd <= overflow && pastEnd <= beyond) return Stop::Error(kErrPastEnd);
  if (overflow < total && overflow <= beyond) return Stop::Error(kErrOverflow);
  if (beyond < total) return Stop::Error(kErrSubscript);
  return {};
}

SampleKind KindFor(const ParsedHeader& h) {
  if (h.bitpix == 32) return SampleKind::kInt32;
  if (h.bitpix == -32) return SampleKind::kReal32;
  if (h.bitpix == -64) return SampleKind::kReal64;
  return h.bzero == 32768 && h.bscale == 1 ? SampleKind::kInt16Offset : SampleKind::kInt16;
}

// Whether the decoded samples still need BSCALE * stored + BZERO: the unsigned offset is
// decoded exactly, and the DAO variant has its own decoding.
bool Scaled(const ParsedHeader& h, SampleKind kind) {
  if (kind == SampleKind::kUnsigned16 || kind == SampleKind::kInt16Offset) return false;
  return h.bscale != 1 || h.bzero != 0;
}

// Decodes a run of samples into dst, scaled as the header asks, and returns the largest.
double DecodeRun(SampleKind kind, bool scaled, const ParsedHeader& h, const unsigned char* src, size_t n,
                 double* dst) {
  const double top = fits::DecodeSamples(kind, src, n, dst);
  return scaled ? fits::ScaleSamples(dst, n, h.bscale, h.bzero) : top;
}

void CommitHeader(int slot, ParsedHeader& h) {
  for (int k = 1; k <= h.count; ++k) {
    HeaderCard[slot][k] = std::move(h.card[k]);
    HeaderKey[slot][k] = std::move(h.key[k]);
    HeaderValue[slot][k] = std::move(h.value[k]);
    HeaderComment[slot][k] = std::move(h.comment[k]);
  }
  HeaderCardCount[slot] = static_cast<int16_t>(h.count);
  HeaderBytes[slot] = fits::HeaderBytesFor(h.count);
  DataOffset[slot] = fits::DataOffsetFor(HeaderBytes[slot]);
  NAxis[slot] = h.naxis;
  NAxis1[slot] = h.naxis1;
  NAxis2[slot] = h.naxis2;
  NAxis3[slot] = h.naxis3;
  BitPix[slot] = h.bitpix;
  BZero[slot] = h.bzero;
  BScale[slot] = h.bscale;
  ObjectName[slot] = std::move(h.object);
  NAxisCard[slot] = h.naxisCard;
  NAxis1Card[slot] = h.naxis1Card;
  NAxis2Card[slot] = h.naxis2Card;
  NAxis3Card[slot] = h.naxis3Card;
  BitPixCard[slot] = h.bitpixCard;
  BZeroCard[slot] = h.bzeroCard;
  OverscanCard[slot] = h.overscanCard;
  TrimCard[slot] = h.trimCard;
  Crval1Card[slot] = h.crval1Card;
  Cd11Card[slot] = h.cd11Card;
  DataType[slot] = h.dataType;
  Trimmed = h.trimmed ? kTrue : kFalse;
}

// The file's path, fixed before the reader changes the current directory.
std::string FilePath(int slot) {
  std::string path = JoinPath(DataPath, SlotFileName[slot]);
  if (path.empty() || path[0] != '/') path = JoinPath(CurrentDirectory(), path);
  return path;
}

void Fail(const Stop& stop) {
  ui().SetBusy(false);
  ui().Message(stop.error ? FileErrorMessage(stop.error) : stop.message);
}

// Opens the slot's file and reads and checks its header; the busy pointer and the current
// directory change as the load asks, whatever the outcome.
Stop ReadHeader(int slot, bool oneD, FitsInput& in, ParsedHeader& h) {
  ui().SetBusy(true);
  std::string path = FilePath(slot);
  // A folder that cannot be entered cannot be read from either: the read below reports it.
  ChangeDirectory(DataPath);
  std::string text;
  int endCard = -1;
  int e = 0;
  try {
    e = in.Open(path);
    if (!e) e = in.ReadHeaderText(text, &endCard);
  } catch (const std::bad_alloc&) {
    e = kErrOutOfMemory;
  }
  if (e) return Stop::Error(e);
  return ParseHeader(text, endCard, oneD, h);
}

}  // namespace

bool ReadFits2D() {
  if (DataPath.empty() || SlotFileName[0].empty()) return false;
  FitsInput in;
  ParsedHeader h;
  Stop stop = ReadHeader(0, false, in, h);

  int n1 = 0, n2 = 0;
  SampleKind kind = SampleKind::kInt16;
  const int32_t offset = fits::DataOffsetFor(fits::HeaderBytesFor(h.count));
  if (stop.ok()) {
    // The DAO variant holds unsigned 16-bit samples whatever BITPIX says.
    kind = LoadDAOFlag && h.bzero < 0.00001 ? SampleKind::kUnsigned16 : KindFor(h);
    if (!AxisLength(h.naxis2, n2) || !AxisLength(h.naxis1, n1)) stop = Stop::Error(kErrOverflow);
  }
  // The samples go into the spare buffer; it becomes the frame only when the whole read succeeds.
  double (*spare)[kMaxCols + 1] = Frame2DSpare();
  double top = -99999;
  if (stop.ok()) {
    size_t total = static_cast<size_t>(n1) * static_cast<size_t>(n2);
    size_t tableEnd = n1 > kMaxCols ? kMaxCols : n2 > kMaxRows ? static_cast<size_t>(kMaxRows) * n1 : total;
    const size_t w = static_cast<size_t>(fits::SampleBytes(kind));
    const size_t cols = static_cast<size_t>(n1);
    const bool scaled = Scaled(h, kind);
    stop = ReadSamples(in, offset, kind, total, tableEnd, [&](const unsigned char* bytes, size_t n, size_t first) {
      // Runs of samples within one row at a time.
      for (size_t done = 0; done < n;) {
        size_t index = first + done;
        size_t row = index / cols, col = index % cols;
        size_t run = std::min(n - done, cols - col);
        double largest = DecodeRun(kind, scaled, h, bytes + done * w, run, &spare[row + 1][col + 1]);
        if (largest > top) top = largest;
        done += run;
      }
    });
  }
  if (!stop.ok()) {
    Fail(stop);
    return false;
  }

  // What the file does not cover keeps the previous frame's values.
  for (int j = 0; j <= kMaxRows; ++j) {
    const int from = j >= 1 && j <= n2 ? n1 + 1 : 0;
    std::copy(Frame2D[j] + from, Frame2D[j] + kMaxCols + 1, spare[j] + from);
    if (from > 0) spare[j][0] = Frame2D[j][0];
  }
  Frame2D = spare;
  CommitHeader(0, h);
  Frame2DMax = top;
  if (LoadDAOFlag) {
    BitPix[0] = 16;
    LoadDAOFlag = kFalse;
  }
  ++FrameGeneration;

  const std::string& name = SlotFileName[0];
  ui().SetCaption("frmMain", "Tolmek.  File:  " + name + "     Object:  " + ObjectName[0]);
  ui().SetEnabled("frmMain", "Command1", Trimmed == kFalse);
  ui().SetBusy(false);
  ui().SetEnabled("frmMain", "Command2", true);
  ui().SetEnabled("frmMain", "Command4", true);
  ui().SetEnabled("frmMain", "Command3", true);
  ui().SetText("frmMain", "Label43", name);
  ui().SetText("frmMain", "Label44", ObjectName[0]);
  for (const char* label : {"Label24", "Label25", "Label26", "Label27"}) ui().SetText("frmMain", label, "");
  // What was set up on the old frame no longer applies.
  ApertureState = 0;
  BgClicks = 0;
  BgFitted = kFalse;
  return true;
}

bool ReadFits1D(int16_t& slot) {
  struct Controls {
    const char* button;
    const char* fileLabel;
    const char* objectLabel;
    const char* statusLabel;
  };
  static const Controls kArc1 = {"Command7", "Label29", "Label39", "Label31"};
  static const Controls kArc2 = {"Command14", "Label30", "Label40", "Label32"};
  static const Controls kObject = {"Command10", "Label33", "Label36", "Label35"};
  const int s = slot;
  if (s != 1 && s != 2 && s != 4) return false;
  if (DataPath.empty() || SlotFileName[s].empty()) return false;
  const Controls& controls = s == 1 ? kArc1 : s == 2 ? kArc2 : kObject;

  FitsInput in;
  ParsedHeader h;
  Stop stop = ReadHeader(s, true, in, h);
  int n1 = 0;
  SampleKind kind = SampleKind::kInt16;
  const int32_t offset = fits::DataOffsetFor(fits::HeaderBytesFor(h.count));
  if (stop.ok()) {
    kind = KindFor(h);
    if (!AxisLength(h.naxis1, n1)) stop = Stop::Error(kErrOverflow);
  }
  // A spectrum is small: it is decoded into a temporary, so that nothing changes the slot
  // before the read has succeeded.
  double decoded[kMaxPixels];
  double largest = -HUGE_VAL;
  const bool scaled = Scaled(h, kind);
  if (stop.ok())
    stop = ReadSamples(in, offset, kind, static_cast<size_t>(n1), kMaxPixels,
                       [&](const unsigned char* bytes, size_t n, size_t first) {
                         double top = DecodeRun(kind, scaled, h, bytes, n, decoded + first);
                         if (top > largest) largest = top;
                       });
  if (!stop.ok()) {
    Fail(stop);
    return false;
  }

  if (s != 4) {
    // The identifications belonged to the previous spectrum.
    int previous = SlotPixels(s);
    std::fill(PeakCentroid[s] + 1, PeakCentroid[s] + 1 + previous, 0.0);
    std::fill(PeakCentroidErr[s] + 1, PeakCentroidErr[s] + 1 + previous, 0.0);
    std::fill(PeakWL[s] + 1, PeakWL[s] + 1 + previous, 0.0);
  }
  CommitHeader(s, h);
  double* out = &Spec[s][1];
  std::copy(decoded, decoded + n1, out);
  SlotDataMin[s] = fits::SmallestOf(out, static_cast<size_t>(n1), 99999);
  SlotDataMax[s] = largest > -99999 ? largest : -99999;

  ui().SetBusy(false);
  ui().SetEnabled("frmMain", controls.button, true);
  ui().SetText("frmMain", controls.fileLabel, SlotFileName[s]);
  ui().SetText("frmMain", controls.objectLabel, ObjectName[s]);
  NLines[s] = 0;
  if (s != 4) {
    MaskApplied[s] = kFalse;
    // A linear fit of the previous spectrum, and a difference fit made for it, do not describe
    // this one.
    LinIntercept[s] = LinSlope[s] = LinRMS[s] = 0;
    ClearDifferenceFit(s);  // blanks the step's status label with the fit's others
  } else {
    ui().SetText("frmMain", controls.statusLabel, "");
    // What "Save Calibrated Frame..." would save now is the uncorrected spectrum.
    ui().SetEnabled("frmMain", "Command15", false);
  }
  return true;
}

}  // namespace tolmek
