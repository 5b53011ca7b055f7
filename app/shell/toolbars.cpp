/*
 * Builds the main window's toolbars from a fixed table of command rows, puts the command set's
 * available actions on them, and keeps their layout, caption style and address box in step. The
 * constructor creates each bar, adds the menu bar and the address box as widgets, and docks the
 * bars in rows. It then records the default state before it binds the bar commands. rebuild fills
 * the bars, and applyEmptyRule hides any bar left with nothing on it. A private Host adapter lets
 * ToolbarCommands read and change bar visibility and the explorer width. The layout is one byte
 * array holding a mark and both main windows' states, which RegStore reads and writes.
 */
#include "shell/toolbars.h"

#include <QAction>
#include <QComboBox>
#include <QDataStream>
#include <QDir>
#include <QEvent>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>

#include "commands/command_icons.h"
#include "commands/command_set.h"
#include "settings/reg_store.h"
#include "shell/toolbar_commands.h"

namespace ovshell {

using enum ovcommands::CommandId;

namespace {

// An empty item in a layout row. It asks for a separator, and rebuild places one only between two
// commands that actually show.
constexpr std::nullopt_t kGroup = std::nullopt;

// One row of barLayouts. objectName is what QMainWindow::saveState and restoreState match the bar
// by, and what bar(name) searches. title is the bar's visible name, and items give the command
// order.
struct BarLayout {
  const char* objectName;
  const char* title;
  std::vector<std::optional<ovcommands::CommandId>> items;  // kGroup starts a new group
};

// Indexed by the Bar enum, so the order of the entries must match that enum. The two rows with no
// items are the bars that only hold a widget added in the constructor.
const std::array<BarLayout, Toolbars::kBarCount>& barLayouts() {
  static const std::array<BarLayout, Toolbars::kBarCount> kBars = {{
      {"bar_main_menu", "Main Menu", {}},
      {"bar_main_toolbar",
       "Main Toolbar",
       {act_file_open,
        act_file_save,
        act_file_save_as,
        kGroup,
        act_file_print,
        kGroup,
        act_edit_undo,
        act_edit_cut,
        act_edit_copy,
        act_edit_paste_image,
        kGroup,
        act_view_show_thumbnails_,
        act_view_toggle_view_mode,
        act_view_full_screen_,
        act_ss_start_show,
        act_ss_stop_show,
        kGroup,
        act_tools_options,
        act_help_topics,
        kGroup,
        act_file_exit_app}},
      {"bar_shell_tools",
       "Shell Tools",
       {act_sys_folder_prev, act_sys_folder_next, act_sys_folder_up, kGroup, act_sys_shell_refresh_,
        act_sys_shell_new_folder_, act_sys_shell_quick_delete_, kGroup, act_shell_move_,
        act_shell_copy_, kGroup, act_sys_shell_view_btn, act_sys_show_hide_tree}},
      {"bar_address", "Address Bar", {}},
      {"bar_faviorite_folders",
       "Faviorite Folders",
       {act_sys_shell_fld_my_pictures, kGroup, act_ff_1, act_ff_2, act_ff_3, act_ff_4, act_ff_5,
        act_ff_6, act_ff_7, act_ff_8}},
      {"bar_move_copy_folders",
       "Move Copy Folders",
       {act_mc_1, act_mc_2, act_mc_3, act_mc_4, act_mc_5, act_mc_6, act_mc_7, act_mc_8}},
      {"bar_audio",
       "Audio Bar",
       {act_audio_track_prev_, act_audio_play_, act_audio_mid_pause_, act_audio_mid_stop_,
        act_audio_mid_rewind_, act_audio_track_next_, kGroup, act_audio_show_hide_player}},
      {"bar_image_tools",
       "Image Tools",
       {act_tools_normalize_, kGroup, act_image_selection_define, act_tools_crop_image,
        act_tools_resize_image_, kGroup, act_image_rotate_90_ccw, act_image_rotate_90_cw,
        act_image_rotate_180, act_image_mirror_horiz, act_image_mirror_vert, kGroup,
        act_tools_add_text, act_tools_RedEye_Reduction_, act_tools_air_brush, act_tools_clone,
        act_tools_color_swap}},
      {"bar_image_viewing",
       "Image Viewing",
       {act_view_actual_size, act_view_shrink_fit, act_view_fit_all, act_view_tile_image, kGroup,
        act_view_zoom_linear, act_view_zoom_rect, kGroup, act_view_file_prev_, act_view_file_next_,
        kGroup, act_view_image_clear_, act_view_show_file_info_}},
      {"bar_additional_file_tools",
       "Additional File Tools",
       {act_file_batch_rename, act_file_batch_functions, act_file_quick_convert_, kGroup,
        act_sys_edit_file_description_, act_file_acquire_image, kGroup,
        act_sys_shell_explore_current_, act_sys_shell_locate_file_}},
  }};
  return kBars;
}

// Caption width of a large button while captions show; 0 lets the button size itself.
constexpr int kCaptionButtonWidth = 55;

// A large button with its caption is at least 55 pixels wide and grows to hold the whole
// caption, so that none is cut short.
int captionButtonWidth(const QToolButton& button) {
  // Measures iconText, since that is the caption drawn under the icon. It falls back to the
  // button's own text when no default action is set.
  const int text = button.fontMetrics().horizontalAdvance(
      button.defaultAction() ? button.defaultAction()->iconText() : button.text());
  // The 16 pixels leave room beside the text. Example: a caption of 60 pixels gives max(55, 76) =
  // 76, and one of 20 pixels gives 55.
  return std::max(kCaptionButtonWidth, text + 16);
}
constexpr int kAddressWidth = 260;
// Folders the address box keeps in its list.
constexpr int kAddressHistory = 15;
// Folder names in the folder buttons' menus are shortened to this width.
constexpr int kFolderHintWidth = 160;
// The layout value: this mark, then the states of the window's docks and of the explorer's.
constexpr quint32 kLayoutMark = 0x4F565442;  // "OVTB"

// A bar counts as having content when it holds any action that is not a separator. This includes a
// widget action, such as the menu bar or the address box.
bool hasContent(const QToolBar* bar) {
  for (const QAction* a : bar->actions())
    if (!a->isSeparator()) return true;
  return false;
}

}  // namespace

// Adapter that gives ToolbarCommands access to the bars and the explorer splitter by bar index. It
// holds a reference to the Toolbars, so it must not outlive them, which host_ ownership ensures.
class Toolbars::Host : public ToolbarHost {
 public:
  explicit Host(Toolbars& t) : t_(t) {}
  int barCount() const override { return kBarCount; }
  QString barName(int bar) const override { return t_.bars_[bar]->objectName(); }
  bool barHasContent(int bar) const override { return hasContent(t_.bars_[bar]); }
  bool barShown(int bar) const override { return !t_.bars_[bar]->isHidden(); }
  void showBar(int bar, bool shown) override { t_.bars_[bar]->setVisible(shown); }
  // The explorer is the first pane. value(0) gives 0 when the splitter has no panes.
  int explorerWidth() const override { return t_.splitter_->sizes().value(0); }
  // Gives the first pane the width and the second pane the rest of the current total. Example:
  // sizes {250, 750} with width 300 give {300, 700}. A width above the total leaves the second
  // pane at 0. With fewer than two panes nothing changes.
  void setExplorerWidth(int width) override {
    QList<int> sizes = t_.splitter_->sizes();
    int total = 0;
    for (int s : sizes) total += s;
    if (sizes.size() < 2) return;
    sizes[0] = width;
    sizes[1] = qMax(0, total - width);
    t_.splitter_->setSizes(sizes);
    // Refreshes the explorer toggle's caption at once for the new width.
    t_.updateExplorerCaption();
  }

