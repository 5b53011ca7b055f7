// EPS: Encapsulated PostScript. The size comes from the bounding box comments; the pixels
// from Ghostscript at 72 dpi (a DOS EPS file's TIFF preview when Ghostscript cannot
// render). Written as one image at one point per pixel: 1-bit and grey images as grey,
// colours as RGB, in hexadecimal.
#include <cstdio>
#include <string>
#include <vector>

#include "codecs/codec.h"
#include "codecs/eps_ghostscript.h"
#include "codecs/eps_header.h"
#include "codecs/single_page.h"
#include "core/limits.h"
#include "ovengine/ov_formats.h"

namespace ov {
namespace {

// 72 dots per inch in pixels per metre (72 / 0.0254 ≈ 2834.6, rounded up), used both as the
// resolution stored on loaded pages and as the resolution info reports.
constexpr int kPpm72Dpi = 2835;
// Each hex text line carries 32 image bytes: 64 digits and a newline.
constexpr size_t kHexBytesPerLine = 32;

// ---- Writing ----------------------------------------------------------------------------

enum class Ink { kBilevel, kGrey, kRgb };

bool isGrey(const OV_RGBQUAD& q) {
  return q.red == q.green && q.green == q.blue;
}

bool paletteIsGrey(const Dib& image) {
  for (int i = 0; i < image.paletteSize(); ++i)
    if (!isGrey(image.palette()[i])) return false;
  return true;
}

// True only when the two entries are pure black and pure white, in either order; any other pair
// makes a 1-bit image go out as grey or RGB.
bool isBlackAndWhite(const OV_RGBQUAD& a, const OV_RGBQUAD& b) {
  auto level = [](const OV_RGBQUAD& q, uint8_t v) {
    return q.red == v && q.green == v && q.blue == v;
  };
  return (level(a, 0) && level(b, 255)) || (level(a, 255) && level(b, 0));
}

// A 1-bit image whose palette is two greys other than black and white becomes 8-bit grey, one
// sample per pixel; a palette with any coloured entry becomes RGB.
Ink inkOf(const Dib& image) {
  if (image.bitsPerPixel() == 24) return Ink::kRgb;
  if (image.bitsPerPixel() == 1 && isBlackAndWhite(image.palette()[0], image.palette()[1]))
    return Ink::kBilevel;
  return paletteIsGrey(image) ? Ink::kGrey : Ink::kRgb;
}

// Bytes per row of PostScript samples; for a width of 10 that is (10+7)/8 = 2 bilevel, 10 grey or
// 30 RGB.
size_t rowBytes(const Dib& image, Ink ink) {
  const auto w = static_cast<size_t>(image.width());
  return ink == Ink::kBilevel ? (w + 7) / 8 : ink == Ink::kGrey ? w : 3 * w;
}

// One row as PostScript samples: bilevel 1 = white, grey levels, or R,G,B.
void samples(const Dib& image, int y, Ink ink, std::vector<uint8_t>& out) {
  const uint8_t* row = image.row(y);
  const OV_RGBQUAD* palette = image.palette();
  out.clear();
  if (ink == Ink::kBilevel) {
    // PostScript draws bit 0 black and bit 1 white, so when entry 0 is white every bit is
    // inverted; the padding bits of the last byte are inverted too, but the image operator ignores
    // them past the width.
    const uint8_t flip = palette[0].red == 0 ? 0x00 : 0xFF;  // index 0 black: as stored
    for (size_t i = 0; i < rowBytes(image, ink); ++i) out.push_back(row[i] ^ flip);
    return;
  }
  for (int x = 0; x < image.width(); ++x) {
    // The DIB row holds blue, green, red, so each 24-bit pixel is reversed into the R,G,B order
    // colorimage reads.
    if (image.bitsPerPixel() == 24) {
      out.insert(out.end(), {row[3 * x + 2], row[3 * x + 1], row[3 * x]});
      continue;
    }
    const OV_RGBQUAD& q = palette[image.indexAt(x, y)];
    if (ink == Ink::kGrey) {
      // The palette is known to be grey here, so red alone gives the level.
      out.push_back(q.red);
    } else {
      out.insert(out.end(), {q.red, q.green, q.blue});
    }
  }
}

bool putText(const std::string& text, FileSink& out) {
  return out.write(text.data(), text.size());
}

std::string prologue(const Dib& image, Ink ink) {
  const std::string w = std::to_string(image.width()), h = std::to_string(image.height());
  const std::string bits = ink == Ink::kBilevel ? "1" : "8";
  std::string s = "%!PS-Adobe-3.0 EPSF-3.0\n%%Creator: Orvix Viewer\n";
  s += "%%BoundingBox: 0 0 " + w + " " + h + "\n%%LanguageLevel: 2\n";
  if (ink != Ink::kRgb) s += "%%DocumentProcessColors: Black\n";
  s += "%%Pages: 1\n%%EndComments\n%%Page: 1 1\n";
  // The string holds exactly one row, so each readhexstring call consumes one row of the data that
  // follows.
  s += "save\n1 dict begin\n/line " + std::to_string(rowBytes(image, ink)) + " string def\n";
  s += w + " " + h + " scale\n";
  // The matrix [w 0 0 -h 0 h] flips image space, so the first row sent lands at the top of the w
  // by h box.
  s += w + " " + h + " " + bits + " [" + w + " 0 0 -" + h + " 0 " + h + "]\n";
  // Data that ends early is an error rather than a page drawn in part.
  s += "{currentfile line readhexstring not {errordict /ioerror get exec} if}\n";
  s += ink == Ink::kRgb ? "false 3 colorimage\n" : "image\n";
  return s;
}

int putHexRow(const std::vector<uint8_t>& bytes, FileSink& out) {
  static const char kDigits[] = "0123456789abcdef";
  std::string text;
  // Two digits per byte plus a newline per 32 bytes and one for the row's end; a 40-byte row gives
  // lines of 64 and 16 digits.
  text.reserve(bytes.size() * 2 + bytes.size() / kHexBytesPerLine + 1);
  for (size_t i = 0; i < bytes.size(); ++i) {
    text += kDigits[bytes[i] >> 4];
    text += kDigits[bytes[i] & 15];
    if ((i + 1) % kHexBytesPerLine == 0 || i + 1 == bytes.size()) text += '\n';
  }
  return putText(text, out) ? 0 : IGE_FILE_WRITE_ERROR;
}

int saveEps(const Dib& image, Progress& progress, FileSink& out) {
  const Ink ink = inkOf(image);
  if (!putText(prologue(image, ink), out)) return IGE_FILE_WRITE_ERROR;
  std::vector<uint8_t> row;
  progress.start(image.height());
  for (int y = 0; y < image.height(); ++y) {
    samples(image, y, ink, row);
    if (int rc = putHexRow(row, out); rc != 0) return rc;
    if (!progress.advanceTo(y + 1)) return IGE_CANCELLED;
  }
  // out.failed() catches a write error that an earlier step did not report.
  if (!putText("end\nrestore\nshowpage\n%%Trailer\n%%EOF\n", out) || out.failed())
    return IGE_FILE_WRITE_ERROR;
  return 0;
}

// ---- Reading ----------------------------------------------------------------------------

int allocatePage(const EpsLayout& l, Dib& dib) {
  // 8 bits with a grey palette or 24 bits is the layout renderPostScript expects in order to
  // choose grey or colour.
  if (int rc = allocateForHeader(dib, l.width, l.height, l.grey ? 8 : 24, false); rc != 0)
    return rc;
  if (l.grey) dib.setGrayPalette();
  dib.setResolution(kPpm72Dpi, kPpm72Dpi);
  return 0;
}

int renderPage(const EpsLayout& l, Progress& progress, Dib& out) {
  // Without a bounding box there is no size to render at, so this error lets load fall back to a
  // TIFF preview.
  if (!l.has_box || !dimensionsAllowed(l.width, l.height)) return IGE_INVALID_FILE_HEADER;
  Dib dib;
  if (int rc = allocatePage(l, dib); rc != 0) return rc;
  // Rendering goes into a local Dib, so `out` is replaced only after a complete page.
  if (int rc = renderPostScript(l.postscript, progress, dib); rc != 0) return rc;
  out = std::move(dib);
  return 0;
}

class EpsCodec final : public Codec {
 public:
  int format() const override { return IG_FORMAT_EPS; }

