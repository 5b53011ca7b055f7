// ICO and CUR: Windows icons and cursors. Every directory entry is a page, stored as a
// packed DIB of twice the picture's height (the colour image, then a 1-bit AND mask) or as a
// PNG file. Writes one 4- or 8-bit icon; 24-bit images are reduced to 256 colours.
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "codecs/codec.h"
#include "codecs/packed_dib.h"
#include "core/byte_order.h"
#include "core/limits.h"
#include "ovengine/ov_formats.h"
#include "process/octree_quantizer.h"

namespace ov {
namespace {

constexpr size_t kDirectorySize = 6;
constexpr size_t kEntrySize = 16;
constexpr int kMaxIconSide = 256;
constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

bool isPng(Bytes entry) {
  return entry.size() >= sizeof kPngSignature &&
         std::memcmp(entry.data(), kPngSignature, sizeof kPngSignature) == 0;
}

bool knownDibHeader(uint32_t size) {
  return size == 12 || size == 40 || size == 52 || size == 56 || size == 108 || size == 124;
}

struct Entry {
  size_t offset;
  size_t size;
};

// The directory with every entry inside the file, after the directory, and apart from the
// others.
int readDirectory(Bytes file, std::vector<Entry>& out) {
  if (file.size() < kDirectorySize) return IGE_INVALID_FILE_HEADER;
  const uint8_t* d = file.data();
  const uint16_t type = readLe16(d + 2), count = readLe16(d + 4);
  if (readLe16(d) != 0 || (type != 1 && type != 2) || count == 0) return IGE_INVALID_FILE_HEADER;
  const size_t end = kDirectorySize + kEntrySize * count;
  if (end > file.size()) return IGE_INVALID_FILE_HEADER;
  std::vector<Entry> entries(count);
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* e = d + kDirectorySize + kEntrySize * i;
    entries[i] = Entry{readLe32(e + 12), readLe32(e + 8)};
    const Entry& n = entries[i];
    if (n.size == 0 || n.offset < end || n.offset > file.size() || n.size > file.size() - n.offset)
      return IGE_INVALID_FILE_HEADER;
  }
  std::vector<Entry> sorted = entries;
  std::sort(sorted.begin(), sorted.end(),
            [](const Entry& a, const Entry& b) { return a.offset < b.offset; });
  for (size_t i = 1; i < sorted.size(); ++i)
    if (sorted[i - 1].offset + sorted[i - 1].size > sorted[i].offset)
      return IGE_INVALID_FILE_HEADER;
  out = std::move(entries);
  return 0;
}

int entryOf(Bytes file, int page, Bytes& out) {
  std::vector<Entry> entries;
  if (int rc = readDirectory(file, entries); rc != 0) return rc;
  if (page < 1 || static_cast<size_t>(page) > entries.size()) return IGE_PAGE_NOT_FOUND;
  const Entry& e = entries[static_cast<size_t>(page - 1)];
  out = file.subspan(e.offset, e.size);
  return 0;
}

// A DIB entry: a copy of it whose header gives the colour image's own height, so that the
// BMP reader takes it, and where the AND mask lies.
struct IconDib {
  std::vector<uint8_t> dib;
  int width = 0;
  int height = 0;
  int bits = 0;
  bool plain_32 = false;  // uncompressed 32 bits: the fourth byte is alpha
  size_t colour_offset = 0;
  size_t colour_stride = 0;
  size_t mask_offset = 0;
  size_t mask_stride = 0;
  bool has_mask = false;
};

int parseIconDib(Bytes entry, IconDib& out) {
  if (entry.size() < 16) return IGE_INVALID_FILE_HEADER;
  const uint8_t* p = entry.data();
  const uint32_t header = readLe32(p);
  if (!knownDibHeader(header) || header > entry.size()) return IGE_INVALID_FILE_HEADER;
  const bool core = header == 12;
  const int64_t width = core ? readLe16(p + 4) : static_cast<int32_t>(readLe32(p + 4));
  const int64_t doubled = core ? readLe16(p + 6) : static_cast<int32_t>(readLe32(p + 8));
  const int bits = readLe16(p + (core ? 10 : 14));
  const uint32_t compression = core ? 0 : readLe32(p + 16);
  const uint32_t used = header >= 36 ? readLe32(p + 32) : 0;
  // Only uncompressed colour images leave the mask at a known place.
  if (!dimensionsAllowed(width, doubled / 2) || (compression != 0 && compression != 3) ||
      (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) ||
      (compression == 3 && bits != 16 && bits != 32) || used > 256)
    return IGE_INVALID_FILE_HEADER;
  out.width = static_cast<int>(width);
  out.height = static_cast<int>(doubled / 2);
  out.bits = bits;
  // Headers from 56 bytes on may name an alpha mask, which the BMP reader applies itself.
  out.plain_32 = bits == 32 && compression == 0 && header < 56;
  const size_t entries = used ? used : bits <= 8 ? size_t{1} << bits : 0;
  const size_t masks = header == 40 && compression == 3 ? 12 : 0;
  out.colour_offset = header + masks + entries * (core ? 3 : 4);
  out.colour_stride = ((static_cast<size_t>(width) * bits + 31) / 32) * 4;
  out.mask_offset = out.colour_offset + out.colour_stride * out.height;
  out.mask_stride = ((static_cast<size_t>(width) + 31) / 32) * 4;
  if (out.mask_offset > entry.size()) return IGE_INVALID_FILE_HEADER;
  // Some writers store the mask rows too short for odd widths: such a mask is left aside
  // and every pixel drawn.
  out.has_mask = out.mask_stride * out.height <= entry.size() - out.mask_offset;
  out.dib.assign(entry.begin(), entry.begin() + static_cast<std::ptrdiff_t>(out.mask_offset));
  uint8_t* h = out.dib.data();
  if (core) {
    storeLe16(h + 6, static_cast<uint16_t>(out.height));
  } else {
    storeLe32(h + 8, static_cast<uint32_t>(out.height));
  }
  return 0;
}

bool maskBit(const IconDib& icon, Bytes entry, int x, int y) {
  const uint8_t* row =
      entry.data() + icon.mask_offset + static_cast<size_t>(icon.height - 1 - y) * icon.mask_stride;
  return (row[x >> 3] >> (7 - (x & 7))) & 1;
}

uint8_t overWhite(uint8_t colour, uint8_t alpha) {
  return static_cast<uint8_t>((colour * alpha + 255 * (255 - alpha) + 127) / 255);
}

// 32-bit icons carry alpha in the fourth byte, which the BMP reader leaves aside. Old ones
// leave it zero and rely on the mask; false then.
bool applyAlpha(const IconDib& icon, Bytes entry, Dib& dib) {
  if (!icon.plain_32) return false;
  auto source = [&](int y) {
    return entry.data() + icon.colour_offset +
           static_cast<size_t>(icon.height - 1 - y) * icon.colour_stride;
  };
  bool any = false;
  for (int y = 0; y < icon.height && !any; ++y)
    for (int x = 0; x < icon.width && !any; ++x) any = source(y)[4 * x + 3] != 0;
  if (!any) return false;
  for (int y = 0; y < icon.height; ++y) {
    const uint8_t* src = source(y);
    uint8_t* dst = dib.row(y);
    for (int x = 0; x < icon.width; ++x)
      for (int c = 0; c < 3; ++c) dst[3 * x + c] = overWhite(dst[3 * x + c], src[4 * x + 3]);
  }
  return true;
}

// Pixels under a set mask bit are not drawn. True-colour icons show white there. Palette
// icons keep their depth and palette; when every masked pixel has one palette entry whose
// colour no drawn pixel has, that colour becomes the transparent colour.
void applyMask(const IconDib& icon, Bytes entry, Dib& dib, ImageAttributes& attributes) {
  const bool palette = dib.bitsPerPixel() <= 8;
  int masked_index = -1;
  bool one_index = true;
  for (int y = 0; y < icon.height; ++y)
    for (int x = 0; x < icon.width; ++x) {
      if (!maskBit(icon, entry, x, y)) continue;
      if (!palette) {
        std::memset(dib.row(y) + 3 * static_cast<size_t>(x), 0xFF, 3);
        continue;
      }
      const int index = static_cast<int>(dib.indexAt(x, y));
      if (masked_index >= 0 && index != masked_index) one_index = false;
      masked_index = index;
    }
  if (!palette || masked_index < 0 || !one_index) return;
  const OV_RGBQUAD q = dib.palette()[masked_index];
  for (int y = 0; y < icon.height; ++y)
    for (int x = 0; x < icon.width; ++x) {
      const OV_RGB c = dib.colourAt(x, y);
      if (!maskBit(icon, entry, x, y) && c.r == q.red && c.g == q.green && c.b == q.blue) return;
    }
  attributes.transparent = true;
  attributes.transparent_colour = OV_RGB{q.blue, q.green, q.red};
}

int loadDib(Bytes entry, Progress& progress, Dib& out, ImageAttributes& attributes) {
  IconDib icon;
  if (int rc = parseIconDib(entry, icon); rc != 0) return rc;
  Dib dib;
  if (int rc = loadPackedDib(Bytes(icon.dib.data(), icon.dib.size()), progress, dib); rc != 0)
    return rc;
  if (!applyAlpha(icon, entry, dib) && icon.has_mask) applyMask(icon, entry, dib, attributes);
  out = std::move(dib);
  return 0;
}

// ---- Writing -------------------------------------------------------------------------------

class IconWriter {
 public:
  IconWriter(const Dib& image, Progress& progress, FileSink& out)
      : image_(image), progress_(progress), out_(out) {}

