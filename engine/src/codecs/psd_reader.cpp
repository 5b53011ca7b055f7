#include "codecs/psd_reader.h"

#include <cstring>
#include <vector>

#include "codecs/single_page.h"
#include "core/byte_order.h"
#include "core/limits.h"

namespace ov {
namespace {

constexpr size_t kHeaderSize = 26;
constexpr int kMaxChannels = 56;

// A length-prefixed section at `pos`; moves `pos` past it.
bool section(Bytes file, size_t& pos, Bytes& out) {
  if (file.size() - pos < 4) return false;
  const uint32_t length = readBe32(file.data() + pos);
  pos += 4;
  if (length > file.size() - pos) return false;
  out = file.subspan(pos, length);
  pos += length;
  return true;
}

// Image resources: only the resolution is of use. A damaged block ends the walk; the
// section's own length has been checked already.
void readResources(Bytes resources, PsdLayout& out) {
  size_t p = 0;
  while (resources.size() - p >= 12) {
    const uint8_t* block = resources.data() + p;
    const uint16_t id = readBe16(block + 4);
    const size_t name = (1 + size_t{block[6]} + 1) & ~size_t{1};  // Pascal string, even
    size_t q = p + 6 + name;
    if (q > resources.size() || resources.size() - q < 4) return;
    const uint32_t size = readBe32(resources.data() + q);
    q += 4;
    if (size > resources.size() - q) return;
    if (id == kPsdResolutionInfo && size >= 16) {
      out.x_ppm = psdFixedToPpm(readBe32(resources.data() + q));
      out.y_ppm = psdFixedToPpm(readBe32(resources.data() + q + 8));
    }
    p = q + size + (size & 1);
    if (p > resources.size()) return;
  }
}

bool modeAllowed(int mode, int depth, int channels) {
  switch (mode) {
    case kPsdBitmap:
      return depth == 1;
    case kPsdIndexed:
      return depth == 8;
    case kPsdRgb:
      return (depth == 8 || depth == 16) && channels >= 3;
    case kPsdCmyk:
      return (depth == 8 || depth == 16) && channels >= 4;
    case kPsdGrey:
    case kPsdMultichannel:
    case kPsdDuotone:
      return depth == 8 || depth == 16;
    default:
      return false;
  }
}

uint8_t overWhite(uint8_t colour, uint8_t alpha) {
  return static_cast<uint8_t>((colour * alpha + 255 * (255 - alpha) + 127) / 255);
}

// One row of one channel at a time, raw or PackBits, every length checked.
class ChannelRows {
 public:
  ChannelRows(Bytes file, const PsdLayout& l) : file_(file), l_(l) {}

  // Checks the data against the file before anything is allocated for the picture.
  int prepare(int channels_read) {
    const size_t row = l_.rowBytes();
    const size_t rows = static_cast<size_t>(l_.height);
    const size_t available = file_.size() - l_.data_offset;
    if (!l_.rle) {
      // Only the channels read need to be there.
      return row * rows * static_cast<size_t>(channels_read) <= available ? 0
                                                                          : IGE_INVALID_FILE_HEADER;
    }
    const size_t table = 2 * rows * static_cast<size_t>(l_.channels);
    if (table > available) return IGE_INVALID_FILE_HEADER;
    // A PackBits row needs at least two bytes for every 128 it unpacks to.
    const size_t least = 2 * ((row + 127) / 128);
    const uint8_t* counts = file_.data() + l_.data_offset;
    starts_.resize(rows * static_cast<size_t>(channels_read));
    size_t total = 0;
    for (size_t i = 0; i < rows * static_cast<size_t>(l_.channels); ++i) {
      const size_t count = readBe16(counts + 2 * i);
      if (i < starts_.size()) {
        if (count < least) return IGE_INVALID_FILE_HEADER;
        starts_[i] = total;
      }
      total += count;
      if (total > available - table) return IGE_INVALID_FILE_HEADER;
    }
    packed_ = file_.subspan(l_.data_offset + table, total);
    counts_ = counts;
    return 0;
  }

