#include "codecs/eps_ghostscript.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace ov {
namespace {

using Clock = std::chrono::steady_clock;

std::atomic<int64_t> g_time_limit_ms{20000};

// The first page at 72 dpi cropped to the bounding box, as a PPM on standard output.
// PostScript's own output goes to stderr so that only the page reaches the pipe; "-f" makes
// the next argument a file name whatever it looks like.
constexpr const char* kGhostscriptArguments[] = {
    "gs",        "-q",   "-dSAFER",         "-dBATCH",          "-dNOPAUSE",
    "-dEPSCrop", "-r72", "-sDEVICE=ppmraw", "-sstdout=%stderr", "-sOutputFile=-",
    "-f"};

constexpr size_t kMaxPpmHeader = 1024;
constexpr int kMaxPpmSide = 1 << 20;

// The PostScript in a file only this user can read, removed when done.
class TempFile {
 public:
  TempFile() = default;
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  ~TempFile() {
    if (!path_.empty()) unlink(path_.c_str());
  }

  bool create(Bytes content) {
    const char* dir = std::getenv("TMPDIR");
    std::string name = std::string(dir && *dir ? dir : "/tmp") + "/ovps-XXXXXX";
    const int fd = mkostemp(name.data(), O_CLOEXEC);  // mode 0600
    if (fd < 0) return false;
    path_ = name;
    const bool ok = writeAll(fd, content);
    return close(fd) == 0 && ok;
  }
  const std::string& path() const { return path_; }

 private:
  static bool writeAll(int fd, Bytes content) {
    size_t done = 0;
    while (done < content.size()) {
      const ssize_t n = write(fd, content.data() + done, content.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      done += static_cast<size_t>(n);
    }
    return true;
  }

  std::string path_;
};

// Ghostscript running with its standard output on a pipe; killed unless it has ended.
class Child {
 public:
  Child() = default;
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  ~Child() {
    closeOutput();
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
      }
    }
  }

  bool start(const std::string& input) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return false;
    output_ = fds[0];
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // The child starts with no blocked signals and default actions, whatever ours are.
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    for (int s : {SIGPIPE, SIGTERM, SIGINT, SIGHUP, SIGXFSZ}) sigaddset(&defaults, s);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    std::vector<char*> argv;
    for (const char* a : kGhostscriptArguments) argv.push_back(const_cast<char*>(a));
    argv.push_back(const_cast<char*>(input.c_str()));
    argv.push_back(nullptr);
    const int rc = posix_spawnp(&pid_, "gs", &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    close(fds[1]);
    if (rc != 0) pid_ = -1;
    return rc == 0;
  }

  int output() const { return output_; }
  void closeOutput() {
    if (output_ >= 0) close(output_);
    output_ = -1;
  }

  // True when the child ended with status 0 before the deadline.
  bool succeeded(Clock::time_point deadline) {
    for (;;) {
      int status = 0;
      const pid_t r = waitpid(pid_, &status, WNOHANG);
      if (r == pid_) {
        pid_ = -1;
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
      }
      if (r < 0 && errno == ECHILD) {  // reaped by someone else: the page is all we have
        pid_ = -1;
        return true;
      }
      if (r < 0 && errno != EINTR) return false;
      if (Clock::now() >= deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }

 private:
  pid_t pid_ = -1;
  int output_ = -1;
};

// Buffered reads from the pipe that give up at the deadline.
class PipeReader {
 public:
  PipeReader(int fd, Clock::time_point deadline) : fd_(fd), deadline_(deadline) {}

  bool byte(uint8_t& b) {
    if (pos_ == len_ && !fill()) return false;
    b = buffer_[pos_++];
    return true;
  }
  bool bytes(uint8_t* dst, size_t n) {
    while (n > 0) {
      if (pos_ == len_ && !fill()) return false;
      const size_t k = std::min(n, len_ - pos_);
      std::memcpy(dst, buffer_.data() + pos_, k);
      pos_ += k, dst += k, n -= k;
    }
    return true;
  }
  // True at the end of the output; false when more comes or time runs out.
  bool atEnd() { return pos_ == len_ && !fill() && eof_; }

 private:
  bool fill() {
    for (;;) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - Clock::now());
      if (left.count() <= 0) return false;
      pollfd p{fd_, POLLIN, 0};
      const int ready = poll(&p, 1, static_cast<int>(std::min<int64_t>(left.count(), 1000)));
      if (ready < 0 && errno != EINTR) return false;
      if (ready <= 0) continue;
      const ssize_t n = read(fd_, buffer_.data(), buffer_.size());
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        eof_ = n == 0;
        return false;
      }
      pos_ = 0, len_ = static_cast<size_t>(n);
      return true;
    }
  }

  int fd_;
  Clock::time_point deadline_;
  std::vector<uint8_t> buffer_ = std::vector<uint8_t>(1 << 16);
  size_t pos_ = 0, len_ = 0;
  bool eof_ = false;
};

