/*
 * Builds the description editor and runs it modally: the constructor fills the text box, and
 * AskDescription returns the box's text only when the dialog is accepted.
 */
#include "files/describe_dialog.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ovfiles {

DescribeDialog::DescribeDialog(const QString& fileName, const QString& description,
                               QWidget* parent)
    : QDialog(parent), text_(new QPlainTextEdit(this)) {
  setObjectName(QStringLiteral("Tdlg_filedesc"));
  setWindowTitle(QStringLiteral("File Description [%1]").arg(QFileInfo(fileName).fileName()));
  text_->setPlainText(description);
  text_->setMinimumSize(380, 140);
  // Cancel is a standard button, while OK is added with its own text and the accept role, so
  // accepted can only come from OK.
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
  ok_ = buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
  ok_->setEnabled(false);  // nothing to store before an edit
  // Any change, even one typed back by hand, enables OK; nothing disables it again.
  connect(text_, &QPlainTextEdit::textChanged, ok_, [this] { ok_->setEnabled(true); });
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(text_);
  layout->addWidget(buttons);
}

std::optional<QString> AskDescription(const QString& fileName, const QString& description,
                                      QWidget* parent) {
  DescribeDialog dialog(fileName, description, parent);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  // The dialog still exists here, so its text box can be read after exec returns.
  return dialog.textBox()->toPlainText();
}

}  // namespace ovfiles
