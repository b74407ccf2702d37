#pragma once
// A step of a test run as a user without privileges. These machines run the tests as root, for
// whom a file of mode 0444 is writable; what an ordinary user may not do is tried this way.

#include <functional>
#include <optional>
#include <string>

namespace tolmek::test {

// The user and group taken (nobody / nogroup).
constexpr unsigned kUnprivilegedId = 65534;

// Runs `step` as an unprivileged user and returns the text it returned. As root, the step runs
// in a child process that first drops to kUnprivilegedId with no supplementary groups (what
// `setpriv --reuid=65534 --regid=65534 --clear-groups` does); the child's changes to memory are
// not seen by the caller, only its changes to files. Run by any other user, the step runs in
// place. nullopt (with the reason in *why) when no unprivileged user can be had.
std::optional<std::string> RunUnprivileged(const std::function<std::string()>& step, std::string* why = nullptr);

// Lets the unprivileged user into `folder` (and create files there): mode 0777.
void OpenFolderToEveryone(const std::string& folder);

}  // namespace tolmek::test

// Runs `step` unprivileged into `result`, or skips the current test when that is not possible.
#define RUN_UNPRIVILEGED_OR_SKIP(result, step)                                    \
  do {                                                                            \
    std::string why_;                                                             \
    auto got_ = ::tolmek::test::RunUnprivileged(step, &why_);                     \
    if (!got_) GTEST_SKIP() << "no unprivileged user: " << why_;                  \
    result = *got_;                                                               \
  } while (0)
