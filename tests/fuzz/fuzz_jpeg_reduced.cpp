// The preview decode: the eighth-size picture from the DC coefficients, and libjpeg's scaled
// decode for the files that path hands on.
#include "codecs/jpeg_reduced.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const ov::Bytes file(data, size);
  ov::Progress progress(ov::Progress::Silent{});
  ov::Dib out;
  ov::loadJpegReduced(file, 1, 1, progress, out);
  return 0;
}
