// Other programs' decoding of a file, to compare ours with: the tests make fixtures with
// ImageMagick, GraphicsMagick, netpbm and libtiff tools and read back their PNM output.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "ovengine/ovengine.h"

namespace ovtest {

struct ToolPicture {
  int width = 0;
  int height = 0;
  std::vector<OV_RGB> pixels;  // row by row from the top
};

// Runs `command` through the shell; true when it exits with 0. Output goes to the test log.
bool runCommand(const std::string& command);
// `command` with "{in}" and "{out}" replaced by the quoted paths.
std::string filled(std::string command, const std::string& in, const std::string& out);
// Reads a binary PBM, PGM or PPM (P4, P5, P6; 16-bit samples are scaled to 8).
std::optional<ToolPicture> readPnm(const std::string& path);
// Runs `command` with "{in}" and "{out}" replaced by the quoted paths; `command` must write a
// binary PNM to {out}. Example: "convert {in} ppm:{out}".
std::optional<ToolPicture> decodeWith(const std::string& command, const std::string& in,
                                      const std::string& scratch_dir);

// A file another program makes from a 37 x 23 picture, and that program's own decoding.
struct ToolMadeFile {
  const char* name;
  int bits;            // depth of the source picture
  const char* make;    // {in}: the source picture as PNG, {out}: the file
  const char* decode;  // the other program's decoding to PNM, compared with ours
  int compression;     // as the engine reports it; -1: not checked
  int loaded_bits;
};
inline void PrintTo(const ToolMadeFile& file, std::ostream* os) { *os << file.name; }
// Makes the file, then expects the engine to report `format`, the compression and the depth,
// and to load the pixels the other program decodes.
void expectLoadsAsTheToolDecodes(const ToolMadeFile& file, int format,
                                 const std::string& extension);

// Pixels whose colours differ; -1 when the sizes differ.
int64_t differingPixels(OV_IMAGE image, const ToolPicture& picture);

}  // namespace ovtest
