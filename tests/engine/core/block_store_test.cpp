// The large block kept for the next image: handed out again at once, and given back lazily
// when the program rests.
#include "core/block_store.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

using namespace ov;

namespace {

// Bytes the kernel may take back from this process without writing them anywhere.
size_t lazilyFreedBytes() {
  std::ifstream rollup("/proc/self/smaps_rollup");
  for (std::string line; std::getline(rollup, line);)
    if (line.rfind("LazyFree:", 0) == 0) return std::stoul(line.substr(9)) * 1024;
  return 0;
}

}  // namespace

TEST(BlockStore, AFreedLargeBlockServesTheNextImageAndIsGivenBackLazilyAtRest) {
  constexpr size_t kSize = size_t{16} << 20;
  size_t capacity = 0;
  uint8_t* block = acquireBlock(kSize, false, capacity);
  ASSERT_NE(block, nullptr);
  std::memset(block, 0x5A, kSize);
  releaseBlock(block, capacity);

  // At once: the same block again, zero-filled when asked.
  size_t again = 0;
  uint8_t* reused = acquireBlock(kSize, true, again);
  EXPECT_EQ(reused, block);
  EXPECT_EQ(reused[0], 0);
  EXPECT_EQ(reused[kSize - 1], 0);
  std::memset(reused, 0x33, kSize);
  releaseBlock(reused, again);

  // At rest its pages go back lazily; handed out again, it is whole and writable.
  const size_t before = lazilyFreedBytes();
  std::this_thread::sleep_for(std::chrono::milliseconds(1300));
  EXPECT_GE(lazilyFreedBytes(), before + kSize - (size_t{1} << 20));
  uint8_t* late = acquireBlock(kSize, true, again);
  ASSERT_NE(late, nullptr);
  EXPECT_EQ(late[kSize / 2], 0);
  std::memset(late, 0x77, kSize);
  EXPECT_EQ(late[kSize - 1], 0x77);
  releaseBlock(late, again);
}
