// CLP: Windows clipboard files. Reads the packed DIB (CF_DIB, else CF_DIBV5) of Windows 3.x
// and NT files, or a monochrome CF_BITMAP of a Windows 3.x file; writes one CF_DIB entry in
// the Windows 3.x layout.
#include <cstring>

#include "codecs/codec.h"
#include "codecs/packed_dib.h"
#include "codecs/single_page.h"
#include "core/byte_order.h"
#include "core/limits.h"
#include "ovengine/ov_formats.h"

namespace ov {
namespace {

constexpr uint16_t kWin3Id = 0xC350;
constexpr uint16_t kNtId = 0xC351;
constexpr uint16_t kNt5Id = 0xC352;
constexpr size_t kFileHeaderSize = 4;
constexpr size_t kWin3EntrySize = 2 + 4 + 4 + 79;
constexpr size_t kNtEntrySize = 4 + 4 + 4 + 2 * 79;
constexpr size_t kWin3DataOffset = kFileHeaderSize + kWin3EntrySize;  // where we put the DIB
constexpr size_t kMaxEntries = 1024;  // no clipboard holds more formats than this

constexpr uint32_t kCfBitmap = 2;
constexpr uint32_t kCfDib = 8;
constexpr uint32_t kCfDibV5 = 17;

struct Entry {
  uint32_t format = 0;
  uint32_t length = 0;
  uint32_t offset = 0;
};

// Entry size for the file's identifier, 0 when it is no clipboard file.
size_t entrySize(Bytes file) {
  if (file.size() < kFileHeaderSize) return 0;
  const uint16_t id = readLe16(file.data());
  if (id == kWin3Id) return kWin3EntrySize;
  return id == kNtId || id == kNt5Id ? kNtEntrySize : 0;
}

bool tableFits(Bytes file) {
  const size_t size = entrySize(file);
  if (size == 0) return false;
  const size_t count = readLe16(file.data() + 2);
  return count >= 1 && count <= kMaxEntries && kFileHeaderSize + count * size <= file.size();
}

// CF_DIB first, then CF_DIBV5, then a device-dependent bitmap (Windows 3.x only); 0 for
// formats that hold no picture.
int preference(uint32_t format, bool nt) {
  if (format == kCfDib) return 3;
  if (format == kCfDibV5) return 2;
  return format == kCfBitmap && !nt ? 1 : 0;
}

// The entry of the most wanted picture format; false when there is none.
bool findEntry(Bytes file, Entry& out) {
  const size_t size = entrySize(file);
  const size_t count = readLe16(file.data() + 2);
  const bool nt = size == kNtEntrySize;
  int best = 0;
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* p = file.data() + kFileHeaderSize + i * size;
    Entry e;
    e.format = nt ? readLe32(p) : readLe16(p);
    const uint8_t* rest = p + (nt ? 4 : 2);
    e.length = readLe32(rest);
    e.offset = readLe32(rest + 4);
    const int rank = preference(e.format, nt);
    if (rank > best) best = rank, out = e;
  }
  return best > 0;
}

// The entry's data, which must lie wholly inside the file.
int entryData(Bytes file, const Entry& e, Bytes& data) {
  if (e.offset > file.size() || e.length > file.size() - e.offset || e.length == 0)
    return IGE_INVALID_FILE_HEADER;
  data = file.subspan(e.offset, e.length);
  return 0;
}

// ---- Monochrome CF_BITMAP: the 16-bit BITMAP structure, then top-down rows ----------------

constexpr size_t kBitmapHeaderSize = 14;

struct MonoBitmap {
  int width = 0;
  int height = 0;
  size_t stride = 0;
  const uint8_t* bits = nullptr;
};

int parseMonoBitmap(Bytes data, MonoBitmap& b) {
  if (data.size() < kBitmapHeaderSize) return IGE_INVALID_FILE_HEADER;
  const uint8_t* p = data.data();
  b.width = readLe16(p + 2);
  b.height = readLe16(p + 4);
  b.stride = readLe16(p + 6);
  if (p[8] != 1 || p[9] != 1 || !dimensionsAllowed(b.width, b.height) ||
      b.stride < (static_cast<size_t>(b.width) + 7) / 8 ||
      b.stride * static_cast<size_t>(b.height) > data.size() - kBitmapHeaderSize)
    return IGE_INVALID_FILE_HEADER;
  b.bits = p + kBitmapHeaderSize;
  return 0;
}

int loadMonoBitmap(Bytes data, Progress& progress, Dib& out) {
  MonoBitmap b;
  if (int rc = parseMonoBitmap(data, b); rc != 0) return rc;
  Dib dib;
  if (int rc = allocateForHeader(dib, b.width, b.height, 1); rc != 0) return rc;
  // A monochrome device bitmap draws 0 black and 1 white.
  dib.palette()[0] = OV_RGBQUAD{0, 0, 0, 0};
  dib.palette()[1] = OV_RGBQUAD{255, 255, 255, 0};
  const size_t row_bytes = (static_cast<size_t>(b.width) + 7) / 8;
  progress.start(b.height);
  for (int y = 0; y < b.height; ++y) {
    std::memcpy(dib.row(y), b.bits + static_cast<size_t>(y) * b.stride, row_bytes);
    if (!progress.advanceTo(y + 1)) return IGE_CANCELLED;
  }
  out = std::move(dib);
  return 0;
}

// ---- The codec --------------------------------------------------------------------------

// The chosen entry's data and whether it is a packed DIB.
int chooseData(Bytes file, Bytes& data, bool& dib) {
  Entry e;
  if (!tableFits(file) || !findEntry(file, e)) return IGE_INVALID_FILE_HEADER;
  dib = e.format != kCfBitmap;
  return entryData(file, e, data);
}

class ClpCodec final : public Codec {
 public:
  int format() const override { return IG_FORMAT_CLP; }

