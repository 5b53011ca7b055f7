// TXT: the page size from lines and columns, line ends, tabs, decoding, ink only where the
// characters are, the line cap, and what is not taken for text.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "codecs/codec.h"
#include "codecs/txt_font.h"
#include "temp_dir.h"
#include "test_images.h"

using namespace ovtest;

namespace {

using Bytes = std::vector<uint8_t>;

// A std::string built from a literal stops at its first zero byte, so the nul_byte case below has
// to push its zero after conversion.
Bytes text(const std::string& s) {
  return Bytes(s.begin(), s.end());
}

// Calls the TXT codec directly for page 1, without the engine's detection, so content that
// detection would refuse can still be measured; a failure also prints the first 40 characters.
ov::PageInfo infoOf(const std::string& s) {
  ov::PageInfo info;
  EXPECT_EQ(
      ov::txtCodec().info(ov::Bytes(reinterpret_cast<const uint8_t*>(s.data()), s.size()), 1, info),
      0)
      << s.substr(0, 40);
  return info;
}

// Loads through the engine's detection, as a viewer opening the file would.
OV_IMAGE render(const std::string& s) {
  // Starts at 0 so that, if the load fails without writing a handle, the caller gets the null
  // handle.
  OV_IMAGE image = 0;
  EXPECT_EQ(OV_load_memory(s.data(), static_cast<uint32_t>(s.size()), 1, &image), 0)
      << s.substr(0, 40) << " " << takeErrorCode();
  return image;
}

// Every line gets its own end, so the count is exactly n; for example lines(3) is "x\nx\nx\n".
std::string lines(int n, const std::string& line = "x") {
  std::string s;
  for (int i = 0; i < n; ++i) s += line + "\n";
  return s;
}

struct Layout {
  ov::TextMetrics m;
  int margin = 0;
};

Layout layout() {
  Layout l;
  EXPECT_TRUE(ov::textFontMetrics(l.m));
  // A page is lines × line_height + 2 × margin tall, so a one-line page minus one line height
  // leaves both margins. For example, a 20-pixel page with 16-pixel lines gives a margin of 2.
  l.margin = (infoOf("x\n").height - l.m.line_height) / 2;
  return l;
}

bool detects(const Bytes& b) {
  return ov::txtCodec().detect(ov::Bytes(b.data(), b.size()));
}

}  // namespace

// The width never depends on the text: it is always 80 cells plus the two margins. Only the line
// count changes the height. In every_line_end, \n, \r\n, \r and \f each end one line, so a, b, c,
// d and e make 5 lines.
TEST(TxtInfo, SizeFromLinesAndEightyColumns) {
  const Layout l = layout();
  ASSERT_GT(l.m.cell_width, 0);
  ASSERT_GT(l.m.line_height, 0);
  EXPECT_GE(l.margin, 1);
  struct Case {
    const char* name;
    std::string content;
    int lines;
  };
  const Case cases[] = {
      {"one_line", "hello\n", 1},
      {"no_final_end", "hello\nworld", 2},
      {"empty_lines_count", "a\n\n\nb\n", 4},
      {"every_line_end", "a\nb\r\nc\rd\fe\n", 5},
      {"long_line_is_cut_not_wrapped", std::string(300, 'w') + "\n", 1},
      {"ten_lines", lines(10), 10},
  };
  for (const Case& c : cases) {
    const ov::PageInfo info = infoOf(c.content);
    EXPECT_EQ(info.format, IG_FORMAT_TXT) << c.name;
    EXPECT_EQ(info.width, 80 * l.m.cell_width + 2 * l.margin) << c.name;
    EXPECT_EQ(info.height, c.lines * l.m.line_height + 2 * l.margin) << c.name;
    EXPECT_EQ(info.bits_per_pixel, 8) << c.name;
    EXPECT_EQ(info.x_ppm, 3780) << c.name;  // 96 dpi

    // This goes through detection, as opposed to infoOf, and the picture must have exactly the
    // size info reported, at 8 bits.
    ScopedImage page(render(c.content));
    EXPECT_EQ(shapeOf(page.get()),
              std::to_string(info.width) + "x" + std::to_string(info.height) + "x8")
        << c.name;
    EXPECT_TRUE(IG_image_is_gray(page.get())) << c.name;
  }
}

