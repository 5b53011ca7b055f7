// Plain text as a page of fixed columns: recognising text, splitting it into lines and
// decoding the characters.
//
// Bytes are read as UTF-8; a byte that does not start a valid sequence is taken as Latin-1,
// so that older 8-bit files still read. Lines end at LF, CR, CR LF and form feed. Tabs
// move to the next multiple of 8 columns; other control characters show as blanks. A line
// longer than the page is cut at the last column (not wrapped), so that every line of the
// file stays one line of the picture.
#pragma once

#include <string>
#include <vector>

#include "io/mapped_file.h"

namespace ov {

inline constexpr int kTextColumns = 80;
inline constexpr int kMaxTextLines = 5000;
inline constexpr int kTabWidth = 8;

// No NUL byte, mostly printable characters and something visible in the first 4 KB, and
// at least one line end there unless the file is longer; a broken image in a text-based
// image format is not taken as text.
bool looksLikeText(Bytes file);
// Lines of the page (at most kMaxTextLines); a last line without its end counts.
int countTextLines(Bytes file);
// The page: at most kMaxTextLines lines of at most kTextColumns characters, tabs and
// control characters already turned into blanks.
std::vector<std::u32string> textLines(Bytes file);

}  // namespace ov
