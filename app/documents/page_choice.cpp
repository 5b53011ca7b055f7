/*
 * Decides which page to load and shows the hint box for the choosers.
 */
#include "documents/page_choice.h"

#include <algorithm>

#include "ovengine/ov_formats.h"
#include "platform/message_boxes.h"

namespace ovdocs {

PageDecision choosePage(const PageRequest& r, LoadChoices& choices) {
  PageDecision d;
  // One page, or a forced first page, gives page 1 with no chooser.
  if (r.pageCount <= 1 || r.forceFirstPage) return d;
  bool dontShow = false;
  // Photo CD files never get the page chooser, only the resolution chooser or page 1.
  if (r.format == IG_FORMAT_PCD) {
    if (r.showPcdDialog) {
      d.page = std::clamp(choices.photoCdResolution(dontShow), 1, 5);
      d.hidePcdDialog = dontShow;
    }
    return d;
  }
  if (!r.showMultiPageDialog) return d;
  int proposal = 1;
  // Reopening the same file on page 2 of 4 proposes 3; on page 4 of 4 it proposes 1.
  if (r.fileName == r.lastMultiPageFile && r.currentPage < r.pageCount)
    proposal = r.currentPage + 1;
  d.page =
      std::clamp(choices.pageToOpen(r.fileName, r.pageCount, proposal, dontShow), 1, r.pageCount);
  d.hideMultiPageDialog = dontShow;
  return d;
}

void showChooserRestoreHint() {
  // Nothing is shown when no message box service is available.
  if (ovplatform::MessageBoxes* boxes = ovplatform::messageBoxes())
    boxes->show(ovplatform::MessageBoxes::Icon::kInformation, QStringLiteral("Orvix Viewer"),
                QString::fromLatin1(kChooserRestoreHint));
}

}  // namespace ovdocs
