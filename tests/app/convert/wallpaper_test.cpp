// Set As Wallpaper and Clear Wall Paper: the beep and the question, the bitmap under its fixed
// name, the values Windows keeps, and GNOME's background through the real GSettings, kept
// in a keyfile under a temporary folder. A desktop without that setting is played by a fake,
// as no test can take an installed schema off the machine.
#include "convert/wallpaper.h"

#define G_SETTINGS_ENABLE_BACKEND
#include <gio/gio.h>
#include <gio/gsettingsbackend.h>
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <memory>
#include <vector>

#include "convert/image_saver.h"
#include "documents/image_slots.h"
#include "ovengine/ovengine.h"
#include "scripted_boxes.h"
#include "settings/reg_store.h"
#include "settings_test_env.h"
#include "temp_dir.h"
#include "test_images.h"

using namespace ovconvert;

namespace {

using Answer = ovplatform::MessageBoxes::Answer;
using Icon = ovplatform::MessageBoxes::Icon;

constexpr char kDesktopKey[] = "\\Control Panel\\Desktop";
constexpr char kSchemaId[] = "org.gnome.desktop.background";

// A desktop that records what it was told; `present` false plays one without a setting.
class FakeDesktop final : public DesktopBackground {
 public:
  bool available() const override { return present; }
  void show(const QString& file, bool) override { shown.push_back(file); }
  void clear() override { ++cleared; }

  bool present = false;
  std::vector<QString> shown;
  int cleared = 0;
};

class WallpaperTest : public SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    store_ = std::make_unique<ovsettings::RegStore>();  // the registry folder of this test
    put(30, 20);
  }

  virtual DesktopBackground& desktop() { return fake_; }

  Wallpaper wallpaper() {
    // The number of boxes at each beep: the beep must come before the question.
    return Wallpaper(*store_, desktop(), [this] { beeps_.push_back(boxes_.shown.size()); });
  }
  void put(int width, int height) {
    ovdocs::TIMAGEINFO info;
    info.width = width;
    info.height = height;
    info.bitsPerPixel = 24;
    slots_.install(0, ovtest::makeImage(width, height, 24), info);
  }
  static std::string shapeOnDisk(const QString& file) {
    int32_t format = 0;
    if (IG_info_get(QFile::encodeName(file).constData(), &format, nullptr, nullptr) > 0 ||
        format != IG_FORMAT_BMP)
      return "not a bitmap";
    ovtest::ScopedImage image;
    EXPECT_EQ(IG_load_file(QFile::encodeName(file).constData(), image.out()), 0);
    return ovtest::shapeOf(image.get());
  }
  QString registered() const { return store_->readString(kDesktopKey, "wallpaper", "(none)"); }

  ovtest::ScriptedBoxes boxes_;
  ovdocs::ImageSlots slots_;
  ImageSaver saver_{slots_, {}};
  std::unique_ptr<ovsettings::RegStore> store_;
  FakeDesktop fake_;
  std::vector<size_t> beeps_;
};

TEST_F(WallpaperTest, NoWritesNothing) {
  fake_.present = true;
  boxes_.answer(Answer::kNo);
  EXPECT_FALSE(wallpaper().SetAsWallpaper(saver_, 0, false));
  EXPECT_EQ(beeps_, std::vector<size_t>{0});
  ASSERT_EQ(boxes_.shown.size(), 1u);
  EXPECT_EQ(boxes_.shown[0].icon, Icon::kQuestion);
  EXPECT_EQ(boxes_.shown[0].caption, "Orvix Viewer 3");
  EXPECT_EQ(boxes_.shown[0].text, "Do You Want To Set This Image As Your WallPaper? ");
  EXPECT_FALSE(QFileInfo::exists(Wallpaper::file()));
  EXPECT_FALSE(store_->keyExists(kDesktopKey));
  EXPECT_TRUE(fake_.shown.empty());
}

