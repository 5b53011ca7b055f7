// Every edit command's operation run through the one edit path: the same pixels as its engine
// call made on a copy, the caption Undo shows, the view refitted or kept, the selection used or
// dropped; and the paths that must change nothing (a refused call, Escape, a copy that cannot be
// made), whatever was undoable before staying undoable.
#include "edit/edit_runner.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

#include "commands/command_id.h"
#include "documents/image_slots.h"
#include "scripted_load_ui.h"
#include "edit/edit_operations.h"
#include "edit/slot_selection.h"
#include "edit/undo_store.h"
#include "ovengine/ovengine.h"
#include "scripted_boxes.h"
#include "test_images.h"

using namespace ovdocs;
using namespace ovedit;
using ovcommands::CommandId;
using ovtest::ScopedImage;

namespace {

// A selection whose rectangle the test sets directly through rect_. clear() empties it and counts
// the call, so a test can see whether a run dropped the selection or left it in place.
class TestSelection : public SlotSelection {
 public:
  std::optional<OV_RECT> rect() const override { return rect_; }
  void clear() override {
    rect_.reset();
    ++clears;
  }
  std::optional<OV_RECT> rect_;
  int clears = 0;
};

// Presses Escape while the queue runs for the n-th time.
class EscapingUi : public ScriptedLoadUi {
 public:
  // Counts every time the runner lets the queue run. Escape is armed when the count reaches
  // escapeAtRun; because runs is incremented before the check, escapeAtRun 0 never fires.
  void runQueue(int) override {
    if (++runs == escapeAtRun) escape = true;
  }
  // Hands back a pending Escape once and clears it, so one press stops one loop only.
  bool takeEscape() override { return std::exchange(escape, false); }
  void setProgress(int percent) override {
    // Only positive percentages count, so resetting the bar to zero is not taken as progress
    // shown.
    if (percent > 0) ++progressShown;
  }
  int runs = 0, escapeAtRun = 0, progressShown = 0;
  bool escape = false;
};

constexpr OV_RECT kSelection{3, 2, 12, 9};
// A device rectangle partly off the left and top of the view, so a kept view can be told apart
// from a refitted one.
constexpr OV_RECT kShown{-40, -20, 160, 120};

class EditRunnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Records every edited signal as (slot, refit), so a test can compare the exact sequence one
    // run emits.
    QObject::connect(&slots_, &ImageSlots::edited,
                     [this](int slot, bool refit) { edited_.emplace_back(slot, refit); });
  }

  // A picture of `bits` in `slot` as a load leaves it, shown at kShown.
  void load(int slot, int bits, int width = 20, int height = 14,
            ovtest::Pattern pattern = ovtest::Pattern::kColourful) {
    // Builds the picture as a load leaves it: the engine image with its device rectangle, and the
    // TIMAGEINFO the slots keep beside it.
    const OV_IMAGE image = ovtest::makeImage(width, height, bits, pattern);
    IG_device_rect_set(image, &kShown);
    TIMAGEINFO info;
    info.fileName = "/pics/picture.bmp";
    info.width = width;
    info.height = height;
    info.bitsPerPixel = static_cast<qint16>(bits);
    // Rows padded to whole 32-bit words; 20 pixels at 24 bits give (480 + 31) / 32 × 4 = 60 bytes
    // a row, or 840 bytes for 14 rows. Multiplying by height in 64 bits keeps large sizes from
    // overflowing int.
    info.imageSize = qint64{(width * bits + 31) / 32 * 4} * height;
    info.resolutionX = info.resolutionY = 96;
    slots_.install(slot, image, info);
    slots_.announceReplaced(slot);
  }
  // The duplicate belongs to the caller, which wraps it in ScopedImage; a failed duplicate is
  // reported and leaves 0.
  OV_IMAGE copyOf(int slot) {
    OV_IMAGE copy = 0;
    EXPECT_EQ(IG_image_duplicate(slots_[slot].image, &copy), 0);
    return copy;
  }
  // Pictures match when shape and every pixel agree.
  static void expectSamePicture(OV_IMAGE a, OV_IMAGE b) {
    EXPECT_EQ(ovtest::shapeOf(a), ovtest::shapeOf(b));
    EXPECT_EQ(ovtest::differingPixels(a, b), 0);
  }

  ovtest::ScriptedBoxes boxes_;
  ImageSlots slots_;
  UndoStore undo_{slots_};
  EscapingUi ui_;
  LoadSettings settings_;
  TestSelection selection_;
  // Members are built in declaration order, so slots_, undo_, ui_, settings_ and selection_ must
  // come before the runner that holds them, and slots_ before undo_.
  EditRunner runner_{slots_, undo_, ui_, settings_, selection_};
  std::vector<std::pair<int, bool>> edited_;
};

