/*
 * A chooser dialog with five radio buttons in one group, whose ids 1 to 5 follow kChoices.
 * chooseResolution runs the dialog modally and returns the checked id. The check stays between
 * showings, so the last choice is proposed next time.
 */
#include "documents/photo_cd_dialog.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

namespace ovdocs {
namespace {

// In the order of the engine's Photo CD pages.
constexpr const char* kChoices[] = {"768 x 512 (Default  Display)", "384 x 256", "192 x 128",
                                    "1536 x 1024", "3072 x 2048 (Printing)"};

}  // namespace

Tdlg_PCD::Tdlg_PCD(ovsettings::RegStore* store, QWidget* parent)
    : ChooserDialog(store, {"Location", "PCDPageDlg_Top", "PCDPageDlg_Left"},
                    QStringLiteral("Photo CD"), QStringLiteral("Don't Display this dialog"),
                    parent),
      choices_(new QButtonGroup(this)) {
  auto* box = new QGroupBox(QStringLiteral("Resolution"));
  auto* column = new QVBoxLayout(box);
  // Ids start at 1, so an id is the page number that choosePage clamps to 1..5.
  int id = 1;
  for (const char* caption : kChoices) {
    auto* button = new QRadioButton(QString::fromLatin1(caption));
    choices_->addButton(button, id++);
    column->addWidget(button);
  }
  // One button is checked from the start, so chooseResolution's checkedButton has a button to
  // focus.
  choices_->button(1)->setChecked(true);
  body()->addWidget(box);
}

int Tdlg_PCD::choice() const {
  // checkedId is -1 when nothing is checked; that case falls back to 1.
  return std::max(choices_->checkedId(), 1);
}

QRadioButton* Tdlg_PCD::choiceButton(int choice) const {
  return static_cast<QRadioButton*>(choices_->button(choice));
}

int Tdlg_PCD::chooseResolution(bool& dontShowAgain) {
  choices_->checkedButton()->setFocus();
  dontShowAgain = run();
  return choice();
}

}  // namespace ovdocs
