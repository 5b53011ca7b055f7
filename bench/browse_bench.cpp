// Browsing as a user feels it, in the real main window (offscreen, fresh settings):
//  - a folder of 10,000 pictures chosen, then "Next": until the list has its entries and
//    until the first picture is painted; beside it, QFileSystemModel listing the same folder;
//  - "Next" and "Prev" through 24 MP JPEG photos at one key a second: from the key to the
//    painted picture, against tjDecompress2 of the same file in the same run;
//  - a file added to the folder by another program: until the list shows it.
//
// usage: browse_bench CORPUS_DIR   (after make_browse_folders.sh)
#include <turbojpeg.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileSystemModel>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "documents/image_view.h"
#include "files/explorer.h"
#include "offscreen_window.h"

namespace {

// Runs the event loop until `done`; the milliseconds it took, -1 after 30 s.
double waitFor(const std::function<bool()>& done, const QElapsedTimer& since) {
  while (!done()) {
    if (since.elapsed() > 30000) return -1;
    QApplication::processEvents(QEventLoop::AllEvents, 1);
  }
  return since.nsecsElapsed() / 1e6;
}

void idle(int ms) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 5);
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

double tjDecodeMs(const QString& file) {
  QFile in(file);
  if (!in.open(QIODevice::ReadOnly)) return -1;
  const QByteArray data = in.readAll();
  tjhandle tj = tjInitDecompress();
  int w = 0, h = 0, sub = 0, space = 0;
  auto* bytes = reinterpret_cast<const unsigned char*>(data.constData());
  tjDecompressHeader3(tj, bytes, data.size(), &w, &h, &sub, &space);
  std::vector<unsigned char> pixels(size_t(w) * h * 3);
  double best = 1e9;
  for (int i = 0; i < 5; ++i) {
    QElapsedTimer t;
    t.start();
    tjDecompress2(tj, bytes, data.size(), pixels.data(), w, 0, h, TJPF_BGR, 0);
    best = std::min(best, t.nsecsElapsed() / 1e6);
  }
  tjDestroy(tj);
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: browse_bench CORPUS_DIR\n");
    return 2;
  }
  const QString corpus = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
  const QString many = corpus + "/browse10k";
  const QString photos = corpus + "/browse24";
  if (!QFile::exists(many + "/img10000.jpg") || !QFile::exists(photos + "/photo8.jpg")) {
    std::fprintf(stderr, "run bench/make_browse_folders.sh first\n");
    return 1;
  }
  QTemporaryDir home;
  useFreshOffscreenSettings(home);
  QApplication app(argc, argv);

  OffscreenWindow offscreen;
  ovshell::ViewerWindow& window = offscreen.window;
  ovfiles::Explorer& explorer = window.explorer()->explorer();
  bool painted = false;
  QObject::connect(window.view(), &ovdocs::ImageView::imagePainted, [&] { painted = true; });
  idle(300);

  // 10,000 pictures: the folder chosen, then "Next".
  std::vector<double> listed, first, qtListed;
  for (int round = 0; round < 5; ++round) {
    window.showFolder(home.path());
    idle(100);
    window.slots().clearSlot(0);
    painted = false;
    QElapsedTimer since;
    since.start();
    window.showFolder(many);
    listed.push_back(waitFor([&] { return !explorer.model().loading(); }, since));
    explorer.NextFile();
    first.push_back(waitFor([&] { return painted; }, since));

    QFileSystemModel model;
    model.setNameFilters({"*.jpg"});
    model.setNameFilterDisables(false);
    QElapsedTimer qt;
    qt.start();
    const QModelIndex root = model.setRootPath(many);
    qtListed.push_back(waitFor([&] { return model.rowCount(root) >= 10000; }, qt));
  }
  std::printf("browse 10,000 pictures: list %.1f ms, first picture painted %.1f ms (median of 5); "
              "QFileSystemModel lists them in %.1f ms (ratio %.2f)\n",
              median(listed), median(first), median(qtListed), median(listed) / median(qtListed));

  // "Next" and "Prev" at one key a second through 24 MP photos.
  window.showFolder(photos);
  waitFor([&] { return !explorer.model().loading(); }, QElapsedTimer());
  painted = false;
  explorer.NextFile();
  QElapsedTimer start;
  start.start();
  waitFor([&] { return painted; }, start);
  std::vector<double> steps;
  for (int i = 0; i < 12; ++i) {
    idle(1000);
    painted = false;
    QElapsedTimer key;
    key.start();
    i < 6 ? explorer.NextFile() : explorer.PreviousFile();
    steps.push_back(waitFor([&] { return painted; }, key));
  }
  const double tj = tjDecodeMs(photos + "/photo1.jpg");
  std::printf("next/prev 24 MP at one key a second: median %.1f ms, worst %.1f ms from key to "
              "painted picture; tjDecompress2 of the file %.1f ms (ratio %.2f)\n",
              median(steps), *std::max_element(steps.begin(), steps.end()), tj,
              median(steps) / tj);

  // A file added by another program.
  window.showFolder(many);
  waitFor([&] { return !explorer.model().loading(); }, QElapsedTimer());
  std::vector<double> seen;
  for (int i = 0; i < 5; ++i) {
    const QString added = QStringLiteral("%1/added%2.jpg").arg(many).arg(i);
    QElapsedTimer since;
    since.start();
    QFile::link(many + "/img00001.jpg", added);  // a symbolic link is enough for the listing
    seen.push_back(waitFor([&] { return explorer.model().rowOf(QFileInfo(added).fileName()) >= 0; },
                           since));
    QFile::remove(added);
    waitFor([&] { return explorer.model().rowOf(QFileInfo(added).fileName()) < 0; }, since);
  }
  std::printf("a picture added on disk shows in the list after %.1f ms (median of 5)\n",
              median(seen));
  return 0;
}