using Call = std::function<OV_ERRCOUNT(OV_IMAGE, const OV_RECT*)>;

struct Row {
  const char* what;
  int bits;
  std::function<EditOperation()> operation;
  // Takes kSelection or null, depending on usesSelection, so the expected pixels cover the same
  // area as the run.
  Call expected;  // the engine call the row stands for, on a copy
  const char* caption;
  // Whether the edited signal asks the view to refit; only rotations, mirrors and the red–blue
  // swap do in these rows.
  bool refit;
  bool usesSelection;
};

// Dereferences the optional, so it relies on plainOperation having an operation for that command
// at that depth; the rows only pass pairs that do.
EditOperation plain(CommandId id, int depth) { return *plainOperation(id, depth); }

std::vector<Row> rows() {
  using enum CommandId;
  EffectChoice emboss{.page = EffectPage::kEmboss, .embossDepth = 3.5, .embossDirection = 6};
  EffectChoice twist{.page = EffectPage::kTwist, .twistTurn = 2, .twistSize = 4};
  EffectChoice posterize{.page = EffectPage::kPosterize, .posterizeLevels = 3, .posterizeChannels = 5};
  EffectChoice motion{.page = EffectPage::kMotion, .motionLength = 20, .motionDirection = 2};
  EffectChoice blur{.page = EffectPage::kBlur, .blurSize = 1};
  EffectChoice diffuse{.page = EffectPage::kDiffuse, .diffuseLevel = 5};
  const NoiseChoice noise{.type = 0, .strength = 90, .hitRate = 250, .sigma = 2.5, .channels = 3};
  // Each row pairs an operation with the engine call it must equal. For example, the 8-bit invert
  // inverts the palette without a rectangle although it still reports usesSelection, while the
  // 24-bit invert works on the selected pixels.
  return {
      {"rotate cw", 24, [] { return plain(act_image_rotate_90_cw, 24); },
       [](OV_IMAGE i, const OV_RECT*) { return IG_IP_rotate_multiple_90(i, 1); }, "Rotate Image", true, false},
      {"rotate ccw", 8, [] { return plain(act_image_rotate_90_ccw, 8); },
       [](OV_IMAGE i, const OV_RECT*) { return IG_IP_rotate_multiple_90(i, 3); }, "Rotate Image", true, false},
      {"rotate 180", 1, [] { return plain(act_image_rotate_180, 1); },
       [](OV_IMAGE i, const OV_RECT*) { return IG_IP_rotate_multiple_90(i, 2); }, "Rotate Image", true, false},
      {"mirror horizontally", 4, [] { return plain(act_image_mirror_horiz, 4); },
       [](OV_IMAGE i, const OV_RECT*) { return IG_IP_flip(i, 0); }, "Mirror Image", true, false},
      {"mirror vertically", 24, [] { return plain(act_image_mirror_vert, 24); },
       [](OV_IMAGE i, const OV_RECT*) { return IG_IP_flip(i, 1); }, "Mirror Image", true, false},
      {"4 bpp", 1, [] { return plain(act_image_color_promote_4, 1); },
       [](OV_IMAGE i, const OV_RECT*) { return IG_IP_color_promote(i, 1); }, "Increase Color", false, false},
      {"8 bpp", 4, [] { return plain(act_image_color_promote_8, 4); },
       [](OV_IMAGE i, const OV_RECT*) { return IG_IP_color_promote(i, 2); }, "Increase Color", false, false},
      {"24 bpp", 8, [] { return plain(act_image_color_promote_24, 8); },
       [](OV_IMAGE i, const OV_RECT*) { return IG_IP_color_promote(i, 3); }, "Increase Color", false, false},
      {"B & W by grey", 24, [] { return reduceOperation(1, {ReduceMethod::kGray, 100}); },
       [](OV_IMAGE i, const OV_RECT*) { return IG_IP_color_reduce_to_bitonal(i, 1, 100, 0, 0, 0); }, "Color Reduction", false, false},
      {"B & W by average", 8, [] { return reduceOperation(1, {ReduceMethod::kAverage, 60}); },
       [](OV_IMAGE i, const OV_RECT*) { return IG_IP_color_reduce_to_bitonal(i, 0, 60, 0, 0, 0); }, "Color Reduction", false, false},
      {"B & W Bayer", 24, [] { return reduceOperation(1, {ReduceMethod::kBayer, 128}); },
       [](OV_IMAGE i, const OV_RECT*) { return IG_IP_color_reduce_bayer(i, 1, 0); }, "Color Reduction", false, false},
      {"B & W diffused", 24, [] { return reduceOperation(1, {ReduceMethod::kDiffuse, 90}); },
       [](OV_IMAGE i, const OV_RECT*) { return IG_IP_color_reduce_diffuse(i, 1, 90, 0); }, "Color Reduction", false, false},
      {"B & W halftone", 24, [] { return reduceOperation(1, {ReduceMethod::kHalftone, 128}); },
       [](OV_IMAGE i, const OV_RECT*) { return IG_IP_color_reduce_halftone(i, 0); }, "Color Reduction", false, false},
      {"16 colours optimised", 24, [] { return reduceOperation(4, {ReduceMethod::kOptimized, 9}); },
       [](OV_IMAGE i, const OV_RECT*) { return IG_IP_color_reduce_octree(i, 0, 9, 0, 0); }, "Color Reduction", false, false},
      {"16 colours Bayer", 8, [] { return reduceOperation(4, {ReduceMethod::kBayer, 16}); },
       [](OV_IMAGE i, const OV_RECT*) { return IG_IP_color_reduce_bayer(i, 4, 0); }, "Color Reduction", false, false},
      {"16 colours diffused", 24, [] { return reduceOperation(4, {ReduceMethod::kDiffuse, 128}); },
       [](OV_IMAGE i, const OV_RECT*) { return IG_IP_color_reduce_diffuse(i, 4, 128, 0); }, "Color Reduction", false, false},
      {"256 colours optimised", 24, [] { return reduceOperation(8, {ReduceMethod::kOptimized, 40}); },
       [](OV_IMAGE i, const OV_RECT*) { return IG_IP_color_reduce_octree(i, 0, 40, 0, 0); }, "Color Reduction", false, false},
      {"256 colours median", 24, [] { return reduceOperation(8, {ReduceMethod::kMedian, 30}); },
       [](OV_IMAGE i, const OV_RECT*) { return IG_IP_color_reduce_median_cut(i, 0, 30); }, "Color Reduction", false, false},
      {"256 colours popular", 24, [] { return reduceOperation(8, {ReduceMethod::kPopular, 20}); },
       [](OV_IMAGE i, const OV_RECT*) { return IG_IP_color_reduce_popularity(i, 0, 20); }, "Color Reduction", false, false},
      {"grey scale", 24, [] { return plain(act_image_color_gray_scale, 24); },
       [](OV_IMAGE i, const OV_RECT*) { return IG_IP_convert_to_gray(i); }, "Gray Scale", false, false},
      {"swap red and blue", 24, [] { return plain(act_image_color_swap_r_b, 24); },
       [](OV_IMAGE i, const OV_RECT*) { return IG_IP_swap_red_blue(i); }, "Swap Red and Blue", true, false},
      {"invert a palette", 8, [] { return plain(acT_image_color_invert, 8); },
       [](OV_IMAGE i, const OV_RECT*) { return IG_IP_contrast_invert(i, nullptr, 0); }, "Invert", false, true},
      {"invert pixels", 24, [] { return plain(acT_image_color_invert, 24); },
       [](OV_IMAGE i, const OV_RECT* r) { return IG_IP_contrast_invert(i, r, 1); }, "Invert", false, true},
      {"contrast and brightness", 24, [] { return toneOperation(false, {1.6, -20, 1.0}, 24); },
       [](OV_IMAGE i, const OV_RECT* r) { return IG_IP_contrast_adjust(i, r, 1, 1.6, -20); }, "Brightness Contrast", false, true},
      {"gamma on grey", 8, [] { return toneOperation(true, {1.0, 0, 2.2}, 8); },
       [](OV_IMAGE i, const OV_RECT* r) { return IG_IP_contrast_gamma(i, r, 0, 2.2); }, "Gamma", false, true},
      {"quick fix 1", 24, [] { return plain(act_image_process_contrast_equalize, 24); },
       [](OV_IMAGE i, const OV_RECT* r) { return IG_IP_contrast_equalize(i, r, 1); }, "Quick Fix 1", false, true},
      {"quick fix 2 on grey", 8, [] { return plain(act_image_ip_orvix_fix, 8); },
       [](OV_IMAGE i, const OV_RECT* r) { return IG_IP_contrast_stretch(i, r, 0); }, "Quick Fix 2", false, true},
      {"smooth", 24, [] { return factorOperation(false, 3); },
       [](OV_IMAGE i, const OV_RECT* r) { return IG_IP_smooth(i, r, 3); }, "Smooth", false, true},
      {"sharpen", 24, [] { return factorOperation(true, 5); },
       [](OV_IMAGE i, const OV_RECT* r) { return IG_IP_sharpen(i, r, 5); }, "Sharpen", false, true},
      {"pixel fix", 24, [] { return pixelFixOperation({4, 2}); },
       [](OV_IMAGE i, const OV_RECT* r) { return IG_IP_median(i, r, 4, 2); }, "Pixel Fix", false, true},
      {"add noise", 24, [noise] { return noiseOperation(noise); },
       [](OV_IMAGE i, const OV_RECT* r) { return IG_FX_noise(i, r, 0, 90, 250, 2.5, 3); }, "Add Noise", false, true},
      {"blur", 24, [blur] { return effectOperation(blur); },
       [](OV_IMAGE i, const OV_RECT* r) { return IG_FX_blur(i, r, 1); }, "Blur", false, true},
      {"diffuse", 24, [diffuse] { return effectOperation(diffuse); },
       [](OV_IMAGE i, const OV_RECT* r) { return IG_FX_diffuse(i, r, 5); }, "Diffuse", false, true},
      {"emboss", 24, [emboss] { return effectOperation(emboss); },
       [](OV_IMAGE i, const OV_RECT* r) { return IG_FX_emboss(i, r, 3.5, 6); }, "Emboss", false, true},
      {"twist", 4, [twist] { return effectOperation(twist); },
       [](OV_IMAGE i, const OV_RECT* r) { return IG_FX_twist(i, r, 2, 4); }, "Twist", false, true},
      {"posterize", 24, [posterize] { return effectOperation(posterize); },
       [](OV_IMAGE i, const OV_RECT* r) { return IG_FX_posterize(i, r, 3, 5); }, "Posterize", false, true},
      {"motion", 24, [motion] { return effectOperation(motion); },
       [](OV_IMAGE i, const OV_RECT* r) { return IG_FX_motion(i, r, 20, 2); }, "Motion", false, true},
  };
}

}  // namespace

