/*
 * Reads every .h and .cpp file under src as text and checks that no quoted include leads to a
 * higher layer than the including file's own. Layers come from paths alone and are compared by
 * their order in the enum, so that order is the rule being enforced. The three lowest layers may
 * not include Qt headers either.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// What a file of each layer may include of ours, from the bottom: the base helpers, core/, the
// routines of reduction/ and calibration/, the Qt layer platform/, the windows, shell/.
enum Layer { kBase, kCore, kRoutines, kPlatform, kWindows, kShell, kMain };

Layer LayerOfPath(const std::string& path) {
  const bool window = path.find("/frm") != std::string::npos;
  if (path.rfind("base/", 0) == 0) return kBase;
  if (path.rfind("core/", 0) == 0) return kCore;
  if (path.rfind("reduction/", 0) == 0 || path.rfind("calibration/", 0) == 0) return window ? kWindows : kRoutines;
  if (path.rfind("platform/", 0) == 0) return kPlatform;
  if (path.rfind("viewers/", 0) == 0) return kWindows;
  if (path.rfind("shell/", 0) == 0) return kShell;
  // Any other path ranks highest, so a lower layer that includes it fails the test.
  return kMain;
}

// Indexed by Layer, so the order must match the enum.
const char* const kNames[] = {"base", "core", "routines", "platform", "windows", "shell", "main"};

TEST(Layers, NoIncludeRunsBackUp) {
  const fs::path src = fs::path(TOLMEK_SOURCE_DIR) / "src";
  const std::regex ours("^\\s*#\\s*include\\s+\"([^\"]+)\"");
  const std::regex qt("^\\s*#\\s*include\\s+<Q");
  int files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    if (!entry.is_regular_file()) continue;
    const std::string ext = entry.path().extension().string();
    if (ext != ".h" && ext != ".cpp") continue;
    const std::string rel = fs::relative(entry.path(), src).generic_string();
    const Layer from = LayerOfPath(rel);
    ++files;
    std::ifstream in(entry.path());
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
      std::smatch m;
      if (std::regex_search(line, m, ours)) {
        const Layer to = LayerOfPath(m[1].str());
        EXPECT_LE(to, from) << rel << ":" << n << " (" << kNames[from] << ") includes " << m[1] << " ("
                            << kNames[to] << ")";
      } else if (from <= kRoutines && std::regex_search(line, qt)) {
        ADD_FAILURE() << rel << ":" << n << " (" << kNames[from] << ") includes Qt: " << line;
      }
    }
  }
  // Guards against a pass that comes from having found hardly any files to check.
  EXPECT_GT(files, 50);
}

}  // namespace