  // Row y of channel c, rowBytes() bytes.
  int read(int c, int y, uint8_t* out) const {
    const size_t row = l_.rowBytes();
    const size_t index = static_cast<size_t>(c) * static_cast<size_t>(l_.height) + y;
    if (!l_.rle) {
      std::memcpy(out, file_.data() + l_.data_offset + index * row, row);
      return 0;
    }
    return unpack(packed_.subspan(starts_[index], readBe16(counts_ + 2 * index)), out, row);
  }

 private:
  // A run or a literal that would go past the row's end, or a row that is not filled
  // exactly, is a damaged file.
  static int unpack(Bytes in, uint8_t* out, size_t size) {
    size_t i = 0, o = 0;
    while (i < in.size()) {
      const int n = static_cast<int8_t>(in[i++]);
      if (n >= 0) {
        const size_t len = static_cast<size_t>(n) + 1;
        if (len > in.size() - i || len > size - o) return IGE_INVALID_FILE_HEADER;
        std::memcpy(out + o, in.data() + i, len);
        i += len, o += len;
      } else if (n != -128) {
        const size_t len = static_cast<size_t>(1 - n);
        if (i >= in.size() || len > size - o) return IGE_INVALID_FILE_HEADER;
        std::memset(out + o, in[i++], len);
        o += len;
      }
    }
    return o == size ? 0 : IGE_INVALID_FILE_HEADER;
  }

  Bytes file_;
  const PsdLayout& l_;
  std::vector<size_t> starts_;  // of each row read, in packed_
  Bytes packed_;
  const uint8_t* counts_ = nullptr;
};

// Turns channel rows into one row of the picture.
class RowMixer {
 public:
  explicit RowMixer(const PsdLayout& l) : l_(l) {}

  uint8_t sample(const std::vector<uint8_t>& row, int x) const {
    if (l_.depth == 8) return row[static_cast<size_t>(x)];
    const uint32_t v = readBe16(row.data() + 2 * static_cast<size_t>(x));
    return static_cast<uint8_t>((v * 255 + 32767) / 65535);
  }

  void mix(const std::vector<std::vector<uint8_t>>& in, uint8_t* out) const {
    const int w = l_.width;
    if (l_.mode == kPsdBitmap) {
      const size_t bytes = l_.rowBytes();
      std::memcpy(out, in[0].data(), bytes);
      if (w % 8) out[bytes - 1] &= static_cast<uint8_t>(0xFF << (8 - w % 8));
      return;
    }
    const std::vector<uint8_t>* alpha = l_.alpha ? &in[l_.colour_channels] : nullptr;
    for (int x = 0; x < w; ++x) {
      uint8_t c[3] = {0, 0, 0};
      if (l_.mode == kPsdRgb) {
        c[0] = sample(in[2], x), c[1] = sample(in[1], x), c[2] = sample(in[0], x);
      } else if (l_.mode == kPsdCmyk) {
        // Stored inverted: 255 is no ink, so each channel times black is the light left.
        const unsigned k = sample(in[3], x);
        for (int i = 0; i < 3; ++i)
          c[2 - i] = static_cast<uint8_t>((sample(in[i], x) * k + 127) / 255);
      } else {
        c[0] = sample(in[0], x);
      }
      if (alpha) {
        const uint8_t a = sample(*alpha, x);
        for (uint8_t& v : c) v = overWhite(v, a);
      }
      if (l_.loadedBits() == 24) {
        std::memcpy(out + 3 * static_cast<size_t>(x), c, 3);
      } else {
        out[x] = c[0];
      }
    }
  }

