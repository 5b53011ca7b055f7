/*
 * Shares one preparation between info and load: detection, page options, vet, then the bytes to
 * decode, returning the first non-zero code. Only then does the decoder see the file, under the
 * stored coder name.
 */
#include "codecs/magick_codec.h"

#include "codecs/single_page.h"

namespace ov {

int MagickCodec::pageOptions(Bytes file, int page, MagickOptions& options) const {
  (void)file, (void)options;
  // The base ignores the file and options; only the page number is checked.
  return checkSinglePage(page);
}

int MagickCodec::prepare(Bytes file, int page, MagickOptions& options, Bytes& in,
                         std::vector<uint8_t>& storage) const {
  if (!detect(file)) return IGE_INVALID_FILE_HEADER;
  if (int rc = pageOptions(file, page, options); rc != 0) return rc;
  if (int rc = vet(file); rc != 0) return rc;
  in = input(file, storage);
  return 0;
}

int MagickCodec::info(Bytes file, int page, PageInfo& out) const {
  MagickOptions options;
  Bytes in;
  std::vector<uint8_t> storage;
  if (int rc = prepare(file, page, options, in, storage); rc != 0) return rc;
  PageInfo p;
  if (int rc = magickInfo(in, coder_, options, p); rc != 0) return rc;
  // Format and compression come from this codec, not from the decoder.
  p.format = format_;
  p.compression = compression_;
  // out changes only on success.
  out = p;
  return 0;
}

int MagickCodec::load(Bytes file, int page, Progress& progress, Dib& out,
                      ImageAttributes& attributes) const {
  MagickOptions options;
  Bytes in;
  std::vector<uint8_t> storage;
  if (int rc = prepare(file, page, options, in, storage); rc != 0) return rc;
  return magickLoad(in, coder_, options, progress, out, attributes);
}

}  // namespace ov
