// The precision of a run's state and the method that advances it, in a real window: the keys
// and the menu's choices, what the readout says, what is saved, and the watch's warnings
// appearing and clearing.
#include <QAction>
#include <QMenu>
#include <QOpenGLWidget>
#include <QSlider>
#include <QTimer>
#include <QtTest>
#include <algorithm>
#include <cstring>
#include <vector>

#include "app/settings.h"
#include "app/view_overlay.h"
#include "data/initial_data_file.h"
#include "model/advance_bodies.h"
#include "model/body_name.h"
#include "tests/gui/gui_test_main.h"
#include "tests/gui/table_support.h"
#include "tests/temporary_folder.h"
#include "tests/test_bodies.h"

using namespace sferion;

class PrecisionTest : public QObject {
  Q_OBJECT

  std::unique_ptr<TForm1> form_;

  void Commit(const TAstrels& bodies) {
    CommitBodies(*form_, bodies, TObserver{0, 0, 1e13f, 30, 0, 0});
    QCOMPARE(Part<QSlider>(*form_, "TrackBar1")->isEnabled(), bodies.size() > 1);  // as OK leaves it
  }
  void PressInView(Qt::Key key) {
    QTest::mouseClick(Part<TDrawingSurface>(*form_, "Panel4"), Qt::LeftButton, {}, QPoint(5, 5));
    QTest::keyClick(Part<TDrawingSurface>(*form_, "Panel4"), key);
  }
  QStringList AlertTexts() const {
    QStringList texts;
    for (const TViewOverlay::Alert& alert : Part<TViewOverlay>(*form_, "Overlay")->Alerts()) texts << alert.Text;
    return texts;
  }
  // A moon 10 000 km from its planet, the pair 10¹¹ m from their sun: single precision rounds
  // the moon's place to a grid of 8 km, and its drift soon passes a part in 10⁴ of that distance.
  static TAstrels FarMoon() {
    return {NamedBody("Солнце", 0xFFFFFF, 2e30f, {0, 0, 0}, {}, 7e8f),
            NamedBody("Планета", 0xFFFFFF, 6e24f, {1e11f, 0, 0}, {0, 3e4f, 0}, 6e6f),
            NamedBody("Луна", 0xFFFFFF, 7e22f, {1e11f + 1e7f, 0, 0}, {0, 3e4f + 6300, 0}, 1.7e6f)};
  }

 private slots:
  void init() {
    form_ = std::make_unique<TForm1>();
    QVERIFY(ShowActive(*form_));
  }
  void cleanup() { form_.reset(); }

  // E keeps the state in extended precision from the next step; the records carry it rounded,
  // and they are what Ctrl+S writes. E again goes back to single; the choice is remembered.
  void theKeyChoosesThePrecisionAndTheRecordsCarryTheState() {
    const TAstrels start = RandomCluster(8, 3);
    Commit(start);
    QVERIFY(!Part<QAction>(*form_, "PrecisionAction")->isChecked());
    PressInView(Qt::Key_E);
    QVERIFY(Part<QAction>(*form_, "PrecisionAction")->isChecked());
    QCOMPARE(form_->Session().Precision(), TPrecision::Extended);
    QVERIFY2(Part<TViewOverlay>(*form_, "Overlay")
                 ->ReadoutLines()
                 .value(1)
                 .endsWith(QStringLiteral(", расширенная точность")),
             qPrintable(Part<TViewOverlay>(*form_, "Overlay")->ReadoutLines().value(1)));

    Part<QSlider>(*form_, "TrackBar1")->setValue(100);
    QTRY_VERIFY(form_->Session().Run().Steps() >= 20);
    Part<QSlider>(*form_, "TrackBar1")->setValue(0);
    const TPhases* state = form_->Session().Run().Phases();
    QVERIFY(state);
    TPhases expected = PhasesOf(start);
    for (unsigned long long k = 0; k < form_->Session().Run().Steps(); ++k) AdvanceExtended(expected, start, 600);
    QVERIFY(SameBits(expected, *state));
    TAstrels rounded = start;
    StoreSingles(expected, rounded);
    QVERIFY(SameBits(rounded, form_->Astrels()));

    TemporaryFolder folder("precision");
    const QString path = QString::fromStdString(folder / "saved.nb");
    form_->SetSaveDialog([&](const QString&) { return std::optional<QString>(path); });
    Part<QAction>(*form_, "SaveAction")->trigger();
    QVERIFY(SameBits(rounded, ReadInitialData(path.toStdString()).Bodies));

    form_->SaveSettings();
    QCOMPARE(TSettings::Load().ExtendedPrecision, std::optional<bool>(true));

    PressInView(Qt::Key_E);
    QCOMPARE(form_->Session().Precision(), TPrecision::Single);
    QVERIFY(!form_->Session().Run().Phases());
    QVERIFY(!Part<TViewOverlay>(*form_, "Overlay")->ReadoutLines().value(1).contains(QStringLiteral("расширенная")));
    PressInView(Qt::Key_Home);
    QVERIFY(SameBits(start, form_->Astrels()));
  }

