#pragma once
// A screen reader's walk over the test program's own accessible objects on
// the accessibility bus: from the program's root object every child, and
// for each object what a tool that lists objects asks (its introspection
// data, all properties of each of its interfaces) and what a screen reader
// reads (its role, name and description). The walk runs on a thread of its
// own, over connections of its own, while the GUI thread keeps answering.

#include <QString>
#include <QStringList>
#include <functional>
#include <string>
#include <vector>

namespace a11ytest {

struct AccessibleNode {
  QString path;
  QString role;  // as the bus names it: "label", "radio button", ...
  QString name;
  QString description;
  QStringList interfaces;
  bool introspected = false;  // its introspection data came back
};

struct Walk {
  std::vector<AccessibleNode> nodes;
  QString error;  // empty when the walk reached every object
  // The first object of that role and name, or null.
  const AccessibleNode* find(const QString& role, const QString& name) const;
  // Every object of that role.
  std::vector<const AccessibleNode*> all(const QString& role) const;
};

// Walks the program's objects, reached through the session bus at
// `sessionAddress`; `turn` runs the GUI thread's events (it may wait for
// the next one: the walk posts one when it ends) and is called until the
// walk ends (at most `seconds`).
Walk walkProgram(const std::string& sessionAddress, const std::function<void()>& turn, int seconds = 60);

}  // namespace a11ytest
