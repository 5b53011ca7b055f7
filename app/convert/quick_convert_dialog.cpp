/*
 * The Quick Convert window: a fixed-size tool dialog that mirrors a QuickConvertChoice. Every user
 * action is passed to the choice first, and the widgets are then redrawn from the choice by
 * refresh. Because the widgets never hold state of their own, the choice alone decides the format,
 * name, folder and whether OK is enabled. AskQuickConvert builds the choice from the stored
 * default save folder, runs the dialog modally, and on OK returns the output path and save index.
 */
#include "convert/quick_convert_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

#include "convert/save_folder.h"

namespace ovconvert {
namespace {

QString browseForFolder(QWidget* parent, const QString& start) {
  // Qt's own folder dialog, showing only folders; an empty string comes back on cancel, which the
  // browse handler treats as no change.
  return QFileDialog::getExistingDirectory(parent, QStringLiteral("Select a Folder"), start,
                                           QFileDialog::ShowDirsOnly |
                                               QFileDialog::DontUseNativeDialog);
}

}  // namespace

QuickConvertDialog::QuickConvertDialog(QuickConvertChoice& choice, QWidget* parent,
                                       std::function<QString(const QString&)> pickFolder)
    : QDialog(parent, Qt::Tool),
      choice_(choice),
      pick_folder_(std::move(pickFolder)),
      folder_(new QLineEdit(this)),
      browse_(new QToolButton(this)),
      name_(new QLineEdit(this)),
      use_folder_(new QCheckBox(QStringLiteral("Use Default Save As Folder For Quick Save"), this)) {
  setObjectName(QStringLiteral("TfQuickConvert"));
  setWindowTitle(QStringLiteral("Orvix Viewer Quick File Conversion"));
  // The default picker is used only when none was passed in, so a caller can supply its own picker
  // in place of the real folder dialog.
  if (!pick_folder_)
    pick_folder_ = [this](const QString& start) { return browseForFolder(this, start); };

  folder_->setReadOnly(true);
  folder_->setMinimumWidth(360);
  // Read-only, so drawn in the hint colour rather than as an entry field.
  QPalette hint = folder_->palette();
  // The palette takes the tooltip colours for both the background and the text, so the two stay
  // readable together.
  hint.setColor(QPalette::Base, hint.color(QPalette::ToolTipBase));
  hint.setColor(QPalette::Text, hint.color(QPalette::ToolTipText));
  folder_->setPalette(hint);
  browse_->setText(QStringLiteral("...."));
  browse_->setToolTip(QStringLiteral("Choose the folder to write to"));
  auto* folderRow = new QHBoxLayout;
  folderRow->addWidget(folder_, 1);
  folderRow->addWidget(browse_);

  auto* group = new QGroupBox(QStringLiteral("Convert To"), this);
  auto* grid = new QGridLayout(group);
  auto* buttons = new QButtonGroup(this);
  for (size_t i = 0; i < kQuickFormats.size(); ++i) {
    items_[i] = new QRadioButton(QString::fromLatin1(kQuickFormats[i].caption), group);
    buttons->addButton(items_[i], static_cast<int>(i));
    // Eight items in four columns: item i goes to row i / 4 and column i % 4, so item 5 (PCX) sits
    // at row 1, column 1.
    grid->addWidget(items_[i], static_cast<int>(i / 4), static_cast<int>(i % 4));
  }

  auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  ok_ = box->button(QDialogButtonBox::Ok);
  ok_->setDefault(true);

  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Folder:"), folderRow);
  form->addRow(QStringLiteral("Name:"), name_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(group);
  layout->addWidget(use_folder_);
  layout->addWidget(box);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // The first refresh fills the widgets before any handler is connected, so the initial setChecked
  // and setText calls reach no handler.
  refresh();
  connect(buttons, &QButtonGroup::idClicked, this, [this](int item) {
    choice_.setItem(item);
    refresh();
  });
  // textEdited fires only for the user's typing, not for setText in refresh; only OK's state needs
  // updating here.
  connect(name_, &QLineEdit::textEdited, this, [this](const QString& text) {
    choice_.setName(text);
    ok_->setEnabled(choice_.canAccept());
  });
  // Fires on Return or when focus leaves the box; the name then gets the format's extension back
  // and is shown with it.
  connect(name_, &QLineEdit::editingFinished, this, [this] {
    choice_.leaveName();
    refresh();
  });
  connect(browse_, &QToolButton::clicked, this, [this] {
    const QString picked = pick_folder_(choice_.folder());
    if (picked.isEmpty()) return;
    choice_.pickFolder(picked);
    refresh();
  });
  connect(use_folder_, &QCheckBox::toggled, this, [this](bool on) {
    choice_.setUseSaveFolder(on);
    refresh();
  });
  connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void QuickConvertDialog::refresh() {
  items_[static_cast<size_t>(choice_.item())]->setChecked(true);
  // The text is only set when it differs, so the box's cursor and selection are not disturbed when
  // nothing changed.
  if (name_->text() != choice_.name()) name_->setText(choice_.name());
  folder_->setText(choice_.folder());
  folder_->setToolTip(choice_.folder());
  // setChecked emits toggled; without the blocker, refresh would call setUseSaveFolder again and
  // write to the store once more.
  const QSignalBlocker quiet(use_folder_);
  use_folder_->setChecked(choice_.useSaveFolder());
  ok_->setEnabled(choice_.canAccept());
}

std::optional<QuickConvertOrder> AskQuickConvert(ovsettings::RegStore& store,
                                                 const QString& sourceFile, QWidget* parent) {
  QuickConvertChoice choice(store, sourceFile, defaultSaveFolder(store));
  QuickConvertDialog dialog(choice, parent);
  // The size is settled before centring, because the position is computed from the dialog's rect.
  dialog.adjustSize();
  if (const QScreen* screen = dialog.screen())
    dialog.move(screen->availableGeometry().center() - dialog.rect().center());
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  // Applied again after OK, so the returned path carries the format's extension even if the name
  // box's editing did not finish first.
  choice.leaveName();
  return QuickConvertOrder{choice.outputPath(), choice.saveIndex()};
}

}  // namespace ovconvert
