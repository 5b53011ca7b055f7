#include "shell/viewer_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QScrollBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QToolBar>
#include <QVBoxLayout>

#include "documents/clipboard_image.h"
#include "documents/file_info_dialog.h"
#include "documents/file_info_display.h"
#include "documents/file_info_panel.h"
#include "documents/file_information.h"
#include "documents/image_view.h"
#include "documents/multi_page_dialog.h"
#include "documents/photo_cd_dialog.h"
#include "ovengine/ovengine.h"
#include "settings/app_mode.h"
#include "settings/explorer_layout_record.h"
#include "settings/file_info_mask.h"
#include "shell/app_session.h"
#include "shell/command_set.h"
#include "shell/display_commands.h"
#include "shell/help_commands.h"
#include "shell/main_menu.h"
#include "shell/menu_style_message.h"
#include "shell/message_boxes.h"
#include "shell/outline_timer.h"
#include "shell/qt_host.h"
#include "shell/screen_capture.h"
#include "shell/title_line.h"
#include "shell/title_mode.h"
#include "shell/toolbar_reset.h"
#include "shell/toolbars.h"
#include "shell/version.h"
#include "shell/view_colour.h"
#include "shell/viewer_popup.h"

namespace ovshell {
namespace {

const QStringList kImagePatterns = {
    "*.bmp", "*.dib", "*.rle", "*.jpg", "*.jpeg", "*.png", "*.gif",  "*.tif", "*.tiff", "*.pcx",
    "*.dcx", "*.tga", "*.psd", "*.ico", "*.clp",  "*.ras", "*.sgi",  "*.rgb", "*.xbm",  "*.xpm",
    "*.xwd", "*.wmf", "*.eps", "*.img", "*.pcd",  "*.pct", "*.pict", "*.wpg", "*.txt"};

class QtMessageBoxes : public MessageBoxes {
 public:
  explicit QtMessageBoxes(QWidget* owner) : owner_(owner) {}
  void show(Icon icon, const QString& caption, const QString& text) override {
    QMessageBox box(icon == Icon::kError         ? QMessageBox::Critical
                    : icon == Icon::kWarning     ? QMessageBox::Warning
                    : icon == Icon::kInformation ? QMessageBox::Information
                                                 : QMessageBox::Question,
                    caption, QString(text).replace(QLatin1Char('\r'), QLatin1Char('\n')),
                    QMessageBox::Ok, owner_);
    box.exec();
  }

 private:
  QWidget* owner_;
};

QtMessageBoxes* g_boxes = nullptr;

// A named panel that `child` fills.
QWidget* panelHolding(const char* name, QWidget* child) {
  auto* panel = new QWidget;
  panel->setObjectName(QLatin1String(name));
  auto* layout = new QVBoxLayout(panel);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(child);
  return panel;
}

}  // namespace

// The window's side of a load: choosers, the progress bar, Escape, the hourglass.
class ViewerWindow::LoadUi : public ovdocs::LoadUi {
 public:
  explicit LoadUi(ViewerWindow& w) : w_(w) {}
  int pageToOpen(const QString& file, int count, int proposal, bool& dontShow) override {
    return w_.multi_page_->choosePage(file, count, proposal, dontShow);
  }
  int photoCdResolution(bool& dontShow) override { return w_.pcd_->chooseResolution(dontShow); }
  void setProgress(int percent) override {
    w_.progress_->setVisible(percent > 0);
    w_.progress_->setValue(percent);
  }
  void runQueue(int times) override {
    for (int i = 0; i < times; ++i) QCoreApplication::processEvents();
  }
  bool takeEscape() override { return std::exchange(w_.escape_, false); }
  void setBusy(bool busy) override {
    busy ? QApplication::setOverrideCursor(Qt::WaitCursor) : QApplication::restoreOverrideCursor();
  }
  void showEngineErrors() override { ShowEngineErrors(IG_error_check()); }
  void resetMainView() override {}
  void repaint(OV_HWND) override { w_.view_->viewport()->update(); }
  void showFileInformation(const ovdocs::TIMAGEINFO& info) override {
    w_.info_->showInformation(info);
    w_.showZoom();
    w_.updateTitle();
    w_.updateCommands();
  }
  SaveAnswer askSave(int) override {
    switch (QMessageBox::question(&w_, QString::fromLatin1(kApplicationTitle),
                                  QStringLiteral("The image has changed. Save it?"),
                                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)) {
      case QMessageBox::Yes:
        return SaveAnswer::kYes;
      case QMessageBox::No:
        return SaveAnswer::kNo;
      default:
        return SaveAnswer::kCancel;
    }
  }
  void beep() override { QApplication::beep(); }

