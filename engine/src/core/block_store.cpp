#include "core/block_store.h"

#include <sys/mman.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

namespace ov {
namespace {

constexpr size_t kLarge = size_t{8} << 20;

// How long a kept block stays ready for use: long enough for a run of edits or of pictures
// turned one after the other. After that its pages are given back lazily (MADV_FREE): the
// kernel takes them whenever it needs memory, without any writing out, and until it does a
// next image reuses them without page faults.
constexpr auto kReadyTime = std::chrono::seconds(1);

std::mutex g_mutex;
uint8_t* g_kept = nullptr;
size_t g_kept_capacity = 0;
uint64_t g_kept_serial = 0;  // counts the blocks kept, so a late give-back knows its own

// Faults the pages of a fresh block in on another thread, from the end backwards: decoders
// fill bottom-up bitmaps from the end, so the page faults of a large picture are taken while
// it is being decoded instead of in the decoder's way. Populating never changes the memory,
// so it does no harm when the block is freed meanwhile (the call then simply fails).
void populateAhead(uint8_t* block, size_t size) {
  std::thread([block, size] {
    constexpr size_t kChunk = size_t{4} << 20;
    const uintptr_t page = 4096;
    const uintptr_t begin = (reinterpret_cast<uintptr_t>(block) + page - 1) & ~(page - 1);
    uintptr_t end = (reinterpret_cast<uintptr_t>(block) + size) & ~(page - 1);
    while (end > begin) {
      const uintptr_t from = end - begin > kChunk ? end - kChunk : begin;
      if (madvise(reinterpret_cast<void*>(from), end - from, MADV_POPULATE_WRITE) != 0) return;
      end = from;
    }
  }).detach();
}

// The kept block, when it fits `size` without wasting more than an eighth of it.
uint8_t* takeKept(size_t size, size_t& capacity) {
  std::lock_guard lock(g_mutex);
  if (!g_kept || g_kept_capacity < size || g_kept_capacity - size > size / 8) return nullptr;
  capacity = g_kept_capacity;
  g_kept_capacity = 0;
  return std::exchange(g_kept, nullptr);
}

// Gives the pages of the kept block numbered `serial` back lazily, if nothing took it or
// replaced it meanwhile. Under the lock: a block handed out is written at once, and writes
// made before the advice ended could be dropped with the pages.
void giveBackKept(uint64_t serial) {
  std::lock_guard lock(g_mutex);
  if (g_kept_serial != serial || !g_kept) return;
  const uintptr_t page = 4096;
  const uintptr_t begin = (reinterpret_cast<uintptr_t>(g_kept) + page - 1) & ~(page - 1);
  const uintptr_t end = (reinterpret_cast<uintptr_t>(g_kept) + g_kept_capacity) & ~(page - 1);
  if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_FREE);
}

}  // namespace

uint8_t* acquireBlock(size_t size, bool zero, size_t& capacity) {
  if (size >= kLarge) {
    if (uint8_t* kept = takeKept(size, capacity)) {
      if (zero) std::memset(kept, 0, size);
      return kept;
    }
  }
  // calloc knows that fresh large blocks from mmap are zero already. No huge pages are asked
  // for: when the kernel has none free it compacts memory on the fault, and a copy of a 24 MP
  // picture then took 120 ms instead of 18.
  auto* block = static_cast<uint8_t*>(zero ? std::calloc(1, size) : std::malloc(size));
  if (block && size >= kLarge) populateAhead(block, size);
  capacity = size;
  return block;
}

void releaseBlock(uint8_t* block, size_t capacity) {
  if (!block) return;
  if (capacity < kLarge) {
    std::free(block);
    return;
  }
  uint8_t* old;
  uint64_t serial;
  {
    std::lock_guard lock(g_mutex);
    old = std::exchange(g_kept, block);
    g_kept_capacity = capacity;
    serial = ++g_kept_serial;
  }
  std::free(old);
  try {
    std::thread([serial] {
      std::this_thread::sleep_for(kReadyTime);
      giveBackKept(serial);
    }).detach();
  } catch (const std::system_error&) {
    giveBackKept(serial);  // no thread to do it later
  }
}

}  // namespace ov