// 5000 lines is the cap. A 5001st line with or without its end adds nothing, and 4999 lines is
// shorter. The 7000 tab-indented lines check that the cap also holds on the render path.
TEST(TxtInfo, AtMostFiveThousandLines) {
  const int capped = infoOf(lines(5000)).height;
  EXPECT_EQ(infoOf(lines(6000)).height, capped);
  EXPECT_EQ(infoOf(lines(5000) + "one more without its end").height, capped);
  EXPECT_LT(infoOf(lines(4999)).height, capped);
  ScopedImage page(render(lines(7000, "\tx")));
  int32_t height = 0;
  IG_image_dimensions_get(page.get(), nullptr, &height, nullptr);
  EXPECT_EQ(height, capped);
}

TEST(TxtRender, InkOnlyInTheCellsOfCharacters) {
  const Layout l = layout();
  // Characters at the corners of a 3-line page, the middle line blank.
  const std::string content = "#" + std::string(78, ' ') + "#\n\n#\t\t\t\t\t\t\t\t\t       #\n";
  ScopedImage page(render(content));
  const auto colours = coloursOf(page.get());
  int32_t w = 0, h = 0;
  IG_image_dimensions_get(page.get(), &w, &h, nullptr);
  ASSERT_EQ(h, 3 * l.m.line_height + 2 * l.margin);
  const int cols[] = {0, 79};
  auto inCell = [&](int x, int y, int line, int col) {
    return x >= l.margin + col * l.m.cell_width && x < l.margin + (col + 1) * l.m.cell_width &&
           y >= l.margin + line * l.m.line_height && y < l.margin + (line + 1) * l.m.line_height;
  };
  int dark[2][2] = {};
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const OV_RGB c = colours[static_cast<size_t>(y) * w + x];
      ASSERT_TRUE(c.r == c.g && c.g == c.b);
      // White is the background. Any other pixel must fall inside one of the four corner cells, or
      // the test reports it.
      if (c.r == 255) continue;
      bool inside = false;
      for (int line : {0, 2})
        for (int k = 0; k < 2; ++k)
          if (inCell(x, y, line, cols[k])) {
            inside = true;
            dark[line / 2][k] += c.r < 128;
          }
      EXPECT_TRUE(inside) << "ink at " << x << "," << y;
    }
  }
  for (auto& line : dark)
    for (int n : line) EXPECT_GT(n, 3);
}

// Anti-aliasing is shown by more than 20 pixels strictly between black and white, beside more than
// 20 near-black ones.
TEST(TxtRender, AntiAliasedGreyLevels) {
  ScopedImage page(render("Hello, world! (0O) {1lI} @%&\n"));
  int between = 0, black = 0;
  for (const OV_RGB& c : coloursOf(page.get())) {
    between += c.r > 0 && c.r < 255;
    black += c.r < 64;
  }
  EXPECT_GT(between, 20);
  EXPECT_GT(black, 20);
}

TEST(TxtRender, SameTextSamePicture) {
  struct Case {
    const char* name;
    std::string a, b;
  };
  // tab_at_a_stop: "abcdefgh" ends at column 8, so the tab jumps a full 8 to column 16.
  // controls_are_blanks: each of the three control bytes takes one blank cell. cut_at_80_columns:
  // anything past column 80 is not drawn.
  const Case cases[] = {
      {"tab_to_column_8", "\tX\n", "        X\n"},
      {"tab_after_text", "ab\tX\n", "ab      X\n"},
      {"tab_at_a_stop", "abcdefgh\tX\n", "abcdefgh        X\n"},
      {"crlf_and_lf", "one\r\ntwo\r\n", "one\ntwo\n"},
      {"form_feed_ends_a_line", "one\ftwo\n", "one\ntwo\n"},
      {"controls_are_blanks",
       "a\x01\x1b\x7f"
       "b\n",
       "a   b\n"},
      {"utf8_and_latin1", "caf\xC3\xA9 \xC2\xB0\n", "caf\xE9 \xB0\n"},
      {"overlong_utf8_is_latin1", "\xC0\xAF!\n", "\xC3\x80\xC2\xAF!\n"},
      {"byte_order_mark_skipped", "\xEF\xBB\xBFtext\n", "text\n"},
      {"cut_at_80_columns", std::string(80, 'm') + "TAIL\n", std::string(80, 'm') + "\n"},
  };
  // Ordinary lines after each, so that a few control characters still read as text.
  const std::string rest = lines(10, "ordinary text");
  for (const Case& c : cases) {
    ScopedImage a(render(c.a + rest)), b(render(c.b + rest));
    EXPECT_EQ(differingPixels(a.get(), b.get()), 0) << c.name;
  }
  // Without this check, a tab drawn as a single blank would go unnoticed.
  ScopedImage tab(render("\tX\n")), one_space(render(" X\n"));
  EXPECT_GT(differingPixels(tab.get(), one_space.get()), 0);
}

