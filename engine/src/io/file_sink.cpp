/*
 * Small writes collect in a memory buffer and go to the descriptor through pwrite at an explicit
 * position, so the descriptor's own offset is neither read nor moved. position_ is the file offset
 * of the buffer's first byte: flush writes the buffer there and advances it, and seek flushes
 * before moving it. The first error is stored by fail, and from then on every write, flush and
 * seek returns false.
 */
#include "io/file_sink.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/byte_order.h"

namespace ov {

bool FileSink::write(const void* data, size_t size) {
  if (failed_) return false;
  const auto* p = static_cast<const uint8_t*>(data);
  // A write that does not fit flushes first; a block of at least 64 KiB then bypasses the buffer,
  // while a smaller one goes into the now empty buffer.
  if (buffer_.size() + size > kBufferSize) {
    if (!flush()) return false;
    if (size >= kBufferSize) {  // large blocks go straight out
      while (size > 0) {
        const ssize_t n = pwrite(fd_, p, size, position_);
        if (n < 0 && errno == EINTR) continue;
        // A call that stores nothing without an errno is taken as a full disk; EINTR simply
        // retries the same bytes.
        if (n <= 0) return fail(n < 0 ? errno : ENOSPC);
        p += n;
        size -= static_cast<size_t>(n);
        position_ += n;
      }
      return true;
    }
  }
  buffer_.insert(buffer_.end(), p, p + size);
  return true;
}

bool FileSink::fail(int error) {
  error_ = error;
  failed_ = true;
  return false;
}

bool FileSink::put16le(uint16_t v) {
  uint8_t b[2];
  storeLe16(b, v);
  return write(b, 2);
}

bool FileSink::put32le(uint32_t v) {
  uint8_t b[4];
  storeLe32(b, v);
  return write(b, 4);
}

bool FileSink::put16be(uint16_t v) {
  uint8_t b[2];
  storeBe16(b, v);
  return write(b, 2);
}

bool FileSink::put32be(uint32_t v) {
  uint8_t b[4];
  storeBe32(b, v);
  return write(b, 4);
}

bool FileSink::flush() {
  if (failed_) return false;
  size_t done = 0;
  while (done < buffer_.size()) {
    // Short writes loop, each resuming at position_ plus the bytes already written.
    const ssize_t n = pwrite(fd_, buffer_.data() + done, buffer_.size() - done,
                             position_ + static_cast<int64_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return fail(n < 0 ? errno : ENOSPC);
    done += static_cast<size_t>(n);
  }
  position_ += static_cast<int64_t>(buffer_.size());
  buffer_.clear();
  return true;
}

bool FileSink::seek(int64_t position) {
  if (!flush()) return false;
  position_ = position;
  return true;
}

}  // namespace ov
