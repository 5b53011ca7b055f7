/*
 * Main viewer window. It creates the image slots' view, loader, editing, tools and explorer parts,
 * builds the command set with its toolbars, main menu and command groups, and routes signals and
 * events among them. Helpers that take references are built first, then the splitter holding the
 * explorer and the viewer, then the commands, the signal wiring and the stored toolbar layout.
 * updateCommands recomputes the enabling state from the slots and pushes it to the command set and
 * to every group. closeEvent and the destructor stop the slide show and write layouts and settings
 * back to the store.
 */
#include "shell/viewer_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QCursor>
#include <QUrl>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusTipEvent>
#include <QToolBar>

#include "convert/batch_commands.h"
#include "show/full_screen_commands.h"
#include "show/show_options_commands.h"
#include "show/slide_show_commands.h"
#include "convert/save_commands.h"
#include "convert/wallpaper_commands.h"
#include "files/description_commands.h"
#include "files/explorer_commands.h"
#include "files/fast_folder_commands.h"
#include "files/special_folders.h"
#include "rasterfx32/rasterfx32.h"
#include "documents/clipboard_image.h"
#include "documents/display_commands.h"
#include "documents/document_commands.h"
#include "documents/file_info_commands.h"
#include "documents/file_info_panel.h"
#include "documents/file_information.h"
#include "documents/image_view.h"
#include "documents/main_view_zoom.h"
#include "documents/multi_page_dialog.h"
#include "documents/photo_cd_dialog.h"
#include "documents/screen_capture.h"
#include "edit/edit_commands.h"
#include "edit/edit_runner.h"
#include "edit/qt_edit_dialogs.h"
#include "edit/area_select.h"
#include "edit/undo_store.h"
#include "platform/menu_style_message.h"
#include "platform/message_boxes.h"
#include "platform/qt_host.h"
#include "settings/app_mode.h"
#include "settings/file_info_mask.h"
#include "shell/app_session.h"
#include "platform/help_pages.h"
#include "shell/help_commands.h"
#include "shell/log_viewer.h"
#include "shell/main_menu.h"
#include "documents/title_line.h"
#include "documents/title_mode.h"
#include "shell/toolbar_reset.h"
#include "shell/toolbars.h"
#include "shell/version.h"
#include "documents/view_colour.h"
#include "shell/viewer_panel.h"
#include "shell/viewer_popup.h"
#include "shell/window_keys.h"
#include "shell/window_load_ui.h"
#include "tools/mouse_tool.h"
#include "tools/brush_commands.h"
#include "tools/brush_palette_set.h"
#include "tools/filter_commands.h"
#include "tools/outline_timer.h"
#include "tools/selection_commands.h"
#include "tools/transparent_colour_commands.h"
#include "tools/zoom_commands.h"

