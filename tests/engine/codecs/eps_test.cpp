// EPS: what the writer puts in its comments, files made by GraphicsMagick, our files read by
// GraphicsMagick, DOS EPS files with a TIFF preview, and hostile files: sizes refused before
// Ghostscript runs, programs that never end, pages that are not one.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "codecs/codec.h"
#include "codecs/eps_ghostscript.h"
#include "external_tools.h"
#include "progress_script.h"
#include "temp_dir.h"
#include "test_images.h"

using namespace ovtest;

namespace {

using Bytes = std::vector<uint8_t>;

Bytes text(const std::string& s) {
  return Bytes(s.begin(), s.end());
}
std::string asString(const Bytes& b) {
  return std::string(b.begin(), b.end());
}

void put32(Bytes& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

Bytes saved(OV_IMAGE image, int format, const TempDir& dir) {
  const std::string path = dir.file("saved");
  EXPECT_EQ(IG_save_file(image, path.c_str(), format), 0);
  return readFile(path);
}

// A DOS EPS file: binary header, PostScript, then the TIFF preview.
Bytes dosEps(const Bytes& ps, const Bytes& tiff, uint32_t ps_offset = 30) {
  Bytes f = {0xC5, 0xD0, 0xD3, 0xC6};
  put32(f, ps_offset);
  put32(f, static_cast<uint32_t>(ps.size()));
  put32(f, 0);  // no metafile preview
  put32(f, 0);
  put32(f, tiff.empty() ? 0 : static_cast<uint32_t>(30 + ps.size()));
  put32(f, static_cast<uint32_t>(tiff.size()));
  f.push_back(0xFF);  // no checksum
  f.push_back(0xFF);
  f.insert(f.end(), ps.begin(), ps.end());
  f.insert(f.end(), tiff.begin(), tiff.end());
  return f;
}

// A small EPS program drawing `body` in a box of the given size.
Bytes program(const std::string& box, const std::string& body) {
  return text("%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: " + box + "\n%%EndComments\n" + body +
              "\n%%EOF\n");
}

struct Loaded {
  int info_rc = 0;
  int rc = 0;
  ov::PageInfo info;
  ov::Dib dib;
};

Loaded decode(const Bytes& file) {
  Loaded l;
  const ov::Bytes view(file.data(), file.size());
  l.info_rc = ov::epsCodec().info(view, 1, l.info);
  ov::Progress progress;
  ov::ImageAttributes attributes;
  l.rc = ov::epsCodec().load(view, 1, progress, l.dib, attributes);
  return l;
}

int loadBytes(const Bytes& b, ScopedImage& image) {
  return OV_load_memory(b.data(), static_cast<uint32_t>(b.size()), 1, image.out()) == 0
             ? 0
             : takeErrorCode();
}

// A shorter time limit for Ghostscript for one test.
class TimeLimit {
 public:
  explicit TimeLimit(std::chrono::milliseconds limit) { ov::setPostScriptTimeLimit(limit); }
  ~TimeLimit() { ov::setPostScriptTimeLimit(std::chrono::seconds(20)); }
};

}  // namespace

TEST(EpsWrite, CommentsAndImageOperatorFollowTheColours) {
  struct Case {
    const char* name;
    int bits;
    Pattern pattern;
    bool invert_bilevel;
    const char* image_call;  // the depth and operator written
    bool grey;
  };
  const Case cases[] = {
      {"bilevel", 1, Pattern::kColourful, false, "1 [37 0 0 -23 0 23]", true},
      {"bilevel_white_first", 1, Pattern::kColourful, true, "1 [37 0 0 -23 0 23]", true},
      {"grey", 8, Pattern::kGray, false, "image\n", true},
      {"palette", 8, Pattern::kColourful, false, "false 3 colorimage\n", false},
      {"rgb", 24, Pattern::kColourful, false, "false 3 colorimage\n", false},
  };
  TempDir dir;
  for (const Case& c : cases) {
    ScopedImage image(makeImage(37, 23, c.bits, c.pattern));
    if (c.invert_bilevel) {
      const OV_RGB white{255, 255, 255}, black{0, 0, 0};
      ASSERT_EQ(IG_palette_entry_set(image.get(), &white, 0), 0);
      ASSERT_EQ(IG_palette_entry_set(image.get(), &black, 1), 0);
    }
    const std::string eps = asString(saved(image.get(), IG_FORMAT_EPS, dir));
    EXPECT_EQ(eps.rfind("%!PS-Adobe-3.0 EPSF-3.0\n", 0), 0u) << c.name;
    EXPECT_NE(eps.find("\n%%BoundingBox: 0 0 37 23\n"), std::string::npos) << c.name;
    EXPECT_NE(eps.find(c.image_call), std::string::npos) << c.name;
    EXPECT_EQ(eps.find("%%DocumentProcessColors: Black") != std::string::npos, c.grey) << c.name;
    EXPECT_EQ(eps.substr(eps.size() - 6), "%%EOF\n") << c.name;

    const std::string path = dir.file(std::string(c.name) + ".eps");
    writeFile(path, text(eps));
    ScopedImage loaded;
    ASSERT_EQ(IG_load_file(path.c_str(), loaded.out()), 0) << c.name;
    EXPECT_EQ(shapeOf(loaded.get()), c.grey ? "37x23x8" : "37x23x24") << c.name;
    EXPECT_EQ(differingPixels(image.get(), loaded.get()), 0) << c.name;
    // GraphicsMagick (through Ghostscript too) sees the same picture.
    const auto theirs = decodeWith("gm convert {in} ppm:{out}", path, dir.path());
    ASSERT_TRUE(theirs) << c.name;
    EXPECT_EQ(differingPixels(image.get(), *theirs), 0) << c.name;
  }
}

TEST(EpsWrite, TwoColourImagesThatAreNotBlackAndWhiteStayInColour) {
  TempDir dir;
  ScopedImage image(makeImage(9, 5, 1));
  const OV_RGB blue{200, 0, 0}, green{30, 220, 10};  // b, g, r
  ASSERT_EQ(IG_palette_entry_set(image.get(), &blue, 0), 0);
  ASSERT_EQ(IG_palette_entry_set(image.get(), &green, 1), 0);
  const Bytes eps = saved(image.get(), IG_FORMAT_EPS, dir);
  EXPECT_NE(asString(eps).find("colorimage"), std::string::npos);
  ScopedImage loaded;
  ASSERT_EQ(loadBytes(eps, loaded), 0);
  EXPECT_EQ(shapeOf(loaded.get()), "9x5x24");
  EXPECT_EQ(differingPixels(image.get(), loaded.get()), 0);
}

TEST(EpsRead, FilesMadeByGraphicsMagick) {
  struct Case {
    const char* name;
    int bits;
    Pattern pattern;
    const char* options;
  };
  const Case cases[] = {
      {"rgb", 24, Pattern::kColourful, ""},
      {"palette", 8, Pattern::kColourful, "-type Palette"},
      {"grey", 8, Pattern::kGray, "-type Grayscale"},
      {"bilevel", 1, Pattern::kColourful, "-type Bilevel"},
  };
  TempDir dir;
  for (const Case& c : cases) {
    ScopedImage image(makeImage(37, 23, c.bits, c.pattern));
    const std::string png = dir.file("src.png"), eps = dir.file(std::string(c.name) + ".eps");
    ASSERT_EQ(IG_save_file(image.get(), png.c_str(), IG_FORMAT_PNG), 0);
    ASSERT_TRUE(runCommand("gm convert " + png + " " + c.options + " eps:" + eps)) << c.name;
    ScopedImage loaded;
    ASSERT_EQ(IG_load_file(eps.c_str(), loaded.out()), 0) << c.name;
    EXPECT_EQ(shapeOf(loaded.get()), "37x23x24") << c.name;
    EXPECT_EQ(differingPixels(image.get(), loaded.get()), 0) << c.name;
    const auto theirs = decodeWith("gm convert {in} ppm:{out}", eps, dir.path());
    ASSERT_TRUE(theirs) << c.name;
    EXPECT_EQ(differingPixels(loaded.get(), *theirs), 0) << c.name;
  }
}

TEST(EpsRead, BoxesGiveTheSizeWithoutRunningTheProgram) {
  struct Case {
    const char* comments;
    int width, height;
  };
  const Case cases[] = {
      {"%%BoundingBox: 10 20 47 43", 37, 23},
      {"%%BoundingBox: -5 -5 5 5", 10, 10},
      {"%%BoundingBox:0 0 12.0 7", 12, 7},
      // Ghostscript crops to the finer box, rounding to whole pixels.
      {"%%BoundingBox: 10 20 14 23\n%%HiResBoundingBox: 10.2 20 13.5 22.7", 3, 3},
  };
  for (const Case& c : cases) {
    // The program would never end: info must not run it.
    const Bytes f =
        text(std::string("%!PS-Adobe-3.0 EPSF-3.0\n") + c.comments + "\n%%EndComments\n{} loop\n");
    ov::PageInfo info;
    ASSERT_EQ(ov::epsCodec().info(ov::Bytes(f.data(), f.size()), 1, info), 0) << c.comments;
    EXPECT_EQ(info.width, c.width) << c.comments;
    EXPECT_EQ(info.height, c.height) << c.comments;
    EXPECT_EQ(info.bits_per_pixel, 24);
    EXPECT_EQ(info.x_ppm, 2835);  // 72 dpi
  }
}

TEST(EpsRead, OutputOfTheProgramDoesNotMixWithThePage) {
  const Loaded l = decode(program("5 5 15 9",
                                  "(chatter) print flush (more) =\n"
                                  "0 0 1 setrgbcolor 5 5 10 4 rectfill showpage"));
  ASSERT_EQ(l.rc, 0);
  EXPECT_EQ(l.dib.width(), 10);
  EXPECT_EQ(l.dib.height(), 4);
  const OV_RGB c = l.dib.colourAt(3, 2);
  EXPECT_EQ(c.r, 0);
  EXPECT_EQ(c.g, 0);
  EXPECT_EQ(c.b, 255);
}

TEST(EpsRead, DosEpsUsesThePostScriptAndFallsBackToTheTiffPreview) {
  TempDir dir;
  ScopedImage picture(makeImage(12, 6, 24));
  ScopedImage preview(makeImage(6, 3, 8, Pattern::kGray));
  const Bytes ps = saved(picture.get(), IG_FORMAT_EPS, dir);
  const Bytes tiff = saved(preview.get(), IG_FORMAT_TIF, dir);

  ScopedImage loaded;
  const Bytes dos = dosEps(ps, tiff);
  ASSERT_EQ(loadBytes(dos, loaded), 0);
  EXPECT_EQ(differingPixels(picture.get(), loaded.get()), 0);
  const Bytes without_preview = dosEps(ps, {});
  ASSERT_EQ(loadBytes(without_preview, loaded), 0);
  EXPECT_EQ(differingPixels(picture.get(), loaded.get()), 0);

  // PostScript that Ghostscript refuses: the preview is all there is to show.
  const Bytes broken = dosEps(program("0 0 12 6", "no_such_operator"), tiff);
  ASSERT_EQ(loadBytes(broken, loaded), 0);
  EXPECT_EQ(differingPixels(preview.get(), loaded.get()), 0);

  // Sections outside the file.
  Bytes past_end = dos;
  past_end[8] = 0xFF, past_end[9] = 0xFF, past_end[10] = 0xFF;
  Bytes tiff_past_end = dos;
  tiff_past_end[24] = 0xFF, tiff_past_end[25] = 0xFF;
  for (const Bytes& bad :
       {past_end, tiff_past_end, dosEps(ps, tiff, 10), Bytes(dos.begin(), dos.begin() + 29)}) {
    const Loaded l = decode(bad);
    EXPECT_EQ(l.info_rc, IGE_INVALID_FILE_HEADER);
    EXPECT_EQ(l.rc, IGE_INVALID_FILE_HEADER);
  }
}

TEST(EpsRead, HostileFilesAreRefused) {
  const TimeLimit limit(std::chrono::seconds(2));
  TempDir dir;
  ScopedImage image(makeImage(37, 23, 24));
  const Bytes good = saved(image.get(), IG_FORMAT_EPS, dir);
  struct Case {
    const char* name;
    Bytes file;
    bool info_fails;  // refused from the comments alone
  };
  const Case cases[] = {
      {"huge_box", program("0 0 100000 100000", "showpage"), true},
      {"gigapixel_box", program("0 0 60000 60000", "showpage"), true},
      {"empty_box", program("10 10 10 20", "showpage"), true},
      {"inverted_box", program("20 20 10 10", "showpage"), true},
      {"box_at_end", program("(atend)", "showpage\n%%Trailer\n%%BoundingBox: 0 0 5 5"), true},
      {"box_not_numbers", program("a b c d", "showpage"), true},
      {"box_missing", text("%!PS-Adobe-3.0 EPSF-3.0\n%%EndComments\nshowpage\n"), true},
      {"loops_forever", program("0 0 8 8", "{} loop"), false},
      {"loops_after_its_page", program("0 0 8 8", "showpage {} loop"), false},
      {"two_pages", program("0 0 8 8", "showpage showpage"), false},
      {"program_error", program("0 0 8 8", "1 0 div showpage"), false},
      {"cut_in_its_data", Bytes(good.begin(), good.begin() + good.size() / 2), false},
      {"cut_at_three_quarters", Bytes(good.begin(), good.begin() + good.size() * 3 / 4), false},
  };
  for (const Case& c : cases) {
    const Loaded l = decode(c.file);
    EXPECT_EQ(l.info_rc != 0, c.info_fails) << c.name;
    EXPECT_EQ(l.rc, IGE_INVALID_FILE_HEADER) << c.name;
    EXPECT_TRUE(l.dib.empty()) << c.name;
  }
}

TEST(EpsRead, MissingGhostscriptIsAnErrorNotACrash) {
  TempDir dir;
  ScopedImage image(makeImage(8, 8, 24));
  const Bytes eps = saved(image.get(), IG_FORMAT_EPS, dir);
  const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
  setenv("PATH", dir.path().c_str(), 1);
  const Loaded l = decode(eps);
  setenv("PATH", path.c_str(), 1);
  EXPECT_EQ(l.info_rc, 0);  // the comments are still read
  EXPECT_EQ(l.rc, IGE_INVALID_FILE_HEADER);
}

TEST(EpsRead, CancellingStopsGhostscript) {
  TempDir dir;
  ScopedImage image(makeImage(30, 40, 24));
  const Bytes eps = saved(image.get(), IG_FORMAT_EPS, dir);
  ProgressScript script(2);
  ScopedImage loaded;
  EXPECT_EQ(loadBytes(eps, loaded), IGE_CANCELLED);
  EXPECT_EQ(loaded.get(), 0u);
  EXPECT_EQ(script.calls(), 2);  // nothing after the cancelling call
}

TEST(EpsDetect, HeaderLineWithEpsfOrDosKey) {
  auto detects = [](const Bytes& b) {
    return ov::epsCodec().detect(ov::Bytes(b.data(), b.size()));
  };
  EXPECT_TRUE(detects(text("%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 1 1\n")));
  EXPECT_TRUE(detects(text("%!PS-Adobe-2.0 EPSF-1.2\r\n")));
  EXPECT_TRUE(detects(dosEps(text("%!PS"), {})));
  EXPECT_FALSE(detects(text("%!PS-Adobe-3.0\n%%Title: EPSF is not on the first line\n")));
  EXPECT_FALSE(detects(text("%!PS\nEPSF\n")));
  EXPECT_FALSE(detects(text("%!PS-Ado")));
  EXPECT_FALSE(detects(Bytes{0xC5, 0xD0, 0xD3}));
}
