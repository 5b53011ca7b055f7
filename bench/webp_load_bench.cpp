// Loading WebP through the engine against libwebp's own decode of the same file to B,G,R
// (the file read into memory, WebPDecodeBGR into a fresh buffer, which is freed): a 12 MP
// lossy photo and a 3 MP lossless one from the corpus. The two run in alternation and the
// fastest round of each counts.
//
// usage: webp_load_bench CORPUS_DIR [Google Benchmark options]
#include <benchmark/benchmark.h>
#include <webp/decode.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "best_of_reporter.h"
#include "ovengine/ovengine.h"

namespace {

constexpr int kRounds = 5;

void engineLoad(benchmark::State& state, const std::string& file) {
  for (auto _ : state) {
    OV_IMAGE image = 0;
    if (IG_load_file(file.c_str(), &image) != 0) {
      state.SkipWithError("IG_load_file failed");
      break;
    }
    IG_image_delete(image);
  }
}

void libwebpLoad(benchmark::State& state, const std::string& file) {
  for (auto _ : state) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)), {});
    int w = 0, h = 0;
    uint8_t* pixels = WebPDecodeBGR(data.data(), data.size(), &w, &h);
    if (!pixels) {
      state.SkipWithError("WebPDecodeBGR failed");
      break;
    }
    WebPFree(pixels);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s CORPUS_DIR [benchmark options]\n", argv[0]);
    return 2;
  }
  const std::string corpus = argv[1];
  argv[1] = argv[0];
  --argc;
  ++argv;
  benchmark::Initialize(&argc, argv);
  const struct {
    const char* name;
    std::string file;
  } files[] = {{"lossy_12mp", corpus + "/webp/photo_4000x3000_q85.webp"},
               {"lossless_3mp", corpus + "/webp/photo_2000x1500_lossless.webp"}};
  for (int round = 0; round < kRounds; ++round)
    for (const auto& f : files) {
      benchmark::RegisterBenchmark((std::string("engine_") + f.name).c_str(), engineLoad, f.file)
          ->Unit(benchmark::kMillisecond)
          ->UseRealTime();
      benchmark::RegisterBenchmark((std::string("libwebp_") + f.name).c_str(), libwebpLoad, f.file)
          ->Unit(benchmark::kMillisecond)
          ->UseRealTime();
    }
  BestOfReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  for (const auto& f : files) {
    const double engine = reporter.best(std::string("engine_") + f.name).real;
    const double libwebp = reporter.best(std::string("libwebp_") + f.name).real;
    std::printf("webp %s: engine %.1f ms, WebPDecodeBGR %.1f ms, ratio %.2f\n", f.name, engine,
                libwebp, engine / libwebp);
  }
  return 0;
}