TEST_F(EditRunnerTest, EveryOperationGivesItsEngineCallsPixelsCaptionAndView) {
  for (const Row& row : rows()) {
    SCOPED_TRACE(row.what);
    // The grey pattern goes only to 8-bit rows named grey, such as "gamma on grey" and "quick fix
    // 2 on grey". The 24-bit "grey scale" row keeps the colourful picture.
    const bool grey = row.bits == 8 && std::string(row.what).find("grey") != std::string::npos;
    load(0, row.bits, 20, 14, grey ? ovtest::Pattern::kGray : ovtest::Pattern::kColourful);
    // Every row has a selection, even rows that ignore it, so the check below can tell which
    // operations drop it.
    selection_.rect_ = kSelection;
    // The handle is kept to prove Undo holds this very image, not a duplicate.
    const OV_IMAGE original = slots_[0].image;
    ScopedImage expected(copyOf(0));
    // The expected result is made on a copy before the run, and the row stops if the engine
    // refuses it there.
    ASSERT_EQ(row.expected(expected.get(), row.usesSelection ? &kSelection : nullptr), 0);
    // Cleared so that only the run's own signal is compared.
    edited_.clear();

    const EditOperation op = row.operation();
    EXPECT_EQ(op.usesSelection, row.usesSelection);
    ASSERT_TRUE(runner_.run(op, 0));
    expectSamePicture(slots_[0].image, expected.get());
    EXPECT_EQ(undo_.undoImage(0), original);  // the picture as it was, not a copy of it
    EXPECT_EQ(undo_.undoCaption(0), row.caption);
    EXPECT_EQ(edited_, (std::vector<std::pair<int, bool>>{{0, row.refit}}));
    // Without a refit, the device rectangle from the load survives the edit, as the left and
    // bottom show.
    if (!row.refit) {
      OV_RECT shown{};
      IG_device_rect_get(slots_[0].image, &shown);
      EXPECT_EQ(shown.left, kShown.left);
      EXPECT_EQ(shown.bottom, kShown.bottom);
    }
    EXPECT_TRUE(slots_[0].info.modified);
    // Width and depth in the slot's info, and in the current info the slots expose, follow the
    // result. Colour promotion and reduction change the depth, and rotation changes the width.
    int32_t width = 0, bits = 0;
    IG_image_dimensions_get(expected.get(), &width, nullptr, &bits);
    EXPECT_EQ(slots_[0].info.width, width);
    EXPECT_EQ(slots_[0].info.bitsPerPixel, bits);
    EXPECT_EQ(slots_.currentInfo.bitsPerPixel, bits);
    // Only rotations clear the selection; mirrors refit the view yet keep it.
    EXPECT_EQ(selection_.rect_.has_value(), std::string(row.caption) != "Rotate Image");
    // After each run the UI is no longer busy, the slots are no longer editing, and the engine has
    // no error left pending.
    EXPECT_FALSE(ui_.busy);
    EXPECT_FALSE(slots_.editing);
    EXPECT_EQ(IG_error_check(), 0);
  }
}

