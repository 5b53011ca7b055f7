// Copying many megabytes at once: one thread cannot use all of the memory's bandwidth, so a
// large copy shares its second half out to another thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace ov {

// Copies `bytes` from `from` to `to` (not overlapping). `step(done, total)` is called on the
// calling thread, in its own thread's order, after each piece the calling thread copied;
// returning false stops the copy, which then returns false with the destination partly written.
bool copyBlock(uint8_t* to, const uint8_t* from, size_t bytes,
               const std::function<bool(size_t done, size_t total)>& step);

}  // namespace ov
