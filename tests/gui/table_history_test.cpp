// The body table's history of edits and its rows on the clipboard, driven through the
// window: every kind of edit undone and done again with the keys and the context menu, a
// copy pasted back, a spreadsheet's rows pasted in, and what a paste refuses.
#include <QAction>
#include <QClipboard>
#include <QDockWidget>
#include <QMenu>
#include <QPushButton>
#include <QtTest>

#include "app/application.h"
#include "data/body_table.h"
#include "data/initial_data_file.h"
#include "model/astronomical_units.h"
#include "model/body_name.h"
#include "tests/gui/gui_test_main.h"
#include "tests/gui/table_support.h"
#include "tests/temporary_folder.h"
#include "tests/test_bodies.h"

using namespace sferion;

namespace {

const QString Example = QStringLiteral(SFERION_EXAMPLES "/figure-eight.nb");

TAstrel Named(const char* name, float m, TColor color) {
  TAstrel body = MakeBody(m, {1, 2, 3}, {4, 5, 6}, 7);
  body.Name = EncodeName(name);
  body.Color = color;
  return body;
}

// Two bodies whose masses the table rounds, so that a kept value shows in what is compared.
TAstrels TwoBodies() { return {Named("А", 5.9736e24f, 0x0000FF), Named("Б", 1.125f, 0x00FF00)}; }

QClipboard& Clipboard() { return *QGuiApplication::clipboard(); }

constexpr TColor Brown = 0x00204080;

}  // namespace

class TableHistoryTest : public QObject {
  Q_OBJECT

  std::unique_ptr<TForm1> form_;
  std::optional<TemporaryFolder> folder_;
  std::optional<QColor> colourAnswer_;
  int coloursAsked_ = 0;
  std::optional<QString> fileAnswer_;

