/*
 * Runs giflib's decoder over an in-memory file and yields its images one at a time. open hands
 * giflib the readBytes callback, which copies from the held file at position_, and checks the
 * logical screen size. next then walks the records, gathers graphic-control data into the frame,
 * and returns 1 with the frame's placement and colour map at each image descriptor. After a 1 the
 * caller must consume that image's pixels, row by row through readRow or at once through
 * skipPixels, before calling next again, because giflib reads the stream strictly in order.
 */
#include "codecs/gif_reader.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>

#include "core/limits.h"
#include "ovengine/ov_errors.h"

namespace ov::gif {
namespace {

ColourMap copyMap(const ColorMapObject& map) {
  // At most 256 entries are copied, and a negative count gives an empty map.
  ColourMap out(static_cast<size_t>(std::clamp(map.ColorCount, 0, 256)));
  for (size_t i = 0; i < out.size(); ++i)
    out[i] = Rgb{map.Colors[i].Red, map.Colors[i].Green, map.Colors[i].Blue};
  return out;
}

}  // namespace

Reader::~Reader() {
  if (gif_) DGifCloseFile(gif_, nullptr);
}

int Reader::readBytes(GifFileType* gif, uint8_t* buffer, int length) {
  // open passes this reader to DGifOpen as user data, which is how the static callback finds its
  // file and position.
  auto* self = static_cast<Reader*>(gif->UserData);
  if (length <= 0) return 0;
  // Near the end fewer bytes than asked are returned, and none once position_ reaches the file
  // size.
  const size_t n = std::min(static_cast<size_t>(length), self->file_.size() - self->position_);
  if (n) std::memcpy(buffer, self->file_.data() + self->position_, n);
  self->position_ += n;
  return static_cast<int>(n);
}

int Reader::open(Bytes file) {
  file_ = file;
  position_ = 0;
  int error = 0;
  gif_ = DGifOpen(this, readBytes, &error);
  if (!gif_) return IGE_INVALID_FILE_HEADER;
  width_ = gif_->SWidth;
  height_ = gif_->SHeight;
  if (!dimensionsAllowed(width_, height_) || !plausibleForSize(width_, height_, file.size()))
    return IGE_INVALID_FILE_HEADER;
  // The global map is copied once here, so every frame that uses it can share this copy.
  if (gif_->SColorMap) global_ = copyMap(*gif_->SColorMap);
  background_ = gif_->SBackGroundColor;
  return 0;
}

// Keeps the graphic control block (the next image's delay, transparency and disposal);
// other extensions are skipped. A control block of the wrong size is ignored.
int Reader::readExtension(Frame& frame) {
  int code = 0;
  GifByteType* block = nullptr;
  if (DGifGetExtension(gif_, &code, &block) == GIF_ERROR) return IGE_INVALID_FILE_HEADER;
  // Only the first sub-block of a graphic control extension is decoded, yet the loop reads every
  // sub-block so the stream is left at the next record.
  bool first = true;
  while (block) {
    GraphicsControlBlock gcb;
    if (first && code == GRAPHICS_EXT_FUNC_CODE &&
        DGifExtensionToGCB(block[0], block + 1, &gcb) == GIF_OK) {
      frame.disposal = gcb.DisposalMode;
      frame.delay_cs = gcb.DelayTime;
      frame.transparent = gcb.TransparentColor;
    }
    first = false;
    if (DGifGetExtensionNext(gif_, &block) == GIF_ERROR) return IGE_INVALID_FILE_HEADER;
  }
  return 0;
}

int Reader::next(Frame& frame) {
  // The frame is cleared first, so control data read before this image's descriptor applies to
  // this image alone.
  frame = Frame{};
  for (;;) {
    GifRecordType type = UNDEFINED_RECORD_TYPE;
    // A stream that stops, or turns to junk, between two records has simply no more
    // images: many files lack the trailer.
    if (DGifGetRecordType(gif_, &type) == GIF_ERROR || type == TERMINATE_RECORD_TYPE) return 0;
    if (type == EXTENSION_RECORD_TYPE) {
      if (int rc = readExtension(frame); rc != 0) return rc;
      continue;
    }
    if (type != IMAGE_DESC_RECORD_TYPE) return 0;
    if (DGifGetImageDesc(gif_) == GIF_ERROR) return IGE_INVALID_FILE_HEADER;
    const GifImageDesc& desc = gif_->Image;
    if (!dimensionsAllowed(desc.Width, desc.Height)) return IGE_INVALID_FILE_HEADER;
    const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : gif_->SColorMap;
    if (!map || map->ColorCount < 1) return IGE_INVALID_FILE_HEADER;
    frame.left = desc.Left;
    frame.top = desc.Top;
    frame.width = desc.Width;
    frame.height = desc.Height;
    frame.interlaced = desc.Interlace;
    frame.map = map == gif_->SColorMap ? global_ : copyMap(*map);
    // An index the map does not hold marks nothing: such pixels read as entry 0 anyway.
    if (frame.transparent >= static_cast<int>(frame.map.size())) frame.transparent = -1;
    return 1;
  }
}

int Reader::skipPixels() {
  int code_size = 0;
  GifByteType* block = nullptr;
  if (DGifGetCode(gif_, &code_size, &block) == GIF_ERROR) return IGE_INVALID_FILE_HEADER;
  // Reading every coded block through to the end moves giflib past this image without decoding it.
  while (block)
    if (DGifGetCodeNext(gif_, &block) == GIF_ERROR) return IGE_INVALID_FILE_HEADER;
  return 0;
}

int Reader::readRow(uint8_t* pixels, int width) {
  // Each call decodes the next stored row of palette indices; for an interlaced frame the rows
  // arrive in stored order, and the caller must place them.
  return DGifGetLine(gif_, pixels, width) == GIF_ERROR ? IGE_INVALID_FILE_HEADER : 0;
}

}  // namespace ov::gif
