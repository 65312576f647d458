// Building a system in the window: numbers with units typed into the table, a body added on
// an orbit from the table's menu, the ready systems of "Создать" put into the table, the
// pair's orbit in the plot window, and the colour cell that any mouse button opens.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QDockWidget>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleOptionViewItem>
#include <QtTest>

#include "app/application.h"
#include "app/fields_dialog.h"
#include "app/labeled_edit.h"
#include "app/plot_window.h"
#include "data/body_table.h"
#include "model/astronomical_units.h"
#include "model/body_name.h"
#include "model/colour.h"
#include "model/orbit.h"
#include "systems/binary_star.h"
#include "systems/plummer_cluster.h"
#include "systems/ring_disc.h"
#include "systems/solar_system.h"
#include "tests/gui/gui_test_main.h"
#include "tests/gui/table_support.h"
#include "tests/test_bodies.h"

using namespace sferion;

namespace {

TAstrel Named(const char* name, float m, T3DPoint p, T3DPoint v, TColor color = 0) {
  TAstrel body = MakeBody(m, p, v, 7e8f);
  body.Name = EncodeName(name);
  body.Color = color;
  return body;
}

// The Sun at the origin and the Earth a year's orbit away, as the table would hold them.
TAstrels SunAndEarth() {
  return {Named("Солнце", 1.989e30f, {0, 0, 0}, {0, 0, 0}, 0x0050DCFF),
          Named("Земля", 5.97e24f, {1.496e11f, 0, 0}, {0, 29780, 0}, 0x00FF8246)};
}

TableState StateOf(const TAstrels& bodies) {
  TableState state;
  for (const TAstrel& body : bodies) {
    state.Rows.push_back(FilledRow(body, "."));
    state.Colors.push_back(body.Color);
  }
  return state;
}

long double AngleDifference(long double a, long double b) {
  long double d = std::fmod(a - b, 2 * PiL);
  if (d > PiL) d -= 2 * PiL;
  if (d <= -PiL) d += 2 * PiL;
  return d;
}

bool HasCyrillic(const QString& text) {
  return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x400 && c.unicode() <= 0x4FF; });
}

QAbstractButton* OkButton(QWidget* dialog) {
  return dialog->findChild<QDialogButtonBox*>("Buttons")->button(QDialogButtonBox::Ok);
}

}  // namespace

class SystemBuilderTest : public QObject {
  Q_OBJECT

