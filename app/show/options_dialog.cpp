/*
 * Builds the Options dialog from a bit set of pages, each page loading its values from the store
 * as it is made. On OK the dialog writes the changed pages in ascending mark order, then closes;
 * Cancel closes without writing. OpenOptions() runs it modally and returns false, without showing
 * it, when no requested page exists.
 */
#include "show/options_dialog.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/help_pages.h"
#include "settings/slide_show_record.h"
#include "show/slide_show_page.h"

namespace ovshow {

OptionsDialog::OptionsDialog(int pages, ovsettings::RegStore& store, QWidget* parent)
    : QDialog(parent), store_(store), tabs_(new QTabWidget(this)) {
  setObjectName(QStringLiteral("T_PropritiesBox"));
  setWindowTitle(QStringLiteral("Options"));

  // The other pages join here, in bit order, as they are built.
  if (pages & kSlideShowPage) {
    // The page starts from the stored slide show record.
    slide_show_ = new SlideShowPage(ovsettings::loadSlideShow(store_));
    addPage(slide_show_, QStringLiteral("Slide Show"));
  }
  tabs_->setCurrentIndex(0);

  auto* buttons = new QDialogButtonBox(
      QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
  ok_ = buttons->button(QDialogButtonBox::Ok);
  cancel_ = buttons->button(QDialogButtonBox::Cancel);
  help_ = buttons->button(QDialogButtonBox::Help);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(buttons, &QDialogButtonBox::helpRequested, this,
          [this] { ovplatform::showHelpPage(helpPage()); });

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tabs_);
  layout->addWidget(buttons);
}

void OptionsDialog::addPage(OptionsPage* page, const QString& caption) {
  pages_.push_back(page);
  tabs_->addTab(page, caption);
}

QString OptionsDialog::helpPage() const {
  const auto* page = qobject_cast<const OptionsPage*>(tabs_->currentWidget());
  // With no current tab, or one that is not an OptionsPage, the index page is used.
  return page ? page->helpPage() : QStringLiteral("index.html");
}

void OptionsDialog::accept() {
  std::vector<const OptionsPage*> order(pages_.begin(), pages_.end());
  // stable_sort keeps the tab order for equal marks; for example, pages with marks 0x8 and 0x1 are
  // written 0x1 first.
  std::stable_sort(order.begin(), order.end(), [](const OptionsPage* a, const OptionsPage* b) {
    return a->mark() < b->mark();
  });
  for (const OptionsPage* page : order)
    if (page->changed()) page->write(store_);
  QDialog::accept();
}

bool OpenOptions(int pages, ovsettings::RegStore& store, QWidget* parent) {
  OptionsDialog dialog(pages, store, parent);
  // A dialog with no pages is destroyed without being shown.
  if (!dialog.hasPages()) return false;
  return dialog.exec() == QDialog::Accepted;
}

}  // namespace ovshow
