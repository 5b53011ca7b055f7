// The air brush on a 24 MP, 24-bit picture: one stroke of 1000 dabs of a 200-pixel soft round
// brush along a line across the picture, the mouse messages delivered by the scripted window
// host. The picture is shown fitted into a 1500 x 1000 window, so the dabs lie about 7 image
// pixels apart. A stroke is meant to take well under a second; the rectangle shape, which
// blends every pixel of every dab again, is measured beside it.
//
// usage: brush_bench [Google Benchmark options] [CORPUS_DIR]
// The picture is made in memory; a corpus folder (as bench/run.sh passes) is ignored. Each
// stroke is one repetition, and the fastest is reported beside the mean: on a shared
// machine interference only adds time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "rasterfx32/rasterfx32.h"
#include "scripted_host.h"

namespace {

constexpr int kWidth = 6000, kHeight = 4000;
constexpr int kWindowWidth = 1500, kWindowHeight = 1000;
constexpr int kDabs = 1000;
constexpr int32_t kBrushSize = 200;

// Smooth gradients with some fine detail, like a photograph.
OV_IMAGE makePicture() {
  OV_IMAGE image = 0;
  if (IG_image_create_DIB_ex(kWidth, kHeight, 24, 0, nullptr, &image) != 0) return 0;
  std::vector<uint8_t> row(static_cast<size_t>(kWidth) * 3);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      row[3 * x] = static_cast<uint8_t>(x * 255 / kWidth);
      row[3 * x + 1] = static_cast<uint8_t>(y * 255 / kHeight);
      row[3 * x + 2] = static_cast<uint8_t>((x ^ y) & 0x3F);
    }
    IG_DIB_raster_set(image, y, row.data(), OV_AREA_FORMAT);
  }
  const OV_RECT fitted{0, 0, kWindowWidth, kWindowHeight};
  IG_device_rect_set(image, &fitted);
  return image;
}

void useAirbrush(bool ellipse) {
  const uint8_t colour[3] = {40, 160, 220};
  const double opacity = 20;
  const int32_t size = kBrushSize;
  const uint8_t round = ellipse, soft = 1;
  AirBrush_caps_set(1, colour);
  AirBrush_caps_set(2, &opacity);
  AirBrush_caps_set(4, &size);
  AirBrush_caps_set(7, &round);
  AirBrush_caps_set(9, &soft);
}

void airbrushStroke(benchmark::State& state, bool ellipse) {
  const OV_IMAGE image = makePicture();
  if (!image) {
    state.SkipWithError("no memory for the picture");
    return;
  }
  useAirbrush(ellipse);
  for (auto _ : state) {
    state.PauseTiming();
    ovtest::ScriptedHost host(kWindowWidth, kWindowHeight);
    // The press gives the first dab, the moves the other 999, along the window's diagonal.
    for (int i = 1; i < kDabs; ++i)
      host.move(i * (kWindowWidth - 1) / (kDabs - 1), i * (kWindowHeight - 1) / (kDabs - 1));
    host.release(kWindowWidth - 1, kWindowHeight - 1);
    OV_RECT changed{};
    state.ResumeTiming();
    ORV_Airbrush_Image(ovtest::ScriptedHost::kWindow, 0, 0, image, 0, &changed);
    state.PauseTiming();
    if (host.counts().invalidate != kDabs) state.SkipWithError("not every dab painted");
    state.ResumeTiming();
  }
  state.counters["dabs/s"] = benchmark::Counter(static_cast<double>(kDabs) * state.iterations(),
                                                benchmark::Counter::kIsRate);
  IG_image_delete(image);
}

void BM_AirbrushStrokeRound(benchmark::State& state) {
  airbrushStroke(state, true);
}
void BM_AirbrushStrokeSquare(benchmark::State& state) {
  airbrushStroke(state, false);
}

double fastest(const std::vector<double>& v) {
  return *std::min_element(v.begin(), v.end());
}

}  // namespace

BENCHMARK(BM_AirbrushStrokeRound)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(10)
    ->ComputeStatistics("min", fastest)
    ->ReportAggregatesOnly();
BENCHMARK(BM_AirbrushStrokeSquare)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(10)
    ->ComputeStatistics("min", fastest)
    ->ReportAggregatesOnly();

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
