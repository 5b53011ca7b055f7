// Real batches over a folder of small pictures: what is written, what the log says, and
// what happens to bad files, name clashes, aborts and unusable destinations.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "batch/batch_runner.h"
#include "batch/choice_rules.h"
#include "batch/source_files.h"
#include "batch/target_formats.h"
#include "temp_dir.h"
#include "test_images.h"

namespace ovbatch {
namespace {

namespace fs = std::filesystem;
using ovtest::ScopedImage;

// Returns the whole file as one string, for searching batch logs.
std::string readText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The names are sorted because directory_iterator gives no fixed order.
std::vector<std::string> namesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// A failed ASSERT here ends only this helper. The calling test goes on.
void save(OV_IMAGE image, const std::string& path, int code) {
  ASSERT_EQ(IG_save_file(image, path.c_str(), code), 0) << path;
}

// Ten sources of depths 1, 4, 8 and 24, a three-page TIFF and two broken files.
class BatchRun : public ::testing::Test {
 protected:
  // The sources are seven 40 by 30 pictures and pages.tif, whose three pages are written through
  // one descriptor. broken.jpg is the first third of a24.jpg, and empty.png has no bytes.
  // expandSources must list all ten from the folder.
  void SetUp() override {
    const std::string& d = src_.path();
    ScopedImage one(ovtest::makeImage(40, 30, 1)), four(ovtest::makeImage(40, 30, 4)),
        eight(ovtest::makeImage(40, 30, 8)), rgb(ovtest::makeImage(40, 30, 24));
    save(one.get(), d + "/a1.bmp", IG_FORMAT_BMP);
    save(four.get(), d + "/a4.bmp", IG_FORMAT_BMP);
    save(eight.get(), d + "/a8.png", IG_FORMAT_PNG);
    save(rgb.get(), d + "/a24.jpg", IG_FORMAT_JPG);
    save(rgb.get(), d + "/b24.png", IG_FORMAT_PNG);
    save(eight.get(), d + "/c8.gif", IG_FORMAT_GIF);
    save(rgb.get(), d + "/d24.tga", IG_FORMAT_TGA);
    const int fd = ::open((d + "/pages.tif").c_str(), O_RDWR | O_CREAT, 0644);
    for (int page = 1; page <= 3; ++page) ASSERT_EQ(IG_save_FD(rgb.get(), fd, page, 0, 40), 0);
    ::close(fd);
    std::vector<uint8_t> jpeg = ovtest::readFile(d + "/a24.jpg");
    jpeg.resize(jpeg.size() / 3);
    ovtest::writeFile(d + "/broken.jpg", jpeg);
    ovtest::writeFile(d + "/empty.png", {});
    std::string error;
    sources_ = expandSources({d}, error);
    ASSERT_EQ(sources_.size(), 10u) << error;
  }

  // Only the destination is set, so every other option starts at its default.
  BatchOptions options(const std::string& dest) const {
    BatchOptions o;
    o.destination.folder = dest;
    return o;
  }

  // An empty source list means all ten from SetUp. runner_ points at the local runner only while
  // it runs, so AbortAt can reach it. It is cleared before the runner goes out of scope.
  BatchSummary run(const BatchOptions& o, int jobs = 2, BatchEvents* events = nullptr,
                   std::vector<std::string> sources = {}) {
    BatchRunner runner(o, sources.empty() ? sources_ : sources, src_.path());
    runner.setJobs(jobs);
    runner.setEvents(events);
    runner_ = &runner;
    EXPECT_EQ(runner.prepare(), StartProblem::kNone);
    const BatchSummary summary = runner.run();
    runner_ = nullptr;
    return summary;
  }

  // The log with the destination folder written as "{dest}".
  static std::string logOf(const BatchSummary& s, const std::string& dest) {
    std::string text = readText(s.logPath);
    // Every occurrence is replaced, so the expected log need not know the temporary path.
    for (size_t at; (at = text.find(dest)) != std::string::npos;) text.replace(at, dest.size(), "{dest}");
    return text;
  }

