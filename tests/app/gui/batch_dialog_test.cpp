// "Batch Processing" as the user works it: the pages' captions, defaults and enabling, the
// colour reduction dialogs behind the depths, refused names and folders, the same options as
// the command line's, and runs during which the window stays live and "Abort" is heard.
#include "convert/batch_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <cstdlib>
#include <functional>
#include <optional>

#include "batch/batch_arguments.h"
#include "batch/target_formats.h"
#include "commands/command_set.h"
#include "convert/batch_commands.h"
#include "convert/file_list_link.h"
#include "edit/bar_and_box.h"
#include "edit/reduce_color_dialog.h"
#include "files/file_list_index.h"
#include "modal_dialog.h"
#include "ovengine/ovengine.h"
#include "platform/error_texts.h"
#include "platform/help_pages.h"
#include "scripted_boxes.h"
#include "settings/reg_store.h"
#include "settings_test_env.h"
#include "test_images.h"
#include "typing.h"

using namespace ovconvert;
using ovedit::ReduceColorDialog;
using Mark = BatchDialog::FileMark;
using Answer = ovplatform::MessageBoxes::Answer;

namespace {

// Polls `done` and pumps the event loop in 20 ms slices, so queued signals, timers and the run's
// progress get handled between checks. It returns true as soon as `done` holds, even if the
// deadline has already passed. It returns false only once the deadline (60000 ms by default) has
// expired with `done` still false.
bool waitUntil(const std::function<bool()>& done, int ms = 60000) {
  QDeadlineTimer deadline(ms);
  while (!done()) {
    if (deadline.hasExpired()) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

// The reduction dialog that the next depth choice opens: `bits` deep, `item` chosen (or the
// one it shows), OK or Cancel.
void nextReduction(int bits, bool ok, int item = -1, int value = -1) {
  // Registers a handler for the next ReduceColorDialog that is shown modally, so a call must come
  // before the click or format pick that opens that dialog. With the defaults of -1, `item` and
  // `value` leave the dialog's own choice untouched. Otherwise `item` indexes items() after a cast
  // to size_t.
  ovtest::onModal<ReduceColorDialog>([=](ReduceColorDialog* dialog) {
    EXPECT_EQ(dialog->model().bits(), bits);
    EXPECT_NE(dialog->parentWidget(), nullptr);
    if (item >= 0) dialog->items()[static_cast<size_t>(item)]->click();
    if (value >= 0) dialog->value()->box()->setValue(value);
    // Accepting or rejecting ends the modal loop, so the click that opened the dialog returns to
    // the test.
    ok ? dialog->accept() : dialog->reject();
  });
}

// Each test gets the "pics" folder under the settings environment's path as its source, plus a
// fresh RegStore, so stored batch options never carry over between tests.
class BatchDialogTest : public SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    source_ = path("pics");
    // The folder must exist because writePictures saves into it and open() builds every listed
    // path under it.
    ASSERT_TRUE(QDir().mkpath(source_));
    store_ = std::make_unique<ovsettings::RegStore>();
  }
  void TearDown() override {
    // The dialog is built over *session_, so it has to go before the session it refers to.
    // Unsetting ORVIX_FAKE_VOLUMES keeps the optical-drive test's fake volume list out of later
    // tests.
    dialog_.reset();
    session_.reset();
    unsetenv("ORVIX_FAKE_VOLUMES");
    SettingsTest::TearDown();
  }

  // Pictures of `width` x `height`, and "broken.bmp" when `broken`.
  QStringList writePictures(int count, int width, int height, bool broken = false) {
    // Every file is the same 24-bit picture. Names are padded to two digits, so i = 7 gives
    // "p07.bmp", and the list stays in the order the files were written.
    QStringList names;
    ovtest::ScopedImage picture(ovtest::makeImage(width, height, 24));
    for (int i = 0; i < count; ++i) {
      names << QStringLiteral("p%1.bmp").arg(i, 2, 10, QLatin1Char('0'));
      const QByteArray file = QFile::encodeName(source_ + u'/' + names.back());
      EXPECT_EQ(IG_save_file(picture.get(), file.constData(), IG_FORMAT_BMP), 0);
    }
    // "broken.bmp" goes in at index 1, so it becomes the second row of the dialog's list. Its
    // bytes are text, not a picture, which is why the live-run test expects only row 1 to fail.
    if (broken) {
      names.insert(1, QStringLiteral("broken.bmp"));
      writeFile(source_ + "/broken.bmp", "BM not really");
    }
    return names;
  }

  // Builds the source list from `names` joined to source_. A missing entry in `selected` counts as
  // false through QList::value, so the default call selects nothing. The old dialog is reset
  // before session_ is replaced, because it holds a reference to the old session. The hooks record
  // the log that is shown and check its parent, answer every folder pick with next_folder_, and
  // answer every colour pick with white.
  BatchDialog& open(const QStringList& names = {"a.bmp", "b.bmp"},
                    const QList<bool>& selected = {}) {
    BatchSourceList sources;
    sources.folder = source_;
    for (int i = 0; i < names.size(); ++i) {
      sources.files << source_ + u'/' + names[i];
      sources.selected << selected.value(i, false);
    }
    dialog_.reset();
    session_ = std::make_unique<BatchSession>(sources, *store_);
    BatchDialogHooks hooks;
    hooks.showLog = [this](const QString& log, QWidget* parent) {
      shown_log_ = log;
      EXPECT_EQ(parent, dialog_.get());
    };
    hooks.pickFolder = [this](const QString&, QWidget*) { return next_folder_; };
    hooks.pickColour = [](const QColor&, QWidget*) { return std::optional<QColor>(Qt::white); };
    dialog_ = std::make_unique<BatchDialog>(*session_, std::move(hooks));
    dialog_->show();
    return *dialog_;
  }

  // Page 3 is "Image &Format" in the tab order checked below, and the JPEG and TIFF sub-pages are
  // tested for visibility against it.
  const BatchDialog::Controls& c() const { return dialog_->controls(); }
  QWidget* formatPage() const { return c().pages->widget(3); }

  // Records each message box, with its caption and text, in place of showing it, and answers with
  // what the test queued. Several tests end by requiring that no box appeared.
  ovtest::ScriptedBoxes boxes_;
  QString source_;
  std::unique_ptr<ovsettings::RegStore> store_;
  std::unique_ptr<BatchSession> session_;
  std::unique_ptr<BatchDialog> dialog_;
  QString next_folder_;
  QString shown_log_;
};

// Group titles are matched exactly, including their leading and trailing spaces, as the dialog
// spells them.
TEST_F(BatchDialogTest, PagesShowTheirCaptionsAndDefaults) {
  BatchDialog& dialog = open({"a.bmp", "b.bmp", "c.bmp"});
  EXPECT_EQ(dialog.objectName(), "Tdlg_Batch");
  EXPECT_EQ(dialog.windowTitle(), "Batch Processing");
  EXPECT_TRUE(dialog.windowFlags() & Qt::WindowStaysOnTopHint);
  const QStringList tabs = {"&Cropping", "&Rotation", "Resi&ze", "Image &Format", "&Options"};
  ASSERT_EQ(c().pages->count(), tabs.size());
  for (int i = 0; i < tabs.size(); ++i) EXPECT_EQ(c().pages->tabText(i), tabs[i]);
  QStringList groups;
  for (const QGroupBox* box : dialog.findChildren<QGroupBox*>()) groups << box->title();
  for (const char* title :
       {" Crop Imag By ", " Crop Location and Size ", " Expected Image Size ", " Rotate By ",
        " Resize By ", " Defined Size (Pixels)", " Percent ", " Color Depth ", " Options ",
        "JPG Compression ", "  TIFF Save Compression  ", " Destination Options"})
    EXPECT_TRUE(groups.contains(title)) << title;

  EXPECT_TRUE(c().cropBy[0]->isChecked());
  EXPECT_EQ(c().cropBy[2]->text(), "Specified Dimensions");
  EXPECT_EQ(c().cropTop->value(), 0);
  EXPECT_EQ(c().cropWidth->value(), 100);
  EXPECT_EQ(c().cropHeight->value(), 100);
  EXPECT_EQ(c().expectedWidth->value(), 640);
  EXPECT_EQ(c().expectedHeight->value(), 480);
  EXPECT_TRUE(c().cropIf[2]->isChecked());
  EXPECT_EQ(c().cropIf[2]->text(), "Crop All");
  EXPECT_TRUE(c().rotateBy[0]->isChecked());
  EXPECT_EQ(c().rotateBy[2]->text(), "Rotate 90° &Counterclockwise");
  EXPECT_TRUE(c().resizeBy[0]->isChecked());
  EXPECT_EQ(c().sizeWidth->value(), 640);
  EXPECT_EQ(c().sizeHeight->value(), 480);
  EXPECT_TRUE(c().sizeRule[0]->isChecked());
  EXPECT_EQ(c().sizeRule[0]->text(), "&Use Width && Height");
  EXPECT_EQ(c().percent->value(), 100);
  EXPECT_TRUE(c().resample->isChecked());
  EXPECT_EQ(c().methods->count(), 7);
  EXPECT_EQ(c().methods->currentItem()->text(), "Bi Cubic");
  EXPECT_TRUE(c().depth[0]->isChecked());
  EXPECT_EQ(c().format->text(), "Original Format");
  EXPECT_TRUE(c().format->isReadOnly());
  EXPECT_EQ(c().quality->minimum(), 1);
  EXPECT_EQ(c().quality->maximum(), 100);
  EXPECT_EQ(c().quality->value(), 100);
  EXPECT_TRUE(c().qualityValue->isReadOnly());
  EXPECT_FALSE(c().jpegPage->isVisibleTo(formatPage()));
  EXPECT_FALSE(c().tiffPage->isVisibleTo(formatPage()));
  EXPECT_EQ(c().source->text(), source_);
  EXPECT_TRUE(c().destination->isReadOnly());
  EXPECT_TRUE(c().destination->text().startsWith(source_ + "/Batch("));
  EXPECT_TRUE(c().includeLog->isChecked());

  EXPECT_EQ(c().files->count(), 3);
  EXPECT_EQ(c().files->item(0)->text(), "a.bmp");
  EXPECT_EQ(c().process->text(), "Process");
  EXPECT_TRUE(c().process->isDefault());
  // Process stays disabled until some operation is chosen. A rotation enables it, and so does
  // grayscale on its own after the rotation is set back to none.
  EXPECT_FALSE(c().process->isEnabled());  // nothing to do yet
  EXPECT_FALSE(c().abort->isEnabled());
  EXPECT_FALSE(c().viewLog->isEnabled());
  EXPECT_EQ(c().close->text(), "&Close");
  EXPECT_TRUE(c().help->isEnabled());
  EXPECT_FALSE(c().process->icon().isNull());
  c().rotateBy[1]->click();
  EXPECT_TRUE(c().process->isEnabled());
  c().rotateBy[0]->click();
  c().grayscale->click();
  EXPECT_TRUE(c().process->isEnabled());
}

// Help is asked for once per tab, in tab order. Installing an empty handler afterwards stops later
// tests from being recorded into `asked`.
TEST_F(BatchDialogTest, HelpFollowsThePage) {
  open();
  QStringList asked;
  ovplatform::installHelpPages([&](const QString& page) {
    asked << page;
    return true;
  });
  for (int page = 0; page < c().pages->count(); ++page) {
    c().pages->setCurrentIndex(page);
    c().help->click();
  }
  ovplatform::installHelpPages({});
  EXPECT_EQ(asked, QStringList({"batch_cropping.html", "batch_rotation.html", "batch_resize.html",
                                "batch_format.html", "batch_options.html"}));
}

// Only rows flagged true are listed, and they keep their source order: flags false, true, false,
// true give b.bmp then d.bmp.
TEST_F(BatchDialogTest, OnlyTheSelectedFilesAreListed) {
  open({"a.bmp", "b.bmp", "c.bmp", "d.bmp"}, {false, true, false, true});
  ASSERT_EQ(c().files->count(), 2);
  EXPECT_EQ(c().files->item(0)->text(), "b.bmp");
  EXPECT_EQ(c().files->item(1)->text(), "d.bmp");
}

// Centre cropping disables Top and Left but keeps Width enabled; a second click enables them
// again. "Specified Dimensions" relabels Width and Height as Right and Bottom, and switching back
// to location and size restores the Height label.
TEST_F(BatchDialogTest, CroppingFollowsItsChoices) {
  open();
  c().cropBy[1]->click();
  EXPECT_EQ(session_->options.crop.mode, ovbatch::CropMode::kLocationAndSize);
  EXPECT_EQ(c().cropWidthLabel->text(), "Width");
  EXPECT_TRUE(c().cropTop->isEnabled());
  c().centerCrop->click();
  EXPECT_FALSE(c().cropTop->isEnabled());
  EXPECT_FALSE(c().cropLeft->isEnabled());
  EXPECT_TRUE(c().cropWidth->isEnabled());
  c().centerCrop->click();
  EXPECT_TRUE(c().cropLeft->isEnabled());
  c().cropBy[2]->click();
  EXPECT_EQ(c().cropWidthLabel->text(), "Right");
  EXPECT_EQ(c().cropHeightLabel->text(), "Bottom");
  c().cropBy[1]->click();
  EXPECT_EQ(c().cropHeightLabel->text(), "Height");
}

// The rows run in order on one dialog, so each row starts from the state the previous one left.
// The fill box is set only when it differs from the wanted tick.
TEST_F(BatchDialogTest, ResizeControlsFollowTheSizeRule) {
  open();
  const struct {
    int mode, rule;
    bool fillTicked, resample;
    bool width, height, fill, colour, methods;
  } cases[] = {
      {0, 0, false, true, true, true, true, false, false},  // not resizing: no method list
      {1, 0, false, true, true, true, true, false, true},
      {1, 0, true, true, true, true, true, true, true},     // the colour only with fill
      {1, 1, true, true, true, false, false, false, true},  // maintain width
      {1, 2, true, false, false, true, false, false, false},
      {2, 0, false, true, true, true, true, false, true},
  };
  for (const auto& k : cases) {
    c().resizeBy[static_cast<size_t>(k.mode)]->click();
    c().sizeRule[static_cast<size_t>(k.rule)]->click();
    if (c().fill->isChecked() != k.fillTicked) c().fill->setChecked(k.fillTicked);
    c().resample->setChecked(k.resample);
    SCOPED_TRACE(testing::Message() << "mode " << k.mode << " rule " << k.rule);
    EXPECT_EQ(c().sizeWidth->isEnabled(), k.width);
    EXPECT_EQ(c().sizeHeight->isEnabled(), k.height);
    EXPECT_EQ(c().fill->isEnabled(), k.fill);
    EXPECT_EQ(c().dontExpand->isEnabled(), k.fill);
    EXPECT_EQ(c().fillColour->isEnabled(), k.colour);
    EXPECT_EQ(c().methods->isEnabled(), k.methods);
    // The option follows the colour button's enabling, not the tick. In the "maintain width" row
    // the box is ticked but disabled, so options.resize.fill reads false.
    EXPECT_EQ(session_->options.resize.fill, k.colour);  // a disabled box does not count
  }
}

// depth[0] is "no change", depth[1] is 1 bit and depth[3] is 8 bits. A compression that forces a
// depth opens the reduction dialog for that depth, so nextReduction is queued before each such
// click.
TEST_F(BatchDialogTest, TiffCompressionsLockTheDepth) {
  BatchDialog& dialog = open();
  dialog.pickFormat(ovbatch::kTiffIndex);
  EXPECT_EQ(c().format->text(), "Tagged Image Format");
  EXPECT_TRUE(c().tiffPage->isVisibleTo(formatPage()));
  EXPECT_FALSE(c().jpegPage->isVisibleTo(formatPage()));
  EXPECT_TRUE(c().tiff[0]->isChecked());
  EXPECT_TRUE(c().depth[0]->isChecked());

  nextReduction(8, true);
  c().tiff[1]->click();  // LZW: 8 bits
  EXPECT_TRUE(c().depth[3]->isChecked());
  for (QRadioButton* depth : c().depth) EXPECT_FALSE(depth->isEnabled());
  nextReduction(1, false);  // a forced depth stays after Cancel
  c().tiff[5]->click();     // CCITT 4: 1 bit
  EXPECT_TRUE(c().depth[1]->isChecked());
  EXPECT_FALSE(c().depth[0]->isEnabled());
  EXPECT_EQ(session_->options.format.tiffCompression, IG_COMPRESSION_CCITT_G4);
  c().tiff[2]->click();  // Packbits releases it
  EXPECT_TRUE(c().depth[0]->isChecked());
  for (QRadioButton* depth : c().depth) EXPECT_TRUE(depth->isEnabled());

  // The quality slider is mirrored in the read-only text beside it and in the session options: 75
  // shows as "75".
  dialog.pickFormat(ovbatch::kJpegIndex);
  EXPECT_TRUE(c().jpegPage->isVisibleTo(formatPage()));
  EXPECT_FALSE(c().tiffPage->isVisibleTo(formatPage()));
  c().quality->setValue(75);
  EXPECT_EQ(c().qualityValue->text(), "75");
  EXPECT_EQ(session_->options.format.jpegQuality, 75);
}

// Cancel in the reduction dialog undoes the depth click. OK with item 2 stores {kBayer, 128} as
// the first reduction, and reopening the dialog preselects that item.
TEST_F(BatchDialogTest, TheReductionDialogKeepsOrDropsTheDepth) {
  BatchDialog& dialog = open();
  nextReduction(4, false);
  c().depth[2]->click();
  EXPECT_TRUE(c().depth[0]->isChecked());  // Cancel: no change
  EXPECT_EQ(session_->options.format.depth, ovbatch::TargetDepth::kNoChange);

  nextReduction(1, true, 2);  // Bayer
  c().depth[1]->click();
  EXPECT_TRUE(c().depth[1]->isChecked());
  EXPECT_EQ(session_->options.format.reductions[0],
            (ovbatch::Reduction{ovbatch::ReduceMethod::kBayer, 128}));

  // Opened again, it shows the stored choice.
  ovtest::onModal<ReduceColorDialog>([](ReduceColorDialog* d) {
    EXPECT_TRUE(d->items()[2]->isChecked());
    d->reject();
  });
  c().depth[1]->click();
  EXPECT_TRUE(c().depth[0]->isChecked());

  // A depth forced by the format survives Cancel and sets depthForced. Going back to the original
  // format releases it to "no change". None of this shows a message box.
  nextReduction(8, false);  // GIF forces 8 bits: Cancel keeps them
  dialog.pickFormat(ovbatch::kGifIndex);
  EXPECT_TRUE(c().depth[3]->isChecked());
  EXPECT_TRUE(session_->options.format.depthForced);
  dialog.pickFormat(ovbatch::kOriginalFormat);
  EXPECT_TRUE(c().depth[0]->isChecked());
  EXPECT_EQ(boxes_.shown.size(), 0u);
}

// A refused character is dropped from typed text and shows program error 1002. A pasted insert
// containing one is refused whole, and the cursor stays where it was. Typing "_é" at cursor 1 of
// "abc" then gives "a_ébc", so non-ASCII letters pass.
TEST_F(BatchDialogTest, ForbiddenCharactersInTheNameAdditionAreRefused) {
  open();
  c().pages->setCurrentIndex(4);
  ovtest::type(c().addition, "ab/c");
  EXPECT_EQ(c().addition->text(), "abc");
  ASSERT_EQ(boxes_.shown.size(), 1u);
  EXPECT_EQ(boxes_.shown[0].caption, "Orvix Viewer 3");
  EXPECT_EQ(boxes_.shown[0].text, ovplatform::programErrorText(1002));
  c().addition->setCursorPosition(1);
  c().addition->insert("x:y");  // as a paste does it
  EXPECT_EQ(c().addition->text(), "abc");
  EXPECT_EQ(c().addition->cursorPosition(), 1);
  EXPECT_EQ(boxes_.shown.size(), 2u);
  ovtest::type(c().addition, "_é");
  EXPECT_EQ(session_->options.destination.addition, "a_ébc");
}

// Picking the source folder is refused with a box, and the field then reads source_ + "/Batch". A
// different folder is taken as picked, with no further box.
TEST_F(BatchDialogTest, TheSourceFolderIsRefusedAsDestination) {
  open();
  next_folder_ = source_;
  c().destinationButton->click();
  ASSERT_EQ(boxes_.shown.size(), 1u);
  EXPECT_EQ(boxes_.shown[0].caption, "Orvix Viewer 3");
  EXPECT_EQ(boxes_.shown[0].text, "Destination and Source Folders cannot be the same");
  EXPECT_EQ(c().destination->text(), source_ + "/Batch");
  next_folder_ = path("out");
  c().destinationButton->click();
  EXPECT_EQ(c().destination->text(), path("out"));
  EXPECT_EQ(boxes_.shown.size(), 1u);
}

// Each case gives the same batch twice: once as command-line arguments and once as control actions
// on a fresh dialog. The parsed options must equal the session's options group by group, which
// narrows down any failure, and then as a whole.
TEST_F(BatchDialogTest, ControlsGiveTheOptionsOfTheSameCommandLine) {
  using namespace ovbatch;
  const struct {
    std::vector<std::string> args;
    std::function<void(BatchDialog&, const BatchDialog::Controls&)> set;
  } cases[] = {
      {{"--to", "jpg", "--quality", "80", "--suffix", "_web"},
       [](BatchDialog& d, const BatchDialog::Controls& c) {
         d.pickFormat(kJpegIndex);
         c.quality->setValue(80);
         ovtest::type(c.addition, "_web");
       }},
      {{"--crop-center", "200,100", "--crop-if", "min", "--expected", "800x600", "--rotate", "270",
        "--gray"},
       [](BatchDialog&, const BatchDialog::Controls& c) {
         c.cropBy[1]->click();
         c.centerCrop->click();
         c.cropWidth->setValue(200);
         c.cropHeight->setValue(100);
         c.cropIf[0]->click();
         c.expectedWidth->setValue(800);
         c.expectedHeight->setValue(600);
         c.rotateBy[2]->click();
         c.grayscale->click();
       }},
      {{"--size", "320x240", "--keep", "both", "--fill", "white", "--no-enlarge", "--filter",
        "lanczos3", "--to", "png", "--overwrite", "--prefix", "s_"},
       [](BatchDialog& d, const BatchDialog::Controls& c) {
         c.resizeBy[1]->click();
         c.sizeWidth->setValue(320);
         c.sizeHeight->setValue(240);
         c.fill->click();
         c.fillColour->click();  // the test's colour picker answers white
         c.dontExpand->click();
         c.methods->setCurrentRow(5);
         d.pickFormat(targetFormatForExtension("png"));
         c.overwrite->click();
         ovtest::type(c.addition, "s_");
         c.additionBefore->click();
       }},
      {{"--to", "tif", "--tiff-compression", "lzw", "--percent", "50", "--filter", "none",
        "--crop-margins", "10,20,30,40", "--keep", "height", "--size", "100x90"},
       [](BatchDialog& d, const BatchDialog::Controls& c) {
         d.pickFormat(kTiffIndex);
         nextReduction(8, true);
         c.tiff[1]->click();
         c.resizeBy[2]->click();
         c.percent->setValue(50);
         c.resample->click();
         c.cropBy[2]->click();
         c.cropLeft->setValue(10);
         c.cropTop->setValue(20);
         c.cropWidth->setValue(30);
         c.cropHeight->setValue(40);
         c.sizeRule[2]->click();
         c.sizeWidth->setValue(100);
         c.sizeHeight->setValue(90);
         c.resizeBy[1]->click();
       }},
      {{"--depth", "4", "--reduce", "diffuse", "--level", "100", "--keep-lower-depths", "--to",
        "bmp", "--rotate", "mirror-v"},
       [](BatchDialog& d, const BatchDialog::Controls& c) {
         nextReduction(4, true, 2, 100);
         c.depth[2]->click();
         c.keepLowerDepths->click();
         d.pickFormat(targetFormatForExtension("bmp"));
         c.rotateBy[5]->click();
       }},
  };
  for (const auto& k : cases) {
    BatchDialog& dialog = open();
    k.set(dialog, dialog.controls());
    std::vector<std::string> args = k.args;
    // "--dest" takes the dialog's own destination folder, written over the empty entry two from
    // the end, so both sides name the same folder. "x.bmp" gives the command a file to work on.
    for (const char* more : {"--dest", "", "x.bmp"}) args.push_back(more);
    args[args.size() - 2] = session_->options.destination.folder;
    BatchCommand command;
    ASSERT_EQ(parseBatchArguments(args, command), "");
    const BatchOptions& mine = session_->options;
    const BatchOptions& theirs = command.options;
    // Labels a failure with the case's first two arguments.
    SCOPED_TRACE(k.args.front() + " " + k.args[1]);
    EXPECT_TRUE(mine.crop == theirs.crop);
    EXPECT_EQ(mine.rotation, theirs.rotation);
    EXPECT_TRUE(mine.resize == theirs.resize);
    EXPECT_TRUE(mine.format == theirs.format);
    EXPECT_TRUE(mine.destination == theirs.destination);
    EXPECT_TRUE(mine == theirs);
  }
  // No case may raise a message box, so no reduction dialog or validation message was left
  // unanswered.
  EXPECT_EQ(boxes_.shown.size(), 0u);
}

// The fake volume list gives the source folder its own volume entry beside "/". Process then asks
// the CD ROM question before anything runs.
TEST_F(BatchDialogTest, AnOpticalSourceAsksBeforeTheRun) {
  const QByteArray volumes =
      QStringLiteral(R"([{"root": "/", "type": 3}, {"root": "%1", "type": 5}])")
          .arg(source_)
          .toUtf8();
  setenv("ORVIX_FAKE_VOLUMES", volumes.constData(), 1);
  open();
  c().rotateBy[1]->click();
  // The answer is queued before the click because the box appears during the click itself. Cancel
  // leaves the Options page current so the folder can be changed, and no run starts.
  boxes_.answer(Answer::kCancel);
  c().process->click();
  ASSERT_EQ(boxes_.shown.size(), 1u);
  EXPECT_TRUE(boxes_.shown[0].text.startsWith("The source drive is a CD ROM.\r"));
  EXPECT_EQ(boxes_.shown[0].caption, "Orvix Viewer 3");
  EXPECT_EQ(c().pages->currentIndex(), 4);  // "&Options", to change the folder
  EXPECT_FALSE(session_->isRunning());
}

// Eight pictures plus the broken file at row 1. One job and a 250% enlargement keep the run going
// long enough for the 5 ms timer to sample the window during it.
TEST_F(BatchDialogTest, TheWindowStaysLiveDuringARun) {
  const QStringList names = writePictures(8, 480, 360, true);
  open(names);
  session_->setJobs(1);
  next_folder_ = path("out");
  c().destinationButton->click();
  c().resizeBy[2]->click();
  c().percent->setValue(250);

  int ticks = 0;
  bool busyShown = true;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] {
    if (!session_->isRunning()) return;
    ++ticks;
    // `&=` means a single sample with the wrong state fails the test, and ticks > 0 shows that at
    // least one sample fell inside the run. While busy, only Abort is usable and keeps an arrow
    // cursor under the dialog's wait cursor.
    busyShown &= !c().pages->isEnabled() && c().abort->isEnabled() && !c().close->isEnabled() &&
                 !c().help->isEnabled() && !c().process->isEnabled() &&
                 dialog_->cursor().shape() == Qt::WaitCursor &&
                 c().abort->cursor().shape() == Qt::ArrowCursor;
  });
  timer.start(5);
  c().process->click();
  // The click returns while the run is still going, which is what lets the timer above fire at
  // all.
  EXPECT_TRUE(session_->isRunning());
  ASSERT_TRUE(waitUntil([&] { return !session_->isRunning(); }));
  timer.stop();
  EXPECT_GT(ticks, 0);
  EXPECT_TRUE(busyShown);

  EXPECT_EQ(c().step->text(), "Done (1 failed)");
  EXPECT_EQ(dialog_->fileText(), "Freeing Resources!");
  EXPECT_TRUE(c().pages->isEnabled());
  EXPECT_TRUE(c().close->isEnabled());
  EXPECT_FALSE(c().abort->isEnabled());
  EXPECT_EQ(dialog_->cursor().shape(), Qt::ArrowCursor);
  EXPECT_EQ(c().percentDone->text(), "100 %");
  EXPECT_TRUE(c().remaining->text().startsWith("Estimated Time Remaining "));
  for (int row = 0; row < c().files->count(); ++row)
    EXPECT_EQ(dialog_->fileMark(row), row == 1 ? Mark::kFailed : Mark::kWritten) << row;
  // The file text changes from "Freeing Resources!" to the total time only later, so that change
  // is waited for separately, with a 5 s limit.
  ASSERT_TRUE(
      waitUntil([&] { return dialog_->fileText().startsWith("Total Operation Time: "); }, 5000));

  ASSERT_TRUE(c().viewLog->isEnabled());
  c().viewLog->click();
  EXPECT_EQ(shown_log_, session_->lastLogPath());
  EXPECT_TRUE(QFileInfo::exists(path("out") + "/p00.bmp"));
  EXPECT_EQ(boxes_.shown.size(), 0u);
}

