// What a photo carries besides its pixels, from the loaded file to the saved one: the EXIF
// block (with its orientation reset once the loader has turned the pixels), the XMP packet
// and the ICC profile as JPEG segments, PNG iCCP and the TIFF ICC tag. Profiles for other
// pixels than those written are dropped; damaged segments load and save without harm.
//
// Fixtures are written here with libjpeg, libpng and libtiff, and saved files are read back
// with them too (libjpeg joins the profile chunks itself).
// clang-format off
#include <cstdio>  // jpeglib.h needs FILE first
#include <jpeglib.h>
// clang-format on

#include <fcntl.h>
#include <gtest/gtest.h>
#include <png.h>
#include <tiffio.h>
#include <unistd.h>

#include <algorithm>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "byte_builder.h"
#include "metadata_blocks.h"
#include "temp_dir.h"
#include "test_images.h"

using namespace ovtest;

namespace {

using ovtest::put16;
using ovtest::put32;

using Bytes = std::vector<uint8_t>;

// The two sides differ, so a quarter turn on load shows up as swapped width and height in the
// shape strings the tests compare.
constexpr int kWidth = 24, kHeight = 16;

// ---- Metadata to embed ----------------------------------------------------------------

// ---- JPEG fixtures and saved JPEG files -----------------------------------------------

const uint8_t kExifId[] = {'E', 'x', 'i', 'f', 0, 0};
// sizeof counts the terminating NUL, so the 29-byte identifier written and matched includes it, as
// the XMP segment layout requires.
const char kXmpId[] = "http://ns.adobe.com/xap/1.0/";  // with its NUL
const char kIccId[] = "ICC_PROFILE";                   // likewise

// The profile as APP2 payloads of at most `chunk` bytes each, in sequence order.
std::vector<Bytes> iccSegments(const Bytes& profile, size_t chunk = 65519) {
  // Rounds up. A 150000-byte profile gives (150000 + 65518) / 65519 = 3 chunks of 65519, 65519 and
  // 18962 bytes; an empty profile gives no chunks at all.
  const size_t count = (profile.size() + chunk - 1) / chunk;
  std::vector<Bytes> out;
  for (size_t i = 0; i < count; ++i) {
    // Each payload is the 12-byte identifier with its NUL, then the 1-based sequence number at
    // offset 12 and the chunk count at offset 13, then the data from offset 14. The broken-profile
    // cases edit those two offsets.
    Bytes s(kIccId, kIccId + sizeof(kIccId));
    s.push_back(static_cast<uint8_t>(i + 1));
    s.push_back(static_cast<uint8_t>(count));
    // The default chunk of 65519 is the most a segment can carry: a 65535-byte length field, minus
    // its own 2 bytes, minus the 14-byte header.
    const size_t from = i * chunk, to = std::min(profile.size(), from + chunk);
    s.insert(s.end(), profile.begin() + from, profile.begin() + to);
    out.push_back(s);
  }
  return out;
}

// The fixture as designated initialisers; any field left out gives an RGB file with no metadata
// segments.
struct JpegFixture {
  J_COLOR_SPACE colours = JCS_RGB;  // JCS_RGB, JCS_GRAYSCALE or JCS_CMYK
  std::vector<Bytes> exif{};        // TIFF blocks, each in its own APP1 segment
  Bytes xmp{};
  std::vector<Bytes> icc{};  // whole APP2 payloads in file order
};

// Encodes a 24 x 16 JPEG in memory and returns its bytes. The segments are written in the order
// EXIF, XMP, ICC, after jpeg_start_compress and before the first scanline, the only window in
// which libjpeg accepts markers.
Bytes writeJpeg(const JpegFixture& f) {
  jpeg_compress_struct cinfo{};
  jpeg_error_mgr err{};
  cinfo.err = jpeg_std_error(&err);
  jpeg_create_compress(&cinfo);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = kWidth;
  cinfo.image_height = kHeight;
  // Samples per pixel must match in_color_space: 4 for CMYK, 1 for grey, 3 otherwise.
  cinfo.input_components = f.colours == JCS_CMYK ? 4 : f.colours == JCS_GRAYSCALE ? 1 : 3;
  cinfo.in_color_space = f.colours;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 95, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  // One APP1 segment per block, in vector order, so a test can put a damaged block ahead of a good
  // one.
  for (const Bytes& tiff : f.exif) {
    Bytes s(kExifId, kExifId + sizeof(kExifId));
    s.insert(s.end(), tiff.begin(), tiff.end());
    jpeg_write_marker(&cinfo, JPEG_APP0 + 1, s.data(), static_cast<unsigned>(s.size()));
  }
  if (!f.xmp.empty()) {
    Bytes s(kXmpId, kXmpId + sizeof(kXmpId));
    s.insert(s.end(), f.xmp.begin(), f.xmp.end());
    jpeg_write_marker(&cinfo, JPEG_APP0 + 1, s.data(), static_cast<unsigned>(s.size()));
  }
  // ICC payloads go out exactly as given, so tests can write them reversed, repeated or edited.
  for (const Bytes& s : f.icc)
    jpeg_write_marker(&cinfo, JPEG_APP0 + 2, s.data(), static_cast<unsigned>(s.size()));
  std::vector<uint8_t> row(static_cast<size_t>(kWidth) * cinfo.input_components);
  JSAMPROW rows[1] = {row.data()};
  while (cinfo.next_scanline < cinfo.image_height) {
    for (size_t i = 0; i < row.size(); ++i)
      row[i] = static_cast<uint8_t>(i * 9 + cinfo.next_scanline * 13);
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  // jpeg_mem_dest hands back a malloc'd buffer that is only complete after jpeg_finish_compress;
  // it is copied out and then released with free.
  Bytes out(buffer, buffer + size);
  std::free(buffer);
  return out;
}

// What readSegments found in a saved file. The EXIF and XMP vectors hold every matching segment,
// so tests can assert there is exactly one.
struct Segments {
  std::vector<Bytes> exif;  // TIFF blocks
  std::vector<Bytes> xmp;
  // Counts APP2 segments with the ICC identifier, whether or not libjpeg could join them into a
  // profile.
  int icc_segments = 0;
  Bytes icc;  // as libjpeg joins it
};

// pub must stay the first member, so the jpeg_error_mgr pointer libjpeg passes back can be cast to
// the whole struct.
struct ReadErrors {
  jpeg_error_mgr pub;
  std::jmp_buf jump;
};

// Replaces libjpeg's default error_exit, which would end the process; control returns to the
// setjmp in readSegments instead.
[[noreturn]] void jumpOut(j_common_ptr cinfo) {
  std::longjmp(reinterpret_cast<ReadErrors*>(cinfo->err)->jump, 1);
}

// The length is checked first, so a segment shorter than the identifier is never read past its
// end.
bool startsWith(const jpeg_saved_marker_ptr m, const void* id, size_t bytes) {
  return m->data_length >= bytes && std::memcmp(m->data, id, bytes) == 0;
}

// Reads the header of `jpeg` into `out`; false when libjpeg cannot.
bool readSegments(const Bytes& jpeg, Segments& out) {
  // Fields already added to out before an error stay there; callers pass a fresh Segments.
  jpeg_decompress_struct cinfo{};
  ReadErrors err{};
  cinfo.err = jpeg_std_error(&err.pub);
  err.pub.error_exit = jumpOut;
  jpeg_create_decompress(&cinfo);
  // Set after jpeg_create_decompress, so the destroy on the error path always has a created object
  // to release.
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  jpeg_mem_src(&cinfo, jpeg.data(), jpeg.size());
  // Without these calls libjpeg skips APP1 and APP2 data, and jpeg_read_icc_profile would find
  // nothing. 0xFFFF keeps every segment whole.
  jpeg_save_markers(&cinfo, JPEG_APP0 + 1, 0xFFFF);
  jpeg_save_markers(&cinfo, JPEG_APP0 + 2, 0xFFFF);
  jpeg_read_header(&cinfo, TRUE);
  // EXIF and XMP share APP1 and are told apart only by their identifier prefix, which is cut off
  // the stored bytes.
  for (jpeg_saved_marker_ptr m = cinfo.marker_list; m; m = m->next) {
    if (m->marker == JPEG_APP0 + 1 && startsWith(m, kExifId, sizeof(kExifId)))
      out.exif.emplace_back(m->data + sizeof(kExifId), m->data + m->data_length);
    if (m->marker == JPEG_APP0 + 1 && startsWith(m, kXmpId, sizeof(kXmpId)))
      out.xmp.emplace_back(m->data + sizeof(kXmpId), m->data + m->data_length);
    if (m->marker == JPEG_APP0 + 2 && startsWith(m, kIccId, sizeof(kIccId))) ++out.icc_segments;
  }
  JOCTET* icc = nullptr;
  unsigned int length = 0;
  // Returns false when there is no profile or the chunks cannot be joined; on success the buffer
  // is malloc'd and must be freed.
  if (jpeg_read_icc_profile(&cinfo, &icc, &length)) {
    out.icc.assign(icc, icc + length);
    std::free(icc);
  }
  jpeg_destroy_decompress(&cinfo);
  return true;
}

// ---- PNG and TIFF fixtures and saved files --------------------------------------------

void writePng(const std::string& path, const Bytes& profile) {
  FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  std::vector<png_byte> row(kWidth * 3);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // On a libpng error the handler records a failure and falls through, so the structs are still
  // destroyed and the file closed.
  if (setjmp(png_jmpbuf(png))) {
    ADD_FAILURE() << "libpng could not write the fixture";
  } else {
    png_init_io(png, file);
    png_set_IHDR(png, info, kWidth, kHeight, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // The profile is stored in an iCCP chunk named "fixture", in the header before any rows.
    png_set_iCCP(png, info, "fixture", PNG_COMPRESSION_TYPE_BASE, profile.data(),
                 static_cast<png_uint_32>(profile.size()));
    png_write_info(png, info);
    for (int y = 0; y < kHeight; ++y) {
      for (size_t i = 0; i < row.size(); ++i) row[i] = static_cast<png_byte>(i * 5 + y * 11);
      png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
  }
  png_destroy_write_struct(&png, &info);
  std::fclose(file);
}

// The iCCP profile of a PNG file, empty when it holds none.
Bytes pngProfile(const std::string& path) {
  Bytes out;
  FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return out;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    ADD_FAILURE() << "libpng could not read " << path;
  } else {
    png_init_io(png, file);
    png_read_info(png, info);
    png_charp name = nullptr;
    int compression = 0;
    png_bytep profile = nullptr;
    png_uint_32 length = 0;
    // png_get_iCCP points into the info struct, so the bytes are copied before
    // png_destroy_read_struct frees them.
    if (png_get_iCCP(png, info, &name, &compression, &profile, &length))
      out.assign(profile, profile + length);
  }
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(file);
  return out;
}

// An uncompressed 24-bit RGB TIFF of one strip holding all 16 rows, with the profile in the ICC
// tag.
void writeTiff(const std::string& path, const Bytes& profile) {
  TIFF* t = TIFFOpen(path.c_str(), "w");
  ASSERT_NE(t, nullptr);
  TIFFSetField(t, TIFFTAG_IMAGEWIDTH, kWidth);
  TIFFSetField(t, TIFFTAG_IMAGELENGTH, kHeight);
  TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 3);
  TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
  TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, kHeight);
  TIFFSetField(t, TIFFTAG_ICCPROFILE, static_cast<uint32_t>(profile.size()), profile.data());
  std::vector<uint8_t> row(kWidth * 3);
  for (uint32_t y = 0; y < kHeight; ++y) {
    for (size_t i = 0; i < row.size(); ++i) row[i] = static_cast<uint8_t>(i * 7 + y * 3);
    TIFFWriteScanline(t, row.data(), y, 0);
  }
  TIFFClose(t);
}

// The ICC profile of directory `directory` of a TIFF file, empty when it holds none.
Bytes tiffProfile(const std::string& path, int directory = 0) {
  Bytes out;
  TIFF* t = TIFFOpen(path.c_str(), "r");
  if (!t) return out;
  uint32_t length = 0;
  void* data = nullptr;
  // A missing directory, a missing tag or a null pointer all give the empty result. The tag data
  // belongs to libtiff, so it is copied before TIFFClose.
  if (TIFFSetDirectory(t, static_cast<tdir_t>(directory)) &&
      TIFFGetField(t, TIFFTAG_ICCPROFILE, &length, &data) && data)
    out.assign(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + length);
  TIFFClose(t);
  return out;
}

// Any format other than PNG or TIFF is read as JPEG; an unreadable JPEG records a failure and
// yields an empty profile.
Bytes profileInFile(const std::string& path, int format) {
  if (format == IG_FORMAT_PNG) return pngProfile(path);
  if (format == IG_FORMAT_TIF) return tiffProfile(path);
  Segments s;
  EXPECT_TRUE(readSegments(readFile(path), s));
  return s.icc;
}

// Loads `bytes` written to `name` in `dir`; the error code (0 on success).
int loadBytes(const TempDir& dir, const std::string& name, const Bytes& bytes, ScopedImage& image) {
  const std::string path = dir.file(name);
  writeFile(path, bytes);
  // takeErrorCode is only consulted when the load fails.
  return IG_load_file(path.c_str(), image.out()) == 0 ? 0 : takeErrorCode();
}

Bytes saveAsJpeg(const TempDir& dir, OV_IMAGE image) {
  const std::string path = dir.file("saved.jpg");
  // The quality setting is set on every call rather than carried over from an earlier test.
  IG_save_JPEG_quality_set(90);
  EXPECT_EQ(IG_save_file(image, path.c_str(), IG_FORMAT_JPG), 0) << takeErrorCode();
  return readFile(path);
}

// ---- EXIF orientation, XMP and profile through a JPEG save -----------------------------

struct OrientationCase {
  const char* name;
  // The orientation value written into the fixture's EXIF block.
  int stored;
  bool big_endian;
  bool turned;  // the loaded picture is turned a quarter
  int saved;    // the orientation the saved file states
};

class JpegMetadataOrientation : public ::testing::TestWithParam<OrientationCase> {};

TEST_P(JpegMetadataOrientation, SavedFileDescribesTheSavedPixels) {
  const OrientationCase& c = GetParam();
  // The same RGB profile, XMP packet and one EXIF block go into every case; only the orientation
  // and byte order vary.
  const Bytes profile = iccProfile("RGB ");
  const Bytes xmp = xmpPacket();
  const Bytes jpeg = writeJpeg(
      {.exif = {exifBlock(c.stored, c.big_endian)}, .xmp = xmp, .icc = iccSegments(profile)});
  TempDir dir;
  ScopedImage loaded;
  ASSERT_EQ(loadBytes(dir, "in.jpg", jpeg, loaded), 0);
  // A quarter turn swaps the first two fields of the shape.
  const std::string shape = c.turned ? "16x24x24" : "24x16x24";
  ASSERT_EQ(shapeOf(loaded.get()), shape);

  const Bytes saved = saveAsJpeg(dir, loaded.get());
  Segments s;
  ASSERT_TRUE(readSegments(saved, s));
  ASSERT_EQ(s.exif.size(), 1u);
  // Orientations 6 and 8 turn the pixels and 2 mirrors them; once applied, the saved block must
  // say 1. Value 9 is outside EXIF's 1 to 8, so the pixels stay as stored and the value is kept.
  EXPECT_EQ(orientationOf(s.exif[0]), c.saved);
  // Nothing else in the block changes.
  EXPECT_EQ(s.exif[0], exifBlock(c.saved, c.big_endian));
  ASSERT_EQ(s.xmp.size(), 1u);
  EXPECT_EQ(s.xmp[0], xmp);
  // The profile is small enough for a single APP2 segment.
  EXPECT_EQ(s.icc_segments, 1);
  EXPECT_EQ(s.icc, profile);

  // Loading the saved file gives the same upright picture, not one turned twice.
  ScopedImage again;
  // Had the saved file kept orientation 6 or 8, this load would turn the picture again and swap
  // the shape back.
  ASSERT_EQ(loadBytes(dir, "again.jpg", saved, again), 0);
  EXPECT_EQ(shapeOf(again.get()), shape);
}

INSTANTIATE_TEST_SUITE_P(Exif, JpegMetadataOrientation,
                         ::testing::Values(OrientationCase{"turned_6_mm", 6, true, true, 1},
                                           OrientationCase{"turned_8_ii", 8, false, true, 1},
                                           OrientationCase{"mirrored_2_ii", 2, false, false, 1},
                                           OrientationCase{"upright_1_mm", 1, true, false, 1},
                                           // Not applied by the loader, so kept as it was.
                                           OrientationCase{"unknown_9_ii", 9, false, false, 9}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(JpegMetadata, ProfileChunksAreJoinedInSequenceOrder) {
  // 150000 bytes need three chunks at the 65519-byte limit, as the assertion below confirms.
  const Bytes profile = iccProfile("RGB ", 150000);
  std::vector<Bytes> chunks = iccSegments(profile);
  ASSERT_EQ(chunks.size(), 3u);
  // The file then holds sequence numbers 3, 2, 1. The loader must order chunks by number, not by
  // position, for the saved profile to match byte for byte.
  std::reverse(chunks.begin(), chunks.end());
  TempDir dir;
  ScopedImage loaded;
  ASSERT_EQ(loadBytes(dir, "in.jpg", writeJpeg({.icc = chunks}), loaded), 0);
  Segments s;
  ASSERT_TRUE(readSegments(saveAsJpeg(dir, loaded.get()), s));
  EXPECT_EQ(s.icc_segments, 3);
  EXPECT_EQ(s.icc, profile);
  EXPECT_TRUE(s.exif.empty());
  EXPECT_TRUE(s.xmp.empty());
}

struct BrokenProfile {
  const char* name;
  std::vector<Bytes> segments;
};

// Each case breaks one rule of the chunk layout. The profile must be dropped whole, while the
// pixels, the EXIF block and the XMP packet come through unchanged.
TEST(JpegMetadata, BrokenProfilesAreDroppedAndTheRestKept) {
  const Bytes profile = iccProfile("RGB ", 150000);
  const std::vector<Bytes> chunks = iccSegments(profile);
  auto edited = [&](size_t index, size_t at, uint8_t value) {
    std::vector<Bytes> c = chunks;
    c[index][at] = value;
    return c;
  };
  // Four bytes past the end, so the data is longer than the profile's own header says it is.
  Bytes longer_than_stated = iccProfile("RGB ");
  longer_than_stated.resize(longer_than_stated.size() + 4);
  // Offsets 12 and 13 are the sequence number and count. Case "chunk_without_data" keeps only the
  // 14 header bytes, and "shorter_than_its_header" gives a 100-byte profile, below the 128-byte
  // ICC header.
  const BrokenProfile cases[] = {
      {"missing_chunk", {chunks[0], chunks[2]}},
      {"repeated_chunk", {chunks[0], chunks[1], chunks[1], chunks[2]}},
      {"counts_disagree", edited(1, 13, 4)},
      {"sequence_zero", edited(1, 12, 0)},
      {"sequence_past_count", edited(2, 12, 9)},
      {"chunk_without_data", {Bytes(chunks[0].begin(), chunks[0].begin() + 14)}},
      {"shorter_than_its_header", iccSegments(Bytes(profile.begin(), profile.begin() + 100))},
      {"size_field_disagrees", iccSegments(longer_than_stated)},
  };
  const Bytes exif = exifBlock(1, false);
  const Bytes xmp = xmpPacket();
  for (const BrokenProfile& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    ScopedImage loaded;
    ASSERT_EQ(loadBytes(dir, "in.jpg", writeJpeg({.exif = {exif}, .xmp = xmp, .icc = c.segments}),
                        loaded),
              0);
    EXPECT_EQ(shapeOf(loaded.get()), "24x16x24");
    Segments s;
    ASSERT_TRUE(readSegments(saveAsJpeg(dir, loaded.get()), s));
    // No APP2 segment at all, not even a partial one.
    EXPECT_EQ(s.icc_segments, 0);
    ASSERT_EQ(s.exif.size(), 1u);
    EXPECT_EQ(s.exif[0], exif);
    ASSERT_EQ(s.xmp.size(), 1u);
    EXPECT_EQ(s.xmp[0], xmp);
  }
}

// Each block is damaged so that its orientation cannot be read. The load must succeed without
// turning the picture, and the first block must be saved byte for byte.
TEST(JpegMetadata, DamagedExifLoadsAndIsSavedAsItWas) {
  const Bytes good = exifBlock(6, false);
  struct Damaged {
    const char* name;
    std::vector<Bytes> blocks;  // the first is the one kept
    const char* shape;
  };
  // Every case except the last expects the unturned 24 x 16 shape.
  const Damaged cases[] = {
      {"ifd_past_the_end", {exifBlock(6, false, 0xFFFFFFF0u)}, "24x16x24"},
      {"ifd_on_the_last_byte", {exifBlock(6, true, 45)}, "24x16x24"},
      {"entries_past_the_end",
       {[&] {
         Bytes b = good;
         b[8] = 0xFF;   // 255 entries
         b[22] = 0x31;  // and the orientation renamed, so that reading runs off the end
         return b;
       }()},
       "24x16x24"},
      {"cut_in_the_orientation", {Bytes(good.begin(), good.begin() + 30)}, "24x16x24"},
      {"no_tiff_header", {Bytes{'X', 'X', 0, 0}}, "24x16x24"},
      // The picture is turned by the second block; the damaged first one cannot be reset,
      // and a reader finds no orientation in it.
      {"damaged_then_turned", {exifBlock(3, false, 0xFFFFFFF0u), exifBlock(6, true)}, "16x24x24"},
  };
  // The fixtures hold only EXIF segments, without XMP or ICC.
  for (const Damaged& d : cases) {
    SCOPED_TRACE(d.name);
    TempDir dir;
    ScopedImage loaded;
    ASSERT_EQ(loadBytes(dir, "in.jpg", writeJpeg({.exif = d.blocks}), loaded), 0);
    EXPECT_EQ(shapeOf(loaded.get()), d.shape);
    Segments s;
    ASSERT_TRUE(readSegments(saveAsJpeg(dir, loaded.get()), s));
    ASSERT_EQ(s.exif.size(), 1u);
    // Even with two blocks in the file, the saved file holds one: the first, unchanged.
    EXPECT_EQ(s.exif[0], d.blocks[0]);
  }
}

// ---- Profiles across formats, copies and edits ----------------------------------------

enum class Source { kRgbJpeg, kGreyJpeg, kCmykJpeg, kPng, kTiff };
enum class Edit { kNone, kDuplicate, kRotate, kToGrey, kToBitonal };

// One load-edit-save trip. The saved file must hold the source profile byte for byte when kept is
// true, and no profile at all otherwise.
struct Travel {
  const char* name;
  Source source;
  Edit edit;
  int32_t save_code;
  bool kept;  // the saved file holds the source's profile; otherwise none
};

class ProfileTravel : public ::testing::TestWithParam<Travel> {};

// The profile's colour space signature follows the JPEG source's colour model. PNG and TIFF
// sources are always RGB.
TEST_P(ProfileTravel, IsWrittenOnlyWithPixelsItDescribes) {
  const Travel& t = GetParam();
  TempDir dir;
  std::string input;
  Bytes profile;
  switch (t.source) {
    case Source::kRgbJpeg:
    case Source::kGreyJpeg:
    case Source::kCmykJpeg: {
      const bool grey = t.source == Source::kGreyJpeg, cmyk = t.source == Source::kCmykJpeg;
      profile = iccProfile(grey ? "GRAY" : cmyk ? "CMYK" : "RGB ");
      input = dir.file("in.jpg");
      writeFile(input, writeJpeg({.colours = grey   ? JCS_GRAYSCALE
                                             : cmyk ? JCS_CMYK
                                                    : JCS_RGB,
                                  .icc = iccSegments(profile)}));
      break;
    }
    case Source::kPng:
      profile = iccProfile("RGB ");
      input = dir.file("in.png");
      writePng(input, profile);
      break;
    case Source::kTiff:
      profile = iccProfile("RGB ");
      input = dir.file("in.tif");
      writeTiff(input, profile);
      break;
  }
  ScopedImage image;
  // This loads directly rather than through loadBytes, because the PNG and TIFF fixtures are
  // written straight to disk.
  ASSERT_EQ(IG_load_file(input.c_str(), image.out()), 0) << takeErrorCode();
  switch (t.edit) {
    case Edit::kNone:
      break;
    case Edit::kDuplicate: {
      // The copy keeps the profile on its own, after the original has gone.
      OV_IMAGE copy = 0;
      ASSERT_EQ(IG_image_duplicate(image.get(), &copy), 0);
      image.reset(copy);
      break;
    }
    case Edit::kRotate:
      ASSERT_EQ(IG_IP_rotate_multiple_90(image.get(), 1), 0);
      break;
    case Edit::kToGrey:
      ASSERT_EQ(IG_IP_convert_to_gray(image.get()), 0);
      break;
    case Edit::kToBitonal:
      ASSERT_EQ(IG_IP_color_reduce_to_bitonal(image.get(), 1, 128, 0, 0, 0), 0);
      break;
  }
  // The low 16 bits of the save code are the format, which picks both the file extension and the
  // reader used to check the result. kTiffJpeg therefore goes out as .tif.
  const int format = t.save_code & 0xFFFF;
  const std::string output = dir.file(format == IG_FORMAT_PNG   ? "out.png"
                                      : format == IG_FORMAT_TIF ? "out.tif"
                                                                : "out.jpg");
  IG_save_JPEG_quality_set(90);
  ASSERT_EQ(IG_save_file(image.get(), output.c_str(), t.save_code), 0) << takeErrorCode();
  // Bytes{} means the format's reader found no profile.
  EXPECT_EQ(profileInFile(output, format), t.kept ? profile : Bytes{});
}

// A TIFF with JPEG compression, so the profile must survive a compression other than the default.
constexpr int32_t kTiffJpeg = IG_SAVE_CODE(IG_FORMAT_TIF, IG_COMPRESSION_JPEG);

INSTANTIATE_TEST_SUITE_P(
    Icc, ProfileTravel,
    ::testing::Values(
        Travel{"jpeg_to_jpeg", Source::kRgbJpeg, Edit::kNone, IG_FORMAT_JPG, true},
        Travel{"jpeg_to_png", Source::kRgbJpeg, Edit::kNone, IG_FORMAT_PNG, true},
        Travel{"jpeg_to_tiff", Source::kRgbJpeg, Edit::kNone, IG_FORMAT_TIF, true},
        Travel{"jpeg_to_jpeg_tiff", Source::kRgbJpeg, Edit::kNone, kTiffJpeg, true},
        Travel{"png_to_jpeg", Source::kPng, Edit::kNone, IG_FORMAT_JPG, true},
        Travel{"png_to_tiff", Source::kPng, Edit::kNone, IG_FORMAT_TIF, true},
        Travel{"tiff_to_jpeg", Source::kTiff, Edit::kNone, IG_FORMAT_JPG, true},
        Travel{"tiff_to_png", Source::kTiff, Edit::kNone, IG_FORMAT_PNG, true},
        Travel{"duplicate_to_jpeg", Source::kRgbJpeg, Edit::kDuplicate, IG_FORMAT_JPG, true},
        Travel{"rotated_to_png", Source::kRgbJpeg, Edit::kRotate, IG_FORMAT_PNG, true},
        Travel{"grey_jpeg_to_jpeg", Source::kGreyJpeg, Edit::kNone, IG_FORMAT_JPG, true},
        Travel{"grey_jpeg_to_png", Source::kGreyJpeg, Edit::kNone, IG_FORMAT_PNG, true},
        Travel{"grey_jpeg_to_tiff", Source::kGreyJpeg, Edit::kNone, IG_FORMAT_TIF, true},
        // Loaded as RGB pixels: a CMYK profile describes none of them.
        Travel{"cmyk_jpeg_to_jpeg", Source::kCmykJpeg, Edit::kNone, IG_FORMAT_JPG, false},
        Travel{"cmyk_jpeg_to_png", Source::kCmykJpeg, Edit::kNone, IG_FORMAT_PNG, false},
        Travel{"cmyk_jpeg_to_tiff", Source::kCmykJpeg, Edit::kNone, IG_FORMAT_TIF, false},
        // An RGB profile on grey or black-and-white pixels.
        Travel{"made_grey_to_jpeg", Source::kRgbJpeg, Edit::kToGrey, IG_FORMAT_JPG, false},
        Travel{"made_grey_to_png", Source::kRgbJpeg, Edit::kToGrey, IG_FORMAT_PNG, false},
        Travel{"made_grey_to_tiff", Source::kRgbJpeg, Edit::kToGrey, IG_FORMAT_TIF, false},
        Travel{"made_bitonal_to_tiff", Source::kRgbJpeg, Edit::kToBitonal, IG_FORMAT_TIF, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A plain page is written first, then the profiled image is added to the same file through its
// descriptor. Only the added page's directory may carry the profile.
TEST(TiffMetadata, AddedPageCarriesItsOwnProfile) {
  TempDir dir;
  const std::string input = dir.file("in.tif");
  const Bytes profile = iccProfile("RGB ", 200);
  writeTiff(input, profile);
  ScopedImage profiled;
  ASSERT_EQ(IG_load_file(input.c_str(), profiled.out()), 0);

  const std::string path = dir.file("pages.tif");
  // makeImage gives an image with no profile, so directory 0 should have no ICC tag.
  ScopedImage plain(makeImage(kWidth, kHeight, 24));
  ASSERT_EQ(IG_save_file(plain.get(), path.c_str(), IG_FORMAT_TIF), 0);
  const int fd = open(path.c_str(), O_RDWR);
  ASSERT_GE(fd, 0);
  const int rc =
      IG_save_FD(profiled.get(), fd, 2, 0, IG_SAVE_CODE(IG_FORMAT_TIF, IG_COMPRESSION_LZW));
  close(fd);
  ASSERT_EQ(rc, 0) << takeErrorCode();
  // Directory 0 is the plain page and directory 1 the added one, so the profile must not leak onto
  // the page that was already there.
  EXPECT_EQ(tiffProfile(path, 0), Bytes{});
  EXPECT_EQ(tiffProfile(path, 1), profile);
}

}  // namespace
