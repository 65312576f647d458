// The body table's history as the window shows it. The steps live in the table's model
// (data/body_table_model.h), named by source texts of TForm1's translations; the window's
// undo and redo entries name them in the language of the moment.
#pragma once

#include <QString>

namespace sferion {

// What follows "Отменить" or "Повторить" for a step named `what`: its translation, or where
// that has a line break, the form after it ("правка ячейки\nправку ячейки" gives "правку
// ячейки").
QString StepActionName(const char* what);

}  // namespace sferion