TEST_F(EditRunnerTest, ASelectionConfinesTheEditToItsRectangle) {
  load(0, 24, 30, 20);
  ScopedImage before(copyOf(0));
  selection_.rect_ = kSelection;
  ASSERT_TRUE(runner_.run(*plainOperation(CommandId::acT_image_color_invert, 24), 0));
  // Putting the selected area back gives the picture as it was: nothing outside changed.
  int32_t size = 0;
  // The original pixels under the selection are saved from the copy taken before the run.
  ASSERT_EQ(IG_DIB_area_size_get(before.get(), &kSelection, OV_AREA_FORMAT, &size), 0);
  std::vector<uint8_t> area(static_cast<size_t>(size));
  ASSERT_EQ(IG_DIB_area_get(before.get(), &kSelection, area.data(), OV_AREA_FORMAT), 0);
  const int64_t changed = ovtest::differingPixels(slots_[0].image, before.get());
  // Both edges of the rectangle count as inside, so the count of changed pixels is (right − left +
  // 1) × (bottom − top + 1).
  EXPECT_EQ(changed, (kSelection.right - kSelection.left + 1) * (kSelection.bottom - kSelection.top + 1));
  // Pasting the saved area back over the result leaves no difference, which proves inversion
  // touched nothing outside the rectangle.
  ASSERT_EQ(IG_DIB_area_set(slots_[0].image, &kSelection, area.data(), OV_AREA_FORMAT), 0);
  EXPECT_EQ(ovtest::differingPixels(slots_[0].image, before.get()), 0);

  // A selection hanging over the edge is clipped; other slots never use slot 0's selection.
  selection_.rect_ = OV_RECT{25, 15, 60, 40};
  // The smoothing still succeeds with a rectangle reaching past the 30 × 20 picture.
  EXPECT_TRUE(runner_.run(factorOperation(false, 1), 0));
  load(3, 24, 30, 20);
  ScopedImage whole(copyOf(3));
  ASSERT_EQ(IG_IP_contrast_invert(whole.get(), nullptr, 1), 0);
  // Slot 3 is inverted whole even though the selection is still set, matching a full-picture
  // invert of its copy.
  ASSERT_TRUE(runner_.run(*plainOperation(CommandId::acT_image_color_invert, 24), 3));
  expectSamePicture(slots_[3].image, whole.get());
}

