/*
 * Runs a step with ordinary rights by forking when the process is root. The child drops its ids,
 * runs the step and sends the text back through a pipe; the parent reads to the end, collects the
 * exit status and decides between result, reason and error text.
 */
#include "support/unprivileged.h"

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tolmek::test {

namespace {
// Exit status by which the child says that the pipe holds a reason, not a result.
constexpr int kCannotDrop = 77;

// A pipe may take just part of the text, or a signal may interrupt the write, so it goes on from
// where it stopped.
void WriteAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    ssize_t w = ::write(fd, text.data() + done, text.size() - done);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return;
    done += static_cast<size_t>(w);
  }
}
}  // namespace

std::optional<std::string> RunUnprivileged(const std::function<std::string()>& step, std::string* why) {
  if (::geteuid() != 0) return step();
  int fds[2];
  if (::pipe(fds) != 0) {
    if (why) *why = std::string("pipe: ") + std::strerror(errno);
    return std::nullopt;
  }
  pid_t pid = ::fork();
  if (pid < 0) {
    if (why) *why = std::string("fork: ") + std::strerror(errno);
    ::close(fds[0]);
    ::close(fds[1]);
    return std::nullopt;
  }
  if (pid == 0) {
    ::close(fds[0]);
    const gid_t g = kUnprivilegedId;
    const uid_t u = kUnprivilegedId;
    // Groups go first: once the user id is dropped, the process may no longer change them.
    if (::setgroups(0, nullptr) != 0 || ::setresgid(g, g, g) != 0 || ::setresuid(u, u, u) != 0 ||
        ::geteuid() != u) {
      WriteAll(fds[1], std::string("cannot become user 65534: ") + std::strerror(errno));
      ::_exit(kCannotDrop);
    }
    WriteAll(fds[1], step());
    ::_exit(0);
  }
  ::close(fds[1]);
  std::string out;
  char buf[4096];
  // Reads until the child's end closes, before waiting, so a long result cannot block the child on
  // a full pipe.
  for (;;) {
    ssize_t r = ::read(fds[0], buf, sizeof buf);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    out.append(buf, static_cast<size_t>(r));
  }
  ::close(fds[0]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == kCannotDrop) {
    if (why) *why = out;
    return std::nullopt;
  }
  // A step that did not finish gives a result that no test expects.
  if (!(WIFEXITED(status) && WEXITSTATUS(status) == 0)) return "the unprivileged step ended with status " + std::to_string(status);
  return out;
}

void OpenFolderToEveryone(const std::string& folder) { ::chmod(folder.c_str(), 0777); }

}  // namespace tolmek::test
