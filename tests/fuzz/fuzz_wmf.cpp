// Our own metafile reading: headers, the record walk and bitmap metafiles through the DIB
// reader. Metafiles that draw go to ImageMagick on load; they are only walked here, so that
// the time goes to our code.
#include "codecs/wmf_metafile.h"
#include "fuzz_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const ov::Bytes file(data, size);
  ov::WmfLayout layout;
  if (ov::parseWmf(file, layout) == 0 && layout.drawing) {
    ov::wmfCodec().detect(file);
    return 0;
  }
  return ovfuzz::fuzzDecoder(ov::wmfCodec(), data, size);
}
