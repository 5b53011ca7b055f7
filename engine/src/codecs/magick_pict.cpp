// Macintosh PICT: a 512-byte application header, the picture size, its frame and the
// version opcode, then QuickDraw opcodes. Read and written through ImageMagick; the bitmap
// opcodes the writer uses are PackBits-coded.
#include "codecs/magick_codec.h"
#include "codecs/single_page.h"
#include "core/byte_order.h"
#include "ovengine/ov_formats.h"

namespace ov {
namespace {

constexpr size_t kAppHeader = 512;
constexpr size_t kFrame = kAppHeader + 2;     // top, left, bottom, right (big-endian)
constexpr size_t kVersion = kAppHeader + 10;  // 0x11 0x01, or 0x0011 0x02FF
// PackBits turns 2 bytes into at most 128, eight 1-bit pixels each: a frame larger than
// that many pixels per byte of file cannot be filled.
constexpr double kMostPixelsPerByte = 512;

int frameSide(const uint8_t* p, int from, int to) {
  return static_cast<int16_t>(readBe16(p + to)) - static_cast<int16_t>(readBe16(p + from));
}

class PictCodec final : public MagickCodec {
 public:
  PictCodec() : MagickCodec(IG_FORMAT_PCT, "PICT", IG_COMPRESSION_PACKED_BITS) {}

  bool detect(Bytes file) const override {
    if (file.size() < kVersion + 4) return false;
    const uint8_t* v = file.data() + kVersion;
    const bool v1 = v[0] == 0x11 && v[1] == 0x01;
    const bool v2 = v[0] == 0x00 && v[1] == 0x11 && v[2] == 0x02 && v[3] == 0xFF;
    const uint8_t* frame = file.data() + kFrame;
    return (v1 || v2) && frameSide(frame, 0, 4) > 0 && frameSide(frame, 2, 6) > 0;
  }

  bool canSave() const override { return true; }

  int save(const Dib& image, const ImageAttributes&, const SaveOptions&, Progress& progress,
           FileSink& out) const override {
    const int bpp = image.bitsPerPixel();
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24) return IGE_INVALID_BIT_DEPTH;
    return magickSave(image, coder(), progress, out);
  }

 protected:
  int pageOptions(Bytes, int page, MagickOptions& options) const override {
    if (int rc = checkSinglePage(page); rc != 0) return rc;
    options.palette_from_colours = true;  // the coder draws indexed pixmaps as direct colour
    return 0;
  }

  int vet(Bytes file) const override {
    const uint8_t* frame = file.data() + kFrame;
    const double pixels = static_cast<double>(frameSide(frame, 0, 4)) * frameSide(frame, 2, 6);
    return pixels > kMostPixelsPerByte * static_cast<double>(file.size()) ? IGE_INVALID_FILE_HEADER
                                                                          : 0;
  }
};

}  // namespace

const Codec& pictCodec() {
  static const PictCodec codec;
  return codec;
}

}  // namespace ov
