// Reading and writing the largest frame the store holds (500 rows x 3000 columns), with our
// routines and with cfitsio, on the same files in the same run. A table of ours / cfitsio
// (medians of the repetitions) follows the benchmark output.

#include <benchmark/benchmark.h>
#include <fitsio.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "core/fits.h"
#include "core/port.h"
#include "core/store.h"
#include "base/errors.h"
#include "base/files.h"

namespace {

using namespace tolmek;

// One frame is 500 x 3000 = 1,500,000 samples. The input files, the in-memory copies and the read
// checks share these two sizes, so they must change together.
constexpr int kRows = 500, kCols = 3000;
// FITS BITPIX codes: a positive number is an integer of that many bits, a negative one a
// floating-point number.
constexpr int kReadTypes[] = {16, 32, -32, -64};
constexpr int kWriteTypes[] = {16, 32, -32};

// Any message from our routines means the run measured a refusal: stop it.
class FailingPort final : public UiPort {
 public:
  void Message(const std::string& text) override { last = text; }
  void SetBusy(bool) override {}
  void SetCaption(const std::string&, const std::string&) override {}
  void SetText(const std::string&, const std::string&, const std::string&) override {}
  void SetEnabled(const std::string&, const std::string&, bool) override {}
  // Keeps just the latest message and stays set until a benchmark clears it, so one check after a
  // timing loop notices a message from any iteration.
  std::string last;
};
FailingPort port;

// Set once in main, before the first file is written. Our routines reach it through DataPath,
// cfitsio through full paths.
std::string folder;
// Keyed by BITPIX and filled in main before any benchmark runs. The read checks compare against
// it, so it must hold exactly what the input files hold.
std::map<int, std::vector<double>> values;  // row-major, per type

std::string InputName(int type) { return "in" + std::to_string(type) + ".fits"; }
std::string InputPath(int type) { return folder + "/" + InputName(type); }

// The fixed seed gives each type the same noise on every run. Each value is first brought to
// something its file type can hold exactly, so the later checks can compare doubles with != and
// need no tolerance.
std::vector<double> MakeValues(int type) {
  std::mt19937 rng(42);
  std::normal_distribution<double> noise(1000, 300);
  std::vector<double> v(static_cast<size_t>(kRows) * kCols);
  for (auto& x : v) {
    double base = noise(rng);
    switch (type) {
      // Clamping comes before rounding. Both limits are whole numbers, so the rounded value still
      // fits 16 bits.
      case 16: x = std::nearbyint(std::clamp(base, -32768.0, 32767.0)); break;
      case 32: x = std::nearbyint(base * 1000); break;
      // The cast drops the digits that a 32-bit real cannot keep. Without it the double in memory
      // would differ from the one read back from the file.
      case -32: x = static_cast<float>(base / 7); break;
      default: x = base / 7; break;
    }
  }
  return v;
}

void CheckFits(int status) {
  if (status != 0) {
    char text[FLEN_STATUS];
    fits_get_errstatus(status, text);
    std::fprintf(stderr, "cfitsio: %s\n", text);
    std::exit(1);
  }
}

// cfitsio calls do nothing once status is non-zero, so an early failure passes down the chain and
// the single check at the end reports it.
void WriteWithCfitsio(const std::string& path, int type, const std::vector<double>& data) {
  fitsfile* f = nullptr;
  int status = 0;
  // FITS puts the fastest-varying axis first, so columns precede rows. This matches the row-major
  // order of the data.
  long axes[2] = {kCols, kRows};
  // The leading "!" tells cfitsio to replace an existing file. Without it, the second iteration of
  // the write benchmark would fail.
  fits_create_file(&f, ("!" + path).c_str(), &status);
  fits_create_img(f, type, 2, axes, &status);
  fits_write_img(f, TDOUBLE, 1, static_cast<LONGLONG>(data.size()), const_cast<double*>(data.data()), &status);
  fits_close_file(f, &status);
  CheckFits(status);
}

void ReadOurs(benchmark::State& state, int type) {
  DataPath = folder;
  for (auto _ : state) {
    SlotFileName[0] = InputName(type);
    ReadFits2D();
    benchmark::ClobberMemory();
  }
  if (!port.last.empty()) state.SkipWithError(port.last.c_str());
  // Frame2D counts rows and columns from 1, so [500][3000] is the last sample, the counterpart of
  // back() in the vector.
  if (Frame2D[kRows][kCols] != values[type].back()) state.SkipWithError("wrong last sample");
}

void ReadCfitsio(benchmark::State& state, int type) {
  std::vector<double> out(static_cast<size_t>(kRows) * kCols);
  for (auto _ : state) {
    // Opening and closing are timed too, since ReadFits2D also starts from a file name.
    fitsfile* f = nullptr;
    int status = 0, anynull = 0;
    fits_open_file(&f, InputPath(type).c_str(), READONLY, &status);
    fits_read_img(f, TDOUBLE, 1, static_cast<LONGLONG>(out.size()), nullptr, out.data(), &anynull, &status);
    fits_close_file(f, &status);
    CheckFits(status);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  if (out.back() != values[type].back()) state.SkipWithError("wrong last sample");
}

void WriteOurs(benchmark::State& state, int type) {
  DataPath = folder;
  SlotFileName[0] = InputName(type);
  // This untimed read puts the frame to be written into memory. The slot is then renamed inside
  // the loop, so the output goes to a separate file and the input stays intact for other
  // benchmarks.
  ReadFits2D();
  SaveBitPix[0] = static_cast<int16_t>(type);
  for (auto _ : state) {
    SlotFileName[0] = "ours" + std::to_string(type) + ".fits";
    WriteFits2D();
  }
  if (!port.last.empty()) state.SkipWithError(port.last.c_str());
}

// A file of about 50 MB picked by mistake, with no END card (SIMPLE, then blank cards: the whole
// file is searched before it is refused), against a normal FITS file of exactly the same size:
// the largest 64-bit frame, followed by an extension that makes up the size.
constexpr long kLargeBytes = 50L << 20;
const char* const kNoEndName = "noend.fits";
const char* const kSameSizeName = "samesize.fits";
const char* const kNotFits = "This is not a fits file!  Please try again.";

// Needs values[-64] to be filled. Returns the size found on disk, because FITS pads each header
// and data part to whole blocks of 2880 bytes and the total differs a little from kLargeBytes.
long WriteSameSizeFile() {
  const std::string path = folder + "/" + kSameSizeName;
  fitsfile* f = nullptr;
  int status = 0;
  long axes[2] = {kCols, kRows};
  fits_create_file(&f, ("!" + path).c_str(), &status);
  fits_create_img(f, DOUBLE_IMG, 2, axes, &status);
  fits_write_img(f, TDOUBLE, 1, static_cast<LONGLONG>(values[-64].size()), values[-64].data(), &status);
  // Takes off one header block, the frame's data and two more blocks: 52,428,800 - 5,760 -
  // 12,000,000 - 2,880 = 40,420,160 bytes for the extension.
  long rest[1] = {kLargeBytes - 2 * 2880 - static_cast<long>(values[-64].size()) * 8 - 2880};
  fits_create_img(f, BYTE_IMG, 1, rest, &status);
  std::vector<unsigned char> zeros(static_cast<size_t>(rest[0]), 0);
  fits_write_img(f, TBYTE, 1, static_cast<LONGLONG>(zeros.size()), zeros.data(), &status);
  fits_close_file(f, &status);
  CheckFits(status);
  return static_cast<long>(std::filesystem::file_size(path));
}

void WriteNoEndFile(long size) {
  std::string bytes(static_cast<size_t>(size), ' ');
  // Copies exactly 30 characters and leaves out the terminating zero, so everything after the T
  // stays blank.
  std::memcpy(bytes.data(), "SIMPLE  =                    T", 30);
  if (ReplaceFile(folder + "/" + kNoEndName, bytes) != 0) std::exit(1);
}

void ReadNoEnd(benchmark::State& state) {
  DataPath = folder;
  for (auto _ : state) {
    // Cleared in each iteration, so the check below sees the outcome of the last read and not an
    // older refusal.
    port.last.clear();
    SlotFileName[0] = kNoEndName;
    ReadFits2D();
  }
  if (port.last != kNotFits) state.SkipWithError(("not refused as it should be: " + port.last).c_str());
  // The refusal was expected here. Left in place, it would make a later benchmark that wants an
  // empty message report an error.
  port.last.clear();
}

void ReadSameSize(benchmark::State& state) {
  DataPath = folder;
  port.last.clear();
  for (auto _ : state) {
    SlotFileName[0] = kSameSizeName;
    ReadFits2D();
    benchmark::ClobberMemory();
  }
  if (!port.last.empty()) state.SkipWithError(port.last.c_str());
  if (Frame2D[kRows][kCols] != values[-64].back()) state.SkipWithError("wrong last sample");
}

// Every byte of the file without END, read into memory: the floor for any reader of it.
void ReadNoEndWhole(benchmark::State& state) {
  std::string bytes;
  for (auto _ : state) {
    if (ReadWholeFile(folder + "/" + kNoEndName, bytes) != 0) state.SkipWithError("read failed");
    benchmark::DoNotOptimize(bytes.data());
  }
}

void WriteCfitsio(benchmark::State& state, int type) {
  const std::string path = folder + "/cfitsio" + std::to_string(type) + ".fits";
  for (auto _ : state) WriteWithCfitsio(path, type, values[type]);
}

// Keeps the medians of the repetitions for the table.
class Collector : public benchmark::ConsoleReporter {
 public:
  // Keyed by the name given at registration, such as "read/16/ours", without the suffixes the
  // library adds for repetitions and real time. main looks the medians up by that same name.
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& r : runs)
      if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
        medians[r.run_name.function_name] = r.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> medians;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // The error texts and the port must be in place before the first call of our routines, because
  // the benchmarks judge success by the messages that arrive at the port.
  FillErrorText();
  SetUi(&port);
  std::string base = (std::filesystem::temp_directory_path() / "tolmek-bench-XXXXXX").string();
  // mkdtemp replaces the six X in the string itself, so base holds the real folder name
  // afterwards.
  if (mkdtemp(base.data()) == nullptr) return 1;
  folder = base;

  for (int type : kReadTypes) {
    values[type] = MakeValues(type);
    WriteWithCfitsio(InputPath(type), type, values[type]);
  }
  auto name = [](const char* op, int type, const char* who) {
    return std::string(op) + "/" + std::to_string(type) + "/" + who;
  };
  auto configure = [](benchmark::internal::Benchmark* b) {
    // Real time includes waiting for the disk, which processor time would miss. The seven
    // repetitions supply the median that Collector keeps.
    b->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(7)->ReportAggregatesOnly(true);
  };
  for (int type : kReadTypes) {
    configure(benchmark::RegisterBenchmark(name("read", type, "ours").c_str(), ReadOurs, type));
    configure(benchmark::RegisterBenchmark(name("read", type, "cfitsio").c_str(), ReadCfitsio, type));
  }
  for (int type : kWriteTypes) {
    configure(benchmark::RegisterBenchmark(name("write", type, "ours").c_str(), WriteOurs, type));
    configure(benchmark::RegisterBenchmark(name("write", type, "cfitsio").c_str(), WriteCfitsio, type));
  }
  // The order matters: the size measured on the first file sets the length of the second.
  const long largeSize = WriteSameSizeFile();
  WriteNoEndFile(largeSize);
  configure(benchmark::RegisterBenchmark("large/noend/ours", ReadNoEnd));
  configure(benchmark::RegisterBenchmark("large/samesize/ours", ReadSameSize));
  configure(benchmark::RegisterBenchmark("large/noend/whole-file", ReadNoEndWhole));

  Collector reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);

