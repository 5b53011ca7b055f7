// The trash takes a file even before the user's data folder exists, and the file lands in
// that trash, not in a folder under the working folder.
#include "platform/trash.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "settings_test_env.h"

using namespace ovplatform;

namespace {

class TrashTest : public SettingsTest {};

TEST_F(TrashTest, AFileGoesToTheUsersTrashEvenBeforeItExists) {
  ASSERT_FALSE(QDir(path("data")).exists());
  QDir().mkpath(path("work"));
  const QString file = path("work/old.tif");
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("old");
  f.close();
  const QString working = QDir::currentPath();
  QDir::setCurrent(path("work"));
  const bool moved = moveToTrash(file);
  QDir::setCurrent(working);
  ASSERT_TRUE(moved);
  EXPECT_FALSE(QFile::exists(file));
  EXPECT_TRUE(QFile::exists(path("data/Trash/files/old.tif")));
  EXPECT_FALSE(QDir(path("work/files")).exists());
  EXPECT_FALSE(moveToTrash(path("work/missing.tif")));
}

}  // namespace
