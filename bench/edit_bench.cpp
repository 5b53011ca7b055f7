// Editing as a user feels it, in the real main window (offscreen, fresh settings) on the 24 MP
// corpus photo:
//  - each edit command from its trigger to the repainted view, against the same engine call
//    alone on a copy of the picture in the same run (both best of 5); the window may add 30 ms;
//  - Undo and Redo from the trigger to the repainted view (best of 5, at most 30 ms each);
//  - the memory a slot holding the picture and its one undo level takes at rest, over the
//    picture's pixel bytes (at most 2.05);
//  - Pixel Fix 10 x 10: whether the status bar shows its progress, and the longest time the
//    event queue did not run meanwhile (under 100 ms).
//
// usage: edit_bench CORPUS_DIR
#include <malloc.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "commands/command_set.h"
#include "documents/image_view.h"
#include "edit/edit_commands.h"
#include "edit/edit_operations.h"
#include "ovengine/ovengine.h"
#include "offscreen_window.h"

namespace {

using ovcommands::CommandId;
using Call = std::function<OV_ERRCOUNT(OV_IMAGE)>;

double msSince(const QElapsedTimer& t) { return t.nsecsElapsed() / 1e6; }

// A field of /proc/self/smaps_rollup in bytes.
double rollup(const char* field) {
  std::ifstream rollup("/proc/self/smaps_rollup");
  const std::string key = std::string(field) + ":";
  for (std::string line; std::getline(rollup, line);)
    if (line.rfind(key, 0) == 0) return std::stod(line.substr(key.size())) * 1024.0;
  return 0;
}

// Anonymous memory in use, in bytes: resident anonymous pages (the heap and the pixel blocks,
// not the code of libraries that the first load pages in) less those given back lazily,
// which the kernel takes whenever it needs memory. Freed memory is given back first.
double memoryInUse() {
  malloc_trim(0);
  return rollup("Anonymous") - rollup("LazyFree");
}

// Lets the window's queue run for `ms` milliseconds: the program at rest.
void rest(int ms) {
  QElapsedTimer waited;
  waited.start();
  while (waited.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Runs per measurement; the best one counts, on both sides of a comparison.
constexpr int kRuns = 5;

// One run of the engine call alone on a copy of `picture`, the copy not counted.
double engineMs(OV_IMAGE picture, const Call& call) {
  OV_IMAGE copy = 0;
  IG_image_duplicate(picture, &copy);
  QElapsedTimer t;
  t.start();
  call(copy);
  const double ms = msSince(t);
  IG_image_delete(copy);
  return ms;
}

struct Row {
  const char* name;
  std::function<void(ovshell::ViewerWindow&)> run;  // through the window, as the command does
  Call engine;                                      // the same engine call
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: edit_bench CORPUS_DIR\n");
    return 2;
  }
  const QString photo = QDir(QString::fromLocal8Bit(argv[1])).absoluteFilePath("big/photo_6000x4000.jpg");
  if (!QFile::exists(photo)) {
    std::fprintf(stderr, "run bench/make_corpus.sh first\n");
    return 1;
  }
  QTemporaryDir home;
  useFreshOffscreenSettings(home);
  QApplication app(argc, argv);
  OffscreenWindow offscreen;
  ovshell::ViewerWindow& window = offscreen.window;
  QApplication::processEvents();

  if (!window.openFile(photo)) return 1;
  window.view()->viewport()->repaint();
  const double pixelBytes = double(window.slots()[0].info.imageSize);
  QWidget* viewport = window.view()->viewport();
  const auto trigger = [&](CommandId id) { window.commands()->action(id)->trigger(); };
  // From the command to the repainted view.
  const auto timed = [&](const std::function<void()>& command) {
    QElapsedTimer t;
    t.start();
    command();
    viewport->repaint();
    return msSince(t);
  };
  const auto edit = [](ovedit::EditOperation op) {
    return [op](ovshell::ViewerWindow& w) { w.editCommands()->runEdit(op); };
  };
  const auto command = [&](CommandId id) { return [&trigger, id](ovshell::ViewerWindow&) { trigger(id); }; };

  const Row rows[] = {
      {"90° Clockwise", command(CommandId::act_image_rotate_90_cw),
       [](OV_IMAGE i) { return IG_IP_rotate_multiple_90(i, 1); }},
      {"Horizontal Mirror", command(CommandId::act_image_mirror_horiz),
       [](OV_IMAGE i) { return IG_IP_flip(i, 0); }},
      {"Swap Red Blue", command(CommandId::act_image_color_swap_r_b),
       [](OV_IMAGE i) { return IG_IP_swap_red_blue(i); }},
      {"Invert", command(CommandId::acT_image_color_invert),
       [](OV_IMAGE i) { return IG_IP_contrast_invert(i, nullptr, 1); }},
      {"Auto Equalize Contrast", command(CommandId::act_image_process_contrast_equalize),
       [](OV_IMAGE i) { return IG_IP_contrast_equalize(i, nullptr, 1); }},
      {"Orvix Fix", command(CommandId::act_image_ip_orvix_fix),
       [](OV_IMAGE i) { return IG_IP_contrast_stretch(i, nullptr, 1); }},
      {"Contrast Brightness", edit(ovedit::toneOperation(false, {1.4, 20, 1}, 24)),
       [](OV_IMAGE i) { return IG_IP_contrast_adjust(i, nullptr, 1, 1.4, 20); }},
      {"Gamma", edit(ovedit::toneOperation(true, {1, 0, 1.8}, 24)),
       [](OV_IMAGE i) { return IG_IP_contrast_gamma(i, nullptr, 1, 1.8); }},
      {"Smooth 1", edit(ovedit::factorOperation(false, 1)),
       [](OV_IMAGE i) { return IG_IP_smooth(i, nullptr, 1); }},
      {"Sharpen 2", edit(ovedit::factorOperation(true, 2)),
       [](OV_IMAGE i) { return IG_IP_sharpen(i, nullptr, 2); }},
      {"Blur 3x3", edit(ovedit::effectOperation({.page = ovedit::EffectPage::kBlur})),
       [](OV_IMAGE i) { return IG_FX_blur(i, nullptr, 0); }},
      {"Posterize", edit(ovedit::effectOperation({.page = ovedit::EffectPage::kPosterize})),
       [](OV_IMAGE i) { return IG_FX_posterize(i, nullptr, 15, 7); }},
      {"Add Noise", edit(ovedit::noiseOperation({})),
       [](OV_IMAGE i) { return IG_FX_noise(i, nullptr, 1, 64, 100, 1.0, 7); }},
  };
  std::printf("%-24s %10s %10s %8s %8s %8s\n", "command (24 MP)", "window ms", "engine ms",
              "added", "undo ms", "redo ms");
  double worstAdded = -1e9, worstUndo = 0;
  for (const Row& row : rows) {
    // The engine call and the command take turns, so that both meet the machine in the same
    // state; the best run of each counts. A command run is the edit, Undo, Redo, and Undo
    // back to the photo.
    double engine = 1e9, windowMs = 1e9, undo = 1e9, redo = 1e9;
    for (int i = 0; i < kRuns; ++i) {
      engine = std::min(engine, engineMs(window.slots()[0].image, row.engine));
      windowMs = std::min(windowMs, timed([&] { row.run(window); }));
      undo = std::min(undo, timed([&] { trigger(CommandId::act_edit_undo); }));
      redo = std::min(redo, timed([&] { trigger(CommandId::act_edit_redo); }));
      timed([&] { trigger(CommandId::act_edit_undo); });
    }
    worstAdded = std::max(worstAdded, windowMs - engine);
    worstUndo = std::max({worstUndo, undo, redo});
    std::printf("%-24s %10.1f %10.1f %+8.1f %8.1f %8.1f\n", row.name, windowMs, engine,
                windowMs - engine, undo, redo);
  }
  std::printf("window over engine: at most %+.1f ms (limit +30); Undo/Redo at most %.1f ms "
              "(limit 30)\n", worstAdded, worstUndo);

  // The slot with its picture and one undo level at rest, against the same slot holding a
  // small picture without undo: every other memory the run took is in both.
  trigger(CommandId::act_image_mirror_vert);
  viewport->repaint();
  rest(1500);
  const double held = memoryInUse();
  const double lazy = rollup("LazyFree");
  // Alone in its folder, so that no neighbour is loaded ahead.
  const QString small = QDir(home.path()).absoluteFilePath("small.png");
  QImage(64, 64, QImage::Format_RGB888).save(small);
  if (!window.openFile(small)) return 1;
  viewport->repaint();
  rest(1500);
  const double cost = held - memoryInUse() + double(window.slots()[0].info.imageSize);
  std::printf("picture and undo level at rest: %.1f MB for %.1f MB of pixels: %.2f x (limit 2.05); "
              "%.1f MB more given back lazily\n",
              cost / 1e6, pixelBytes / 1e6, cost / pixelBytes, lazy / 1e6);
  if (!window.openFile(photo)) return 1;

  // A long filter: the queue keeps running and the progress bar shows.
  auto* bar = window.findChild<QProgressBar*>();
  bool progressSeen = false;
  qint64 longestGap = 0;
  QElapsedTimer sinceTick;
  QTimer tick;
  tick.setInterval(5);
  QObject::connect(&tick, &QTimer::timeout, [&] {
    longestGap = std::max(longestGap, sinceTick.restart());
    if (bar && bar->isVisible() && bar->value() > 0) progressSeen = true;
  });
  sinceTick.start();
  tick.start();
  QElapsedTimer filter;
  filter.start();
  window.editCommands()->runEdit(ovedit::pixelFixOperation({10, 10}));
  const double filterMs = msSince(filter);
  longestGap = std::max(longestGap, sinceTick.elapsed());
  tick.stop();
  std::printf("Pixel Fix 10 x 10: %.0f ms, progress in the status bar: %s, longest gap between "
              "queue runs %lld ms (limit 100)\n",
              filterMs, progressSeen ? "yes" : "no", static_cast<long long>(longestGap));
  return 0;
}
