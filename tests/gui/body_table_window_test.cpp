// The body table, the observer edits, and load and save, driven through the window.
#include <QDockWidget>
#include <QLocale>
#include <QPushButton>
#include <QSlider>
#include <QtTest>
#include <filesystem>
#include <fstream>

#include "app/labeled_edit.h"
#include "data/initial_data_file.h"
#include "data/number_text.h"
#include "model/body_name.h"
#include "tests/gui/gui_test_main.h"
#include "tests/gui/table_support.h"
#include "tests/temporary_folder.h"
#include "tests/test_bodies.h"

using namespace sferion;

namespace fs = std::filesystem;

// Drives the main window's body table, observer edits and file load and save through real clicks
// and key presses, then checks both what the widgets show and what the window holds in Astrels,
// Observer, TableNow and Session. init builds a fresh window for every test and replaces its
// colour, open and save dialogs with lambdas. Each lambda records what it was opened with and
// returns whatever the test has put in colourAnswer_ or fileAnswer_, so a test sets its answer
// before the click that opens a dialog. cleanup restores the C locale and destroys the window
// before the temporary folder. Many tests commit a starting set with CommitBodies, open the table
// with OpenTable, and assert that nothing reaches Astrels until the OK button "BitBtn5" is
// pressed.
class BodyTableTest : public QObject {
  Q_OBJECT

  std::unique_ptr<TForm1> form_;
  // Recreated in init and reset in cleanup; every file a test writes is named through Path, so it
  // lands in this folder.
  std::optional<TemporaryFolder> folder_;
  // Cleared in init and appended to once per colour-dialog call, so its size counts the dialogs
  // opened.
  std::vector<QColor> colourAsked_;     // what the colour dialog opened with
  // Left empty, the stub returns nullopt, which the tests use as the user cancelling the dialog.
  std::optional<QColor> colourAnswer_;  // what it answers
  // Shared by the open and save stubs, so one assignment answers whichever dialog opens next;
  // reset, both dialogs cancel.
  std::optional<QString> fileAnswer_;   // what the file dialogs answer

  // Joins name under folder_ and converts the path to std::string; folder_ is only engaged between
  // init and cleanup.
  std::string Path(const char* name) const { return *folder_ / name; }