  int write() {
    const int in_bits = image_.bitsPerPixel();
    bits_ = in_bits == 8 || in_bits == 24 ? 8 : 4;
    const int h = image_.height();
    progress_.start(in_bits == 24 ? 2 * int64_t{h} : h);
    if (int rc = choosePalette(); rc != 0) return rc;
    const size_t colour_stride = Dib::strideFor(image_.width(), bits_);
    const size_t mask_stride = Dib::strideFor(image_.width(), 1);
    const uint32_t image_bytes = static_cast<uint32_t>((colour_stride + mask_stride) * h);
    const uint32_t dib_bytes = 40 + 4 * static_cast<uint32_t>(palette_.size()) + image_bytes;
    writeDirectory(dib_bytes);
    writeHeader(image_bytes);
    for (const OV_RGBQUAD& q : palette_) {
      const uint8_t entry[4] = {q.blue, q.green, q.red, 0};
      out_.write(entry, 4);
    }
    std::vector<uint8_t> row(colour_stride, 0);
    for (int i = 0; i < h; ++i) {
      const int y = h - 1 - i;  // bottom-up
      indexRow(y, row.data());
      if (!out_.write(row.data(), row.size())) return IGE_FILE_WRITE_ERROR;
      if (!progress_.advanceTo(done_ + i + 1)) return IGE_CANCELLED;
    }
    const std::vector<uint8_t> mask(mask_stride * h, 0);  // every pixel drawn
    if (!out_.write(mask.data(), mask.size())) return IGE_FILE_WRITE_ERROR;
    return out_.failed() ? IGE_FILE_WRITE_ERROR : 0;
  }