TEST(TxtRender, SeveralThreadsShareTheFont) {
  // Characters first drawn in the threads, so that the glyph cache fills concurrently.
  const std::string content =
      "\xCE\xB1\xCE\xB2\xCE\xB3 \xD0\x96\xD0\xAF \xE2\x86\x90\xE2\x86\x92\n" +
      lines(30, "The quick brown fox {0123456789}");
  // The vector is sized before any thread starts and is never resized, so each thread's reference
  // to its element stays valid.
  std::vector<OV_IMAGE> pages(8, 0);
  std::vector<std::thread> threads;
  for (OV_IMAGE& page : pages)
    threads.emplace_back([&content, &page] {
      OV_load_memory(content.data(), static_cast<uint32_t>(content.size()), 1, &page);
    });
  for (auto& t : threads) t.join();
  // The reference is rendered after all threads have joined, on one thread, with the glyphs
  // already cached.
  ScopedImage reference(render(content));
  for (OV_IMAGE page : pages) {
    ASSERT_NE(page, 0u);
    EXPECT_EQ(differingPixels(reference.get(), page), 0);
    // These are raw handles, not ScopedImage, so each page must be deleted here.
    IG_image_delete(page);
  }
}

TEST(TxtDetect, TextYesBinaryAndBrokenImagesNo) {
  TempDir dir;
  ScopedImage image(makeImage(16, 16, 24));
  const std::string png = dir.file("x.png");
  ASSERT_EQ(IG_save_file(image.get(), png.c_str(), IG_FORMAT_PNG), 0);
  Bytes noise(3000);
  // The cast keeps the low 8 bits. Since 151 is odd, the byte pattern cycles every 256 bytes
  // without repeating inside a cycle.
  for (size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<uint8_t>(i * 151 + 29);
  Bytes with_nul = text("abc\ndef\n");
  with_nul.push_back(0);
  Bytes controls = text(lines(20, "text"));
  // 20 lines of "text\n" make 100 bytes. Every 9th byte (0, 9, …, 99) becomes a control, 12 in
  // all.
  for (size_t i = 0; i < controls.size(); i += 9) controls[i] = 0x02;
  struct Case {
    const char* name;
    Bytes file;
    bool text;
  };
  // Text must end a line unless it is long. "hello" and "B" are refused, while 5000 unended 'a's
  // are accepted. Blank-only content is refused too.
  const Case cases[] = {
      {"ascii", text("Hello, world\n"), true},
      {"utf8",
       text("Gr\xC3\xBC\xC3\x9F"
            "e \xE2\x80\x9Cquoted\xE2\x80\x9D\n"),
       true},
      {"latin1", text("caf\xE9 cr\xE8me\n"), true},
      {"code_with_tabs", text("int main() {\n\treturn 0;\n}\n"), true},
      {"one_long_line", text(std::string(5000, 'a')), true},
      {"empty", {}, false},
      {"blanks_only", text(" \n\t\n"), false},
      {"short_without_line_end", text("hello"), false},
      {"single_byte", text("B"), false},
      {"nul_byte", with_nul, false},
      {"many_controls", controls, false},
      {"noise", noise, false},
      {"png", readFile(png), false},
      {"cut_xpm", text("/* XPM */\nstatic"), false},
  };
  for (const Case& c : cases) EXPECT_EQ(detects(c.file), c.text) << c.name;
}
