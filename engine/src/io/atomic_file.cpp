#include "io/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "ovengine/ov_errors.h"

namespace ov {
namespace {

// Gives `from` the name `to` only when no file has it: 0, IGE_FILE_EXISTS or
// IGE_FILE_WRITE_ERROR. Where the file system has no such rename, a hard link fails on an
// existing name just the same; there is never a check followed by a plain rename.
int renameNoReplace(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno == EEXIST) return IGE_FILE_EXISTS;
  if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return IGE_FILE_WRITE_ERROR;
  if (::link(from.c_str(), to.c_str()) != 0)
    return errno == EEXIST ? IGE_FILE_EXISTS : IGE_FILE_WRITE_ERROR;
  ::unlink(from.c_str());
  return 0;
}

}  // namespace

AtomicFile::~AtomicFile() {
  if (fd_ >= 0) {
    ::close(fd_);
    ::unlink(temp_.c_str());
  }
}

int AtomicFile::open() {
  struct stat st {};
  mode_t mode;
  // Writing beside a link and renaming over it would put a plain file where the link was.
  if (::lstat(target_.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    if (char* real = ::realpath(target_.c_str(), nullptr)) {
      target_ = real;
      std::free(real);
    }
  }
  if (::stat(target_.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return IGE_CANNOT_OPEN_FILE;
    if (keep_) return IGE_FILE_EXISTS;
    if (::access(target_.c_str(), W_OK) != 0) {
      error_ = errno;
      return IGE_FILE_READ_ONLY;
    }
    mode = st.st_mode & 07777;
    replacing_ = true;
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  const auto slash = target_.rfind('/');
  const std::string dir = slash == std::string::npos ? std::string() : target_.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? target_ : target_.substr(slash + 1);
  temp_ = dir + "." + base + ".XXXXXX.part";
  fd_ = ::mkostemps(temp_.data(), 5, O_CLOEXEC);
  if (fd_ < 0) {
    error_ = errno;
    return errno == EACCES || errno == EROFS ? IGE_FILE_READ_ONLY : IGE_CANNOT_OPEN_FILE;
  }
  ::fchmod(fd_, mode);
  return 0;
}

int AtomicFile::commit() {
  if (fd_ < 0) return IGE_FILE_WRITE_ERROR;
  // A file that replaces another must be on disk before the rename, or a crash could leave
  // neither; a new file has nothing to lose.
  const bool synced = !replacing_ || ::fsync(fd_) == 0;
  if (!synced) error_ = errno;
  const bool closed = ::close(fd_) == 0;
  if (!closed && synced) error_ = errno;
  fd_ = -1;
  int rc = synced && closed ? 0 : IGE_FILE_WRITE_ERROR;
  if (rc == 0) {
    if (keep_) {
      rc = renameNoReplace(temp_, target_);
      if (rc == IGE_FILE_WRITE_ERROR) error_ = errno;
    } else if (::rename(temp_.c_str(), target_.c_str()) != 0) {
      error_ = errno;
      rc = IGE_FILE_WRITE_ERROR;
    }
  }
  if (rc != 0) ::unlink(temp_.c_str());
  return rc;
}

}  // namespace ov
