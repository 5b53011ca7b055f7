/*
 * Writes the run's log through a raw file descriptor, opened in one of three ways. Each write call
 * sends its lines at once, with no buffering, and only a descriptor this class opened is closed.
 */
#include "batch_log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "batch/batch_texts.h"

namespace ovbatch {

BatchLog::~BatchLog() {
  if (owned_) ::close(fd_);
}

// The first try is `fileName` itself, then "<stem> (2).log" up to (999). O_EXCL makes each try
// fail on an existing file, and any error other than EEXIST stops the search.
bool BatchLog::createIn(const std::string& folder, const std::string& fileName) {
  const std::string stem = fileName.substr(0, fileName.rfind('.'));
  for (int n = 1; n < 1000; ++n) {
    const std::string path =
        folder + "/" + (n == 1 ? fileName : format("%s (%d).log", stem.c_str(), n));
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0) {
      fd_ = fd, owned_ = true, path_ = path;
      return true;
    }
    if (errno != EEXIST) return false;
  }
  return false;
}

bool BatchLog::appendTo(const std::string& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  fd_ = fd, owned_ = true, path_ = path;
  return true;
}

void BatchLog::toStandardOutput() { fd_ = STDOUT_FILENO, owned_ = false, path_.clear(); }

// Joins the lines with newlines into one buffer and loops over partial writes, retrying on EINTR;
// any other error, or a write of zero bytes, drops the rest silently.
void BatchLog::write(const std::vector<std::string>& lines) {
  if (fd_ < 0) return;
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  const char* at = text.data();
  size_t left = text.size();
  while (left > 0) {
    const ssize_t n = ::write(fd_, at, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    at += n, left -= static_cast<size_t>(n);
  }
}

}  // namespace ovbatch
