// "&Describe File...": the description dialog, and the description of a picture's file read
// when it loads and written to the file's own folder.
#include <QPlainTextEdit>
#include <QPushButton>

#include "files/describe_dialog.h"
#include "documents/title_line.h"
#include "viewer_window_fixture.h"

namespace ovshell {
namespace {

TEST(DescribeDialog, OkComesWithAnEdit) {
  ovfiles::DescribeDialog dialog("/pics/barn.jpg", "A red barn");
  EXPECT_EQ(dialog.windowTitle(), "File Description [barn.jpg]");
  EXPECT_EQ(dialog.textBox()->toPlainText(), "A red barn");
  EXPECT_FALSE(dialog.okButton()->isEnabled());
  dialog.textBox()->appendPlainText("in spring");
  EXPECT_TRUE(dialog.okButton()->isEnabled());
}

TEST_F(ViewerWindowTest, ADescriptionIsReadOnLoadAndWrittenToTheFilesFolder) {
  const QString file = save("barn.png", 30, 20);
  writeFile(path("descript.ion"), "barn.png A red barn\r\n");
  ASSERT_TRUE(window_->openFile(file));
  EXPECT_EQ(window_->slots()[0].description.text, "A red barn");
  EXPECT_EQ(window_->titleLine()->text(), "A red barn");

  window_->showFolder(path("elsewhere"));  // the list's folder does not matter
  ovtest::onModal<ovfiles::DescribeDialog>([](ovfiles::DescribeDialog* d) {
    d->textBox()->setPlainText("A red barn\nin spring");
    d->accept();
  });
  window_->commands()->action(act_sys_edit_file_description_)->trigger();
  EXPECT_EQ(readFile(path("descript.ion")), "barn.png A red barn\x1Ain spring\r\n");
  EXPECT_EQ(window_->slots()[0].description.text, "A red barn\r\nin spring");

  ovtest::onModal<ovfiles::DescribeDialog>([](ovfiles::DescribeDialog* d) {
    d->textBox()->clear();
    d->accept();
  });
  window_->commands()->action(act_sys_edit_file_description_)->trigger();
  EXPECT_FALSE(QFileInfo::exists(path("descript.ion")));  // its only line is gone
  EXPECT_TRUE(window_->slots()[0].description.text.isEmpty());
}

}  // namespace
}  // namespace ovshell
