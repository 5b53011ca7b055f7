/*
 * Keeps one copy running per user through a lock file and per-process local sockets in one folder.
 * The running copy publishes its process id and serves line requests with HandOverServer. A later
 * start reads that id, checks the caption with ask, writes StartFile and sends the hand-over. The
 * running copy then picks up the file through takeStartFile.
 */
#include "shell/single_instance.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLocalSocket>
#include <QStandardPaths>

#include "settings/reg_store.h"

namespace ovshell {
namespace {

constexpr char kAppRunning[] = "AppRunning";

// One request line, answered with one line; empty when there is no answer in time.
QByteArray ask(const QString& path, const QByteArray& request, int ms) {
  QLocalSocket socket;
  socket.connectToServer(path);
  if (!socket.waitForConnected(ms)) return {};
  socket.write(request + '\n');
  if (!socket.waitForBytesWritten(ms)) return {};
  QElapsedTimer clock;
  clock.start();
  while (!socket.canReadLine()) {
    const qint64 left = ms - clock.elapsed();
    if (left <= 0 || !socket.waitForReadyRead(static_cast<int>(left))) return {};
  }
  return socket.readLine().trimmed();
}

}  // namespace

QString instanceFolder() {
  QString base = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (base.isEmpty()) base = QDir::tempPath();
  const QString folder = base + QStringLiteral("/orvixview");
  QDir().mkpath(folder);
  return folder;
}

QString socketPathFor(qint64 pid) {
  return instanceFolder() + QStringLiteral("/orv-%1").arg(pid);
}

InstanceLock::InstanceLock() : file_(instanceFolder() + QStringLiteral("/Orvix_Viewer_3.lock")) {
  file_.setStaleLockTime(0);  // only a dead owner makes it stale
}

bool InstanceLock::tryTake() {
  // held_ is cached, so once the lock is taken later calls don't lock again; tryLock(0) returns at
  // once instead of waiting.
  if (!held_) held_ = file_.tryLock(0);
  return held_;
}

HandOverServer::HandOverServer(std::function<QString()> caption, std::function<void()> onHandOver)
    : caption_(std::move(caption)), on_hand_over_(std::move(onHandOver)) {
  QObject::connect(&server_, &QLocalServer::newConnection, this, [this] { serve(); });
}

HandOverServer::~HandOverServer() { server_.close(); }

QString HandOverServer::socketPath() const { return socketPathFor(QCoreApplication::applicationPid()); }

bool HandOverServer::listen() {
  QLocalServer::removeServer(socketPath());  // a socket file left by a dead copy of this id
  return server_.listen(socketPath());
}

void HandOverServer::serve() {
  while (QLocalSocket* socket = server_.nextPendingConnection()) {
    QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    QObject::connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
      // Only complete lines are handled, and a partial line stays buffered until the next
      // readyRead; unknown lines get no reply.
      while (socket->canReadLine()) {
        const QByteArray line = socket->readLine().trimmed();
        if (line == "CAPTION?") {
          socket->write(caption_().toUtf8() + '\n');
        } else if (line == kHandOverMessage) {
          // OK is written only after the handler returns, which is why the caller waits up to
          // loadMs for it.
          on_hand_over_();
          socket->write("OK\n");
        }
        socket->flush();
      }
    });
  }
}

bool handOverToRunningCopy(ovsettings::RegStore& store, const QString& startFile, int answerMs,
                           int loadMs) {
  ovsettings::RegSection running(store, kAppRunning);
  const qint64 pid = running.readInteger("hWnd", 0);
  // An id of 0 means none is stored; matching our own id would hand over to ourselves.
  if (pid <= 0 || pid == QCoreApplication::applicationPid()) return false;
  const QString path = socketPathFor(pid);
  // The caption check turns down a reused id whose socket belongs to some other program.
  if (!ask(path, "CAPTION?", answerMs).startsWith(kTitlePrefix)) return false;
  // StartFile must be written before the hand-over, because the running copy reads it while it
  // handles the message.
  running.writeString("StartFile", startFile);
  return ask(path, kHandOverMessage, loadMs) == "OK";
}

QString takeStartFile(ovsettings::RegStore& store) {
  QString file = ovsettings::RegSection(store, kAppRunning).readString("StartFile", {});
  // For example, "\"/tmp/a b.png\" " becomes "/tmp/a b.png".
  file.remove(QLatin1Char('"'));
  return file.trimmed();
}

void publishRunningCopy(ovsettings::RegStore& store) {
  ovsettings::RegSection(store, kAppRunning)
      .writeInteger("hWnd", static_cast<qint32>(QCoreApplication::applicationPid()));
}

}  // namespace ovshell
