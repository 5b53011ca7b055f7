// The options of a TIFF save ("TIFF Save Properties") as plain logic: the eight compressions,
// which of them the picture's depth allows, appending to an existing file at a page, and the
// warning and the question that appending and its undoing bring.
#pragma once

#include <QString>
#include <array>

namespace ovconvert {

class TiffOptions {
 public:
  struct Item {
    const char* caption;
    int compression;  // engine compression code
  };
  static constexpr int kItems = 8;
  static const std::array<Item, kItems>& items();
  // The item of a file's compression; codes without one (7 and above 8) give item 0.
  static int itemOf(int compression);

  // `pages` is 0 when `file` is not there or is no TIFF file; `fileCompression` is that of its
  // first page. An existing TIFF starts with "append" ticked at the page after its last.
  TiffOptions(QString file, int pages, int fileCompression, int bitsPerPixel);

  // After the dialog is set up: the file's own compression is selected again, with a warning
  // when it needs 1 bit per pixel and the picture has more.
  void start();

  int selected() const { return selected_; }
  void select(int item);
  bool itemEnabled(int item) const;
  bool append() const { return append_; }
  bool appendEnabled() const { return pages_ > 0; }
  // Ticking appends after the last page; unticking asks whether the file's pages may go, and
  // No ticks it again.
  void setAppend(bool on);
  int page() const { return page_; }
  int pageMax() const { return pages_ + 1; }
  bool pageEnabled() const { return append_ && pages_ > 0; }
  void setPage(int page);
  QString pagesText() const;  // "File contains %d page(s)"

  // The engine's save code of the chosen compression (IG_SAVE_CODE(40, compression)).
  int saveCode() const;

 private:
  void reselect();

  QString file_;
  int pages_;
  int preselected_;
  int bits_;
  int selected_ = 0;
  bool append_;
  int page_;
};

}  // namespace ovconvert
