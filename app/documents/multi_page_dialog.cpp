/*
 * A chooser dialog with a label naming the file and its page count, and a spin box for the page.
 * choosePage fills both for each file, runs the dialog modally and reads the spin box back,
 * however the dialog was closed.
 */
#include "documents/multi_page_dialog.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

namespace ovdocs {

Tdlg_MultiPage::Tdlg_MultiPage(ovsettings::RegStore* store, QWidget* parent)
    : ChooserDialog(store, {"Location", "MultiPageDlg_Top", "MultiPageDlg_Left"},
                    QStringLiteral("Multi Page File"), QStringLiteral("Don't Show This Dialog"),
                    parent),
      label_(new QLabel),
      PageToOpen_(new QSpinBox) {
  PageToOpen_->setObjectName(QStringLiteral("PageToOpen"));
  auto* pageRow = new QHBoxLayout;
  pageRow->addWidget(new QLabel(QStringLiteral("Page:")));
  pageRow->addWidget(PageToOpen_, 1);
  body()->addWidget(label_);
  body()->addLayout(pageRow);
}

int Tdlg_MultiPage::choosePage(const QString& fileName, int pageCount, int proposal,
                               bool& dontShowAgain) {
  // A page count below 1 is shown as 1, so the range is at least 1..1.
  const int count = std::max(pageCount, 1);
  label_->setText(QStringLiteral("The file \"%1\" contains %2 pages.")
                      .arg(QFileInfo(fileName).fileName())
                      .arg(count));
  PageToOpen_->setRange(1, count);
  // The spin box clamps the proposal to its range: 7 with 3 pages becomes 3.
  PageToOpen_->setValue(proposal);
  PageToOpen_->setFocus();
  // Selecting the text lets a typed page replace the proposal.
  PageToOpen_->selectAll();
  // The check box's state is returned whether the dialog was accepted or not.
  dontShowAgain = run();
  PageToOpen_->interpretText();  // a page typed but not yet confirmed counts
  return PageToOpen_->value();
}

}  // namespace ovdocs
