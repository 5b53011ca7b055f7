// Loading the formats of today through the engine against each one's reference library
// decoding the same file to B,G,R (the file read into memory, decoded into a fresh buffer,
// which is freed): WebPDecodeBGR for a 12 MP lossy and a 3 MP lossless WebP, libavif's
// avifDecoderReadMemory and avifImageYUVToRGB for a 3 MP AVIF, libheif's heif_decode_image to
// interleaved RGB for a 3 MP HEIC, libjxl's decoder to 8-bit RGB for a 3 MP JPEG XL. Engine and
// library run in alternation and the fastest round of each counts.
//
// usage: new_format_load_bench CORPUS_DIR [Google Benchmark options]
#include <avif/avif.h>
#include <benchmark/benchmark.h>
#include <jxl/decode.h>
#include <libheif/heif.h>
#include <webp/decode.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "best_of_reporter.h"
#include "ovengine/ovengine.h"

namespace {

// Each engine and library pair is registered this many times, one round after another, so the
// reporter holds five runs under each name and only the fastest is printed.
constexpr int kRounds = 5;

void engineLoad(benchmark::State& state, const std::string& file) {
  // The engine reads the file itself inside the timed loop. The library benchmarks also read the
  // file inside their loops, so both sides pay for the file read.
  for (auto _ : state) {
    OV_IMAGE image = 0;
    // A nonzero return counts as failure. After SkipWithError, break leaves the state loop at
    // once.
    if (IG_load_file(file.c_str(), &image) != 0) {
      state.SkipWithError("IG_load_file failed");
      break;
    }
    IG_image_delete(image);
  }
}

// Reads the whole file in binary. A file that cannot be opened yields an empty vector, so the
// library call then fails and skips the benchmark.
std::vector<uint8_t> fileBytes(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void libwebpLoad(benchmark::State& state, const std::string& file) {
  for (auto _ : state) {
    const std::vector<uint8_t> data = fileBytes(file);
    int w = 0, h = 0;
    uint8_t* pixels = WebPDecodeBGR(data.data(), data.size(), &w, &h);
    if (!pixels) {
      state.SkipWithError("WebPDecodeBGR failed");
      break;
    }
    WebPFree(pixels);
  }
}

void libavifLoad(benchmark::State& state, const std::string& file) {
  for (auto _ : state) {
    const std::vector<uint8_t> data = fileBytes(file);
    avifDecoder* decoder = avifDecoderCreate();
    // One decoding thread, so libavif is timed on a single-threaded decode.
    decoder->maxThreads = 1;
    avifImage* image = avifImageCreateEmpty();
    bool ok = avifDecoderReadMemory(decoder, image, data.data(), data.size()) == AVIF_RESULT_OK;
    if (ok) {
      avifRGBImage rgb;
      // The defaults take the image's size. The format and depth are then overridden to 8-bit
      // B,G,R, the layout the other decoders are asked for.
      avifRGBImageSetDefaults(&rgb, image);
      rgb.format = AVIF_RGB_FORMAT_BGR;
      rgb.depth = 8;
      avifRGBImageAllocatePixels(&rgb);
      ok = avifImageYUVToRGB(image, &rgb) == AVIF_RESULT_OK;
      // The pixels are freed whether the conversion worked or not. The image and decoder are
      // destroyed before the error check, so a failing round still releases them.
      avifRGBImageFreePixels(&rgb);
    }
    avifImageDestroy(image);
    avifDecoderDestroy(decoder);
    if (!ok) {
      state.SkipWithError("libavif failed");
      break;
    }
  }
}

void libheifLoad(benchmark::State& state, const std::string& file) {
  for (auto _ : state) {
    const std::vector<uint8_t> data = fileBytes(file);
    heif_context* context = heif_context_alloc();
    heif_image_handle* handle = nullptr;
    heif_image* image = nullptr;
    // The && chain stops at the first failing step. Any later handle or image is then still
    // nullptr when it reaches the releases below.
    const bool ok =
        heif_context_read_from_memory_without_copy(context, data.data(), data.size(), nullptr).code == heif_error_Ok &&
        heif_context_get_primary_image_handle(context, &handle).code == heif_error_Ok &&
        heif_decode_image(handle, &image, heif_colorspace_RGB, heif_chroma_interleaved_RGB, nullptr).code ==
            heif_error_Ok;
    heif_image_release(image);
    heif_image_handle_release(handle);
    // The context reads `data` without copying, so it is freed here, before `data` goes out of
    // scope at the end of the iteration.
    heif_context_free(context);
    if (!ok) {
      state.SkipWithError("libheif failed");
      break;
    }
  }
}

void libjxlLoad(benchmark::State& state, const std::string& file) {
  for (auto _ : state) {
    const std::vector<uint8_t> data = fileBytes(file);
    JxlDecoder* decoder = JxlDecoderCreate(nullptr);
    JxlDecoderSubscribeEvents(decoder, JXL_DEC_FULL_IMAGE);
    JxlDecoderSetInput(decoder, data.data(), data.size());
    JxlDecoderCloseInput(decoder);
    // Three 8-bit channels with alignment 0 give tightly packed R,G,B rows. For a 2000x1500 file,
    // the size queried below is 2000 * 1500 * 3 = 9,000,000 bytes.
    const JxlPixelFormat format{3, JXL_TYPE_UINT8, JXL_NATIVE_ENDIAN, 0};
    std::vector<uint8_t> pixels;
    bool ok = false;
    // Only NEED_IMAGE_OUT_BUFFER keeps the loop going. Any other status ends it, and success is
    // counted only when FULL_IMAGE arrives, so errors end the loop as failures.
    for (;;) {
      const JxlDecoderStatus status = JxlDecoderProcessInput(decoder);
      if (status == JXL_DEC_NEED_IMAGE_OUT_BUFFER) {
        size_t size = 0;
        JxlDecoderImageOutBufferSize(decoder, &format, &size);
        pixels.resize(size);
        JxlDecoderSetImageOutBuffer(decoder, &format, pixels.data(), size);
      } else {
        ok = status == JXL_DEC_FULL_IMAGE;
        break;
      }
    }
    JxlDecoderDestroy(decoder);
    if (!ok) {
      state.SkipWithError("libjxl failed");
      break;
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s CORPUS_DIR [benchmark options]\n", argv[0]);
    return 2;
  }
  const std::string corpus = argv[1];
  // Hides the corpus argument from Google Benchmark. For example, "prog /c --benchmark_filter=jxl"
  // becomes "prog --benchmark_filter=jxl".
  argv[1] = argv[0];
  --argc;
  ++argv;
  benchmark::Initialize(&argc, argv);
  // Each row holds the benchmark-name suffix, the file path, the library function and the label
  // used in the summary.
  const struct {
    const char* name;
    std::string file;
    void (*library)(benchmark::State&, const std::string&);
    const char* library_name;
  } files[] = {
      {"webp_lossy_12mp", corpus + "/webp/photo_4000x3000_q85.webp", libwebpLoad, "WebPDecodeBGR"},
      {"webp_lossless_3mp", corpus + "/webp/photo_2000x1500_lossless.webp", libwebpLoad, "WebPDecodeBGR"},
      {"avif_lossy_3mp", corpus + "/avif/photo_2000x1500.avif", libavifLoad, "libavif"},
      {"heic_lossy_3mp", corpus + "/heif/photo_2000x1500.heic", libheifLoad, "libheif"},
      {"jxl_lossy_3mp", corpus + "/jxl/photo_2000x1500.jxl", libjxlLoad, "libjxl"},
  };
  for (int round = 0; round < kRounds; ++round)
    for (const auto& f : files) {
      // Within a round, each file's engine run is followed directly by its library run, so the two
      // sides alternate.
      benchmark::RegisterBenchmark((std::string("engine_") + f.name).c_str(), engineLoad, f.file)
          ->Unit(benchmark::kMillisecond)
          ->UseRealTime();
      benchmark::RegisterBenchmark((std::string("library_") + f.name).c_str(), f.library, f.file)
          ->Unit(benchmark::kMillisecond)
          ->UseRealTime();
    }
  BestOfReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  for (const auto& f : files) {
    // Each value is the best real time under that name, in milliseconds because of
    // Unit(kMillisecond).
    const double engine = reporter.best(std::string("engine_") + f.name).real;
    const double library = reporter.best(std::string("library_") + f.name).real;
    // A ratio above 1 means the engine is slower. For example, 40 ms against 20 ms prints 2.00.
    std::printf("%s: engine %.1f ms, %s %.1f ms, ratio %.2f\n", f.name, engine, f.library_name,
                library, engine / library);
  }
  return 0;
}
