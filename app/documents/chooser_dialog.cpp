/*
 * Lays out the shared chooser frame: a body layout that subclasses fill with their choices, then a
 * row holding the don't-show box and a default OK. run unticks the box before each modal showing
 * and reports whether the user ticked it.
 */
#include "documents/chooser_dialog.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "documents/page_choice.h"

namespace ovdocs {

ChooserDialog::ChooserDialog(ovsettings::RegStore* store, ovsettings::DialogPosition at,
                             const QString& caption, const QString& dontShowCaption,
                             QWidget* parent)
    : PlacedDialog(store, std::move(at), parent),
      body_(new QVBoxLayout),
      dont_show_(new QCheckBox(dontShowCaption)),
      ok_(new QPushButton(QStringLiteral("OK"))) {
  setWindowTitle(caption);
  ok_->setDefault(true);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(dont_show_);
  buttons->addStretch(1);
  buttons->addWidget(ok_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(body_);
  layout->addLayout(buttons);
  // SetFixedSize keeps the dialog at exactly its contents' size as subclasses add choices to the
  // body.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
  // Only the user's click turns the chooser off, not the reset before each showing.
  connect(dont_show_, &QCheckBox::clicked, this, [](bool checked) {
    if (checked) showChooserRestoreHint();
  });
}

bool ChooserDialog::run() {
  // The same dialog can be shown again, so the box is reset each time; setChecked emits no
  // clicked, so no hint appears.
  dont_show_->setChecked(false);
  exec();
  return dont_show_->isChecked();
}

}  // namespace ovdocs
