// Which page of a multi-page file to load, and the choosers that ask the user.
#pragma once

#include <QString>

namespace ovdocs {

// The user's side of loading: the page chooser and the Photo CD resolution chooser. Each
// reports whether the user asked not to be shown it again.
class LoadChoices {
 public:
  virtual ~LoadChoices() = default;
  // "Multi Page File": a page from 1 to `pageCount`, starting at `proposal`.
  virtual int pageToOpen(const QString& fileName, int pageCount, int proposal,
                         bool& dontShowAgain) = 0;
  // "Photo CD": 1 = 768 x 512, 2 = 384 x 256, 3 = 192 x 128, 4 = 1536 x 1024, 5 = 3072 x 2048.
  virtual int photoCdResolution(bool& dontShowAgain) = 0;
};

struct PageRequest {
  QString fileName;
  int pageCount = 1;
  int format = 0;
  bool forceFirstPage = false;
  bool showPcdDialog = false;        // App_Mode 0x200000
  bool showMultiPageDialog = false;  // App_Mode 0x400000
  // The multi-page file loaded last, and the page of the current image.
  QString lastMultiPageFile;
  int currentPage = 0;
};

struct PageDecision {
  int page = 1;
  // The chooser's check box turned it off.
  bool hidePcdDialog = false;
  bool hideMultiPageDialog = false;
};

// Page 1 unless a chooser is on; the page chooser proposes the page after the current one
// when the same file is opened again and there is a next page.
PageDecision choosePage(const PageRequest& request, LoadChoices& choices);

// The information box either chooser shows when its check box turns it off.
inline constexpr char kChooserRestoreHint[] =
    "To restore this dialog in the future\r"
    "use the application property dialog";
void showChooserRestoreHint();

}  // namespace ovdocs