  // A moon that single precision moves off the scheme's path: the readout names it with its
  // drift while the state is single, and the line goes with extended precision or with the
  // view menu's "Дрейф одинарной точности" (D), which is remembered; on again, the watch
  // starts from where the run stands and names the moon once it has drifted anew.
  void aDriftedBodyIsNamedUntilThePrecisionOrTheMenuTakesTheLineAway() {
    const QString line = QStringLiteral("Округление до одинарной точности: «Луна» ≈ ");
    auto named = [&] { return AlertTexts().join("\n").contains(line); };
    QAction* drift = Part<QAction>(*form_, "DriftAction");
    QVERIFY(drift->isChecked());
    QVERIFY(Part<QMenu>(*form_, "ViewMenu")->actions().contains(drift));
    QCOMPARE(drift->text(), QStringLiteral("Дрейф одинарной точности"));
    Commit(FarMoon());
    Part<QSlider>(*form_, "TrackBar1")->setValue(10);
    QTRY_VERIFY2(named(), qPrintable(AlertTexts().join("\n")));
    // The drift comes and goes as the moon goes round: the line as it was shown.
    const QString shown = AlertTexts().join("\n");
    Part<QSlider>(*form_, "TrackBar1")->setValue(0);
    QVERIFY2(shown.endsWith(QStringLiteral("; включите расширенную точность (E)")), qPrintable(shown));
    const TAstrels records = form_->Astrels();

    PressInView(Qt::Key_E);
    QVERIFY2(!named(), qPrintable(AlertTexts().join("\n")));
    PressInView(Qt::Key_E);

    // The menu's action, as a user picks it.
    drift->trigger();
    QVERIFY(!drift->isChecked());
    QVERIFY2(!named(), qPrintable(AlertTexts().join("\n")));
    QVERIFY(!form_->Session().DriftWatched());
    QVERIFY(SameBits(records, form_->Astrels()));
    form_->SaveSettings();
    QCOMPARE(TSettings::Load().DriftWatch, std::optional<bool>(false));
    Part<QSlider>(*form_, "TrackBar1")->setValue(10);
    QTRY_VERIFY(form_->Session().Run().Steps() >= 40);
    Part<QSlider>(*form_, "TrackBar1")->setValue(0);
    form_->RefreshReadout();
    QVERIFY2(!named(), qPrintable(AlertTexts().join("\n")));
    QVERIFY(!form_->Session().Run().Shadow().Kept());

    PressInView(Qt::Key_D);
    QVERIFY(drift->isChecked());
    QVERIFY2(!named(), "the watch starts afresh from the records as they are");
    Part<QSlider>(*form_, "TrackBar1")->setValue(10);
    QTRY_VERIFY2(named(), qPrintable(AlertTexts().join("\n")));
    Part<QSlider>(*form_, "TrackBar1")->setValue(0);
    form_->SaveSettings();
    QCOMPARE(TSettings::Load().DriftWatch, std::optional<bool>(true));
  }