 private:
  ViewerWindow& w_;
};

ViewerWindow::ViewerWindow(QtHost& host, ovsettings::RegStore& store, ovdocs::LoadSettings settings,
                           QWidget* parent)
    : QMainWindow(parent), host_(host), store_(store), settings_(settings) {
  setWindowTitle(QString::fromLatin1(kApplicationTitle));
  setMinimumSize(640, 480);
  if (!g_boxes) {
    g_boxes = new QtMessageBoxes(this);
    installMessageBoxes(g_boxes);
  }

  files_ = new QFileSystemModel(this);
  files_->setFilter(QDir::Files);
  files_->setNameFilters(kImagePatterns);
  files_->setNameFilterDisables(false);
  list_ = new QListView;
  list_->setObjectName(QStringLiteral("ShellList1"));
  list_->setModel(files_);
  view_ = new ovdocs::ImageView(slots_);
  view_->setWindowId(host_.add(view_->viewport(), view_->backing()));
  info_ = new ovdocs::FileInfoPanel(ovsettings::loadFileInfoMask(store_).bits);
  info_split_ = new ovdocs::FileInfoSplitter(list_, info_);
  multi_page_ = new ovdocs::Tdlg_MultiPage(&store_, this);
  pcd_ = new ovdocs::Tdlg_PCD(&store_, this);
  // The explorer on the left; on the right the viewer panel: the title line over the view.
  title_mode_ = std::make_unique<TitleMode>(store_);
  auto* titleSplit = new QSplitter(Qt::Vertical);
  titleSplit->setObjectName(QStringLiteral("main_image_split"));
  title_ = new TitleLine(*title_mode_, store_);
  titleSplit->addWidget(title_);
  titleSplit->addWidget(panelHolding("PanelViewerBase", view_));
  titleSplit->setStretchFactor(1, 1);
  // The single view, and the place the multi-view takes instead of it.
  auto* pages = new QStackedWidget;
  pages->addWidget(panelHolding("Panel3", titleSplit));
  auto* multiView = new QWidget;
  multiView->setObjectName(QStringLiteral("pnlMultiView"));
  pages->addWidget(multiView);
  QWidget* viewer = panelHolding("MainPanel", pages);
  auto* splitter = main_split_ = new QSplitter;
  splitter->setObjectName(QStringLiteral("main_spliter"));
  // The explorer with its own dock above it for toolbars.
  auto* explorer = new QMainWindow;
  explorer->setObjectName(QStringLiteral("Panel_Left_Base"));
  explorer->setWindowFlags(Qt::Widget);
  explorer->setCentralWidget(info_split_);
  splitter->addWidget(explorer);
  splitter->addWidget(viewer);
  splitter->setStretchFactor(1, 1);
  splitter->setSizes({250, 750});
  setCentralWidget(splitter);
  title_->applyHeight();
  colour_ = new ViewColour(*title_mode_, store_, viewer, view_);
  colour_->setAppliedHook([this](const QColor& c) {
    settings_.viewColour = OV_RGB{static_cast<uint8_t>(c.blue()), static_cast<uint8_t>(c.green()),
                                  static_cast<uint8_t>(c.red())};
  });
  colour_->start();

  commands_ = new CommandSet(this);
  toolbars_ = new Toolbars(this, explorer, splitter, *commands_, settings_.appMode);
  main_menu_ = new MainMenu(*commands_, toolbars_->menuBar());
  applyMenuStyle(settings_.appMode);
  QObject::connect(toolbars_, &Toolbars::addressEntered, this, [this](const QString& folder) {
    // An existing folder is shown; anything else leaves the list where it is.
    if (QFileInfo(folder).isDir()) {
      showFolder(folder);
    } else {
      QApplication::beep();
      toolbars_->setAddress(files_->rootPath());
    }
  });
  QObject::connect(toolbars_, &Toolbars::captionsChanged, this, [this](bool shown) {
    settings_.appMode = shown ? settings_.appMode | ovsettings::AppMode::kToolbarCaptions
                              : settings_.appMode & ~quint32{ovsettings::AppMode::kToolbarCaptions};
  });

  statusBar()->setObjectName(QStringLiteral("StatusBar1"));
  // Panel 0 takes what the four fixed panels leave.
  const int widths[5] = {0, 90, 90, 100, 150};
  for (int i = 0; i < 5; ++i) {
    panels_[i] = new QLabel;
    if (widths[i] > 0) panels_[i]->setFixedWidth(widths[i]);
    statusBar()->addWidget(panels_[i], widths[i] > 0 ? 0 : 1);
  }
  progress_ = new QProgressBar;
  progress_->setFixedWidth(140);
  progress_->setRange(0, 100);
  progress_->hide();
  statusBar()->addPermanentWidget(progress_);
  panels_[2]->setText(ovdocs::modeName(ovdocs::kModeNormal));

  ui_ = std::make_unique<LoadUi>(*this);
  loader_ = std::make_unique<ovdocs::SlotLoader>(slots_, settings_, *ui_);
  zoom_ = std::make_unique<ovdocs::ViewZoom>(slots_, settings_.fit);

  QObject::connect(list_, &QListView::activated, this,
                   [this](const QModelIndex& index) { openFile(files_->filePath(index)); });
  QObject::connect(list_, &QListView::clicked, this,
                   [this](const QModelIndex& index) { openFile(files_->filePath(index)); });
  QObject::connect(view_, &ovdocs::ImageView::pressed, this,
                   [this](QPoint p, Qt::MouseButton b) { onPress(p, b); });
  QObject::connect(info_, &ovdocs::FileInfoPanel::maskChanged, this,
                   [this](quint32 mask) { onFileInfoMask(mask); });
  QObject::connect(info_, &ovdocs::FileInfoPanel::locateRequested, this,
                   [this] { locateCurrentFile(); });
  QObject::connect(view_, &ovdocs::ImageView::imagePointChanged, this, [this](QPoint p) {
    panels_[1]->setText(p.x() < 0 ? QString() : QStringLiteral("X %1, Y %2").arg(p.x()).arg(p.y()));
  });
  view_->viewport()->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(view_->viewport(), &QWidget::customContextMenuRequested, this, [this](QPoint p) {
    if (!viewerMenuAllowed(mode_)) return;
    std::unique_ptr<QMenu> menu(buildViewerPopup(*commands_, *colour_, this));
    menu->exec(view_->viewport()->mapToGlobal(p));
  });
  // A brush outline goes before the view scrolls.
  outline_ = new OutlineTimer(view_->viewport(), this);
  for (QScrollBar* bar : {view_->horizontalScrollBar(), view_->verticalScrollBar()})
    QObject::connect(bar, &QAbstractSlider::actionTriggered, outline_, &OutlineTimer::eraseNow);
  qApp->installEventFilter(this);
  bindCommands();
  commands_->attachTo(this);
  restoreToolbars();
  onFileInfoMask(info_->mask());
  updateCommands();
}

ViewerWindow::~ViewerWindow() {
  qApp->removeEventFilter(this);
  help_.close();
  if (layout_applied_) {
    explorer_layout_.explorerWidth = main_split_->sizes().value(0);
    explorer_layout_.infoSplitter = info_split_->position();
    ovsettings::saveExplorerLayout(store_, explorer_layout_);
  }
  toolbars_->saveLayout(store_);
  title_->saveSettings();
  ovsettings::saveFileInfoMask(store_, {info_->mask()});
  ovsettings::AppMode(settings_.appMode).save(store_);
  host_.remove(view_->windowId());
  slots_.clearAll();
  if (g_boxes) {
    installMessageBoxes(nullptr);
    delete g_boxes;
    g_boxes = nullptr;
  }
}

void ViewerWindow::bindCommands() {
  commands_->bind("act_file_open", [this] {
    const QString name =
        QFileDialog::getOpenFileName(this, QStringLiteral("Open File"), files_->rootPath(),
                                     QString(), nullptr, QFileDialog::DontUseNativeDialog);
    if (!name.isEmpty()) openFile(name);
  });
  commands_->bind("act_file_exit_app", [this] { close(); });

  const std::pair<const char*, int> fits[] = {
      {"act_view_actual_size", 0}, {"act_view_shrink_fit", 1}, {"act_view_fit_all", 2}};
  for (const auto& [name, tag] : fits) {
    commands_->bind(name, [this, tag = tag] {
      setMode(ovdocs::kModeNormal);
      zoom_->fitCommand(tag, view_->windowId(), view_->viewport()->size());
      view_->refresh();
      showZoom();
      updateCommands();
    });
  }
  // Zooming by steps has no menu entry of its own; its keys work anywhere in the window.
  // Ctrl with plus or minus zooms at any time; the keypad's keys only in the zoom tool.
  const struct {
    QKeySequence key;
    bool in, toolOnly;
  } steps[] = {{QKeySequence(Qt::CTRL | Qt::Key_Plus), true, false},
               {QKeySequence(Qt::CTRL | Qt::Key_Minus), false, false},
               {QKeySequence(Qt::KeypadModifier | Qt::Key_Plus), true, true},
               {QKeySequence(Qt::KeypadModifier | Qt::Key_Minus), false, true}};
  for (const auto& step : steps) {
    auto* action = new QAction(this);
    action->setShortcut(step.key);
    connect(action, &QAction::triggered, this, [this, in = step.in, toolOnly = step.toolOnly] {
      if (!toolOnly || mode_ == ovdocs::kModeZoom) zoomStep(in);
    });
    addAction(action);
  }

  linear_zoom_ = commands_->setAvailable("act_view_zoom_linear");
  linear_zoom_->setCheckable(true);
  connect(linear_zoom_, &QAction::triggered, this, [this](bool on) {
    setMode(on && slots_[0].image ? ovdocs::kModeZoom : ovdocs::kModeNormal);
  });
  commands_->bind("act_view_zoom_rect", [this] {
    if (slots_[0].image) setMode(ovdocs::kModeRectZoom);
  });
  configure_info_ = commands_->bind("act_view_file_info_config_", [this] {
    quint32 mask = info_->mask();
    if (ovdocs::Tdlg_fileinfo_dsp::configure(mask, this)) info_->setMask(mask);
  });
  show_info_ = commands_->bind("act_view_show_file_info_", [this] {
    const quint32 mask = ovdocs::toggleFileInfoShown(info_->mask());
    info_split_->placeFor(mask & ovdocs::kInfoShown);
    info_->setMask(mask);
  });
  show_info_->setCheckable(true);
  commands_->bind("act_view_image_clear_", [this] { clearImage(); });
  commands_->bind("act_tools_normalize_", [this] {  // "Cancel All Tools"
    setMode(ovdocs::kModeNormal);
    panels_[0]->clear();
  });
  display_commands_ = new DisplayCommands(this, slots_, store_, settings_, settings_.displayPage,
                                          [this] { view_->viewport()->update(); });
  display_commands_->bindTo(*commands_);
  (new HelpCommands(this, help_))->bindTo(*commands_);

  QAction* capture = commands_->bind("act_tools_screen_capture", [this] { capture_->toggle(); });
  capture->setCheckable(true);
  capture_ = new ScreenCapture(
      this, [this] { takeScreenCapture(); }, this);
  connect(capture_, &ScreenCapture::activeChanged, capture, &QAction::setChecked);
}

void ViewerWindow::takeScreenCapture() {
  const ovdocs::LoadTarget target{0, view_->windowId(), view_->viewport()->size()};
  if (!ovdocs::TakeClipboardImage(slots_, settings_, *ui_, target,
                                  ovdocs::ClipboardKind::kScreenCapture, files_->rootPath()))
    return;
  view_->setViewColour(view_->viewColour());
  view_->refresh();
}

void ViewerWindow::restoreToolbars() {
  // After an update that asks for it, once: Yes starts every bar afresh, No only the menu.
  if (!toolbarResetDue(store_, buildNumber(store_, QString::fromLatin1(kFileVersion)))) {
    toolbars_->restoreLayout(store_);
    return;
  }
  const auto answer =
      QMessageBox::information(this, QString::fromLatin1(kApplicationTitle),
                               QString::fromLatin1(kToolbarResetQuestion)
                                   .replace(QStringLiteral("\r\n"), QStringLiteral("\n")),
                               QMessageBox::Yes | QMessageBox::No);
  if (answer == QMessageBox::Yes) return;
  toolbars_->restoreLayout(store_);
  QToolBar* menu = toolbars_->bar(Toolbars::kMainMenu);
  addToolBar(Qt::TopToolBarArea, menu);
  menu->show();
}

void ViewerWindow::zoomStep(bool in) {
  const QSize client = view_->viewport()->size();
  const bool changed =
      in ? zoom_->ZoomIn(view_->windowId(), client) : zoom_->ZoomOut(view_->windowId(), client);
  if (changed) view_->refresh();
  showZoom();
}

void ViewerWindow::updateCommands() {
  const int active = slots_.activeSlot;
  commands_->apply({false, slots_[active].image != 0, active == 0, slots_[0].image != 0});
  display_commands_->update();
}

void ViewerWindow::onFileInfoMask(quint32 mask) {
  const bool shown = mask & ovdocs::kInfoShown;
  show_info_->setChecked(shown);
  configure_info_->setEnabled(shown);
}

void ViewerWindow::locateCurrentFile() {
  const QString file = slots_.currentInfo.fileName;
  if (file.isEmpty()) return;
  const QFileInfo info(file);
  if (files_->rootPath() != info.absolutePath()) showFolder(info.absolutePath());
  list_->setCurrentIndex(files_->index(info.absoluteFilePath()));
}

void ViewerWindow::setMode(int mode) {
  // The zoom tool keeps the fit settings of before and gives them back when it ends.
  if (mode == ovdocs::kModeZoom && mode_ != ovdocs::kModeZoom) {
    saved_fit_ = settings_.fit;
    zoom_->setZoomToolValue(slots_[0].info.zoomWhole);
  } else if (mode != ovdocs::kModeZoom && mode_ == ovdocs::kModeZoom) {
    settings_.fit = saved_fit_;
  }
  mode_ = mode;
  linear_zoom_->setChecked(mode == ovdocs::kModeZoom);
  view_->viewport()->setCursor(mode == ovdocs::kModeNormal ? Qt::ArrowCursor : Qt::CrossCursor);
  panels_[2]->setText(ovdocs::modeName(mode));
}

void ViewerWindow::onPress(QPoint point, Qt::MouseButton button) {
  const OV_IMAGE image = slots_[0].image;
  if (!image) return;
  const OV_HWND id = view_->windowId();
  const QSize client = view_->viewport()->size();
  if (mode_ == ovdocs::kModeZoom) {
    const bool in = button == Qt::LeftButton;
    if (in || button == Qt::RightButton) {
      in ? zoom_->ZoomIn(id, client) : zoom_->ZoomOut(id, client);
      view_->refresh();
      showZoom();
    }
  } else if (mode_ == ovdocs::kModeRectZoom && button == Qt::LeftButton) {
    struct Track {
      ViewerWindow* w;
      bool chosen = false;
      OV_RECT rect{};
    } track{this};
    IG_GUI_select_track_mouse(
        image, id, OV_POINT{point.x(), point.y()},
        [](void* user, OV_IMAGE, OV_HWND, const OV_RECT* r) {
          auto* t = static_cast<Track*>(user);
          t->chosen = true;
          t->rect = *r;
        },
        &track);
    if (track.chosen && track.rect.right > track.rect.left && track.rect.bottom > track.rect.top)
      zoom_->zoomToRectangle(id, client, track.rect);
    for (int i = 0; i < 51; ++i) QCoreApplication::processEvents();
    view_->refresh();
    showZoom();
    setMode(ovdocs::kModeNormal);
  }
}

void ViewerWindow::showFolder(const QString& folder) {
  list_->setRootIndex(files_->setRootPath(folder));
  toolbars_->setAddress(files_->rootPath());
}

bool ViewerWindow::openFile(const QString& file) {
  const ovdocs::LoadTarget target{0, view_->windowId(), view_->viewport()->size()};
  if (!loader_->OpenFileInView(target, file, false)) return false;
  zoom_->setZoomToolValue(100);
  view_->setViewColour(view_->viewColour());
  view_->refresh();
  locateCurrentFile();
  return true;
}

void ViewerWindow::clearImage() {
  slots_.clearSlot(0);
  view_->refresh();
  panels_[1]->clear();
  setMode(ovdocs::kModeNormal);
  list_->clearSelection();
  panels_[3]->clear();
  ui_->showFileInformation(slots_[0].info);
}

void ViewerWindow::focusFileList() {
  if (list_->isVisible()) list_->setFocus();
}

QString ViewerWindow::statusText(int panel) const {
  return panel >= 0 && panel < 5 ? panels_[panel]->text() : QString();
}

void ViewerWindow::showZoom() {
  const ovdocs::TIMAGEINFO& info = slots_[0].info;
  panels_[3]->setText(info.empty() ? QString() : ovdocs::zoomText(info.zoom));
}

void ViewerWindow::updateTitle() {
  const ovdocs::TIMAGEINFO& info = slots_[0].info;
  title_->setSource(info.fileName, slots_[0].description.text);
  const QString title = QString::fromLatin1(kApplicationTitle);
  setWindowTitle(
      info.empty() ? title : title + QStringLiteral(" - ") + QFileInfo(info.fileName).fileName());
}

void ViewerWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // The explorer's stored layout needs the real sizes of the first showing.
  if (layout_applied_) return;
  layout_applied_ = true;
  explorer_layout_ = ovsettings::loadExplorerLayout(store_, info_split_->area());
  const int total = main_split_->width();
  main_split_->setSizes(
      {explorer_layout_.explorerWidth, std::max(0, total - explorer_layout_.explorerWidth)});
  if (info_->mask() & ovdocs::kInfoShown) info_split_->setPosition(explorer_layout_.infoSplitter);
}