namespace ovshell {
using ovsettings::AppMode;

ViewerWindow::ViewerWindow(ovplatform::QtHost& host, ovsettings::RegStore& store,
                           ovdocs::LoadSettings settings, QWidget* parent)
    : QMainWindow(parent), host_(host), store_(store), settings_(settings) {
  setWindowTitle(QString::fromLatin1(kApplicationTitle));
  setMinimumSize(640, 480);
  // The undo store works on the same image slots as the view, loader and editing runner built
  // below.
  undo_ = std::make_unique<ovedit::UndoStore>(slots_);
  info_ = new ovdocs::FileInfoPanel(ovsettings::loadFileInfoMask(store_).bits);
  explorer_ = new ExplorerPane(info_, store_, settings_.appMode, explorerHooks(), this);
  view_ = new ovdocs::ImageView(slots_);
  view_->attach(host_);
  multi_page_ = new ovdocs::Tdlg_MultiPage(&store_, this);
  pcd_ = new ovdocs::Tdlg_PCD(&store_, this);
  status_ = std::make_unique<StatusPanels>(statusBar());
  // load_ui_ needs the two dialogs, the status panels and the view, so it comes after them. The
  // loader and the edit runner take it by reference, so they come after it.
  load_ui_ = std::make_unique<WindowLoadUi>(slots_, *multi_page_, *pcd_, *status_, *view_);
  loader_ = std::make_unique<ovdocs::SlotLoader>(slots_, settings_, *load_ui_);
  selection_ = new ovedit::TAreaSelect(slots_, view_->windowId(), this);
  runner_ = std::make_unique<ovedit::EditRunner>(slots_, *undo_, *load_ui_, settings_, *selection_);
  // Edits that need a fill colour use the view's current background.
  runner_->setBackground([this] { return viewBackground(); });
  own_ahead_ = std::make_unique<ovdocs::LoadAhead>();
  // The window starts with its own LoadAhead. useLoadAhead frees it once a different one is handed
  // in.
  useLoadAhead(own_ahead_.get());
  zoom_ = new ovdocs::MainViewZoom(slots_, *view_, settings_.fit, this);
  tools_ = new ovtools::MouseTools(*view_, slots_, this);
  outline_ = new ovtools::OutlineTimer(view_->viewport(), this);

  // The explorer, with its own dock above it for toolbars, and the viewer.
  main_split_ = new QSplitter;
  main_split_->setObjectName(QStringLiteral("main_spliter"));
  main_split_->addWidget(explorer_->dock());
  main_split_->addWidget(buildViewer());
  main_split_->setStretchFactor(1, 1);
  // Starting pane widths. showEvent replaces them with the explorer's stored layout.
  main_split_->setSizes({250, 750});
  setCentralWidget(main_split_);
  title_->applyHeight();
  colour_->start();

  // Must follow the splitter: Toolbars takes main_split_ and installs a filter on its first pane,
  // the explorer dock.
  buildCommands(explorer_->dock());
  // Wiring needs toolbars_, commands_ and every part built above, so it runs after buildCommands.
  wireSlots();
  new WindowKeys(
      this, [this] { onEscape(); }, [this](const QWidget* focus) { return onSpace(focus); });
  // The toolbars exist now, so their stored layout can be applied or reset.
  restoreToolbars();
  ovplatform::installHelpPages([this](const QString& page) { return help_.showPage(page); });
  status_->setText(StatusPanels::kMode, ovtools::modeName(ovtools::kModeNormal));
  // Sets every command's enabled state for the empty start before the window is shown.
  updateCommands();
}

ViewerWindow::~ViewerWindow() {
  // The show stops first so it cannot load or change the view while the rest is torn down.
  slide_show_->quit();
  tools_->setTool(nullptr);  // a tool's end may still need the window's parts
  // Installing an empty handler stops help page requests from reaching this window once it is
  // going away.
  ovplatform::installHelpPages({});
  help_.close();
  // Layouts and settings are written while the splitter, toolbars, title line and info panel still
  // exist.
  explorer_->saveLayout(*main_split_);
  toolbars_->saveLayout(store_);
  title_->saveSettings();
  ovsettings::saveFileInfoMask(store_, {info_->mask()});
  settings_.appMode.save(store_);
  // The view's window id is removed from the host before the slots that the view draws are
  // cleared.
  host_.remove(view_->windowId());
  slots_.clearAll();
}

QWidget* ViewerWindow::buildViewer() {
  // The title line over the view; the multi-view takes the single view's place.
  title_mode_ = std::make_unique<ovdocs::TitleMode>(store_);
  title_ = new ovdocs::TitleLine(*title_mode_, store_);
  QWidget* viewer = buildViewerPanel(title_, view_);
  colour_ = new ovdocs::ViewColour(*title_mode_, store_, viewer, view_);
  return viewer;
}

void ViewerWindow::buildCommands(QMainWindow* explorer) {
  // The command set comes first: the toolbars, the main menu and every group bind to it.
  commands_ = new ovcommands::CommandSet(this);
  toolbars_ = new Toolbars(this, explorer, main_split_, *commands_, settings_.appMode.bits());
  main_menu_ = new MainMenu(*commands_, toolbars_->menuBar());
  // Needs both toolbars_ and main_menu_, which applyMenuStyle updates.
  applyMenuStyle(settings_.appMode.bits());

  documents_ = new ovdocs::DocumentCommands(this, slots_, *loader_, *view_);
  capture_ = new ovdocs::ScreenCapture(
      this,
      [this] {
        ovdocs::TakeClipboardImage(slots_, settings_, *load_ui_, view_->target(),
                                   ovdocs::ClipboardKind::kScreenCapture, explorer_->shownFolder());
      },
      this);
  // The callback puts the explorer back to its default width and gives the viewer what is left,
  // never less than 0.
  explorer_commands_ = new ovfiles::ExplorerCommands(this, explorer_->explorer(), [this] {
    const int width = ovsettings::ExplorerLayoutRecord::kDefaultExplorerWidth;
    main_split_->setSizes({width, std::max(0, main_split_->width() - width)});
  });
  fast_folders_ = new ovfiles::FastFolderCommands(this, explorer_->explorer(), store_);
  // Folder buttons ask the fast folder commands for their folder, and the explorer for the folder
  // it shows.
  toolbars_->setFolderSource(
      [this](FolderButton button) {
        return fast_folders_->folderOf(static_cast<int>(button.list), button.number);
      },
      [this] { return explorer_->shownFolder(); });
  ovedit::EditHooks editHooks;
  editHooks.endTools = [this] { tools_->cancelAll(); };
  // The clipboard commands rest during a slide show and while a file is being renamed.
  editHooks.clipboardAllowed = [this] {
    return tools_->mode() != ovtools::kModeSlideShow && tools_->mode() != ovtools::kModeRenaming;
  };
  // Mouse tools are cancelled only after a paste that succeeded. A failed paste leaves them as
  // they are.
  editHooks.paste = [this] {
    if (!ovdocs::TakeClipboardImage(slots_, settings_, *load_ui_, view_->target(),
                                    ovdocs::ClipboardKind::kPaste, explorer_->shownFolder()))
      return false;
    tools_->cancelAll();
    return true;
  };
  editHooks.eraseBrushOutline = [this] { outline_->eraseNow(); };
  edit_dialogs_ = std::make_unique<ovedit::QtEditDialogs>(store_, this);
  edits_ = new ovedit::EditCommands(this, slots_, *undo_, *runner_, *selection_,
                                    edit_dialogs_.get(), std::move(editHooks));
  auto* saves = new ovconvert::SaveCommands(this, slots_, store_, *explorer_, settings_.appMode);
  // The load UI can offer a Save As through these save commands when it needs one.
  load_ui_->setSaveAs([saves](int slot) { return saves->saveAs(slot); });
  groups_ = {documents_,
             capture_,
             edits_,
             new ovdocs::FileInfoCommands(this, *info_, *explorer_->infoSplitter()),
             new ovdocs::DisplayCommands(this, slots_, store_, settings_, settings_.displayPage,
                                         [this] { view_->invalidate(); }),
             new ovtools::ZoomCommands(this, slots_, *view_, *zoom_, *tools_),
             new ovtools::SelectionCommands(this, slots_, *view_, *selection_, *tools_),
             new ovtools::TransparentColourCommands(this, slots_, *view_, *tools_, store_),
             brushes_ = new ovtools::BrushCommands(
                 this, slots_, *view_, *tools_, *undo_, *outline_, *load_ui_,
                 {[this] { return edits_->require24Bit(); },
                  [this](const QString& text) { status_->setText(StatusPanels::kHint, text); },
                  [this](int mode) { palettes_->showFor(mode); },
                  [this] { palettes_->pickTarget(); }}),
             saves,
             new ovconvert::BatchCommands(this, store_, *explorer_, *explorer_->list(),
                                          &ShowLogFile),
             new ovconvert::WallpaperCommands(this, slots_, store_),
             new ovshow::ShowOptionsCommands(this, store_),
             full_screen_ = new ovshow::FullScreenCommands(
                 this, slots_, host_, store_,
                 {[this] { return tools_->mode() == ovtools::kModeNormal; },
                  [this](bool refit) { refit ? zoom_->refit() : view_->refresh(); }}),
             new ovfiles::DescriptionCommands(this, slots_, [this](int slot) { showSlot(slot); }),
             explorer_commands_,
             fast_folders_,
             new HelpCommands(this, help_),
             title_,
             colour_};
  // Created after brushes_, which it takes by reference.
  palettes_ = std::make_unique<ovtools::BrushPaletteSet>(this, store_, *brushes_, *tools_,
                                                         ovdocs::chooseColourInDialog);
  filter_dialogs_ = std::make_unique<ovtools::QtFilterDialogs>(&store_, this);
  groups_.push_back(new ovtools::FilterCommands(
      this, slots_, *undo_, *runner_, *selection_, *load_ui_, *filter_dialogs_,
      {[this] { tools_->cancelAll(); },
       [this](int slot) { return slot == 0 ? view_->windowId() : OV_HWND{0}; },
       [this] { return viewBackground(); }}));
  // Last: while a show runs it rests every command the groups before it enabled.
  slide_show_ = new ovshow::SlideShowCommands(
      {this, view_, explorer_->dock(), &explorer_->explorer(), &settings_.fit,
       [this] { zoom_->refit(); }, [this](bool busy) { load_ui_->setBusy(busy); },
       [this] { updateCommands(); }},
      slots_, *loader_, *tools_, *full_screen_, store_);
  // Pushed last, so its update runs after every other group in updateCommands.
  groups_.push_back(slide_show_);
  // beginChanges and endChanges bracket the binding of all groups into one batch of changes.
  commands_->beginChanges();
  for (ovcommands::CommandGroup* group : groups_) group->bindTo(*commands_);
  commands_->endChanges();
  // attachTo(this) is called only after every command has been bound.
  commands_->attachTo(this);
}

void ViewerWindow::wireSlots() {
  connect(&slots_, &ovdocs::ImageSlots::replaced, this, [this](int slot) {
    showSlot(slot);
    const QString file = slots_[slot].info.fileName;
    // The explorer follows the replaced picture: it selects the file, or clears its selection when
    // the slot is now empty.
    file.isEmpty() ? explorer_->clearSelection() : explorer_->locate(file);
    // An empty slot also clears the mouse position panel.
    if (file.isEmpty()) status_->setText(StatusPanels::kMousePosition, {});
  });
  connect(&slots_, &ovdocs::ImageSlots::edited, this, [this](int slot) { showSlot(slot); });
  connect(&slots_, &ovdocs::ImageSlots::renamed, this, [this](int slot) { showSlot(slot); });
  connect(zoom_, &ovdocs::MainViewZoom::zoomChanged, this, &ViewerWindow::showZoom);
  // The selection's outline is drawn over the view and follows the picture.
  view_->setOverlay([this](QPainter& painter) { selection_->paint(painter); });
  connect(view_, &ovdocs::ImageView::pictureMoved, selection_, &ovedit::TAreaSelect::resync);
  connect(selection_, &ovedit::TAreaSelect::repaintNeeded, view_,
          [this](const QRect& area) { view_->viewport()->update(area.adjusted(-1, -1, 1, 1)); });
  connect(tools_, &ovtools::MouseTools::modeChanged, this, [this](int mode) {
    status_->setText(StatusPanels::kMode, ovtools::modeName(mode));
    updateCommands();  // the clipboard commands rest in some modes
  });
  connect(tools_, &ovtools::MouseTools::hintCleared, this,
          [this] { status_->setText(StatusPanels::kHint, {}); });
  connect(view_, &ovdocs::ImageView::imagePointChanged, this, [this](QPoint p) {
    status_->setText(StatusPanels::kMousePosition,
                     p.x() < 0 ? QString() : QStringLiteral("X %1, Y %2").arg(p.x()).arg(p.y()));
  });
  connect(&explorer_->explorer(), &ovfiles::Explorer::folderShown, toolbars_,
          [this](const QString&, const QString& address) { toolbars_->setAddress(address); });
  connect(info_, &ovdocs::FileInfoPanel::locateRequested, this,
          [this] { explorer_->locate(slots_.currentInfo.fileName); });
  connect(toolbars_, &Toolbars::addressEntered, this, [this](const QString& folder) {
    // An existing folder or a special folder's name is shown; anything else leaves the list
    // where it is.
    ovfiles::Explorer& explorer = explorer_->explorer();
    // A special folder's name is tried first. When the explorer cannot show it, the box returns to
    // the current address without a beep.
    if (const int special = ovfiles::specialFolderNamed(folder); special >= 0) {
      if (explorer.showSpecial(special)) return;
    } else if (QFileInfo(folder).isDir()) {
      // An existing directory is shown, and the explorer's folderShown signal then updates the
      // box.
      return showFolder(folder);
    } else {
      QApplication::beep();
    }
    // Reached for a failed special folder or an unknown path. It puts back the address the
    // explorer currently shows.
    toolbars_->setAddress(explorer.addressText());
  });
  connect(toolbars_, &Toolbars::captionsChanged, this,
          [this](bool shown) { settings_.appMode.set(AppMode::kToolbarCaptions, shown); });
  view_->viewport()->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(view_->viewport(), &QWidget::customContextMenuRequested, this, [this](QPoint p) {
    // Some tool modes get no viewer menu at all.
    if (!ovtools::viewerMenuAllowed(tools_->mode())) return;
    std::unique_ptr<QMenu> menu(buildViewerPopup(*commands_, this));
    // A click beside the menu closes it and may reach the view as well: it opens nothing.
    if (!menu->exec(view_->viewport()->mapToGlobal(p)) &&
        view_->viewport()->rect().contains(view_->viewport()->mapFromGlobal(QCursor::pos())))
      view_click_.flag();
  });
  connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
    // Becoming the active application is reported to view_click_, which takes it into account when
    // deciding whether a click opens the full screen view.
    if (state == Qt::ApplicationActive) view_click_.activated();
  });
  view_->viewport()->setAcceptDrops(true);
  // Drags, drops and left presses on the viewport go through eventFilter.
  view_->viewport()->installEventFilter(this);
  // A brush outline goes before the view scrolls.
  for (QScrollBar* bar : {view_->horizontalScrollBar(), view_->verticalScrollBar()})
    connect(bar, &QAbstractSlider::actionTriggered, outline_, &ovtools::OutlineTimer::eraseNow);
}