  ovtest::TempDir src_;
  ovtest::TempDir out_;
  std::vector<std::string> sources_;
  BatchRunner* runner_ = nullptr;
};

struct Facts {
  int format = 0, compression = 0, width = 0, height = 0, bits = 0;
};

// The format, compression, size and depth are what IG_info_get reports for the written file.
Facts factsOf(const std::string& path) {
  Facts f;
  OV_IMAGE_INFO info{};
  EXPECT_EQ(IG_info_get(path.c_str(), &f.format, &f.compression, &info), 0) << path;
  f.width = info.width, f.height = info.height, f.bits = info.bits_per_pixel;
  return f;
}

// Files appear in the order a1, a4, a8, a24, with a24 after a8. The 1- and 4-bit sources get a
// promotion line before their save, and pages.tif notes that only its first page is converted.
const char kPsdLog[] = R"({src}
 
 
a1.bmp load success
 Rotate 90°
 Rotate 90° Complete!
Format Color Promote to 8 bpp
{dest}/a1.psd save success
 
a4.bmp load success
 Rotate 90°
 Rotate 90° Complete!
Format Color Promote to 8 bpp
{dest}/a4.psd save success
 
a8.png load success
 Rotate 90°
 Rotate 90° Complete!
{dest}/a8.psd save success
 
a24.jpg load success
 Rotate 90°
 Rotate 90° Complete!
{dest}/a24.psd save success
 
b24.png load success
 Rotate 90°
 Rotate 90° Complete!
{dest}/b24.psd save success
 
Errors loading broken.jpg
  Invalid File Header
 
c8.gif load success
 Rotate 90°
 Rotate 90° Complete!
{dest}/c8.psd save success
 
d24.tga load success
 Rotate 90°
 Rotate 90° Complete!
{dest}/d24.psd save success
 
Errors loading empty.png
  Invalid File Header
 
pages.tif load success
Only page 1 of 3 converted
 Rotate 90°
 Rotate 90° Complete!
{dest}/pages.psd save success
 
8 files written, 2 failed
)";

// The same batch with one worker and with two must give the same log and the same bytes.
TEST_F(BatchRun, ToPsdWithRotation) {
  BatchOptions o = options(out_.file("one"));
  chooseFormat(o.format, 11);  // PSD
  o.rotation = Rotation::kRotate90;
  const BatchSummary one = run(o, 1);
  o.destination.folder = out_.file("two");
  const BatchSummary two = run(o, 2);

  std::string want = kPsdLog;
  // "{src}" is five characters long, so this swaps it for the source folder path.
  want.replace(0, 5, src_.path());
  EXPECT_EQ(logOf(one, out_.file("one")), want);
  EXPECT_EQ(logOf(two, out_.file("two")), want);  // the workers' order does not show
  EXPECT_EQ(one.written, 8);
  EXPECT_EQ(one.failed, 2);

  // PSD promotes 1- and 4-bit pictures to 8 bits. The 90 degree rotation turns 40x30 into 30x40.
  const std::map<std::string, int> depths = {{"a1", 8}, {"a4", 8}, {"a8", 8}, {"a24", 24}};
  for (const auto& [name, bits] : depths) {
    const Facts f = factsOf(out_.file("one/" + name + ".psd"));
    EXPECT_EQ(f.format, IG_FORMAT_PSD);
    EXPECT_EQ(f.width, 30);
    EXPECT_EQ(f.height, 40);
    EXPECT_EQ(f.bits, bits) << name;
  }
  for (const std::string& name : namesIn(out_.file("one"))) {
    // Logs are skipped because their names carry the time of each run.
    if (name.rfind("Batch(", 0) == 0) continue;
    EXPECT_EQ(ovtest::readFile(out_.file("one/" + name)), ovtest::readFile(out_.file("two/" + name)))
        << name;
  }
  // Sources untouched, no temporary files beside the outputs.
  EXPECT_EQ(src_.entries(), 10);
  // Only the folders "one" and "two".
  EXPECT_EQ(out_.entries(), 2);
  EXPECT_EQ(namesIn(out_.file("one")).size(), 9u);  // eight pictures and the log
}

// LZW forces 8 bits whatever the source depth, and 50 percent of 40x30 is 20x15. pages.tif is
// checked through its converted first page.
TEST_F(BatchRun, LzwTiffAtHalfSize) {
  BatchOptions o = options(out_.path());
  chooseFormat(o.format, kTiffIndex);
  chooseTiffCompression(o.format, IG_COMPRESSION_LZW);  // forces 8 bits
  o.resize.mode = ResizeMode::kPercent;
  o.resize.percent = 50;
  const BatchSummary s = run(o);
  EXPECT_EQ(s.written, 8);
  for (const char* name : {"a1", "a24", "c8", "pages"}) {
    const Facts f = factsOf(out_.file(std::string(name) + ".tif"));
    EXPECT_EQ(f.format, IG_FORMAT_TIF);
    EXPECT_EQ(f.compression, IG_COMPRESSION_LZW);
    EXPECT_EQ(f.width, 20);
    EXPECT_EQ(f.height, 15);
    EXPECT_EQ(f.bits, 8) << name;
  }
}

// A step that fails leaves nothing written for that file, and says why.
TEST_F(BatchRun, FailedStepsSaveNothing) {
  BatchOptions o = options(out_.path());
  o.crop.mode = CropMode::kLocationAndSize;
  o.crop.left = 35, o.crop.top = 0, o.crop.width = 100, o.crop.height = 10;  // past the edge
  // a24.jpg is 40 wide, so a 100-wide crop from 35 cannot fit.
  const BatchSummary s = run(o, 2, nullptr, {src_.file("a24.jpg")});
  EXPECT_EQ(s.written, 0);
  EXPECT_EQ(s.failed, 1);
  const std::string log = readText(s.logPath);
  EXPECT_NE(log.find("Errors cropping image:\n  "), std::string::npos) << log;
  EXPECT_NE(log.find("a24.jpg not saved: an earlier step failed"), std::string::npos) << log;
  EXPECT_EQ(out_.entries(), 1);  // the log alone

  // "Original Format" of a format the engine only reads is a logged save failure.
  BatchOptions gray = options(out_.file("gray"));
  gray.format.grayscale = true;
  const std::string text = "two lines\nof text\n";
  ovtest::writeFile(src_.file("note.txt"), {text.begin(), text.end()});
  const BatchSummary t = run(gray, 1, nullptr, {src_.file("note.txt")});
  EXPECT_EQ(t.failed, 1);
  // The log names the planned output and its extension after the grayscale step succeeded.
  EXPECT_NE(readText(t.logPath).find("Grayscale complete\nErrors saving \"" +
                                     out_.file("gray/note.txt") + "\"\nFile Ext.: .txt\n  "),
            std::string::npos) << readText(t.logPath);
  EXPECT_EQ(namesIn(out_.file("gray")).size(), 1u);

  // A source that vanished after it was listed is reported, and the run goes on.
  const BatchSummary gone = run(gray, 1, nullptr, {src_.file("gone.png"), src_.file("a8.png")});
  EXPECT_EQ(gone.written, 1);
  EXPECT_NE(readText(gone.logPath).find("Errors loading gone.png\n  Cannot open file for operation\n"),
            std::string::npos) << readText(gone.logPath);
}

// Two sources with one output name, files there before the run, and a name that appears
// while the run goes.
TEST_F(BatchRun, OutputNamesNeverClash) {
  // b24.png and b24.gif both map to b24.jpg, which already exists, as does a8.jpg. The plan must
  // give all three distinct names that avoid the old files.
  ovtest::writeFile(out_.file("b24.jpg"), {'o', 'l', 'd'});
  ovtest::writeFile(out_.file("a8.jpg"), {'o', 'l', 'd'});
  ScopedImage rgb(ovtest::makeImage(8, 8, 24));
  save(rgb.get(), src_.file("b24.gif"), IG_FORMAT_GIF);
  BatchOptions o = options(out_.path());
  chooseFormat(o.format, kJpegIndex);
  const std::vector<std::string> sources = {src_.file("b24.png"), src_.file("b24.gif"),
                                            src_.file("a8.png")};
  {
    BatchRunner runner(o, sources, src_.path());
    ASSERT_EQ(runner.prepare(), StartProblem::kNone);
    ASSERT_EQ(runner.plan().size(), 3u);
    // The first source takes "Copy of". The second takes "Copy (1) of", because the plan already
    // holds the first copy name.
    EXPECT_EQ(runner.plan()[0].output, out_.file("Copy of b24.jpg"));
    EXPECT_EQ(runner.plan()[1].output, out_.file("Copy (1) of b24.jpg"));
    EXPECT_EQ(runner.plan()[2].output, out_.file("Copy of a8.jpg"));
    runner.run();
  }
  // The runner is destroyed at the block's end. The file present before the run still holds its
  // old bytes.
  EXPECT_EQ(ovtest::readFile(out_.file("b24.jpg")), (std::vector<uint8_t>{'o', 'l', 'd'}));

  // Overwriting replaces what was there before the run, but the second source still takes a
  // name of its own.
  o.destination.overwrite = true;
  ::unlink(out_.file("a8.jpg").c_str());
  // With a8.jpg removed, its output is planned without overwrite, so a file written after
  // prepare() must survive.
  BatchRunner runner(o, sources, src_.path());
  ASSERT_EQ(runner.prepare(), StartProblem::kNone);
  // b24.jpg existed before the run, so with overwrite it is replaced. The second b24 source cannot
  // reuse that name and takes "Copy of".
  EXPECT_EQ(runner.plan()[0].output, out_.file("b24.jpg"));
  EXPECT_TRUE(runner.plan()[0].overwrite);
  EXPECT_EQ(runner.plan()[1].output, out_.file("Copy of b24.jpg"));
  // A file that appears after the plan is kept: the save of a8 fails instead of replacing it.
  ASSERT_EQ(runner.plan()[2].output, out_.file("a8.jpg"));
  ASSERT_FALSE(runner.plan()[2].overwrite);
  ovtest::writeFile(out_.file("a8.jpg"), {'n', 'e', 'w'});
  const BatchSummary s = runner.run();
  // Both b24 sources are written; a8 fails.
  EXPECT_EQ(s.written, 2);
  EXPECT_EQ(s.failed, 1);
  EXPECT_EQ(factsOf(out_.file("b24.jpg")).format, IG_FORMAT_JPG);
  EXPECT_EQ(ovtest::readFile(out_.file("a8.jpg")), (std::vector<uint8_t>{'n', 'e', 'w'}));
  const std::string log = readText(s.logPath);
  EXPECT_NE(log.find("Overwriting " + out_.file("b24.jpg") + "\n"), std::string::npos);
  EXPECT_NE(log.find("Errors saving \"" + out_.file("a8.jpg") + "\"\nFile Ext.: .jpg\n  The file exists and was kept\n"),
            std::string::npos) << log;
}

// An output that would replace a source is refused, also through a link.
TEST_F(BatchRun, SourcesAreNeverReplaced) {
  // The link in the destination carries the name the output would take, so a save through it would
  // write over the source.
  ASSERT_EQ(::symlink(src_.file("b24.png").c_str(), out_.file("b24.png").c_str()), 0);
  BatchOptions o = options(out_.path());
  o.format.grayscale = true;
  o.destination.overwrite = true;
  const std::vector<uint8_t> before = ovtest::readFile(src_.file("b24.png"));
  const BatchSummary s = run(o, 1, nullptr, {src_.file("b24.png")});
  EXPECT_EQ(s.failed, 1);
  EXPECT_EQ(ovtest::readFile(src_.file("b24.png")), before);
  EXPECT_NE(readText(s.logPath).find(out_.file("b24.png") + " not saved: it would replace a source file"),
            std::string::npos);
}

// Each case writes BMP into its own folder. With keepLowerDepths, pictures already below the
// target depth stay as they are; without it, every picture ends at the target.
TEST_F(BatchRun, DepthChanges) {
  struct Case {
    TargetDepth depth;
    bool keepLower;
    std::map<std::string, int> want;  // output depth per source
  } cases[] = {
      {TargetDepth::k24, false, {{"a1", 24}, {"a8", 24}, {"b24", 24}}},
      {TargetDepth::k24, true, {{"a1", 1}, {"a8", 8}, {"b24", 24}}},
      {TargetDepth::k8, false, {{"a1", 8}, {"a4", 8}, {"b24", 8}}},
      {TargetDepth::k8, true, {{"a1", 1}, {"a4", 4}, {"b24", 8}}},
      {TargetDepth::k4, false, {{"a1", 4}, {"a8", 4}, {"b24", 4}}},
      {TargetDepth::k1, false, {{"a4", 1}, {"b24", 1}}},
  };
  int run_ = 0;
  for (const Case& c : cases) {
    BatchOptions o = options(out_.file("run" + std::to_string(run_++)));
    chooseFormat(o.format, 1);  // BMP holds every depth
    chooseDepth(o.format, c.depth);
    o.format.keepLowerDepths = c.keepLower;
    std::vector<std::string> sources;
    // a8 and b24 exist only as PNG, the others as BMP.
    for (const auto& [name, bits] : c.want) sources.push_back(src_.file(name + (name == "a8" || name == "b24" ? ".png" : ".bmp")));
    const BatchSummary s = run(o, 2, nullptr, sources);
    EXPECT_EQ(s.failed, 0) << readText(s.logPath);
    for (const auto& [name, bits] : c.want)
      EXPECT_EQ(factsOf(o.destination.folder + "/" + name + ".bmp").bits, bits)
          << name << " to " << static_cast<int>(c.depth) << (c.keepLower ? " keeping lower" : "");
  }
  // The 1-bit reduction starts at its dialog's default (grey level, threshold 128): a
  // colourful picture keeps black and white pixels.
  ScopedImage bw;
  // run5 is the sixth case, the 1-bit one.
  ASSERT_EQ(IG_load_file(out_.file("run5/b24.bmp").c_str(), bw.out()), 0);
  int white = 0;
  const std::vector<OV_RGB> pixels = ovtest::coloursOf(bw.get());
  // Pixels with red at 255 are counted; the test expects some, but not all.
  for (const OV_RGB& p : pixels) white += p.r == 255;
  EXPECT_GT(white, 0);
  EXPECT_LT(white, static_cast<int>(pixels.size()));
}

// A resample from a reduced decode gives the same size as from the full picture, and
// nearly the same pixels; a filled canvas has the fill colour around the picture.
TEST_F(BatchRun, ShrinkOnLoadAndCanvas) {
  ScopedImage big(ovtest::makeImage(800, 600, 24));
  save(big.get(), src_.file("big.jpg"), IG_FORMAT_JPG);
  BatchOptions o = options(out_.file("reduced"));
  chooseFormat(o.format, 10);
  o.resize.mode = ResizeMode::kPercent;
  // 13 percent of 800x600 is 104 by 78.
  o.resize.percent = 13;
  run(o, 1, nullptr, {src_.file("big.jpg")});
  BatchOptions full = o;  // a crop of the whole picture makes the resample start from it all
  full.destination.folder = out_.file("full");
  full.crop.mode = CropMode::kLocationAndSize;
  full.crop.width = 800, full.crop.height = 600;
  run(full, 1, nullptr, {src_.file("big.jpg")});
  ScopedImage a, b;
  ASSERT_EQ(IG_load_file(out_.file("reduced/big.png").c_str(), a.out()), 0);
  ASSERT_EQ(IG_load_file(out_.file("full/big.png").c_str(), b.out()), 0);
  EXPECT_EQ(ovtest::shapeOf(a.get()), "104x78x24");
  EXPECT_EQ(ovtest::shapeOf(b.get()), "104x78x24");
  // The two results may differ slightly; a PSNR above 30 is accepted.
  EXPECT_GT(ovtest::psnr(a.get(), b.get()), 30.0);

  BatchOptions fill = options(out_.file("fill"));
  fill.resize.mode = ResizeMode::kDefinedSize;
  // a24.jpg and a4.bmp are 40 by 30, so a 64 square holds them at 64 by 48, centred with (64 - 48)
  // / 2 = 8 rows of fill above and below. Pixels 0, 63, the last one and 128 (row 2) all lie in
  // that fill.
  fill.resize.width = 64, fill.resize.height = 64;
  fill.resize.fill = true;
  fill.resize.fillColour = 0x0000ff;  // red
  for (const char* name : {"a24.jpg", "a4.bmp"}) {
    const BatchSummary s = run(fill, 1, nullptr, {src_.file(name)});
    ASSERT_EQ(s.written, 1) << readText(s.logPath);
  }
  for (const char* name : {"fill/a24.jpg", "fill/a4.bmp"}) {
    ScopedImage canvas;
    ASSERT_EQ(IG_load_file(out_.file(name).c_str(), canvas.out()), 0);
    const std::vector<OV_RGB> pixels = ovtest::coloursOf(canvas.get());
    ASSERT_EQ(pixels.size(), 64u * 64u) << name;
    for (size_t at : {size_t{0}, size_t{63}, pixels.size() - 1, size_t{64 * 2}}) {
      EXPECT_GT(pixels[at].r, 240) << name << " pixel " << at;  // the JPEG is lossy
      EXPECT_LT(pixels[at].g + pixels[at].b, 30) << name << " pixel " << at;
    }
  }
}

// fileStarted can come from several workers, so the list is guarded by the mutex. runner_ refers
// to the fixture's pointer and is read at call time, since the runner only exists inside run().
class AbortAt : public BatchEvents {
 public:
  AbortAt(int index, BatchRunner*& runner) : index_(index), runner_(runner) {}
  void fileStarted(int index) override {
    std::lock_guard lock(mutex_);
    started_.push_back(index);
    if (index == index_) runner_->abort();
  }
  std::vector<int> started() const {
    std::lock_guard lock(mutex_);
    return started_;
  }

