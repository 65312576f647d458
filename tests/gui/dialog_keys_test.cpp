// The key that closes a dialog, pressed at the display server as a keyboard presses it: a
// Return that accepts a "Создать" dialog, tapped or held until the server repeats it, is the
// dialog's alone. The table below stays open and nothing is committed, whichever window the
// server hands the rest of the key press to once the dialog has gone; an Escape that closes
// Ctrl+G's or Ctrl+R's dialog leaves the view's picked body picked.
#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QAction>
#include <QDockWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QtTest>

#include "app/string_grid.h"
#include "tests/gui/gui_test_main.h"
#include "tests/gui/window_support.h"
#include "tests/gui/x_keyboard.h"
#include "tests/test_bodies.h"

using namespace sferion;

namespace {

// X's key symbols for the keys used here (X11/keysym.h, which the toolkit's names would clash with).
constexpr unsigned long XkReturn = 0xff0d, XkEscape = 0xff1b, XkControl = 0xffe3, XkA = 0x0061, XkG = 0x0067,
                        XkR = 0x0072;

// Counts the presses of one key as they come from the server, repeats included, before
// the toolkit or any filter of the program's sees them.
class TPressCounter : public QAbstractNativeEventFilter {
 public:
  explicit TPressCounter(unsigned keycode) : keycode_(keycode) {}
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) == XCB_KEY_PRESS &&
        static_cast<const xcb_key_press_event_t*>(message)->detail == keycode_)
      ++Presses;
    return false;
  }
  int Presses = 0;

 private:
  unsigned keycode_;
};

TAstrels SunAndEarth() {
  return {MakeBody(1.989e30f, {0, 0, 0}, {0, 0, 0}, 7e8f),
          MakeBody(5.97e24f, {1.496e11f, 0, 0}, {0, 29780, 0}, 6.4e6f)};
}

}  // namespace

class DialogKeysTest : public QObject {
  Q_OBJECT

  std::unique_ptr<TForm1> form_;
  std::unique_ptr<TXKeyboard> keyboard_;
  std::unique_ptr<TPressCounter> returns_;

 private slots:
  void initTestCase() {
    keyboard_ = std::make_unique<TXKeyboard>();
    QVERIFY(keyboard_->Ready());
    // A repeat soon after the press, and often: a Return held for a moment repeats many times.
    keyboard_->SetAutoRepeat(true, 200, 25);
    returns_ = std::make_unique<TPressCounter>(keyboard_->KeyCode(XkReturn));
    qApp->installNativeEventFilter(returns_.get());
  }
  void cleanupTestCase() { qApp->removeNativeEventFilter(returns_.get()); }
  void init() {
    form_ = std::make_unique<TForm1>();
    QVERIFY(ShowActive(*form_));
    returns_->Presses = 0;
  }
  void cleanup() {
    for (const unsigned long key : {XkReturn, XkEscape, XkControl}) keyboard_->Release(key);
    form_.reset();
  }

  // Тела, Создать → a ready system, a field typed into, Return: tapped, or held while the
  // server repeats it for a good while after the dialog has gone.
  void returnInACreateDialogStaysThere_data() {
    QTest::addColumn<QString>("dialogName");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("held");
    for (const bool held : {false, true}) {
      const char* how = held ? "held" : "tapped";
      QTest::addRow("disc, %s", how) << "DiscDialog"
                                     << "CreateDiscAction"
                                     << "DiscBodies"
                                     << "7" << 7 << held;
      QTest::addRow("cluster, %s", how) << "ClusterDialog"
                                        << "CreateClusterAction"
                                        << "ClusterBodies"
                                        << "12" << 12 << held;
      QTest::addRow("binary, %s", how) << "BinaryStarDialog"
                                       << "CreateBinaryAction"
                                       << "Mass1"
                                       << "2e30" << 2 << held;
      QTest::addRow("solar system, %s", how) << "SolarSystemDialog"
                                             << "CreateSolarSystemAction"
                                             << "Date"
                                             << "" << 10 << held;
    }
  }
  void returnInACreateDialogStaysThere() {
    QFETCH(QString, dialogName);
    QFETCH(QString, action);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(int, rows);
    QFETCH(bool, held);
    CommitBodies(*form_, SunAndEarth());
    form_->Advance(3600, 5);  // a commit would start the run afresh
    const TAstrels now = form_->Astrels();
    // Тела: the table open and empty, where Return is its OK.
    QTest::mouseClick(Part<QPushButton>(*form_, "Button1"), Qt::LeftButton);
    auto* table = Part<QDockWidget>(*form_, "Panel1");
    QVERIFY(table->isVisible());
    for (int row = 0; row < 2; ++row) QTest::mouseClick(Part<QPushButton>(*form_, "BitBtn4"), Qt::LeftButton);
    QCOMPARE(Part<TStringGrid>(*form_, "StringGrid1")->rowCount(), 0);

    bool opened = false, closed = false;
    QString seen;
    QPointer<QTimer> watch = WhenModalOpens([&](QWidget* modal) {
      auto* dialog = qobject_cast<QDialog*>(modal);
      if (!dialog || dialog->objectName() != dialogName) return;
      opened = true;
      if (!QTest::qWaitForWindowActive(dialog)) return;
      QTest::qWait(50);  // the server's focus follows the toolkit's
      QWidget* focused = dialog->focusWidget();
      if (!focused || focused->objectName() != field) return;
      if (!typed.isEmpty()) {
        keyboard_->Press(XkControl);
        keyboard_->Tap(XkA);
        keyboard_->Release(XkControl);
        keyboard_->Type(qPrintable(typed));
        (void)QTest::qWaitFor([&] { return qobject_cast<QLineEdit*>(focused)->text() == typed; },
                              5000);  // compared below
        seen = qobject_cast<QLineEdit*>(focused)->text();
      }
      keyboard_->Press(XkReturn);
      closed = QTest::qWaitFor([&] { return !dialog->isVisible(); }, 5000);
      if (!held) keyboard_->Release(XkReturn);
      if (dialog->isVisible()) dialog->reject();
    });
    Part<QAction>(*form_, qPrintable(action))->trigger();
    QTRY_VERIFY2(opened, qPrintable(dialogName));
    delete watch.data();
    QCOMPARE(seen, typed);
    QVERIFY(closed);
    if (held) {
      // Still down after the dialog has gone: the server repeats it to whatever has the focus.
      QTRY_VERIFY_WITH_TIMEOUT(returns_->Presses >= 10, 10000);
      keyboard_->Release(XkReturn);
    }
    QTest::qWait(200);
    QVERIFY(table->isVisible());
    QCOMPARE(Part<TStringGrid>(*form_, "StringGrid1")->rowCount(), rows);
    QVERIFY(!Part<TStringGrid>(*form_, "StringGrid1")->Editing());
    QVERIFY(SameBits(form_->Session().Committed(), SunAndEarth()));
    QVERIFY(SameBits(form_->Astrels(), now));
    // Once the key has come up, the next press of it is the table's again: Return on a cell
    // opens its editor.
    auto* grid = Part<TStringGrid>(*form_, "StringGrid1");
    grid->setCurrentIndex(grid->model()->index(0, 1));
    grid->setFocus();
    QVERIFY(QTest::qWaitForWindowActive(table));
    keyboard_->Tap(XkReturn);
    QTRY_VERIFY(grid->Editing());
    QVERIFY(table->isVisible());
    keyboard_->Tap(XkEscape);
    QTRY_VERIFY(!grid->Editing());
  }

