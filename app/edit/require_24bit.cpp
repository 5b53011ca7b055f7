/*
 * Decides whether a slot's picture may enter a 24-bit-only process. A deep enough picture passes
 * at once; a shallower one passes only when the user answers Yes and the promotion reports
 * success.
 */
#include "edit/require_24bit.h"

#include <QFileInfo>

#include "documents/image_slots.h"
#include "platform/message_boxes.h"

namespace ovedit {

QString require24BitQuestion(const QString& file, int depth) {
  // "\r" separates the lines of the question.
  return QStringLiteral("This process requires a color depth of 24 bpp.\r") +
         QStringLiteral("The image \"%1\" is %2 bpp.").arg(QFileInfo(file).fileName()).arg(depth) +
         QStringLiteral("\r\rDo you want to increase the color depth now and continue?");
}

bool Require24Bit(const ovdocs::ImageSlots& slots, int slot,
                  const std::function<bool()>& increaseTo24) {
  // An invalid slot index is refused without asking.
  if (!ovdocs::ImageSlots::isSlot(slot)) return false;
  const ovdocs::TIMAGEINFO& info = slots[slot].info;
  if (info.bitsPerPixel >= 24) return true;
  using Boxes = ovplatform::MessageBoxes;
  const Boxes::Answer answer =
      ovplatform::ask(Boxes::Icon::kWarning, QStringLiteral("Orvix Viewer 3"),
                      require24BitQuestion(info.fileName, info.bitsPerPixel), Boxes::Buttons::kYesNo);
  // A missing increaseTo24 makes even Yes give false.
  return answer == Boxes::Answer::kYes && increaseTo24 && increaseTo24();
}

}  // namespace ovedit
