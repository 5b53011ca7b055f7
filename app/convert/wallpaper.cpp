#include "convert/wallpaper.h"

#include <gio/gio.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstring>
#include <memory>

#include "convert/image_saver.h"
#include "ovengine/ovengine.h"
#include "platform/error_texts.h"
#include "platform/message_boxes.h"
#include "platform/program_folder.h"
#include "settings/reg_store.h"

namespace ovconvert {

namespace {

// Where Windows keeps the wallpaper's file and style.
constexpr char kDesktopKey[] = "\\Control Panel\\Desktop";

constexpr char kSchemaId[] = "org.gnome.desktop.background";

struct SchemaUnref {
  void operator()(GSettingsSchema* schema) const { g_settings_schema_unref(schema); }
};
struct ObjectUnref {
  void operator()(gpointer object) const { g_object_unref(object); }
};
struct Free {
  void operator()(gchar* text) const { g_free(text); }
};
using Schema = std::unique_ptr<GSettingsSchema, SchemaUnref>;
using Settings = std::unique_ptr<GSettings, ObjectUnref>;
using Text = std::unique_ptr<gchar, Free>;

// The installed schema with the keys set here, or null. It is looked up first because
// g_settings_new() aborts the program when a schema is missing.
Schema backgroundSchema() {
  GSettingsSchemaSource* source = g_settings_schema_source_get_default();  // not ours to free
  if (!source) return nullptr;
  Schema schema(g_settings_schema_source_lookup(source, kSchemaId, TRUE));
  if (schema && (!g_settings_schema_has_key(schema.get(), "picture-uri") ||
                 !g_settings_schema_has_key(schema.get(), "picture-options")))
    schema.reset();
  return schema;
}

Settings open(GSettingsSchema* schema) {
  return Settings(g_settings_new_full(schema, nullptr, nullptr));
}

// The dark style has its own picture since GNOME 42; older desktops lack the key.
bool hasDarkPicture(GSettingsSchema* schema) {
  return g_settings_schema_has_key(schema, "picture-uri-dark");
}

void setPicture(GSettings* settings, GSettingsSchema* schema, const char* uri) {
  g_settings_set_string(settings, "picture-uri", uri);
  if (hasDarkPicture(schema)) g_settings_set_string(settings, "picture-uri-dark", uri);
}

bool shows(GSettings* settings, GSettingsSchema* schema, const char* uri) {
  const Text light(g_settings_get_string(settings, "picture-uri"));
  if (std::strcmp(light.get(), uri) == 0) return true;
  if (!hasDarkPicture(schema)) return false;
  const Text dark(g_settings_get_string(settings, "picture-uri-dark"));
  return std::strcmp(dark.get(), uri) == 0;
}

}  // namespace

bool GnomeBackground::available() const {
  return backgroundSchema() != nullptr;
}

void GnomeBackground::show(const QString& file, bool tiled) {
  const Schema schema = backgroundSchema();
  const Text uri(g_filename_to_uri(QFile::encodeName(file).constData(), nullptr, nullptr));
  if (!schema || !uri) return;
  const Settings settings = open(schema.get());
  // The file keeps its name, so a desktop already showing it would get the same value again
  // and could keep its old copy. The key is emptied and that committed on its own first
  // (writes still pending together may be merged into one), so that every watcher sees a
  // change away and back and reads the file afresh. A changing "?query" on the URI is no way
  // out: GIO takes it as part of the file name and the desktop would find no file.
  if (shows(settings.get(), schema.get(), uri.get())) {
    setPicture(settings.get(), schema.get(), "");
    g_settings_sync();
  }
  // The style first, so that the picture's change draws it in the new style at once.
  g_settings_set_string(settings.get(), "picture-options", tiled ? "wallpaper" : "centered");
  setPicture(settings.get(), schema.get(), uri.get());
  g_settings_sync();
}

void GnomeBackground::clear() {
  const Schema schema = backgroundSchema();
  if (!schema) return;
  const Settings settings = open(schema.get());
  g_settings_set_string(settings.get(), "picture-options", "none");
  setPicture(settings.get(), schema.get(), "");
  g_settings_sync();
}

QString Wallpaper::file() {
  return QDir(ovplatform::writableProgramFolder())
      .absoluteFilePath(QStringLiteral("OrvixView Wallpaper.bmp"));
}

bool Wallpaper::SetAsWallpaper(ImageSaver& saver, int slot, bool tiled) {
  using Boxes = ovplatform::MessageBoxes;
  const QString caption = QString::fromLatin1(ovplatform::kErrorCaption);
  if (beep_) beep_();
  if (ovplatform::ask(Boxes::Icon::kQuestion, caption,
                      QStringLiteral("Do You Want To Set This Image As Your WallPaper? "),
                      Boxes::Buttons::kYesNo) != Boxes::Answer::kYes)
    return false;
  const QString bitmap = file();
  if (!saver.SaveWithFormat(bitmap, slot, IG_FORMAT_BMP)) return false;
  store_.writeString(QString::fromLatin1(kDesktopKey), QStringLiteral("wallpaper"), bitmap);
  store_.writeInteger(QString::fromLatin1(kDesktopKey), QStringLiteral("TileWallpaper"),
                      tiled ? 1 : 0);
  if (desktop_.available()) {
    desktop_.show(bitmap, tiled);
  } else {
    ovplatform::showBox(Boxes::Icon::kInformation, caption,
                        QStringLiteral("The picture was saved as \"%1\".\rThis desktop cannot be "
                                       "told to show it; set it as the wallpaper in the "
                                       "desktop's own settings.")
                            .arg(bitmap));
  }
  return QFileInfo::exists(bitmap);
}

void Wallpaper::ClearWallpaper() {
  store_.writeString(QString::fromLatin1(kDesktopKey), QStringLiteral("wallpaper"), QString());
  if (desktop_.available()) desktop_.clear();
}

}  // namespace ovconvert