TEST_F(EditRunnerTest, RotationDropsTheSelectionAndUndoRefitsTheView) {
  load(0, 24, 30, 20);
  selection_.rect_ = kSelection;
  ASSERT_TRUE(runner_.run(*plainOperation(CommandId::act_image_rotate_90_cw, 24), 0));
  // The rotation cleared the selection.
  EXPECT_FALSE(selection_.rect_);
  // The info follows the rotated shape: 30 × 20 becomes 20 × 30.
  EXPECT_EQ(slots_[0].info.width, 20);
  EXPECT_EQ(slots_[0].info.height, 30);
  edited_.clear();
  // Undo puts the 30-wide picture back and announces a refit, because its shape changed again.
  ASSERT_TRUE(undo_.undo(0));
  EXPECT_EQ(slots_[0].info.width, 30);
  EXPECT_EQ(edited_, (std::vector<std::pair<int, bool>>{{0, true}}));
}

TEST_F(EditRunnerTest, NothingChangesWhenTheEditCannotBeDone) {
  struct Case {
    const char* what;
    int bits;
    bool reportErrors;
    std::function<void()> arrange;
    EditOperation op;
    size_t boxes;  // shown when errors are reported
  };
  const Case cases[] = {
      // The engine refuses a rectangle on a tone change of a 16-colour palette.
      {"a refused call", 4, true, [this] { selection_.rect_ = kSelection; },
       toneOperation(false, {1.5, 10, 1}, 4), 1},
      {"a refused call, errors not reported", 4, false,
       [this] { selection_.rect_ = kSelection; }, toneOperation(false, {1.5, 10, 1}, 4), 0},
      {"Escape in the middle of a filter", 24, true, [this] { ui_.escapeAtRun = 3; },
       pixelFixOperation({5, 5}), 0},
      // A large picture is copied with its progress bar, where Escape stops the copy.
      {"an undo copy that cannot be made", 24, true,
       [this] {
         // A size equal to kQuietCopyBytes already takes the undo copy that runs the queue, so
         // Escape on the first run stops the copy.
         slots_[0].info.imageSize = UndoStore::kQuietCopyBytes;
         ui_.escapeAtRun = 1;
       },
       *plainOperation(CommandId::act_image_color_gray_scale, 24), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    load(0, c.bits, 200, 300);
    // A mirror first, so Undo already holds something; every failing run below must leave that
    // entry and its caption untouched.
    ASSERT_TRUE(runner_.run(*plainOperation(CommandId::act_image_mirror_vert, c.bits), 0));
    // Marked saved, so a failed run that still set the modified flag would be caught.
    slots_[0].info.modified = false;  // saved since
    // Handles are captured to check identity: the shown image and the undo image must be the very
    // same objects afterwards.
    const OV_IMAGE shown = slots_[0].image, undoable = undo_.undoImage(0);
    ScopedImage before(copyOf(0));
    settings_.reportErrors = c.reportErrors;
    boxes_.shown.clear();
    edited_.clear();
    // Restarted so escapeAtRun counts queue runs of this case alone.
    ui_.runs = 0;
    c.arrange();

    EXPECT_FALSE(runner_.run(c.op, 0));
    EXPECT_EQ(slots_[0].image, shown);
    expectSamePicture(shown, before.get());
    EXPECT_FALSE(slots_[0].info.modified);
    EXPECT_EQ(undo_.undoImage(0), undoable);
    EXPECT_EQ(undo_.undoCaption(0), "Mirror Image");
    // No half-made undo copy is left behind.
    EXPECT_EQ(undo_.pendingImage(0), 0u);
    EXPECT_TRUE(edited_.empty());
    // A message box appears only for a refused call with reporting on; Escape and a stopped copy
    // show none.
    EXPECT_EQ(boxes_.shown.size(), c.boxes);
    EXPECT_EQ(IG_error_check(), 0);
    EXPECT_FALSE(ui_.busy);
    EXPECT_FALSE(slots_.editing);
    // Cleared so the next case starts without a selection or a pending Escape.
    selection_.rect_.reset();
    ui_.escapeAtRun = 0;
  }
}

TEST_F(EditRunnerTest, ALongFilterShowsProgressAndNoOtherEditRunsMeanwhile) {
  load(0, 24, 400, 300);
  // nestedRan starts true, so a false result proves the nested run was attempted and refused, not
  // skipped.
  bool nestedRan = true, loadRefused = false;
  int queueRuns = 0;
  EditOperation filter = pixelFixOperation({10, 10});
  const auto apply = filter.apply;
  // The runner calls this wrapper during the edit, where the nested rotation stands in for a
  // command delivered by the queue; the wrapper then hands the pixels to the real filter.
  filter.apply = [&](OV_IMAGE image, const OV_RECT* rect) {
    // What the queue may deliver meanwhile: another edit, a new picture.
    nestedRan = runner_.run(*plainOperation(CommandId::act_image_rotate_180, 24), 0);
    // Records whether the slots report an edit in progress while apply runs.
    loadRefused = slots_.editing;
    ++queueRuns;
    return apply(image, rect);
  };
  ASSERT_TRUE(runner_.run(filter, 0));
  // apply runs once, so the refused nested run did not trigger another pass.
  EXPECT_EQ(queueRuns, 1);
  EXPECT_FALSE(nestedRan);
  EXPECT_TRUE(loadRefused);
  // On 400 × 300 pixels the 10 × 10 median filter shows progress and lets the queue run more than
  // ten times.
  EXPECT_GT(ui_.progressShown, 0);
  EXPECT_GT(ui_.runs, 10);
  // The caption belongs to the outer edit; the nested rotation left no undo entry of its own.
  EXPECT_EQ(undo_.undoCaption(0), "Pixel Fix");
}

TEST_F(EditRunnerTest, TinyPicturesAndEmptySlotsAreSafe) {
  EXPECT_FALSE(runner_.run(factorOperation(true, 2), 0));  // no picture
  // Slot 26 is not a view slot, so the run is refused as for an empty slot.
  EXPECT_FALSE(runner_.run(factorOperation(true, 2), 26));  // not a view slot
  load(0, 24, 1, 1);
  for (const CommandId id : {CommandId::act_image_rotate_90_cw, CommandId::act_image_mirror_horiz,
                             CommandId::act_image_color_swap_r_b, CommandId::acT_image_color_invert})
    EXPECT_TRUE(runner_.run(*plainOperation(id, 24), 0));
  // A selection larger than the one-pixel picture.
  selection_.rect_ = OV_RECT{0, 0, 5, 5};
  EXPECT_TRUE(runner_.run(pixelFixOperation({10, 10}), 0));
  EXPECT_TRUE(runner_.run(effectOperation({.page = EffectPage::kMotion, .motionLength = 22}), 0));
  // Turning and mirroring a 1 × 1 picture keeps it 1 wide.
  EXPECT_EQ(slots_[0].info.width, 1);
}

TEST_F(EditRunnerTest, AResultMadeApartReplacesThePictureOnlyWhenItExists) {
  load(0, 24, 30, 20);
  slots_[0].info.resolutionX = 300;
  slots_[0].info.resolutionY = 150;
  const OV_IMAGE picture = slots_[0].image;
  // A null result is refused, and neither the picture nor Undo changes.
  EXPECT_FALSE(runner_.ReplaceFromBitmap(0, 0, "Tile Effect"));
  EXPECT_EQ(slots_[0].image, picture);
  EXPECT_EQ(undo_.undoCaption(0), "");

  const OV_IMAGE result = ovtest::makeImage(30, 20, 24, ovtest::Pattern::kGray);
  // The result replaces the picture, and the old image moves to Undo under the given caption.
  ASSERT_TRUE(runner_.ReplaceFromBitmap(result, 0, "Tile Effect"));
  EXPECT_EQ(slots_[0].image, result);
  EXPECT_EQ(undo_.undoImage(0), picture);
  EXPECT_EQ(undo_.undoCaption(0), "Tile Effect");
  EXPECT_TRUE(slots_[0].info.modified);
  // A result made apart keeps the view, so the edited signal carries no refit.
  EXPECT_EQ(edited_.back(), (std::pair<int, bool>{0, false}));
  OV_RECT shown{};
  // The new image takes over the old device rectangle and the resolution stored in the slot's
  // info.
  IG_device_rect_get(result, &shown);
  EXPECT_EQ(shown.left, kShown.left);
  int32_t dpiX = 0, dpiY = 0;
  IG_image_resolution_get(result, &dpiX, nullptr, &dpiY, nullptr, nullptr);
  EXPECT_EQ(dpiX, 300);
  EXPECT_EQ(dpiY, 150);
  ASSERT_TRUE(undo_.undo(0));
  EXPECT_EQ(slots_[0].image, picture);

  // Without a picture in the slot the result is not kept.
  const OV_IMAGE stray = ovtest::makeImage(4, 4, 24);
  // Ownership of the result passes to ReplaceFromBitmap: given empty slot 5, it refuses and frees
  // the image, so the caller must not use or free it afterwards.
  EXPECT_FALSE(runner_.ReplaceFromBitmap(stray, 5, "Tile Effect"));
  EXPECT_FALSE(IG_image_is_valid(stray));
}