 private:
  int choosePalette() {
    const int in_bits = image_.bitsPerPixel();
    if (in_bits != 24) {
      palette_.assign(image_.palette(), image_.palette() + image_.paletteSize());
      palette_.resize(size_t{1} << bits_, OV_RGBQUAD{0, 0, 0, 0});  // 2 colours padded to 16
      return 0;
    }
    quantizer_ = std::make_unique<OctreeQuantizer>(256);
    for (int y = 0; y < image_.height(); ++y) {
      quantizer_->add(image_.row(y), static_cast<size_t>(image_.width()));
      if (!progress_.advanceTo(y + 1)) return IGE_CANCELLED;
    }
    quantizer_->finish();
    palette_ = quantizer_->palette();
    palette_.resize(256, OV_RGBQUAD{0, 0, 0, 0});
    done_ = image_.height();
    return 0;
  }

  void writeDirectory(uint32_t dib_bytes) {
    const int w = image_.width(), h = image_.height();
    out_.put16le(0);
    out_.put16le(1);  // icon
    out_.put16le(1);  // one entry
    const uint8_t sizes[4] = {static_cast<uint8_t>(w % 256), static_cast<uint8_t>(h % 256),
                              static_cast<uint8_t>(bits_ == 4 ? 16 : 0), 0};
    out_.write(sizes, 4);
    out_.put16le(1);  // planes
    out_.put16le(static_cast<uint16_t>(bits_));
    out_.put32le(dib_bytes);
    out_.put32le(kDirectorySize + kEntrySize);
  }