  // Two stars that pass close at a long step lose their energy: the energy line turns and the
  // alert says when and near whom; Home clears it.
  void anEnergyAlarmAppearsAndHomeClearsIt() {
    TAstrels close = {MakeBody(2e30f, {0, 0, 0}, {}, 7e8f), MakeBody(2e30f, {1e9f, 0, 0}, {0, 2e5f, 0}, 7e8f)};
    close[0].Name = EncodeName("Альфа");
    close[1].Name = EncodeName("Бета");
    Commit(close);
    QCOMPARE(Part<TViewOverlay>(*form_, "Overlay")->EnergyLevel(), 0);
    Part<QSlider>(*form_, "TrackBar1")->setValue(100);
    QTRY_VERIFY(Part<TViewOverlay>(*form_, "Overlay")->EnergyLevel() > 0);
    Part<QSlider>(*form_, "TrackBar1")->setValue(0);
    const QString alert = AlertTexts().value(0);
    QVERIFY2(
        alert.contains(QStringLiteral("сближение «Альфа» и «Бета»")) && alert.endsWith(QStringLiteral("уменьшите шаг")),
        qPrintable(alert));
    PressInView(Qt::Key_Home);
    QCOMPARE(Part<TViewOverlay>(*form_, "Overlay")->EnergyLevel(), 0);
    QVERIFY(AlertTexts().isEmpty());
  }

  // The method on the 254-star cluster at the longest step and the highest speed, where a
  // repaint's hundred steps of dt take it seconds: the window is never held for them. A timer
  // at 50 ms keeps firing while the run goes on, and between two of its ticks the run never
  // lands a repaint's worth at once; the readout keeps counting the method's steps. Every
  // landing the view shows is where the method lands over that span from the last.
  void theMethodNeverHoldsTheWindow() {
    form_->LoadAndCommit(TForm1::ExamplesFolder() + "/cluster-254.nb");
    const TAstrels start = form_->Session().Committed();
    QCOMPARE(start.size(), std::size_t(254));
    PressInView(Qt::Key_M);
    for (int k = 0; k < 6; ++k) form_->ChangeSpeed(+1);
    QCOMPARE(form_->Session().StepsPerRepaint(), 100);
    const TRun& run = form_->Session().Run();
    // Each landing is shown before the next pass: the passes go on from a frame shown.
    std::vector<unsigned long long> landings = {0};
    connect(Part<TDrawingSurface>(*form_, "Panel4"), &QOpenGLWidget::frameSwapped, this, [&] {
      if (run.Steps() != landings.back()) landings.push_back(run.Steps());
    });
    QTimer ticks;
    ticks.setInterval(50);
    int fired = 0;
    unsigned long long atTick = 0, mostBetweenTicks = 0;
    connect(&ticks, &QTimer::timeout, this, [&] {
      ++fired;
      mostBetweenTicks = std::max(mostBetweenTicks, run.Steps() - atTick);
      atTick = run.Steps();
    });
    ticks.start();
    Part<QSlider>(*form_, "TrackBar1")->setValue(100);
    QTRY_VERIFY_WITH_TIMEOUT(fired >= 40 && run.Steps() >= 5, 120000);
    QTRY_VERIFY(
        !Part<TViewOverlay>(*form_, "Overlay")->ReadoutLines().value(1).contains(QStringLiteral(", 0 внутр. шаг/с")));
    Part<QSlider>(*form_, "TrackBar1")->setValue(0);
    ticks.stop();
    QVERIFY2(mostBetweenTicks < 100, qPrintable(QString::number(mostBetweenTicks)));
    QTRY_COMPARE(landings.back(), run.Steps());
    QVERIFY(landings.size() > 2);

    TRun expected;
    expected.Commit(start);
    expected.SetMethod(TMethod::Radau);
    TAstrels bodies = start;
    for (std::size_t k = 1; k < landings.size(); ++k)
      QCOMPARE(expected.Advance(bodies, 600, static_cast<int>(landings[k] - landings[k - 1])),
               static_cast<int>(landings[k] - landings[k - 1]));
    QVERIFY(SameBits(*expected.Phases(), *run.Phases()));
    QVERIFY(SameBits(bodies, form_->Astrels()));
  }

