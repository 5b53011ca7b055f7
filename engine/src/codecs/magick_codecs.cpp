// The rare formats ImageMagick reads for us: CALS raster, Dr. Halo CUT, MacPaint, DICOM and
// the portable bitmaps. Each has one page; detection is strict where the format has a
// signature and a careful guess where it has none (CUT, MacPaint: tried last).
#include <strings.h>

#include <algorithm>
#include <cstring>

#include "codecs/magick_codec.h"
#include "codecs/single_page.h"
#include "core/byte_order.h"
#include "core/limits.h"
#include "ovengine/ov_formats.h"

namespace ov {
namespace {

// A single-page format whose coder may be asked to check the claimed size first.
class SimpleMagickCodec : public MagickCodec {
 public:
  SimpleMagickCodec(int format, const char* coder, int most_pixels_per_byte)
      : MagickCodec(format, coder), most_pixels_per_byte_(most_pixels_per_byte) {}

 protected:
  int pageOptions(Bytes, int page, MagickOptions& options) const override {
    if (int rc = checkSinglePage(page); rc != 0) return rc;
    options.max_pixels_per_byte = most_pixels_per_byte_;
    return 0;
  }

 private:
  int most_pixels_per_byte_;
};

// ---- CALS type 1 ---------------------------------------------------------------------------

// A header of sixteen 128-byte text records ("rtype: 1", "rpelcnt: 001728,002200", ...),
// then CCITT group 4 data.
constexpr size_t kCalsRecord = 128;
constexpr size_t kCalsRecords = 16;

class CalsCodec final : public SimpleMagickCodec {
 public:
  // Group 4 codes a blank row in one bit: no useful bound on the claimed size.
  CalsCodec() : SimpleMagickCodec(IG_FORMAT_CAL, "CALS", 0) {}

  bool detect(Bytes file) const override {
    bool type = false, size = false;
    for (size_t r = 0; r < kCalsRecords && (r + 1) * kCalsRecord <= file.size(); ++r) {
      const char* record = reinterpret_cast<const char*>(file.data()) + r * kCalsRecord;
      type = type || strncasecmp(record, "rtype:", 6) == 0;
      size = size || strncasecmp(record, "rpelcnt:", 8) == 0;
    }
    return type && size;
  }

 protected:
  int pageOptions(Bytes file, int page, MagickOptions& options) const override {
    options.warnings_fail = true;  // truncated group 4 data is only a warning to the coder
    return SimpleMagickCodec::pageOptions(file, page, options);
  }
};

// ---- Dr. Halo CUT --------------------------------------------------------------------------

// Width, height and a zero word, then one run-length line per row: a byte count, runs
// (0x80 | n, value: n copies; n, bytes: n literals) and a zero. There is no signature, so
// the first line must code exactly one row of 8, 4 or 1-bit pixels, as the coder expects.
constexpr size_t kCutHeader = 6;
constexpr size_t kCutShortestLine = 3;      // the count and the closing zero
constexpr int kCutMostPixelsPerByte = 512;  // 2 bytes give 127 bytes of 1-bit pixels

bool cutFirstLineFits(Bytes f, int width) {
  size_t at = kCutHeader;
  if (at + 3 > f.size()) return false;
  int64_t count = readLe16(f.data() + at);
  at += 2;
  int64_t decoded = 0;
  for (uint8_t run = f[at++]; (run & 0x7F) != 0; run = f[at++]) {
    const size_t stored = run & 0x80 ? 1 : run & 0x7F;
    at += stored;
    count -= static_cast<int64_t>(stored) + 1;
    decoded += run & 0x7F;
    if (at >= f.size()) return false;
  }
  return count == 1 && (decoded == width || 2 * decoded == width || 8 * decoded == width);
}

class CutCodec final : public SimpleMagickCodec {
 public:
  CutCodec() : SimpleMagickCodec(IG_FORMAT_CUT, "CUT", kCutMostPixelsPerByte) {}

  bool detect(Bytes f) const override {
    if (f.size() < kCutHeader + kCutShortestLine) return false;
    const int width = readLe16(f.data()), height = readLe16(f.data() + 2);
    return width > 0 && height > 0 && readLe16(f.data() + 4) == 0 && cutFirstLineFits(f, width);
  }

 protected:
  int vet(Bytes f) const override {
    const size_t rows = readLe16(f.data() + 2);
    return f.size() < kCutHeader + rows * kCutShortestLine ? IGE_INVALID_FILE_HEADER : 0;
  }
};

// ---- MacPaint ------------------------------------------------------------------------------

// 576 x 720 pixels of 1 bit: a 512-byte header (version 0, 2 or 3, fill patterns), then
// each row PackBits-coded on its own. A 128-byte MacBinary header may come first; the
// coder always skips one, so a file without it gets an empty one in front.
constexpr size_t kMacBinary = 128;
constexpr size_t kMacHeader = 512;
constexpr int kMacRowBytes = 72;
constexpr int kMacRows = 720;
constexpr int kMacRowsChecked = 8;  // rows that must decode exactly for a bare file

bool isMacBinaryPaint(Bytes f) {
  return f.size() > kMacBinary + kMacHeader && f[0] == 0 && f[1] >= 1 && f[1] <= 63 &&
         std::memcmp(f.data() + 65, "PNTG", 4) == 0;
}

// Decodes `rows` PackBits rows from the start of the pixel data; false when the data ends
// first. With `exact`, every row's codes must end on its last byte, as MacPaint writes them.
bool packBitsRows(Bytes f, int rows, bool exact) {
  size_t at = kMacHeader;
  int64_t filled = 0;
  for (int row = 1; row <= rows; ++row) {
    const int64_t row_end = int64_t{row} * kMacRowBytes;
    while (filled < row_end) {
      if (at >= f.size()) return false;
      const int n = static_cast<int8_t>(f[at++]);
      if (n == -128) continue;  // no operation
      const int run = n >= 0 ? n + 1 : 1 - n;
      at += n >= 0 ? static_cast<size_t>(run) : 1;
      filled += run;
    }
    if (at > f.size() || (exact && filled != row_end)) return false;
  }
  return true;
}

class MacCodec final : public SimpleMagickCodec {
 public:
  MacCodec() : SimpleMagickCodec(IG_FORMAT_MAC, "MAC", 0) {}  // the size is fixed

