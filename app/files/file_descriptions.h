// The descriptions of the files of one folder, kept in "descript.ion" in that folder, the file
// other file managers read and write too: one line per described file, ended by CR LF, made of
// the file name (quoted when it holds a blank), one blank and the text. A multi-line text is
// kept on its one line with each line break written as the byte 0x1A.
//
// Lines are kept as the bytes read, so lines this program does not change are written back
// exactly; new lines are UTF-8. A line that is not valid UTF-8 reads as Windows-1252.
#pragma once

#include <QByteArray>
#include <QSet>
#include <QString>
#include <sys/types.h>
#include <vector>

struct stat;

namespace ovfiles {

class FileDescriptions {
 public:
  static constexpr char kFileName[] = "descript.ion";

  // A file's description and the index of its line; -1 and empty when it has none.
  struct Description {
    QString text;
    int index = -1;
  };

  FileDescriptions() = default;
  // Saves pending changes (see setFolder).
  ~FileDescriptions();
  FileDescriptions(const FileDescriptions&) = delete;
  FileDescriptions& operator=(const FileDescriptions&) = delete;

  // Saves the pending changes of the current folder first, then loads `folder`'s file. False
  // when those changes could not be saved; they are dropped, lastError() says why.
  bool setFolder(const QString& folder);
  QString folder() const { return folder_; }
  QString filePath() const { return filePath_; }

  // Drops every line and pending change and reads the file again. A missing file means no
  // descriptions; a file that exists but cannot be read gives none either, and is then never
  // written over (save() refuses until it can be read).
  void load();
  void reload() { load(); }

  // The text of `fileName`'s line with every 0x1A turned into "\r\n". Names match whole and
  // exactly: "a.jpg" never takes the line of "a.jpg.bak" or "A.JPG".
  Description get(const QString& fileName) const;
  // The text as stored (line breaks still 0x1A); every line of the name is removed and the
  // file saved.
  Description take(const QString& fileName);
  // Replaces the lines of `fileName` by one holding `text`, or removes them when `text` is
  // empty, and saves. False when the change could not be saved (it stays pending, get() sees
  // it) or the name cannot be written on a line (empty, holds a line break, a "/" or a quote
  // followed by a blank).
  bool set(const QString& fileName, const QString& text);
  // Gives `oldName`'s text to `newName` (replacing any of its own) and saves. True when
  // `oldName` has no description.
  bool rename(const QString& oldName, const QString& newName);
  // Removes line `index` without saving.
  void remove(int index);

  // Writes the lines when there are pending changes, through a temporary file in the same
  // folder that is synced and renamed over the old one; with no line left the file is
  // deleted. Changes another program made since the file was read are taken in first. On
  // failure the changes stay pending and lastError() gives the reason.
  bool save();

  bool isModified() const { return modified_; }
  int count() const { return static_cast<int>(lines_.size()); }
  // Why the last save or read failed, with the system's reason; empty after a success.
  QString lastError() const { return lastError_; }
  // Whether the last save failed for want of room on the volume.
  bool lastErrorIsSpace() const { return spaceShort_; }

  // Gives `toFile` the description `fromFile` has in its folder, for a file saved under a new
  // name; both are full paths, the folders may be the same. True also when there is nothing
  // to copy; otherwise `error` (when given) gets the reason.
  static bool copyDescription(const QString& fromFile, const QString& toFile,
                              QString* error = nullptr);

 private:
  struct Line {
    QByteArray raw;  // as in the file, without CR LF
    QString name;
    QString text;  // with its 0x1A kept
  };
  // What tells that another program changed the file.
  struct Stamp {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    qint64 modifiedNs = 0;
    bool operator==(const Stamp&) const = default;
  };
  static Stamp stampOf(const struct stat& st);
  enum class ReadResult { kRead, kMissing, kUnreadable };

  ReadResult readFile(std::vector<Line>& lines, Stamp& stamp);
  // Re-reads the file when it changed since it was read, keeping the pending changes.
  void catchUp();
  void markChanged(const QString& name);
  // Removes every line of `name`; true when there was one.
  bool removeLines(const QString& name);
  int indexOf(const QString& name) const;

  QString folder_;
  QString filePath_;
  std::vector<Line> lines_;
  QSet<QString> changedNames_;  // whose lines differ from the file's
  Stamp stamp_;
  bool modified_ = false;
  bool unreadable_ = false;
  QString lastError_;
  bool spaceShort_ = false;
};

// The last error of `store` in a box: a full volume with a warning and no caption, any other
// failure as an error.
void ShowDescriptionError(const FileDescriptions& store);

}  // namespace ovfiles
