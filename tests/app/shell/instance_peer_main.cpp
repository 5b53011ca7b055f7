// A stand-in for the running copy in the single-instance tests: takes the lock, publishes its
// process id, answers as "Orvix Viewer 3" and appends every file handed over to the file named
// by its first argument; a second argument replaces its title. It quits after the first
// hand-over (or after 30 s).
#include <QCoreApplication>
#include <QFile>
#include <QTimer>
#include <cstdio>

#include "settings/reg_store.h"
#include "shell/single_instance.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc < 2) return 2;
  const QString output = QString::fromLocal8Bit(argv[1]);
  ovshell::InstanceLock lock;
  if (!lock.tryTake()) return 3;
  ovsettings::RegStore store;
  const QString caption =
      argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("Orvix Viewer 3 - peer");
  ovshell::HandOverServer server([&] { return caption; },
                                 [&] {
                                   QFile file(output);
                                   if (file.open(QIODevice::Append))
                                     file.write((ovshell::takeStartFile(store) + "\n").toUtf8());
                                   QTimer::singleShot(0, &app, &QCoreApplication::quit);
                                 });
  if (!server.listen()) return 4;
  ovshell::publishRunningCopy(store);
  std::puts("READY");
  std::fflush(stdout);
  QTimer::singleShot(30000, &app, &QCoreApplication::quit);
  return app.exec();
}
