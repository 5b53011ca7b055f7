/*
 * Holds at most one screen saver inhibition through blocking calls to the session bus's
 * org.freedesktop.ScreenSaver service. inhibit keeps the cookie that the Inhibit call returns and
 * sets active_; release clears active_ and hands the cookie to UnInhibit, so each held request is
 * given back once.
 */
#include "platform/screen_saver_inhibit.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>

namespace ovplatform {
namespace {

const QString kService = QStringLiteral("org.freedesktop.ScreenSaver");
const QString kPath = QStringLiteral("/org/freedesktop/ScreenSaver");
// A desktop that does not answer in this time is taken as having no screen saver.
constexpr int kTimeoutMs = 2000;

QDBusMessage call(const QString& method, const QVariantList& arguments) {
  QDBusMessage message = QDBusMessage::createMethodCall(kService, kPath, kService, method);
  message.setArguments(arguments);
  // Waits at most kTimeoutMs; a reply that does not come in time comes back as an error message,
  // which inhibit takes as failure.
  return QDBusConnection::sessionBus().call(message, QDBus::Block, kTimeoutMs);
}

}  // namespace

bool ScreenSaverInhibit::inhibit(const QString& reason) {
  // A request already held is not asked for again, so one release gives it back.
  if (active_) return true;
  const QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected() || !bus.interface() || !bus.interface()->isServiceRegistered(kService))
    return false;
  const QDBusReply<quint32> reply =
      call(QStringLiteral("Inhibit"), {QStringLiteral("Orvix Viewer"), reason});
  if (!reply.isValid()) return false;
  cookie_ = reply.value();
  active_ = true;
  return true;
}

void ScreenSaverInhibit::release() {
  if (!active_) return;
  // active_ is cleared before the call, and UnInhibit's reply is not checked.
  active_ = false;
  call(QStringLiteral("UnInhibit"), {cookie_});
}

}  // namespace ovplatform