void ViewerWindow::applyMenuStyle(quint32 appMode) {
  using ovsettings::AppMode;
  constexpr quint32 kStyleBits = AppMode::kMenuFlat | AppMode::kMenuEnhanced |
                                 AppMode::kMenuStandard | AppMode::kMenuGradientBar;
  settings_.appMode = (settings_.appMode & ~kStyleBits) | (appMode & kStyleBits);
  toolbars_->applyLook(settings_.appMode);
  main_menu_->setSideBar(settings_.appMode & AppMode::kMenuGradientBar);
}

bool ViewerWindow::event(QEvent* event) {
  if (event->type() == menuStyleChangedEvent()) {
    applyMenuStyle(ovsettings::AppMode::load(store_).bits());
    return true;
  }
  // With status bar help on, a command's hint goes to the first panel; over the image the
  // panel is cleared instead. Otherwise hints stay out of the status bar.
  if (event->type() == QEvent::StatusTip) {
    if (settings_.appMode & ovsettings::AppMode::kStatusBarHelp) {
      const bool overImage = view_->viewport()->underMouse();
      panels_[0]->setText(overImage ? QString() : static_cast<QStatusTipEvent*>(event)->tip());
    }
    return true;
  }
  return QMainWindow::event(event);
}

void ViewerWindow::closeEvent(QCloseEvent* event) {
  if (!loader_->mayCloseProgram()) {
    event->ignore();
    return;
  }
  saveMainFormBounds(store_, normalGeometry(), isMaximized());
  event->accept();
}