void ViewerWindow::useLoadAhead(ovdocs::LoadAhead* ahead) {
  ahead_ = ahead;
  loader_->useLoadAhead(ahead);
  // Passing in the window's own LoadAhead keeps it. Any other one frees it, so it is not kept
  // alive unused.
  if (ahead != own_ahead_.get()) own_ahead_.reset();
}

ovfiles::ExplorerHooks ViewerWindow::explorerHooks() {
  ovfiles::ExplorerHooks hooks;
  hooks.open = [this](const QString& file, bool listShowsTrash) {
    // false is passed through to OpenFileInView unchanged, together with whether the list shows
    // the trash.
    return loader_->OpenFileInView(view_->target(), file, false, listShowsTrash);
  };
  // The explorer is told the window is busy while load progress shows or a slide show runs.
  hooks.busy = [this] { return load_ui_->progressShown() || tools_->mode() == ovtools::kModeSlideShow; };
  hooks.currentFile = [this] { return slots_[slots_.activeSlot].info.fileName; };
  hooks.renamed = [this](const QString& from, const QString& to) { slots_.renameFile(from, to); };
  hooks.endTools = [this] {
    tools_->cancelAll();
    Clone_mark_point_clear();
  };
  hooks.lookAhead = [this](const QStringList& files) {
    ahead_->want(files);
    for (const QString& file : files) ahead_->start(file);
  };
  // Starting a rename puts in a mode-only tool. Ending it removes the tool only if renaming is
  // still the mode, so a tool chosen meanwhile is kept.
  hooks.renaming = [this](bool editing) {
    if (editing) {
      tools_->setTool(std::make_unique<ovtools::ModeOnlyTool>(ovtools::kModeRenaming));
    } else if (tools_->mode() == ovtools::kModeRenaming) {
      tools_->setTool(nullptr);
    }
  };
  return hooks;
}

