// The format table: one entry per format a codec reads, agreeing with the name and save-index
// calls, with extensions no two formats share.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "codecs/codec.h"
#include "temp_dir.h"
#include "test_images.h"

using namespace ovtest;

namespace {

// Copies the engine's table into a vector. A count of zero or less, or a null table pointer, gives
// an empty vector: the first test rejects that, and the other tests just find no rows.
std::vector<OV_FORMAT_INFO> formatTable() {
  const OV_FORMAT_INFO* table = nullptr;
  const int32_t count = OV_format_table(&table);
  if (count <= 0 || !table) return {};
  return {table, table + count};
}

// Splits the semicolon-separated list in order, so the first element is the extension the format
// writes. An empty list gives no elements, and an empty piece between two semicolons comes out as
// an empty string that the lower-case test flags.
std::vector<std::string> extensionsOf(const OV_FORMAT_INFO& f) {
  std::vector<std::string> list;
  std::stringstream in(f.extensions);
  for (std::string e; std::getline(in, e, ';');) list.push_back(e);
  return list;
}

}  // namespace

TEST(FormatTable, AgreesWithTheNameAndSaveIndexCalls) {
  const auto table = formatTable();
  ASSERT_FALSE(table.empty());
  // A null out-pointer still returns the count, which must equal the number of rows read through a
  // real pointer.
  EXPECT_EQ(OV_format_table(nullptr), static_cast<int32_t>(table.size()));
  const OV_FORMAT_INFO *first = nullptr, *again = nullptr;
  OV_format_table(&first);
  OV_format_table(&again);
  EXPECT_EQ(first, again);  // the same table every time
  int32_t previous = -1;
  for (const OV_FORMAT_INFO& f : table) {
    // Strictly increasing codes also rule out two rows for one code.
    EXPECT_GT(f.format, previous) << "format-code order";
    previous = f.format;
    EXPECT_STREQ(f.name, OV_format_name(f.format)) << f.format;
    EXPECT_EQ(f.save_index, OV_save_format_index(f.format)) << f.format;
  }
}

TEST(FormatTable, ListsEveryFormatACodecReads) {
  std::map<int32_t, OV_FORMAT_INFO> by_code;
  for (const OV_FORMAT_INFO& f : formatTable()) by_code[f.format] = f;
  // Codes 0 to 63 are probed. A code has exactly one row when a codec exists for it and none
  // otherwise, so a row without a codec and a codec without a row both fail here.
  for (int32_t code = 0; code < 64; ++code) {
    const ov::Codec* codec = ov::codecForFormat(code);
    ASSERT_EQ(by_code.count(code), codec ? 1u : 0u) << code;
    if (!codec) continue;
    EXPECT_TRUE(by_code[code].can_read) << code;
    // can_write is compared as non-zero, so any non-zero value counts as true against the codec's
    // canSave().
    EXPECT_EQ(by_code[code].can_write != 0, codec->canSave()) << code;
  }
  // Each of these codes must have a row, whatever the probe above found.
  for (int32_t code : {IG_FORMAT_PCD, IG_FORMAT_PCT, IG_FORMAT_WPG, IG_FORMAT_CAL, IG_FORMAT_CUT,
                       IG_FORMAT_MAC, IG_FORMAT_DCM, IG_FORMAT_PBM})
    EXPECT_EQ(by_code.count(code), 1u) << code;
}

// The old save list's 19 indexes keep their formats; writers added later come after them.
TEST(FormatTable, WritableFormatsHoldTheSaveIndexesOneToNineteenThenTheNewOnes) {
  // Counts rows per save index, including the -1 that read-only formats share, so the final loop
  // can demand uniqueness for 1 to 23 only.
  std::map<int32_t, int> seen;
  for (const OV_FORMAT_INFO& f : formatTable()) {
    if (f.can_write) {
      EXPECT_GE(f.save_index, 1) << f.format;
      // An index above 19 is allowed only for a format code at or after IG_FORMAT_WEBP, which
      // keeps the older writers within the first 19.
      EXPECT_TRUE(f.save_index <= 19 || f.format >= IG_FORMAT_WEBP) << f.format;
      EXPECT_LT(f.save_index, 30) << f.format;
    } else {
      // A read-only format has either -1 or an index from 30 to 34.
      EXPECT_TRUE(f.save_index == -1 || (f.save_index >= 30 && f.save_index <= 34)) << f.format;
    }
    ++seen[f.save_index];
  }
  // Looking up an absent index inserts a zero count, so a gap in 1 to 23 fails just as a repeat
  // does.
  for (int32_t index = 1; index <= 23; ++index) EXPECT_EQ(seen[index], 1) << index;
}