  std::printf("\n%-8s %6s %12s %12s %8s\n", "op", "BITPIX", "ours ms", "cfitsio ms", "ratio");
  bool met = true;
  auto row = [&](const char* op, int type) {
    auto a = reporter.medians.find(name(op, type, "ours"));
    auto b = reporter.medians.find(name(op, type, "cfitsio"));
    // A benchmark left out by a filter or stopped by an error has no median, so its row is
    // skipped.
    if (a == reporter.medians.end() || b == reporter.medians.end()) return;
    // Below 1 means ours is faster: 1.5 ms against 2.0 ms gives 0.750.
    double ratio = a->second / b->second;
    met = met && ratio <= 1.0;
    std::printf("%-8s %6d %12.3f %12.3f %8.3f\n", op, type, a->second, b->second, ratio);
  };
  for (int type : kReadTypes) row("read", type);
  for (int type : kWriteTypes) row("write", type);
  std::printf("%s\n", met ? "ours / cfitsio <= 1.0 for every type" : "ours / cfitsio above 1.0 for some type");

  // The header without END is searched in one pass: its refusal costs about what reading the
  // file's bytes costs, and is of the order of a normal read of a file of the same size.
  auto median = [&](const char* n) {
    auto it = reporter.medians.find(n);
    // -1 marks a missing median. The "> 0" tests below then print a ratio of 0 instead of dividing
    // by it.
    return it == reporter.medians.end() ? -1.0 : it->second;
  };
  const double noEnd = median("large/noend/ours"), sameSize = median("large/samesize/ours"),
               whole = median("large/noend/whole-file");
  std::printf("\n%.1f MB files                                ms     ratio\n", largeSize / 1048576.0);
  std::printf("%-40s %9.3f\n", "ReadFits2D, header without END (refused)", noEnd);
  std::printf("%-40s %9.3f %9.3f\n", "ReadFits2D, normal file of the same size", sameSize, sameSize > 0 ? noEnd / sameSize : 0.0);
  std::printf("%-40s %9.3f %9.3f\n", "every byte of the file without END read", whole, whole > 0 ? noEnd / whole : 0.0);

  // With an error code, remove_all does not throw for a file it cannot delete, and the program
  // still ends normally.
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  benchmark::Shutdown();
  return 0;
}