bool ViewerWindow::eventFilter(QObject* watched, QEvent* event) {
  // The window sees its keys before its controls, also while a load keeps the queue running.
  // Only a key's first delivery counts (to the focus widget, or the window when nothing has
  // the focus), not the passes up through the parents, nor keys meant for other windows.
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    auto* widget = qobject_cast<QWidget*>(watched);
    QWidget* focus = QApplication::focusWidget();
    const bool first =
        widget && widget->window() == this && (focus ? widget == focus : widget == this);
    if (first && key == Qt::Key_Escape) onEscape();
    if (first && key == Qt::Key_Space && onSpace(focus)) return true;
  }
  return QMainWindow::eventFilter(watched, event);
}

bool ViewerWindow::onSpace(const QWidget* focus) {
  // Typing goes on in text boxes; elsewhere Space opens the full screen view, when no mouse
  // tool is on.
  if (qobject_cast<const QLineEdit*>(focus) || mode_ != ovdocs::kModeNormal) return false;
  QAction* fullScreen = commands_->action("act_view_full_screen_");
  if (!commands_->isAvailable(fullScreen) || !fullScreen->isEnabled()) return false;
  fullScreen->trigger();
  return true;
}

void ViewerWindow::onEscape() {
  escape_ = true;
  // Quick exit: the close request with its save questions. Closing only hides the window, so
  // a load under way (cancelled by this same key) ends normally first.
  if (settings_.appMode & ovsettings::AppMode::kQuickEscape)
    QMetaObject::invokeMethod(
        this, [this] { close(); }, Qt::QueuedConnection);
}

}  // namespace ovshell
