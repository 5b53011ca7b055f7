// How long the window goes without handling events while a 24 MP photo is saved: the save
// runs beside the window's thread, whose event loop keeps ticking; the longest pause between
// two ticks is what a user would feel as a freeze. Printed with the save's own time.
//
// usage: save_gap_bench CORPUS_DIR
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

#include "convert/image_saver.h"
#include "convert/save_runner.h"
#include "documents/image_slots.h"
#include "ovengine/ovengine.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: save_gap_bench CORPUS_DIR\n");
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const QString photo = QString::fromLocal8Bit(argv[1]) + "/big/photo_6000x4000.jpg";
  OV_IMAGE image = 0;
  if (IG_load_file(QFile::encodeName(photo).constData(), &image) != 0) {
    std::fprintf(stderr, "cannot load %s\n", qPrintable(photo));
    return 1;
  }
  ovdocs::ImageSlots slots;
  ovdocs::TIMAGEINFO info;
  info.fileName = photo;
  slots.install(0, image, info);
  ovconvert::SaveRunner runner;
  ovconvert::SaveHooks hooks;
  hooks.askJpegQuality = [](ovconvert::JpegCopy&) { return true; };
  hooks.run = [&runner](const std::function<bool()>& work) { return runner.run(work); };
  ovconvert::ImageSaver saver(slots, hooks);
  IG_save_JPEG_quality_set(75);

  QTemporaryDir out;
  const struct {
    const char* name;
    int format;
  } saves[] = {{"jpeg_q75", IG_FORMAT_JPG}, {"png", IG_FORMAT_PNG}, {"tiff_lzw", -1}};
  for (const auto& s : saves) {
    const QString file = out.filePath(QString::fromLatin1(s.name));
    QElapsedTimer took;
    took.start();
    const bool ok = s.format < 0
                        ? saver.SaveWithFormat(file, 0, IG_SAVE_CODE(IG_FORMAT_TIF, IG_COMPRESSION_LZW))
                        : saver.SaveWithFormat(file, 0, s.format);
    std::printf("save_gap %-9s %s: save %5lld ms, longest event-loop gap %3lld ms\n", s.name,
                ok ? "ok    " : "FAILED", static_cast<long long>(took.elapsed()),
                static_cast<long long>(runner.longestGap()));
  }
  return 0;
}
