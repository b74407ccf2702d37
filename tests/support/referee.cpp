/*
 * Starts outside programs without a shell, feeds and collects them through pipes, and reads back
 * the numbers they write. The Python helpers build on Run, and a missing tool shows up as false so
 * that a test can skip.
 */
#include "support/referee.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "support/tempdir.h"

extern char** environ;

namespace tolmek::test {

// Returns -1 when a pipe or the start fails, or when the program is ended by a signal. argv needs
// at least the program, given as a path, since PATH is not searched.
int Run(const std::vector<std::string>& argv, std::string* out, const std::string& input) {
  int outPipe[2], inPipe[2];
  if (pipe(outPipe) != 0 || pipe(inPipe) != 0) return -1;
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, inPipe[0], 0);
  posix_spawn_file_actions_adddup2(&fa, outPipe[1], 1);
  posix_spawn_file_actions_addclose(&fa, outPipe[0]);
  // If the child kept this write end of its own input, it would never see the end of that input.
  posix_spawn_file_actions_addclose(&fa, inPipe[1]);
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid;
  int rc = posix_spawn(&pid, args[0], &fa, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  // The parent must drop its copy, or the read loop below would never reach end of file.
  close(outPipe[1]);
  close(inPipe[0]);
  if (rc != 0) {
    close(outPipe[0]);
    close(inPipe[1]);
    return -1;
  }
  size_t sent = 0;
  while (sent < input.size()) {
    ssize_t w = write(inPipe[1], input.data() + sent, input.size() - sent);
    if (w <= 0) break;
    sent += static_cast<size_t>(w);
  }
  close(inPipe[1]);
  std::string collected;
  char buf[65536];
  ssize_t r;
  while ((r = read(outPipe[0], buf, sizeof buf)) > 0) collected.append(buf, static_cast<size_t>(r));
  close(outPipe[0]);
  int status = 0;
  // Waited for after the output is drained, so the program cannot be stuck on a full pipe.
  waitpid(pid, &status, 0);
  if (out) *out = collected;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool HavePython(const std::vector<std::string>& modules) {
  if (access(kPython, X_OK) != 0) return false;
  std::string code;
  // A failed import ends Python with a non-zero status.
  for (const auto& m : modules) code += "import " + m + "\n";
  return Run({kPython, "-c", code}) == 0;
}

int RunPython(const std::string& script, const std::vector<std::string>& args, std::string* out) {
  std::vector<std::string> argv = {kPython, "-c", script};
  argv.insert(argv.end(), args.begin(), args.end());
  return Run(argv, out);
}

bool HaveFitsverify() { return access("/usr/bin/fitsverify", X_OK) == 0; }

std::vector<double> ReadLittleEndianDoubles(const std::string& path) {
  const std::string bytes = ReadFile(path);
  // Leftover bytes are dropped: 20 bytes give 2 values.
  std::vector<double> v(bytes.size() / 8);
  for (size_t i = 0; i < v.size(); ++i) {
    uint64_t bits = 0;
    // Starts at the highest byte, so the result does not depend on the host's byte order.
    for (int b = 7; b >= 0; --b) bits = (bits << 8) | static_cast<unsigned char>(bytes[i * 8 + b]);
    v[i] = std::bit_cast<double>(bits);
  }
  return v;
}

// For example, 110 against 100 gives 0.1, and 0.5 against 0.2 gives 0.3.
double RelativeError(double got, double want) { return std::fabs(got - want) / std::max(std::fabs(want), 1.0); }

}  // namespace tolmek::test
