/*
 * Builds the About text from the file version, asks whether to visit the home page, and opens the
 * chosen maker page in the desktop's default browser.
 */
#include "shell/about_box.h"

#include <QDesktopServices>

#include "platform/message_boxes.h"
#include "shell/version.h"

namespace ovshell {

QUrl makerPageUrl(MakerPage page) {
  // Any tag other than the update page gets the home page, including a value outside the enum.
  return QUrl(page == kUpdatePage ? QStringLiteral("https://orvix-viewer.example/update")
                                  : QStringLiteral("https://orvix-viewer.example/"));
}

bool openMakerPage(MakerPage page) { return QDesktopServices::openUrl(makerPageUrl(page)); }

bool showAboutBox() {
  using Boxes = ovplatform::MessageBoxes;
  // Lines are separated by carriage returns, and the version constant is taken as Latin-1 text.
  const QString text = QStringLiteral(
                           "Orvix Viewer 3\rVersion %1\r\r"
                           "Views, converts and touches up pictures of many file types.\r\r"
                           "Visit the Vorn home page now?")
                           .arg(QString::fromLatin1(kFileVersion));
  // Only an explicit Yes counts; No, or any other way of closing the box, gives false and opens
  // nothing.
  return ovplatform::ask(Boxes::Icon::kProgram, QStringLiteral("About Orvix Viewer 3"), text,
                         Boxes::Buttons::kYesNo, true) == Boxes::Answer::kYes;
}

void aboutCommand() {
  if (showAboutBox()) openMakerPage(kHomePage);
}

}  // namespace ovshell
