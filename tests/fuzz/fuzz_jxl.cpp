/*
 * Passes each fuzz input straight to the shared fuzzDecoder harness with jxlCodec.
 */
#include "fuzz_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return ovfuzz::fuzzDecoder(ov::jxlCodec(), data, size);
}
