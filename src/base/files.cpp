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

int OpenRegularFile(const std::string& path, int* fd) {
  *fd = -1;
  // Tested before the open: a FIFO would block in it, and a device may never end.
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return ErrorNumberFromErrno(errno, path);
  if (!S_ISREG(st.st_mode)) return kErrPathFileAccess;
  // O_NONBLOCK in case the name was given to a FIFO since the test; tested again on what opened.
  int f = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (f < 0) return ErrorNumberFromErrno(errno, path);
  if (::fstat(f, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(f);
    return kErrPathFileAccess;
  }
  int flags = ::fcntl(f, F_GETFL);
  if (flags != -1) ::fcntl(f, F_SETFL, flags & ~O_NONBLOCK);
  *fd = f;
  return 0;
}

int ReadWholeFile(const std::string& path, std::string& out) {
  int fd = -1;
  if (int e = OpenRegularFile(path, &fd)) return e;
  struct stat st;
  if (fstat(fd, &st) != 0) {
    int e = errno;
    ::close(fd);
    return ErrorNumberFromErrno(e, path);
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

int ResolveLinks(const std::string& path, std::string* resolved) {
  std::string p = path;
  // As many links as the system itself follows before it reports a loop.
  for (int hops = 0; hops <= 40; ++hops) {
    struct stat st;
    if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
      *resolved = p;
      return 0;
    }
    char buf[PATH_MAX];
    ssize_t n = ::readlink(p.c_str(), buf, sizeof buf);
    if (n < 0) return ErrorNumberFromErrno(errno, p);
    if (static_cast<size_t>(n) >= sizeof buf) return kErrBadFileName;
    std::string target(buf, static_cast<size_t>(n));
    if (target.empty()) return kErrPathFileAccess;
    // A relative target is taken from the link's folder.
    size_t slash = p.find_last_of('/');
    p = target[0] == '/' || slash == std::string::npos ? target : p.substr(0, slash + 1) + target;
  }
  return kErrPathFileAccess;
}

int ReplaceFile(const std::string& path, std::string_view bytes) {
  // A link stays a link: the file it points to is the one replaced, in that file's folder.
  std::string target;
  if (int e = ResolveLinks(path, &target)) return e;
  size_t slash = target.find_last_of('/');
  std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
  std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
  if (base.empty()) return kErrPathFileAccess;
  if (!folder.empty() && !IsFolder(folder)) return kErrPathNotFound;

  // The rename below needs only the folder to be writable; a save must not get past a file
  // that a direct write could not open, nor replace what is not a regular file.
  struct stat st;
  const bool exists = ::stat(target.c_str(), &st) == 0;
  if (exists) {
    if (!S_ISREG(st.st_mode)) return kErrPathFileAccess;
    if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) return ErrorNumberFromErrno(errno, target);
  }

  std::string tmp = folder + "." + base + ".tmp-XXXXXX";
  int fd = mkstemp(tmp.data());
  if (fd < 0) return ErrorNumberFromErrno(errno, target);

  // Keep the owner and mode of the file replaced (the owner as far as the user may give it),
  // or give a new file the usual mode.
  mode_t mode;
  if (exists) {
    if (::fchown(fd, st.st_uid, st.st_gid) != 0) {
      // A user who may not give the file away keeps it as their own.
    }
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
    return ErrorNumberFromErrno(e, target);
  }

  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t w = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (w < 0) {
      if (errno == EINTR) continue;
      int e = errno;
      ::close(fd);
      ::unlink(tmp.c_str());
      return ErrorNumberFromErrno(e, target);
    }
    done += static_cast<size_t>(w);
  }
  if (::close(fd) != 0) {
    int e = errno;
    ::unlink(tmp.c_str());
    return ErrorNumberFromErrno(e, target);
  }
  if (::rename(tmp.c_str(), target.c_str()) != 0) {
    int e = errno;
    ::unlink(tmp.c_str());
    return ErrorNumberFromErrno(e, target);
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