 private:
  const PsdLayout& l_;
};

void setPalette(const PsdLayout& l, Dib& dib) {
  OV_RGBQUAD* p = dib.palette();
  if (l.mode == kPsdBitmap) {
    p[0] = OV_RGBQUAD{255, 255, 255, 0};
    p[1] = OV_RGBQUAD{0, 0, 0, 0};
  } else if (l.mode == kPsdIndexed) {
    const uint8_t* t = l.palette.data();
    for (int i = 0; i < 256; ++i) p[i] = OV_RGBQUAD{t[512 + i], t[256 + i], t[i], 0};
  } else if (l.loadedBits() == 8) {
    dib.setGrayPalette();
  }
}

}  // namespace

bool looksLikePsd(Bytes file) {
  return file.size() >= 6 && std::memcmp(file.data(), "8BPS", 4) == 0 &&
         (readBe16(file.data() + 4) == 1 || readBe16(file.data() + 4) == 2);
}

int32_t psdFixedToPpm(uint32_t fixed_dpi) {
  // ppm = dpi * 10000 / 254, rounded.
  const uint64_t den = uint64_t{65536} * 254;
  return static_cast<int32_t>((uint64_t{fixed_dpi} * 10000 + den / 2) / den);
}

uint32_t psdPpmToFixed(int32_t ppm) {
  if (ppm <= 0) return 0;
  // Whole dpi when they stand for the same pixels per metre (300 dpi, not 299.9994).
  const uint32_t dpi = static_cast<uint32_t>((int64_t{ppm} * 254 + 5000) / 10000);
  if (dpi > 0 && dpi < 65536 && psdFixedToPpm(dpi << 16) == ppm) return dpi << 16;
  return static_cast<uint32_t>((int64_t{ppm} * 254 * 65536 + 5000) / 10000);
}

int parsePsd(Bytes file, PsdLayout& out) {
  if (file.size() < kHeaderSize || !looksLikePsd(file)) return IGE_INVALID_FILE_HEADER;
  const uint8_t* h = file.data();
  if (readBe16(h + 4) != 1) return IGE_INVALID_FILE_HEADER;  // large documents are not read
  PsdLayout l;
  l.channels = readBe16(h + 12);
  const uint32_t height = readBe32(h + 14), width = readBe32(h + 18);
  l.depth = readBe16(h + 22);
  l.mode = readBe16(h + 24);
  if (l.channels < 1 || l.channels > kMaxChannels || !dimensionsAllowed(width, height) ||
      !modeAllowed(l.mode, l.depth, l.channels))
    return IGE_INVALID_FILE_HEADER;
  l.width = static_cast<int>(width);
  l.height = static_cast<int>(height);
  l.colour_channels = l.mode == kPsdRgb ? 3 : l.mode == kPsdCmyk ? 4 : 1;
  // Grey, RGB and CMYK images with one more channel: it is taken as the merged image's
  // transparency, as most writers mean it.
  l.alpha = (l.mode == kPsdGrey || l.mode == kPsdRgb || l.mode == kPsdCmyk) &&
            l.channels > l.colour_channels;

  size_t pos = kHeaderSize;
  Bytes colour_data, resources, layers;
  if (!section(file, pos, colour_data) || !section(file, pos, resources) ||
      !section(file, pos, layers))
    return IGE_INVALID_FILE_HEADER;
  if (l.mode == kPsdIndexed) {
    if (colour_data.size() < 768) return IGE_INVALID_FILE_HEADER;
    l.palette = colour_data.first(768);
  }
  readResources(resources, l);
  if (file.size() - pos < 2) return IGE_INVALID_FILE_HEADER;
  const uint16_t compression = readBe16(file.data() + pos);
  if (compression > 1) return IGE_INVALID_FILE_HEADER;  // zip is not read
  l.rle = compression == 1;
  l.data_offset = pos + 2;
  out = l;
  return 0;
}

int decodePsd(Bytes file, const PsdLayout& l, Progress& progress, Dib& out) {
  const int channels_read = l.colour_channels + (l.alpha ? 1 : 0);
  ChannelRows rows(file, l);
  if (int rc = rows.prepare(channels_read); rc != 0) return rc;
  Dib dib;
  if (int rc = allocateForHeader(dib, l.width, l.height, l.loadedBits()); rc != 0) return rc;
  setPalette(l, dib);
  dib.setResolution(l.x_ppm, l.y_ppm);
  std::vector<std::vector<uint8_t>> in(static_cast<size_t>(channels_read),
                                       std::vector<uint8_t>(l.rowBytes()));
  const RowMixer mixer(l);
  progress.start(l.height);
  for (int y = 0; y < l.height; ++y) {
    for (int c = 0; c < channels_read; ++c)
      if (int rc = rows.read(c, y, in[c].data()); rc != 0) return rc;
    mixer.mix(in, dib.row(y));
    if (!progress.advanceTo(y + 1)) return IGE_CANCELLED;
  }
  out = std::move(dib);
  return 0;
}

}  // namespace ov
