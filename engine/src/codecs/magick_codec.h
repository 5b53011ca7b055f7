// Formats whose detection is ours and whose decoding is ImageMagick's. Every file passes
// the format's own detection (and any further checks) before the coder sees it, so a file
// another codec would claim never reaches ImageMagick under this format's name.
#pragma once

#include <cstdint>
#include <vector>

#include "codecs/codec.h"
#include "codecs/magick_decoder.h"

namespace ov {

class MagickCodec : public Codec {
 public:
  MagickCodec(int format, const char* coder, int compression = 0)
      : format_(format), coder_(coder), compression_(compression) {}

  int format() const override { return format_; }
  int info(Bytes file, int page, PageInfo& out) const override;
  int load(Bytes file, int page, Progress& progress, Dib& out,
           ImageAttributes& attributes) const override;

 protected:
  // How page `page` (from 1) is decoded; IGE_PAGE_NOT_FOUND past the last page.
  virtual int pageOptions(Bytes file, int page, MagickOptions& options) const;
  // Checks beyond detection before the coder runs; 0 or IGE_INVALID_FILE_HEADER.
  virtual int vet(Bytes file) const {
    (void)file;
    return 0;
  }
  // The bytes the coder decodes; `storage` holds them when they differ from the file.
  virtual Bytes input(Bytes file, std::vector<uint8_t>& storage) const {
    (void)storage;
    return file;
  }

  const char* coder() const { return coder_; }

 private:
  int prepare(Bytes file, int page, MagickOptions& options, Bytes& input,
              std::vector<uint8_t>& storage) const;

  int format_;
  const char* coder_;
  int compression_;
};

}  // namespace ov
