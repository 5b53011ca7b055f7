// DCX: a table of up to 1023 page offsets, each page a PCX picture. Saving writes one page.
#include <algorithm>
#include <vector>

#include "codecs/codec.h"
#include "codecs/pcx_image.h"
#include "core/byte_order.h"
#include "ovengine/ov_formats.h"

namespace ov {
namespace {

constexpr uint32_t kMagic = 0x3ADE68B1;
constexpr size_t kSlots = 1024;  // the last one is always the terminating zero
constexpr size_t kMaxPages = kSlots - 1;

// Page offsets up to the zero that ends them. Every page must lie past the table, inside
// the file.
int readTable(Bytes file, std::vector<uint32_t>& offsets) {
  if (file.size() < 4 || readLe32(file.data()) != kMagic) return IGE_INVALID_FILE_HEADER;
  offsets.clear();
  size_t at = 4;
  for (;;) {
    if (at + 4 > file.size()) return IGE_INVALID_FILE_HEADER;
    const uint32_t offset = readLe32(file.data() + at);
    at += 4;
    if (offset == 0) break;
    offsets.push_back(offset);
    if (offsets.size() == kMaxPages) break;
  }
  if (offsets.empty()) return IGE_INVALID_FILE_HEADER;
  for (uint32_t offset : offsets) {
    if (offset < at || offset >= file.size()) return IGE_INVALID_FILE_HEADER;
  }
  return 0;
}

// A page runs to the next page that starts after it, or to the end of the file.
Bytes pageBytes(Bytes file, const std::vector<uint32_t>& offsets, int page) {
  const uint32_t start = offsets[static_cast<size_t>(page - 1)];
  size_t end = file.size();
  for (uint32_t o : offsets) {
    if (o > start) end = std::min<size_t>(end, o);
  }
  return file.subspan(start, end - start);
}

class DcxCodec final : public Codec {
 public:
  int format() const override { return IG_FORMAT_DCX; }

  bool detect(Bytes file) const override {
    return file.size() >= 4 && readLe32(file.data()) == kMagic;
  }

  int pageCount(Bytes file, int& count) const override {
    std::vector<uint32_t> offsets;
    if (int rc = readTable(file, offsets); rc != 0) return rc;
    count = static_cast<int>(offsets.size());
    return 0;
  }

  int info(Bytes file, int page, PageInfo& out) const override {
    Bytes picture;
    if (int rc = findPage(file, page, picture); rc != 0) return rc;
    if (int rc = pcxInfo(picture, out); rc != 0) return rc;
    out.format = IG_FORMAT_DCX;
    return 0;
  }

  int load(Bytes file, int page, Progress& progress, Dib& out,
           ImageAttributes& attributes) const override {
    (void)attributes;
    Bytes picture;
    if (int rc = findPage(file, page, picture); rc != 0) return rc;
    return loadPcx(picture, progress, out);
  }

  bool canSave() const override { return true; }

  int save(const Dib& image, const ImageAttributes& attributes, const SaveOptions& options,
           Progress& progress, FileSink& out) const override {
    (void)attributes, (void)options;
    const int bits = image.empty() ? 0 : image.bitsPerPixel();
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24) return IGE_INVALID_BIT_DEPTH;
    // The whole table is written, as readers that expect 1024 slots find it.
    std::vector<uint8_t> table(4 + 4 * kSlots, 0);
    storeLe32(table.data(), kMagic);
    storeLe32(table.data() + 4, static_cast<uint32_t>(table.size()));
    if (!out.write(table.data(), table.size())) return IGE_FILE_WRITE_ERROR;
    return writePcx(image, progress, out);
  }

 private:
  static int findPage(Bytes file, int page, Bytes& picture) {
    std::vector<uint32_t> offsets;
    if (int rc = readTable(file, offsets); rc != 0) return rc;
    if (page < 1 || static_cast<size_t>(page) > offsets.size()) return IGE_PAGE_NOT_FOUND;
    picture = pageBytes(file, offsets, page);
    return 0;
  }
};

}  // namespace

const Codec& dcxCodec() {
  static const DcxCodec codec;
  return codec;
}

}  // namespace ov
