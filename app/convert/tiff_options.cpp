/*
 * Holds the TIFF save choice as plain state and keeps it consistent. itemEnabled() decides which
 * compressions the depth and the append mode allow; select() and setPage() accept only allowed
 * values; setAppend() switches modes, warning or asking through message boxes. While appending to
 * an existing file, only the file's own compression is allowed. saveCode() turns the selected item
 * into the engine's code.
 */
#include "convert/tiff_options.h"

#include <QFileInfo>
#include <algorithm>

#include "ovengine/ovengine.h"
#include "platform/error_texts.h"
#include "platform/message_boxes.h"

namespace ovconvert {
namespace {

using Boxes = ovplatform::MessageBoxes;

// An item is its position in this table: kJpegItem and kFirstBilevelItem index into it, and the
// dialog lays the items out in this order.
constexpr std::array<TiffOptions::Item, TiffOptions::kItems> kCompressions = {{
    {"&None", IG_COMPRESSION_NONE},
    {"&LZW", IG_COMPRESSION_LZW},
    {"&JPEG", IG_COMPRESSION_JPEG},
    {"&Packbits", IG_COMPRESSION_PACKED_BITS},
    {"&Huffman", IG_COMPRESSION_CCITT_G3_RLE},
    {"CCITT &2D", IG_COMPRESSION_CCITT_G3_2D},
    {"CCITT &3", IG_COMPRESSION_CCITT_G3},
    {"CCITT &4", IG_COMPRESSION_CCITT_G4},
}};
constexpr int kJpegItem = 2;
constexpr int kFirstBilevelItem = 4;  // Huffman and the CCITT codes take 1 bit per pixel only

}  // namespace

const std::array<TiffOptions::Item, TiffOptions::kItems>& TiffOptions::items() {
  return kCompressions;
}

int TiffOptions::itemOf(int compression) {
  for (int i = 0; i < kItems; ++i)
    if (kCompressions[i].compression == compression) return i;
  // A code missing from the table falls back to item 0, None.
  return 0;
}

TiffOptions::TiffOptions(QString file, int pages, int fileCompression, int bitsPerPixel)
    : file_(std::move(file)),
      pages_(std::max(0, pages)),
      preselected_(pages_ > 0 ? itemOf(fileCompression) : 0),
      bits_(bitsPerPixel),
      append_(pages_ > 0),
      page_(pages_ > 0 ? pages_ + 1 : 1) {
  selected_ = preselected_;
}

bool TiffOptions::itemEnabled(int item) const {
  if (item < 0 || item >= kItems) return false;
  // Appending locks the choice to the file's compression, even one the depth would otherwise
  // refuse, e.g. CCITT 4 for a 24-bit picture.
  if (pages_ > 0 && append_) return item == preselected_;
  // JPEG needs 24 bits per pixel and the Huffman and CCITT items need 1 bit; None, LZW and
  // Packbits take any depth.
  if (item == kJpegItem) return bits_ == 24;
  if (item >= kFirstBilevelItem) return bits_ == 1;
  return true;
}

void TiffOptions::select(int item) {
  // A disabled item is ignored, and the selection stays as it was.
  if (itemEnabled(item)) selected_ = item;
}

void TiffOptions::reselect() {
  selected_ = preselected_;
  // The selection is set to the file's compression first. The warning follows when that
  // compression is bilevel and the picture is deeper, e.g. a CCITT 4 file and an 8-bit picture.
  if (bits_ > 1 && preselected_ >= kFirstBilevelItem)
    ovplatform::showBox(
        Boxes::Icon::kWarning, QString::fromLatin1(ovplatform::kErrorCaption),
        QStringLiteral("Warning! The file \"%1\" compression only supports 1bit per pixel images.\r"
                       "The image you are trying to save is %2 bits per pixel.\r"
                       "You may un-check Append To Existing File and over write the existing file\r"
                       "or select Cancle and chose another filename.")
            .arg(file_)
            .arg(bits_));
}

void TiffOptions::start() {
  if (append_) reselect();
}

void TiffOptions::setAppend(bool on) {
  // Nothing changes without an existing file, or when the box is already in the requested state.
  if (pages_ == 0 || on == append_) return;
  append_ = on;
  if (on) {
    // Ticking jumps to the page after the last, pageMax().
    page_ = pageMax();
    reselect();
    return;
  }
  page_ = 1;
  // Unticking keeps the file's compression only if the depth still allows it, e.g. a CCITT 4 file
  // with a 24-bit picture falls back to None.
  selected_ = bits_ == 1 || preselected_ < kFirstBilevelItem ? preselected_ : 0;
  // This catches a file's JPEG with a picture that is not 24 bits, e.g. 8 bits gives item 2
  // disabled, so None.
  if (!itemEnabled(selected_)) selected_ = 0;
  const auto answer = ovplatform::ask(
      Boxes::Icon::kWarning, QString::fromLatin1(ovplatform::kErrorCaption),
      QStringLiteral("Warning! The file \"%1\" contains \"%2\" image page(s).\r"
                     "Un-Checking Append To Existing File will cause all images pages\r"
                     "in the file to be deleted and replaced with the current image.\r\r"
                     "Do you want to leave the option un-checked?")
          .arg(file_)
          .arg(pages_),
      Boxes::Buttons::kYesNo);
  // On No the box is ticked again through setAppend(true), which restores the last page and
  // reselects, with the warning again where it applies.
  if (answer == Boxes::Answer::kNo) setAppend(true);
}

void TiffOptions::setPage(int page) {
  // The page is ignored while not appending; otherwise it is clamped, e.g. 9 on a 3-page file
  // gives 4.
  if (pageEnabled()) page_ = std::clamp(page, 1, pageMax());
}

QString TiffOptions::pagesText() const {
  return QStringLiteral("File contains %1 page(s)").arg(pages_);
}

int TiffOptions::saveCode() const {
  return IG_SAVE_CODE(IG_FORMAT_TIF, kCompressions[selected_].compression);
}

}  // namespace ovconvert