struct PpmHeader {
  int width = 0, height = 0, maxval = 0;
};

// A decimal field after blanks and "#" comments.
bool ppmNumber(PipeReader& in, size_t& budget, int& value, uint8_t& after) {
  uint8_t c = 0;
  auto next = [&]() { return budget-- > 0 && in.byte(c); };
  if (!next()) return false;
  for (;;) {
    if (c == '#') {
      while (c != '\n')
        if (!next()) return false;
    } else if (!std::strchr(" \t\r\n", c)) {
      break;
    }
    if (!next()) return false;
  }
  if (c < '0' || c > '9') return false;
  value = 0;
  while (c >= '0' && c <= '9') {
    value = value * 10 + (c - '0');
    if (value > kMaxPpmSide || !next()) return false;
  }
  after = c;
  return true;
}

bool readPpmHeader(PipeReader& in, PpmHeader& h) {
  size_t budget = kMaxPpmHeader;
  uint8_t p = 0, six = 0, after = 0;
  if (!in.byte(p) || !in.byte(six) || p != 'P' || six != '6') return false;
  // The single blank after the last field ends the header.
  return ppmNumber(in, budget, h.width, after) && ppmNumber(in, budget, h.height, after) &&
         ppmNumber(in, budget, h.maxval, after) && std::strchr(" \t\r\n", after);
}

void fillWhite(Dib& out) {
  for (int y = 0; y < out.height(); ++y) std::memset(out.row(y), 0xFF, out.stride());
}

uint8_t greyOf(const uint8_t* rgb) {
  if (rgb[0] == rgb[1] && rgb[1] == rgb[2]) return rgb[0];
  return static_cast<uint8_t>((rgb[0] * 299 + rgb[1] * 587 + rgb[2] * 114 + 500) / 1000);
}

void storeRow(const uint8_t* rgb, int width, uint8_t* dst, bool grey) {
  for (int x = 0; x < width; ++x, rgb += 3) {
    if (grey) {
      dst[x] = greyOf(rgb);
    } else {
      dst[3 * x] = rgb[2], dst[3 * x + 1] = rgb[1], dst[3 * x + 2] = rgb[0];
    }
  }
}

bool closeTo(int a, int b) {
  return a >= b - 1 && a <= b + 1;
}

int readPage(PipeReader& in, Progress& progress, Dib& out) {
  PpmHeader h;
  if (!readPpmHeader(in, h) || h.maxval != 255 || !closeTo(h.width, out.width()) ||
      !closeTo(h.height, out.height()))
    return IGE_INVALID_FILE_HEADER;
  const bool grey = out.bitsPerPixel() == 8;
  const int width = std::min(h.width, out.width());
  std::vector<uint8_t> row(static_cast<size_t>(h.width) * 3);
  progress.start(h.height);
  for (int y = 0; y < h.height; ++y) {
    if (!in.bytes(row.data(), row.size())) return IGE_INVALID_FILE_HEADER;
    if (y < out.height()) storeRow(row.data(), width, out.row(y), grey);
    if (!progress.advanceTo(y + 1)) return IGE_CANCELLED;
  }
  return 0;
}

}  // namespace

void setPostScriptTimeLimit(std::chrono::milliseconds limit) {
  g_time_limit_ms = limit.count();
}

int renderPostScript(Bytes postscript, Progress& progress, Dib& out) {
  TempFile input;
  if (!input.create(postscript)) return IGE_INVALID_FILE_HEADER;
  const auto deadline = Clock::now() + std::chrono::milliseconds(g_time_limit_ms.load());
  Child gs;
  if (!gs.start(input.path())) return IGE_INVALID_FILE_HEADER;
  fillWhite(out);
  PipeReader in(gs.output(), deadline);
  if (int rc = readPage(in, progress, out); rc != 0) return rc;
  // A second page, or a program that goes on after its page, is not a picture we trust.
  if (!in.atEnd()) return IGE_INVALID_FILE_HEADER;
  gs.closeOutput();
  return gs.succeeded(deadline) ? 0 : IGE_INVALID_FILE_HEADER;
}

}  // namespace ov