// The save dialog's entries, in its order: the caption with its leading blank, and the
// extension the format writes.
TEST(FormatTable, SaveEntriesInTheDialogsOrder) {
  const struct {
    int32_t index;
    const char* caption;
    const char* extension;
    int32_t format;
  } entries[] = {
      {1, " Windows Bitmap file (*.BMP)", "bmp", IG_FORMAT_BMP},
      {3, " DCX (Multi Page PCX) (*.DCX)", "dcx", IG_FORMAT_DCX},
      {6, " Windows icons(*.IC0)", "ico", IG_FORMAT_ICO},  // a zero, as the dialog always had
      {7, " JPEG (*.JPG)", "jpg", IG_FORMAT_JPG},
      {15, " Tagged Image Format (*.TIF)", "tif", IG_FORMAT_TIF},
      {16, " Windows metafile (*.WMF)", "wmf", IG_FORMAT_WMF},
      {17, " XBM (*.XBM)", "xbm", IG_FORMAT_XBM},
      {19, " X Windows Dump (*.XWD)", "xwd", IG_FORMAT_XWD},
      {20, " WebP (*.WEBP)", "webp", IG_FORMAT_WEBP},
      {21, " AVIF (*.AVIF)", "avif", IG_FORMAT_AVIF},
      {22, " HEIF (*.HEIC)", "heic", IG_FORMAT_HEIF},
      {23, " JPEG XL (*.JXL)", "jxl", IG_FORMAT_JXL},
  };
  std::map<int32_t, OV_FORMAT_INFO> by_index;
  for (const OV_FORMAT_INFO& f : formatTable()) {
    by_index[f.save_index] = f;
    ASSERT_NE(f.save_caption, nullptr) << f.format;
    // The leading blank marks exactly the writable indexes 1 to 29. Every caption must be
    // non-null, read-only ones included.
    EXPECT_EQ(f.save_caption[0] == ' ', f.save_index >= 1 && f.save_index < 30) << f.format;
  }
  for (const auto& e : entries) {
    // Rows that share an index, such as the -1 ones, overwrite each other in by_index. Each index
    // listed in entries is held by one row only, as the previous test checks.
    const OV_FORMAT_INFO& f = by_index[e.index];
    EXPECT_STREQ(f.save_caption, e.caption) << e.index;
    // The first listed extension is the one the dialog entry writes, and the save test below names
    // its files with it too.
    EXPECT_EQ(extensionsOf(f).front(), e.extension) << e.index;
    EXPECT_EQ(f.format, e.format) << e.index;
  }
}

TEST(FormatTable, ExtensionsAreLowerCaseAndBelongToOneFormat) {
  std::set<std::string> all;
  for (const OV_FORMAT_INFO& f : formatTable()) {
    ASSERT_NE(f.extensions, nullptr) << f.format;
    for (const std::string& e : extensionsOf(f)) {
      EXPECT_FALSE(e.empty()) << f.format << " '" << f.extensions << "'";
      for (char c : e) EXPECT_TRUE((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) << e;
      // insert returns false for a string already present, whether the repeat is inside one
      // format's list or across two formats.
      EXPECT_TRUE(all.insert(e).second) << e << " twice";
    }
  }
  // What the file list and the command line both recognise.
  const std::set<std::string> known = {"bmp", "dib", "rle",  "jpg", "jpeg", "jif", "jiff", "png",
                                       "gif", "tif", "tiff", "pcx", "dcx",  "tga", "psd",  "ico",
                                       "clp", "ras", "sgi",  "rgb", "xbm",  "xpm", "xwd",  "wmf",
                                       "eps", "img", "pcd",  "pct", "pict", "wpg", "txt",
                                       "webp", "avif", "heic", "heif", "jxl"};
  // The sets must match exactly, so an extension added to any row must also be added here.
  EXPECT_EQ(all, known);
}

TEST(FormatTable, EveryWritableFormatSaves) {
  TempDir dir;
  for (const OV_FORMAT_INFO& f : formatTable()) {
    if (!f.can_write) continue;
    const auto extensions = extensionsOf(f);
    ASSERT_FALSE(extensions.empty()) << f.format;
    const std::string path = dir.file("small." + extensions.front());
    // Each format takes at least one of the depths; the others may be refused only for it.
    bool saved = false;
    // Depths are tried from 24 bits down, and the first success ends the loop. Each refusal before
    // it must be a bit-depth error, not some other failure.
    for (int bits : {24, 8, 4, 1}) {
      ScopedImage image(makeImage(16, 12, bits));
      if (IG_save_file(image.get(), path.c_str(), f.format) == 0) {
        saved = true;
        break;
      }
      EXPECT_EQ(takeErrorCode(), IGE_INVALID_BIT_DEPTH) << f.format << " at " << bits << " bits";
    }
    EXPECT_TRUE(saved) << f.name;
    // A file that was never created counts as size 0, so the check fails instead of file_size
    // throwing.
    EXPECT_GT(std::filesystem::exists(path) ? std::filesystem::file_size(path) : 0u, 0u) << f.name;
  }
}
