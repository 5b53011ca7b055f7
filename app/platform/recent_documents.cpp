/*
 * Adds a file to the desktop's shared XBEL list of recent documents. addRecentDocument reads the
 * current list, builds the new one in memory with a QXmlStreamWriter and writes it through a
 * QSaveFile. An empty or missing list becomes a fresh xbel document with one bookmark from
 * writeBookmark. Otherwise every token of the old list is copied, with this file's bookmark given
 * new stamps and its application entry's count raised, or with a new bookmark added before the
 * closing xbel tag.
 */
#include "platform/recent_documents.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace ovplatform {
namespace {

// The program's application entry: its launch line, the time of this use and how many times the
// program has used the file.
void writeApplication(QXmlStreamWriter& out, const QString& now, int count) {
  out.writeEmptyElement(QStringLiteral("bookmark:application"));
  out.writeAttribute(QStringLiteral("name"), QString::fromLatin1(kRecentApplication));
  out.writeAttribute(QStringLiteral("exec"), QStringLiteral("'orvixview %u'"));
  out.writeAttribute(QStringLiteral("modified"), now);
  out.writeAttribute(QStringLiteral("count"), QString::number(count));
}

// A complete bookmark for href, with all three stamps set to now, the MIME type Qt's database
// finds for the file and one application entry counting one use.
void writeBookmark(QXmlStreamWriter& out, const QString& href, const QString& file,
                   const QString& now) {
  out.writeStartElement(QStringLiteral("bookmark"));
  out.writeAttribute(QStringLiteral("href"), href);
  for (const char* stamp : {"added", "modified", "visited"})
    out.writeAttribute(QString::fromLatin1(stamp), now);
  out.writeStartElement(QStringLiteral("info"));
  out.writeStartElement(QStringLiteral("metadata"));
  out.writeAttribute(QStringLiteral("owner"), QStringLiteral("http://freedesktop.org"));
  out.writeEmptyElement(QStringLiteral("mime:mime-type"));
  out.writeAttribute(QStringLiteral("type"), QMimeDatabase().mimeTypeForFile(file).name());
  out.writeStartElement(QStringLiteral("bookmark:applications"));
  writeApplication(out, now, 1);
  // Closes bookmark:applications, metadata, info and bookmark, in that order.
  out.writeEndElement();
  out.writeEndElement();
  out.writeEndElement();
  out.writeEndElement();
}

}  // namespace

QString recentDocumentsFile() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
         QStringLiteral("/recently-used.xbel");
}

bool addRecentDocument(const QString& file) {
  const QString path = recentDocumentsFile();
  // The href is the percent-encoded file URL, and stored bookmarks are matched by plain text
  // equality with it.
  const QString href = QString::fromUtf8(QUrl::fromLocalFile(file).toEncoded());
  const QString now = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
  QByteArray old;
  // A missing list counts as empty; a list that exists but cannot be opened ends the call here, so
  // it is never overwritten.
  if (QFile in(path); in.exists()) {
    if (!in.open(QIODevice::ReadOnly)) return false;
    old = in.readAll();
  }
  QByteArray fresh;
  QXmlStreamWriter out(&fresh);
  out.setAutoFormatting(true);
  if (old.isEmpty()) {
    out.writeStartDocument();
    out.writeStartElement(QStringLiteral("xbel"));
    out.writeAttribute(QStringLiteral("version"), QStringLiteral("1.0"));
    out.writeAttribute(QStringLiteral("xmlns:bookmark"),
                       QStringLiteral("http://www.freedesktop.org/standards/desktop-bookmarks"));
    out.writeAttribute(QStringLiteral("xmlns:mime"),
                       QStringLiteral("http://www.freedesktop.org/standards/shared-mime-info"));
    writeBookmark(out, href, file, now);
    out.writeEndElement();
    out.writeEndDocument();
  } else {
    // Every token copied as read; our bookmark refreshed in place or added at the end.
    QXmlStreamReader in(old);
    // With namespace processing off, qualifiedName keeps prefixes such as "bookmark:application"
    // as written, so they can be compared as plain text.
    in.setNamespaceProcessing(false);
    bool found = false;
    bool inOurs = false;
    int count = 0;
    while (!in.atEnd()) {
      in.readNext();
      // A list that cannot be parsed is left untouched and nothing is written.
      if (in.hasError()) return false;
      // Our bookmark's start tag is written by hand: modified and visited get now, and every other
      // attribute, added among them, keeps its value. The continue skips the copy at the end of
      // the loop, so the tag is not written twice.
      if (in.isStartElement() && in.name() == QLatin1String("bookmark") &&
          in.attributes().value(QLatin1String("href")) == href) {
        found = inOurs = true;
        out.writeStartElement(QStringLiteral("bookmark"));
        for (const QXmlStreamAttribute& a : in.attributes()) {
          const bool stamp = a.name() == QLatin1String("modified") || a.name() == QLatin1String("visited");
          out.writeAttribute(a.qualifiedName().toString(), stamp ? now : a.value().toString());
        }
        continue;
      }
      // Our own application entry inside our bookmark is dropped with its children once its count
      // is kept; it is written again with count + 1 just before bookmark:applications closes, so
      // count="3" becomes count="4". Without an entry of ours the count stays 0 and a new entry
      // counts 1.
      if (inOurs && in.isStartElement() && in.qualifiedName() == QLatin1String("bookmark:application") &&
          in.attributes().value(QLatin1String("name")) == QLatin1String(kRecentApplication)) {
        count = in.attributes().value(QLatin1String("count")).toInt();
        in.skipCurrentElement();
        continue;
      }
      if (inOurs && in.isEndElement() && in.qualifiedName() == QLatin1String("bookmark:applications"))
        writeApplication(out, now, count + 1);
      if (in.isEndElement() && in.name() == QLatin1String("bookmark")) inOurs = false;
      // A list with no bookmark for href gets one just before the closing xbel tag, so the new
      // bookmark comes last.
      if (in.isEndElement() && in.name() == QLatin1String("xbel") && !found)
        writeBookmark(out, href, file, now);
      // Every other token, and the end tags the checks above react to, is copied unchanged after
      // whatever was inserted.
      out.writeCurrentToken(in);
    }
    if (in.hasError()) return false;
  }
  // The data folder may not exist yet. QSaveFile writes a temporary file and commit renames it
  // over the old one, so a failed step leaves the old list in place.
  QDir().mkpath(QFileInfo(path).absolutePath());
  QSaveFile save(path);
  return save.open(QIODevice::WriteOnly) && save.write(fresh) == fresh.size() && save.commit();
}

}  // namespace ovplatform
