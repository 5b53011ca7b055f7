// PCX: ZSoft Paintbrush pictures. Reads 1, 2, 4 and 8 bits in one plane, 2 to 4 planes of
// 1 bit, and 3 or 4 planes of 8 bits, coded or plain; writes 1, 4, 8 and 24 bits coded.
#include "codecs/codec.h"
#include "codecs/pcx_image.h"
#include "codecs/single_page.h"
#include "ovengine/ov_formats.h"

namespace ov {
namespace {

class PcxCodec final : public Codec {
 public:
  int format() const override { return IG_FORMAT_PCX; }

  bool detect(Bytes file) const override { return looksLikePcx(file); }

  int info(Bytes file, int page, PageInfo& out) const override {
    if (int rc = pcxInfo(file, out); rc != 0) return rc;
    if (int rc = checkSinglePage(page); rc != 0) return rc;
    out.format = IG_FORMAT_PCX;
    return 0;
  }

  int load(Bytes file, int page, Progress& progress, Dib& out,
           ImageAttributes& attributes) const override {
    (void)attributes;  // no transparent colour or delay in a PCX file
    PageInfo info;
    if (int rc = pcxInfo(file, info); rc != 0) return rc;
    if (int rc = checkSinglePage(page); rc != 0) return rc;
    return loadPcx(file, progress, out);
  }

  bool canSave() const override { return true; }

  int save(const Dib& image, const ImageAttributes& attributes, const SaveOptions& options,
           Progress& progress, FileSink& out) const override {
    (void)attributes, (void)options;  // always run-length coded
    const int bits = image.empty() ? 0 : image.bitsPerPixel();
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24) return IGE_INVALID_BIT_DEPTH;
    return writePcx(image, progress, out);
  }
};

}  // namespace

const Codec& pcxCodec() {
  static const PcxCodec codec;
  return codec;
}

}  // namespace ov
