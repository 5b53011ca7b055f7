// "File Description [name]" (`Tdlg_filedesc`): the description of the picture's file in a
// text box; "&OK" only after an edit. An empty text removes the description.
#pragma once

#include <QDialog>
#include <optional>

class QPlainTextEdit;
class QPushButton;

namespace ovfiles {

class DescribeDialog : public QDialog {
  Q_OBJECT

 public:
  DescribeDialog(const QString& fileName, const QString& description, QWidget* parent = nullptr);

  QPlainTextEdit* textBox() const { return text_; }
  QPushButton* okButton() const { return ok_; }

 private:
  QPlainTextEdit* text_;
  QPushButton* ok_;
};

// The dialog, modally: the new text on OK, nothing on Cancel.
std::optional<QString> AskDescription(const QString& fileName, const QString& description,
                                      QWidget* parent);

}  // namespace ovfiles
