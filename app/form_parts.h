// The window's parts by their designed names: the widgets, menus and actions a tool or a test
// drives, found as the form names them rather than reached through its members.
#pragma once

#include <QObject>
#include <QString>
#include <QtGlobal>

namespace sferion {

template <typename Part>
Part* FormPart(const QObject& form, const char* name) {
  for (QObject* part : form.findChildren<QObject*>(QString::fromLatin1(name)))
    if (auto* typed = dynamic_cast<Part*>(part)) return typed;
  qFatal("the window has no part named %s", name);
}

}  // namespace sferion
