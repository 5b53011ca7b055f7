#include "convert/save_as_dialog.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QTreeView>

#include "convert/save_formats.h"

namespace ovconvert {
namespace {

// "Windows Bitmap file (*.BMP) (*.bmp *.BMP)": the caption as it always read, then the
// patterns Qt filters by (either case); the dialog hides the second group.
QStringList typeFilters() {
  QStringList filters;
  for (const SaveFormat& f : saveFormats()) {
    const QString ext = f.extension.mid(1);
    filters << QStringLiteral("%1 (*.%2 *.%3)").arg(f.caption.trimmed(), ext, ext.toUpper());
  }
  return filters;
}

}  // namespace

SaveAsDialog::SaveAsDialog(const SaveAsStart& start, QWidget* parent) : QFileDialog(parent) {
  setObjectName(QStringLiteral("SaveAsDialog"));
  setWindowTitle(QStringLiteral("Orvix Viewer 3.0 Save File As"));
  setOption(QFileDialog::DontUseNativeDialog);
  setOption(QFileDialog::DontConfirmOverwrite);  // asked through the program's questions
  setOption(QFileDialog::HideNameFilterDetails);
  setAcceptMode(QFileDialog::AcceptSave);
  setFileMode(QFileDialog::AnyFile);
  setFilter(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
  resize(860, 520);
  // The details' columns take what their texts need; the name takes the rest.
  if (auto* tree = findChild<QTreeView*>(QStringLiteral("treeView"))) {
    tree->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    tree->header()->setSectionResizeMode(0, QHeaderView::Stretch);
  }
  const QStringList filters = typeFilters();
  setNameFilters(filters);
  setDirectory(start.folder);
  selectNameFilter(filters.value(start.filterIndex - 1));
  setDefaultSuffix(saveFormat(start.filterIndex)->extension.mid(1));
  selectFile(start.name);
  connect(this, &QFileDialog::filterSelected, this, [this] {
    const SaveFormat* f = saveFormat(typeIndex());
    if (!f) return;
    setNameText(nameForType(nameText(), f->index));
    setDefaultSuffix(f->extension.mid(1));
  });
}

int SaveAsDialog::typeIndex() const {
  // With the details hidden the dialog names the type without its pattern group.
  const QString selected = selectedNameFilter();
  const QStringList filters = nameFilters();
  for (int i = 0; i < filters.size(); ++i)
    if (filters[i] == selected || filters[i].startsWith(selected + QLatin1String(" (")))
      return i + 1;
  return 0;
}

QString SaveAsDialog::nameText() const {
  const auto* box = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  return box ? box->text() : QString();
}

void SaveAsDialog::setNameText(const QString& name) {
  if (auto* box = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) box->setText(name);
}

void SaveAsDialog::accept() {
  const QString name = nameText().trimmed();
  if (name.isEmpty()) return;
  const QString file = QDir(directory().absolutePath()).absoluteFilePath(name);
  if (QFileInfo(file).isDir()) return QFileDialog::accept();  // into the folder
  const SaveAsTarget target = resolveTarget(file, typeIndex());
  if (!saveFormat(target.formatIndex) || !mayUseExisting(target)) return;
  target_ = target;
  QDialog::accept();
}

std::optional<SaveAsTarget> AskSaveAsName(const SaveAsStart& start, QWidget* parent) {
  SaveAsDialog dialog(start, parent);
  dialog.exec();
  return dialog.target();
}

}  // namespace ovconvert
