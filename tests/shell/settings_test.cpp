/*
 * Checks that settings text written from the global store reads back to the same values, and that
 * bad or unreadable input leaves the defaults behind. CustomLines fills the store with other
 * values and returns its text as lines; tests edit those, join them again and parse the result.
 * The settings live in globals, so a test that parses calls ResetStore first, or values left by
 * CustomLines could pass for parsed ones.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/store.h"
#include "shell/settings.h"
#include "support/tempdir.h"

using namespace tolmek;

namespace {

// Takes text whose lines each end in CR LF and returns them without it, so Join with its default
// ending gives the same text back.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find("\r\n", start);
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

std::string Join(const std::vector<std::string>& lines, const char* end = "\r\n") {
  std::string out;
  for (const auto& l : lines) out += l + end;
  return out;
}

// A file as the program writes it, but with a value other than the default on every line.
std::vector<std::string> CustomLines() {
  ResetStore();
  SetSettingsDefaults();
  BadColumn = 1200;
  SnipCol1 = 3, SnipRow1 = 4, SnipCol2 = 1500, SnipRow2 = 120;
  StartRow = 61;
  FullRowAfterZap = kTrue;
  ContManual = kTrue;
  MainFormLeft = 1500;
  MainFormTop = -15;
  HdrFormHeight = 8000;
  ArcFormWidth[4] = 12000;
  // 32767 and -32768 must be accepted; the malformed cases below try the next values out, 32768
  // and -32769.
  WLDiffFormLeft[2] = 32767;
  SaveMaskFormTop = -32768;
  return SplitLines(SettingsText());
}

// Each setting checked here is one that CustomLines changes, so a value left over from it fails.
void ExpectDefaults() {
  EXPECT_EQ(BadColumn, 1397);
  EXPECT_EQ(SnipCol2, 1748);
  EXPECT_EQ(SnipRow2, 140);
  EXPECT_EQ(StartRow, 50);
  EXPECT_EQ(FullRowAfterZap, kFalse);
  EXPECT_EQ(MainFormLeft, 500);
  EXPECT_EQ(HdrFormHeight, 9000);
  EXPECT_EQ(ArcFormWidth[4], 14000);
  EXPECT_EQ(WLDiffFormLeft[2], 500);
  EXPECT_EQ(SaveMaskFormTop, 500);
}

}  // namespace

TEST(Settings, ValuesSurviveAWriteAndARead) {
  std::string text = Join(CustomLines());
  ResetStore();
  ASSERT_TRUE(ParseSettings(text));
  EXPECT_EQ(SettingsText(), text);
  EXPECT_EQ(FullRowAfterZap, kTrue);
  EXPECT_EQ(ContManual, kTrue);
  EXPECT_EQ(MainFormTop, -15);
  EXPECT_EQ(SaveMaskFormTop, -32768);
}

TEST(Settings, MalformedFilesAreRefusedWhole) {
  struct Case {
    const char* name;
    std::string text;
    bool ok;
  };
  auto custom = CustomLines();
  // Lines count from 1 here, so edited(15, ...) replaces l[14]. The copy keeps one case's edit out
  // of the next.
  auto edited = [&](int line, const std::string& text) {
    auto l = custom;
    l[line - 1] = text;
    return Join(l);
  };
  auto without = [&](int line) {
    auto l = custom;
    l.erase(l.begin() + (line - 1));
    return Join(l);
  };
  const Case cases[] = {
      {"cut after line 29", without(30), false},
      {"title missing", without(1), false},
      {"32768", edited(15, "32768,500,\"Main\""), false},
      {"-32769", edited(7, "-32769,500,\"About\""), false},
      {"a word for a number", edited(9, "500,abc,6000,9000,\"Display_Header\""), false},
      {"an empty number", edited(4, ",\"start row to plot\""), false},
      {"empty file", "", false},
      {"LF only", Join(custom, "\n"), true},
      {"no line end after the last line", Join(custom).substr(0, Join(custom).size() - 2), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetStore();
    EXPECT_EQ(ParseSettings(c.text), c.ok);
    if (c.ok) {
      EXPECT_EQ(BadColumn, 1200);
      EXPECT_EQ(SnipCol2, 1500);
      EXPECT_EQ(FullRowAfterZap, kTrue);
      EXPECT_EQ(ArcFormWidth[4], 12000);
      EXPECT_EQ(SaveMaskFormTop, -32768);
    } else {
      ExpectDefaults();  // also the values read before the failure
    }
  }
}

TEST(Settings, TheLaterLineOfADuplicatedGroupWins) {
  auto l = CustomLines();
  l[2] = "5,6,700,80";
  l[29] = "10,5,1000,100";
  l[10] = "100,200,\"Load_1D\"";
  l[11] = "300,400,\"Load_2D\"";
  l[24] = "111,222,\"Save_1DFile\"";
  l[26] = "333,444,\"Save_2DFile\"";
  ResetStore();
  ASSERT_TRUE(ParseSettings(Join(l)));
  EXPECT_EQ(SnipCol1, 10);
  EXPECT_EQ(SnipRow1, 5);
  EXPECT_EQ(SnipCol2, 1000);
  EXPECT_EQ(SnipRow2, 100);
  EXPECT_EQ(LoadDataFormLeft, 300);
  EXPECT_EQ(LoadDataFormTop, 400);
  EXPECT_EQ(SaveDataFormLeft, 333);
  EXPECT_EQ(SaveDataFormTop, 444);
  auto written = SplitLines(SettingsText());
  EXPECT_EQ(written[2], "10,5,1000,100");
  EXPECT_EQ(written[29], written[2]);
  EXPECT_EQ(written[10], "300,400,\"Load_1D\"");
  EXPECT_EQ(written[24], "333,444,\"Save_1DFile\"");
}

TEST(Settings, AMissingFileOrAFolderGivesDefaults) {
  test::TempDir dir;
  for (const std::string& path : {dir.File("Tolmek8.ini"), dir.path()}) {
    // Called only for its effect on the store: with defaults already in place, ExpectDefaults
    // would pass even if ReadSettings set nothing.
    CustomLines();
    EXPECT_FALSE(ReadSettings(path));
    ExpectDefaults();
  }
}
