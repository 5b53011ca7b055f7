// The Help menu: "&Help Topics", "Vorn Home &Page", "Orvix Viewer 3 &Update", "&About".
#pragma once

#include <QObject>

class QAction;
class QMenu;
class QWidget;

namespace ovshell {

class HelpSystem;

class HelpCommands : public QObject {
 public:
  // `help` and `window` outlive this object, which `window` owns.
  HelpCommands(QWidget* window, HelpSystem& help);

  // The four entries, with the object names act_help_topics, act_help_vorn_home,
  // act_help_orv_update and act_help_about.
  void addTo(QMenu* menu);

 private:
  QAction* add(QMenu* menu, const char* name, const char* caption);

  QWidget* window_;
  HelpSystem& help_;
};

}  // namespace ovshell
