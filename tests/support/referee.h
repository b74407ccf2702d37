#pragma once
// Independent tools that check our output: Debian's python3 with numpy and astropy, and
// fitsverify. Tests that use one skip themselves when it is missing.

#include <string>
#include <vector>

namespace tolmek::test {

constexpr const char* kPython = "/usr/bin/python3";

// Runs a program (no shell) and returns its exit status; its standard output goes to *out.
int Run(const std::vector<std::string>& argv, std::string* out = nullptr, const std::string& input = "");
// True when /usr/bin/python3 can import every module named.
bool HavePython(const std::vector<std::string>& modules);
// Runs a Python script given as text with arguments; returns the exit status.
int RunPython(const std::string& script, const std::vector<std::string>& args, std::string* out = nullptr);
bool HaveFitsverify();

// The little-endian float64 values a referee script wrote with numpy's tofile.
std::vector<double> ReadLittleEndianDoubles(const std::string& path);
// |got - want| relative to |want|, or absolute below 1.
double RelativeError(double got, double want);

}  // namespace tolmek::test

// Skips the current test when the referee is missing.
#define REQUIRE_PYTHON(...)                                                        \
  do {                                                                             \
    if (!::tolmek::test::HavePython({__VA_ARGS__})) GTEST_SKIP() << "python referee missing"; \
  } while (0)
#define REQUIRE_FITSVERIFY()                                                       \
  do {                                                                             \
    if (!::tolmek::test::HaveFitsverify()) GTEST_SKIP() << "fitsverify missing";   \
  } while (0)