  // QVERIFY inside a helper returns only from the helper, so a failure here is recorded while the
  // calling test keeps running.
  void OpenTable() {
    QTest::mouseClick(Part<QPushButton>(*form_, "Button1"), Qt::LeftButton);
    QVERIFY(Part<QDockWidget>(*form_, "Panel1")->isVisible());
    QVERIFY(QTest::qWaitForWindowActive(Part<QDockWidget>(*form_, "Panel1")));
  }
  void Click(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
  // Column 0 is the colour swatch; clicking its centre is what the colour tests expect to open the
  // colour dialog.
  void ClickSwatch(int row) {
    const QRect cell = Part<TStringGrid>(*form_, "StringGrid1")
                           ->visualRect(Part<TStringGrid>(*form_, "StringGrid1")->model()->index(row, 0));
    QTest::mouseClick(Part<TStringGrid>(*form_, "StringGrid1")->viewport(), Qt::LeftButton, {}, cell.center());
  }
  // Fills columns 1 onward and leaves the swatch alone: cells[0] is the name, then mass, radius,
  // three position and three velocity values in column order.
  void FillRow(int row, const QStringList& cells) {
    for (int c = 0; c < cells.size(); ++c) TypeIntoCell(*form_, row, c + 1, cells[c]);
  }
  // The other MakeBody arguments are fixed, so bodies made here differ only in name, mass and
  // colour; colour defaults to 0.
  static TAstrel Named(const char* name, float m, TColor color = 0) {
    TAstrel body = MakeBody(m, {1, 2, 3}, {4, 5, 6}, 7);
    body.Name = EncodeName(name);
    body.Color = color;
    return body;
  }

 private slots:
  // Qt calls this before every test function and before each data row, so no state carries from
  // one case to the next.
  void init() {
    folder_.emplace("table");
    form_ = std::make_unique<TForm1>();
    colourAsked_.clear();
    colourAnswer_.reset();
    fileAnswer_.reset();
    // The stubs go in before show, so no real modal dialog can block a test.
    form_->SetColorDialog([this](const QColor& initial) {
      colourAsked_.push_back(initial);
      return colourAnswer_;
    });
    // Both file stubs ignore the suggested name and return the same answer.
    form_->SetOpenDialog([this](const QString&) { return fileAnswer_; });
    form_->SetSaveDialog([this](const QString&) { return fileAnswer_; });
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
  }
  // Runs after every test function, failed or not.
  void cleanup() {
    QLocale::setDefault(QLocale::c());  // a test that chose a locale gives it back, failed or not
    form_.reset();
    folder_.reset();
  }

  void emptyTableLooksEmptyAndEnterCommitsNothing() {
    OpenTable();
    QCOMPARE(Part<QDockWidget>(*form_, "Panel1")->windowTitle(), QStringLiteral("Параметры тел"));
    QVERIFY(Part<QDockWidget>(*form_, "Panel1")->isFloating());
    QCOMPARE(Part<TStringGrid>(*form_, "StringGrid1")->rowCount(), 0);
    // Ten columns: swatch, name, mass, radius, three for position and three for velocity, matching
    // FillRow's order.
    QCOMPARE(Part<TStringGrid>(*form_, "StringGrid1")->columnCount(), 10);
    QCOMPARE(Part<TStringGrid>(*form_, "StringGrid1")->horizontalHeaderItem(3)->text(), QStringLiteral("Радиус (м)"));
    // The designed 70, or wider where a ready system's name needs it (the systems' test).
    QVERIFY(Part<TStringGrid>(*form_, "StringGrid1")->columnWidth(1) >= 70);
    QCOMPARE(Part<TStringGrid>(*form_, "StringGrid1")->editTriggers(), QAbstractItemView::NoEditTriggers);
    QVERIFY(!Part<QPushButton>(*form_, "BitBtn4")->isEnabled());
    QVERIFY(Part<QPushButton>(*form_, "BitBtn3")->isEnabled());
    QCOMPARE(Part<QPushButton>(*form_, "BitBtn5")->text(), QStringLiteral("OK"));
    // The button is disabled, so the click must leave the row count at zero.
    Click(Part<QPushButton>(*form_, "BitBtn4"));  // nothing to delete
    QCOMPARE(Part<TStringGrid>(*form_, "StringGrid1")->rowCount(), 0);
    Part<TStringGrid>(*form_, "StringGrid1")->setFocus();
    // Return in the grid closes the table like OK, committing the empty set, which leaves the
    // slider disabled.
    QTest::keyClick(Part<TStringGrid>(*form_, "StringGrid1"), Qt::Key_Return);
    QVERIFY(!Part<QDockWidget>(*form_, "Panel1")->isVisible());
    QVERIFY(form_->Astrels().empty());
    QVERIFY(!Part<QSlider>(*form_, "TrackBar1")->isEnabled());
    QVERIFY(colourAsked_.empty());
  }

  // A new row starts with colour 0. In the second round the reopened table already shows the
  // committed body as row 0, so the added row is row 1.
  void typedRowsCommitWithOk() {
    OpenTable();
    Click(Part<QPushButton>(*form_, "BitBtn3"));
    QCOMPARE(Part<TStringGrid>(*form_, "StringGrid1")->rowCount(), 1);
    QVERIFY(Part<QPushButton>(*form_, "BitBtn4")->isEnabled());
    QVERIFY(Part<TStringGrid>(*form_, "StringGrid1")->editTriggers() != QAbstractItemView::NoEditTriggers);
    QCOMPARE(form_->TableNow().Colors, std::vector<TColor>{0});
    FillRow(0, {"Солнце", "1.989e30", "6.96e8", "0", "0", "0", "0", "0", "0"});
    QCOMPARE(CellText(*form_, 0, 1), QStringLiteral("Солнце"));
    Click(Part<QPushButton>(*form_, "BitBtn5"));
    QVERIFY(!Part<QDockWidget>(*form_, "Panel1")->isVisible());
    QCOMPARE(form_->Astrels().size(), size_t(1));
    QCOMPARE(DecodeName(form_->Astrels()[0].Name), std::string("Солнце"));
    QCOMPARE(form_->Astrels()[0].M, 1.989e30f);
    QVERIFY(!Part<QSlider>(*form_, "TrackBar1")->isEnabled());  // one body cannot move the slider

    OpenTable();
    Click(Part<QPushButton>(*form_, "BitBtn3"));
    FillRow(1, {"Земля", "5.97e24", "6.4e6", "1.496e11", "0", "0", "0", "29780", "0"});
    Click(Part<QPushButton>(*form_, "BitBtn5"));
    QCOMPARE(form_->Astrels().size(), size_t(2));
    // The eighth typed value goes to column 8 and comes back as V.Y.
    QCOMPARE(form_->Astrels()[1].V.Y, 29780.0f);
    QVERIFY(Part<QSlider>(*form_, "TrackBar1")->isEnabled());
  }

  // OK checks every cell before committing anything, so one bad cell keeps the whole old set.
  void aBadCellKeepsTheTableOpenAndCommitsNothing() {
    CommitBodies(*form_, {Named("Старое", 1)});
    OpenTable();
    Click(Part<QPushButton>(*form_, "BitBtn3"));
    FillRow(1, {"Новое", "2", "1", "0", "0", "0", "0", "0", "0"});
    Click(Part<QPushButton>(*form_, "BitBtn3"));  // a third row, left empty
    const QString message = ErrorBoxOf([&] { Click(Part<QPushButton>(*form_, "BitBtn5")); });
    // The third row's mass is the first number that fails, and an empty cell is reported as ''.
    QCOMPARE(message, QStringLiteral("'' is not a valid floating point value."));
    QVERIFY(Part<QDockWidget>(*form_, "Panel1")->isVisible());
    QCOMPARE(form_->Astrels().size(), size_t(1));
    QCOMPARE(DecodeName(form_->Astrels()[0].Name), std::string("Старое"));
    // The current cell is moved to the failing one, row 2 column 2, so the user lands on what to
    // fix.
    QCOMPARE(Part<TStringGrid>(*form_, "StringGrid1")->currentRow(), 2);
    QCOMPARE(Part<TStringGrid>(*form_, "StringGrid1")->currentColumn(), 2);
    QCOMPARE(Part<TStringGrid>(*form_, "StringGrid1")->rowCount(), 3);  // nothing the user typed is lost
  }

  // While typing, the editor only turns its text red ("-" is red, "-5" is not); the error box
  // comes only when the editor closes, here on Return.
  void aNumberIsCheckedWhenTheEditorClosesNotWhileTyping() {
    OpenTable();
    Click(Part<QPushButton>(*form_, "BitBtn3"));
    // Column 4 is position X.
    Part<TStringGrid>(*form_, "StringGrid1")->setCurrentCell(0, 4);
    Part<TStringGrid>(*form_, "StringGrid1")->setFocus();
    QTest::keyClick(Part<TStringGrid>(*form_, "StringGrid1"), Qt::Key_Return);
    QLineEdit* editor = OpenCellEditor(*form_);
    QVERIFY(editor);
    const QString whileTyping = ErrorBoxOf([&] { TypeText(editor, "-"); });
    QVERIFY2(whileTyping.isEmpty(), "no box while typing");
    QCOMPARE(editor->palette().color(QPalette::Text), QColor(Qt::red));
    TypeText(editor, "5");
    QVERIFY(editor->palette().color(QPalette::Text) != QColor(Qt::red));
    editor->setText("-");
    const QString onClose = ErrorBoxOf([&] { QTest::keyClick(editor, Qt::Key_Return); });
    // The editor closes despite the error, and the bad text stays in the cell.
    QVERIFY(!OpenCellEditor(*form_));
    QCOMPARE(onClose, QStringLiteral("'-' is not a valid floating point value."));
    QCOMPARE(CellText(*form_, 0, 4), QStringLiteral("-"));
  }

  // 254 rows is the ceiling: the 254th click disables Add, and deleting one row enables it again.
  void addStopsAt254AndDeleteMovesRowsUpWithTheirColours() {
    OpenTable();
    for (int k = 0; k < 254; ++k) Click(Part<QPushButton>(*form_, "BitBtn3"));
    QCOMPARE(Part<TStringGrid>(*form_, "StringGrid1")->rowCount(), 254);
    QVERIFY(!Part<QPushButton>(*form_, "BitBtn3")->isEnabled());
    Click(Part<QPushButton>(*form_, "BitBtn4"));  // the current row is the last one
    QVERIFY(Part<QPushButton>(*form_, "BitBtn3")->isEnabled());

    // Committing replaces the set, and reopening refills the grid from it, dropping the typed
    // rows.
    CommitBodies(*form_, {Named("А", 1, 0x0000FF), Named("Б", 2, 0x00FF00), Named("В", 3, 0xFF0000)});
    OpenTable();
    // Deleting row 1 ("Б") moves "В" up, and its colour moves with it in TableNow().Colors.
    Part<TStringGrid>(*form_, "StringGrid1")->setCurrentCell(1, 2);
    Click(Part<QPushButton>(*form_, "BitBtn4"));
    QCOMPARE(CellText(*form_, 0, 1), QStringLiteral("А"));
    QCOMPARE(CellText(*form_, 1, 1), QStringLiteral("В"));
    QCOMPARE(form_->TableNow().Colors, (std::vector<TColor>{0x0000FF, 0xFF0000}));
    Part<TStringGrid>(*form_, "StringGrid1")->setCurrentCell(1, 2);
    // Three deletes in all empty the table, which disables Delete and editing again.
    Click(Part<QPushButton>(*form_, "BitBtn4"));
    Click(Part<QPushButton>(*form_, "BitBtn4"));
    QCOMPARE(Part<TStringGrid>(*form_, "StringGrid1")->rowCount(), 0);
    QVERIFY(!Part<QPushButton>(*form_, "BitBtn4")->isEnabled());
    QCOMPARE(Part<TStringGrid>(*form_, "StringGrid1")->editTriggers(), QAbstractItemView::NoEditTriggers);
  }

  // Each swatch click opens the dialog with that row's current colour. A chosen colour replaces
  // the row's entry, and a cancel leaves it as it was.
  void theColourDialogOpensWithTheColourOfTheRowClicked() {
    CommitBodies(*form_, {Named("А", 1, 0x123456), Named("Б", 2, 0x654321)});
    OpenTable();
    colourAnswer_ = QColor(255, 0, 0);
    ClickSwatch(1);
    colourAnswer_.reset();  // the user cancels
    ClickSwatch(0);
    ClickSwatch(1);
    QCOMPARE(colourAsked_.size(), size_t(3));
    // Worked example: row 1's 0x654321 splits as red 0x21, green 0x43, blue 0x65.
    QCOMPARE(colourAsked_[0], QColor(0x21, 0x43, 0x65));  // 0x00BBGGRR
    QCOMPARE(colourAsked_[1], QColor(0x56, 0x34, 0x12));
    QCOMPARE(colourAsked_[2], QColor(255, 0, 0));  // the row's colour as just chosen
    // The chosen QColor(255, 0, 0) is stored as 0x0000FF, red in the low byte; row 0 keeps
    // 0x123456 because its dialog was cancelled.
    QCOMPARE(form_->TableNow().Colors, (std::vector<TColor>{0x123456, 0x0000FF}));
    // The swatch shows it.
    const QRect cell = Part<TStringGrid>(*form_, "StringGrid1")
                           ->visualRect(Part<TStringGrid>(*form_, "StringGrid1")->model()->index(1, 0));
    // Grabbing the viewport renders it, so the pixel at the swatch centre checks the painted
    // colour, not just the stored one.
    const QImage grid = Part<TStringGrid>(*form_, "StringGrid1")->viewport()->grab().toImage();
    QCOMPARE(grid.pixelColor(cell.center()), QColor(255, 0, 0));
    Click(Part<QPushButton>(*form_, "BitBtn5"));
    QCOMPARE(form_->Astrels()[1].Color, 0x0000FF);
  }

  // Cells show three significant digits, "  INF" or a single space for an empty name. An untouched
  // cell still keeps the exact committed value, which its tooltip spells out and OK commits
  // unchanged.
  void openingAndOkKeepEveryValueTheUserLeftAlone() {
    TAstrel odd = Named("", 5.9736e24f);
    odd.R = std::numeric_limits<float>::infinity();
    CommitBodies(*form_, {odd, Named("Двадцать символов!!!", 1.125f)});
    OpenTable();
    QCOMPARE(CellText(*form_, 0, 1), QStringLiteral(" "));
    // 5.9736e24f rounds to 5.97E+024 on screen only.
    QCOMPARE(CellText(*form_, 0, 2), QStringLiteral("5.97E+024"));
    QCOMPARE(CellText(*form_, 0, 3), QStringLiteral("  INF"));
    // 1.125 is shown as 1.13E+000, yet OK below commits 1.125 because the cell was never edited.
    QCOMPARE(CellText(*form_, 1, 2), QStringLiteral("1.13E+000"));
    // The tooltip shows the value the text stands for, to its last digit.
    QCOMPARE(Part<TStringGrid>(*form_, "StringGrid1")->item(0, 2)->toolTip(), QStringLiteral("5.97359991001733E24"));
    QCOMPARE(Part<TStringGrid>(*form_, "StringGrid1")->item(1, 2)->toolTip(), QStringLiteral("1.125"));
    Click(Part<QPushButton>(*form_, "BitBtn5"));
    QVERIFY(!Part<QDockWidget>(*form_, "Panel1")->isVisible());
    QCOMPARE(form_->Astrels()[0].M, 5.9736e24f);
    QVERIFY(std::isinf(form_->Astrels()[0].R));
    QCOMPARE(DecodeName(form_->Astrels()[0].Name), std::string(" "));
    QCOMPARE(form_->Astrels()[1].M, 1.125f);
    // The twenty-character name comes back as its first fifteen characters.
    QCOMPARE(DecodeName(form_->Astrels()[1].Name), std::string("Двадцать символ"));
    // A cell typed into is read from its text, the program's own "  INF" included.
    OpenTable();
    // Typing the shown text back makes the cell an edit: OK commits 1.13, and the tooltip is
    // cleared.
    TypeIntoCell(*form_, 1, 2, "1.13E+000");
    // The program's own "  INF" text parses back as infinity.
    TypeIntoCell(*form_, 0, 3, "  INF");
    QVERIFY(Part<TStringGrid>(*form_, "StringGrid1")->item(1, 2)->toolTip().isEmpty());
    Click(Part<QPushButton>(*form_, "BitBtn5"));
    QCOMPARE(form_->Astrels()[1].M, 1.13f);
    QVERIFY(std::isinf(form_->Astrels()[0].R));
    QCOMPARE(form_->Astrels()[0].M, 5.9736e24f);
  }

  // Loaded, committed and saved untouched, a situation keeps every bit; an edited cell,
  // even one typed back to its own text, is what its text says.
  void aLoadedFilePassesThroughTheTableExactly() {
    // The example file is read directly for the expected bodies and raw bytes, then loaded with
    // "BitBtn1" and saved with "BitBtn2"; the saved file must match byte for byte.
    const std::string example = SFERION_EXAMPLES "/figure-eight.nb";
    const InitialData file = ReadInitialData(example);
    std::ifstream in(example, std::ios::binary);
    const std::string fileBytes(std::istreambuf_iterator<char>(in), {});
    OpenTable();
    fileAnswer_ = QString::fromStdString(example);
    Click(Part<QPushButton>(*form_, "BitBtn1"));
    fileAnswer_ = QString::fromStdString(Path("saved.nb"));
    Click(Part<QPushButton>(*form_, "BitBtn2"));
    std::ifstream saved(Path("saved.nb"), std::ios::binary);
    QVERIFY(std::string(std::istreambuf_iterator<char>(saved), {}) == fileBytes);
    Click(Part<QPushButton>(*form_, "BitBtn5"));
    // Committing the loaded, untouched table must give bodies equal to the file's under SameBits.
    QVERIFY(SameBits(form_->Astrels(), file.Bodies));

    OpenTable();
    // Retyping the rounded text of body 0's position X turns the cell into an edit, so its value
    // becomes the parse of that text, which must differ from the file's value.
    const QString shown = CellText(*form_, 0, 4);
    TypeIntoCell(*form_, 0, 4, shown);
    Click(Part<QPushButton>(*form_, "BitBtn5"));
    TAstrels expected = file.Bodies;
    // ParseNumber with "." as separator gives the value the table reads from that text.
    expected[0].P.X = ParseNumber(shown.toStdString(), ".");
    QVERIFY(expected[0].P.X != file.Bodies[0].P.X);
    QVERIFY(SameBits(form_->Astrels(), expected));
  }

  // With bad text still in an open editor, clicking OK both closes the editor and checks the
  // table, and together these must show exactly one box.
  void aBadCellWhoseEditorOkClosesIsReportedOnce() {
    CommitBodies(*form_, {Named("А", 1)});
    OpenTable();
    Part<TStringGrid>(*form_, "StringGrid1")->setCurrentCell(0, 2);
    Part<TStringGrid>(*form_, "StringGrid1")->setFocus();
    QTest::keyClick(Part<TStringGrid>(*form_, "StringGrid1"), Qt::Key_Return);
    QLineEdit* editor = OpenCellEditor(*form_);
    QVERIFY(editor);
    // Selecting all first makes the typed text replace the shown mass instead of extending it.
    editor->selectAll();
    TypeText(editor, "abc");
    const QStringList boxes = ErrorBoxesOf([&] { Click(Part<QPushButton>(*form_, "BitBtn5")); });
    QCOMPARE(boxes, QStringList{QStringLiteral("'abc' is not a valid floating point value.")});
    QVERIFY(Part<QDockWidget>(*form_, "Panel1")->isVisible());
    QCOMPARE(form_->Astrels()[0].M, 1.0f);
  }

  // Closing the dock acts as a cancel: the typed 99 is dropped, and reopening shows the committed
  // value.
  void closingTheWindowCommitsNothing() {
    CommitBodies(*form_, {Named("А", 1)});
    OpenTable();
    TypeIntoCell(*form_, 0, 2, "99");
    Part<QDockWidget>(*form_, "Panel1")->close();
    QVERIFY(!Part<QDockWidget>(*form_, "Panel1")->isVisible());
    QCOMPARE(form_->Astrels()[0].M, 1.0f);
    OpenTable();
    QCOMPARE(CellText(*form_, 0, 2), QStringLiteral("1.00E+000"));
  }

  // Two 1e20 bodies a million metres apart give the run something to step. Opening the table must
  // freeze StepsTaken and keep the slider at 5, and OK must not resume stepping.
  void openingStopsTheRunAndOkDoesNotRestartIt() {
    TAstrels pair = {Named("А", 1e20f), Named("Б", 1e20f)};
    pair[1].P = {1e6f, 0, 0};
    CommitBodies(*form_, pair);
    QVERIFY(Part<QSlider>(*form_, "TrackBar1")->isEnabled());
    Part<QSlider>(*form_, "TrackBar1")->setValue(5);
    Wait(100);
    OpenTable();
    const unsigned long long steps = form_->Session().StepsTaken();
    Wait(150);
    QCOMPARE(form_->Session().StepsTaken(), steps);
    QCOMPARE(Part<QSlider>(*form_, "TrackBar1")->value(), 5);
    Click(Part<QPushButton>(*form_, "BitBtn5"));
    Wait(150);
    QCOMPARE(form_->Session().StepsTaken(), steps);
  }

  // Opening again while the table is open refills the cells from the committed set and moves the
  // dock back to its first position.
  void reopeningRefillsTheTableAndPutsItBack() {
    CommitBodies(*form_, {Named("А", 1)});
    OpenTable();
    const QPoint placed = Part<QDockWidget>(*form_, "Panel1")->pos();
    TypeIntoCell(*form_, 0, 2, "99");
    Part<QDockWidget>(*form_, "Panel1")->move(placed + QPoint(100, 60));
    OpenTable();
    QCOMPARE(CellText(*form_, 0, 2), QStringLiteral("1.00E+000"));
    QCOMPARE(Part<QDockWidget>(*form_, "Panel1")->pos(), placed);
  }

  // Unlike the earlier case, a slider moved while the table is open runs the committed set; 1 m/s
  // on body 0 makes its X grow in a predictable way.
  void theSliderRunsTheCommittedSetWhileTheTableIsOpen() {
    TAstrels bodies{Named("А", 0), Named("Б", 0)};
    bodies[0].V = {1, 0, 0};
    CommitBodies(*form_, bodies);
    QVERIFY(Part<QSlider>(*form_, "TrackBar1")->isEnabled());
    OpenTable();
    Part<QSlider>(*form_, "TrackBar1")->setValue(3);
    Wait(150);
    QVERIFY(form_->Session().StepsTaken() > 0);
    // OK with a single body disables the slider but leaves the run going: the body drifts.
    Part<TStringGrid>(*form_, "StringGrid1")->setCurrentCell(1, 2);
    // Deleting row 1 leaves one body, so OK commits a single body.
    Click(Part<QPushButton>(*form_, "BitBtn4"));
    Click(Part<QPushButton>(*form_, "BitBtn5"));
    QVERIFY(!Part<QSlider>(*form_, "TrackBar1")->isEnabled());
    const unsigned long long steps = form_->Session().StepsTaken();
    const float x = form_->Astrels()[0].P.X;
    Wait(150);
    QVERIFY(form_->Session().StepsTaken() > steps);
    // Worked example: if five steps pass during the wait, X must grow by exactly 90.
    QCOMPARE(form_->Astrels()[0].P.X, x + 18.0f * float(form_->Session().StepsTaken() - steps));  // 1 m/s × 18 s a step
    // Returns the slider to zero before cleanup destroys the window.
    Part<QSlider>(*form_, "TrackBar1")->setValue(0);
  }

  // A file written directly is loaded into the table and observer edits, committed, run so the
  // bodies move, then saved. The saved file must hold the moved bodies exactly, and loading and
  // saving it again must be byte-identical.
  void loadRunSaveLoadRoundTrip() {
    TAstrels bodies{Named("Солнце", 1.989e30f, 0x50DCFF), Named("Земля", 5.9736e24f, 0xFF8246)};
    bodies[1].P = {1.496e11f, 0, 0};
    bodies[1].V = {0, 29780, 0};
    WriteInitialData(Path("in.nb"), TObserver{0, 0, 4e11f, 45, 0.1f, 0}, bodies);
    OpenTable();
    fileAnswer_ = QString::fromStdString(Path("in.nb"));
    Click(Part<QPushButton>(*form_, "BitBtn1"));
    QCOMPARE(Part<TStringGrid>(*form_, "StringGrid1")->rowCount(), 2);
    // Body cells show the mass rounded to three digits.
    QCOMPARE(CellText(*form_, 1, 2), QStringLiteral("5.97E+024"));
    QCOMPARE(form_->TableNow().Colors, (std::vector<TColor>{0x50DCFF, 0xFF8246}));
    QCOMPARE(Part<TLabeledEdit>(*form_, "LabeledEdit3")->text(), QStringLiteral("4.00E+011"));
    // An observer value loaded from a file is shown in full: 0.1f prints as 0.100000001490116,
    // unlike the three-digit body cells.
    QCOMPARE(Part<TLabeledEdit>(*form_, "LabeledEdit4")->text(), QStringLiteral("0.100000001490116"));
    QCOMPARE(Part<TLabeledEdit>(*form_, "LabeledEdit6")->text(), QStringLiteral("45"));
    QVERIFY(form_->Astrels().empty());  // not until OK
    Click(Part<QPushButton>(*form_, "BitBtn5"));
    QCOMPARE(form_->Astrels().size(), size_t(2));
    QCOMPARE(form_->Astrels()[1].M, 5.9736e24f);
    // A short run at slider 100 moves the committed bodies, so the next save writes the moved set
    // rather than what in.nb held.
    Part<QSlider>(*form_, "TrackBar1")->setValue(100);
    Wait(100);
    Part<QSlider>(*form_, "TrackBar1")->setValue(0);

    OpenTable();  // the moved bodies, shown as text and saved exactly
    fileAnswer_ = QString::fromStdString(Path("out.nb"));
    Click(Part<QPushButton>(*form_, "BitBtn2"));
    const InitialData saved = ReadInitialData(Path("out.nb"));
    QCOMPARE(saved.Bodies.size(), size_t(2));
    QCOMPARE(saved.Observer.Z, 4e11f);
    QVERIFY(SameBits(saved.Bodies, form_->Astrels()));
    QCOMPARE(saved.Bodies[1].Color, 0xFF8246);
    // The cell text equals FormatNumberText of the saved float, so the display and the file agree.
    QCOMPARE(FormatNumberText(saved.Bodies[1].P.X, "."), CellText(*form_, 1, 4).toStdString());
    // Loading that file and saving it again changes nothing.
    fileAnswer_ = QString::fromStdString(Path("out.nb"));
    Click(Part<QPushButton>(*form_, "BitBtn1"));
    fileAnswer_ = QString::fromStdString(Path("again.nb"));
    Click(Part<QPushButton>(*form_, "BitBtn2"));
    std::ifstream a(Path("out.nb"), std::ios::binary), b(Path("again.nb"), std::ios::binary);
    QVERIFY(std::string(std::istreambuf_iterator<char>(a), {}) == std::string(std::istreambuf_iterator<char>(b), {}));
  }

  // Each row names a file that must fail to load with the given message. huge.nb holds one body
  // above the 254 ceiling, and /dev/zero never ends, so the count passes 254 before any end of
  // file.
  void aFailedLoadChangesNothing_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty") << "empty.nb"
                           << "Read beyond end of file.";
    QTest::newRow("missing") << "missing.nb"
                             << "The specified file was not found.";
    QTest::newRow("255 bodies") << "huge.nb"
                                << "The file holds 255 bodies; at most 254 can be loaded.";
    QTest::newRow("endless") << "/dev/zero"
                             << "The file holds more than 254 bodies; at most 254 can be loaded.";
  }
  void aFailedLoadChangesNothing() {
    QFETCH(QString, file);
    QFETCH(QString, message);
    CommitBodies(*form_, {Named("А", 1)});
    OpenTable();
    // Both files are rewritten for every row, so whichever row runs finds them; missing.nb is
    // never written.
    std::ofstream(Path("empty.nb")).close();
    WriteInitialData(Path("huge.nb"), TObserver{1, 1, 1, 10, 0, 0}, TAstrels(255, Named("Звезда", 1)));
    // Names starting with '/' are used as they are; others are joined to the temporary folder.
    fileAnswer_ = file.startsWith('/') ? file : QString::fromStdString(Path(file.toStdString().c_str()));
    QCOMPARE(ErrorBoxOf([&] { Click(Part<QPushButton>(*form_, "BitBtn1")); }), message);
    // A failed load leaves the grid with the single committed row and the observer at the values
    // init left, Q 30 and X 0.
    QCOMPARE(Part<TStringGrid>(*form_, "StringGrid1")->rowCount(), 1);
    QCOMPARE(CellText(*form_, 0, 1), QStringLiteral("А"));
    QCOMPARE(form_->Observer().Q, 30.0f);
    QCOMPARE(form_->Observer().X, 0.0f);
  }