 private:
  Toolbars& t_;
};

Toolbars::Toolbars(QMainWindow* window, QMainWindow* explorerDock, QSplitter* explorerSplitter,
                   ovcommands::CommandSet& commands, quint32 appMode)
    : QObject(window),
      window_(window),
      explorer_dock_(explorerDock),
      splitter_(explorerSplitter),
      commands_(commands) {
  // After the command set is destroyed, updateExplorerCaption stops touching it, because splitter
  // events can still arrive while the window is taken down.
  connect(&commands, &QObject::destroyed, this, [this] { commands_alive_ = false; });
  const auto& layouts = barLayouts();
  for (int i = 0; i < kBarCount; ++i) {
    // The bars are parented to the window. Their objectName is what the saved layout state is
    // keyed on.
    auto* bar = new QToolBar(QString::fromLatin1(layouts[i].title), window_);
    bar->setObjectName(QLatin1String(layouts[i].objectName));
    bar->setContextMenuPolicy(Qt::CustomContextMenu);
    // Only the command bars get the style's large icon size. The menu and address bars keep their
    // defaults.
    if (isLargeBar(i)) {
      // The style's own size for large toolbar icons; the glyphs are drawn at any size.
      const int icon = window_->style()->pixelMetric(QStyle::PM_ToolBarIconSize, nullptr, bar);
      bar->setIconSize(QSize(icon, icon));
    }
    // Each bar routes its right-click to showContextMenu, which picks either a folder menu or the
    // bars menu.
    connect(bar, &QWidget::customContextMenuRequested, this,
            [this, bar](const QPoint& pos) { showContextMenu(bar, pos); });
    bars_[i] = bar;
  }
  // Non-native, so the menu bar stays inside the Main Menu toolbar as a widget instead of moving
  // to a platform menu.
  menu_bar_ = new QMenuBar;
  menu_bar_->setNativeMenuBar(false);
  bars_[kMainMenu]->addWidget(menu_bar_);
  address_ = new QComboBox;
  address_->setObjectName(QStringLiteral("Address"));
  address_->setEditable(true);
  // NoInsert stops typed text from becoming an entry by itself. Only setAddress adds to or
  // reorders the list.
  address_->setInsertPolicy(QComboBox::NoInsert);
  address_->setMinimumWidth(kAddressWidth);
  address_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  bars_[kAddressBar]->addWidget(address_);
  // Enter emits the typed text trimmed. Picking a list item emits that item's text as it stands.
  connect(address_->lineEdit(), &QLineEdit::returnPressed, this,
          [this] { Q_EMIT addressEntered(address_->currentText().trimmed()); });
  connect(address_, &QComboBox::activated, this,
          [this](int index) { Q_EMIT addressEntered(address_->itemText(index)); });

  // Adds the given bars side by side in one row of the area, then a break, so the next call starts
  // a new row.
  const auto area = [this](Qt::ToolBarArea where, std::initializer_list<Bar> row) {
    for (Bar b : row) window_->addToolBar(where, bars_[b]);
    window_->addToolBarBreak(where);
  };
  area(Qt::TopToolBarArea, {kMainMenu});
  // The address box gets a row of its own: with captions the command bars need the width.
  area(Qt::TopToolBarArea, {kMainToolbar, kImageViewing, kImageTools});
  area(Qt::TopToolBarArea, {kAddressBar, kAdditionalFileTools, kFavoriteFolders, kMoveCopyFolders});
  window_->addToolBar(Qt::BottomToolBarArea, bars_[kAudioBar]);
  // The folder tools sit in the dock above the explorer.
  if (explorer_dock_)
    explorer_dock_->addToolBar(Qt::TopToolBarArea, bars_[kShellTools]);
  else
    window_->addToolBar(Qt::TopToolBarArea, bars_[kShellTools]);
  // Taken while every bar shows, so a reset brings every bar with commands back.
  default_state_ = saveState();

  // Host and ToolbarCommands are created only after every bar exists, since Host indexes bars_ and
  // the bound commands act through it.
  host_ = std::make_unique<Host>(*this);
  bar_commands_ = std::make_unique<ToolbarCommands>(*host_);
  commands_.bind(act_view_show_all_bars_, [this] { bar_commands_->showAll(); });
  commands_.bind(act_view_hide_all_bars_, [this] { bar_commands_->hideAll(); });
  commands_.bind(act_view_explorer_hide_, [this] { bar_commands_->toggleExplorer(); });
  commands_.bind(act_view_hide_all_, [this] { bar_commands_->hideToolbarsAndExplorer(); });
  // Flips the caption setting and tells the window. setCaptionsShown also keeps the checkable
  // action's check mark in step.
  QAction* captions = commands_.bind(act_sys_shell_btn_show_cap_, [this] {
    setCaptionsShown(!captions_);
    Q_EMIT captionsChanged(captions_);
  });
  captions->setCheckable(true);
  // Any resize, show or hide of the explorer pane now reaches eventFilter, which updates the
  // explorer caption.
  if (QWidget* explorer = splitter_->widget(0)) explorer->installEventFilter(this);
  // Every change in command availability refills every bar.
  connect(&commands_, &ovcommands::CommandSet::availabilityChanged, this, &Toolbars::rebuild);

  // At this point the command bars hold nothing, so these calls hide them and their view toggles.
  // The menu and address bars stay, because their widgets count as content. rebuild then shows the
  // bars that gain commands.
  for (int i = 0; i < kBarCount; ++i) applyEmptyRule(i, true);
  rebuild();
  // Captions start from the app mode's button style. applyLook then sets the style sheet for that
  // mode.
  setCaptionsShown(buttonStyleFor(appMode) == Qt::ToolButtonTextUnderIcon);
  applyLook(appMode);
  updateExplorerCaption();
}

void Toolbars::applyLook(quint32 appMode) {
  const QString sheet = barStyleSheet(barLookFor(appMode));
  for (QToolBar* b : bars_) b->setStyleSheet(sheet);
}

Toolbars::~Toolbars() = default;

// Linear search by objectName. Returns nullptr when no bar matches.
QToolBar* Toolbars::bar(const QString& objectName) const {
  for (QToolBar* b : bars_)
    if (b->objectName() == objectName) return b;
  return nullptr;
}

// Large bars are the command bars. The menu and address bars each hold a single widget and get
// neither the large icons nor the caption style.
bool Toolbars::isLargeBar(int bar) const {
  return bar != kMainMenu && bar != kAddressBar;
}

// Each pass undoes the one before: the actions in placed_[i] leave the bar, and the separators it
// made are deleted. The command actions belong to the command set and are only removed from the
// bar.
void Toolbars::rebuild() {
  const auto& layouts = barLayouts();
  for (int i = 0; i < kBarCount; ++i) {
    QToolBar* bar = bars_[i];
    // Taken before anything is removed, so applyEmptyRule can tell a bar that was empty from one
    // that merely changed.
    const bool hadContent = hasContent(bar);
    for (QAction* a : placed_[i]) {
      bar->removeAction(a);
      if (a->parent() == this) delete a;  // our separators
    }
    placed_[i].clear();
    // After removal, the first remaining action is the bar's widget, if it has one. Inserting
    // before it keeps the commands ahead of it. On a bar with no widget, value(0) is null and
    // insertActions appends.
    QAction* before = bar->actions().value(0);  // a foreign widget stays behind the commands
    // Example: the row {A, kGroup, B unavailable, kGroup, C} places A, one separator, then C. A
    // leading or trailing kGroup never yields a separator, and several groups in a row yield only
    // one.
    bool pending = false;
    for (const auto& item : layouts[i].items) {
      if (!item) {
        // A group mark asks for a separator only when some command is already placed on this bar.
        pending = !placed_[i].empty();
        continue;
      }
      QAction* a = commands_.action(*item);
      // An unavailable command is skipped without clearing pending, so the separator goes before
      // the next command that does show.
      if (!commands_.isAvailable(*item)) continue;
      if (pending) {
        // The separator is parented to this object, which is how the next rebuild knows to delete
        // it.
        auto* separator = new QAction(this);
        separator->setSeparator(true);
        placed_[i].push_back(separator);
      }
      pending = false;
      placed_[i].push_back(a);
    }
    bar->insertActions(before, QList<QAction*>(placed_[i].begin(), placed_[i].end()));
    applyEmptyRule(i, hadContent);
  }
  // insertActions created new buttons, so the caption style and minimum widths are applied to them
  // again.
  setCaptionsShown(captions_);
}

// An empty bar is hidden, and its toggle action is hidden too, which also drops it from
// contextMenu. A bar is shown only when it gains content it did not have before, so a bar the user
// hid stays hidden across rebuilds.
void Toolbars::applyEmptyRule(int i, bool hadContent) {
  QToolBar* bar = bars_[i];
  const bool content = hasContent(bar);
  bar->toggleViewAction()->setVisible(content);
  if (!content)
    bar->hide();
  else if (!hadContent)
    bar->show();
}

void Toolbars::setCaptionsShown(bool shown) {
  captions_ = shown;
  const Qt::ToolButtonStyle style = shown ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly;
  for (int i = 0; i < kBarCount; ++i) {
    if (!isLargeBar(i)) continue;
    bars_[i]->setToolButtonStyle(style);
    for (QAction* a : bars_[i]->actions())
      if (auto* button = qobject_cast<QToolButton*>(bars_[i]->widgetForAction(a)))
        button->setMinimumWidth(shown ? captionButtonWidth(*button) : 0);
  }
  if (QAction* a = commands_.action(act_sys_shell_btn_show_cap_)) a->setChecked(shown);
}

void Toolbars::setAddress(const QString& folder) {
  // Converted to native separators so that findText compares the same form the box shows.
  const QString shown = QDir::toNativeSeparators(folder);
  // findText gives -1 when the folder is not listed, 0 when it already heads the list (nothing
  // moves), and a higher index when it must move to the top.
  const int old = address_->findText(shown);
  if (old != 0) {
    if (old > 0) address_->removeItem(old);
    // Example: with 15 entries, a new folder makes 16, and the loop drops the last one.
    address_->insertItem(0, shown);
    while (address_->count() > kAddressHistory) address_->removeItem(address_->count() - 1);
  }
  address_->setCurrentIndex(0);
}

QString Toolbars::layoutKey() {
  return ovsettings::RegStore::sectionPath("ToolBars_xp\\Main");
}

// Stream order is the mark, then the main window's state, then the explorer dock's state or an
// empty array when there is no dock. restoreState reads in the same order.
QByteArray Toolbars::saveState() const {
  QByteArray bytes;
  QDataStream out(&bytes, QIODevice::WriteOnly);
  out << kLayoutMark << window_->saveState()
      << (explorer_dock_ ? explorer_dock_->saveState() : QByteArray());
  return bytes;
}

bool Toolbars::restoreState(const QByteArray& bytes) {
  QDataStream in(bytes);
  quint32 mark = 0;
  QByteArray main, explorer;
  in >> mark >> main >> explorer;
  // Fails on a short or damaged stream, a wrong mark, or a main window state that does not fit
  // these bars. In those cases the explorer dock is left untouched.
  if (in.status() != QDataStream::Ok || mark != kLayoutMark || !window_->restoreState(main))
    return false;
  // The explorer dock's own result is ignored. An empty array leaves that dock as it is.
  if (explorer_dock_ && !explorer.isEmpty()) explorer_dock_->restoreState(explorer);
  // A restored state can show bars that now have no commands, so they are hidden again. hadContent
  // true keeps the restored visibility of the others.
  for (int i = 0; i < kBarCount; ++i) applyEmptyRule(i, true);
  return true;
}

bool Toolbars::restoreLayout(const ovsettings::RegStore& store) {
  const auto bytes = store.readBytes(layoutKey(), QLatin1String(kLayoutValue));
  // False when no value is stored or the stored bytes do not restore.
  return bytes && restoreState(*bytes);
}

bool Toolbars::saveLayout(ovsettings::RegStore& store) const {
  return store.writeBinary(layoutKey(), QLatin1String(kLayoutValue), saveState());
}

void Toolbars::resetLayout() {
  // default_state_ was taken before the empty bars were hidden. The empty rule inside restoreState
  // hides them again.
  restoreState(default_state_);
}

bool Toolbars::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  // Any of these can change the explorer's width or visibility, which the toggle command's caption
  // reflects. The event is always passed on, never consumed.
  if (type == QEvent::Resize || type == QEvent::Show || type == QEvent::Hide)
    updateExplorerCaption();
  return QObject::eventFilter(watched, event);
}