  void OpenTable() {
    QTest::mouseClick(Part<QPushButton>(*form_, "Button1"), Qt::LeftButton);
    QVERIFY(Part<QDockWidget>(*form_, "Panel1")->isVisible());
    QVERIFY(QTest::qWaitForWindowActive(Part<QDockWidget>(*form_, "Panel1")));
    Part<TStringGrid>(*form_, "StringGrid1")->setFocus();
  }
  void Click(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
  QPoint CellCentre(int row, int column) const {
    return Part<TStringGrid>(*form_, "StringGrid1")
        ->visualRect(Part<TStringGrid>(*form_, "StringGrid1")->model()->index(row, column))
        .center();
  }
  void ClickCell(int row, int column, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers keys = {}) {
    QTest::mouseClick(Part<TStringGrid>(*form_, "StringGrid1")->viewport(), button, keys, CellCentre(row, column));
  }
  // The table window active with the grid in focus, as after a click into it.
  void ActivateTable() {
    sferion::ActivateTable(*form_);
    QCOMPARE(QApplication::activeWindow(), static_cast<QWidget*>(Part<QDockWidget>(*form_, "Panel1")));
  }
  // A key pressed in the table window, as the user would with the grid in focus.
  void Keys(Qt::Key key, Qt::KeyboardModifiers modifiers) { TableKeys(*form_, key, modifiers); }
  // A right click at `at` in the grid's viewport. Sent to the window, as the display server
  // would: that is where a press becomes a request for the context menu.
  void RightClick(QPoint at) { RightClickGrid(*form_, at); }
  // Right click into the grid below its rows, and a click on `action` in the menu that opens.
  void ChooseFromMenu(QAction* action) {
    QWidget* viewport = Part<TStringGrid>(*form_, "StringGrid1")->viewport();
    RightClick(QPoint(60, viewport->height() - 4));
    QTRY_VERIFY(Part<QMenu>(*form_, "TableMenu")->isVisible());
    QVERIFY(Part<QMenu>(*form_, "TableMenu")->actions().contains(action));
    QVERIFY(action->isEnabled());
    QTest::mouseClick(Part<QMenu>(*form_, "TableMenu"), Qt::LeftButton, {},
                      Part<QMenu>(*form_, "TableMenu")->actionGeometry(action).center());
    QTRY_VERIFY(!Part<QMenu>(*form_, "TableMenu")->isVisible());
  }
  // The rows with the buttons that follow their number.
  void CheckTable(const TableState& expected) {
    QVERIFY(form_->TableNow() == expected);
    QCOMPARE(form_->TableNow().Colors, expected.Colors);
    QCOMPARE(Part<QPushButton>(*form_, "BitBtn4")->isEnabled(), !expected.Rows.empty());
    QCOMPARE(Part<QPushButton>(*form_, "BitBtn3")->isEnabled(), expected.Rows.size() < MaxBodies);
    QCOMPARE(Part<TStringGrid>(*form_, "StringGrid1")->editTriggers() == QAbstractItemView::NoEditTriggers,
             expected.Rows.empty());
  }

 private slots:
  void init() {
    folder_.emplace("history");
    form_ = std::make_unique<TForm1>();
    colourAnswer_.reset();
    coloursAsked_ = 0;
    fileAnswer_.reset();
    form_->SetColorDialog([this](const QColor&) {
      ++coloursAsked_;
      return colourAnswer_;
    });
    form_->SetOpenDialog([this](const QString&) { return fileAnswer_; });
    QVERIFY(ShowActive(*form_));
  }
  void cleanup() {
    form_.reset();
    folder_.reset();
    dynamic_cast<TApplication*>(QCoreApplication::instance())->SetLanguage("ru");
  }

  void everyEditIsUndoneAndDoneAgain_data() {
    QTest::addColumn<int>("bodies");  // the first of TwoBodies() in the table
    QTest::addColumn<std::function<void(TableHistoryTest&)>>("edit");
    QTest::addColumn<QString>("named");  // what the menu's entries say after "Отменить" and "Повторить"
    QTest::addColumn<int>("rowsAfter");
    QTest::newRow("cell") << 2 << std::function([](TableHistoryTest& t) { TypeIntoCell(*t.form_, 0, 2, "42"); })
                          << "правку ячейки" << 2;
    QTest::newRow("add") << 2
                         << std::function([](TableHistoryTest& t) { t.Click(Part<QPushButton>(*t.form_, "BitBtn3")); })
                         << "добавление тела" << 3;
    QTest::newRow("delete") << 2 << std::function([](TableHistoryTest& t) {
      Part<TStringGrid>(*t.form_, "StringGrid1")->setCurrentCell(0, 3);
      t.Click(Part<QPushButton>(*t.form_, "BitBtn4"));
    }) << "удаление тела" << 1;
    QTest::newRow("delete the only one") << 1 << std::function([](TableHistoryTest& t) {
      t.Click(Part<QPushButton>(*t.form_, "BitBtn4"));
    }) << "удаление тела" << 0;
    QTest::newRow("add to none") << 0 << std::function([](TableHistoryTest& t) {
      t.Click(Part<QPushButton>(*t.form_, "BitBtn3"));
    }) << "добавление тела" << 1;
    QTest::newRow("colour") << 2 << std::function([](TableHistoryTest& t) {
      t.colourAnswer_ = QColor(0, 128, 255);
      t.ClickCell(1, 0);
    }) << "выбор цвета" << 2;
    QTest::newRow("load") << 2 << std::function([](TableHistoryTest& t) {
      t.fileAnswer_ = Example;
      t.Click(Part<QPushButton>(*t.form_, "BitBtn1"));
    }) << "загрузку" << 3;
    QTest::newRow("paste") << 2 << std::function([](TableHistoryTest& t) {
      Clipboard().setText("Солнце\t1.99E+030\t6.96E+008\t0\t0\t0\t0\t0\t0\n");
      Part<TStringGrid>(*t.form_, "StringGrid1")->setCurrentCell(0, 1);
      t.Keys(Qt::Key_V, Qt::ControlModifier);
    }) << "вставку строк" << 3;
  }
  void everyEditIsUndoneAndDoneAgain() {
    QFETCH(int, bodies);
    QFETCH(std::function<void(TableHistoryTest&)>, edit);
    QFETCH(QString, named);
    QFETCH(int, rowsAfter);
    TAstrels set = TwoBodies();
    set.resize(std::size_t(bodies));
    CommitBodies(*form_, set);
    OpenTable();
    QVERIFY(!Part<QAction>(*form_, "TableUndoAction")->isEnabled());
    const TableState before = form_->TableNow();
    edit(*this);
    const TableState after = form_->TableNow();
    QCOMPARE(int(after.Rows.size()), rowsAfter);
    QVERIFY(after != before);
    QCOMPARE(Part<QAction>(*form_, "TableUndoAction")->text(), "Отменить " + named);
    QVERIFY(!Part<QAction>(*form_, "TableRedoAction")->isEnabled());

    Keys(Qt::Key_Z, Qt::ControlModifier);
    CheckTable(before);
    QCOMPARE(Part<QAction>(*form_, "TableRedoAction")->text(), "Повторить " + named);
    Keys(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    CheckTable(after);
    ChooseFromMenu(Part<QAction>(*form_, "TableUndoAction"));
    CheckTable(before);
    ChooseFromMenu(Part<QAction>(*form_, "TableRedoAction"));
    CheckTable(after);
    Keys(Qt::Key_Z, Qt::ControlModifier);
    Keys(Qt::Key_Y, Qt::ControlModifier);
    CheckTable(after);
    QCOMPARE(form_->BodyTable().History().Count(), 1);
  }

  // Undone, a typed cell keeps again the exact value it was filled from; the load's
  // observer is outside the history.
  void anUndoneEditKeepsTheFilledValueAndALoadKeepsItsObserver() {
    CommitBodies(*form_, TwoBodies());
    OpenTable();
    TypeIntoCell(*form_, 0, 2, "5.97E+024");
    QVERIFY(Part<TStringGrid>(*form_, "StringGrid1")->item(0, 2)->toolTip().isEmpty());
    Keys(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Part<TStringGrid>(*form_, "StringGrid1")->item(0, 2)->toolTip(), QStringLiteral("5.97359991001733E24"));
    QCOMPARE(Part<TStringGrid>(*form_, "StringGrid1")->currentRow(), 0);
    QCOMPARE(Part<TStringGrid>(*form_, "StringGrid1")->currentColumn(), 2);
    fileAnswer_ = Example;
    Click(Part<QPushButton>(*form_, "BitBtn1"));
    const TObserver loaded = form_->Observer();
    QVERIFY(loaded.Z != TObserver{}.Z);
    Keys(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(CellText(*form_, 0, 1), QStringLiteral("А"));
    QCOMPARE(form_->Observer().Z, loaded.Z);
    Click(Part<QPushButton>(*form_, "BitBtn5"));
    QVERIFY(SameBits(form_->Astrels(), TwoBodies()));
  }

  void undoAndRedoAskNothingOfTheColourDialogAndTheRightButtonOpensOnlyTheMenu() {
    CommitBodies(*form_, TwoBodies());
    OpenTable();
    colourAnswer_ = QColor(255, 255, 0);
    ClickCell(0, 0);
    QCOMPARE(coloursAsked_, 1);
    RightClick(CellCentre(1, 1));  // beside the colour cell, which picks a colour with any button
    QTRY_VERIFY(Part<QMenu>(*form_, "TableMenu")->isVisible());
    Part<QMenu>(*form_, "TableMenu")->close();
    QCOMPARE(coloursAsked_, 1);
    ChooseFromMenu(Part<QAction>(*form_, "TableUndoAction"));
    ChooseFromMenu(Part<QAction>(*form_, "TableRedoAction"));
    QCOMPARE(coloursAsked_, 1);
    QCOMPARE(form_->TableNow().Colors, (std::vector<TColor>{0x00FFFF, 0x00FF00}));
  }

  // While a cell is being edited, its editor takes the keys for its own text.
  void anOpenEditorKeepsItsOwnUndo() {
    CommitBodies(*form_, TwoBodies());
    OpenTable();
    TypeIntoCell(*form_, 1, 1, "В");
    ActivateTable();
    Part<TStringGrid>(*form_, "StringGrid1")->setCurrentCell(0, 1);
    QTest::keyClick(Part<TStringGrid>(*form_, "StringGrid1"), Qt::Key_Return);
    QLineEdit* editor = OpenCellEditor(*form_);
    QVERIFY(editor);
    editor->end(false);
    TypeText(editor, "х");
    QCOMPARE(editor->text(), QStringLiteral("Ах"));
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(editor->text(), QStringLiteral("А"));
    QCOMPARE(CellText(*form_, 1, 1), QStringLiteral("В"));
    QTest::keyClick(editor, Qt::Key_Escape);
    QCOMPARE(Part<QAction>(*form_, "TableUndoAction")->text(), QStringLiteral("Отменить правку ячейки"));
    // Closed, the editor hands the keys back to the table.
    Keys(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(CellText(*form_, 1, 1), QStringLiteral("Б"));
  }

  // The table opens on the committed bodies with a history of its own.
  void reopeningStartsAFreshHistory() {
    CommitBodies(*form_, TwoBodies());
    OpenTable();
    Click(Part<QPushButton>(*form_, "BitBtn3"));
    Click(Part<QPushButton>(*form_, "BitBtn4"));
    QVERIFY(Part<QAction>(*form_, "TableUndoAction")->isEnabled());
    Click(Part<QPushButton>(*form_, "BitBtn5"));
    OpenTable();
    QVERIFY(!Part<QAction>(*form_, "TableUndoAction")->isEnabled());
    QCOMPARE(Part<QAction>(*form_, "TableUndoAction")->text(), QStringLiteral("Отменить"));
    const TableState opened = form_->TableNow();
    Keys(Qt::Key_Z, Qt::ControlModifier);
    CheckTable(opened);
  }

  // Rows selected by any of their cells copy whole, as the table shows them; pasted back,
  // they are the rows they were, kept values included.
  void copiedRowsPasteBackExactly() {
    CommitBodies(*form_, {Named("А", 5.9736e24f, 0x0000FF), Named("Б", 1.125f, 0x7F00FF00), Named("В", -0.0f, Brown)});
    OpenTable();
    ClickCell(0, 3);
    ClickCell(1, 5, Qt::LeftButton, Qt::ShiftModifier);
    Keys(Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(
        Clipboard().text(),
        QStringLiteral(
            "#ff0000\tА\t5.97E+024\t7.00E+000\t1.00E+000\t2.00E+000\t3.00E+000\t4.00E+000\t5.00E+000\t6.00E+000\n"
            "#00ff00\tБ\t1.13E+000\t7.00E+000\t1.00E+000\t2.00E+000\t3.00E+000\t4.00E+000\t5.00E+000\t6.00E+000\n"));
    const TableState copied = form_->TableNow();
    ClickCell(2, 1);
    Keys(Qt::Key_V, Qt::ControlModifier);
    const TableState pasted = form_->TableNow();
    QCOMPARE(pasted.Rows.size(), size_t(5));
    QVERIFY(pasted.Rows[3] == copied.Rows[0]);
    QVERIFY(pasted.Rows[4] == copied.Rows[1]);
    QCOMPARE(pasted.Colors, (std::vector<TColor>{0x0000FF, 0x7F00FF00, Brown, 0x0000FF, 0x7F00FF00}));
    QCOMPARE(Part<TStringGrid>(*form_, "StringGrid1")->currentRow(), 3);
    QVERIFY(Part<TStringGrid>(*form_, "StringGrid1")->item(4, 9)->isSelected());
    QVERIFY(!Part<TStringGrid>(*form_, "StringGrid1")->item(2, 1)->isSelected());
    Click(Part<QPushButton>(*form_, "BitBtn5"));
    QCOMPARE(form_->Astrels().size(), size_t(5));
    QVERIFY(SameBits({form_->Astrels()[3], form_->Astrels()[4]}, {form_->Astrels()[0], form_->Astrels()[1]}));

    // Without its exact form, the copy's text pastes as the texts shown.
    OpenTable();
    Clipboard().setText(Clipboard().text());
    Part<TStringGrid>(*form_, "StringGrid1")->setCurrentCell(4, 1);
    Keys(Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(Part<TStringGrid>(*form_, "StringGrid1")->rowCount(), 7);
    QCOMPARE(CellText(*form_, 5, 2), QStringLiteral("5.97E+024"));
    QVERIFY(Part<TStringGrid>(*form_, "StringGrid1")->item(5, 2)->toolTip().isEmpty());
    QCOMPARE(form_->TableNow().Colors[6], 0x00FF00);
  }

  // A spreadsheet's rows, with or without a colour column, in either separator, with an
  // empty cell the user fills in before OK.
  void aSpreadsheetsRowsPasteIn() {
    CommitBodies(*form_, {Named("А", 1, 0x0000FF)});
    OpenTable();
    Clipboard().setText(
        QStringLiteral("Солнце\t1,989E+30\t6,96E+8\t0\t0\t0\t0\t0\t0\r\n"
                       "#0000ff\tЗемля\t5.9736E+24\t6.371E+6\t1.496E+11\t\t0\t0\t29780\t0\r\n\r\n"));
    Part<TStringGrid>(*form_, "StringGrid1")->setCurrentCell(0, 1);
    Keys(Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(Part<TStringGrid>(*form_, "StringGrid1")->rowCount(), 3);
    QCOMPARE(CellText(*form_, 1, 1), QStringLiteral("Солнце"));
    QCOMPARE(CellText(*form_, 1, 2), QStringLiteral("1.989E+30"));
    QCOMPARE(CellText(*form_, 2, 4), QStringLiteral("1.496E+11"));
    QCOMPARE(CellText(*form_, 2, 5), QString());
    // The sun's line has no colour: it gets the first light one its neighbours lack.
    QCOMPARE(form_->TableNow().Colors, (std::vector<TColor>{0x0000FF, PastedColours[0], 0xFF0000}));
    QCOMPARE(ErrorBoxOf([&] { Click(Part<QPushButton>(*form_, "BitBtn5")); }),
             QStringLiteral("'' is not a valid floating point value."));
    QCOMPARE(Part<TStringGrid>(*form_, "StringGrid1")->currentRow(), 2);
    QCOMPARE(Part<TStringGrid>(*form_, "StringGrid1")->currentColumn(), 5);
    TypeIntoCell(*form_, 2, 5, "0");
    Click(Part<QPushButton>(*form_, "BitBtn5"));
    QVERIFY(!Part<QDockWidget>(*form_, "Panel1")->isVisible());
    QCOMPARE(form_->Astrels().size(), size_t(3));
    QCOMPARE(form_->Astrels()[1].M, 1.989e30f);
    QCOMPARE(form_->Astrels()[2].P.X, 1.496e11f);
    QCOMPARE(form_->Astrels()[2].V.Y, 29780.0f);
    QCOMPARE(DecodeName(form_->Astrels()[2].Name), std::string("Земля"));
  }

  // A paste takes what a typed cell takes, numbers with units among them, and commits them
  // as the typed cells do.
  void aPasteTakesWhatATypedCellTakes() {
    CommitBodies(*form_, {Named("А", 1, 0x0000FF)});
    OpenTable();
    const QStringList texts = {"1 Msun", "1 R☉", "0,5 au", "-2 km", "1e", ".", "5 km/s", "1 au/d"};
    Clipboard().setText("Вставлено\t" + texts.join('\t'));
    Part<TStringGrid>(*form_, "StringGrid1")->setCurrentCell(0, 1);
    const QStringList boxes = ErrorBoxesOf([&] { Keys(Qt::Key_V, Qt::ControlModifier); });
    QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join('\n')));
    QCOMPARE(Part<TStringGrid>(*form_, "StringGrid1")->rowCount(), 2);
    Click(Part<QPushButton>(*form_, "BitBtn3"));
    for (int k = 0; k < texts.size(); ++k) {
      QCOMPARE(CellText(*form_, 1, FirstNumberColumn + k), texts[k]);
      TypeIntoCell(*form_, 2, FirstNumberColumn + k, texts[k]);
    }
    const QStringList typedBoxes = ErrorBoxesOf([&] { Click(Part<QPushButton>(*form_, "BitBtn5")); });
    QVERIFY2(typedBoxes.isEmpty(), qPrintable(typedBoxes.join('\n')));
    QCOMPARE(form_->Astrels().size(), size_t(3));
    TAstrel pasted = form_->Astrels()[1], typed = form_->Astrels()[2];
    QCOMPARE(pasted.M, static_cast<float>(SunMass));
    QCOMPARE(pasted.P.X, static_cast<float>(AstronomicalUnit / 2));
    QCOMPARE(pasted.P.Z, 1.0f);  // "1e", as the table's grammar reads it without a unit
    // A row pasted without a colour gets a light one, while the added row starts black: the
    // numbers are what the two must share.
    QVERIFY(pasted.Color != 0);
    typed.Name = pasted.Name;
    typed.Color = pasted.Color;
    QVERIFY(SameBits({pasted}, {typed}));
  }

  void aPasteThatIsNoRowsChangesNothing_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::newRow("plain text") << "Солнце и Земля"
                                << "Строка 1 в буфере обмена — не строка тела: полей через табуляцию в ней 1, а "
                                   "нужно 9 (название, масса, радиус, x, y, z, vx, vy, vz) или 10 (первым — цвет "
                                   "#RRGGBB). Ничего не вставлено.";
    QTest::newRow("nothing") << "\r\n\r\n"
                             << "В буфере обмена нет строк тел. Ничего не вставлено.";
    QTest::newRow("titles") << "Название\tМасса (кг)\tРадиус (м)\tX (м)\tY (м)\tZ (м)\tVx (м/с)\tVy (м/с)\tVz (м/с)"
                            << "Строка 1 в буфере обмена, столбец «Масса (кг)»: «Масса (кг)» — не число. Ничего не "
                               "вставлено.";
    QTest::newRow("a good row, then a bad one")
        << "А\t1\t1\t1\t1\t1\t1\t1\t1\nБ\t1\t1\t1\t1\t1\t1\t1\t1 м/с/с"
        << "Строка 2 в буфере обмена, столбец «Vz (м/с)»: «1 м/с/с» — не число. Ничего не вставлено.";
    // What a typed cell refuses is refused, saying why as the cell says it.
    QTest::newRow("a mass for a speed") << "А\t1\t1\t1\t1\t1\t1\t1\t1 кг"
                                        << "Строка 1 в буфере обмена, столбец «Vz (м/с)»: «1 кг» — столбец «Vz (м/с)» "
                                           "принимает скорость, а не массу. Ничего не вставлено.";
    QTest::newRow("not a number of suns")
        << "А\tnan Msun\t1\t1\t1\t1\t1\t1\t1"
        << "Строка 1 в буфере обмена, столбец «Масса (кг)»: «nan Msun» — перед единицей нужно конечное число, "
           "записанное полностью, с цифрами после E. Ничего не вставлено.";
    QTest::newRow("an exponent without digits")
        << "А\t1\t1\t1e au\t1\t1\t1\t1\t1"
        << "Строка 1 в буфере обмена, столбец «X (м)»: «1e au» — перед единицей нужно конечное число, записанное "
           "полностью, с цифрами после E. Ничего не вставлено.";
    QTest::newRow("beyond a single") << "А\t1e999 kg\t1\t1\t1\t1\t1\t1\t1"
                                     << "Строка 1 в буфере обмена, столбец «Масса (кг)»: «1e999 kg» — вне диапазона: "
                                        "ячейка вмещает по модулю не больше 3.40E+038 в единицах СИ. Ничего не "
                                        "вставлено.";
    QTest::newRow("not a colour") << "red\tА\t1\t1\t1\t1\t1\t1\t1\t1"
                                  << "Строка 1 в буфере обмена: «red» — не цвет; в строке из десяти полей первое — "
                                     "цвет #RRGGBB или пустое. Ничего не вставлено.";
  }
  void aPasteThatIsNoRowsChangesNothing() {
    QFETCH(QString, text);
    QFETCH(QString, message);
    CommitBodies(*form_, TwoBodies());
    OpenTable();
    Click(Part<QPushButton>(*form_, "BitBtn3"));
    const TableState before = form_->TableNow();
    Clipboard().setText(text);
    QCOMPARE(ErrorBoxOf([&] { Keys(Qt::Key_V, Qt::ControlModifier); }), message);
    CheckTable(before);
    QCOMPARE(Part<QAction>(*form_, "TableUndoAction")->text(), QStringLiteral("Отменить добавление тела"));
  }

  // The table holds 254 bodies at most: a paste that would pass them is refused whole.
  void aPasteStopsAt254Bodies() {
    CommitBodies(*form_, TAstrels(253, Named("Звезда", 1, 0)));
    OpenTable();
    Clipboard().setText(QStringLiteral("А\t1\t1\t1\t1\t1\t1\t1\t1\nБ\t1\t1\t1\t1\t1\t1\t1\t1\n"));
    const TableState before = form_->TableNow();
    QCOMPARE(ErrorBoxOf([&] { Keys(Qt::Key_V, Qt::ControlModifier); }),
             QStringLiteral("Тел в таблице стало бы 255, а их может быть не больше 254. Ничего не вставлено."));
    CheckTable(before);
    QVERIFY(!Part<QAction>(*form_, "TableUndoAction")->isEnabled());
    Clipboard().setText(QStringLiteral("А\t1\t1\t1\t1\t1\t1\t1\t1"));
    Keys(Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(Part<TStringGrid>(*form_, "StringGrid1")->rowCount(), 254);
    QVERIFY(!Part<QPushButton>(*form_, "BitBtn3")->isEnabled());
    Keys(Qt::Key_Z, Qt::ControlModifier);
    CheckTable(before);
    Keys(Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(Part<TStringGrid>(*form_, "StringGrid1")->rowCount(), 254);
  }

  // What a later dialog or generator does to the table is a step of the history as well.
  void anEditFromElsewhereIsOneStep() {
    CommitBodies(*form_, TwoBodies());
    OpenTable();
    const TableState before = form_->TableNow();
    TableState generated;
    generated.Rows.push_back(FilledRow(Named("Г", 3, 0), "."));
    form_->PushTableEdit("генерация\nгенерацию", generated);
    QCOMPARE(Part<TStringGrid>(*form_, "StringGrid1")->rowCount(), 1);
    QCOMPARE(form_->TableNow().Colors, std::vector<TColor>{0});  // a colour left out is black
    QCOMPARE(Part<QAction>(*form_, "TableUndoAction")->text(), QStringLiteral("Отменить генерацию"));
    form_->PushTableInsert("добавление на орбиту", 0, before);
    QCOMPARE(CellText(*form_, 0, 1), QStringLiteral("А"));
    QCOMPARE(CellText(*form_, 2, 1), QStringLiteral("Г"));
    Keys(Qt::Key_Z, Qt::ControlModifier);
    Keys(Qt::Key_Z, Qt::ControlModifier);
    CheckTable(before);

    const TableState tooMany{std::vector<TableRow>(255), {}};
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, form_->PushTableEdit("генерация\nгенерацию", tooMany));
    QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                             form_->PushTableInsert("добавление", 1, TableState{std::vector<TableRow>(253), {}}));
    CheckTable(before);
    QCOMPARE(Part<QAction>(*form_, "TableRedoAction")->text(), QStringLiteral("Повторить генерацию"));
  }

  void theMenuSpeaksTheLanguageOfTheMoment() {
    CommitBodies(*form_, TwoBodies());
    OpenTable();
    TypeIntoCell(*form_, 0, 2, "1");
    Click(Part<QPushButton>(*form_, "BitBtn3"));
    Keys(Qt::Key_Z, Qt::ControlModifier);
    auto& application = *dynamic_cast<TApplication*>(QCoreApplication::instance());
    application.SetLanguage("en");
    QTRY_COMPARE(Part<QAction>(*form_, "TableUndoAction")->text(), QStringLiteral("Undo cell edit"));
    QCOMPARE(Part<QAction>(*form_, "TableRedoAction")->text(), QStringLiteral("Redo adding a body"));
    QCOMPARE(Part<QAction>(*form_, "TablePasteAction")->text(), QStringLiteral("Paste rows"));
    application.SetLanguage("ru");
    QTRY_COMPARE(Part<QAction>(*form_, "TableUndoAction")->text(), QStringLiteral("Отменить правку ячейки"));
    QCOMPARE(Part<QAction>(*form_, "TableCopyAction")->text(), QStringLiteral("Копировать строки"));
  }
};

SFERION_GUI_TEST_MAIN(TableHistoryTest)
#include "table_history_test.moc"