  bool detect(Bytes f) const override {
    if (isMacBinaryPaint(f)) return true;
    if (f.size() < kMacHeader + kMacRowsChecked * 2) return false;
    const uint32_t version = readBe32(f.data());
    return (version == 0 || version == 2 || version == 3) && packBitsRows(f, kMacRowsChecked, true);
  }

 protected:
  // The coder fills a short file's missing rows silently.
  int vet(Bytes file) const override {
    const Bytes bare = isMacBinaryPaint(file) ? file.subspan(kMacBinary) : file;
    return packBitsRows(bare, kMacRows, false) ? 0 : IGE_INVALID_FILE_HEADER;
  }

  Bytes input(Bytes file, std::vector<uint8_t>& storage) const override {
    if (isMacBinaryPaint(file)) return file;
    storage.assign(kMacBinary, 0);
    storage.insert(storage.end(), file.begin(), file.end());
    return {storage.data(), storage.size()};
  }
};

// ---- DICOM ---------------------------------------------------------------------------------

// A 128-byte preamble, "DICM", then data elements.
constexpr size_t kDicomMagic = 128;
constexpr int kDicomMostPixelsPerByte = 1024;  // JPEG and RLE pixel data of flat pictures

class DicomCodec final : public SimpleMagickCodec {
 public:
  DicomCodec() : SimpleMagickCodec(IG_FORMAT_DCM, "DCM", kDicomMostPixelsPerByte) {}

  bool detect(Bytes f) const override {
    return f.size() > kDicomMagic + 4 && std::memcmp(f.data() + kDicomMagic, "DICM", 4) == 0;
  }
};

// ---- Portable bitmap, greymap and pixmap ---------------------------------------------------

// "P1" to "P6", white space, the width, the height and (but for bitmaps) the largest
// sample, with comments allowed between them. The header is read here, not by the coder:
// its ping leaks a buffer.
bool pnmSpace(uint8_t c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Skips white space and comments; false at the end of the file.
bool pnmSkip(Bytes f, size_t& at) {
  while (at < f.size()) {
    if (pnmSpace(f[at])) {
      ++at;
    } else if (f[at] == '#') {
      while (at < f.size() && f[at] != '\n' && f[at] != '\r') ++at;
    } else {
      return true;
    }
  }
  return false;
}

bool pnmNumber(Bytes f, size_t& at, uint64_t& value) {
  if (!pnmSkip(f, at) || f[at] < '0' || f[at] > '9') return false;
  value = 0;
  while (at < f.size() && f[at] >= '0' && f[at] <= '9' && value < (uint64_t{1} << 32))
    value = value * 10 + (f[at++] - '0');
  return true;
}

class PbmCodec final : public SimpleMagickCodec {
 public:
  PbmCodec() : SimpleMagickCodec(IG_FORMAT_PBM, "PNM", 0) {}

  bool detect(Bytes f) const override {
    if (f.size() < 4 || f[0] != 'P' || f[1] < '1' || f[1] > '6' || !pnmSpace(f[2])) return false;
    size_t at = 2;
    return pnmSkip(f, at) && f[at] >= '0' && f[at] <= '9';
  }

 protected:
  // The fewest bytes the pixels can take: the raw samples, or a character per plain sample.
  int vet(Bytes f) const override {
    const char kind = static_cast<char>(f[1]);
    const bool bitmap = kind == '1' || kind == '4';
    size_t at = 2;
    uint64_t width = 0, height = 0, maxval = 1;
    if (!pnmNumber(f, at, width) || !pnmNumber(f, at, height) ||
        (!bitmap && !pnmNumber(f, at, maxval)))
      return IGE_INVALID_FILE_HEADER;
    if (!dimensionsAllowed(static_cast<int64_t>(width), static_cast<int64_t>(height)) ||
        maxval == 0 || maxval > 65535)
      return IGE_INVALID_FILE_HEADER;
    const uint64_t samples = width * height * (kind == '3' || kind == '6' ? 3 : 1);
    uint64_t least = samples;
    if (kind == '4') least = (width + 7) / 8 * height;
    if (kind == '5' || kind == '6') least = samples * (maxval > 255 ? 2 : 1);
    return f.size() - at < least ? IGE_INVALID_FILE_HEADER : 0;
  }
};

}  // namespace

const Codec& calsCodec() {
  static const CalsCodec codec;
  return codec;
}

const Codec& cutCodec() {
  static const CutCodec codec;
  return codec;
}

const Codec& macCodec() {
  static const MacCodec codec;
  return codec;
}

const Codec& dicomCodec() {
  static const DicomCodec codec;
  return codec;
}

const Codec& pbmCodec() {
  static const PbmCodec codec;
  return codec;
}

}  // namespace ov
