#include "base/files.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/errors.h"

namespace tolmek {

std::string JoinPath(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  if (folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

int ReadWholeFile(const std::string& path, std::string& out) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return ErrorNumberFromErrno(errno, path);
  struct stat st;
  if (fstat(fd, &st) != 0) {
    int e = errno;
    ::close(fd);
    return ErrorNumberFromErrno(e, path);
  }
  if (S_ISDIR(st.st_mode)) {
    ::close(fd);
    return kErrPathFileAccess;
  }
  // The size the file has now goes straight into place; whatever it has grown by since comes
  // through a small buffer, so a large file is never copied again by a reallocation.
  std::string data;
  data.resize(st.st_size > 0 ? static_cast<size_t>(st.st_size) : 0);
  size_t got = 0;
  char more[65536];
  for (;;) {
    bool inPlace = got < data.size();
    ssize_t r = inPlace ? ::read(fd, data.data() + got, data.size() - got) : ::read(fd, more, sizeof more);
    if (r < 0) {
      if (errno == EINTR) continue;
      int e = errno;
      ::close(fd);
      return ErrorNumberFromErrno(e, path);
    }
    if (r == 0) break;
    if (!inPlace) data.append(more, static_cast<size_t>(r));
    got += static_cast<size_t>(r);
  }
  ::close(fd);
  data.resize(got);
  out.swap(data);
  return 0;
}

int ReplaceFile(const std::string& path, std::string_view bytes) {
  size_t slash = path.find_last_of('/');
  std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  if (base.empty() || IsFolder(path)) return kErrPathFileAccess;
  if (!folder.empty() && !IsFolder(folder)) return kErrPathNotFound;

  std::string tmp = folder + "." + base + ".tmp-XXXXXX";
  int fd = mkstemp(tmp.data());
  if (fd < 0) return ErrorNumberFromErrno(errno, path);

  // Keep the mode of the file replaced, or give a new file the usual mode.
  mode_t mode;
  struct stat st;
  if (stat(path.c_str(), &st) == 0) {
    mode = st.st_mode & 07777;
  } else {
    mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }
  fchmod(fd, mode);

  // Reserving the blocks first finds a full disk before anything is written, and lets the
  // rename below replace the target without forcing the new data out to the disk at once.
  if (!bytes.empty() && ::fallocate(fd, 0, 0, static_cast<off_t>(bytes.size())) != 0 &&
      (errno == ENOSPC || errno == EDQUOT || errno == EFBIG)) {
    int e = errno;
    ::close(fd);
    ::unlink(tmp.c_str());
    return ErrorNumberFromErrno(e, path);
  }

  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t w = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (w < 0) {
      if (errno == EINTR) continue;
      int e = errno;
      ::close(fd);
      ::unlink(tmp.c_str());
      return ErrorNumberFromErrno(e, path);
    }
    done += static_cast<size_t>(w);
  }
  if (::close(fd) != 0) {
    int e = errno;
    ::unlink(tmp.c_str());
    return ErrorNumberFromErrno(e, path);
  }
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    int e = errno;
    ::unlink(tmp.c_str());
    return ErrorNumberFromErrno(e, path);
  }
  return 0;
}

std::string CurrentDirectory() {
  char buf[PATH_MAX];
  if (::getcwd(buf, sizeof buf) == nullptr) return std::string();
  return buf;
}

int ChangeDirectory(const std::string& path) {
  if (::chdir(path.c_str()) != 0) return ErrorNumberFromErrno(errno, path + "/.");
  return 0;
}

bool IsFolder(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace tolmek
