// The Help menu: "&Help Topics", "Vorn Home &Page", "Orvix Viewer 3 &Update", "&About".
#pragma once

#include <QObject>

class QWidget;

namespace ovshell {

class CommandSet;
class HelpSystem;

class HelpCommands : public QObject {
 public:
  // `help` and `window` outlive this object, which `window` owns.
  HelpCommands(QWidget* window, HelpSystem& help);

  // Binds act_help_topics, act_help_vorn_home, act_help_orv_update and act_help_about.
  void bindTo(CommandSet& commands);

 private:
  QWidget* window_;
  HelpSystem& help_;
};

}  // namespace ovshell
