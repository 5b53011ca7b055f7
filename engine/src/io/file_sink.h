// Buffered, seekable writer over a file descriptor that remembers the first write error.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ov {

class FileSink {
 public:
  explicit FileSink(int fd) : fd_(fd) { buffer_.reserve(kBufferSize); }
  FileSink(const FileSink&) = delete;
  FileSink& operator=(const FileSink&) = delete;

  bool write(const void* data, size_t size);
  bool put8(uint8_t v) { return write(&v, 1); }
  bool put16le(uint16_t v);
  bool put32le(uint32_t v);
  bool put16be(uint16_t v);
  bool put32be(uint32_t v);
  // Flushes, then moves the file position.
  bool seek(int64_t position);
  int64_t tell() const { return position_ + static_cast<int64_t>(buffer_.size()); }
  bool flush();
  bool failed() const { return failed_; }
  // The system's reason for the first failure (ENOSPC for a write that stored nothing).
  int error() const { return error_; }
  // A write that went round the buffer failed: the sink fails from now on, for `error`.
  void failWith(int error) { fail(error); }
  int fd() const { return fd_; }

 private:
  static constexpr size_t kBufferSize = 1 << 16;
  int fd_;
  int64_t position_ = 0;  // file position of buffer_[0]
  std::vector<uint8_t> buffer_;
  bool failed_ = false;
  int error_ = 0;

  // A write that stores nothing without an error has run out of room: ENOSPC.
  bool fail(int error);
};

}  // namespace ov
