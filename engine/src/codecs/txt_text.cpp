/*
 * Decides whether bytes are text and splits them into lines of characters for the text codec.
 * Valid UTF-8 sequences are read as such, and any other byte is read as a single Latin-1
 * character, so no input fails for its encoding. Lines end at LF, CR, form feed or CR LF.
 * countTextLines and textLines walk the bytes alike and stop at kMaxTextLines, so they agree on
 * the line count.
 */
#include "codecs/txt_text.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace ov {
namespace {

constexpr size_t kSampleSize = 4096;
constexpr char32_t kByteOrderMark = 0xFEFF;

// Signatures of text-based image formats whose decoders come first: what they refuse is
// a damaged image, not a text to show.
constexpr std::array<std::string_view, 2> kImageSignatures = {"/* XPM */", "! XPM2"};

bool isContinuation(uint8_t b) {
  return (b & 0xC0) == 0x80;
}

struct Decoded {
  char32_t cp = 0;
  size_t length = 1;
  bool latin1 = false;      // not valid UTF-8: the byte taken alone
  bool incomplete = false;  // a sequence cut by the end of the bytes
};

// One character at `at`. Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
Decoded decode(const uint8_t* p, size_t left) {
  // The lead byte fixes the length and the smallest value that length may hold. C3 A9 gives (0x03
  // << 6) | 0x29 = U+00E9 in 2 bytes. E0 80 80 gives 0, below 0x800, so it falls back to the
  // single byte E0. Leads C0, C1 and F5 to FF never start a sequence.
  const uint8_t b = p[0];
  if (b < 0x80) return {b, 1};
  size_t n = 0;
  char32_t cp = 0, min = 0;
  if (b >= 0xC2 && b <= 0xDF) {
    n = 2, cp = b & 0x1F, min = 0x80;
  } else if (b >= 0xE0 && b <= 0xEF) {
    n = 3, cp = b & 0x0F, min = 0x800;
  } else if (b >= 0xF0 && b <= 0xF4) {
    n = 4, cp = b & 0x07, min = 0x10000;
  }
  Decoded latin1{b, 1, true};
  if (n == 0) return latin1;
  for (size_t i = 1; i < n; ++i) {
    // Flagged so that a sample ending mid-character is not counted against the file.
    if (i >= left) {
      latin1.incomplete = true;
      return latin1;
    }
    if (!isContinuation(p[i])) return latin1;
    cp = (cp << 6) | (p[i] & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return latin1;
  return {cp, n};
}

bool isControl(char32_t cp) {
  return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F);
}

bool isLineEnd(uint8_t b) {
  return b == '\n' || b == '\r' || b == '\f';
}

// Moves past the line end at `pos` (CR LF is one).
size_t skipLineEnd(Bytes file, size_t pos) {
  if (file[pos] == '\r' && pos + 1 < file.size() && file[pos + 1] == '\n') return pos + 2;
  return pos + 1;
}

bool startsLikeImage(Bytes sample) {
  const std::string_view text(reinterpret_cast<const char*>(sample.data()), sample.size());
  return std::any_of(kImageSignatures.begin(), kImageSignatures.end(),
                     [&](std::string_view s) { return text.starts_with(s); });
}

}  // namespace

bool looksLikeText(Bytes file) {
  const Bytes sample = file.first(std::min(file.size(), kSampleSize));
  if (sample.empty() || startsLikeImage(sample)) return false;
  size_t bad = 0;
  bool visible = false, line_end = false;
  for (size_t pos = 0; pos < sample.size();) {
    const Decoded d = decode(sample.data() + pos, sample.size() - pos);
    // A NUL anywhere in the sample means the bytes are not text.
    if (d.cp == 0) return false;
    if (d.cp < 0x80 && isLineEnd(static_cast<uint8_t>(d.cp))) {
      line_end = true;
    } else if (d.cp != '\t' && isControl(d.cp) && !d.incomplete) {
      ++bad;
    } else if (d.cp > ' ') {
      visible = true;
    }
    pos += d.length;
  }
  // A sample with no line end passes only when the file runs past it, as with a long first line.
  const bool whole_lines = line_end || file.size() > kSampleSize;
  // At most one control character per 20 bytes: a 4096-byte sample tolerates 204.
  return visible && whole_lines && bad * 20 <= sample.size();
}

int countTextLines(Bytes file) {
  int lines = 0;
  size_t pos = 0, line_start = 0;
  while (pos < file.size() && lines < kMaxTextLines) {
    if (isLineEnd(file[pos])) {
      ++lines;
      pos = line_start = skipLineEnd(file, pos);
    } else {
      ++pos;
    }
  }
  // A last line without its line end still counts: a, LF, b is 2 lines; a, LF is 1; an empty file
  // is 0.
  if (lines < kMaxTextLines && line_start < file.size()) ++lines;
  return lines;
}

std::vector<std::u32string> textLines(Bytes file) {
  std::vector<std::u32string> lines;
  std::u32string line;
  size_t pos = 0, line_start = 0;
  while (pos < file.size() && lines.size() < static_cast<size_t>(kMaxTextLines)) {
    if (isLineEnd(file[pos])) {
      lines.push_back(std::move(line));
      line.clear();
      pos = line_start = skipLineEnd(file, pos);
      continue;
    }
    // Once a line holds kTextColumns characters, the scan jumps to the next line end, or to the
    // file's end when there is none.
    if (line.size() >= static_cast<size_t>(kTextColumns)) {  // the rest of the line is cut
      pos = static_cast<size_t>(std::find_if(file.begin() + pos, file.end(), isLineEnd) -
                                file.begin());
      continue;
    }
    const Decoded d = decode(file.data() + pos, file.size() - pos);
    pos += d.length;
    // A byte order mark is dropped only as the file's first character, where pos equals its
    // length.
    if (d.cp == kByteOrderMark && pos == d.length) continue;
    if (d.cp == '\t') {
      // The tab pads with spaces to the next multiple of kTabWidth, never past the last column;
      // with a width of 8, a tab after 3 characters pads to 8.
      const size_t stop = std::min<size_t>((line.size() / kTabWidth + 1) * kTabWidth, kTextColumns);
      line.resize(std::max(line.size(), stop), U' ');
    } else if (line.size() < static_cast<size_t>(kTextColumns)) {
      // Control characters become spaces so that each still takes its column.
      line.push_back(isControl(d.cp) ? U' ' : d.cp);
    }
  }
  if (lines.size() < static_cast<size_t>(kMaxTextLines) && line_start < file.size())
    lines.push_back(std::move(line));
  return lines;
}

}  // namespace ov
