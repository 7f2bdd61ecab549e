/*
 * Walks this test program's own accessible objects over the accessibility bus, from a thread of
 * its own. walkProgram runs walkOnce on that thread while the calling thread keeps calling `turn`,
 * so the GUI thread stays free to answer. walkOnce opens named connections of its own, asks the
 * session bus for the accessibility bus's address, and finds this process's bridge with
 * programName. From the root it then asks each object its introspection, its properties, role,
 * name, description and children. One deadline bounds the whole walk, and find and all search the
 * nodes it collected.
 */
#include "tests/app/a11y/bus_walk.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QSet>
#include <QThread>
#include <atomic>
#include <chrono>
#include <future>
#include <thread>

namespace a11ytest {
namespace {

const QString Root = QStringLiteral("/org/a11y/atspi/accessible/root");
const QString Accessible = QStringLiteral("org.a11y.atspi.Accessible");
const QString Properties = QStringLiteral("org.freedesktop.DBus.Properties");
// Each blocking call waits this long at most; the walk's deadline is only checked between calls,
// so a slow object can run past it.
constexpr int CallTimeoutMs = 5000;
// Reaching this many objects ends the walk with the same error as running out of time.
constexpr std::size_t MostObjects = 5000;

QDBusMessage call(const QDBusConnection& bus, const QString& dest, const QString& path, const QString& interface,
                  const QString& method, const QList<QVariant>& arguments = {}) {
  QDBusMessage m = QDBusMessage::createMethodCall(dest, path, interface, method);
  m.setArguments(arguments);
  return bus.call(m, QDBus::Block, CallTimeoutMs);
}

// A timeout or an error answer comes back as an error message, not as a reply, so every caller
// checks this before reading the arguments.
bool answered(const QDBusMessage& reply) { return reply.type() == QDBusMessage::ReplyMessage; }

QString property(const QDBusConnection& bus, const QString& dest, const QString& path, const QString& name) {
  const QDBusMessage reply = call(bus, dest, path, Properties, QStringLiteral("Get"), {Accessible, name});
  // Get answers the value wrapped in a variant; any failure gives an empty string.
  return answered(reply) ? reply.arguments().value(0).value<QDBusVariant>().variant().toString() : QString();
}

QStringList children(const QDBusConnection& bus, const QString& dest, const QString& path) {
  QStringList paths;
  const QDBusMessage reply = call(bus, dest, path, Accessible, QStringLiteral("GetChildren"));
  if (!answered(reply)) return paths;
  // GetChildren answers an array of (service, path) structures; only the path is kept, because
  // later calls always go to `program`.
  const QDBusArgument list = reply.arguments().value(0).value<QDBusArgument>();
  list.beginArray();
  while (!list.atEnd()) {
    QString service;
    QDBusObjectPath child;
    list.beginStructure();
    list >> service >> child;
    list.endStructure();
    paths << child.path();
  }
  list.endArray();
  return paths;
}

// The bus name of this program's accessibility bridge: the connection of
// this process that is not the walk's own, once its root has children.
QString programName(const QDBusConnection& bus, const QDeadlineTimer& deadline) {
  const QString bus0 = QStringLiteral("org.freedesktop.DBus");
  const QString busPath = QStringLiteral("/org/freedesktop/DBus");
  while (!deadline.hasExpired()) {
    const QDBusMessage names = call(bus, bus0, busPath, bus0, QStringLiteral("ListNames"));
    for (const QString& name : names.arguments().value(0).toStringList()) {
      // Well-known names (no leading ':') and the walk's own connection are passed over.
      if (!name.startsWith(u':') || name == bus.baseService()) continue;
      const QDBusMessage pid = call(bus, bus0, busPath, bus0, QStringLiteral("GetConnectionUnixProcessID"), {name});
      // A connection of this process whose root has no children yet is asked again on the next
      // round, 50 ms later.
      if (answered(pid) && pid.arguments().value(0).toUInt() == static_cast<uint>(::getpid()) &&
          !children(bus, name, Root).isEmpty())
        return name;
    }
    QThread::msleep(50);
  }
  return {};
}

Walk walkOnce(const QString& sessionAddress, int seconds) {
  // A fresh number per walk gives each walk connection names of its own, since connectToBus hands
  // back an existing connection of the same name.
  static std::atomic<int> serial{0};
  const QString id = QString::number(++serial);
  const QString sessionName = QStringLiteral("walk-session-") + id;
  const QString a11yName = QStringLiteral("walk-a11y-") + id;
  const QDeadlineTimer deadline{std::chrono::seconds(seconds)};
  Walk walk;
  {
    const QDBusConnection session = QDBusConnection::connectToBus(sessionAddress, sessionName);
    QString address;
    // The launcher may not own org.a11y.Bus yet, so the address is asked for again every 50 ms
    // until the deadline.
    while (address.isEmpty() && !deadline.hasExpired()) {
      const QDBusMessage reply = call(session, QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                      QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress"));
      if (answered(reply)) address = reply.arguments().value(0).toString();
      else QThread::msleep(50);
    }
    if (address.isEmpty()) {
      walk.error = QStringLiteral("the accessibility bus gave no address");
    } else {
      const QDBusConnection bus = QDBusConnection::connectToBus(address, a11yName);
      const QString program = programName(bus, deadline);
      if (program.isEmpty()) walk.error = QStringLiteral("the program's objects are not on the accessibility bus");
      QStringList todo;
      if (!program.isEmpty()) todo << Root;
      QSet<QString> seen;
      static const QRegularExpression interfaceTag(QStringLiteral("<interface name=\"([^\"]+)\""));
      while (!todo.isEmpty() && walk.error.isEmpty()) {
        if (deadline.hasExpired() || walk.nodes.size() >= MostObjects) {
          walk.error = QStringLiteral("the walk did not end in time");
          break;
        }
        // Taking from the end makes the walk depth-first; `seen` skips a path that is listed
        // twice.
        const QString path = todo.takeLast();
        if (seen.contains(path)) continue;
        seen.insert(path);
        AccessibleNode node;
        node.path = path;
        const QDBusMessage xml =
            call(bus, program, path, QStringLiteral("org.freedesktop.DBus.Introspectable"), QStringLiteral("Introspect"));
        // With no answer the pattern runs over an empty string, so the node gets no interfaces.
        node.introspected = answered(xml);
        for (auto m = interfaceTag.globalMatch(xml.arguments().value(0).toString()); m.hasNext();) {
          const QString interface = m.next().captured(1);
          node.interfaces << interface;
          // What a tool that lists an object asks next: each interface's
          // properties, all at once.
          if (interface.startsWith(QLatin1String("org.a11y.atspi.")))
            call(bus, program, path, Properties, QStringLiteral("GetAll"), {interface});
        }
        const QDBusMessage role = call(bus, program, path, Accessible, QStringLiteral("GetRoleName"));
        node.role = role.arguments().value(0).toString();
        node.name = property(bus, program, path, QStringLiteral("Name"));
        node.description = property(bus, program, path, QStringLiteral("Description"));
        todo << children(bus, program, path);
        walk.nodes.push_back(node);
      }
    }
  }
  // The connections are closed by name once the scope above has dropped its handles.
  QDBusConnection::disconnectFromBus(a11yName);
  QDBusConnection::disconnectFromBus(sessionName);
  return walk;
}

}  // namespace

// Returns the first match in walk order, so with duplicates, the one nearer the last visited
// branch.
const AccessibleNode* Walk::find(const QString& role, const QString& name) const {
  for (const AccessibleNode& n : nodes)
    if (n.role == role && n.name == name) return &n;
  return nullptr;
}

std::vector<const AccessibleNode*> Walk::all(const QString& role) const {
  std::vector<const AccessibleNode*> found;
  for (const AccessibleNode& n : nodes)
    if (n.role == role) found.push_back(&n);
  return found;
}

Walk walkProgram(const std::string& sessionAddress, const std::function<void()>& turn, int seconds) {
  const QString address = QString::fromStdString(sessionAddress);
  std::promise<Walk> result;
  std::future<Walk> done = result.get_future();
  // `result` is taken by reference; this is sound because the thread is joined before the function
  // returns.
  std::thread walker([&result, address, seconds] {
    result.set_value(walkOnce(address, seconds));
    // Wakes the GUI thread, which may wait for its next event.
    QMetaObject::invokeMethod(QCoreApplication::instance(), [] {}, Qt::QueuedConnection);
  });
  while (done.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) turn();
  walker.join();
  return done.get();
}

}  // namespace a11ytest