OV_RGB ViewerWindow::viewBackground() const {
  const QColor c = view_->viewColour();
  // The channels are passed blue first, then green, then red.
  return OV_RGB{static_cast<uint8_t>(c.blue()), static_cast<uint8_t>(c.green()),
                static_cast<uint8_t>(c.red())};
}

void ViewerWindow::showSlot(int slot) {
  // Only the active slot drives the info panel, the title and the window caption.
  if (slot != slots_.activeSlot) return;
  const ovdocs::TIMAGEINFO& info = slots_[slot].info;
  info_->showInformation(info);
  title_->setSource(info.fileName, slots_[slot].description.text);
  const QString title = QString::fromLatin1(kApplicationTitle);
  // A star marks a picture with changes.
  setWindowTitle(info.empty() ? title
                              : title + QStringLiteral(" - ") + QFileInfo(info.fileName).fileName() +
                                    (info.modified ? QStringLiteral("*") : QString()));
  showZoom();
  updateCommands();
}

void ViewerWindow::restoreToolbars() {
  // After an update that asks for it, once: Yes starts every bar afresh, No only the menu.
  if (!toolbarResetDue(store_, buildNumber(store_, QString::fromLatin1(kFileVersion)))) {
    toolbars_->restoreLayout(store_);
    return;
  }
  using Boxes = ovplatform::MessageBoxes;
  // Yes returns early and keeps the construction-time layout, with every bar that has commands
  // shown.
  if (ovplatform::ask(Boxes::Icon::kInformation, QString::fromLatin1(kApplicationTitle),
                      QString::fromLatin1(kToolbarResetQuestion),
                      Boxes::Buttons::kYesNo) == Boxes::Answer::kYes)
    return;
  toolbars_->restoreLayout(store_);
  QToolBar* menu = toolbars_->bar(Toolbars::kMainMenu);
  // No keeps the stored layout but docks the main menu bar back at the top and shows it.
  addToolBar(Qt::TopToolBarArea, menu);
  menu->show();
}