  void writeHeader(uint32_t image_bytes) {
    out_.put32le(40);
    out_.put32le(static_cast<uint32_t>(image_.width()));
    out_.put32le(2 * static_cast<uint32_t>(image_.height()));  // colour image and mask
    out_.put16le(1);
    out_.put16le(static_cast<uint16_t>(bits_));
    out_.put32le(0);  // uncompressed
    out_.put32le(image_bytes);
    out_.put32le(0);
    out_.put32le(0);
    out_.put32le(0);  // the whole palette
    out_.put32le(0);
  }

  // Row y (from the top) as the icon stores it.
  void indexRow(int y, uint8_t* out) {
    const uint8_t* row = image_.row(y);
    const int w = image_.width();
    switch (image_.bitsPerPixel()) {
      case 24:
        quantizer_->map(row, static_cast<size_t>(w), out);
        break;
      case 1:
        for (int x = 0; x < w; ++x) {
          const uint8_t v = (row[x >> 3] >> (7 - (x & 7))) & 1;
          out[x >> 1] = static_cast<uint8_t>((x & 1) ? (out[x >> 1] & 0xF0) | v : v << 4);
        }
        break;
      default:
        std::memcpy(out, row, image_.stride());
    }
  }

  const Dib& image_;
  Progress& progress_;
  FileSink& out_;
  int bits_ = 8;
  std::vector<OV_RGBQUAD> palette_;
  std::unique_ptr<OctreeQuantizer> quantizer_;
  int64_t done_ = 0;  // progress made before the rows are written
};

class IcoCodec final : public Codec {
 public:
  int format() const override { return IG_FORMAT_ICO; }

  // The directory's fixed values and a first entry that starts like a DIB or a PNG file.
  bool detect(Bytes file) const override {
    if (file.size() < kDirectorySize + kEntrySize) return false;
    const uint8_t* d = file.data();
    const uint16_t type = readLe16(d + 2), count = readLe16(d + 4);
    if (readLe16(d) != 0 || (type != 1 && type != 2) || count == 0) return false;
    const size_t offset = readLe32(d + kDirectorySize + 12);
    if (offset < kDirectorySize + kEntrySize * count || offset > file.size() ||
        file.size() - offset < 8)
      return false;
    const Bytes start = file.subspan(offset, 8);
    return isPng(start) || knownDibHeader(readLe32(start.data()));
  }

  int pageCount(Bytes file, int& count) const override {
    std::vector<Entry> entries;
    if (int rc = readDirectory(file, entries); rc != 0) return rc;
    count = static_cast<int>(entries.size());
    return 0;
  }

  int info(Bytes file, int page, PageInfo& out) const override {
    Bytes entry;
    if (int rc = entryOf(file, page, entry); rc != 0) return rc;
    PageInfo p;
    if (isPng(entry)) {
      if (int rc = pngCodec().info(entry, 1, p); rc != 0) return rc;
    } else {
      IconDib icon;
      if (int rc = parseIconDib(entry, icon); rc != 0) return rc;
      if (int rc = packedDibInfo(Bytes(icon.dib.data(), icon.dib.size()), p); rc != 0) return rc;
    }
    p.format = IG_FORMAT_ICO;
    p.compression = IG_COMPRESSION_NONE;
    out = p;
    return 0;
  }

  int load(Bytes file, int page, Progress& progress, Dib& out,
           ImageAttributes& attributes) const override {
    Bytes entry;
    if (int rc = entryOf(file, page, entry); rc != 0) return rc;
    if (isPng(entry)) return pngCodec().load(entry, 1, progress, out, attributes);
    return loadDib(entry, progress, out, attributes);
  }

  bool canSave() const override { return true; }

  int save(const Dib& image, const ImageAttributes&, const SaveOptions&, Progress& progress,
           FileSink& out) const override {
    if (image.empty()) return IGE_INVALID_BIT_DEPTH;
    const int bits = image.bitsPerPixel();
    if ((bits != 1 && bits != 4 && bits != 8 && bits != 24) || image.width() > kMaxIconSide ||
        image.height() > kMaxIconSide)
      return IGE_INVALID_BIT_DEPTH;
    return IconWriter(image, progress, out).write();
  }
};

}  // namespace

const Codec& icoCodec() {
  static const IcoCodec codec;
  return codec;
}

}  // namespace ov