  bool detect(Bytes file) const override { return tableFits(file); }

  int info(Bytes file, int page, PageInfo& out) const override {
    Bytes data;
    bool dib = true;
    if (int rc = chooseData(file, data, dib); rc != 0) return rc;
    if (int rc = checkSinglePage(page); rc != 0) return rc;
    if (dib) {
      if (int rc = packedDibInfo(data, out); rc != 0) return rc;
    } else {
      MonoBitmap b;
      if (int rc = parseMonoBitmap(data, b); rc != 0) return rc;
      out = PageInfo{};
      out.width = b.width;
      out.height = b.height;
      out.bits_per_pixel = 1;
    }
    out.format = IG_FORMAT_CLP;
    return 0;
  }

  int load(Bytes file, int page, Progress& progress, Dib& out,
           ImageAttributes& attributes) const override {
    (void)attributes;
    Bytes data;
    bool dib = true;
    if (int rc = chooseData(file, data, dib); rc != 0) return rc;
    if (int rc = checkSinglePage(page); rc != 0) return rc;
    return dib ? loadPackedDib(data, progress, out) : loadMonoBitmap(data, progress, out);
  }

  bool canSave() const override { return true; }

  int save(const Dib& image, const ImageAttributes& attributes, const SaveOptions& options,
           Progress& progress, FileSink& out) const override {
    (void)attributes, (void)options;
    const int bits = image.empty() ? 0 : image.bitsPerPixel();
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24) return IGE_INVALID_BIT_DEPTH;
    const uint32_t length = static_cast<uint32_t>(image.totalBytes());
    // One entry; its name stays empty, as CF_DIB is a standard format.
    uint8_t head[kWin3DataOffset] = {};
    storeLe16(head, kWin3Id);
    storeLe16(head + 2, 1);
    storeLe16(head + 4, kCfDib);
    storeLe32(head + 6, length);
    storeLe32(head + 10, kWin3DataOffset);
    progress.start(1);
    if (!out.write(head, sizeof head)) return IGE_FILE_WRITE_ERROR;
    if (int rc = writePackedDib(image, out); rc != 0) return rc;
    if (!progress.advanceTo(1)) return IGE_CANCELLED;
    return out.failed() ? IGE_FILE_WRITE_ERROR : 0;
  }
};

}  // namespace

const Codec& clpCodec() {
  static const ClpCodec codec;
  return codec;
}

}  // namespace ov
