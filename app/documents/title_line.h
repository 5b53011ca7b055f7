// The title line above a view ("lbl_title") and its pop-up menu: the caption shown or hidden,
// its custom font, and the path, extension and case of the file name shown. Its values are
// the main window's or the full screen's, as its TitleMode names them.
#pragma once

#include <QFont>
#include <QLabel>
#include <functional>
#include <optional>

#include "commands/command_group.h"

class QAction;
class QMenu;

namespace ovsettings {
class RegStore;
}

namespace ovdocs {

class TitleMode;

class TitleLine : public QLabel, public ovcommands::CommandGroup {
  Q_OBJECT

 public:
  static constexpr int kDefaultHeight = 40;
  // The font dialog; nothing when it was cancelled.
  using FontChooser = std::function<std::optional<QFont>(QWidget* parent, const QFont& initial)>;

  // Takes the stored font when the mode asks for it.
  TitleLine(TitleMode& mode, ovsettings::RegStore& store, QWidget* parent = nullptr);

  // What the title is made of: the active slot's file and description. Refreshes the text.
  void setSource(const QString& fileName, const QString& description);
  // The text and alignment again, after the mode changed elsewhere.
  void refresh();

  // Binds act_title_show, act_title_font_select, act_title_font_use, act_title_show_path,
  // act_title_show_ext, act_title_upper_case and act_title_lower_case and puts them in the
  // pop-up menu.
  void bindTo(ovcommands::CommandSet& commands) override;
  // The pop-up menu (empty until the commands are bound); its actions by object name.
  QMenu* menu() const { return menu_; }
  QAction* action(const QString& objectName) const;

  // 0 while the caption is hidden, else the stored height ("MainTitleHeight", 40 when
  // missing, for the main window).
  int wantedHeight() const;
  // Gives the first pane of an enclosing splitter wantedHeight() and emits heightChanged.
  void applyHeight();
  // For the close: the height last shown, and the title mode.
  void saveSettings();

  void setFontChooser(FontChooser chooser) { chooser_ = std::move(chooser); }

 Q_SIGNALS:
  void heightChanged(int height);

 protected:
  void contextMenuEvent(QContextMenuEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void updateMenu();
  void toggle(quint32 bit);
  void selectFont();
  // The stored font while the mode asks for it, the window's font otherwise.
  void applyFont();
  void align();
  // The height the user dragged the caption to is the one the next showing takes.
  void keepDraggedHeight();

  TitleMode& mode_;
  ovsettings::RegStore& store_;
  QString fileName_;
  QString description_;
  int shownHeight_;
  QMenu* menu_ = nullptr;
  FontChooser chooser_;
};

}  // namespace ovdocs