void ViewerWindow::updateCommands() {
  ovcommands::EnablingState state = ovdocs::enablingState(slots_);
  // While slide_show_ is null, the show counts as not running.
  state.slideShowRunning = slide_show_ && slide_show_->running();
  commands_->apply(state);
  // The groups get the same state after the command set has applied it.
  for (ovcommands::CommandGroup* group : groups_) group->update(state);
}

void ViewerWindow::showFolder(const QString& folder) {
  explorer_->showFolder(folder);
}

bool ViewerWindow::openFile(const QString& file) {
  // A running show is stopped before a file is opened directly.
  if (slide_show_->running()) slide_show_->session().stop();
  return documents_->open(file);
}

void ViewerWindow::showZoom() {
  // The zoom text comes from slot 0, the main view, and is cleared when that slot is empty.
  const ovdocs::TIMAGEINFO& info = slots_[0].info;
  status_->setText(StatusPanels::kZoom, info.empty() ? QString() : ovdocs::zoomText(info.zoom));
}

void ViewerWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // The explorer's stored layout needs the real sizes of the first showing.
  explorer_->restoreLayout(*main_split_);
}

void ViewerWindow::applyMenuStyle(quint32 appMode) {
  // Only the menu style bits are taken from appMode, and the other settings bits stay as they are.
  settings_.appMode.take(AppMode(appMode), AppMode::kMenuStyleBits);
  toolbars_->applyLook(settings_.appMode.bits());
  main_menu_->setSideBar(settings_.appMode.has(AppMode::kMenuGradientBar));
}

