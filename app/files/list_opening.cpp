/*
 * Works out when the file list opens an entry, and which pictures a contact sheet receives. For
 * each file it asks the engine for its format code.
 */
#include "files/list_opening.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "ovengine/ovengine.h"

namespace ovfiles {

bool ListOpening::mayOpen(const QString& path, bool isFolder, ListTrigger trigger, bool busy) {
  if (busy || isFolder) return false;
  // Enter and a double click clear the remembered file first. The comparison below then passes for
  // any non-empty path, so the file last opened opens again. A click or key release on that same
  // file returns false.
  if (trigger == ListTrigger::kEnter || trigger == ListTrigger::kDoubleClick) forget();
  return path != last_;
}

bool viewableFormat(int format) {
  static constexpr int kSingles[] = {2, 5, 8, 9, 10, 13, 14, 17, 21, 29, 30, 31, 33, 47};
  return std::find(std::begin(kSingles), std::end(kSingles), format) != std::end(kSingles) ||
         (format >= 36 && format <= 45);
}

QStringList CollectImageFiles(const std::vector<ListEntry>& entries, bool fullPaths) {
  // More than one selected entry limits the collection to the selected ones. With one or no entry
  // selected, every file in the list is considered.
  const bool onlySelected =
      std::count_if(entries.begin(), entries.end(), [](const ListEntry& e) { return e.selected; }) >
      1;
  QStringList files;
  for (const ListEntry& e : entries) {
    if (e.isFolder || (onlySelected && !e.selected)) continue;
    int32_t format = 0;
    const bool known =
        IG_info_get(QFile::encodeName(e.path).constData(), &format, nullptr, nullptr) == 0;
    // The engine's error state is cleared after each query, whether or not the query succeeded.
    IG_error_clear();
    if (known && viewableFormat(format))
      files << (fullPaths ? e.path : QFileInfo(e.path).fileName());
  }
  return files;
}

}  // namespace ovfiles
