// Kodak Photo CD: one picture at five resolutions, each one a page. Page 1 is the Base
// resolution the discs were made for; the others follow from small to large. The coder
// turns portrait pictures upright, so a page's size is what it decodes to.
#include <array>
#include <cstring>

#include "codecs/magick_codec.h"
#include "ovengine/ov_formats.h"

namespace ov {
namespace {

// ImageMagick picks the resolution from the size hint.
constexpr std::array<const char*, 5> kPageSizes = {"768x512", "384x256", "192x128", "1536x1024",
                                                   "3072x2048"};
constexpr size_t kInfoPack = 2048;  // the image pack's information sector

class PcdCodec final : public MagickCodec {
 public:
  PcdCodec() : MagickCodec(IG_FORMAT_PCD, "PCD") {}

  bool detect(Bytes file) const override {
    return file.size() >= kInfoPack + 7 && std::memcmp(file.data() + kInfoPack, "PCD_IPI", 7) == 0;
  }

  int pageCount(Bytes file, int& count) const override {
    if (!detect(file)) return IGE_INVALID_FILE_HEADER;
    count = static_cast<int>(kPageSizes.size());
    return 0;
  }

 protected:
  int pageOptions(Bytes, int page, MagickOptions& options) const override {
    if (page < 1 || page > static_cast<int>(kPageSizes.size())) return IGE_PAGE_NOT_FOUND;
    options.size = kPageSizes[page - 1];
    options.first_image_only = false;  // the coder would take scene 0 for a resolution
    return 0;
  }
};

}  // namespace

const Codec& pcdCodec() {
  static const PcdCodec codec;
  return codec;
}

}  // namespace ov
