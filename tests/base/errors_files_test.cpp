#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <sys/resource.h>

#include "base/errors.h"
#include "base/files.h"
#include "support/tempdir.h"

#include <filesystem>

using namespace tolmek;
using namespace tolmek::test;

TEST(ErrorText, HoldsTheThirtyFourTexts) {
  FillErrorText();
  int filled = 0;
  for (const auto& t : ErrorText) filled += !t.empty();
  EXPECT_EQ(filled, 34);
  EXPECT_EQ(ErrorText[9], "Subscript out of range.");
  EXPECT_EQ(ErrorText[62], "Error: Input past end of file.");
  EXPECT_EQ(ErrorText[72], "Error: Disk media error");
  EXPECT_EQ(ErrorText[74], "Error: Rename across disks");
  EXPECT_EQ(ErrorText[730], "Error: Path access error.");
  EXPECT_EQ(ErrorText[5], "");
  EXPECT_EQ(FileErrorMessage(53), "Error: 53  Error: File not found.");
  EXPECT_EQ(FileErrorMessage(9), "Error: 9  Subscript out of range.");
  ClearErrorText();
  EXPECT_EQ(FileErrorMessage(6), "Error: 6  ");
}

TEST(ErrorNumbers, FromErrno) {
  TempDir dir;
  EXPECT_EQ(ErrorNumberFromErrno(ENOENT, dir.File("missing.fits")), 53);
  EXPECT_EQ(ErrorNumberFromErrno(ENOENT, dir.File("nofolder/missing.fits")), 76);
  EXPECT_EQ(ErrorNumberFromErrno(ENOTDIR, "x"), 76);
  EXPECT_EQ(ErrorNumberFromErrno(EACCES, "x"), 70);
  EXPECT_EQ(ErrorNumberFromErrno(EROFS, "x"), 70);
  EXPECT_EQ(ErrorNumberFromErrno(ENOSPC, "x"), 61);
  EXPECT_EQ(ErrorNumberFromErrno(EIO, "x"), 57);
  EXPECT_EQ(ErrorNumberFromErrno(EISDIR, "x"), 75);
}

TEST(Files, JoinPathKeepsNamesInsideTheFolder) {
  EXPECT_EQ(JoinPath("/data", "a.fits"), "/data/a.fits");
  EXPECT_EQ(JoinPath("/data/", "a.fits"), "/data/a.fits");
  EXPECT_EQ(JoinPath("/data", "/etc/passwd"), "/data//etc/passwd");
  EXPECT_EQ(JoinPath("", "a.fits"), "a.fits");
}

TEST(Files, ReplaceFileWritesExactlyAndLeavesNoTemporaries) {
  TempDir dir;
  WriteFile(dir.File("f.txt"), std::string(10000, 'x'));
  ASSERT_EQ(ReplaceFile(dir.File("f.txt"), "short"), 0);
  EXPECT_EQ(ReadFile(dir.File("f.txt")), "short");
  std::string back;
  ASSERT_EQ(ReadWholeFile(dir.File("f.txt"), back), 0);
  EXPECT_EQ(back, "short");
  int entries = 0;
  for (auto& e : std::filesystem::directory_iterator(dir.path())) entries += e.is_regular_file();
  EXPECT_EQ(entries, 1);
}

TEST(Files, FailuresGiveErrorNumbersAndKeepTheOldFile) {
  TempDir dir;
  std::string s;
  EXPECT_EQ(ReadWholeFile(dir.File("none"), s), 53);
  EXPECT_EQ(ReadWholeFile(dir.File("none/x"), s), 76);
  EXPECT_EQ(ReplaceFile(dir.File("none/x"), "abc"), 76);
  std::filesystem::create_directory(dir.File("sub"));
  EXPECT_NE(ReplaceFile(dir.File("sub"), "abc"), 0);
  EXPECT_TRUE(IsFolder(dir.File("sub")));
  EXPECT_EQ(ReadWholeFile(dir.File("sub"), s), 75);
}

TEST(Files, LargeFilesRoundTripAndAFullDiskKeepsTheOldFile) {
  TempDir dir;
  std::string big(300001, '\0');
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7);
  ASSERT_EQ(ReplaceFile(dir.File("big"), big), 0);
  std::string back;
  ASSERT_EQ(ReadWholeFile(dir.File("big"), back), 0);
  EXPECT_TRUE(back == big);

  // A file size limit stands in for a full disk: the space is asked for before any writing.
  struct rlimit old;
  getrlimit(RLIMIT_FSIZE, &old);
  struct rlimit small = old;
  small.rlim_cur = 100000;
  auto handler = signal(SIGXFSZ, SIG_IGN);
  setrlimit(RLIMIT_FSIZE, &small);
  int result = ReplaceFile(dir.File("big"), std::string(200000, 'y'));
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, handler);
  EXPECT_EQ(result, 61);
  ASSERT_EQ(ReadWholeFile(dir.File("big"), back), 0);
  EXPECT_TRUE(back == big);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}