  bool detect(Bytes file) const override { return looksLikeEps(file); }

  int info(Bytes file, int page, PageInfo& out) const override {
    EpsLayout l;
    if (int rc = parseEps(file, l); rc != 0) return rc;
    if (int rc = checkSinglePage(page); rc != 0) return rc;
    // With no bounding box, the TIFF preview's page 1 describes the image, under the EPS format
    // code.
    if (!l.has_box) return tiffInfo(l, out);
    if (!dimensionsAllowed(l.width, l.height)) return IGE_INVALID_FILE_HEADER;
    out.format = IG_FORMAT_EPS;
    out.compression = IG_COMPRESSION_NONE;
    out.width = l.width;
    out.height = l.height;
    out.bits_per_pixel = l.grey ? 8 : 24;
    out.x_ppm = out.y_ppm = kPpm72Dpi;
    return 0;
  }

  int load(Bytes file, int page, Progress& progress, Dib& out,
           ImageAttributes& attributes) const override {
    EpsLayout l;
    if (int rc = parseEps(file, l); rc != 0) return rc;
    if (int rc = checkSinglePage(page); rc != 0) return rc;
    const int rc = renderPage(l, progress, out);
    // A cancellation is returned as is; any other failure uses the TIFF preview when the file has
    // one.
    if (rc == 0 || rc == IGE_CANCELLED || l.tiff.empty()) return rc;
    return tiffCodec().load(l.tiff, 1, progress, out, attributes);
  }

  bool canSave() const override { return true; }

  int save(const Dib& image, const ImageAttributes& attributes, const SaveOptions& options,
           Progress& progress, FileSink& out) const override {
    (void)attributes, (void)options;
    const int bits = image.empty() ? 0 : image.bitsPerPixel();
    // Depth 4 and an empty image, which counts as depth 0, are refused.
    if (bits != 1 && bits != 8 && bits != 24) return IGE_INVALID_BIT_DEPTH;
    return saveEps(image, progress, out);
  }

 private:
  static int tiffInfo(const EpsLayout& l, PageInfo& out) {
    if (int rc = tiffCodec().info(l.tiff, 1, out); rc != 0) return rc;
    out.format = IG_FORMAT_EPS;
    return 0;
  }
};

}  // namespace

const Codec& epsCodec() {
  static const EpsCodec codec;
  return codec;
}

}  // namespace ov
