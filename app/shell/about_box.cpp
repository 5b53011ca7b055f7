#include "shell/about_box.h"

#include <QDesktopServices>
#include <QMessageBox>

#include "shell/version.h"

namespace ovshell {

QUrl makerPageUrl(MakerPage page) {
  return QUrl(page == kUpdatePage ? QStringLiteral("https://orvix-viewer.example/update")
                                  : QStringLiteral("https://orvix-viewer.example/"));
}

bool openMakerPage(MakerPage page) { return QDesktopServices::openUrl(makerPageUrl(page)); }

bool showAboutBox(QWidget* parent) {
  QMessageBox box(QMessageBox::Information, QStringLiteral("About Orvix Viewer 3"),
                  QStringLiteral("Orvix Viewer 3\nVersion %1\n\n"
                                 "Views, converts and touches up pictures of many file types.\n\n"
                                 "Visit the Vorn home page now?")
                      .arg(QString::fromLatin1(kFileVersion)),
                  QMessageBox::Yes | QMessageBox::No, parent);
  box.setObjectName(QStringLiteral("AboutBox"));
  box.setDefaultButton(QMessageBox::No);
  return box.exec() == QMessageBox::Yes;
}

void aboutCommand(QWidget* parent) {
  if (showAboutBox(parent)) openMakerPage(kHomePage);
}

}  // namespace ovshell
