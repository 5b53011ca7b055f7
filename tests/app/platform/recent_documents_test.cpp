// The desktop's recent documents: our entry added or refreshed, every other entry kept, a
// list that cannot be read left alone.
#include "platform/recent_documents.h"

#include <gtest/gtest.h>

#include <QUrl>

#include "settings_test_env.h"

namespace {

class RecentDocumentsTest : public SettingsTest {};

// A list as another program leaves it: one bookmark with that program's own application entry and
// a count of 4, all of which must come through our rewrite unchanged.
constexpr char kOtherProgram[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<xbel version="1.0"
      xmlns:bookmark="http://www.freedesktop.org/standards/desktop-bookmarks"
      xmlns:mime="http://www.freedesktop.org/standards/shared-mime-info">
  <bookmark href="file:///home/u/letter.odt" added="2026-01-01T10:00:00Z" modified="2026-01-01T10:00:00Z" visited="2026-01-01T10:00:00Z">
    <info>
      <metadata owner="http://freedesktop.org">
        <mime:mime-type type="application/vnd.oasis.opendocument.text"/>
        <bookmark:applications>
          <bookmark:application name="Writer" exec="&apos;writer %u&apos;" modified="2026-01-01T10:00:00Z" count="4"/>
        </bookmark:applications>
      </metadata>
    </info>
  </bookmark>
</xbel>
)";

TEST_F(RecentDocumentsTest, AddsOurEntryAndKeepsEveryOtherOne) {
  const QString list = ovplatform::recentDocumentsFile();
  writeFile(list, kOtherProgram);
  const QString picture = path("holiday photo.jpg");
  // The same picture is added twice, so the second call must refresh the existing bookmark,
  // raising its count to 2, rather than add another one.
  ASSERT_TRUE(ovplatform::addRecentDocument(picture));
  ASSERT_TRUE(ovplatform::addRecentDocument(picture));
  const QByteArray written = readFile(list);
  EXPECT_TRUE(written.contains("file:///home/u/letter.odt"));
  EXPECT_TRUE(written.contains(R"(name="Writer")"));
  EXPECT_TRUE(written.contains(R"(count="4")"));
  // Counting the encoded file URL, in which the space of the name is percent-encoded, proves there
  // is exactly one bookmark for the picture.
  EXPECT_EQ(written.count(QUrl::fromLocalFile(picture).toEncoded()), 1);
  EXPECT_TRUE(written.contains(R"(name="Orvix Viewer")"));
  EXPECT_TRUE(written.contains(R"(count="2")"));
  EXPECT_TRUE(written.contains("image/jpeg"));
}

TEST_F(RecentDocumentsTest, StartsAListAndLeavesABrokenOneAlone) {
  const QString list = ovplatform::recentDocumentsFile();
  // With no list file yet, the first add creates one, starting with the XML declaration.
  ASSERT_TRUE(ovplatform::addRecentDocument(path("a.png")));
  EXPECT_TRUE(readFile(list).startsWith("<?xml"));
  // A truncated list cannot be parsed, so the add must fail and leave its bytes exactly as they
  // were.
  writeFile(list, "<xbel><bookmark href=");
  EXPECT_FALSE(ovplatform::addRecentDocument(path("b.png")));
  EXPECT_EQ(readFile(list), "<xbel><bookmark href=");
}

}  // namespace
