// Saving a 24 MP photo: the engine's JPEG writer (quality 75) against tjCompress2 of the very
// same pixels, and the engine's PNG writer against libpng with all its defaults.
//
// usage: save_bench [benchmark flags] CORPUS_DIR
// The picture is the corpus's 6000x4000 photo as the engine loads it (24-bit B,G,R, rows
// bottom-up). Every run writes a new file into a folder of its own under $TMPDIR (or /tmp),
// so both sides pay for the file write; the old file is removed outside the timing, as the
// engine syncs a file that replaces another and that is not what is measured here.
// Sides run in alternating rounds and the fastest round of each is compared.
#include <benchmark/benchmark.h>
#include <png.h>
#include <sys/stat.h>
#include <turbojpeg.h>
#include <unistd.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "best_of_reporter.h"
#include "ovengine/ovengine.h"

namespace {

constexpr const char* kEngineJpeg = "engine_jpeg_save_q75";
constexpr const char* kTurboJpeg = "tjCompress2_q75";
constexpr const char* kEnginePng = "engine_png_save";
constexpr const char* kLibpng = "libpng_default_save";
constexpr int kJpegQuality = 75;
constexpr int kJpegRounds = 5;
constexpr int kPngRounds = 3;  // a 24 MP PNG takes seconds; three rounds are enough

OV_IMAGE g_image = 0;

// The engine's pixels, exactly as the engine holds them.
struct Pixels {
  const unsigned char* bits = nullptr;  // bottom row first
  int width = 0, height = 0, stride = 0;
};
Pixels g_pixels;

std::string g_folder;
std::map<std::string, long> g_sizes;  // bytes of each side's last file

std::string outputPath(const char* name, const char* extension) {
  return g_folder + "/" + name + extension;
}

long fileSize(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? static_cast<long>(st.st_size) : -1;
}

// Removes the previous run's file without timing it.
void removeUntimed(benchmark::State& state, const std::string& path) {
  state.PauseTiming();
  ::unlink(path.c_str());
  state.ResumeTiming();
}

bool writeWhole(const std::string& path, const unsigned char* data, unsigned long size) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool written = std::fwrite(data, 1, size, f) == size;
  return std::fclose(f) == 0 && written;
}

void engineSave(benchmark::State& state, const char* name, const char* extension, int format) {
  const std::string path = outputPath(name, extension);
  OV_SAVE_OPTIONS options{};
  options.jpeg_quality = kJpegQuality;
  for (auto _ : state) {
    removeUntimed(state, path);
    if (OV_save_file_with(g_image, path.c_str(), IG_SAVE_CODE(format, 0), &options) != 0) {
      state.SkipWithError("OV_save_file_with failed");
      return;
    }
  }
  g_sizes[name] = fileSize(path);
}

void BM_EngineJpeg(benchmark::State& state) {
  engineSave(state, kEngineJpeg, ".jpg", IG_FORMAT_JPG);
}

void BM_EnginePng(benchmark::State& state) {
  engineSave(state, kEnginePng, ".png", IG_FORMAT_PNG);
}

// The engine encodes with libjpeg's defaults (accurate integer DCT, 4:2:0, no Huffman
// optimisation) straight from its B,G,R bottom-up rows: TurboJPEG is given the same. Its own
// default for compression is the fast DCT, hence TJFLAG_ACCURATEDCT.
void BM_TurboJpeg(benchmark::State& state) {
  const std::string path = outputPath(kTurboJpeg, ".jpg");
  tjhandle tj = tjInitCompress();
  for (auto _ : state) {
    removeUntimed(state, path);
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    const bool ok = tjCompress2(tj, g_pixels.bits, g_pixels.width, g_pixels.stride,
                                g_pixels.height, TJPF_BGR, &jpeg, &size, TJSAMP_420, kJpegQuality,
                                TJFLAG_BOTTOMUP | TJFLAG_ACCURATEDCT) == 0 &&
                    writeWhole(path, jpeg, size);
    tjFree(jpeg);
    if (!ok) {
      state.SkipWithError("tjCompress2 or its file write failed");
      break;
    }
  }
  tjDestroy(tj);
  g_sizes[kTurboJpeg] = fileSize(path);
}

[[noreturn]] void pngError(png_structp png, png_const_charp) {
  png_longjmp(png, 1);
}