// Twelve pictures at 300% with one job leave files unstarted when the stop arrives 5 ms after
// Process. The first pass stops the run with the title bar's close, the second with Abort. Using
// the dialog as the singleShot context drops the stop if the dialog is gone.
TEST_F(BatchDialogTest, AbortAndTheTitleBarsCloseStopTheRun) {
  const QStringList names = writePictures(12, 400, 300);
  open(names);
  session_->setJobs(1);
  next_folder_ = path("out");
  c().destinationButton->click();
  c().resizeBy[2]->click();
  c().percent->setValue(300);
  std::optional<BatchResult> result;
  QObject::connect(session_.get(), &BatchSession::finished,
                   [&](const BatchResult& r) { result = r; });

  for (const bool titleBar : {true, false}) {
    result.reset();
    c().process->click();
    ASSERT_TRUE(session_->isRunning());
    QTimer::singleShot(5, dialog_.get(),
                       [&, titleBar] { titleBar ? (void)dialog_->close() : c().abort->click(); });
    ASSERT_TRUE(waitUntil([&] { return result.has_value(); }));
    EXPECT_TRUE(result->aborted);
    EXPECT_GT(result->notStarted, 0);
    // While a run is going, closing only aborts it: the dialog stays up, the last row is still
    // waiting, and Process is enabled again afterwards.
    EXPECT_TRUE(dialog_->isVisible());  // the close only aborted
    EXPECT_EQ(dialog_->fileMark(c().files->count() - 1), Mark::kWaiting);
    EXPECT_TRUE(c().process->isEnabled());
  }
  // Now the close closes, and "Include Log File" is stored.
  c().includeLog->click();
  dialog_->close();
  EXPECT_FALSE(dialog_->isVisible());
  EXPECT_FALSE(
      store_->readBoolean(ovsettings::RegStore::sectionPath("BatchProcess"), "LogFile", true));
  EXPECT_FALSE(QFileInfo::exists(session_->lastLogPath()));
}