 private:
  int index_;
  BatchRunner*& runner_;
  mutable std::mutex mutex_;
  std::vector<int> started_;
};

// The abort comes on the third file, a4.bmp. With one job exactly three files start; with two, the
// other worker may have started a fourth. Each started file ends as written or failed, and the
// rest count as not started.
TEST_F(BatchRun, AbortStopsAfterTheFileInHand) {
  for (int jobs : {1, 2}) {
    BatchOptions o = options(out_.file("jobs" + std::to_string(jobs)));
    chooseFormat(o.format, 10);
    AbortAt events(2, runner_);
    const BatchSummary s = run(o, jobs, &events);
    EXPECT_TRUE(s.aborted);
    const size_t started = events.started().size();
    EXPECT_GE(started, 3u);
    EXPECT_LE(started, jobs == 1 ? 3u : 4u);
    EXPECT_EQ(s.written + s.failed, static_cast<int>(started));
    EXPECT_EQ(s.notStarted, 10 - static_cast<int>(started));
    const std::string log = readText(s.logPath);
    EXPECT_NE(log.find("Aborted: " + std::to_string(10 - started) + " files not started"),
              std::string::npos) << log;
    EXPECT_NE(log.find("a4.bmp load success"), std::string::npos);  // the third file is logged
  }
}

TEST_F(BatchRun, UnusableDestinationsStopBeforeTheStart) {
  // "plain" is a regular file, so no folder can be made beneath it.
  ovtest::writeFile(out_.file("plain"), {'x'});
  BatchOptions o = options(out_.file("plain/sub"));
  o.format.grayscale = true;
  EXPECT_EQ(BatchRunner(o, sources_, src_.path()).prepare(), StartProblem::kCannotCreateFolder);
  o.destination.folder = src_.path() + "/.";
  // "/." names the source folder itself.
  EXPECT_EQ(BatchRunner(o, sources_, src_.path()).prepare(), StartProblem::kSameAsSource);
  EXPECT_EQ(src_.entries(), 10);

  // Two runs in the same second keep both logs.
  o.destination.folder = out_.file("twice");
  // Log names go down to the second, so a second run in the same second must find another name,
  // even with overwrite on.
  const BatchSummary first = run(o, 2, nullptr, {src_.file("a8.png")});
  o.destination.overwrite = true;
  const BatchSummary second = run(o, 2, nullptr, {src_.file("a8.png")});
  EXPECT_NE(first.logPath, second.logPath);
  EXPECT_TRUE(fs::exists(first.logPath));
  EXPECT_TRUE(fs::exists(second.logPath));
}

}  // namespace
}  // namespace ovbatch