void Toolbars::updateExplorerCaption() {
  // Also covers calls made after the command set is gone, when its actions no longer exist.
  if (!commands_alive_) return;
  if (QAction* a = commands_.action(act_view_explorer_hide_))
    a->setText(bar_commands_->explorerCaption());
}

QMenu* Toolbars::contextMenu(bool overButton) const {
  // Every bar with content, wherever it is docked.
  auto* menu = new QMenu(window_);
  // Only bars with content have a visible toggle, per applyEmptyRule. This covers bars in both the
  // window and the explorer dock, since all of them are in bars_.
  for (QToolBar* b : bars_)
    if (b->toggleViewAction()->isVisible()) menu->addAction(b->toggleViewAction());
  // Adds a separator and then the group's available commands, but only when at least one is
  // available, so an empty group leaves no stray separator.
  const auto group = [&](std::initializer_list<ovcommands::CommandId> names) {
    bool first = true;
    for (ovcommands::CommandId name : names) {
      if (!commands_.isAvailable(name)) continue;
      if (first) menu->addSeparator();
      first = false;
      menu->addAction(commands_.action(name));
    }
  };
  group({act_view_show_file_info_, act_view_file_info_config_});
  if (overButton) group({act_sys_shell_btn_show_cap_});
  return menu;
}

