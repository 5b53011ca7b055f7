// Records the URLs the program hands to the desktop (QDesktopServices::openUrl) once it is
// installed as the handler of a scheme, so that no browser or file manager starts.
#pragma once

#include <QDesktopServices>
#include <QList>
#include <QObject>
#include <QUrl>

namespace ovtest {

class UrlSpy : public QObject {
  Q_OBJECT

 public:
  QList<QUrl> opened;

 public Q_SLOTS:
  void open(const QUrl& url) { opened << url; }
};

}  // namespace ovtest
