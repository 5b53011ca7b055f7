// The About box and the maker's web pages, caught by a URL handler instead of a browser.
#include "shell/about_box.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDesktopServices>
#include <QMenu>

#include "commands/command_set.h"
#include "scripted_boxes.h"
#include "shell/help_commands.h"
#include "shell/help_system.h"
#include "shell/version.h"
#include "url_spy.h"

using namespace ovshell;

using ovcommands::CommandId;
using enum ovcommands::CommandId;

namespace {

using ovtest::UrlSpy;

class AboutBoxTest : public ::testing::Test {
 protected:
  // The spy is registered as the https handler, so any https URL opened through QDesktopServices
  // reaches its open slot instead of a browser; TearDown removes it.
  void SetUp() override { QDesktopServices::setUrlHandler("https", &spy_, "open"); }
  void TearDown() override { QDesktopServices::unsetUrlHandler("https"); }
  // Runs "&About", answering the box with `answer`.
  void about(ovplatform::MessageBoxes::Answer answer) {
    boxes_.answer(answer);
    aboutCommand();
    ASSERT_EQ(boxes_.shown.size(), 1u);
    const auto& box = boxes_.shown[0];
    EXPECT_EQ(box.caption, "About Orvix Viewer 3");
    EXPECT_EQ(box.icon, ovplatform::MessageBoxes::Icon::kProgram);
    EXPECT_TRUE(box.question);
    text_ = box.text;
  }

  ovtest::ScriptedBoxes boxes_;
  UrlSpy spy_;
  QString text_;
};

TEST_F(AboutBoxTest, YesOpensTheHomePage) {
  about(ovplatform::MessageBoxes::Answer::kYes);
  EXPECT_TRUE(text_.contains("Orvix Viewer 3"));
  // The box text carries the file version string.
  EXPECT_TRUE(text_.contains(QString::fromLatin1(kFileVersion)));
  ASSERT_EQ(spy_.opened.size(), 1);
  // Yes opens exactly one page, the home page.
  EXPECT_EQ(spy_.opened.at(0), makerPageUrl(kHomePage));
}

TEST_F(AboutBoxTest, NoOpensNothing) {
  about(ovplatform::MessageBoxes::Answer::kNo);
  EXPECT_TRUE(spy_.opened.isEmpty());
}

// HelpCommands binds all four help commands into the set; triggering the two page commands opens
// home, then update, in that order.
TEST_F(AboutBoxTest, HelpMenuOpensTheTwoPages) {
  QWidget window;
  HelpSystem help(QString(), &window);
  ovcommands::CommandSet set;
  HelpCommands commands(&window, help);
  commands.bindTo(set);
  for (CommandId name : {act_help_topics, act_help_vorn_home, act_help_orv_update, act_help_about})
    EXPECT_TRUE(set.isAvailable(name)) << ovcommands::command(name).name;
  set.action(act_help_vorn_home)->trigger();
  set.action(act_help_orv_update)->trigger();
  ASSERT_EQ(spy_.opened.size(), 2);
  EXPECT_EQ(spy_.opened.at(0), makerPageUrl(kHomePage));
  EXPECT_EQ(spy_.opened.at(1), makerPageUrl(kUpdatePage));
  // The two page URLs differ, and the update page URL is valid.
  EXPECT_NE(makerPageUrl(kHomePage), makerPageUrl(kUpdatePage));
  EXPECT_TRUE(makerPageUrl(kUpdatePage).isValid());
}

}  // namespace
