/*
 * Reads, merges and writes one folder's description file. readFile splits the file's bytes at LF
 * into Line records, each keeping its raw bytes next to the name and text decoded from them as
 * UTF-8, or as Windows-1252 when that fails. Every edit (take, set, rename) first calls catchUp,
 * which compares a stat stamp with the one taken at the last read or write; on a difference it
 * rereads the file and keeps from memory only the lines of names listed in changedNames_.
 * markChanged fills that set and sets modified_. save runs catchUp again, then writes every raw
 * line plus CR LF through QSaveFile, or deletes the file when no line is left.
 */
#include "files/file_descriptions.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <algorithm>
#include <cerrno>
#include <utility>

#include "platform/message_boxes.h"
#include "platform/volume_service.h"

namespace ovfiles {

namespace {

// encodedText writes this in place of each line break and get turns it back into CR LF, so a
// stored text never spans lines.
constexpr QChar kBreak(0x1A);

// Windows-1252 from 0x80 to 0x9F; the other bytes are Latin-1. The five bytes the code page
// leaves undefined keep their own value, as Windows' own conversion does.
constexpr char16_t kWindows1252[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98
};

QString fromWindows1252(const QByteArray& bytes) {
  // One QChar per byte, so the result is exactly as long as the input.
  QString s(bytes.size(), Qt::Uninitialized);
  for (qsizetype i = 0; i < bytes.size(); ++i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    // Bytes 0x80 to 0x9F index the table at b - 0x80; byte 0x85, for instance, takes entry 5.
    // Every other byte keeps its own value as a code point.
    s[i] = (b >= 0x80 && b <= 0x9F) ? QChar(kWindows1252[b - 0x80]) : QChar(char16_t(b));
  }
  return s;
}

// Lines written by older programs are in the Windows code page; UTF-8 is told apart by being
// valid, which such text almost never is.
QString decoded(const QByteArray& bytes) {
  // Stateless, so hasError reports only on these bytes; a line holding the lone byte 0xE9 is
  // invalid UTF-8 and is read again here as U+00E9.
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QString s = utf8.decode(bytes);
  return utf8.hasError() ? fromWindows1252(bytes) : s;
}

bool isBlank(QChar c) { return c == u' ' || c == u'\t'; }

bool needsQuotes(const QString& name) {
  // A bare name that starts with a quote would be taken as a quoted one when read back, so it is
  // quoted as well.
  return name.startsWith(u'"') || name.contains(u' ') || name.contains(u'\t');
}

// A bare name that fits on its line; and since a quoted name ends at the first quote followed
// by a blank, a name holding one could not be read back.
bool describable(const QString& name) {
  // indexOf never finds an empty name, and a CR or LF would split the line when it is read back.
  if (name.isEmpty()) return false;
  for (const QChar c : {QChar(u'\r'), QChar(u'\n'), QChar(u'/'), QChar(u'\0')})
    if (name.contains(c)) return false;
  return !name.contains(u"\" ") && !name.contains(u"\"\t");
}

// Every CR LF, lone CR and lone LF becomes one 0x1A.
QString encodedText(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == u'\r') {
      // CR LF counts as one break: "a\r\nb\nc" becomes a, 0x1A, b, 0x1A, c. The output is never
      // longer than the input, so the reservation is enough.
      if (i + 1 < text.size() && text[i + 1] == u'\n') ++i;
      out += kBreak;
    } else if (text[i] == u'\n') {
      out += kBreak;
    } else {
      out += text[i];
    }
  }
  return out;
}

QByteArray lineBytes(const QString& name, const QString& encoded) {
  const QString shownName = needsQuotes(name) ? u'"' + name + u'"' : name;
  // The same form readFile keeps in Line::raw, so set can compare the two byte for byte; save adds
  // the CR LF.
  return (shownName + u' ' + encoded).toUtf8();
}

QString systemReason(int error) { return qt_error_string(error); }

}  // namespace