bool ViewerWindow::event(QEvent* event) {
  if (event->type() == ovplatform::menuStyleChangedEvent()) {
    // A menu style change is signalled by this event. The mode is reloaded from the store and the
    // event consumed.
    applyMenuStyle(AppMode::load(store_).bits());
    return true;
  }
  // With status bar help on, a command's hint goes to the first panel; over the image the
  // panel is cleared instead. Otherwise hints stay out of the status bar.
  if (event->type() == QEvent::StatusTip) {
    if (settings_.appMode.has(AppMode::kStatusBarHelp)) {
      const bool overImage = view_->viewport()->underMouse();
      status_->setText(StatusPanels::kHint,
                       overImage ? QString() : static_cast<QStatusTipEvent*>(event)->tip());
    }
    // A status tip is consumed even when help is off, so the base class never shows it.
    return true;
  }
  return QMainWindow::event(event);
}

bool ViewerWindow::clickOnView() {
  // view_click_ decides from the tool mode and whether slot 0 holds an image. When it declines,
  // the press goes on to the view.
  if (!view_click_.opens(tools_->mode() != ovtools::kModeNormal, slots_[0].image != 0))
    return false;
  QAction* fullScreen = commands_->action(ovcommands::CommandId::act_view_full_screen_);
  // A disabled full screen command lets the press through as well.
  if (!fullScreen->isEnabled()) return false;
  return full_screen_->open();
}