void Toolbars::setFolderSource(std::function<QString(FolderButton)> folder,
                               std::function<QString()> shownFolder) {
  folder_of_ = std::move(folder);
  shown_folder_ = std::move(shownFolder);
}

QMenu* Toolbars::folderMenu(const QAction* button, const QFont& font) const {
  // Null when the action under the cursor is not a command or not a folder button, or when
  // setFolderSource has not been called. The caller then falls back to the bars menu.
  const ovcommands::CommandEntry* command = button ? commands_.entry(button) : nullptr;
  const auto which = command ? folderButtonOf(command->id) : std::nullopt;
  if (!which || !folder_of_ || !shown_folder_) return nullptr;
  const QString entry = folder_of_(*which);
  // The folder is shortened in the middle so that it fits 160 pixels in the bar's font, keeping
  // both its start and its end.
  const QString shortened = QFontMetrics(font).elidedText(entry, Qt::ElideMiddle, kFolderHintWidth);
  auto* menu = new QMenu(window_);
  for (const FolderMenuEntry& e : folderButtonMenu(*which, entry, shortened, shown_folder_())) {
    QAction* target = commands_.action(e.command);
    // Entries whose command is unavailable are left out of the menu.
    if (!commands_.isAvailable(target)) continue;
    QAction* item = menu->addAction(e.caption);
    // section(..., 1) takes only the text between the first and the second '|'. A hint with no '|'
    // gives an empty tip.
    item->setStatusTip(e.hint.section(QLatin1Char('|'), 1));
    // An entry is enabled only when both the menu entry and the command it runs are enabled.
    item->setEnabled(e.enabled && target->isEnabled());
    // The command learns which list and entry it acts on.
    connect(item, &QAction::triggered, target, [target, which] {
      target->setProperty(kFolderListProperty, static_cast<int>(which->list));
      target->setProperty(kFolderNumberProperty, which->number);
      target->trigger();
    });
  }
  return menu;
}

void Toolbars::showContextMenu(QToolBar* bar, const QPoint& pos) {
  // A folder button's menu comes first, and any other spot gets the bars menu. unique_ptr deletes
  // the menu once exec returns.
  std::unique_ptr<QMenu> menu(folderMenu(bar->actionAt(pos), bar->font()));
  if (!menu) {
    const int index = int(std::find(bars_.begin(), bars_.end(), bar) - bars_.begin());
    // The captions entry is offered only over a tool button on a large bar. childAt finds the
    // widget under the cursor.
    menu.reset(contextMenu(isLargeBar(index) && qobject_cast<QToolButton*>(bar->childAt(pos))));
  }
  menu->exec(bar->mapToGlobal(pos));
}

}  // namespace ovshell
