// Exploring a run: pause and step, speed, Home, the readout, trails, labels and the frame
// the view is drawn about, all from the view's context menu and its keys.
#include <QActionGroup>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <array>

#include "app/application.h"
#include "app/unit1.h"
#include "app/view_overlay.h"
#include "data/body_details_text.h"
#include "data/readout_text.h"
#include "model/advance_bodies.h"
#include "view/camera.h"
#include "view/drawing_surface.h"
#include "view/velocity_arrows.h"

using namespace sferion;

namespace {

// The choices of the trail-length submenu, in points; the one equal to TTrails::DefaultLength
// starts checked, and if none equals it, none is checked.
constexpr std::array<std::size_t, 4> TrailLengths = {50, 200, 1000, 5000};
// The readout clock: each tick measures the step rate, samples the plots and rewrites the readout,
// so the readout changes four times a second whether or not the run moves.
constexpr int ReadoutIntervalMs = 250;

}  // namespace

// Makes an action owned by the form, with its key, in the view's context menu. The handler may be
// null: toggles and actions whose slot takes an argument are connected by the caller to the
// returned action instead.
QAction* TForm1::AddViewAction(const QKeySequence& key, void (TForm1::*handler)()) {
  auto* action = new QAction(this);
  action->setShortcut(key);
  // The keys act while the focus is in the main window's own controls; an edit claims the
  // keys it types with, and the floating table is a window of its own.
  action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  // A shortcut acts only on a widget that holds the action, so it goes on the central widget; the
  // menu alone would show the key but not answer it.
  centralWidget()->addAction(action);
  ViewMenu->addAction(action);
  // The member pointer is called on this form on each trigger; a toggle wants the checked state,
  // which triggered() here does not pass on.
  if (handler) connect(action, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
  return action;
}

// The overlay and the view menu must exist before the first AddViewAction, which adds to the menu.
// Readout and Drift are checked before their slots are connected, so these first checks fire
// nothing; later ones, such as the settings' restore, go through the slots.
void TForm1::BuildExploreControls() {
  Overlay = new TViewOverlay(Panel4);
  ViewMenu = new QMenu(this);
  ViewMenu->setObjectName("ViewMenu");
  PauseAction = AddViewAction(Qt::Key_Space, &TForm1::PauseOrResume);
  StepAction = AddViewAction(Qt::Key_Right, &TForm1::StepOnce);
  HomeAction = AddViewAction(Qt::Key_Home, &TForm1::ReturnHome);
  FasterAction = AddViewAction(Qt::Key_Plus, nullptr);
  connect(FasterAction, &QAction::triggered, this, [this] { ChangeSpeed(+1); });
  SlowerAction = AddViewAction(Qt::Key_Minus, nullptr);
  connect(SlowerAction, &QAction::triggered, this, [this] { ChangeSpeed(-1); });
  ViewMenu->addSeparator();
  ShowAllAction = AddViewAction(Qt::Key_A, &TForm1::ShowAll);
  ReadoutAction = AddViewAction(Qt::Key_H, &TForm1::RefreshReadout);
  TrailsAction = AddViewAction(Qt::Key_T, nullptr);
  LabelsAction = AddViewAction(Qt::Key_L, nullptr);
  LeastSizeAction = AddViewAction(Qt::Key_P, nullptr);
  PrecisionAction = AddViewAction(Qt::Key_E, nullptr);
  DriftAction = AddViewAction(Qt::Key_D, nullptr);
  ArrowsAction = AddViewAction(Qt::Key_V, nullptr);
  OrbitsAction = AddViewAction(Qt::Key_O, nullptr);
  for (QAction* toggle : {ReadoutAction, TrailsAction, LabelsAction, LeastSizeAction, PrecisionAction, DriftAction,
                          ArrowsAction, OrbitsAction})
    toggle->setCheckable(true);
  ReadoutAction->setChecked(true);
  // On from the start, as the settings have it unless the user turned it off.
  DriftAction->setChecked(true);
  // Said to the session by hand, because the check above came before the connection that would
  // have told it.
  session_.SetDriftWatched(true);
  connect(DriftAction, &QAction::toggled, this, [this](bool watched) {
    session_.SetDriftWatched(watched);
    RefreshReadout();
  });
  connect(TrailsAction, &QAction::toggled, this, [this](bool on) {
    session_.SetTrailsOn(on);
    Panel4->update();
  });
  // Labels and the least body size only change the painting, so a repaint is enough; orbits and
  // arrows refit the view instead.
  connect(LabelsAction, &QAction::toggled, this, [this] { Panel4->update(); });
  connect(LeastSizeAction, &QAction::toggled, this, [this] { Panel4->update(); });
  // Refitted: the depth range holds the lines while they are drawn.
  connect(OrbitsAction, &QAction::toggled, this, [this] { FormResize(); });
  connect(ArrowsAction, &QAction::toggled, this, [this] {
    FormResize();
    RefreshReadout();  // the arrows' scale is said there
  });
  connect(PrecisionAction, &QAction::toggled, this, [this](bool extended) {
    session_.SetPrecision(extended ? TPrecision::Extended : TPrecision::Single);
    RefreshReadout();
  });
  // Two choices, one checked. M toggles the second, so it carries the key; the first only
  // ever turns it off.
  MethodMenu = ViewMenu->addMenu(QString());
  DesignMethodAction = MethodMenu->addAction(QString());
  DesignMethodAction->setCheckable(true);
  DesignMethodAction->setChecked(true);
  RadauMethodAction = AddViewAction(Qt::Key_M, nullptr);
  // Taken out of the view menu into the method submenu; it stays on the central widget, so M still
  // works.
  ViewMenu->removeAction(RadauMethodAction);
  MethodMenu->addAction(RadauMethodAction);
  RadauMethodAction->setCheckable(true);
  // A checkable action would uncheck itself when clicked while checked; checking it again keeps
  // one choice on. Unchecking Radau fires its toggled slot, which sets the method; if Radau was
  // already off, nothing changes.
  connect(DesignMethodAction, &QAction::triggered, this, [this] {
    DesignMethodAction->setChecked(true);
    RadauMethodAction->setChecked(false);
  });
  // toggled fires only on a real change of the check, so the method is set once for each switch,
  // by a click or by M.
  connect(RadauMethodAction, &QAction::toggled, this, [this](bool radau) {
    DesignMethodAction->setChecked(!radau);
    session_.SetMethod(radau ? TMethod::Radau : TMethod::Design);
    RefreshReadout();
  });

  TrailLengthMenu = ViewMenu->addMenu(QString());
  // The group is exclusive, so picking a length unchecks the others; each length keeps its point
  // count as data, which RetranslateView reads back to write its text.
  auto* lengthGroup = new QActionGroup(TrailLengthMenu);
  for (const std::size_t points : TrailLengths) {
    QAction* length = TrailLengthMenu->addAction(QString());
    length->setData(qulonglong(points));
    length->setCheckable(true);
    length->setChecked(points == TTrails::DefaultLength);
    lengthGroup->addAction(length);
    connect(length, &QAction::triggered, this, [this, points] { SetTrailLength(points); });
  }
  FrameMenu = ViewMenu->addMenu(QString());
  connect(FrameMenu, &QMenu::aboutToShow, this, [this] { FillFrameMenu(FrameMenu); });

  // The menu opens where the right button was pressed, mapped from the view's coordinates to the
  // screen's.
  Panel4->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(Panel4, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { ViewMenu->popup(Panel4->mapToGlobal(at)); });
  // The form sees the view's, the slider's and the button's events first: FilterViewEvent takes
  // the view's mouse, KeepControlKeys the other two's keys.
  Panel4->installEventFilter(this);
  TrackBar1->installEventFilter(this);
  Button1->installEventFilter(this);

  readoutTimer_ = new QTimer(this);
  readoutTimer_->setInterval(ReadoutIntervalMs);
  // The plots are sampled at the readout's clock, not in the idle passes: the sample and
  // the readout then look at one state, which the session measures once for both.
  session_.SetSampleInterval(std::nullopt);
  connect(readoutTimer_, &QTimer::timeout, this, [this] {
    // The rate is measured before the sample and the readout, so both show this tick's figure.
    session_.MeasureRate();
    SampleRun();
    RefreshReadout();
  });
  readoutTimer_->start();
}

// The frames to choose from are the bodies committed now, so the list is made as it opens.
void TForm1::FillFrameMenu(QMenu* menu) {
  // Rebuilt on each opening, so a body added or removed since the last one is listed as it now
  // stands.
  menu->clear();
  auto* group = new QActionGroup(menu);
  // Each choice is checked when its frame equals the session's, so the frame in use is marked.
  auto add = [&](QMenu* into, const QString& text, const TFrame& frame) {
    QAction* choice = into->addAction(text);
    choice->setCheckable(true);
    choice->setChecked(session_.Frame() == frame);
    group->addAction(choice);
    // The frame is captured by value, so each choice keeps its own frame after the lambda that
    // made it returns.
    connect(choice, &QAction::triggered, this, [this, frame] { SetFrame(frame); });
  };
  add(menu, tr("Начало координат"), TFrame{TFrame::World, 0});
  add(menu, tr("Центр масс"), TFrame{TFrame::CentreOfMass, 0});
  // With no bodies there are only the origin and the centre of mass; otherwise body k is listed
  // from 1, so index 0 reads "1. name" and stands for TFrame{Body, 0}.
  if (session_.Bodies().empty()) return;
  QMenu* bodies = menu->addMenu(tr("Тело"));
  const std::vector<std::string>& names = session_.Names();
  for (std::size_t k = 0; k < names.size(); ++k)
    add(bodies, QString::number(k + 1) + ". " + QString::fromStdString(names[k]), TFrame{TFrame::Body, k});
}

void TForm1::PauseOrResume() {
  session_.PauseOrResume();
  // The readout is rewritten now, so the pause shows at once rather than at the next tick.
  FollowRun();
  RefreshReadout();
}

void TForm1::StepOnce() {
  // A step that took no steps, the run being unable to go, leaves the view and readout as they
  // were.
  if (const TChange change = session_.StepOnce(); change.Steps > 0) AfterBodiesChanged(change);
}

// Home always counts as a change, even if the run was already at its start.
void TForm1::ReturnHome() { AfterBodiesChanged(session_.Home()); }

void TForm1::ChangeSpeed(int direction) {
  session_.ChangeSpeed(direction);
  RefreshReadout();
}

void TForm1::SetFrame(const TFrame& frame) {
  session_.SetFrame(frame);
  // Refitted, since the frame moves every body the view is fitted about.
  FormResize();
}

void TForm1::SetTrailLength(std::size_t points) {
  session_.SetTrailLength(points);
  Panel4->update();
}

void TForm1::RefreshReadout() {
  // Details and timeline are refreshed even when the readout is hidden.
  RefreshDetails();
  RefreshTimeline();
  // Until a set is committed the view stays black, so it says how to get one.
  const bool empty = session_.Bodies().empty();
  Overlay->SetHint(
      empty ? tr("Откройте файл .nb (Ctrl+O) или перетащите его в окно.\nПримеры — в меню правой кнопки мыши.")
            : QString());
  // Hidden readout or no bodies: the overlay gets empty lines and no alerts.
  if (!ReadoutAction->isChecked() || empty) {
    Overlay->SetReadout({}, {});
    return;
  }
  TReadout readout;
  readout.Words = ReadoutWords();
  const TRun& run = session_.Run();
  readout.Time = run.Time();
  readout.Steps = run.Steps();
  readout.Dt = session_.StepLength();
  readout.StepsPerRepaint = session_.StepsPerRepaint();
  readout.StepsPerSecond = session_.StepsPerSecond();
  readout.Running = session_.Moving();
  // Only a paused run that the session can resume is marked resumable.
  readout.Resumable = !readout.Running && session_.CanGo();
  readout.Extended = session_.Precision() == TPrecision::Extended;
  readout.HighAccuracy = session_.Method() == TMethod::Radau;
  readout.InternalStepsPerSecond = session_.InternalStepsPerSecond();
  const Conservation now = session_.Look();
  // Both changes are measured against the conservation taken at commit, not at the previous tick.
  readout.EnergyChange = RelativeEnergyChange(run.AtCommit(), now);
  readout.MomentumChange = RelativeMomentumChange(run.AtCommit(), now);
  QStringList lines;
  for (const std::string& line : ReadoutLines(readout, InterfaceNumbers())) lines << QString::fromStdString(line);
  // The arrows' line follows the readout lines, and only while arrows are shown.
  if (ArrowsAction->isChecked()) lines << ArrowsLine(ArrowsNow());
  std::vector<TViewOverlay::Alert> alerts;
  for (const TAlert& alert : session_.Alerts(readout.Words, InterfaceNumbers()))
    alerts.push_back({QString::fromStdString(alert.Text), alert.Level == TAlarm::Red});
  // The last argument is the energy watch's level, passed as its integer value.
  Overlay->SetReadout(lines, QString::fromStdString(session_.MeetingLine(readout.Words, InterfaceNumbers())), alerts,
                      static_cast<int>(session_.Watch().Energy().Level));
}

// The arrows' scale: the speed of the longest, in km/s, or in m/s below one km/s; from a
// million km/s on with an exponent, as the details write huge values.
QString TForm1::ArrowsLine(const TArrows& arrows) const {
  auto number = [](double value, char format, int precision) {
    return QString::fromStdString(ReadableNumber(value, format, precision, InterfaceNumbers()));
  };
  const double longest = arrows.Longest;
  // The negated test also catches NaN as well as zero; AnyMoving then tells arrows too short to
  // see from bodies that all stand still.
  if (!(longest > 0)) return arrows.AnyMoving ? tr("Стрелки: ни одной не видно") : tr("Стрелки: все тела покоятся");
  // For example, 2500 m/s gives 2.5 km/s, written with one decimal unless FigureFormFor calls for
  // an exponent; 350 m/s stays below and reads "350 м/с" with three significant digits.
  if (longest >= 1000) {
    const TFigureForm form = FigureFormFor(longest / 1000);
    return tr("Стрелки: самая длинная — %1 км/с")
        .arg(form.Exponent ? number(longest / 1000, 'e', form.Decimals) : number(longest / 1000, 'f', 1));
  }
  return tr("Стрелки: самая длинная — %1 м/с").arg(number(longest, 'g', 3));
}

TReadoutWords TForm1::ReadoutWords() const {
  // Every text the readout and its alerts are built from, translated now and handed over as
  // std::string; the %-numbers are filled in by the readout's formatters.
  TReadoutWords words;
  auto text = [](const QString& translated) { return translated.toStdString(); };
  words.Time = text(tr("Время: %1"));
  words.Steps = text(tr("Шагов: %1 по %2 с, ×%3"));
  words.Rate = text(tr("%1 шаг/с"));
  words.Paused = text(tr("пауза"));
  words.PausedResumable = text(tr("пауза — Пробел продолжит"));
  words.Units = {text(tr("с")), text(tr("мин")), text(tr("ч")), text(tr("сут")), text(tr("год|года|лет"))};
  words.Met = text(tr("Тела «%1» и «%2» встретились на шаге %3: движение остановлено (Home — к началу)"));
  words.Overflow = text(tr(
      "Тело «%1» ушло за пределы одинарной точности (3,4E+038 м) на шаге %3: движение остановлено (Home — к началу)"));
  words.NotANumber = text(tr("%2 тела «%1» в исходных данных — не число: движение остановлено"));
  // The second argument of tr separates these three words from the same texts elsewhere, so they
  // may be translated differently.
  words.Quantities = {text(tr("Положение", "a value that is not a number")),
                      text(tr("Скорость", "a value that is not a number")),
                      text(tr("Масса", "a value that is not a number"))};
  words.Extended = text(tr("расширенная точность"));
  words.HighAccuracy = text(tr("высокая точность, %1 внутр. шаг/с"));
  words.EnergyAmber = text(tr("|ΔE/E₀| > %1 с t = %2, сближение «%3» и «%4» до %5 м: %6"));
  words.EnergyRed = text(tr("|ΔE/E₀| > %1 с t = %2, сближение «%3» и «%4» до %5 м: результат ненадёжен, %6"));
  words.Drift = text(tr("Округление до одинарной точности: %1; %2"));
  words.DriftLost = text(tr("Округление до одинарной точности, положение потеряно: %1; %2"));
  words.Drifted = text(tr("«%1» ≈ %2"));
  words.MoreBodies = text(tr("и ещё %1"));
  words.SmallerStep = text(tr("уменьшите шаг"));
  words.ExtendedOrLonger = text(tr("включите расширенную точность (E) или увеличьте шаг"));
  words.ExtendedPrecision = text(tr("включите расширенную точность (E)"));
  words.Lengths = {text(tr("м")), text(tr("км")), text(tr("тыс. км")), text(tr("млн км")), text(tr("млрд км"))};
  return words;
}

// Every text of the view's controls, in the language of the moment.
void TForm1::RetranslateView() {
  const std::pair<QAction*, QString> texts[] = {
      {PauseAction, tr("Пуск / пауза")},
      {StepAction, tr("Один шаг")},
      {HomeAction, tr("К началу")},
      {FasterAction, tr("Быстрее")},
      {SlowerAction, tr("Медленнее")},
      {ShowAllAction, tr("Показать всё")},
      {ReadoutAction, tr("Показания")},
      {TrailsAction, tr("Следы")},
      {LabelsAction, tr("Подписи")},
      {ArrowsAction, tr("Стрелки скоростей")},
      {OrbitsAction, tr("Орбиты")},
      {PlotsAction, tr("Графики")},
      {FollowAction, tr("Следовать за телом")},
      {UnpickAction, tr("Снять выбор")},
      {OpenAction, tr("Открыть и принять…")},
      {SaveAction, tr("Сохранить принятое…")},
      {PictureAction, tr("Снимок вида…")},
      {PictureReadoutAction, tr("Снимок с показаниями")},
      {VideoAction, tr("Записать видео…")},
      {AboutAction, tr("О программе")},
      {QuitAction, tr("Выход")},
  };
  for (const auto& [action, text] : texts) action->setText(text);
  LeastSizeAction->setText(tr("Тела не меньше 3 пикселей"));
  PrecisionAction->setText(tr("Расширенная точность"));
  DriftAction->setText(tr("Дрейф одинарной точности"));
  MethodMenu->setTitle(tr("Метод"));
  DesignMethodAction->setText(tr("Схема программы"));
  RadauMethodAction->setText(tr("Высокая точность"));
  TrailLengthMenu->setTitle(tr("Длина следов"));
  // The count comes from the data each length was given when the menu was built.
  for (QAction* length : TrailLengthMenu->actions()) length->setText(tr("%1 точек").arg(length->data().toULongLong()));
  FrameMenu->setTitle(tr("Система отсчёта"));
  ExamplesMenu->setTitle(tr("Примеры"));
  RecentMenu->setTitle(tr("Недавние файлы"));
  LanguageMenu->setTitle(tr("Язык / Language"));
  // If the application is not a TApplication, no language is marked.
  const auto* application = dynamic_cast<const TApplication*>(QCoreApplication::instance());
  for (QAction* language : LanguageMenu->actions())
    language->setChecked(application && language->data().toString() == application->Language());
  RetranslateCaptions();
  RetranslateTableHistory();
  RetranslateSystemControls();
  RetranslatePlaceControls();
  RetranslateTimelineControls();
  // Last, because it also rewrites the readout, whose words come from ReadoutWords in the new
  // language.
  ShowStepLength();
}

// Δt in the slider's tooltip and in the readout.
void TForm1::ShowStepLength() {
  TrackBar1->setToolTip(tr("Δt = %1 с").arg(session_.StepLength()));
  RefreshReadout();
}

void TForm1::changeEvent(QEvent* event) {
  // A language change can come before BuildExploreControls has run, when the menus and actions are
  // still null; the null menu marks that case.
  if (event->type() == QEvent::LanguageChange && ViewMenu) RetranslateView();
  QMainWindow::changeEvent(event);
}

// A focused slider or button keeps the keys it works with.
bool TForm1::KeepControlKeys(QObject* watched, QEvent* event) {
  // Accepting a ShortcutOverride makes Qt deliver the key to the focused widget as a key press
  // instead of firing the shortcut; returning false lets the event go on.
  if (event->type() != QEvent::ShortcutOverride) return false;
  const int key = static_cast<QKeyEvent*>(event)->key();
  // Once bodies have met, Home is what the readout offers, wherever the focus is: the slider
  // the user last moved would otherwise take it to its left end and leave the run standing.
  const bool homeAfterMeeting = key == Qt::Key_Home && session_.Run().Meeting();
  const bool sliderKey = key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down ||
                         (key == Qt::Key_Home && !homeAfterMeeting) || key == Qt::Key_End || key == Qt::Key_PageUp ||
                         key == Qt::Key_PageDown;
  // On the slider the arrows, ends and pages move it; on the button Space presses it rather than
  // pausing. Other keys reach their shortcuts.
  if ((watched == TrackBar1 && sliderKey) || (watched == Button1 && key == Qt::Key_Space)) event->accept();
  return false;
}
