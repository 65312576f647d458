#include "app/table_history.h"

#include <QCoreApplication>

namespace sferion {

QString StepActionName(const char* what) {
  const QString text = QCoreApplication::translate("TForm1", what);
  // As a line break in an undo command's text splits it: one at the very start splits nothing.
  const qsizetype cut = text.indexOf('\n');
  return cut > 0 ? text.mid(cut + 1) : text;
}

}  // namespace sferion