  // Saving checks the table first, so the empty row stops the save and keep.nb still holds its one
  // old body; a cancelled save then writes nothing either.
  void aFailedSaveKeepsTheOldFile() {
    WriteInitialData(Path("keep.nb"), TObserver{}, TAstrels{Named("Старое", 1)});
    CommitBodies(*form_, {Named("А", 1)});
    OpenTable();
    Click(Part<QPushButton>(*form_, "BitBtn3"));  // an empty row below
    fileAnswer_ = QString::fromStdString(Path("keep.nb"));
    QCOMPARE(ErrorBoxOf([&] { Click(Part<QPushButton>(*form_, "BitBtn2")); }),
             QStringLiteral("'' is not a valid floating point value."));
    const InitialData kept = ReadInitialData(Path("keep.nb"));
    QCOMPARE(kept.Bodies.size(), size_t(1));
    QCOMPARE(DecodeName(kept.Bodies[0].Name), std::string("Старое"));
    fileAnswer_.reset();  // a cancelled save writes nothing
    Click(Part<QPushButton>(*form_, "BitBtn2"));
    QCOMPARE(ReadInitialData(Path("keep.nb")).Bodies.size(), size_t(1));
  }

  // A file loaded into the table is offered among the recent files, as one opened and
  // committed is.
  void aFileLoadedIntoTheTableIsARecentFile() {
    // SFERION_EXAMPLES expands to a string literal that joins with the one after it at compile
    // time.
    const QString example = QStringLiteral(SFERION_EXAMPLES "/figure-eight.nb");
    OpenTable();
    fileAnswer_ = example;
    Click(Part<QPushButton>(*form_, "BitBtn1"));
    QCOMPARE(Part<TStringGrid>(*form_, "StringGrid1")->rowCount(), 3);
    // A successful load into the table adds the file to RecentFileList without waiting for OK.
    QCOMPARE(form_->RecentFileList(), QStringList{example});
    // A file that does not load is not offered.
    std::ofstream(Path("bad.nb")) << "short";
    fileAnswer_ = QString::fromStdString(Path("bad.nb"));
    QCOMPARE(ErrorBoxOf([&] { Click(Part<QPushButton>(*form_, "BitBtn1")); }),
             QStringLiteral("Read beyond end of file."));
    QCOMPARE(form_->RecentFileList(), QStringList{example});
  }