  // A dialog opened from the view over a picked body by its key at the server — Ctrl+G's
  // "Перейти к шагу", Ctrl+R's "Записать видео" — closed with Escape, tapped or held until the
  // server repeats it: the dialog takes the whole press, and the view, which lets a body go on
  // Escape, keeps it.
  void escapeInAViewDialogStaysThere_data() {
    QTest::addColumn<QString>("dialogName");
    QTest::addColumn<unsigned>("letter");  // the X key symbol of the letter with Ctrl
    QTest::addColumn<bool>("held");
    for (const bool held : {false, true}) {
      const char* how = held ? "held" : "tapped";
      QTest::addRow("go to step, %s", how) << "GoToStepDialog" << unsigned(XkG) << held;
      QTest::addRow("video, %s", how) << "VideoDialog" << unsigned(XkR) << held;
    }
  }
  void escapeInAViewDialogStaysThere() {
    QFETCH(QString, dialogName);
    QFETCH(unsigned, letter);
    QFETCH(bool, held);
    CommitBodies(*form_, SunAndEarth(), TObserver{0, 0, 1e13f, 30, 0, 0});
    form_->Advance(3600, 5);
    // A step for the film to record by, the run held where it stands.
    Part<QSlider>(*form_, "TrackBar1")->setValue(10);
    Part<QAction>(*form_, "PauseAction")->trigger();
    QVERIFY(!form_->Session().Running());
    const unsigned long long steps = form_->Session().Run().Steps();
    QVERIFY(steps >= 5);
    const std::optional<QPointF> sun = form_->BodyOnScreen(0);
    QVERIFY(sun);
    auto* view = Part<TDrawingSurface>(*form_, "Panel4");
    QTest::mouseClick(view, Qt::LeftButton, {}, sun->toPoint());
    QTRY_COMPARE(form_->Session().Selected(), std::optional<std::size_t>(0));
    view->setFocus();
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(form_.get()));
    QTest::qWait(50);  // the server's focus follows the toolkit's
    TPressCounter escapes(keyboard_->KeyCode(XkEscape));
    qApp->installNativeEventFilter(&escapes);
    bool opened = false, closed = false;
    QPointer<QTimer> watch = WhenModalOpens([&](QWidget* modal) {
      auto* dialog = qobject_cast<QDialog*>(modal);
      if (!dialog || dialog->objectName() != dialogName) return;
      opened = true;
      if (!QTest::qWaitForWindowActive(dialog)) return;
      QTest::qWait(50);
      keyboard_->Press(XkEscape);
      closed = QTest::qWaitFor([&] { return !dialog->isVisible(); }, 5000);
      if (!held) keyboard_->Release(XkEscape);
      if (dialog->isVisible()) dialog->reject();
    });
    keyboard_->Press(XkControl);
    keyboard_->Tap(letter);
    keyboard_->Release(XkControl);
    QTRY_VERIFY(opened);
    delete watch.data();
    QVERIFY(closed);
    if (held) {
      // Still down after the dialog has gone: the server repeats it to the main window.
      QTRY_VERIFY_WITH_TIMEOUT(escapes.Presses >= 10, 10000);
      keyboard_->Release(XkEscape);
    }
    QTest::qWait(200);
    qApp->removeNativeEventFilter(&escapes);
    QCOMPARE(form_->Session().Selected(), std::optional<std::size_t>(0));
    QCOMPARE(form_->Session().Run().Steps(), steps);
    QVERIFY(!form_->Recording());
    // Once the key has come up, the next press of it is the view's again.
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(form_.get()));
    view->setFocus();
    keyboard_->Tap(XkEscape);
    QTRY_COMPARE(form_->Session().Selected(), std::optional<std::size_t>());
  }
};

SFERION_GUI_TEST_MAIN(DialogKeysTest)
#include "dialog_keys_test.moc"
