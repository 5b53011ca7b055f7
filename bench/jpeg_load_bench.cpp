// JPEG loading: IG_load_file against plain TurboJPEG decoding of the same 24 MP photo, and
// the memory a loaded image costs beyond its pixels.
//
// usage: jpeg_load_bench [benchmark flags] CORPUS_DIR
// Both sides read the file, decode into a fresh buffer and free it, on one thread.
#include <benchmark/benchmark.h>
#include <turbojpeg.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "best_of_reporter.h"
#include "ovengine/ovengine.h"

namespace {

std::string g_photo;

struct Photo {
  unsigned char* data = nullptr;
  unsigned long size = 0;
};

// The whole file in a fresh malloc'ed buffer; null data on failure.
Photo readPhoto(const std::string& path) {
  Photo p;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return p;
  std::fseek(f, 0, SEEK_END);
  const long size = std::ftell(f);
  std::fseek(f, 0, SEEK_SET);
  p.data = static_cast<unsigned char*>(std::malloc(static_cast<size_t>(size)));
  if (p.data && std::fread(p.data, 1, static_cast<size_t>(size), f) == static_cast<size_t>(size)) {
    p.size = static_cast<unsigned long>(size);
  } else {
    std::free(p.data);
    p.data = nullptr;
  }
  std::fclose(f);
  return p;
}

// Decodes with TurboJPEG into a fresh B,G,R buffer (the caller frees it); null on failure.
unsigned char* turboDecode(tjhandle tj, const Photo& p, int& width, int& height) {
  int subsampling = 0, colourspace = 0;
  if (tjDecompressHeader3(tj, p.data, p.size, &width, &height, &subsampling, &colourspace) != 0)
    return nullptr;
  auto* pixels = static_cast<unsigned char*>(std::malloc(static_cast<size_t>(width) * height * 3));
  if (pixels && tjDecompress2(tj, p.data, p.size, pixels, width, 0, height, TJPF_BGR, 0) != 0) {
    std::free(pixels);
    return nullptr;
  }
  return pixels;
}

void BM_IgLoadFile(benchmark::State& state) {
  for (auto _ : state) {
    OV_IMAGE image = 0;
    if (IG_load_file(g_photo.c_str(), &image) != 0) {
      state.SkipWithError("IG_load_file failed");
      break;
    }
    IG_image_delete(image);
  }
}

void BM_TjDecompress2(benchmark::State& state) {
  tjhandle tj = tjInitDecompress();
  for (auto _ : state) {
    Photo p = readPhoto(g_photo);
    int width = 0, height = 0;
    unsigned char* pixels = p.data ? turboDecode(tj, p, width, height) : nullptr;
    std::free(p.data);
    if (!pixels) {
      state.SkipWithError("tjDecompress2 failed");
      break;
    }
    benchmark::DoNotOptimize(pixels);
    std::free(pixels);
  }
  tjDestroy(tj);
}

constexpr int kRounds = 5;

// Alternating rounds, so that a change in the machine's load hits both sides alike.
void registerRounds() {
  for (int round = 0; round < kRounds; ++round) {
    benchmark::RegisterBenchmark("IG_load_file", BM_IgLoadFile)
        ->Unit(benchmark::kMillisecond)
        ->MinTime(1.0);
    benchmark::RegisterBenchmark("tjDecompress2", BM_TjDecompress2)
        ->Unit(benchmark::kMillisecond)
        ->MinTime(1.0);
  }
}

long residentBytes() {
  long pages = 0, resident = 0;
  FILE* f = std::fopen("/proc/self/statm", "r");
  if (!f) return 0;
  if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
  std::fclose(f);
  return resident * sysconf(_SC_PAGESIZE);
}

// RSS growth of a load that is kept, over the bytes of its pixels. A first load stays alive
// meanwhile: it brings libraries and allocator to their steady state and takes the large
// block the engine may keep from earlier images, so the measured load needs fresh memory.
double memoryRatio() {
  OV_IMAGE warm = 0;
  if (IG_load_file(g_photo.c_str(), &warm) != 0) return 0;
  const long before = residentBytes();
  OV_IMAGE image = 0;
  if (IG_load_file(g_photo.c_str(), &image) != 0) return 0;
  const long after = residentBytes();
  int32_t width = 0, height = 0;
  IG_image_dimensions_get(image, &width, &height, nullptr);
  IG_image_delete(image);
  IG_image_delete(warm);
  return static_cast<double>(after - before) / (static_cast<double>(width) * height * 3);
}

// Whether the engine's picture is the one TurboJPEG decodes, byte for byte.
bool sameAsTurbo() {
  OV_IMAGE image = 0;
  if (IG_load_file(g_photo.c_str(), &image) != 0) return false;
  Photo p = readPhoto(g_photo);
  tjhandle tj = tjInitDecompress();
  int width = 0, height = 0;
  unsigned char* pixels = p.data ? turboDecode(tj, p, width, height) : nullptr;
  OV_BITMAPINFOHEADER* dib = nullptr;
  bool same = pixels && IG_image_DIB_pntr_get(image, &dib) == 0 && dib->biWidth == width &&
              dib->biHeight == height && dib->biBitCount == 24;
  if (same) {
    const size_t row = static_cast<size_t>(width) * 3, stride = (row + 3) & ~size_t{3};
    const auto* bits = reinterpret_cast<const unsigned char*>(dib) + dib->biSize;
    for (int y = 0; y < height && same; ++y)  // the image's rows run bottom-up
      same = std::memcmp(bits + (height - 1 - y) * stride, pixels + y * row, row) == 0;
  }
  std::free(pixels);
  std::free(p.data);
  tjDestroy(tj);
  IG_image_delete(image);
  return same;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s [benchmark flags] CORPUS_DIR\n", argv[0]);
    return 2;
  }
  g_photo = std::string(argv[1]) + "/big/photo_6000x4000.jpg";
  if (access(g_photo.c_str(), R_OK) != 0) {
    std::fprintf(stderr, "missing %s (run bench/make_corpus.sh)\n", g_photo.c_str());
    return 2;
  }
  std::printf("pixels identical to tjDecompress2: %s\n", sameAsTurbo() ? "yes" : "NO");

  registerRounds();
  BestOfReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  const auto engine = reporter.best("IG_load_file"), turbo = reporter.best("tjDecompress2");
  std::printf("best of %d: IG_load_file %.1f ms, tjDecompress2 %.1f ms (cpu %.1f / %.1f ms)\n",
              kRounds, engine.real, turbo.real, engine.cpu, turbo.cpu);
  std::printf("jpeg load / tjDecompress2 = %.2f\n", engine.real / turbo.real);
  std::printf("jpeg load / tjDecompress2 (cpu time) = %.2f\n", engine.cpu / turbo.cpu);
  std::printf("jpeg memory / pixel bytes = %.2f\n", memoryRatio());
  return 0;
}
