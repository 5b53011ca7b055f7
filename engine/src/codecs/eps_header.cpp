/*
 * Reads what an Encapsulated PostScript file says about itself without running it: whether it is
 * one, where its PostScript and any TIFF preview lie, and the page size and ink from its header
 * comments. parseEps first splits a DOS binary file into its sections. It then hands the
 * PostScript text to readComments, which walks the comment lines with nextLine and parseBox.
 * pageSize turns the chosen box into whole pixels. Every view points into the caller's bytes, so
 * it lives only as long as those bytes do.
 */
#include "codecs/eps_header.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

#include "core/byte_order.h"
#include "ovengine/ov_errors.h"

namespace ov {
namespace {

constexpr uint8_t kDosKey[4] = {0xC5, 0xD0, 0xD3, 0xC6};
constexpr size_t kDosHeaderSize = 30;
constexpr size_t kMaxLine = 255;  // the longest comment line worth reading
// Comment scanning stops once this many bytes of PostScript have been passed, however many comment
// lines remain.
constexpr size_t kMaxHeader = 256 * 1024;
constexpr double kMaxExtent = 1e7;  // far past any size the engine takes

std::string_view asText(Bytes b) {
  return {reinterpret_cast<const char*>(b.data()), b.size()};
}

bool isDos(Bytes file) {
  return file.size() >= 4 && std::equal(kDosKey, kDosKey + 4, file.data());
}

// The line starting at `pos` without its end (CR, LF or CR LF); moves `pos` past it.
std::string_view nextLine(std::string_view text, size_t& pos) {
  const size_t start = pos;
  while (pos < text.size() && text[pos] != '\r' && text[pos] != '\n') ++pos;
  const std::string_view line = text.substr(start, pos - start);
  // CR, LF and CR LF each end one line: an LF straight after a CR belongs to the same end, so CR
  // LF never yields an empty line.
  if (pos < text.size() && text[pos] == '\r') ++pos;
  if (pos < text.size() && text[pos] == '\n') ++pos;
  return line;
}

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

struct Box {
  bool found = false;
  double llx = 0, lly = 0, urx = 0, ury = 0;
};

// "llx lly urx ury", integers or decimals. A box left to the trailer ("(atend)") is of no
// use: Ghostscript cannot crop to it, so the page would not have the size we announce.
Box parseBox(std::string_view value) {
  Box box;
  value = trimmed(value);
  double v[4];
  const char* p = value.data();
  const char* end = value.data() + value.size();
  for (double& x : v) {
    while (p < end && (*p == ' ' || *p == '\t')) ++p;
    // std::from_chars takes no leading plus sign, so one is skipped by hand; a minus is left for
    // it to read.
    if (p < end && *p == '+') ++p;
    const auto [next, ec] = std::from_chars(p, end, x);
    // Any word that is not a number, such as (atend), returns the box with found still false.
    if (ec != std::errc() || !std::isfinite(x) || std::fabs(x) > kMaxExtent) return box;
    p = next;
  }
  // An empty or inverted box such as 10 10 10 20 is parsed but not found; text after the fourth
  // number is ignored.
  box.found = v[2] > v[0] && v[3] > v[1];
  box.llx = v[0], box.lly = v[1], box.urx = v[2], box.ury = v[3];
  return box;
}

bool greyOnly(std::string_view colours) {
  return trimmed(colours) == "Black";
}

struct Comments {
  Box box, hires;
  bool grey = false;
};

Comments readComments(std::string_view ps) {
  constexpr std::string_view kBox = "%%BoundingBox:", kHiRes = "%%HiResBoundingBox:",
                             kColours = "%%DocumentProcessColors:";
  Comments c;
  size_t pos = 0;
  nextLine(ps, pos);  // the "%!PS-Adobe" line
  while (pos < ps.size() && pos < kMaxHeader) {
    // Each line is cut to kMaxLine characters before any prefix is matched.
    const std::string_view line = nextLine(ps, pos).substr(0, kMaxLine);
    if (line.empty() || line[0] != '%' || line.starts_with("%%EndComments")) break;
    // The first usable box wins, but one that failed to parse lets a later line of the same kind
    // still be taken; colour lines have no guard, so the last one sets grey.
    if (line.starts_with(kBox) && !c.box.found) {
      c.box = parseBox(line.substr(kBox.size()));
    } else if (line.starts_with(kHiRes) && !c.hires.found) {
      c.hires = parseBox(line.substr(kHiRes.size()));
    } else if (line.starts_with(kColours)) {
      c.grey = greyOnly(line.substr(kColours.size()));
    }
  }
  return c;
}

// Ghostscript crops to the finer box when there is one; device pixels are rounded.
bool pageSize(const Comments& c, int& width, int& height) {
  const Box& b = c.hires.found ? c.hires : c.box;
  if (!b.found) return false;
  // Example: a HiResBoundingBox of 0 0 100.4 50.6 gives 100 by 51, and a box under half a point
  // wide rounds to 0 and is rejected.
  const double w = std::round(b.urx - b.llx), h = std::round(b.ury - b.lly);
  if (w < 1 || h < 1) return false;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

bool section(Bytes file, uint32_t offset, uint32_t length, Bytes& out) {
  // A section may not start inside the DOS header, and the end is summed in 64 bits so an offset
  // near the 32-bit limit cannot wrap past the size check.
  if (offset < kDosHeaderSize || length == 0 || uint64_t{offset} + length > file.size())
    return false;
  out = file.subspan(offset, length);
  return true;
}

bool startsLikePostScript(Bytes b) {
  return asText(b).starts_with("%!PS-Adobe");
}

}  // namespace

bool looksLikeEps(Bytes file) {
  if (isDos(file)) return true;
  if (!startsLikePostScript(file)) return false;
  size_t pos = 0;
  // Only the first line within kMaxLine bytes is searched for EPSF.
  const std::string_view first = nextLine(asText(file.first(std::min(file.size(), kMaxLine))), pos);
  return first.find("EPSF") != std::string_view::npos;
}

int parseEps(Bytes file, EpsLayout& out) {
  // Resetting the layout makes postscript the whole file, which is already right for a plain EPS
  // file.
  out = EpsLayout{};
  out.postscript = file;
  if (isDos(file)) {
    if (file.size() < kDosHeaderSize) return IGE_INVALID_FILE_HEADER;
    const uint8_t* h = file.data();
    // The little-endian words at 4 and 8 are the PostScript section's offset and length.
    if (!section(file, readLe32(h + 4), readLe32(h + 8), out.postscript))
      return IGE_INVALID_FILE_HEADER;
    const uint32_t tiff_offset = readLe32(h + 20), tiff_length = readLe32(h + 24);
    // A zero offset with a zero length means no preview; any other pair must form a valid section.
    if ((tiff_offset || tiff_length) && !section(file, tiff_offset, tiff_length, out.tiff))
      return IGE_INVALID_FILE_HEADER;
  }
  if (startsLikePostScript(out.postscript)) {
    const Comments c = readComments(asText(out.postscript));
    out.has_box = pageSize(c, out.width, out.height);
    out.grey = c.grey;
  }
  // A page size or a preview is each enough; a DOS file whose PostScript lacks %!PS-Adobe still
  // succeeds on its preview alone.
  return out.has_box || !out.tiff.empty() ? 0 : IGE_INVALID_FILE_HEADER;
}

}  // namespace ov
