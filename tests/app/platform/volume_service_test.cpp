// The volumes the program writes on: the fake description tests use, the volume of a path
// by its longest mount point, and the real mounts.
#include "platform/volume_service.h"

#include <gtest/gtest.h>

#include <QDir>
#include <cstdlib>

using ovplatform::Volume;
using ovplatform::VolumeService;

TEST(VolumeService, FakeVolumesAreReadAndAPathFindsItsOwn) {
  // The variable replaces the real mounts with a JSON description; it is unset at the end so later
  // tests see the real mounts again.
  setenv("ORVIX_FAKE_VOLUMES",
         R"([{"root": "/", "type": 3, "free": 5000},
             {"root": "/media/u/CARD", "type": 2, "serial": 439041101, "label": "HOLIDAY",
              "free": 12, "labelWritable": true}])",
         1);
  const QList<Volume> volumes = VolumeService::volumes();
  ASSERT_EQ(volumes.size(), 2);
  // The serial is given in decimal: 439041101 is 0x1A2B3C4D.
  EXPECT_EQ(volumes[1].serial, 0x1A2B3C4Du);
  EXPECT_TRUE(volumes[1].labelWritable);
  // A path belongs to the volume whose root is its longest whole-component prefix:
  // /media/u/CARDS/x shares the text /media/u/CARD but falls to /, and a root path belongs to its
  // own volume.
  const struct {
    const char* path;
    const char* root;
    qint64 free;
  } cases[] = {{"/media/u/CARD/DCIM/a.jpg", "/media/u/CARD", 12},
               {"/media/u/CARD", "/media/u/CARD", 12},
               {"/media/u/CARDS/x", "/", 5000},
               {"/home/u", "/", 5000}};
  for (const auto& c : cases) {
    const Volume v = VolumeService::volumeOf(QString::fromLatin1(c.path));
    EXPECT_EQ(v.root, QString::fromLatin1(c.root)) << c.path;
    EXPECT_EQ(v.freeBytes, c.free) << c.path;
  }
  EXPECT_EQ(VolumeService::volumeOf("/media/u/CARD/x").label, "HOLIDAY");
  unsetenv("ORVIX_FAKE_VOLUMES");
}

TEST(VolumeService, TheRealMountsHoldTheWorkingFolder) {
  // Unset again so fake volumes left in the environment by another test cannot hide the real
  // mounts.
  unsetenv("ORVIX_FAKE_VOLUMES");
  const Volume here = VolumeService::volumeOf(QDir::currentPath());
  EXPECT_FALSE(here.root.isEmpty());
  EXPECT_TRUE(QDir::currentPath().startsWith(here.root));
  EXPECT_GE(here.freeBytes, 0);
  EXPECT_FALSE(VolumeService::volumes().isEmpty());
}
