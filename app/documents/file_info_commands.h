// "Show File Information" (checked while the list shows) and "Configure File Info..."
// (enabled while it shows): both follow bit 0x1 of the file information mask.
#pragma once

#include <QObject>

#include "commands/command_group.h"

class QAction;
class QWidget;

namespace ovdocs {

class FileInfoPanel;
class FileInfoSplitter;

class FileInfoCommands : public QObject, public ovcommands::CommandGroup {
 public:
  FileInfoCommands(QWidget* window, FileInfoPanel& panel, FileInfoSplitter& splitter);
  void bindTo(ovcommands::CommandSet& commands) override;

 private:
  void follow(quint32 mask);

  QWidget* window_;
  FileInfoPanel& panel_;
  FileInfoSplitter& splitter_;
  QAction* show_ = nullptr;
  QAction* configure_ = nullptr;
};

}  // namespace ovdocs
