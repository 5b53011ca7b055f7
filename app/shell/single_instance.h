// One running copy per user. The first copy holds a lock file and listens on a local socket
// named after its process id; a second start with the hand-over allowed writes the file to
// "StartFile", asks the running copy to open it and ends without a window. Everything lives
// in $XDG_RUNTIME_DIR/orvixview.
#pragma once

#include <QLockFile>
#include <QLocalServer>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace ovsettings {
class RegStore;
}

namespace ovshell {

inline constexpr char kHandOverMessage[] = "ORV_3000";
inline constexpr char kTitlePrefix[] = "Orvix Viewer";

// The folder of the lock and the sockets, created when missing.
QString instanceFolder();
QString socketPathFor(qint64 pid);

// The named lock "Orvix_Viewer_3". Held until destroyed; a lock left by a copy that died is
// taken over.
class InstanceLock {
 public:
  InstanceLock();
  // False when a live copy holds it.
  bool tryTake();
  bool held() const { return held_; }

 private:
  QLockFile file_;
  bool held_ = false;
};

// The running copy's end: answers "CAPTION?" with the window title and runs the hand-over
// handler on "ORV_3000", replying "OK" once it has returned (after the file is loaded).
class HandOverServer : public QObject {
 public:
  HandOverServer(std::function<QString()> caption, std::function<void()> onHandOver);
  ~HandOverServer() override;
  bool listen();
  QString socketPath() const;

 private:
  void serve();

  QLocalServer server_;
  std::function<QString()> caption_;
  std::function<void()> on_hand_over_;
};

// The second start's end. Reads AppRunning "hWnd" (the running copy's process id); when that
// copy answers with a title starting "Orvix Viewer", writes `startFile` to AppRunning
// "StartFile", sends the hand-over and waits for its "OK". False when there is no copy to
// hand over to (a stale id, a dead socket, another program), so this copy starts normally.
bool handOverToRunningCopy(ovsettings::RegStore& store, const QString& startFile,
                           int answerMs = 1000, int loadMs = 60000);

// The running copy's side of the hand-over: AppRunning "StartFile" without double quotes and
// trimmed.
QString takeStartFile(ovsettings::RegStore& store);
// Writes this copy's process id to AppRunning "hWnd".
void publishRunningCopy(ovsettings::RegStore& store);

}  // namespace ovshell
