// What the tests of WebP, AVIF, HEIF and JPEG XL check alike: our files read back as written,
// the profile, EXIF block and XMP packet travel through a format, damaged files are refused.
// The blocks are put in and read out with libwebp's webpmux, the one tool that handles all
// three.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "external_tools.h"
#include "metadata_blocks.h"
#include "ovengine/ovengine.h"
#include "temp_dir.h"
#include "test_images.h"

namespace ovtest {

struct Blocks {
  std::vector<uint8_t> profile, exif, xmp;
};

// A lossless WebP of `picture` carrying `blocks`, made by cwebp and webpmux.
inline std::string taggedWebp(const TempDir& dir, OV_IMAGE picture, const Blocks& blocks) {
  const std::string src = dir.file("tag_src.png"), base = dir.file("tag_base.webp"), tagged = dir.file("tagged.webp");
  EXPECT_EQ(IG_save_file(picture, src.c_str(), IG_FORMAT_PNG), 0);
  writeFile(dir.file("p.icc"), blocks.profile);
  writeFile(dir.file("e.bin"), blocks.exif);
  writeFile(dir.file("x.xmp"), blocks.xmp);
  EXPECT_TRUE(runCommand("cwebp -quiet -lossless " + src + " -o " + base + " && webpmux -set icc " +
                         dir.file("p.icc") + " " + base + " -o " + tagged + " && webpmux -set exif " +
                         dir.file("e.bin") + " " + tagged + " -o " + tagged + " && webpmux -set xmp " +
                         dir.file("x.xmp") + " " + tagged + " -o " + tagged + " >/dev/null 2>&1"));
  return tagged;
}

// The blocks `image` carries, as our WebP writer writes them and webpmux reads them.
inline Blocks blocksThroughWebp(const TempDir& dir, OV_IMAGE image) {
  const std::string webp = dir.file("blocks.webp");
  EXPECT_EQ(IG_save_file(image, webp.c_str(), IG_FORMAT_WEBP), 0);
  Blocks b;
  const auto get = [&](const char* what, const std::string& to) {
    if (runCommand("webpmux -get " + std::string(what) + " " + webp + " -o " + to + " >/dev/null 2>&1"))
      return readFile(to);
    return std::vector<uint8_t>();
  };
  b.profile = get("icc", dir.file("p_out.icc"));
  b.exif = get("exif", dir.file("e_out.bin"));
  b.xmp = get("xmp", dir.file("x_out.xmp"));
  return b;
}

// `blocks` into a file of `format` (with `compression`) by way of a tagged WebP, and out
// again byte for byte.
inline void expectBlocksTravel(int format, int compression, const std::string& extension, const Blocks& blocks) {
  TempDir dir;
  ScopedImage picture(makeImage(41, 27, 24));
  ScopedImage tagged;
  ASSERT_EQ(IG_load_file(taggedWebp(dir, picture.get(), blocks).c_str(), tagged.out()), 0);
  const std::string file = dir.file("saved." + extension);
  ASSERT_EQ(IG_save_file(tagged.get(), file.c_str(), IG_SAVE_CODE(format, compression)), 0);
  ScopedImage loaded;
  ASSERT_EQ(IG_load_file(file.c_str(), loaded.out()), 0);
  const Blocks out = blocksThroughWebp(dir, loaded.get());
  EXPECT_EQ(out.profile, blocks.profile);
  EXPECT_EQ(out.exif, blocks.exif);
  EXPECT_EQ(out.xmp, blocks.xmp);
}

struct WriteCase {
  const char* name;
  int bits;
  int compression;
  double min_psnr;  // 0: exact
};

// Our writer's files of `format`: found by content with their compression, read back exactly
// (lossless) or close (lossy).
inline void expectReadsBackAsWritten(int format, const std::string& extension, const WriteCase& c) {
  SCOPED_TRACE(c.name);
  TempDir dir;
  ScopedImage picture(makeImage(41, 27, c.bits));
  const std::string file = dir.file("written." + extension);
  ASSERT_EQ(IG_save_file(picture.get(), file.c_str(), IG_SAVE_CODE(format, c.compression)), 0);
  int32_t found = 0, compression = 0;
  ASSERT_EQ(IG_info_get(file.c_str(), &found, &compression, nullptr), 0);
  EXPECT_EQ(found, format);
  EXPECT_EQ(compression, c.compression);
  ScopedImage loaded;
  ASSERT_EQ(IG_load_file(file.c_str(), loaded.out()), 0);
  EXPECT_EQ(shapeOf(loaded.get()), "41x27x24");
  if (c.min_psnr == 0) {
    EXPECT_EQ(differingPixels(loaded.get(), picture.get()), 0);
  } else {
    EXPECT_GT(psnr(loaded.get(), picture.get()), c.min_psnr);
  }
}

// Each file is refused as an invalid header, leaving no image.
inline void expectRefused(const std::string& extension,
                          const std::vector<std::pair<const char*, std::vector<uint8_t>>>& files) {
  TempDir dir;
  for (const auto& [name, content] : files) {
    SCOPED_TRACE(name);
    const std::string file = dir.file(std::string(name) + "." + extension);
    writeFile(file, content);
    ScopedImage loaded;
    EXPECT_EQ(IG_load_file(file.c_str(), loaded.out()), 1);
    EXPECT_EQ(loaded.get(), 0u);
    EXPECT_EQ(takeErrorCode(), IGE_INVALID_FILE_HEADER);
  }
}

// A file of ours with the width and height of its 'ispe' box set to 100000.
inline std::vector<uint8_t> withHugeIspe(std::vector<uint8_t> bytes) {
  for (size_t i = 0; i + 12 < bytes.size(); ++i)
    if (bytes[i] == 'i' && bytes[i + 1] == 's' && bytes[i + 2] == 'p' && bytes[i + 3] == 'e') {
      const uint8_t big[8] = {0, 1, 0x86, 0xA0, 0, 1, 0x86, 0xA0};
      std::copy(big, big + 8, bytes.begin() + static_cast<long>(i + 8));
    }
  return bytes;
}

// The bytes of our writer's file of `picture` in `format`.
inline std::vector<uint8_t> writtenBytes(OV_IMAGE picture, int format, const std::string& extension) {
  TempDir dir;
  const std::string file = dir.file("good." + extension);
  EXPECT_EQ(IG_save_file(picture, file.c_str(), format), 0);
  return readFile(file);
}

inline std::vector<uint8_t> firstPart(const std::vector<uint8_t>& bytes, size_t divisor) {
  return {bytes.begin(), bytes.begin() + static_cast<long>(bytes.size() / divisor)};
}

}  // namespace ovtest