bool ViewerWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == view_->viewport() && event->type() == QEvent::MouseButtonPress &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    // A left press is consumed only when it opened the full screen view.
    return clickOnView();
  }
  const bool drag = event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove;
  if (watched != view_->viewport() || (!drag && event->type() != QEvent::Drop))
    return QMainWindow::eventFilter(watched, event);
  auto* drop = static_cast<QDropEvent*>(event);
  QString file;
  // The first URL that is a local, existing file is taken. Folders and remote URLs are skipped.
  for (const QUrl& url : drop->mimeData()->urls())
    if (url.isLocalFile() && QFileInfo(url.toLocalFile()).isFile()) {
      file = url.toLocalFile();
      break;
    }
  // Without a file, or while customListOn() is false, the drag is refused and the event stays with
  // this filter.
  if (file.isEmpty() || !explorer_commands_->customListOn()) {
    event->ignore();
    return true;
  }
  drop->acceptProposedAction();
  // Drags only get accepted. On a drop that opens, the file is located in the explorer.
  if (!drag && openFile(file)) explorer_->explorer().LocateFile(file, false);
  return true;
}

void ViewerWindow::closeEvent(QCloseEvent* event) {
  // The loader may refuse, and then the window stays open.
  if (!loader_->mayCloseProgram()) return event->ignore();
  slide_show_->quit();  // the program goes: the show gives nothing back
  // The normal geometry is saved, so a maximized window keeps the size it will return to.
  saveMainFormBounds(store_, normalGeometry(), isMaximized());
  event->accept();
}

bool ViewerWindow::onSpace(const QWidget* focus) {
  // Typing goes on in text boxes; elsewhere Space opens the full screen view, when no mouse
  // tool is on.
  if (qobject_cast<const QLineEdit*>(focus) || tools_->mode() != ovtools::kModeNormal) return false;
  QAction* fullScreen = commands_->action(ovcommands::CommandId::act_view_full_screen_);
  // Space triggers full screen only when that command exists and is enabled.
  if (!commands_->isAvailable(fullScreen) || !fullScreen->isEnabled()) return false;
  fullScreen->trigger();
  return true;
}

void ViewerWindow::onEscape() {
  // The escape request goes first, so any load under way is cancelled.
  load_ui_->requestEscape();
  // Quick exit: the close request with its save questions. Closing only hides the window, so
  // a load under way (cancelled by this same key) ends normally first.
  if (settings_.appMode.has(AppMode::kQuickEscape))
    QMetaObject::invokeMethod(
        this, [this] { close(); }, Qt::QueuedConnection);
}

}  // namespace ovshell