// libpng as a plain program uses it: nothing set but the header and the B,G,R order, so
// zlib level, strategy and row filters are libpng's defaults. Kept apart from the benchmark
// loop because of its setjmp.
bool libpngWrite(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, pngError, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  auto fail = [&] {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return false;
  };
  if (!info) return fail();
  if (setjmp(png_jmpbuf(png))) return fail();
  png_init_io(png, f);
  png_set_IHDR(png, info, static_cast<png_uint_32>(g_pixels.width),
               static_cast<png_uint_32>(g_pixels.height), 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_set_bgr(png);
  for (int y = g_pixels.height - 1; y >= 0; --y)
    png_write_row(png, g_pixels.bits + static_cast<size_t>(y) * g_pixels.stride);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return std::fclose(f) == 0;
}

void BM_Libpng(benchmark::State& state) {
  const std::string path = outputPath(kLibpng, ".png");
  for (auto _ : state) {
    removeUntimed(state, path);
    if (!libpngWrite(path)) {
      state.SkipWithError("libpng write failed");
      break;
    }
  }
  g_sizes[kLibpng] = fileSize(path);
}

void registerRounds() {
  for (int round = 0; round < kJpegRounds; ++round) {
    benchmark::RegisterBenchmark(kEngineJpeg, BM_EngineJpeg)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->MinTime(1.0);
    benchmark::RegisterBenchmark(kTurboJpeg, BM_TurboJpeg)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->MinTime(1.0);
  }
  for (int round = 0; round < kPngRounds; ++round) {
    benchmark::RegisterBenchmark(kEnginePng, BM_EnginePng)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->MinTime(0.5);
    benchmark::RegisterBenchmark(kLibpng, BM_Libpng)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->MinTime(0.5);
  }
}

double sizeRatio(const char* ours, const char* peer) {
  const long a = g_sizes[ours], b = g_sizes[peer];
  return a > 0 && b > 0 ? static_cast<double>(a) / static_cast<double>(b) : 0;
}

std::vector<char> fileBytes(const std::string& path) {
  std::vector<char> bytes;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return bytes;
  char block[1 << 16];
  for (size_t n; (n = std::fread(block, 1, sizeof block, f)) > 0;)
    bytes.insert(bytes.end(), block, block + n);
  std::fclose(f);
  return bytes;
}

// Same settings, same pixels: the two JPEG files should be the same bytes.
bool sameJpegFiles() {
  const auto ours = fileBytes(outputPath(kEngineJpeg, ".jpg"));
  return !ours.empty() && ours == fileBytes(outputPath(kTurboJpeg, ".jpg"));
}

void removeFolder() {
  ::unlink(outputPath(kEngineJpeg, ".jpg").c_str());
  ::unlink(outputPath(kTurboJpeg, ".jpg").c_str());
  ::unlink(outputPath(kEnginePng, ".png").c_str());
  ::unlink(outputPath(kLibpng, ".png").c_str());
  ::rmdir(g_folder.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s [benchmark flags] CORPUS_DIR\n", argv[0]);
    return 2;
  }
  const std::string photo = std::string(argv[1]) + "/big/photo_6000x4000.jpg";
  if (access(photo.c_str(), R_OK) != 0) {
    std::fprintf(stderr, "missing %s (run bench/make_corpus.sh)\n", photo.c_str());
    return 2;
  }
  OV_BITMAPINFOHEADER* dib = nullptr;
  if (IG_load_file(photo.c_str(), &g_image) != 0 || IG_image_DIB_pntr_get(g_image, &dib) != 0 ||
      dib->biBitCount != 24 || dib->biWidth <= 0 || dib->biHeight <= 0) {
    std::fprintf(stderr, "cannot load %s as a 24-bit image\n", photo.c_str());
    return 1;
  }
  g_pixels.width = dib->biWidth;
  g_pixels.height = dib->biHeight;
  g_pixels.stride = (g_pixels.width * 3 + 3) & ~3;
  g_pixels.bits = reinterpret_cast<const unsigned char*>(dib) + dib->biSize;

  const char* tmp = std::getenv("TMPDIR");
  std::string folder = std::string(tmp && *tmp ? tmp : "/tmp") + "/save_bench.XXXXXX";
  if (!::mkdtemp(folder.data())) {
    std::perror("mkdtemp");
    return 1;
  }
  g_folder = folder;
  std::printf("picture %dx%d, files in %s\n", g_pixels.width, g_pixels.height, g_folder.c_str());

  registerRounds();
  BestOfReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  const bool same_jpeg = sameJpegFiles();
  removeFolder();
  IG_image_delete(g_image);

  const auto ej = reporter.best(kEngineJpeg), tj = reporter.best(kTurboJpeg);
  std::printf("best of %d: %s %.1f ms, %s %.1f ms (cpu %.1f / %.1f ms)\n", kJpegRounds,
              kEngineJpeg, ej.real, kTurboJpeg, tj.real, ej.cpu, tj.cpu);
  std::printf("jpeg save / tjCompress2 = %.2f\n", ej.real / tj.real);
  std::printf("jpeg save / tjCompress2 (cpu time) = %.2f\n", ej.cpu / tj.cpu);
  std::printf("jpeg size / tjCompress2 = %.3f (%ld / %ld bytes), files identical: %s\n",
              sizeRatio(kEngineJpeg, kTurboJpeg), g_sizes[kEngineJpeg], g_sizes[kTurboJpeg],
              same_jpeg ? "yes" : "no");

  const auto ep = reporter.best(kEnginePng), lp = reporter.best(kLibpng);
  std::printf("best of %d: %s %.1f ms, %s %.1f ms (cpu %.1f / %.1f ms)\n", kPngRounds, kEnginePng,
              ep.real, kLibpng, lp.real, ep.cpu, lp.cpu);
  std::printf("png save / libpng default = %.2f\n", ep.real / lp.real);
  std::printf("png size / libpng default = %.3f (%ld / %ld bytes)\n",
              sizeRatio(kEnginePng, kLibpng), g_sizes[kEnginePng], g_sizes[kLibpng]);
  return 0;
}