  std::unique_ptr<TForm1> form_;
  std::optional<QColor> colourAnswer_;
  int coloursAsked_ = 0;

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
  // The table active with the grid in focus; without a window manager it is made active as
  // one would (see the table history's test).
  void ActivateTable() { sferion::ActivateTable(*form_); }
  void Keys(Qt::Key key, Qt::KeyboardModifiers modifiers) { TableKeys(*form_, key, modifiers); }
  // A right click in the grid, sent to the window as the display server would send it.
  void RightClick(QPoint at) { RightClickGrid(*form_, at); }
  void ChooseFromTableMenu(QAction* action) {
    RightClick(QPoint(60, Part<TStringGrid>(*form_, "StringGrid1")->viewport()->height() - 4));
    QTRY_VERIFY(Part<QMenu>(*form_, "TableMenu")->isVisible());
    QVERIFY(action->isEnabled());
    QTest::mouseClick(Part<QMenu>(*form_, "TableMenu"), Qt::LeftButton, {},
                      Part<QMenu>(*form_, "TableMenu")->actionGeometry(action).center());
  }
  // Runs `open`, and once the dialog it opens is up, `answer` from within the dialog's loop.
  // Fails unless a dialog of that name opened and closed.
  void Answer(const char* dialogName, const std::function<void()>& open, const std::function<void(QDialog&)>& answer) {
    bool opened = false;
    QPointer<QTimer> watch = WhenModalOpens([&](QWidget* modal) {
      auto* dialog = qobject_cast<QDialog*>(modal);
      if (!dialog || dialog->objectName() != dialogName) return;
      opened = true;
      answer(*dialog);
      if (dialog->isVisible()) dialog->reject();  // a failed check leaves the dialog open: close it
    });
    // "Создать" asks before its system goes over a committed set that no file holds, as
    // every opening does (the desktop test answers it every way): here the set is let go.
    QTimer letGo;
    connect(&letGo, &QTimer::timeout, this, [] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
          box && box->objectName() == "SaveChanges")
        box->findChild<QPushButton*>("DontSave")->click();
    });
    letGo.start(10);
    open();
    QTRY_VERIFY2(opened, dialogName);
    QTRY_VERIFY(!QApplication::activeModalWidget());
    delete watch.data();
  }
  static void Set(QDialog& dialog, const char* field, const QString& text) {
    auto* line = dialog.findChild<QLineEdit*>(field);
    QVERIFY2(line, field);
    line->setText(text);
  }
  static QString Field(QDialog& dialog, const char* field) { return dialog.findChild<QLineEdit*>(field)->text(); }

 private slots:
  void init() {
    form_ = std::make_unique<TForm1>();
    colourAnswer_.reset();
    coloursAsked_ = 0;
    form_->SetColorDialog([this](const QColor&) {
      ++coloursAsked_;
      return colourAnswer_;
    });
    QVERIFY(ShowActive(*form_));
  }
  void cleanup() {
    form_.reset();
    dynamic_cast<TApplication*>(QCoreApplication::instance())->SetLanguage("ru");
  }

  // A number with a unit of its column's quantity: the cell keeps the text, its tooltip says
  // what it stands for, and OK stores it converted.
  void aUnitInACellIsConvertedAtOk_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("tooltip");
    QTest::addColumn<float>("stored");
    QTest::newRow("x in au") << 4 << "1 au" << QStringLiteral("1.496e+11 м") << 1.495978707e11f;
    QTest::newRow("z in km") << 6 << "-2,5 км" << QStringLiteral("-2.500e+03 м") << -2500.0f;
    QTest::newRow("vy in km/s") << 8 << "29.78 km/s" << QStringLiteral("2.978e+04 м/с") << 29780.0f;
    QTest::newRow("mass in suns") << 2 << "1 M☉" << QStringLiteral("1.990e+30 кг") << static_cast<float>(SunMass);
  }
  void aUnitInACellIsConvertedAtOk() {
    QFETCH(int, column);
    QFETCH(QString, typed);
    QFETCH(QString, tooltip);
    QFETCH(float, stored);
    CommitBodies(*form_, SunAndEarth());
    OpenTable();
    const QStringList boxes = ErrorBoxesOf([&] { TypeIntoCell(*form_, 1, column, typed); });
    QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join('\n')));
    QCOMPARE(CellText(*form_, 1, column), typed);
    QCOMPARE(Part<TStringGrid>(*form_, "StringGrid1")->item(1, column)->toolTip(), tooltip);
    // A plain number has no such tooltip: it reads as it stands.
    TypeIntoCell(*form_, 0, column, "3");
    QVERIFY(Part<TStringGrid>(*form_, "StringGrid1")->item(0, column)->toolTip().isEmpty());
    Click(Part<QPushButton>(*form_, "BitBtn5"));
    QVERIFY(!Part<QDockWidget>(*form_, "Panel1")->isVisible());
    const float* fields[] = {&form_->Astrels()[1].M,   &form_->Astrels()[1].R,   &form_->Astrels()[1].P.X,
                             &form_->Astrels()[1].P.Y, &form_->Astrels()[1].P.Z, &form_->Astrels()[1].V.X,
                             &form_->Astrels()[1].V.Y, &form_->Astrels()[1].V.Z};
    QCOMPARE(*fields[column - FirstNumberColumn], stored);
  }

  // A number with a unit the cell refuses (of another quantity, not written in full, beyond a
  // single's range): while typing the text is red; at the editor's close and at OK the same
  // message says why, and nothing is committed.
  void aUnitTheCellRefusesIsSaid_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::newRow("a mass in X") << 4 << "5 kg"
                                 << "'5 kg' is not a valid floating point value: столбец «X (м)» принимает длину, "
                                    "а не массу.";
    QTest::newRow("a speed in the mass")
        << 2 << "1 km/s"
        << "'1 km/s' is not a valid floating point value: столбец «Масса (кг)» принимает массу, а не скорость.";
    const QString notInFull = QStringLiteral(
        "is not a valid floating point value: перед единицей нужно конечное число, записанное полностью, с цифрами "
        "после E.");
    QTest::newRow("not a number of kg") << 2 << "nan kg"
                                        << "'nan kg' " + notInFull;
    QTest::newRow("endless suns") << 2 << "inf Msun"
                                  << "'inf Msun' " + notInFull;
    QTest::newRow("an exponent without digits") << 4 << "1e au"
                                                << "'1e au' " + notInFull;
    QTest::newRow("a lone point") << 9 << ". km/s"
                                  << "'. km/s' " + notInFull;
    const QString outOfRange = QStringLiteral(
        "is not a valid floating point value: вне диапазона: ячейка вмещает по модулю не больше 3.40E+038 в "
        "единицах СИ.");
    QTest::newRow("beyond the extended range") << 2 << "1e999 kg"
                                               << "'1e999 kg' " + outOfRange;
    QTest::newRow("beyond a single") << 2 << "1e9 Msun"
                                     << "'1e9 Msun' " + outOfRange;
  }
  void aUnitTheCellRefusesIsSaid() {
    QFETCH(int, column);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    CommitBodies(*form_, SunAndEarth());
    OpenTable();
    Part<TStringGrid>(*form_, "StringGrid1")->setCurrentCell(1, column);
    QTest::keyClick(Part<TStringGrid>(*form_, "StringGrid1"), Qt::Key_Return);
    QLineEdit* editor = OpenCellEditor(*form_);
    QVERIFY(editor);
    editor->selectAll();
    TypeText(editor, typed);
    QCOMPARE(editor->palette().color(QPalette::Text), QColor(Qt::red));
    QCOMPARE(BoxOf([&] { QTest::keyClick(editor, Qt::Key_Return); }), message);
    QCOMPARE(CellText(*form_, 1, column), typed);
    Part<TStringGrid>(*form_, "StringGrid1")->setCurrentCell(0, 1);
    QCOMPARE(BoxOf([&] { Click(Part<QPushButton>(*form_, "BitBtn5")); }), message);
    QVERIFY(Part<QDockWidget>(*form_, "Panel1")->isVisible());
    QCOMPARE(Part<TStringGrid>(*form_, "StringGrid1")->currentRow(), 1);
    QCOMPARE(Part<TStringGrid>(*form_, "StringGrid1")->currentColumn(), column);
    QVERIFY(SameBits(form_->Astrels(), SunAndEarth()));
  }

  // From the table's menu: a moon about the Earth, its elements given with units; the body
  // added is on that orbit about the Earth as the table holds it, and an undo takes it out.
  void aBodyAddedOnAnOrbitIsOnIt() {
    CommitBodies(*form_, SunAndEarth());
    OpenTable();
    Part<TStringGrid>(*form_, "StringGrid1")->setCurrentCell(1, 2);  // the central body offered first
    const TableState before = form_->TableNow();
    colourAnswer_ = QColor(200, 200, 200);
    Answer(
        "OrbitDialog", [&] { ChooseFromTableMenu(Part<QAction>(*form_, "TableOrbitAction")); },
        [&](QDialog& dialog) {
          QCOMPARE(dialog.findChild<QComboBox*>("CentralBody")->currentText(), QStringLiteral("2. Земля"));
          QCOMPARE(dialog.findChild<QComboBox*>("CentralBody")->itemText(0), QStringLiteral("1. Солнце"));
          Set(dialog, "Distance", "0.00257 au");
          Set(dialog, "Eccentricity", "0.0549");
          Set(dialog, "Inclination", "5.1");
          Set(dialog, "AscendingNode", "125");
          Set(dialog, "ArgumentOfPericentre", "318");
          Set(dialog, "TrueAnomaly", "135");
          Set(dialog, "Mass", "0.0123 M_earth");
          Set(dialog, "Radius", "1737 km");
          Set(dialog, "BodyName", "Луна");
          QTest::mouseClick(dialog.findChild<QPushButton*>("ColourButton"), Qt::LeftButton);
          OkButton(&dialog)->click();
        });
    QCOMPARE(coloursAsked_, 1);
    QCOMPARE(Part<TStringGrid>(*form_, "StringGrid1")->rowCount(), 3);
    QCOMPARE(CellText(*form_, 2, 1), QStringLiteral("Луна"));
    QCOMPARE(form_->TableNow().Colors[2], PackColor(200, 200, 200));
    QCOMPARE(Part<TStringGrid>(*form_, "StringGrid1")->currentRow(), 2);
    QCOMPARE(Part<QAction>(*form_, "TableUndoAction")->text(), QStringLiteral("Отменить добавление тела на орбите"));
    // Every cell keeps the exact value, so OK stores the body as it was made.
    const TableState now = form_->TableNow();
    const TAstrel earth = BodyFromRow(now.Rows[1], 0, ".");
    const TAstrel moon = BodyFromRow(now.Rows[2], now.Colors[2], ".");
    QCOMPARE(moon.R, 1.737e6f);
    QCOMPARE(moon.M, static_cast<float>(0.0123L * EarthMass));
    const TOrbitalElements got = OrbitOfPair(earth, moon).Elements;
    constexpr long double Degree = PiL / 180;
    // The Earth's places are singles a part in 10⁸ of 1.5·10¹¹ m: some km of the moon's orbit.
    QVERIFY(std::fabs(got.SemiMajorAxis / (0.00257L * AstronomicalUnit) - 1) < 1e-4L);
    QVERIFY(std::fabs(got.Eccentricity - 0.0549L) < 1e-4L);
    QVERIFY(std::fabs(AngleDifference(got.Inclination, 5.1L * Degree)) < 1e-4L);
    QVERIFY(std::fabs(AngleDifference(got.AscendingNode, 125 * Degree)) < 2e-3L);  // δi / sin i
    QVERIFY(std::fabs(AngleDifference(got.ArgumentOfPericentre, 318 * Degree)) < 2e-3L);
    QVERIFY(std::fabs(AngleDifference(got.TrueAnomaly, 135 * Degree)) < 2e-3L);

    Keys(Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(form_->TableNow() == before);
    Keys(Qt::Key_Y, Qt::ControlModifier);
    Click(Part<QPushButton>(*form_, "BitBtn5"));
    QCOMPARE(form_->Astrels().size(), std::size_t(3));
    QVERIFY(SameBits({form_->Astrels()[2]}, {moon}));
  }

  // A value the orbit cannot take is told, and the dialog stays open with every value; the
  // values are there again at the next opening. A circle needs only its radius.
  void aBadOrbitKeepsTheDialogOpen() {
    CommitBodies(*form_, SunAndEarth());
    OpenTable();
    const TableState before = form_->TableNow();
    Answer(
        "OrbitDialog", [&] { Part<QAction>(*form_, "TableOrbitAction")->trigger(); },
        [&](QDialog& dialog) {
          Set(dialog, "Distance", "1 au");
          Set(dialog, "Eccentricity", "1.5");
          Set(dialog, "Mass", "1");
          Set(dialog, "Radius", "1");
          QCOMPARE(
              BoxOf([&] { OkButton(&dialog)->click(); }),
              QStringLiteral("Эксцентриситет e: большой полуосью задаётся эллипс, 0 ≤ e < 1, а не «1.5». Гиперболу "
                             "(e > 1) задайте перицентром."));
          QVERIFY(dialog.isVisible());
          QCOMPARE(Field(dialog, "Eccentricity"), QStringLiteral("1.5"));
          QCOMPARE(dialog.focusWidget(), dialog.findChild<QLineEdit*>("Eccentricity"));
          Set(dialog, "Mass", "1 au");
          dialog.findChild<QComboBox*>("DistanceKind")->setCurrentIndex(1);
          QCOMPARE(BoxOf([&] { OkButton(&dialog)->click(); }),
                   QStringLiteral("Масса: «1 au» — не масса. Введите число в килограммах или с единицей массы: кг, т, "
                                  "M⊕, M☉, M♃."));
          QVERIFY(dialog.isVisible());
          dialog.reject();
        });
    QVERIFY(form_->TableNow() == before);
    Answer(
        "OrbitDialog", [&] { Part<QAction>(*form_, "TableOrbitAction")->trigger(); },
        [&](QDialog& dialog) {
          QCOMPARE(Field(dialog, "Eccentricity"), QStringLiteral("1.5"));
          QCOMPARE(Field(dialog, "Mass"), QStringLiteral("1 au"));
          QCOMPARE(dialog.findChild<QComboBox*>("DistanceKind")->currentIndex(), 1);
          dialog.findChild<QCheckBox*>("Circular")->setChecked(true);
          QVERIFY(!dialog.findChild<QLineEdit*>("Eccentricity")->isEnabled());
          Set(dialog, "Mass", "0");
          dialog.findChild<QComboBox*>("CentralBody")->setCurrentIndex(0);
          OkButton(&dialog)->click();
        });
    QCOMPARE(Part<TStringGrid>(*form_, "StringGrid1")->rowCount(), 3);
    const TAstrel added = BodyFromRow(form_->TableNow().Rows[2], 0, ".");
    QCOMPARE(added.P.X, static_cast<float>(AstronomicalUnit));
    QCOMPARE(added.P.Y, 0.0f);
    QCOMPARE(added.V.Y, static_cast<float>(std::sqrt(GravitationalParameter(1.989e30f, 0) / AstronomicalUnit)));
  }

  // The central body is read as OK reads it: a bad cell in its row is named and shown, and the
  // dialog's values wait for the next opening. A full table takes no body, and says so.
  void aBadCentralRowOrAFullTableAddsNothing() {
    CommitBodies(*form_, SunAndEarth());
    OpenTable();
    QCOMPARE(BoxOf([&] { TypeIntoCell(*form_, 1, 5, "x"); }),
             QStringLiteral("'x' is not a valid floating point value."));
    const TableState before = form_->TableNow();
    // The box comes once the dialog has closed.
    const QStringList boxes = ErrorBoxesOf([&] {
      Answer(
          "OrbitDialog", [&] { Part<QAction>(*form_, "TableOrbitAction")->trigger(); },
          [&](QDialog& dialog) {
            dialog.findChild<QComboBox*>("CentralBody")->setCurrentIndex(1);
            Set(dialog, "Distance", "1e9");
            Set(dialog, "Radius", "1");
            OkButton(&dialog)->click();
          });
    });
    QCOMPARE(boxes, QStringList{QStringLiteral("'x' is not a valid floating point value.")});
    QVERIFY(form_->TableNow() == before);
    QCOMPARE(Part<TStringGrid>(*form_, "StringGrid1")->currentRow(), 1);
    QCOMPARE(Part<TStringGrid>(*form_, "StringGrid1")->currentColumn(), 5);
    QCOMPARE(QString::fromStdString(form_->LastOrbitEntry().Distance), QStringLiteral("1e9"));

    CommitBodies(*form_, TAstrels(MaxBodies, SunAndEarth()[0]));
    OpenTable();
    Answer(
        "OrbitDialog", [&] { Part<QAction>(*form_, "TableOrbitAction")->trigger(); },
        [&](QDialog& dialog) {
          QCOMPARE(BoxOf([&] { OkButton(&dialog)->click(); }),
                   QStringLiteral("Тел в таблице стало бы 255, а их может быть не больше 254. Таблица не изменена."));
          QVERIFY(dialog.isVisible());
          QCOMPARE(Field(dialog, "Distance"), QStringLiteral("1e9"));
        });
    QCOMPARE(Part<TStringGrid>(*form_, "StringGrid1")->rowCount(), int(MaxBodies));
  }

  // "Создать" fills the table, not the committed set, as one step of its history, and takes
  // the system's observer; OK commits it.
  void aBinaryStarFillsTheTableAndIsUndone() {
    CommitBodies(*form_, SunAndEarth());
    QVERIFY(Part<QMenu>(*form_, "ViewMenu")->actions().contains(Part<QMenu>(*form_, "CreateMenu")->menuAction()));
    QVERIFY(Part<QMenu>(*form_, "CreateMenu")->actions().contains(Part<QAction>(*form_, "CreateBinaryAction")));
    Answer(
        "BinaryStarDialog", [&] { Part<QAction>(*form_, "CreateBinaryAction")->trigger(); },
        [&](QDialog& dialog) {
          Set(dialog, "Mass1", "1 M_sun");
          Set(dialog, "Mass2", "0.5 M☉");
          Set(dialog, "SemiMajorAxis", "1 au");
          Set(dialog, "BinaryEccentricity", "1");
          QCOMPARE(BoxOf([&] { OkButton(&dialog)->click(); }),
                   QStringLiteral("Эксцентриситет e: нужно число от 0 до 1, не включая 1, а не «1»."));
          QVERIFY(dialog.isVisible());
          Set(dialog, "BinaryEccentricity", "0.6");
          OkButton(&dialog)->click();
        });
    const InitialData expected = BinaryStar(SunMass, 0.5L * SunMass, AstronomicalUnit, 0.6L);
    QVERIFY(Part<QDockWidget>(*form_, "Panel1")->isVisible());
    QVERIFY(form_->TableNow() == StateOf(expected.Bodies));
    QVERIFY(SameBits(form_->Astrels(), SunAndEarth()));
    QCOMPARE(form_->Observer().Z, expected.Observer.Z);
    QCOMPARE(Part<TLabeledEdit>(*form_, "LabeledEdit3")->text(),
             QString::fromStdString(FormatNumberText(expected.Observer.Z, ".")));
    QCOMPARE(Part<QAction>(*form_, "TableUndoAction")->text(), QStringLiteral("Отменить создание системы"));
    Keys(Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(form_->TableNow() == StateOf(SunAndEarth()));
    Keys(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    Click(Part<QPushButton>(*form_, "BitBtn5"));
    QVERIFY(SameBits(form_->Astrels(), expected.Bodies));

    // The same system again at the dialog's next opening; with the table open, its history goes on.
    OpenTable();
    Click(Part<QPushButton>(*form_, "BitBtn4"));
    Answer(
        "BinaryStarDialog", [&] { Part<QAction>(*form_, "CreateBinaryAction")->trigger(); },
        [&](QDialog& dialog) {
          QCOMPARE(Field(dialog, "BinaryEccentricity"), QStringLiteral("0.6"));
          OkButton(&dialog)->click();
        });
    QCOMPARE(form_->BodyTable().History().Count(), 2);
    Keys(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Part<TStringGrid>(*form_, "StringGrid1")->rowCount(), 1);
  }

  void theSolarSystemOfADateFillsTenRows() {
    Answer(
        "SolarSystemDialog", [&] { Part<QAction>(*form_, "CreateSolarSystemAction")->trigger(); },
        [&](QDialog& dialog) {
          auto* date = dialog.findChild<QDateTimeEdit*>("Date");
          QCOMPARE(date->date(), QDate::currentDate());
          // Room for the whole title as a title bar writes it, bold and at 11 points at least,
          // beside its buttons.
          QFont bar = QGuiApplication::font();
          bar.setBold(true);
          bar.setPointSizeF(std::max(11.0, bar.pointSizeF()));
          QVERIFY2(dialog.width() >= QFontMetrics(bar).horizontalAdvance(dialog.windowTitle()) + 96,
                   qPrintable(QString::number(dialog.width())));
          date->setDateTime(QDateTime(QDate(2000, 1, 1), QTime(0, 0)));
          OkButton(&dialog)->click();
        });
    const InitialData expected = SolarSystem(*JulianDate(2000, 1, 1));
    QCOMPARE(Part<TStringGrid>(*form_, "StringGrid1")->rowCount(), 10);
    QVERIFY(form_->TableNow() == StateOf(expected.Bodies));
    QCOMPARE(CellText(*form_, 3, 1), QStringLiteral("Земля"));
    QVERIFY(form_->Astrels().empty());
  }

  void theClusterAndTheDiscTakeTheirValues() {
    Answer(
        "ClusterDialog", [&] { Part<QAction>(*form_, "CreateClusterAction")->trigger(); },
        [&](QDialog& dialog) {
          Set(dialog, "ClusterBodies", "20");
          Set(dialog, "ClusterMass", "50 M_sun");
          Set(dialog, "ScaleRadius", "-1 au");
          QCOMPARE(BoxOf([&] { OkButton(&dialog)->click(); }),
                   QStringLiteral("Масштаб (радиус Пламмера): нужна длина больше нуля — число в метрах или с единицей "
                                  "длины (м, км, а.е., св. год, пк, R⊕, R☉), а не «-1 au»."));
          Set(dialog, "ScaleRadius", "2 au");
          Set(dialog, "ClusterSeed", "7");
          OkButton(&dialog)->click();
        });
    const InitialData cluster = PlummerCluster(20, 50 * SunMass, 2 * AstronomicalUnit, 7);
    QVERIFY(form_->TableNow() == StateOf(cluster.Bodies));
    QCOMPARE(form_->Observer().Z, cluster.Observer.Z);

    Answer(
        "DiscDialog", [&] { Part<QAction>(*form_, "CreateDiscAction")->trigger(); },
        [&](QDialog& dialog) {
          Set(dialog, "DiscBodies", "30");
          Set(dialog, "Inner", "3 au");
          QCOMPARE(BoxOf([&] { OkButton(&dialog)->click(); }),
                   QStringLiteral("Внешний радиус должен быть больше внутреннего."));
          Set(dialog, "Inner", "1 au");
          OkButton(&dialog)->click();
        });
    const InitialData disc = RingDisc(30, SunMass, AstronomicalUnit, 3 * AstronomicalUnit, 1);
    QVERIFY(form_->TableNow() == StateOf(disc.Bodies));
    QCOMPARE(form_->BodyTable().History().Count(), 2);
  }

  // A field is read once, with nothing to show what it read as: typed key by key, a number
  // the table's grammar would guess at ("1e" as 1, "." as 0, "1e999" as an infinity) or not a
  // number is refused naming the field, alone or before a unit, and the dialog stays open with
  // the text as typed and the field focused. Nothing is added.
  void aDialogFieldTakesOnlyANumberWrittenInFull_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("outOfRange");
    for (const char* text : {"1e", "1e+", ".", ",", ".e5", "nan", "inf", "-INF", ""})
      QTest::newRow(*text ? text : "empty") << QString::fromUtf8(text) << false;
    QTest::newRow("1e999") << QStringLiteral("1e999") << true;
  }
  void aDialogFieldTakesOnlyANumberWrittenInFull() {
    QFETCH(QString, typed);
    QFETCH(bool, outOfRange);
    CommitBodies(*form_, SunAndEarth());
    OpenTable();
    const TableState before = form_->TableNow();
    // Clears the field and types into it, as the user does.
    const auto type = [](QLineEdit* field, const QString& text) {
      field->setFocus();
      field->selectAll();
      QTest::keyClick(field, Qt::Key_Delete);
      TypeText(field, text);
      QCOMPARE(field->text(), text);
    };
    const auto refusedIn = [&](QDialog& dialog, const char* name, const QString& text, const QString& message) {
      auto* field = dialog.findChild<QLineEdit*>(name);
      type(field, text);
      QCOMPARE(BoxOf([&] { OkButton(&dialog)->click(); }), message);
      QVERIFY(dialog.isVisible());
      QCOMPARE(field->text(), text);
      QCOMPARE(dialog.focusWidget(), field);
    };
    const QString range = QStringLiteral("%1: «%2» — вне диапазона чисел.");
    Answer(
        "OrbitDialog", [&] { Part<QAction>(*form_, "TableOrbitAction")->trigger(); },
        [&](QDialog& dialog) {
          for (const auto& [name, text] : {std::pair{"Distance", "1 au"},
                                           {"Eccentricity", "0.1"},
                                           {"Inclination", "10"},
                                           {"AscendingNode", "20"},
                                           {"ArgumentOfPericentre", "30"},
                                           {"TrueAnomaly", "40"},
                                           {"Mass", "1"},
                                           {"Radius", "1"}})
            Set(dialog, name, QString::fromUtf8(text));
          refusedIn(dialog, "Eccentricity", typed,
                    (outOfRange ? range : QStringLiteral("%1: «%2» — не число.")).arg("Эксцентриситет e", typed));
          type(dialog.findChild<QLineEdit*>("Eccentricity"), "0.1");
          refusedIn(dialog, "TrueAnomaly", typed,
                    (outOfRange ? range : QStringLiteral("%1: «%2» — не число.")).arg("Истинная аномалия ν", typed));
          type(dialog.findChild<QLineEdit*>("TrueAnomaly"), "40");
          refusedIn(dialog, "Mass", typed + " kg",
                    outOfRange ? range.arg("Масса", typed + " kg")
                               : QStringLiteral("Масса: «%1 kg» — не масса. Введите число в килограммах или с единицей "
                                                "массы: кг, т, M⊕, M☉, M♃.")
                                     .arg(typed));
          dialog.reject();
        });
    QVERIFY(form_->TableNow() == before);
    Answer(
        "BinaryStarDialog", [&] { Part<QAction>(*form_, "CreateBinaryAction")->trigger(); },
        [&](QDialog& dialog) {
          refusedIn(dialog, "Mass1", typed,
                    QStringLiteral("Масса первой звезды: нужна масса больше нуля — число в килограммах или с единицей "
                                   "массы (кг, т, M⊕, M☉, M♃), а не «%1».")
                        .arg(typed));
          type(dialog.findChild<QLineEdit*>("Mass1"), "1 M☉");
          refusedIn(dialog, "SemiMajorAxis", typed + " au",
                    QStringLiteral("Большая полуось a: нужна длина больше нуля — число в метрах или с единицей длины "
                                   "(м, км, а.е., св. год, пк, R⊕, R☉), а не «%1 au».")
                        .arg(typed));
          type(dialog.findChild<QLineEdit*>("SemiMajorAxis"), "1 au");
          refusedIn(dialog, "BinaryEccentricity", typed,
                    QStringLiteral("Эксцентриситет e: нужно число от 0 до 1, не включая 1, а не «%1».").arg(typed));
          dialog.reject();
        });
    QVERIFY(form_->TableNow() == before);
  }

  // A plain number takes '.' or ',' in every dialog, whichever the user's separator, as a
  // number before a unit does: a body's eccentricity and mass on an orbit, a binary's.
  void dialogFieldsTakeEitherSeparator_data() {
    QTest::addColumn<QString>("point");
    QTest::newRow("point") << ".";
    QTest::newRow("comma") << ",";
  }
  void dialogFieldsTakeEitherSeparator() {
    QFETCH(QString, point);
    auto typed = [&](const char* text) { return QString::fromUtf8(text).replace('#', point); };
    CommitBodies(*form_, SunAndEarth());
    OpenTable();
    Part<TStringGrid>(*form_, "StringGrid1")->setCurrentCell(1, 2);
    Answer(
        "OrbitDialog", [&] { ChooseFromTableMenu(Part<QAction>(*form_, "TableOrbitAction")); },
        [&](QDialog& dialog) {
          Set(dialog, "Distance", typed("0#0015 au"));
          Set(dialog, "Eccentricity", typed("0#1"));
          Set(dialog, "Mass", typed("7#5e22"));
          Set(dialog, "Radius", typed("1#5 km"));
          const QStringList boxes = ErrorBoxesOf([&] { OkButton(&dialog)->click(); });
          QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join('\n')));
          QVERIFY(!dialog.isVisible());
        });
    const TableState now = form_->TableNow();
    QCOMPARE(now.Rows.size(), std::size_t(3));
    const TAstrel moon = BodyFromRow(now.Rows[2], now.Colors[2], ".");
    QCOMPARE(moon.M, 7.5e22f);
    QVERIFY(std::fabs(OrbitOfPair(BodyFromRow(now.Rows[1], 0, "."), moon).Elements.Eccentricity - 0.1L) < 1e-4L);

    Answer(
        "BinaryStarDialog", [&] { Part<QAction>(*form_, "CreateBinaryAction")->trigger(); },
        [&](QDialog& dialog) {
          Set(dialog, "Mass1", typed("1#5e30"));
          Set(dialog, "Mass2", typed("0#5 M_sun"));
          Set(dialog, "SemiMajorAxis", typed("1#5 au"));
          Set(dialog, "BinaryEccentricity", typed("0#25"));
          const QStringList boxes = ErrorBoxesOf([&] { OkButton(&dialog)->click(); });
          QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join('\n')));
          QVERIFY(!dialog.isVisible());
        });
    QVERIFY(form_->TableNow() == StateOf(BinaryStar(1.5e30L, 0.5L * SunMass, 1.5L * AstronomicalUnit, 0.25L).Bodies));
  }

  // Each "Создать" dialog opens at its first field, so that typing goes there; Return takes
  // the dialog's OK, and what is left of that key press (a repeat while the key is still down,
  // its release) reaches neither the table nor its OK: the table opens filled, nothing is
  // committed.
  void aCreateDialogTakesItsReturnAlone_data() {
    QTest::addColumn<QString>("dialogName");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("firstField");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("rows");
    QTest::newRow("solar system") << "SolarSystemDialog"
                                  << "CreateSolarSystemAction"
                                  << "Date"
                                  << "" << 10;
    QTest::newRow("cluster") << "ClusterDialog"
                             << "CreateClusterAction"
                             << "ClusterBodies"
                             << "12" << 12;
    QTest::newRow("disc") << "DiscDialog"
                          << "CreateDiscAction"
                          << "DiscBodies"
                          << "7" << 7;
    QTest::newRow("binary") << "BinaryStarDialog"
                            << "CreateBinaryAction"
                            << "Mass1"
                            << "2 M_sun" << 2;
  }
  void aCreateDialogTakesItsReturnAlone() {
    QFETCH(QString, dialogName);
    QFETCH(QString, action);
    QFETCH(QString, firstField);
    QFETCH(QString, typed);
    QFETCH(int, rows);
    CommitBodies(*form_, SunAndEarth());
    // Open and empty, where Return is the table's OK.
    OpenTable();
    Click(Part<QPushButton>(*form_, "BitBtn4"));
    Click(Part<QPushButton>(*form_, "BitBtn4"));
    QCOMPARE(Part<TStringGrid>(*form_, "StringGrid1")->rowCount(), 0);
    Answer(
        qPrintable(dialogName), [&] { Part<QAction>(*form_, qPrintable(action))->trigger(); },
        [&](QDialog& dialog) {
          QVERIFY(QTest::qWaitForWindowActive(&dialog));
          QWidget* focused = dialog.focusWidget();
          QVERIFY(focused);
          QCOMPARE(focused->objectName(), firstField);
          if (!typed.isEmpty()) {
            QTest::keyClick(focused, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(focused, typed);
            QCOMPARE(Field(dialog, qPrintable(firstField)), typed);
          }
          // The key goes down in the dialog and is still held when it closes.
          QTest::keyPress(focused, Qt::Key_Return);
          QVERIFY(!dialog.isVisible());
        });
    QVERIFY(Part<QDockWidget>(*form_, "Panel1")->isVisible());
    // While the key is held, the display server repeats it to what has the focus now, then
    // releases it there.
    for (QWidget* below : {QApplication::focusWidget(), static_cast<QWidget*>(Part<QPushButton>(*form_, "BitBtn5")),
                           static_cast<QWidget*>(Part<TStringGrid>(*form_, "StringGrid1"))}) {
      if (!below) continue;
      QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString("\r"), true);
      QApplication::sendEvent(below, &repeat);
    }
    QTest::keyRelease(QApplication::focusWidget() ? QApplication::focusWidget() : form_.get(), Qt::Key_Return);
    QVERIFY(Part<QDockWidget>(*form_, "Panel1")->isVisible());
    QCOMPARE(Part<TStringGrid>(*form_, "StringGrid1")->rowCount(), rows);
    QVERIFY(!Part<TStringGrid>(*form_, "StringGrid1")->Editing());
    QVERIFY(SameBits(form_->Astrels(), SunAndEarth()));
  }

  // A date outside the planets' series is said, not changed into another: the years are
  // shown, TT is explained, and a year typed out of them is told at OK with the dialog open.
  void aDateOutsideTheSeriesIsSaid_data() {
    QTest::addColumn<QDateTime>("chosen");
    QTest::addColumn<QString>("shown");
    QTest::newRow("year 999") << QDateTime(QDate(999, 12, 31), QTime(23, 0)) << "31.12.0999 23:00";
    QTest::newRow("year 3001") << QDateTime(QDate(3001, 1, 1), QTime(0, 0)) << "01.01.3001 00:00";
  }
  void aDateOutsideTheSeriesIsSaid() {
    QFETCH(QDateTime, chosen);
    QFETCH(QString, shown);
    Answer(
        "SolarSystemDialog", [&] { Part<QAction>(*form_, "CreateSolarSystemAction")->trigger(); },
        [&](QDialog& dialog) {
          QCOMPARE(dialog.findChild<QLabel*>("DateSpan")->text(), QStringLiteral("С 1000 по 3000 год"));
          auto* date = dialog.findChild<QDateTimeEdit*>("Date");
          QVERIFY(date->toolTip().contains("Terrestrial Time"));
          // The title fits beside the title bar's icon and buttons.
          QVERIFY(dialog.width() >= dialog.fontMetrics().horizontalAdvance(dialog.windowTitle()) + 150);
          date->setDateTime(chosen);
          QCOMPARE(date->text(), shown);
          QCOMPARE(BoxOf([&] { OkButton(&dialog)->click(); }),
                   QStringLiteral("Дата: нужен день с 1000 по 3000 год, а не %1.").arg(shown));
          QVERIFY(dialog.isVisible());
          QCOMPARE(date->text(), shown);
          // A year of three digits is that year, not another date.
          date->setDateTime(QDateTime(QDate(500, 1, 1), QTime(12, 0)));
          QCOMPARE(date->text(), QStringLiteral("01.01.0500 12:00"));
          QCOMPARE(BoxOf([&] { OkButton(&dialog)->click(); }),
                   QStringLiteral("Дата: нужен день с 1000 по 3000 год, а не 01.01.0500 12:00."));
          QVERIFY(dialog.isVisible());
        });
    QCOMPARE(Part<TStringGrid>(*form_, "StringGrid1")->rowCount(), 0);
  }

  // A number of bodies the table cannot hold is said, naming the field and the range, with
  // the dialog open on what was typed; the generator's seed is named for what it is.
  void aBodyCountOutOfRangeIsSaid_data() {
    QTest::addColumn<QString>("dialogName");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("seed");
    QTest::addColumn<QString>("typed");
    for (const QString typed : {"300", "0", "255", "-3", "12.5", "много"}) {
      QTest::addRow("cluster, %s", qPrintable(typed)) << "ClusterDialog"
                                                      << "CreateClusterAction"
                                                      << "ClusterBodies"
                                                      << "ClusterSeed" << typed;
      QTest::addRow("disc, %s", qPrintable(typed)) << "DiscDialog"
                                                   << "CreateDiscAction"
                                                   << "DiscBodies"
                                                   << "DiscSeed" << typed;
    }
  }
  void aBodyCountOutOfRangeIsSaid() {
    QFETCH(QString, dialogName);
    QFETCH(QString, action);
    QFETCH(QString, field);
    QFETCH(QString, seed);
    QFETCH(QString, typed);
    Answer(
        qPrintable(dialogName), [&] { Part<QAction>(*form_, qPrintable(action))->trigger(); },
        [&](QDialog& dialog) {
          QCOMPARE(static_cast<TFieldsDialog&>(dialog)
                       .LabelOf(dialog.findChild<QLineEdit*>(qPrintable(seed)))
                       ->property("text")
                       .toString(),
                   QStringLiteral("Начальное число случайного генератора"));
          Set(dialog, qPrintable(field), typed);
          QCOMPARE(BoxOf([&] { OkButton(&dialog)->click(); }),
                   QStringLiteral("Число тел: нужно целое число от 1 до 254, а не «%1».").arg(typed));
          QVERIFY(dialog.isVisible());
          QCOMPARE(Field(dialog, qPrintable(field)), typed);
          QCOMPARE(dialog.focusWidget(), dialog.findChild<QLineEdit*>(qPrintable(field)));
        });
    QCOMPARE(Part<TStringGrid>(*form_, "StringGrid1")->rowCount(), 0);
  }

  // The plot window tells the orbit of the pair it follows: for a binary, the generator's a
  // and e, and the period they give; a pair that is not bound says so.
  void thePlotWindowShowsThePairsOrbit() {
    Answer(
        "BinaryStarDialog", [&] { Part<QAction>(*form_, "CreateBinaryAction")->trigger(); },
        [&](QDialog& dialog) {
          Set(dialog, "Mass1", "1 M_sun");
          Set(dialog, "Mass2", "0.5 M_sun");
          Set(dialog, "SemiMajorAxis", "2 au");
          Set(dialog, "BinaryEccentricity", "0.3");
          OkButton(&dialog)->click();
        });
    Click(Part<QPushButton>(*form_, "BitBtn5"));
    Part<QAction>(*form_, "PlotsAction")->setChecked(true);
    QVERIFY(QTest::qWaitForWindowExposed(Part<TPlotWindow>(*form_, "Plots")));
    const long double period = 2 * PiL *
                               std::sqrt(std::pow(2 * AstronomicalUnit, 3) /
                                         GravitationalParameter(form_->Astrels()[0].M, form_->Astrels()[1].M));
    QCOMPARE(Part<TPlotWindow>(*form_, "Plots")->PairOrbit->text(),
             QStringLiteral("Орбита: a = 2,992e+11 м, e = 0,300, i = 0,0°, T = %1 года")
                 .arg(QString::number(double(period / (365.25 * 86400)), 'g', 4).replace('.', ',')));
    Part<QSlider>(*form_, "TrackBar1")->setValue(100);
    QTRY_VERIFY_WITH_TIMEOUT(form_->Session().Run().Steps() > 20, 30000);
    Part<QSlider>(*form_, "TrackBar1")->setValue(0);
    QTRY_VERIFY(Part<TPlotWindow>(*form_, "Plots")->PairOrbit->text().contains(", e = 0,300,"));

    Part<TPlotWindow>(*form_, "Plots")->SecondBody->setCurrentIndex(0);
    QCOMPARE(Part<TPlotWindow>(*form_, "Plots")->PairOrbit->text(), QString());

    // At the pericentre of a hyperbola: e = r v² / μ − 1.
    CommitBodies(*form_,
                 {MakeBody(1e30f, {0, 0, 0}), MakeBody(1, {-1e11f, 0, 0}), MakeBody(1, {1e11f, 0, 0}, {0, 1e5f, 0})});
    Part<TPlotWindow>(*form_, "Plots")->SecondBody->setCurrentIndex(2);
    QCOMPARE(Part<TPlotWindow>(*form_, "Plots")->PairOrbit->text(),
             QStringLiteral("Орбита: не замкнута, e = %1 ≥ 1")
                 .arg(QString::number(1e11 * 1e10 / (6.67e-11 * (1e30 + 1)) - 1, 'f', 3).replace('.', ',')));
  }

  // Any mouse button on a colour cell picks the colour, the right one too, as one undoable
  // edit; the menu opens from the right button elsewhere and from the keyboard.
  void theRightButtonOnAColourCellPicksTheColour() {
    CommitBodies(*form_, SunAndEarth());
    OpenTable();
    colourAnswer_ = QColor(0, 255, 0);
    RightClick(CellCentre(1, 0));
    QCOMPARE(coloursAsked_, 1);
    QCOMPARE(form_->TableNow().Colors[1], PackColor(0, 255, 0));
    QTest::qWait(50);
    QVERIFY(!Part<QMenu>(*form_, "TableMenu")->isVisible());
    QCOMPARE(Part<QAction>(*form_, "TableUndoAction")->text(), QStringLiteral("Отменить выбор цвета"));
    Keys(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(form_->TableNow().Colors, (std::vector<TColor>{SunAndEarth()[0].Color, SunAndEarth()[1].Color}));

    RightClick(CellCentre(0, 3));
    QTRY_VERIFY(Part<QMenu>(*form_, "TableMenu")->isVisible());
    Part<QMenu>(*form_, "TableMenu")->close();
    QCOMPARE(coloursAsked_, 1);
    for (const auto& [key, modifiers] : {std::pair{Qt::Key_Menu, Qt::KeyboardModifiers{}},
                                         std::pair{Qt::Key_F10, Qt::KeyboardModifiers{Qt::ShiftModifier}}}) {
      Part<TStringGrid>(*form_, "StringGrid1")->setCurrentCell(1, 2);
      Keys(key, modifiers);
      QTRY_VERIFY(Part<QMenu>(*form_, "TableMenu")->isVisible());
      Part<QMenu>(*form_, "TableMenu")->close();
    }
    QCOMPARE(coloursAsked_, 1);
  }

  // A ready system's bodies are named in the language the interface has when it is made, in
  // the table and in the plot window's lists; each name shows whole in
  // its column, the table opening wide enough for every column.
  void aCreatedSystemIsNamedInTheInterfacesLanguage_data() {
    QTest::addColumn<QString>("language");
    QTest::newRow("en") << "en";
    QTest::newRow("ru") << "ru";
  }
  void aCreatedSystemIsNamedInTheInterfacesLanguage() {
    QFETCH(QString, language);
    const bool english = language == "en";
    dynamic_cast<TApplication*>(QCoreApplication::instance())->SetLanguage(language);
    QTRY_COMPARE(Part<QPushButton>(*form_, "Button1")->text(), english ? QStringLiteral("Bodies") : "Тела");
    const struct {
      const char* dialog;
      const char* action;
      const char* bodiesField;
      int rows;
    } systems[] = {
        {"SolarSystemDialog", "CreateSolarSystemAction", nullptr, 10},
        {"ClusterDialog", "CreateClusterAction", "ClusterBodies", 254},
        {"DiscDialog", "CreateDiscAction", "DiscBodies", 254},
        {"BinaryStarDialog", "CreateBinaryAction", nullptr, 2},
    };
    auto* grid = Part<TStringGrid>(*form_, "StringGrid1");
    for (const auto& system : systems) {
      Answer(
          system.dialog, [&] { Part<QAction>(*form_, system.action)->trigger(); },
          [&](QDialog& dialog) {
            if (system.bodiesField) Set(dialog, system.bodiesField, "254");
            OkButton(&dialog)->click();
          });
      QCOMPARE(grid->rowCount(), system.rows);
      // Every column whole in the table as it opens.
      QCOMPARE(grid->horizontalScrollBar()->maximum(), 0);
      for (int row = 0; row < system.rows; ++row) {
        const QString name = CellText(*form_, row, 1);
        QVERIFY2(!name.trimmed().isEmpty() && HasCyrillic(name) == !english, qPrintable(name));
        // The room the grid's own style asks for the text, within the cell.
        QStyleOptionViewItem option;
        option.initFrom(grid);
        option.font = grid->font();
        option.fontMetrics = grid->fontMetrics();
        const QModelIndex index = grid->model()->index(row, 1);
        option.rect = grid->visualRect(index);
        QVERIFY2(grid->itemDelegate()->sizeHint(option, index).width() <= option.rect.width(),
                 qPrintable(QString("%1: %2 of %3")
                                .arg(name)
                                .arg(grid->fontMetrics().horizontalAdvance(name))
                                .arg(option.rect.width())));
      }
    }
    // Committed, the names are what the plot window lists.
    Click(Part<QPushButton>(*form_, "BitBtn5"));
    auto* first = Part<QComboBox>(*form_, "FirstBody");
    QTRY_COMPARE(first->count(), 2);
    for (int k = 0; k < first->count(); ++k)
      QVERIFY2(HasCyrillic(first->itemText(k)) == !english, qPrintable(first->itemText(k)));
  }

  // In English the new dialogs, menus and messages are English, the columns they name too.
  void inEnglishTheNewTextsAreEnglish() {
    auto& application = *dynamic_cast<TApplication*>(QCoreApplication::instance());
    application.SetLanguage("en");
    QTRY_COMPARE(Part<QPushButton>(*form_, "Button1")->text(), QStringLiteral("Bodies"));
    QCOMPARE(Part<QMenu>(*form_, "CreateMenu")->title(), QStringLiteral("Create"));
    QCOMPARE(Part<QAction>(*form_, "TableOrbitAction")->text(), QStringLiteral("Add on an orbit…"));
    CommitBodies(*form_, SunAndEarth());
    OpenTable();
    QCOMPARE(BoxOf([&] { TypeIntoCell(*form_, 1, 4, "5 kg"); }),
             QStringLiteral("'5 kg' is not a valid floating point value: the column \"X (m)\" takes a length, not a "
                            "mass."));
    QCOMPARE(BoxOf([&] { Click(Part<QPushButton>(*form_, "BitBtn5")); }),
             QStringLiteral("'5 kg' is not a valid floating point value: the column \"X (m)\" takes a length, not a "
                            "mass."));
    QCOMPARE(BoxOf([&] { TypeIntoCell(*form_, 1, 2, "nan kg"); }),
             QStringLiteral("'nan kg' is not a valid floating point value: a unit needs a finite number written in "
                            "full before it, with digits after any E."));
    QCOMPARE(BoxOf([&] { TypeIntoCell(*form_, 1, 2, "1e999 kg"); }),
             QStringLiteral("'1e999 kg' is not a valid floating point value: out of range: a cell holds a magnitude "
                            "of at most 3.40E+038 in SI units."));
    TypeIntoCell(*form_, 1, 2, "1 M_earth");
    TypeIntoCell(*form_, 1, 4, "1 au");
    QCOMPARE(Part<TStringGrid>(*form_, "StringGrid1")->item(1, 4)->toolTip(), QStringLiteral("1.496e+11 m"));

    auto cyrillic = [](const QString& text) {
      return std::any_of(text.begin(), text.end(),
                         [](QChar c) { return c.unicode() >= 0x400 && c.unicode() <= 0x4FF; });
    };
    const std::pair<const char*, QAction*> dialogs[] = {
        {"OrbitDialog", Part<QAction>(*form_, "TableOrbitAction")},
        {"SolarSystemDialog", Part<QAction>(*form_, "CreateSolarSystemAction")},
        {"ClusterDialog", Part<QAction>(*form_, "CreateClusterAction")},
        {"DiscDialog", Part<QAction>(*form_, "CreateDiscAction")},
        {"BinaryStarDialog", Part<QAction>(*form_, "CreateBinaryAction")},
    };
    for (const auto& [name, action] : dialogs)
      Answer(
          name, [action] { action->trigger(); },
          [&](QDialog& dialog) {
            QStringList texts{dialog.windowTitle()};
            for (const QLabel* label : dialog.findChildren<QLabel*>()) texts << label->text();
            for (const QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) texts << button->text();
            for (const QWidget* widget : dialog.findChildren<QWidget*>()) texts << widget->toolTip();
            if (const auto* kind = dialog.findChild<QComboBox*>("DistanceKind"))
              for (int k = 0; k < kind->count(); ++k) texts << kind->itemText(k);
            for (const QString& text : texts) QVERIFY2(!cyrillic(text), qPrintable(QString(name) + ": " + text));
            if (QString(name) == "OrbitDialog") {
              Set(dialog, "Distance", "1 kg");
              QCOMPARE(
                  BoxOf([&] { OkButton(&dialog)->click(); }),
                  QStringLiteral("Semi-major axis a: “1 kg” is not a length. Type a number in metres or with a unit "
                                 "of length: m, km, au, ly, pc, R_earth, R_sun."));
              Set(dialog, "Distance", "1e999 au");
              QCOMPARE(BoxOf([&] { OkButton(&dialog)->click(); }),
                       QStringLiteral("Semi-major axis a: “1e999 au” is out of range."));
            }
            dialog.reject();
          });
  }
};

SFERION_GUI_TEST_MAIN(SystemBuilderTest)
#include "system_builder_test.moc"
