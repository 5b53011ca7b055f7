/*
 * Finds help pages by file name in folder_ and shows them in one help window. The window is a text
 * browser with Contents, Back and Forward buttons. It is built on the first successful show and
 * reused afterwards. window_ is a QPointer, so it turns null if the window is destroyed elsewhere,
 * and the next show builds a new one. Every show path checks that the page file exists before
 * building or changing anything.
 */
#include "shell/help_system.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "platform/data_folder.h"

namespace ovshell {
namespace {

const QString kContents = QStringLiteral("index.html");

}  // namespace

HelpSystem::HelpSystem(QString folder, QWidget* owner)
    : folder_(std::move(folder)), owner_(owner) {}

HelpSystem::~HelpSystem() {
  // Deleting through a null QPointer does nothing; the browser and buttons go with the window they
  // are laid out in.
  delete window_.data();
}

QString HelpSystem::defaultFolder() {
  return QDir(ovplatform::readOnlyDataFolder()).filePath("help");
}

bool HelpSystem::exists() const {
  // Only the contents page is checked; other pages may still be missing.
  return QFileInfo(QDir(folder_).filePath(kContents)).isFile();
}

bool HelpSystem::showContents() {
  return show(kContents);
}

bool HelpSystem::showContext(int context) {
  // For example, context 12 shows "ctx12.html".
  return show(QStringLiteral("ctx%1.html").arg(context));
}

void HelpSystem::close() {
  if (window_) window_->close();
}

QTextBrowser* HelpSystem::browser() const {
  // A closed window is only hidden, so the window's visibility, not just its existence, decides
  // the result.
  return window_ && window_->isVisible() ? browser_ : nullptr;
}

bool HelpSystem::show(const QString& page) {
  const QString file = QDir(folder_).filePath(page);
  // A missing page returns false before any window is built or changed.
  if (!QFileInfo(file).isFile()) return false;
  if (!window_) {
    // Qt::Window gives a separate top-level window, while owner_ as parent still deletes it along
    // with itself.
    window_ = new QWidget(owner_, Qt::Window);
    window_->setObjectName(QStringLiteral("HelpWindow"));
    window_->setWindowTitle(QStringLiteral("Orvix Viewer 3 Help"));
    window_->resize(640, 520);
    browser_ = new QTextBrowser;
    // Links to the web open in the browser; the pages' own links stay in this window.
    browser_->setOpenExternalLinks(true);
    // The search path lets the pages' relative links and images resolve inside folder_.
    browser_->setSearchPaths({folder_});
    auto* contents = new QPushButton(QStringLiteral("&Contents"));
    auto* back = new QPushButton(QStringLiteral("&Back"));
    auto* forward = new QPushButton(QStringLiteral("&Forward"));
    // Back and Forward start disabled; the browser's history signals enable them as pages are
    // visited.
    back->setEnabled(false);
    forward->setEnabled(false);
    // Contents goes through showContents, so a missing index.html leaves the current page as it
    // is.
    QObject::connect(contents, &QPushButton::clicked, browser_, [this] { showContents(); });
    QObject::connect(back, &QPushButton::clicked, browser_, &QTextBrowser::backward);
    QObject::connect(forward, &QPushButton::clicked, browser_, &QTextBrowser::forward);
    QObject::connect(browser_, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
    QObject::connect(browser_, &QTextBrowser::forwardAvailable, forward, &QPushButton::setEnabled);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(contents);
    buttons->addWidget(back);
    buttons->addWidget(forward);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(window_);
    layout->addLayout(buttons);
    layout->addWidget(browser_);
  }
  // The page is set on every call, even when the window is already open, and then brought to the
  // front.
  browser_->setSource(QUrl::fromLocalFile(file));
  window_->show();
  window_->raise();
  window_->activateWindow();
  return true;
}

}  // namespace ovshell