  // fileAnswer_ is empty, so the open dialog cancels, yet the observer edits are still rewritten
  // from the stored observer: "045" was stored as 45 and is shown back as "45".
  void cancellingTheOpenDialogRewritesTheObserverEdits() {
    TypeIntoEdit(Part<TLabeledEdit>(*form_, "LabeledEdit4"), "045");
    QCOMPARE(Part<TLabeledEdit>(*form_, "LabeledEdit4")->text(), QStringLiteral("045"));
    OpenTable();
    Click(Part<QPushButton>(*form_, "BitBtn1"));
    QCOMPARE(Part<TLabeledEdit>(*form_, "LabeledEdit4")->text(), QStringLiteral("45"));
  }

  // Each row types into one observer edit and leaves it with Tab or Return. Text that parses is
  // stored and shown reformatted, and text that does not is replaced by the stored value, keeping
  // the focus.
  void observerEditsAcceptOrPutBack_data() {
    QTest::addColumn<int>("edit");  // 1 to 6: X, Y, Z, α, β, θ
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("leaveWith");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<float>("stored");
    QTest::addColumn<bool>("staysHere");  // a failure, or Enter, leaves the focus in the edit
    const float inf = std::numeric_limits<float>::infinity();
    QTest::newRow("X, Tab") << 1 << ""
                            << "1.5e11" << int(Qt::Key_Tab) << "1.50E+011" << 1.5e11f << false;
    QTest::newRow("X, Enter") << 1 << ""
                              << "1234567" << int(Qt::Key_Return) << "1.23E+006" << 1234567.0f << true;
    QTest::newRow("Y, not a number") << 2 << ""
                                     << "abc" << int(Qt::Key_Tab) << "0.00E+000" << 0.0f << true;
    QTest::newRow("θ, empty") << 6 << ""
                              << "" << int(Qt::Key_Tab) << "30" << 30.0f << true;
    QTest::newRow("α, whole") << 4 << ""
                              << "45" << int(Qt::Key_Tab) << "45" << 45.0f << false;
    QTest::newRow("β, as typed") << 5 << ""
                                 << "0.1" << int(Qt::Key_Tab) << "0.1" << 0.1f << false;
    // The 0.1 typed first is stored as the nearest float, so rejecting "x" rewrites the edit with
    // that float in full.
    QTest::newRow("β, put back in full") << 5 << "0.1"
                                         << "x" << int(Qt::Key_Tab) << "0.100000001490116" << 0.1f << true;
    // 1e39 is beyond the largest float, about 3.4e38, so it is stored as infinity.
    QTest::newRow("Z, beyond a single") << 3 << ""
                                        << "1e39" << int(Qt::Key_Tab) << "  INF" << inf << false;
    QTest::newRow("Z, its own INF text") << 3 << ""
                                         << "  INF" << int(Qt::Key_Tab) << "  INF" << inf << false;
  }
  void observerEditsAcceptOrPutBack() {
    QFETCH(int, edit);
    QFETCH(QString, before);
    QFETCH(QString, typed);
    QFETCH(int, leaveWith);
    QFETCH(QString, shown);
    QFETCH(float, stored);
    QFETCH(bool, staysHere);
    TLabeledEdit* const edits[] = {
        Part<TLabeledEdit>(*form_, "LabeledEdit1"), Part<TLabeledEdit>(*form_, "LabeledEdit2"),
        Part<TLabeledEdit>(*form_, "LabeledEdit3"), Part<TLabeledEdit>(*form_, "LabeledEdit4"),
        Part<TLabeledEdit>(*form_, "LabeledEdit5"), Part<TLabeledEdit>(*form_, "LabeledEdit6")};
    // Pointers to members pair each edit with the TObserver field the test expects it to write.
    float TObserver::*const fields[] = {&TObserver::X, &TObserver::Y, &TObserver::Z,
                                        &TObserver::V, &TObserver::W, &TObserver::Q};
    // edit runs from 1 to 6, so edit - 1 indexes both arrays.
    TLabeledEdit* field = edits[edit - 1];
    if (!before.isEmpty()) TypeIntoEdit(field, before);
    // The leaving key runs inside ErrorBoxOf to prove the observer edits never raise a box, even
    // for bad text.
    const QString box = ErrorBoxOf([&] { TypeIntoEdit(field, typed, Qt::Key(leaveWith)); });
    QVERIFY2(box.isEmpty(), "the observer edits report nothing");
    QCOMPARE(field->text(), shown);
    QCOMPARE(form_->Observer().*fields[edit - 1], stored);
    QCOMPARE(QApplication::focusWidget() == field, staysHere);
  }

