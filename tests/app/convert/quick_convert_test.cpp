// Quick Convert: the dialog's rules without a display (the name, the folder box, the choices
// stored at once) and the conversion through the save routes.
#include "convert/quick_convert.h"

#include <gtest/gtest.h>

#include <QFileInfo>

#include "convert/save_folder.h"
#include "saver_fixture.h"
#include "settings/reg_store.h"

using namespace ovconvert;
using Answer = ovplatform::MessageBoxes::Answer;

namespace {

// Reuses the saver fixture's slots, temp dir and scripted boxes, and adds a RegStore for the
// dialog's choices. home() has no trailing slash, so the tests add "/pics/" and the like
// themselves.
class QuickConvertTest : public ovtest::ImageSaverTest {
 protected:
  QString home() const { return QString::fromStdString(dir_.path()); }
  void SetUp() override {
    ImageSaverTest::SetUp();
    settings_ = std::make_unique<ovsettings::RegStore>();  // in this test's registry
  }
  ovsettings::RegStore& store() { return *settings_; }
  std::unique_ptr<ovsettings::RegStore> settings_;
};

TEST_F(QuickConvertTest, SetUpFollowsTheStoredChoices) {
  const QString pics = home() + "/pics/";
  // The stored ConvertTo is a save-format index and item is its place among the dialog's eight
  // choices: 10 gives item 1 (PNG) and 7 gives item 7 (JPEG). A value that is not one of the
  // eight, such as 31, falls back to item 0, BMP. The folder is the source's own folder unless Use
  // Save Folder is set.
  const struct {
    int convertTo;  // stored, or 0 for nothing stored
    bool useSaveFolder;
    int item;
    const char* name;
    QString folder;
  } cases[] = {
      {0, false, 0, "a.bmp", pics},            // nothing stored: BMP beside the source
      {10, false, 1, "a.png", pics},
      {7, true, 7, "a.jpg", home() + "/default/"},
      {31, false, 0, "a.bmp", pics},           // not one of the eight: BMP
  };
  // The default folder is stored without a slash, yet the folder box is expected with one, so the
  // choice adds the trailing separator.
  setDefaultSaveFolder(store(), home() + "/default");
  for (const auto& c : cases) {
    const QString key = ovsettings::RegStore::sectionPath("Conversions");
    // A zero row writes nothing, so the first row sees an empty store. Later rows overwrite
    // ConvertTo in turn.
    if (c.convertTo) store().writeInteger(key, "ConvertTo", c.convertTo);
    store().writeBoolean(key, "Use Save Folder", c.useSaveFolder);
    // The name is the source's base name with the item's extension, so a.jpg with item 1 gives
    // a.png. outputPath is the folder followed by the name.
    QuickConvertChoice choice(store(), pics + "a.jpg", defaultSaveFolder(store()));
    EXPECT_EQ(choice.item(), c.item) << c.convertTo;
    EXPECT_EQ(choice.name(), c.name);
    EXPECT_EQ(choice.folder(), c.folder);
    EXPECT_EQ(choice.outputPath(), c.folder + c.name);
  }
}

// Each setter writes to the store at once rather than on OK. Item 1 stores save index 10 and
// renames a.jpg to a.png. A typed name keeps its base and takes the item's extension once the box
// is left, so b.txt becomes b.png.
TEST_F(QuickConvertTest, ChoicesAreStoredAtOnceAndTheNameFollows) {
  const QString key = ovsettings::RegStore::sectionPath("Conversions");
  QuickConvertChoice choice(store(), home() + "/pics/a.jpg", home() + "/default");
  choice.setItem(1);
  EXPECT_EQ(store().readInteger(key, "ConvertTo", 0), 10);
  EXPECT_EQ(choice.name(), "a.png");
  choice.setName("b.txt");
  choice.leaveName();
  EXPECT_EQ(choice.name(), "b.png");
  choice.setItem(7);
  EXPECT_EQ(choice.saveIndex(), 7);
  EXPECT_EQ(choice.name(), "b.jpg");

  // Ticking Use Save Folder stores the flag and shows the default folder. While ticked, a picked
  // folder also becomes the new default; unticking puts the source's folder back in the box.
  choice.setUseSaveFolder(true);
  EXPECT_TRUE(store().readBoolean(key, "Use Save Folder", false));
  EXPECT_EQ(choice.folder(), home() + "/default/");
  choice.pickFolder(home() + "/picked");  // ticked: the default folder changes too
  EXPECT_EQ(choice.folder(), home() + "/picked/");
  EXPECT_EQ(defaultSaveFolder(store()), home() + "/picked/");
  choice.setUseSaveFolder(false);
  EXPECT_EQ(choice.folder(), home() + "/pics/");
  // This picked path already ends in a slash. Only the default is checked here, and it still holds
  // the earlier pick.
  choice.pickFolder(home() + "/other/");  // unticked: only the box
  EXPECT_EQ(defaultSaveFolder(store()), home() + "/picked/");
}

// canAccept refuses an empty name, a name that is only an extension, and a name containing a
// folder. A bare name with no extension is accepted.
TEST_F(QuickConvertTest, OkNeedsAUsableName) {
  QuickConvertChoice choice(store(), home() + "/a.jpg", home());
  const struct {
    const char* name;
    bool ok;
  } cases[] = {{"b.png", true}, {"", false}, {".png", false}, {"sub/b.png", false}, {"b", true}};
  for (const auto& c : cases) {
    choice.setName(c.name);
    EXPECT_EQ(choice.canAccept(), c.ok) << c.name;
  }
}

// Index 1 is BMP. After the conversion the slot's record, and the current record that mirrors it,
// name the new file and format with the modified flag cleared, and no box is shown.
TEST_F(QuickConvertTest, TheSlotTakesTheNewFile) {
  put(0, "a.jpg", IG_FORMAT_JPG);
  const QString target = QString::fromStdString(dir_.file("a.bmp"));
  ASSERT_TRUE(QuickConvertSave(saver_, target, 0, 1));
  EXPECT_EQ(formatOf(target), IG_FORMAT_BMP);
  EXPECT_EQ(slots_[0].info.fileName, target);
  EXPECT_EQ(slots_[0].info.formatName, "Windows Bitmap (BMP)");
  EXPECT_FALSE(slots_[0].info.modified);
  EXPECT_EQ(slots_.currentInfo.fileName, target);
  EXPECT_TRUE(boxes_.shown.empty());
}

// An existing target is asked about under the Quick Convert caption. No returns false before
// anything is written, so the file keeps its text and the slot keeps its old name and its modified
// flag.
TEST_F(QuickConvertTest, AnExistingFileIsWrittenOverOnlyOnYes) {
  put(0, "a.jpg", IG_FORMAT_JPG);
  const QString target = QString::fromStdString(dir_.file("b.png"));
  writeFile(target, "not yet a picture");
  boxes_.answer(Answer::kNo);
  EXPECT_FALSE(QuickConvertSave(saver_, target, 0, 10));
  ASSERT_EQ(boxes_.shown.size(), 1u);
  EXPECT_EQ(boxes_.shown[0].caption, "Quick Convert");
  EXPECT_EQ(boxes_.shown[0].text, "The file " + target + " exists.\r\rDo you want to overwrite?");
  EXPECT_EQ(readFile(target), "not yet a picture");
  EXPECT_EQ(slots_[0].info.fileName, QString::fromStdString(dir_.file("a.jpg")));
  EXPECT_TRUE(slots_[0].info.modified);

  boxes_.answer(Answer::kYes);
  ASSERT_TRUE(QuickConvertSave(saver_, target, 0, 10));
  EXPECT_EQ(formatOf(target), IG_FORMAT_PNG);
}

// Index 7 is JPEG. A 4-bit picture gets the depth question before the quality one, and No stops
// there: no file is written and the quality is never asked.
TEST_F(QuickConvertTest, AFourBitPictureToJpegAsksTheDepthFirst) {
  put(0, "a.bmp", IG_FORMAT_BMP, 4);
  const QString target = QString::fromStdString(dir_.file("a.jpg"));
  boxes_.answer(Answer::kNo);
  EXPECT_FALSE(QuickConvertSave(saver_, target, 0, 7));
  ASSERT_EQ(boxes_.shown.size(), 1u);
  EXPECT_TRUE(boxes_.shown[0].text.startsWith("JPEG Format requires 8 Bpp minimum."));
  EXPECT_FALSE(QFileInfo::exists(target));
  EXPECT_EQ(quality_asked_, 0);
}

}  // namespace
