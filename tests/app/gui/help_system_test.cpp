// The help window over the HTML pages, the Help menu's "&Help Topics", and the program's own
// help pages: every link leads to a page that is there.
#include "shell/help_system.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QRegularExpression>
#include <QTextBrowser>

#include "commands/command_set.h"
#include "settings_test_env.h"
#include "shell/help_commands.h"

using namespace ovshell;

namespace {

// Each test gets a fresh owner widget on top of the settings fixture; TearDown destroys it before
// the base teardown, the reverse of SetUp's order.
class HelpSystemTest : public SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    owner_ = std::make_unique<QWidget>();
  }
  void TearDown() override {
    owner_.reset();
    SettingsTest::TearDown();
  }
  // Writes each named page into the "help" folder as a tiny document whose heading is its own file
  // name, so "index.html" becomes "<html><body><h1>index.html</h1></body></html>" and the
  // browser's text shows which page loaded. Returns the folder to hand to HelpSystem.
  QString helpWith(const QStringList& pages) {
    const QString folder = path("help");
    for (const QString& page : pages)
      writeFile(folder + "/" + page, ("<html><body><h1>" + page + "</h1></body></html>").toUtf8());
    return folder;
  }
  // Gives the bare file name of the page the browser shows, or an empty string while there is no
  // browser, so a closed or missing help compares equal to "".
  static QString shownFile(const HelpSystem& help) {
    return help.browser() ? QFileInfo(help.browser()->source().toLocalFile()).fileName()
                          : QString();
  }

  std::unique_ptr<QWidget> owner_;
};

TEST_F(HelpSystemTest, ContentsContextAndClose) {
  // Context 7 is served by "ctx7.html"; no page exists for context 8.
  HelpSystem help(helpWith({"index.html", "ctx7.html"}), owner_.get());
  EXPECT_TRUE(help.exists());
  // The browser window is only created by the first show.
  EXPECT_EQ(help.browser(), nullptr);
  ASSERT_TRUE(help.showContents());
  EXPECT_EQ(shownFile(help), "index.html");
  // The heading written by helpWith proves the page's content was loaded, not only its address.
  EXPECT_TRUE(help.browser()->toPlainText().contains("index.html"));
  EXPECT_TRUE(help.browser()->window()->isVisible());
  ASSERT_TRUE(help.showContext(7));
  EXPECT_EQ(shownFile(help), "ctx7.html");
  // A context without a page leaves the window as it was.
  EXPECT_FALSE(help.showContext(8));
  EXPECT_EQ(shownFile(help), "ctx7.html");
  help.close();
  EXPECT_EQ(help.browser(), nullptr);
  help.close();  // closing a closed help does nothing
  // After close the window is built again on the next show.
  ASSERT_TRUE(help.showContext(7));
  EXPECT_EQ(shownFile(help), "ctx7.html");
}

TEST_F(HelpSystemTest, MissingHelpShowsNothing) {
  // This folder is never created, so every show fails and no browser appears.
  HelpSystem help(path("nowhere"), owner_.get());
  EXPECT_FALSE(help.exists());
  EXPECT_FALSE(help.showContents());
  EXPECT_FALSE(help.showContext(1));
  EXPECT_EQ(help.browser(), nullptr);
}

TEST_F(HelpSystemTest, HelpTopicsOpensTheContentsOnlyWhenTheyExist) {
  // Runs the same steps with and without a help folder; SCOPED_TRACE marks which case a failure
  // belongs to.
  for (const bool present : {false, true}) {
    SCOPED_TRACE(present);
    HelpSystem help(present ? helpWith({"index.html"}) : path("nowhere"), owner_.get());
    ovcommands::CommandSet set;
    HelpCommands commands(owner_.get(), help);
    commands.bindTo(set);
    QAction* topics = set.action(ovcommands::CommandId::act_help_topics);
    ASSERT_NE(topics, nullptr);
    EXPECT_EQ(topics->text(), "&Help Topics");
    topics->trigger();
    // Without a folder the triggered action shows nothing, so shownFile stays empty.
    EXPECT_EQ(shownFile(help), present ? "index.html" : "");
  }
}

// The shipped pages: the contents exist, every page is reached from the contents, and every
// link inside the help leads to an existing page.
TEST(HelpPages, EveryLinkResolves) {
  const QDir folder(HelpSystem::defaultFolder());
  ASSERT_TRUE(QFileInfo(folder.filePath("index.html")).isFile()) << folder.path().toStdString();
  const QStringList pages = folder.entryList({"*.html"}, QDir::Files);
  // The shipped help holds at least nine pages.
  ASSERT_GE(pages.size(), 9);
  // Captures the value of each double-quoted href attribute.
  const QRegularExpression href(R"(href="([^"]*)\")");
  QStringList fromContents;
  for (const QString& page : pages) {
    QFile file(folder.filePath(page));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(html.contains("<title>")) << page.toStdString();
    for (const auto& match : href.globalMatch(html)) {
      // Drops any fragment, so "tools.html#crop" is checked as "tools.html".
      const QString target = match.captured(1).section('#', 0, 0);
      // Web links lead outside the folder and are not checked.
      if (target.startsWith("https://")) continue;
      EXPECT_TRUE(QFileInfo(folder.filePath(target)).isFile())
          << page.toStdString() << " links to " << target.toStdString();
      if (page == "index.html") fromContents << target;
    }
  }
  // Every page other than the contents must be the target of a link from index.html.
  for (const QString& page : pages) {
    if (page == "index.html") continue;
    EXPECT_TRUE(fromContents.contains(page)) << page.toStdString() << " is not in the contents";
  }
}

}  // namespace
