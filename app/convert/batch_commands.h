// "Batch &Processing..." (`act_file_batch_functions`): the batch window over the folder the
// file list shows, with the list's files in display order and its selection.
#pragma once

#include <QObject>
#include <QString>
#include <functional>

#include "commands/command_group.h"

class QWidget;

namespace ovfiles {
class FileListIndex;
}
namespace ovsettings {
class RegStore;
}

namespace ovconvert {

class FileListLink;

class BatchCommands : public QObject, public ovcommands::CommandGroup {
 public:
  // Shows a run's log over `parent`; the log viewer lives above this layer.
  using ShowLog = std::function<void(const QString& logPath, QWidget* parent)>;

  // The window opens over `window`; `link` gives the shown folder and `list` its entries.
  BatchCommands(QWidget* window, ovsettings::RegStore& store, FileListLink& link,
                const ovfiles::FileListIndex& list, ShowLog showLog);
  void bindTo(ovcommands::CommandSet& commands) override;

  // The command: nothing when the list shows no folder of the disk.
  void openBatch();

 private:
  QWidget* window_;
  ovsettings::RegStore& store_;
  FileListLink& link_;
  const ovfiles::FileListIndex& list_;
  ShowLog show_log_;
};

}  // namespace ovconvert
