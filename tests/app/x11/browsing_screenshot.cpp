// Browsing on a real X server: a folder of pictures with a subfolder and descriptions, the
// folder tree open above the details list, the filter box and address box, and a described
// picture with its description as the title. The screen is kept in the artifact file.
//
// usage: app_x11_browsing SAMPLES OUTPUT.png   (run under xvfb-run)
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QScreen>
#include <QTemporaryDir>
#include <QTreeView>
#include <cstdio>

#include "documents/image_view.h"
#include "files/default_filters_dialog.h"
#include "files/shell_tree.h"
#include "platform/qt_host.h"
#include "settings/app_mode.h"
#include "settings/explorer_layout_record.h"
#include "settings/file_type_switches.h"
#include "settings/reg_store.h"
#include "documents/title_line.h"
#include "shell/viewer_window.h"
#include "x11_program.h"

namespace {

int fail(const char* why) { return ovx11::fail("app_x11_browsing", why); }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return fail("usage: app_x11_browsing SAMPLES OUTPUT.png");
  QTemporaryDir home;
  ovx11::useHome(home);
  QApplication app(argc, argv);
  if (!ovx11::onXServer()) return fail("not on an X server");

  // A folder of pictures as a user keeps them.
  const QString folder = home.path() + QStringLiteral("/Pictures/Holiday 2026");
  QDir().mkpath(folder + QStringLiteral("/Beach"));
  QDir().mkpath(folder + QStringLiteral("/Mountains"));
  const QDir samples(QString::fromLocal8Bit(argv[1]));
  for (const QString& name : samples.entryList(QDir::Files))
    QFile::copy(samples.filePath(name), QDir(folder).filePath(name));
  QFile descriptions(QDir(folder).filePath(QStringLiteral("descript.ion")));
  if (!descriptions.open(QIODevice::WriteOnly)) return fail("cannot write the descriptions");
  descriptions.write("meadow.jpg Meadow above the village, early summer\r\n");
  descriptions.close();

  ovsettings::RegStore store;
  // The tree shown with folders in the list, the details view, a wider explorer.
  ovsettings::ExplorerLayoutRecord layout = ovsettings::defaultExplorerLayout(200);
  layout.explorerWidth = 440;
  layout.treeStyleTag = 0x3;
  layout.treeSplitter = 190;
  layout.listViewStyle = 3;
  layout.infoSplitter = 470;
  ovsettings::saveExplorerLayout(store, layout);

  ovplatform::QtHost host;
  ovdocs::LoadSettings settings;
  settings.appMode = ovsettings::AppMode::load(store);
  ovshell::ViewerWindow window(host, store, settings);
  window.setGeometry(QGuiApplication::primaryScreen()->geometry());
  window.show();
  bool painted = false;
  QObject::connect(window.view(), &ovdocs::ImageView::imagePainted, [&] { painted = true; });
  window.showFolder(folder);
  if (!window.openFile(QDir(folder).filePath(QStringLiteral("meadow.jpg"))))
    return fail("the picture did not open");
  QElapsedTimer waited;
  waited.start();
  while (!painted && waited.elapsed() < 10000) QApplication::processEvents(QEventLoop::AllEvents, 50);
  ovx11::settle(900);
  if (!painted) return fail("the picture was never painted");

  ovfiles::Explorer& explorer = window.explorer()->explorer();
  if (explorer.tree()->height() < ovfiles::Explorer::kTreeMinimum) return fail("the tree is closed");
  if (explorer.tree()->currentFolder() != folder ||
      !explorer.tree()->viewport()->rect().contains(
          explorer.tree()->visualRect(explorer.tree()->currentIndex())))
    return fail("the tree does not show the folder");
  if (window.titleLine()->text() != QLatin1String("Meadow above the village, early summer"))
    return fail("the title is not the picture's description");

  const QImage shot = window.screen()->grabWindow(0).toImage();
  QDir().mkpath(QFileInfo(QString::fromLocal8Bit(argv[2])).absolutePath());
  if (!shot.save(QString::fromLocal8Bit(argv[2]))) return fail("cannot write the screenshot");
  std::printf("browsing screenshot %dx%d, %d entries listed\n", shot.width(), shot.height(),
              explorer.list()->count());

  // The "..." button's check list, beside it.
  ovfiles::DefaultFiltersDialog filters(ovsettings::FileTypeSwitches::load(store), &window);
  filters.show();
  ovx11::settle(500);
  const QString dialogShot =
      QFileInfo(QString::fromLocal8Bit(argv[2])).absolutePath() + "/default_file_filters.png";
  if (!filters.grab().save(dialogShot)) return fail("cannot write the dialog's screenshot");
  return 0;
}