  // Text typed into an observer edit is not applied while the edit has focus. A click on the
  // drawing surface "Panel4" takes the focus and so applies and reformats the value.
  void aClickInTheViewAppliesAnObserverEdit() {
    form_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    Part<TLabeledEdit>(*form_, "LabeledEdit1")->setFocus(Qt::TabFocusReason);
    Part<TLabeledEdit>(*form_, "LabeledEdit1")->selectAll();
    TypeText(Part<TLabeledEdit>(*form_, "LabeledEdit1"), "5e10");
    QCOMPARE(form_->Observer().X, 0.0f);
    QTest::mouseClick(Part<TDrawingSurface>(*form_, "Panel4"), Qt::LeftButton, {},
                      Part<TDrawingSurface>(*form_, "Panel4")->rect().center());
    QCOMPARE(form_->Observer().X, 5e10f);
    QCOMPARE(Part<TLabeledEdit>(*form_, "LabeledEdit1")->text(), QStringLiteral("5.00E+010"));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Part<TDrawingSurface>(*form_, "Panel4")));
  }

  // Under a Russian default locale, a new window formats numbers with commas, and both a cell
  // editor and a save reject point-separated text.
  void aCommaSeparatorThroughout() {
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    // The window init built is replaced by one made under the new locale, and only the file
    // dialogs are stubbed again.
    form_ = std::make_unique<TForm1>();
    form_->SetOpenDialog([this](const QString&) { return fileAnswer_; });
    form_->SetSaveDialog([this](const QString&) { return fileAnswer_; });
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    QCOMPARE(Part<TLabeledEdit>(*form_, "LabeledEdit1")->text(), QStringLiteral("0,00E+000"));
    // The initial text reads back, so leaving the edit moves on.
    TypeIntoEdit(Part<TLabeledEdit>(*form_, "LabeledEdit1"), "0,00E+000");
    QVERIFY(QApplication::focusWidget() != Part<TLabeledEdit>(*form_, "LabeledEdit1"));
    TypeIntoEdit(Part<TLabeledEdit>(*form_, "LabeledEdit1"), "1,5e11");
    QCOMPARE(Part<TLabeledEdit>(*form_, "LabeledEdit1")->text(), QStringLiteral("1,50E+011"));

    WriteInitialData(Path("comma.nb"), TObserver{}, TAstrels{Named("Земля", 5.9736e24f)});
    OpenTable();
    fileAnswer_ = QString::fromStdString(Path("comma.nb"));
    Click(Part<QPushButton>(*form_, "BitBtn1"));
    QCOMPARE(CellText(*form_, 0, 2), QStringLiteral("5,97E+024"));
    // A point-separated number is rejected when the cell editor closes under this locale.
    QCOMPARE(ErrorBoxOf([&] { TypeIntoCell(*form_, 0, 2, "5.97E+024"); }),
             QStringLiteral("'5.97E+024' is not a valid floating point value."));
    fileAnswer_ = QString::fromStdString(Path("point.nb"));
    QCOMPARE(ErrorBoxOf([&] { Click(Part<QPushButton>(*form_, "BitBtn2")); }),
             QStringLiteral("'5.97E+024' is not a valid floating point value."));
    // The bad cell stops the save before any file is created.
    QVERIFY(!fs::exists(Path("point.nb")));
  }
};

// The class with Q_OBJECT is declared in this .cpp, so the moc output for it is included at the
// end of the file.
SFERION_GUI_TEST_MAIN(BodyTableTest)
#include "body_table_window_test.moc"
