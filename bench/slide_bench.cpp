// A slide show's next slide: a 24 MP photo becomes a 1920 x 1080 slide. With the slide
// prepared ahead on the helper thread (SlidePreparer: decoded, placed, its screen-size
// picture rendered while the previous slide is on view), the time from the slide's interval
// to its first transition frame: take, both pictures rendered at the client size, the first
// frame composed. Beside it the same without preparing (decode, place, render at the
// interval) and libjpeg-turbo's decode of the photo alone (tjDecompress2), which any show
// without decoding ahead would wait for. Budget: 20 ms. The best of several rounds counts.
//
// usage: slide_bench CORPUS_DIR
#include <turbojpeg.h>

#include <QCoreApplication>
#include <QString>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "ovengine/ovengine.h"
#include "show/slide_placement.h"
#include "show/slide_preparer.h"

namespace {

constexpr int kW = 1920, kH = 1080, kRounds = 5;
using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

// What the transition does first: both pictures at the client size, then frame 1.
void firstFrame(OV_IMAGE old_image, OV_IMAGE new_image) {
  static std::vector<uint32_t> from(kW * kH), to(kW * kH), out(kW * kH);
  const OV_RECT all{0, 0, kW, kH};
  OV_display_render(old_image, &all, from.data(), kW * 4);
  OV_display_render(new_image, &all, to.data(), kW * 4);
  OV_wipe_frame(0, 6, from.data(), to.data(), kW, kH, kW * 4, 1 / 30.0, 1, out.data());
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const std::string corpus = argc > 1 ? argv[1] : "bench/corpus";
  const QString photo = QString::fromStdString(corpus + "/big/photo_6000x4000.jpg");
  OV_IMAGE shown = 0;
  if (IG_load_file(photo.toUtf8().constData(), &shown) != 0) {
    std::fprintf(stderr, "no corpus photo %s\n", photo.toUtf8().constData());
    return 1;
  }
  const OV_RECT shownRect = ovshow::wipeTargetRect(QSize(6000, 4000), QSize(kW, kH));
  IG_device_rect_set(shown, &shownRect);

  double prepared = 1e9, unprepared = 1e9, turbo = 1e9;
  ovshow::SlidePreparer preparer;
  for (int round = 0; round < kRounds; ++round) {
    preparer.prepare(photo, QSize(kW, kH));
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));  // the slide's delay
    auto t = Clock::now();
    const OV_IMAGE next = preparer.take(photo, QSize(kW, kH));
    firstFrame(shown, next);
    prepared = std::min(prepared, msSince(t));
    IG_image_delete(next);

    t = Clock::now();
    OV_IMAGE loaded = 0;
    IG_load_file(photo.toUtf8().constData(), &loaded);
    IG_device_rect_set(loaded, &shownRect);
    firstFrame(shown, loaded);
    unprepared = std::min(unprepared, msSince(t));
    IG_image_delete(loaded);

    std::ifstream file(photo.toStdString(), std::ios::binary);
    const std::vector<unsigned char> jpeg((std::istreambuf_iterator<char>(file)), {});
    tjhandle tj = tjInitDecompress();
    std::vector<unsigned char> rgb(size_t{6000} * 4000 * 3);
    t = Clock::now();
    tjDecompress2(tj, jpeg.data(), jpeg.size(), rgb.data(), 6000, 0, 4000, TJPF_BGR, 0);
    turbo = std::min(turbo, msSince(t));
    tjDestroy(tj);
  }
  std::printf("24 MP slide at its interval, prepared ahead: %.1f ms (budget 20 ms)\n", prepared);
  std::printf("the same decoded at the interval:           %.1f ms\n", unprepared);
  std::printf("tjDecompress2 of the photo alone:           %.1f ms\n", turbo);
  std::printf("prepared / tjDecompress2 = %.3f\n", prepared / turbo);
  IG_image_delete(shown);
  return 0;
}
