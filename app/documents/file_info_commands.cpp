/*
 * Binds the file-info configure and show commands to the panel's mask and keeps their check mark
 * and enabling in step with it. Both commands change the mask through the panel, and its
 * maskChanged signal drives follow.
 */
#include "documents/file_info_commands.h"

#include <QAction>

#include "documents/file_info_dialog.h"
#include "documents/file_info_display.h"
#include "documents/file_info_panel.h"

namespace ovdocs {

FileInfoCommands::FileInfoCommands(QWidget* window, FileInfoPanel& panel,
                                   FileInfoSplitter& splitter)
    : QObject(window), window_(window), panel_(panel), splitter_(splitter) {}

void FileInfoCommands::bindTo(ovcommands::CommandSet& commands) {
  using ovcommands::CommandId;
  configure_ = commands.bind(CommandId::act_view_file_info_config_, [this] {
    quint32 mask = panel_.mask();
    // The mask is changed only when the configure dialog reports success.
    if (Tdlg_fileinfo_dsp::configure(mask, window_)) panel_.setMask(mask);
  });
  show_ = commands.bind(CommandId::act_view_show_file_info_, [this] {
    const quint32 mask = toggleFileInfoShown(panel_.mask());
    // The splitter is placed from the new shown bit before the panel receives the mask.
    splitter_.placeFor(mask & kInfoShown);
    panel_.setMask(mask);
  });
  show_->setCheckable(true);
  connect(&panel_, &FileInfoPanel::maskChanged, this, &FileInfoCommands::follow);
  // Sets the first state by hand; the connection covers only later mask changes.
  follow(panel_.mask());
}

void FileInfoCommands::follow(quint32 mask) {
  const bool shown = mask & kInfoShown;
  show_->setChecked(shown);
  // Configuring is offered only while the info is shown.
  configure_->setEnabled(shown);
}

}  // namespace ovdocs
