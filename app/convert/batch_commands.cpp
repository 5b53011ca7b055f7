/*
 * Connects the batch command to `openBatch`, which reads the folder the file list shows and opens
 * the batch window modally over sources built from the list and that folder. The object is
 * parented to the window.
 */
#include "convert/batch_commands.h"

#include <QFileInfo>
#include <QWidget>

#include "convert/batch_dialog.h"
#include "convert/file_list_link.h"

namespace ovconvert {

BatchCommands::BatchCommands(QWidget* window, ovsettings::RegStore& store, FileListLink& link,
                             const ovfiles::FileListIndex& list, ShowLog showLog)
    : QObject(window),
      window_(window),
      store_(store),
      link_(link),
      list_(list),
      show_log_(std::move(showLog)) {}

void BatchCommands::bindTo(ovcommands::CommandSet& commands) {
  // `bind` throws when the command is already bound, so this runs once per command set.
  commands.bind(ovcommands::CommandId::act_file_batch_functions, [this] { openBatch(); });
}

void BatchCommands::openBatch() {
  const QString folder = link_.shownFolder();
  // No folder, or a path that is not a directory: the command does nothing and shows no message.
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) return;
  RunBatchDialog(sourcesFrom(list_, folder), store_, show_log_, window_);
}

}  // namespace ovconvert
