/*
 * Binds "Clear Image" and "E&xit", opens files into the main view through the loader, and builds
 * the enabling state from the slots.
 */
#include "documents/document_commands.h"

#include <QWidget>

#include "documents/image_slots.h"
#include "documents/image_view.h"
#include "documents/slot_loader.h"

namespace ovdocs {

ovcommands::EnablingState enablingState(const ImageSlots& slots) {
  const int active = slots.activeSlot;
  // The first value is false because no slide show runs; the others come from the active slot and
  // slot 0.
  return {false, slots[active].image != 0, active == 0, slots[0].image != 0};
}

DocumentCommands::DocumentCommands(QWidget* window, ImageSlots& slots, SlotLoader& loader,
                                   ImageView& view)
    : QObject(window),
      window_(window),
      slots_(slots),
      loader_(loader),
      view_(view) {}

void DocumentCommands::bindTo(ovcommands::CommandSet& commands) {
  using ovcommands::CommandId;
  commands.bind(CommandId::act_view_image_clear_, [this] { clear(); });
  // Exit closes the main window and leaves the rest to the window's own close handling.
  commands.bind(CommandId::act_file_exit_app, [this] { window_->close(); });
}

bool DocumentCommands::open(const QString& file) {
  return loader_.OpenFileInView(view_.target(), file, false);
}

void DocumentCommands::clear() {
  // Clears whichever slot is active, not only the main view.
  slots_.clearSlot(slots_.activeSlot);
}

}  // namespace ovdocs