// The explorer as the command sees it: a folder, and rows of plain data.
class FakeExplorer : public FileListLink, public ovfiles::FileListIndex {
 public:
  // One row of the explorer as the command reads it: a full path, whether the row is a folder, and
  // whether it is selected.
  struct Row {
    QString path;
    bool folder = false;
    bool selected = false;
  };
  QString folder;
  std::vector<Row> rows;

  QString shownFolder() const override { return folder; }
  void refresh(const QString&) override {}
  void selectAndFocus(const QString&) override {}
  void copyDescription(const QString&, const QString&) override {}
  // path, isFolder and isSelected index `rows` without a bounds check, so callers must stay below
  // count().
  int count() const override { return static_cast<int>(rows.size()); }
  QString path(int row) const override { return rows[static_cast<size_t>(row)].path; }
  bool isFolder(int row) const override { return rows[static_cast<size_t>(row)].folder; }
  bool isSelected(int row) const override { return rows[static_cast<size_t>(row)].selected; }
  int selectedRow() const override { return -1; }
};

// No row is selected. The dialog lists the two files in row order, b.png before a.bmp, with the
// "sub" folder left out, over the explorer's folder and under the given main window. The modal
// handler closes it with Close, after which the LogFile value exists in the store.
TEST_F(BatchDialogTest, TheCommandOpensTheWindowOverTheListsFolder) {
  FakeExplorer explorer;
  explorer.folder = source_;
  explorer.rows = {{source_ + "/b.png"}, {source_ + "/sub", true}, {source_ + "/a.bmp"}};
  QWidget window;
  QString shownLog;
  BatchCommands commands(&window, *store_, explorer, explorer,
                         [&](const QString& log, QWidget*) { shownLog = log; });
  ovcommands::CommandSet set;
  commands.bindTo(set);
  bool opened = false;
  ovtest::onModal<BatchDialog>([&](BatchDialog* d) {
    opened = true;
    EXPECT_EQ(d->parentWidget(), &window);
    EXPECT_EQ(d->session().sourceFolder(), source_);
    ASSERT_EQ(d->controls().files->count(), 2);  // display order, without the folder
    EXPECT_EQ(d->controls().files->item(0)->text(), "b.png");
    EXPECT_EQ(d->controls().files->item(1)->text(), "a.bmp");
    d->controls().close->click();
  });
  set.action(ovcommands::CommandId::act_file_batch_functions)->trigger();
  EXPECT_TRUE(opened);
  EXPECT_TRUE(store_->valueExists(ovsettings::RegStore::sectionPath("BatchProcess"), "LogFile"));
}

}  // namespace