// The user must learn where the picture is, since the desktop was not changed.
TEST_F(WallpaperTest, WithoutADesktopSettingABoxNamesTheFile) {
  boxes_.answer(Answer::kYes);
  EXPECT_TRUE(wallpaper().SetAsWallpaper(saver_, 0, true));
  const QString file = Wallpaper::file();
  EXPECT_TRUE(file.endsWith("/program/OrvixView Wallpaper.bmp"));
  EXPECT_EQ(shapeOnDisk(file), "30x20x24");
  EXPECT_EQ(registered(), file);
  EXPECT_EQ(store_->readInteger(kDesktopKey, "TileWallpaper", -1), 1);
  ASSERT_EQ(boxes_.shown.size(), 2u);
  EXPECT_EQ(boxes_.shown[1].icon, Icon::kInformation);
  EXPECT_FALSE(boxes_.shown[1].question);
  EXPECT_EQ(boxes_.shown[1].text,
            QString("The picture was saved as \"%1\".\rThis desktop cannot be told to show it; "
                    "set it as the wallpaper in the desktop's own settings.")
                .arg(file));
  EXPECT_TRUE(fake_.shown.empty());

  wallpaper().ClearWallpaper();
  EXPECT_EQ(registered(), "");
  EXPECT_EQ(fake_.cleared, 0);
  EXPECT_TRUE(QFileInfo::exists(file));
}

TEST_F(WallpaperTest, AFailedSaveWritesNothing) {
  fake_.present = true;
  writeFile(path("program"), "not a folder");  // where the program's folder should be
  boxes_.answer(Answer::kYes);
  EXPECT_FALSE(wallpaper().SetAsWallpaper(saver_, 0, false));
  ASSERT_EQ(boxes_.shown.size(), 2u);
  EXPECT_EQ(boxes_.shown[1].icon, Icon::kError);
  EXPECT_FALSE(store_->keyExists(kDesktopKey));
  EXPECT_TRUE(fake_.shown.empty());
}

// GLib chooses its settings backend and the user's config folder once per process, so both
// are fixed here before any GSettings call, to a folder that lasts as long as the process.
class GnomeWallpaperTest : public WallpaperTest {
 protected:
  static void SetUpTestSuite() {
    static const ovtest::TempDir home;
    home_ = QString::fromStdString(home.path());
    setenv("GSETTINGS_BACKEND", "keyfile", 1);
    setenv("XDG_CONFIG_HOME", home.path().c_str(), 1);
    g_get_user_config_dir();
    g_object_unref(g_settings_backend_get_default());
  }

  void SetUp() override {
    WallpaperTest::SetUp();
    // Never the desktop of the user running the tests, should GLib have chosen before.
    ASSERT_EQ(QString::fromUtf8(g_get_user_config_dir()), home_);
    GSettingsBackend* backend = g_settings_backend_get_default();
    const QString type = QString::fromLatin1(G_OBJECT_TYPE_NAME(backend));
    g_object_unref(backend);
    ASSERT_EQ(type, "GKeyfileSettingsBackend");
    ASSERT_TRUE(gnome_.available()) << "the schema comes with gsettings-desktop-schemas";
    settings_.reset(g_settings_new(kSchemaId));
    for (const char* key : {"picture-uri", "picture-uri-dark", "picture-options"})
      g_settings_reset(settings_.get(), key);
  }

  DesktopBackground& desktop() override { return gnome_; }

  QString setting(const char* key) const {
    g_autofree gchar* value = g_settings_get_string(settings_.get(), key);
    return QString::fromUtf8(value);
  }
  // The value as the keyfile on disk holds it, in GVariant text: "'centered'".
  static QString onDisk(const char* key) {
    g_autoptr(GKeyFile) file = g_key_file_new();
    const QByteArray name = QFile::encodeName(home_ + "/glib-2.0/settings/keyfile");
    if (!g_key_file_load_from_file(file, name.constData(), G_KEY_FILE_NONE, nullptr)) return {};
    g_autofree gchar* value =
        g_key_file_get_value(file, "org/gnome/desktop/background", key, nullptr);
    return QString::fromUtf8(value);
  }
  static QString uri() {
    return QString::fromLatin1(QUrl::fromLocalFile(Wallpaper::file()).toEncoded());
  }
  // A "changed" handler: the key's new value appended to a std::vector<QString>.
  static void recordChange(GSettings* settings, gchar* key, gpointer changes) {
    g_autofree gchar* value = g_settings_get_string(settings, key);
    static_cast<std::vector<QString>*>(changes)->push_back(QString::fromUtf8(value));
  }