  // M advances by the Gauss–Radau method from the next step, as the menu's "Высокая точность"
  // does; the records carry its state, the readout names it with its own steps a second, and
  // the choice is remembered. The menu's "Схема программы" and M again go back.
  void theKeyAndTheMenuChooseTheMethod() {
    const TAstrels start = RandomCluster(8, 3);
    Commit(start);
    QAction* design = Part<QAction>(*form_, "DesignMethodAction");
    QAction* radau = Part<QAction>(*form_, "RadauMethodAction");
    QVERIFY(design->isChecked() && !radau->isChecked());
    QCOMPARE(Part<QMenu>(*form_, "MethodMenu")->actions(), (QList<QAction*>{design, radau}));
    PressInView(Qt::Key_M);
    QVERIFY(!design->isChecked() && radau->isChecked());
    QCOMPARE(form_->Session().Method(), TMethod::Radau);
    const QString steps = Part<TViewOverlay>(*form_, "Overlay")->ReadoutLines().value(1);
    QVERIFY2(steps.contains(QStringLiteral(", высокая точность, ")) && steps.endsWith(QStringLiteral(" внутр. шаг/с")),
             qPrintable(steps));

    Part<QSlider>(*form_, "TrackBar1")->setValue(100);
    QTRY_VERIFY(form_->Session().Run().Steps() >= 20);
    // A second of the readout's clock has counted the method's steps.
    QTRY_VERIFY(
        !Part<TViewOverlay>(*form_, "Overlay")->ReadoutLines().value(1).contains(QStringLiteral(", 0 внутр. шаг/с")));
    Part<QSlider>(*form_, "TrackBar1")->setValue(0);
    const TRun& run = form_->Session().Run();
    QVERIFY(run.InternalSteps() > 0);
    // A step of the slider is a span of the method: the window's run is the method's over the
    // same spans, one step each.
    TRun expected;
    expected.Commit(start);
    expected.SetMethod(TMethod::Radau);
    TAstrels bodies = start;
    for (unsigned long long k = 0; k < run.Steps(); ++k) expected.Advance(bodies, 600, 1);
    QVERIFY(SameBits(*expected.Phases(), *run.Phases()));
    QVERIFY(SameBits(bodies, form_->Astrels()));

    form_->SaveSettings();
    QCOMPARE(TSettings::Load().Method, std::optional<QString>("radau"));
    design->trigger();  // the menu's other choice
    QVERIFY(design->isChecked() && !radau->isChecked());
    QCOMPARE(form_->Session().Method(), TMethod::Design);
    QVERIFY(!Part<TViewOverlay>(*form_, "Overlay")->ReadoutLines().value(1).contains(QStringLiteral("высокая")));
    design->trigger();  // chosen again, it stays chosen
    QVERIFY(design->isChecked() && !radau->isChecked());
    PressInView(Qt::Key_M);
    PressInView(Qt::Key_M);
    QCOMPARE(form_->Session().Method(), TMethod::Design);
    form_->SaveSettings();
    QCOMPARE(TSettings::Load().Method, std::optional<QString>("design"));

    // A window started afresh takes the method kept.
    TSettings kept = TSettings::Load();
    kept.Method = "radau";
    kept.Save();
    form_ = std::make_unique<TForm1>();
    form_->RestoreSettings();
    QVERIFY(Part<QAction>(*form_, "RadauMethodAction")->isChecked());
    QCOMPARE(form_->Session().Method(), TMethod::Radau);
  }
};

SFERION_GUI_TEST_MAIN(PrecisionTest)
#include "precision_test.moc"
