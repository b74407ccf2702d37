#pragma once
// A temporary folder that a test works in; the current directory is restored and the folder
// removed when it goes out of scope.

#include <string>

namespace tolmek::test {

class TempDir {
 public:
  // enter: make the folder the current directory while the object lives.
  explicit TempDir(bool enter = true);
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
  std::string previous_;
};

// Whole-file helpers for tests.
std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);
bool FileExists(const std::string& path);

}  // namespace tolmek::test
