// Driving the body table and the observer edits as a user would.
#pragma once

#include <QApplication>
#include <QDockWidget>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

#include "app/string_grid.h"
#include "tests/gui/window_support.h"

namespace sferion {

inline QString CellText(TForm1& form, int row, int column) {
  const QTableWidgetItem* item = Part<TStringGrid>(form, "StringGrid1")->item(row, column);
  return item ? item->text() : QString();
}

// Types text as key presses, one character at a time (Cyrillic included).
inline void TypeText(QWidget* widget, const QString& text) {
  for (const QChar c : text)
    QTest::sendKeyEvent(QTest::KeyAction::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// The grid's cell editor while one is open.
inline QLineEdit* OpenCellEditor(TForm1& form) {
  for (QLineEdit* editor : Part<TStringGrid>(form, "StringGrid1")->findChildren<QLineEdit*>())
    if (editor->isVisible()) return editor;
  return nullptr;
}

// Enter opens the cell editor; the text replaces the cell's; Enter closes it.
inline void TypeIntoCell(TForm1& form, int row, int column, const QString& text) {
  Part<TStringGrid>(form, "StringGrid1")->setCurrentCell(row, column);
  Part<TStringGrid>(form, "StringGrid1")->setFocus();
  QTest::keyClick(Part<TStringGrid>(form, "StringGrid1"), Qt::Key_Return);
  QLineEdit* editor = OpenCellEditor(form);
  QVERIFY2(editor, "the cell editor is open");
  editor->selectAll();
  TypeText(editor, text);
  QTest::keyClick(editor, Qt::Key_Return);
  QTest::qWait(1);  // the editor hands its text over from the event loop
}

// Replaces an edit's text by typing, then leaves it with Tab.
inline void TypeIntoEdit(QLineEdit* edit, const QString& text, Qt::Key leaveWith = Qt::Key_Tab) {
  edit->window()->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(edit->window()));
  edit->setFocus(Qt::TabFocusReason);
  QTest::qWait(10);
  edit->selectAll();
  QTest::keyClick(edit, Qt::Key_Delete);
  TypeText(edit, text);
  QTest::keyClick(edit, leaveWith);
  QTest::qWait(20);
}

// The message of the error box that `action` opens, answered with OK; empty if none opened.
inline QString ErrorBoxOf(const std::function<void()>& action) {
  QString message;
  QPointer<QTimer> watch = WhenModalOpens([&](QWidget* modal) {
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      message = box->text();
      box->accept();
    }
  });
  action();
  QTest::qWait(50);
  delete watch.data();
  return message;
}

// The message of the error box that `action` opens, answered with OK: waited for however
// busy the machine, since a cell's box comes from the event loop after its editor closes.
inline QString BoxOf(const std::function<void()>& action) {
  QString message;
  bool shown = false;
  QTimer poll;
  poll.setInterval(10);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); box && !shown) {
      shown = true;
      message = box->text();
      box->accept();
    }
  });
  poll.start();
  action();
  return QTest::qWaitFor([&] { return shown; }, 5000) ? message : QString();
}

// The messages of every error box that opens while `action` runs and a little after, each
// answered with OK.
inline QStringList ErrorBoxesOf(const std::function<void()>& action) {
  QStringList messages;
  QTimer poll;
  poll.setInterval(10);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      messages << box->text();
      box->accept();
    }
  });
  poll.start();
  action();
  QTest::qWait(200);
  return messages;
}

// The table window active with the grid in focus, as after a click into it. A floating tool
// window counts as active while the main window is; the keys go where the focus is, so the
// table is waited for in its own right. Without a window manager the server may keep the
// focus where it was (a request older than its last change of focus is dropped, and
// synthetic input brings no newer time): the table is then made the active window as a
// window manager would.
inline void ActivateTable(TForm1& form) {
  Part<QDockWidget>(form, "Panel1")->activateWindow();
  if (!QTest::qWaitFor([&] { return QApplication::activeWindow() == Part<QDockWidget>(form, "Panel1"); }, 500))
    QApplication::setActiveWindow(Part<QDockWidget>(form, "Panel1"));
  Part<TStringGrid>(form, "StringGrid1")->setFocus();
}

// A key pressed in the table window, as the user would with the grid in focus.
inline void TableKeys(TForm1& form, Qt::Key key, Qt::KeyboardModifiers modifiers) {
  ActivateTable(form);
  QTest::keyClick(Part<TStringGrid>(form, "StringGrid1"), key, modifiers);
}

// A right click at `at` in the grid's viewport. Sent to the window, as the display server
// would: that is where a press becomes a request for the context menu.
inline void RightClickGrid(TForm1& form, QPoint at) {
  QTest::mouseClick(Part<QDockWidget>(form, "Panel1")->windowHandle(), Qt::RightButton, {},
                    Part<TStringGrid>(form, "StringGrid1")->viewport()->mapTo(Part<QDockWidget>(form, "Panel1"), at));
}

}  // namespace sferion
