// WordPerfect Graphics, levels 1 and 2: a 16-byte header, then records. Only the bitmap
// records are drawn. Files that embed PostScript are refused before ImageMagick sees them:
// the coder would hand that part to whatever format its content looks like.
#include "codecs/magick_codec.h"
#include "codecs/single_page.h"
#include "core/byte_order.h"
#include "ovengine/ov_formats.h"

namespace ov {
namespace {

constexpr size_t kHeader = 16;
// Run-length rows and whole-row repeats compress blank pictures very far.
constexpr int kMostPixelsPerByte = 4096;

// The variable-length size of the records: one byte, or 0xFF and 16 bits, or 0xFF and 31
// bits in two words (high word first). False past the end of the file.
bool readLength(Bytes f, size_t& at, size_t& length) {
  if (at >= f.size()) return false;
  length = f[at++];
  if (length < 0xFF) return true;
  if (at + 2 > f.size()) return false;
  length = readLe16(f.data() + at);
  at += 2;
  if (length < 0x8000) return true;
  if (at + 2 > f.size()) return false;
  length = (length & 0x7FFF) << 16 | readLe16(f.data() + at);
  at += 2;
  return true;
}

// Walks the records in the order the coder reads them.
bool embedsPostScript(Bytes f) {
  const int level = readLe16(f.data() + 10);
  size_t at = readLe32(f.data() + 4);
  while (at < f.size()) {
    size_t length = 0, extension = 0;
    int type = f[at++];
    if (level == 2) {
      if (at >= f.size()) break;
      type = f[at++];
      if (!readLength(f, at, extension)) break;
    }
    if (!readLength(f, at, length)) break;
    const bool postscript = level == 1 ? type == 0x11 || type == 0x1B : type == 0x12;
    if (postscript) return true;
    at += length;
  }
  return false;
}

class WpgCodec final : public MagickCodec {
 public:
  WpgCodec() : MagickCodec(IG_FORMAT_WPG, "WPG") {}

  bool detect(Bytes f) const override {
    if (f.size() < kHeader || f[0] != 0xFF || f[1] != 'W' || f[2] != 'P' || f[3] != 'C')
      return false;
    const int level = readLe16(f.data() + 10);
    return f[9] == 0x16 && (level == 1 || level == 2);  // product: WordPerfect graphics
  }

 protected:
  int pageOptions(Bytes, int page, MagickOptions& options) const override {
    if (int rc = checkSinglePage(page); rc != 0) return rc;
    options.max_pixels_per_byte = kMostPixelsPerByte;
    return 0;
  }

  int vet(Bytes file) const override {
    return embedsPostScript(file) ? IGE_INVALID_FILE_HEADER : 0;
  }
};

}  // namespace

const Codec& wpgCodec() {
  static const WpgCodec codec;
  return codec;
}

}  // namespace ov