  struct Unref {
    void operator()(gpointer object) const { g_object_unref(object); }
  };
  static inline QString home_;
  GnomeBackground gnome_;
  std::unique_ptr<GSettings, Unref> settings_;
};

TEST_F(GnomeWallpaperTest, YesShowsTheBitmapCentredOrTiled) {
  const struct {
    bool tiled;
    int tile;
    const char* options;
  } cases[] = {{false, 0, "centered"}, {true, 1, "wallpaper"}};
  for (const auto& c : cases) {
    boxes_.answer(Answer::kYes);
    ASSERT_TRUE(wallpaper().SetAsWallpaper(saver_, 0, c.tiled)) << c.options;
    EXPECT_EQ(shapeOnDisk(Wallpaper::file()), "30x20x24");
    // Windows spelt the key both ways; it is one key.
    EXPECT_EQ(store_->readString("\\Control Panel\\desktop", "wallpaper", {}), Wallpaper::file());
    EXPECT_EQ(store_->readInteger(kDesktopKey, "TileWallpaper", -1), c.tile);
    EXPECT_EQ(setting("picture-uri"), uri());
    EXPECT_EQ(setting("picture-uri-dark"), uri());
    EXPECT_EQ(setting("picture-options"), c.options);
    EXPECT_EQ(onDisk("picture-uri"), "'" + uri() + "'");
    EXPECT_EQ(onDisk("picture-options"), QString("'%1'").arg(c.options));
  }
  EXPECT_EQ(beeps_, (std::vector<size_t>{0, 1}));
  EXPECT_EQ(boxes_.shown.size(), 2u);  // the two questions, nothing else
}

// The same name again: the desktop sees the picture go and come back, so it reads the file.
TEST_F(GnomeWallpaperTest, ASecondPictureReplacesTheFileAndIsShownAfresh) {
  boxes_.answer(Answer::kYes);
  ASSERT_TRUE(wallpaper().SetAsWallpaper(saver_, 0, false));
  std::vector<QString> changes;
  const gulong watch =
      g_signal_connect(settings_.get(), "changed::picture-uri", G_CALLBACK(recordChange), &changes);
  put(50, 40);
  boxes_.answer(Answer::kYes);
  ASSERT_TRUE(wallpaper().SetAsWallpaper(saver_, 0, false));
  g_signal_handler_disconnect(settings_.get(), watch);
  EXPECT_EQ(shapeOnDisk(Wallpaper::file()), "50x40x24");
  EXPECT_EQ(changes, (std::vector<QString>{"", uri()}));
  EXPECT_EQ(setting("picture-uri"), uri());
}

TEST_F(GnomeWallpaperTest, ClearEmptiesTheWallpaperAndTheDesktopsPicture) {
  boxes_.answer(Answer::kYes);
  ASSERT_TRUE(wallpaper().SetAsWallpaper(saver_, 0, true));
  wallpaper().ClearWallpaper();
  EXPECT_EQ(registered(), "");
  EXPECT_EQ(setting("picture-uri"), "");
  EXPECT_EQ(setting("picture-uri-dark"), "");
  EXPECT_EQ(setting("picture-options"), "none");
  EXPECT_EQ(onDisk("picture-options"), "'none'");
  EXPECT_EQ(boxes_.shown.size(), 1u);
  EXPECT_TRUE(QFileInfo::exists(Wallpaper::file()));  // only the desktop forgets it
}

}  // namespace