FileDescriptions::Stamp FileDescriptions::stampOf(const struct stat& st) {
  // Device and inode tell a replaced file apart even when its size and time match; the time is
  // kept in nanoseconds (seconds × 10^9 + nanoseconds).
  return {true, st.st_dev, st.st_ino, st.st_size,
          qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

FileDescriptions::~FileDescriptions() {
  if (modified_) save();
}

bool FileDescriptions::setFolder(const QString& folder) {
  const bool saved = save();
  // load clears lastError_, so the save's reason is kept here and put back only when the save
  // failed.
  const QString error = lastError_;
  folder_ = folder;
  filePath_ = folder.isEmpty() ? QString() : QDir(folder).filePath(QLatin1String(kFileName));
  load();
  if (!saved) lastError_ = error;
  return saved;
}

void FileDescriptions::load() {
  lines_.clear();
  changedNames_.clear();
  modified_ = false;
  unreadable_ = false;
  stamp_ = {};
  lastError_.clear();
  // With no folder the list stays empty. A missing file is no error, and only kUnreadable sets
  // unreadable_.
  if (filePath_.isEmpty()) return;
  unreadable_ = readFile(lines_, stamp_) == ReadResult::kUnreadable;
}

FileDescriptions::ReadResult FileDescriptions::readFile(std::vector<Line>& lines,
                                                        Stamp& stamp) {
  lines.clear();
  stamp = {};
  const QByteArray path = QFile::encodeName(filePath_);
  const auto failed = [&](int error) {
    lastError_ = QStringLiteral("Cannot read %1: %2").arg(filePath_, systemReason(error));
    return ReadResult::kUnreadable;
  };
  // Not blocking: a pipe of that name must not hang the program.
  const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  // ENOENT means no descriptions yet; any other failure to open, such as EACCES, makes the file
  // unreadable.
  if (fd < 0) return errno == ENOENT ? ReadResult::kMissing : failed(errno);
  QByteArray bytes;
  struct stat st;
  int error = 0;
  if (::fstat(fd, &st) != 0) {
    error = errno;
  } else if (!S_ISREG(st.st_mode)) {
    // A folder or device of that name also counts as unreadable, so save will not replace it.
    error = EINVAL;
  } else {
    char buffer[65536];
    for (;;) {
      const ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n > 0) {
        bytes.append(buffer, n);
      } else if (n == 0) {
        break;
      } else if (errno != EINTR) {
        error = errno;
        break;
      }
    }
    // Taken after reading, so that it stands for what was read.
    if (!error && ::fstat(fd, &st) != 0) error = errno;
  }
  ::close(fd);
  if (error) return failed(error);
  // The stamp is set only after a full read; on failure it stays empty.
  stamp = stampOf(st);

  // "a x\r\nb" gives the lines "a x" and "b"; a final LF adds no empty line, but an empty line
  // between others is kept and written back.
  for (qsizetype start = 0; start < bytes.size();) {
    qsizetype end = bytes.indexOf('\n', start);
    const qsizetype next = end < 0 ? bytes.size() : end + 1;
    if (end < 0) end = bytes.size();
    Line line;
    line.raw = bytes.mid(start, end - start);
    if (line.raw.endsWith('\r')) line.raw.chop(1);
    start = next;

    const QString s = decoded(line.raw);
    qsizetype textAt = -1;
    if (s.startsWith(u'"')) {
      for (qsizetype j = 1; j < s.size(); ++j) {
        if (s[j] == u'"' && (j + 1 == s.size() || isBlank(s[j + 1]))) {
          line.name = s.mid(1, j - 1);
          // For `"my pic.jpg" nice`, the closing quote is at 11, the text starts at 13 and is
          // "nice".
          textAt = j + 2;
          break;
        }
      }
    }
    // Bare, or a quote that is never closed: the name runs to the first blank.
    if (textAt < 0) {
      qsizetype blank = 0;
      while (blank < s.size() && !isBlank(s[blank])) ++blank;
      line.name = s.left(blank);
      // Exactly one blank is skipped, so "a.jpg  hi" keeps " hi" as its text; an unclosed `"abc
      // def` gives the name `"abc`.
      textAt = blank + 1;
    }
    if (textAt < s.size()) line.text = s.mid(textAt);
    lines.push_back(std::move(line));
  }
  return ReadResult::kRead;
}

void FileDescriptions::catchUp() {
  if (filePath_.isEmpty()) return;
  if (!unreadable_) {
    Stamp now;
    struct stat st;
    // When stat fails, now stays empty and equals an empty stamp_, so a file that is still missing
    // is not reread.
    if (::stat(QFile::encodeName(filePath_).constData(), &st) == 0)
      now = stampOf(st);
    if (now == stamp_) return;
  }
  std::vector<Line> disk;
  Stamp stamp;
  // The lines in memory stay as they are, and save refuses while unreadable_ is set.
  if (readFile(disk, stamp) == ReadResult::kUnreadable) {
    unreadable_ = true;
    return;
  }
  unreadable_ = false;
  // The file's lines, with those of the names changed here replaced by ours.
  std::vector<Line> merged;
  merged.reserve(disk.size() + lines_.size());
  // The file's lines keep their order and ours are appended: with a, b, c on disk and b changed
  // here, the result is a, c, b. A name removed here has no line of ours, so it disappears.
  for (Line& line : disk)
    if (!changedNames_.contains(line.name)) merged.push_back(std::move(line));
  for (Line& line : lines_)
    if (changedNames_.contains(line.name)) merged.push_back(std::move(line));
  lines_ = std::move(merged);
  stamp_ = stamp;
}

void FileDescriptions::markChanged(const QString& name) {
  if (!name.isEmpty()) changedNames_.insert(name);
  modified_ = true;
}

bool FileDescriptions::removeLines(const QString& name) {
  // The vector form of std::erase_if returns how many lines it erased.
  return std::erase_if(lines_, [&](const Line& line) { return line.name == name; }) > 0;
}

int FileDescriptions::indexOf(const QString& name) const {
  if (name.isEmpty()) return -1;
  for (size_t i = 0; i < lines_.size(); ++i)
    if (lines_[i].name == name) return static_cast<int>(i);
  return -1;
}

FileDescriptions::Description FileDescriptions::get(const QString& fileName) const {
  const int i = indexOf(fileName);
  if (i < 0) return {};
  QString text = lines_[static_cast<size_t>(i)].text;
  text.replace(kBreak, QStringLiteral("\r\n"));
  return {text, i};
}

FileDescriptions::Description FileDescriptions::take(const QString& fileName) {
  // Read against the file's current lines. The taken text is returned even if the save fails.
  catchUp();
  const int i = indexOf(fileName);
  if (i < 0) return {};
  const Description taken{lines_[static_cast<size_t>(i)].text, i};
  removeLines(fileName);
  markChanged(fileName);
  save();
  return taken;
}

bool FileDescriptions::set(const QString& fileName, const QString& text) {
  if (!describable(fileName)) {
    lastError_ = QStringLiteral("The name \"%1\" cannot be described").arg(fileName);
    return false;
  }
  catchUp();
  if (text.isEmpty()) {
    // When no line existed nothing is marked, and save writes only if other changes are pending.
    if (removeLines(fileName)) markChanged(fileName);
    return save();
  }
  Line line{{}, fileName, encodedText(text)};
  line.raw = lineBytes(fileName, line.text);
  const int i = indexOf(fileName);
  // The same line already there alone: nothing to write.
  const bool same = i >= 0 && lines_[static_cast<size_t>(i)].raw == line.raw &&
                    std::count_if(lines_.begin(), lines_.end(),
                                  [&](const Line& l) { return l.name == fileName; }) == 1;
  if (!same) {
    removeLines(fileName);
    lines_.push_back(std::move(line));
    markChanged(fileName);
  }
  return save();
}

bool FileDescriptions::rename(const QString& oldName, const QString& newName) {
  catchUp();
  const int i = indexOf(oldName);
  // This comes before the name check, so an unwritable new name fails only when there is a text to
  // move.
  if (i < 0 || oldName == newName) return true;
  if (!describable(newName)) {
    lastError_ = QStringLiteral("The name \"%1\" cannot be described").arg(newName);
    return false;
  }
  Line line{{}, newName, lines_[static_cast<size_t>(i)].text};
  line.raw = lineBytes(newName, line.text);
  removeLines(oldName);
  removeLines(newName);
  lines_.push_back(std::move(line));
  // Both names are marked, so catchUp drops the file's lines of both and keeps ours.
  markChanged(oldName);
  markChanged(newName);
  return save();
}

void FileDescriptions::remove(int index) {
  if (index < 0 || index >= count()) return;
  const QString name = lines_[static_cast<size_t>(index)].name;
  lines_.erase(lines_.begin() + index);
  // Nothing is written until save is called.
  markChanged(name);
}

bool FileDescriptions::save() {
  if (!modified_) return true;
  if (filePath_.isEmpty()) {
    lastError_ = QStringLiteral("No folder to save descriptions in");
    return false;
  }
  catchUp();
  // A file we could not read would lose every line of it.
  if (unreadable_) return false;
  const QByteArray path = QFile::encodeName(filePath_);
  spaceShort_ = false;
  const auto failed = [&](const QString& reason) {
    lastError_ = QStringLiteral("Cannot save %1: %2").arg(filePath_, reason);
    return false;
  };
  // Renaming over the file would succeed even when the file itself is read-only.
  if (stamp_.exists && ::access(path.constData(), W_OK) != 0) return failed(systemReason(errno));

  Stamp stamp;
  if (lines_.empty()) {
    // A file that is already gone counts as deleted.
    if (stamp_.exists && ::unlink(path.constData()) != 0 && errno != ENOENT)
      return failed(systemReason(errno));
  } else {
    QByteArray bytes;
    for (const Line& line : lines_) bytes += line.raw + "\r\n";
    // A full volume is said as such; the changes stay for the next save.
    const ovplatform::Volume volume = ovplatform::VolumeService::volumeOf(folder_);
    // A negative freeBytes skips the check; spaceShort_ lets ShowDescriptionError show this as a
    // warning.
    if (volume.freeBytes >= 0 && volume.freeBytes < bytes.size()) {
      lastError_ = QStringLiteral("The file \"%1\" cannot be written to drive \"%2\" due to "
                                  "insufficient disk space.\rDelete some files to make more room")
                       .arg(QLatin1String(kFileName), volume.root);
      spaceShort_ = true;
      return false;
    }
    QSaveFile out(filePath_);
    if (!out.open(QIODevice::WriteOnly)) return failed(out.errorString());
    if (out.write(bytes) != bytes.size() || !out.flush()) {
      const QString reason = out.errorString();
      // The temporary file is discarded and the old file stays as it was.
      out.cancelWriting();
      return failed(reason);
    }
    // The new file keeps its inode and times through the rename.
    struct stat st;
    // Taken before the rename, so the next catchUp sees our own write as unchanged; if fstat
    // fails, the empty stamp makes it read the file again.
    if (::fstat(out.handle(), &st) == 0)
      stamp = stampOf(st);
    if (!out.commit()) return failed(out.errorString());
  }
  // After a deletion the empty stamp matches the missing file.
  stamp_ = stamp;
  modified_ = false;
  changedNames_.clear();
  lastError_.clear();
  return true;
}

bool FileDescriptions::copyDescription(const QString& fromFile, const QString& toFile,
                                       QString* error) {
  const QFileInfo from(fromFile), to(toFile);
  FileDescriptions source;
  source.setFolder(from.absolutePath());
  const auto result = [&](bool ok, const FileDescriptions& store) {
    if (!ok && error) *error = store.lastError();
    return ok;
  };
  // The source's own read failure is reported, not a missing description.
  if (source.unreadable_) return result(false, source);
  const Description description = source.get(from.fileName());
  if (description.index < 0 || from.absoluteFilePath() == to.absoluteFilePath()) return true;
  if (from.absolutePath() == to.absolutePath())
    return result(source.set(to.fileName(), description.text), source);
  FileDescriptions target;
  target.setFolder(to.absolutePath());
  return result(target.set(to.fileName(), description.text), target);
}

void ShowDescriptionError(const FileDescriptions& store) {
  if (store.lastError().isEmpty()) return;
  // Space shortage as a warning box without caption; every other failure as an error.
  if (store.lastErrorIsSpace())
    return ovplatform::showBox(ovplatform::MessageBoxes::Icon::kWarning, QString(), store.lastError());
  ovplatform::ShowErrorText(store.lastError());
}

}  // namespace ovfiles
