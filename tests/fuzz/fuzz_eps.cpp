// Our own EPS reading only: detection, the DOS header and the comments that give the size.
// Loading runs Ghostscript in a child process, which is not ours to fuzz.
#include "codecs/codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const ov::Bytes file(data, size);
  const ov::Codec& codec = ov::epsCodec();
  codec.detect(file);
  int pages = 0;
  codec.pageCount(file, pages);
  ov::PageInfo info;
  codec.info(file, 1, info);
  return 0;
}
