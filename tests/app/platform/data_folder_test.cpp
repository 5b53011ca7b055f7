// Where the read-only data is found.
#include "platform/data_folder.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <cstdlib>

using namespace ovplatform;

TEST(DataFolder, EnvironmentOverridesAndTheSourceTreeServesTheBuildTree) {
  unsetenv("ORVIX_DATA_DIR");
  // Test programs do not lie in an installed tree: the source's data folder, with its help.
  EXPECT_TRUE(QFileInfo(readOnlyDataFolder() + "/help/index.html").isFile())
      << readOnlyDataFolder().toStdString();
  setenv("ORVIX_DATA_DIR", "/opt/elsewhere/data", 1);
  EXPECT_EQ(readOnlyDataFolder(), "/opt/elsewhere/data");
  unsetenv("ORVIX_DATA_DIR");
}
