/*
 * Checks the error-number table and the file helpers against real files, links, folders and FIFOs
 * in a temporary folder made by each test. The helpers report failure by number, with 0 for
 * success, so the tests compare that number and then look at the disk: the old content must
 * survive a failed save and no temporary file may remain. Some tests change state of the whole
 * process, such as the error table, the file size limit, a signal handler or the alarm, and set it
 * back before they end.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/errors.h"
#include "base/files.h"
#include "support/tempdir.h"
#include "support/unprivileged.h"

#include <filesystem>
#include <vector>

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
  // With the table cleared the message still carries its number, followed by the two blanks that
  // would precede the text.
  EXPECT_EQ(FileErrorMessage(6), "Error: 6  ");
}

TEST(ErrorNumbers, FromErrno) {
  TempDir dir;
  EXPECT_EQ(ErrorNumberFromErrno(ENOENT, dir.File("missing.fits")), 53);
  // The same ENOENT gives two numbers, depending on the path: 53 when only the file is missing, 76
  // when its folder is.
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
  // An absolute name is appended like any other; it does not replace the folder, as
  // std::filesystem's own path joining would let it.
  EXPECT_EQ(JoinPath("/data", "/etc/passwd"), "/data//etc/passwd");
  EXPECT_EQ(JoinPath("", "a.fits"), "a.fits");
}

TEST(Files, ReplaceFileWritesExactlyAndLeavesNoTemporaries) {
  TempDir dir;
  // The old content is far longer than the new, so any of it left behind the five new characters
  // would show.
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
  // Since 7 is odd, each run of 256 bytes holds every byte value once, zero bytes and line ends
  // included, so text handling or a stop at a zero would be noticed.
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7);
  ASSERT_EQ(ReplaceFile(dir.File("big"), big), 0);
  std::string back;
  ASSERT_EQ(ReadWholeFile(dir.File("big"), back), 0);
  EXPECT_TRUE(back == big);

  // A file size limit stands in for a full disk: the space is asked for before any writing.
  struct rlimit old;
  getrlimit(RLIMIT_FSIZE, &old);
  struct rlimit small = old;
  // Only the soft limit is lowered; the hard limit stays, so the process may raise it again
  // without privileges.
  small.rlim_cur = 100000;
  // By default SIGXFSZ ends the process. Ignored, it lets the call that exceeds the limit fail
  // with an error instead.
  auto handler = signal(SIGXFSZ, SIG_IGN);
  setrlimit(RLIMIT_FSIZE, &small);
  int result = ReplaceFile(dir.File("big"), std::string(200000, 'y'));
  // The limit and the handler go back before anything is checked, so a failing assertion cannot
  // leave them in place for later tests.
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, handler);
  EXPECT_EQ(result, 61);
  ASSERT_EQ(ReadWholeFile(dir.File("big"), back), 0);
  EXPECT_TRUE(back == big);
  // One entry in the folder means that the failed save removed its temporary file.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

// Anything but a regular file is refused before it is opened, and nothing blocks: a FIFO with
// no writer would block in open, /dev/zero would never end.
TEST(Files, ReadingRefusesWhatIsNotARegularFile) {
  TempDir dir(false);
  ASSERT_EQ(::mkfifo(dir.File("fifo").c_str(), 0600), 0);
  WriteFile(dir.File("real"), "abc");
  // The link text is relative to the link's own folder, so this points to the "real" file beside
  // it.
  std::filesystem::create_symlink("real", dir.File("link"));
  std::filesystem::create_symlink("/dev/zero", dir.File("zero"));
  std::filesystem::create_directory(dir.File("sub"));
  struct {
    std::string path;
    int want;
  } cases[] = {{dir.File("fifo"), 75}, {"/dev/zero", 75}, {dir.File("zero"), 75}, {dir.File("sub"), 75},
               {dir.File("link"), 0},  {dir.File("real"), 0}, {dir.File("none"), 53}};
  alarm(20);  // a read that blocks ends the test program instead of hanging it
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    // A marker text shows that a refused read leaves the caller's string alone instead of emptying
    // it.
    std::string out = "unchanged";
    EXPECT_EQ(ReadWholeFile(c.path, out), c.want);
    EXPECT_EQ(out, c.want ? "unchanged" : "abc");
    int fd = -1;
    EXPECT_EQ(OpenRegularFile(c.path, &fd), c.want);
    EXPECT_EQ(fd >= 0, c.want == 0);
    if (fd >= 0) {
      // The descriptor handed out must be an ordinary blocking one, whatever flags were used to
      // open it.
      EXPECT_EQ(::fcntl(fd, F_GETFL) & O_NONBLOCK, 0);
      ::close(fd);
    }
  }
  alarm(0);
}

// Saves over read-only files and over symbolic links, through the one replace-by-rename that
// every writer uses: a file the user may not write is refused with nothing changed; a link is
// followed, the file it points to is replaced in its own folder, and the link stays.
struct SaveCase {
  const char* what;
  std::vector<std::pair<std::string, mode_t>> files;        // made with the text "old"
  std::vector<std::pair<std::string, std::string>> links;  // link, its text
  std::string save;                                        // the name saved to
  // True where the refusal depends on file permissions, which root would pass over.
  bool unprivileged;
  int want;
  std::string real;  // the file that holds "new" afterwards, or still "old" (or stays absent)
  // 0 leaves the mode unchecked.
  mode_t mode;       // its mode afterwards
};

TEST(Files, SavesOverReadOnlyFilesAndLinks) {
  // Each link is resolved from the folder it lies in: l1.fits leads to sub/l2.fits, whose text
  // "t.fits" then means sub/t.fits, not a file beside l1.fits.
  const SaveCase cases[] = {
      {"plain file", {{"a.fits", 0640}}, {}, "a.fits", false, 0, "a.fits", 0640},
      {"read-only file", {{"ro.fits", 0444}}, {}, "ro.fits", true, 70, "ro.fits", 0444},
      {"writable file, unprivileged", {{"rw.fits", 0666}}, {}, "rw.fits", true, 0, "rw.fits", 0666},
      {"read-only folder", {}, {}, "locked/new.fits", true, 70, "locked/new.fits", 0},
      {"relative link", {{"sub/t.fits", 0640}}, {{"l.fits", "sub/t.fits"}}, "l.fits", false, 0, "sub/t.fits", 0640},
      {"absolute link", {{"sub/t.fits", 0600}}, {{"l.fits", "@/sub/t.fits"}}, "l.fits", false, 0, "sub/t.fits", 0600},
      {"chain of links",
       {{"sub/t.fits", 0644}},
       {{"l1.fits", "sub/l2.fits"}, {"sub/l2.fits", "t.fits"}},
       "l1.fits",
       false,
       0,
       "sub/t.fits",
       0644},
      {"link to a file not there yet", {}, {{"l.fits", "sub/new.fits"}}, "l.fits", false, 0, "sub/new.fits", 0},
      {"link to a read-only file", {{"sub/ro.fits", 0444}}, {{"l.fits", "sub/ro.fits"}}, "l.fits", true, 70,
       "sub/ro.fits", 0444},
      {"link into a missing folder", {}, {{"l.fits", "nofolder/x.fits"}}, "l.fits", false, 76, "", 0},
      {"loop of links", {}, {{"a.fits", "b.fits"}, {"b.fits", "a.fits"}}, "a.fits", false, 75, "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir(false);
    std::filesystem::create_directory(dir.File("sub"));
    std::filesystem::create_directory(dir.File("locked"));
    // The mode is set after the text is written, as a 0444 file could not be filled by an ordinary
    // user; chmod also ignores the umask, so the mode is exact.
    for (const auto& [name, mode] : c.files) {
      WriteFile(dir.File(name), "old");
      ASSERT_EQ(::chmod(dir.File(name).c_str(), mode), 0);
    }
    // A leading "@" stands for the temporary folder, whose path is known only at run time:
    // "@/sub/t.fits" becomes an absolute link into it.
    for (const auto& [name, text] : c.links)
      std::filesystem::create_symlink(text[0] == '@' ? dir.path() + text.substr(1) : text, dir.File(name));
    OpenFolderToEveryone(dir.path());
    OpenFolderToEveryone(dir.File("sub"));
    ::chmod(dir.File("locked").c_str(), 0555);
    const std::string target = dir.File(c.save);
    // Noted before the save, because a refused save has two right outcomes: a file that was there
    // still holds "old", and one that was not, as in the read-only folder, is still absent.
    const bool existed = !c.real.empty() && FileExists(dir.File(c.real));

    int got = -1;
    if (c.unprivileged) {
      std::string result;
      // The error number comes back as text and is turned into an int again below.
      RUN_UNPRIVILEGED_OR_SKIP(result, [&] { return std::to_string(ReplaceFile(target, "new")); });
      got = std::stoi(result);
    } else {
      got = ReplaceFile(target, "new");
    }
    EXPECT_EQ(got, c.want);
    if (!c.real.empty()) {
      const std::string real = dir.File(c.real);
      if (c.want == 0 || existed) {
        EXPECT_EQ(ReadFile(real), c.want == 0 ? "new" : "old");
        struct stat st;
        // lstat does not follow links, so this proves that the name itself is a regular file and
        // not a link put in its place.
        ASSERT_EQ(::lstat(real.c_str(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        if (c.mode != 0) {
          EXPECT_EQ(st.st_mode & 07777, c.mode);
        }
      } else {
        EXPECT_FALSE(FileExists(real));
      }
    }
    // The links are as they were, and no temporary file is left in any folder.
    for (const auto& [name, text] : c.links) {
      std::error_code ec;
      EXPECT_TRUE(std::filesystem::is_symlink(dir.File(name), ec));
      EXPECT_EQ(std::filesystem::read_symlink(dir.File(name), ec).string(),
                text[0] == '@' ? dir.path() + text.substr(1) : text);
    }
    // A name with a leading dot counts as a leftover temporary; the empty name lists the temporary
    // folder itself.
    for (const char* folder : {"", "sub", "locked"})
      for (const auto& e : std::filesystem::directory_iterator(dir.File(folder)))
        EXPECT_NE(e.path().filename().string()[0], '.') << e.path();
  }
}

TEST(Files, SaveOverAFifoIsRefusedAndNeverBlocks) {
  TempDir dir(false);
  ASSERT_EQ(::mkfifo(dir.File("fifo").c_str(), 0600), 0);
  // If the save blocked on the FIFO, SIGALRM would end the program after 20 seconds.
  alarm(20);
  EXPECT_EQ(ReplaceFile(dir.File("fifo"), "new"), 75);
  alarm(0);
  struct stat st;
  ASSERT_EQ(::lstat(dir.File("fifo").c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
}
