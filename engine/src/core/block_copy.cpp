#include "core/block_copy.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <thread>

namespace ov {
namespace {

constexpr size_t kPiece = size_t{1} << 20;
constexpr size_t kShared = size_t{16} << 20;  // below this a second thread costs more than it saves

}  // namespace

bool copyBlock(uint8_t* to, const uint8_t* from, size_t bytes,
               const std::function<bool(size_t done, size_t total)>& step) {
  const bool shared = bytes >= kShared && std::thread::hardware_concurrency() >= 2;
  const size_t own = shared ? bytes / 2 : bytes;
  std::atomic<bool> stop{false};
  std::thread helper;
  if (shared)
    helper = std::thread([&] {
      for (size_t at = own; at < bytes && !stop.load(std::memory_order_relaxed); at += kPiece)
        std::memcpy(to + at, from + at, std::min(kPiece, bytes - at));
    });
  bool going = true;
  for (size_t at = 0; at < own && going; at += kPiece) {
    const size_t n = std::min(kPiece, own - at);
    std::memcpy(to + at, from + at, n);
    // Both halves move at about the same pace: the caller's share stands for the whole.
    going = !step || step(std::min(bytes, shared ? 2 * (at + n) : at + n), bytes);
  }
  if (!going) stop = true;
  if (helper.joinable()) helper.join();
  return going;
}

}  // namespace ov
