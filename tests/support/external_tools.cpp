/*
 * Drives external command-line tools through the shell and compares what they produce with what
 * the library loads. Command templates carry {in} and {out} placeholders that filled() replaces
 * with single-quoted paths. decodeWith has a tool write a binary PNM into a scratch folder and
 * readPnm turns it into 8-bit pixels; differingPixels counts disagreements with a loaded image.
 * expectLoadsAsTheToolDecodes ties these together: a 37 x 23 PNG is converted by the tool, then
 * format, compression, bit depth and every pixel are checked against the tool's own decoding.
 */
#include "external_tools.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include <gtest/gtest.h>

#include "temp_dir.h"
#include "test_images.h"

namespace ovtest {
namespace {

// Single-quotes for a POSIX shell; each embedded quote becomes '\'' (close, escaped quote,
// reopen), so it's turns into 'it'\''s'.
std::string quoted(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// Skips blanks and comments between PNM header fields, then reads a decimal number.
bool readNumber(const std::vector<uint8_t>& b, size_t& pos, int& value) {
  // Reading stops once value reaches 1000000, so long digit runs cannot overflow int; the
  // remaining digits stay unread. Returns false at the end of the data or before a non-digit.
  for (;;) {
    while (pos < b.size() && std::isspace(b[pos])) ++pos;
    if (pos < b.size() && b[pos] == '#') {
      while (pos < b.size() && b[pos] != '\n') ++pos;
      continue;
    }
    break;
  }
  if (pos >= b.size() || !std::isdigit(b[pos])) return false;
  value = 0;
  while (pos < b.size() && std::isdigit(b[pos]) && value < 1000000) value = value * 10 + (b[pos++] - '0');
  return true;
}

}  // namespace

// Success only when the shell reports exit status 0.
bool runCommand(const std::string& command) { return std::system(command.c_str()) == 0; }

std::optional<ToolPicture> readPnm(const std::string& path) {
  const std::vector<uint8_t> b = readFile(path);
  // Only the binary forms P4, P5 and P6 are accepted.
  if (b.size() < 3 || b[0] != 'P' || (b[1] != '4' && b[1] != '5' && b[1] != '6')) return {};
  const char kind = static_cast<char>(b[1]);
  size_t pos = 2;
  ToolPicture p;
  int maxval = 1;
  if (!readNumber(b, pos, p.width) || !readNumber(b, pos, p.height)) return {};
  // P4 has no maximum field, so maxval keeps its value 1.
  if (kind != '4' && !readNumber(b, pos, maxval)) return {};
  if (p.width <= 0 || p.height <= 0 || maxval <= 0 || maxval > 65535) return {};
  ++pos;  // the single blank after the header
  const size_t channels = kind == '6' ? 3 : 1;
  // Values above 255 mean two-byte samples, read high byte first.
  const size_t sample = maxval > 255 ? 2 : 1;
  // P4 packs eight pixels per byte, rounded up per row: width 37 takes 5 bytes.
  const size_t row = kind == '4' ? (static_cast<size_t>(p.width) + 7) / 8
                                 : static_cast<size_t>(p.width) * channels * sample;
  if (b.size() < pos + row * static_cast<size_t>(p.height)) return {};
  auto value = [&](size_t at) {
    const unsigned v = sample == 2 ? (b[at] << 8 | b[at + 1]) : b[at];
    // Scales a sample to 0..255 with rounding: maxval 1023 and sample 512 give (130560 + 511) /
    // 1023 = 128.
    return static_cast<uint8_t>((v * 255 + maxval / 2) / maxval);
  };
  p.pixels.reserve(static_cast<size_t>(p.width) * p.height);
  for (int y = 0; y < p.height; ++y) {
    const size_t r = pos + row * static_cast<size_t>(y);
    for (int x = 0; x < p.width; ++x) {
      if (kind == '4') {
        const uint8_t v = (b[r + x / 8] >> (7 - x % 8)) & 1 ? 0 : 255;  // 1 is black
        p.pixels.push_back({v, v, v});
      } else if (kind == '5') {
        const uint8_t v = value(r + x * sample);
        p.pixels.push_back({v, v, v});
      } else {
        const size_t at = r + x * 3 * sample;
        // Samples are stored red, green, blue and are listed blue first here.
        p.pixels.push_back({value(at + 2 * sample), value(at + sample), value(at)});
      }
    }
  }
  return p;
}

std::string filled(std::string command, const std::string& in, const std::string& out) {
  for (const auto& [key, value] : {std::pair{std::string("{in}"), quoted(in)},
                                   std::pair{std::string("{out}"), quoted(out)}}) {
    // Every occurrence of each key is replaced, {in} before {out}.
    for (size_t at; (at = command.find(key)) != std::string::npos;)
      command.replace(at, key.size(), value);
  }
  return command;
}

std::optional<ToolPicture> decodeWith(const std::string& command, const std::string& in,
                                      const std::string& scratch_dir) {
  const std::string out = scratch_dir + "/decoded.pnm";
  // Removes any earlier output so a tool that exits 0 without writing cannot pass off a stale
  // file.
  std::remove(out.c_str());
  if (!runCommand(filled(command, in, out))) return {};
  return readPnm(out);
}

int64_t differingPixels(OV_IMAGE image, const ToolPicture& picture) {
  int32_t w = 0, h = 0;
  IG_image_dimensions_get(image, &w, &h, nullptr);
  // -1 reports a size mismatch, kept apart from any pixel count.
  if (w != picture.width || h != picture.height) return -1;
  const auto ours = coloursOf(image);
  int64_t n = 0;
  for (size_t i = 0; i < ours.size(); ++i) {
    const OV_RGB &a = ours[i], &b = picture.pixels[i];
    // A pixel counts once if any of its three channels differs.
    n += a.r != b.r || a.g != b.g || a.b != b.b;
  }
  return n;
}

void expectLoadsAsTheToolDecodes(const ToolMadeFile& c, int format, const std::string& extension) {
  TempDir dir;
  const std::string src = dir.file("src.png"), made = dir.file("made." + extension);
  ScopedImage picture(makeImage(37, 23, c.bits));
  ASSERT_EQ(IG_save_file(picture.get(), src.c_str(), IG_FORMAT_PNG), 0);
  ASSERT_TRUE(runCommand(filled(c.make, src, made)));
  int32_t found = 0, compression = -1;
  OV_IMAGE_INFO info{};
  ASSERT_EQ(IG_info_get(made.c_str(), &found, &compression, &info), 0);
  EXPECT_EQ(found, format);
  // A negative expected compression skips that check.
  if (c.compression >= 0) {
    EXPECT_EQ(compression, c.compression);
  }
  EXPECT_EQ(info.bits_per_pixel, c.loaded_bits);
  ScopedImage loaded;
  ASSERT_EQ(IG_load_file(made.c_str(), loaded.out()), 0);
  const auto theirs = decodeWith(c.decode, made, dir.path());
  ASSERT_TRUE(theirs.has_value());
  EXPECT_EQ(differingPixels(loaded.get(), *theirs), 0);
}

}  // namespace ovtest
