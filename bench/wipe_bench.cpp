// The slide show's transitions at 1920 x 1080: for each of the 29 codes, the time to compose
// one frame from the two prepared screen-size pictures (the median over a transition's frames
// at granularity 6), and the first frame of a transition, which also builds the per-pixel
// moments of the codes that use them. Beside them, the plain copy of one frame (memcpy), the
// least any frame costs. Budget: 8 ms a frame, for a 60 Hz display.
//
// usage: wipe_bench [CORPUS_DIR] (the corpus is not needed)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include "ovengine/ovengine.h"

namespace {

constexpr int kW = 1920, kH = 1080;
const char* const kNames[] = {
    "Left To Right", "Right To Left", "Sparkle", "Diagional Upper Left", "Clock",
    "Sparkle Clock", "Double Clock", "Slide Right", "Slide Left", "Random Bars Down", "Rain",
    "Book", "Roll", "Unroll", "Expand Proportional", "Expand Horizontal", "Expand Vertical",
    "Strips Horizontal", "Strips Vertical", "Cells", "Ball", "Gears", "Top To Bottom",
    "Bottom To Top", "Diagional Lower Right", "Diagional Upper Right", "Diagional Lower Left",
    "Slide Up", "Slide Down"};

double msSince(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
}

}  // namespace

int main() {
  std::vector<uint32_t> from(size_t{kW} * kH), to(from.size()), out(from.size());
  for (size_t i = 0; i < from.size(); ++i) {
    from[i] = 0xFF000000u | static_cast<uint32_t>(i * 2654435761u >> 8);
    to[i] = 0xFF000000u | static_cast<uint32_t>(i * 40503u);
  }
  std::vector<double> copies;
  for (int i = 0; i < 30; ++i) {
    const auto t = std::chrono::steady_clock::now();
    std::memcpy(out.data(), to.data(), out.size() * 4);
    copies.push_back(msSince(t));
  }
  std::sort(copies.begin(), copies.end());
  std::printf("memcpy of one 1920x1080 frame: %.2f ms (median)\n", copies[copies.size() / 2]);
  std::printf("%-24s %10s %12s %8s\n", "transition (code)", "frame ms", "first ms", "worst ms");
  double worst = 0;
  for (int code = 0; code < 29; ++code) {
    std::vector<double> frames;
    double first = 0;
    for (int f = 1; f < 30; ++f) {
      const auto t = std::chrono::steady_clock::now();
      OV_wipe_frame(code, 6, from.data(), to.data(), kW, kH, kW * 4, f / 30.0, 1234 + code, out.data());
      (f == 1 ? first : (frames.emplace_back(), frames.back())) = msSince(t);
    }
    std::sort(frames.begin(), frames.end());
    worst = std::max(worst, frames.back());
    std::printf("%-21s (%2d) %10.2f %12.2f %8.2f\n", kNames[code], code, frames[frames.size() / 2],
                first, frames.back());
  }
  std::printf("slowest frame after the first: %.2f ms (budget 8 ms)\n", worst);
  return 0;
}
