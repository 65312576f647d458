// One frame of the view and one whole idle pass with its repaint, at 254 bodies, in a real
// window. Run under an X server:
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/bin/frame_bench
//
// BM_IdlePassAgainstFitAndDraw is the figure that matters: the loop's cycle against the
// frame it draws, in one run, the two timed in turn so that a neighbour's load falls on both,
// with where the cycle's time goes.
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <QAction>
#include <QChartView>
#include <QCoreApplication>
#include <QPainter>
#include <QSet>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <vector>

#include "app/application.h"
#include "app/form_parts.h"
#include "app/plot_window.h"
#include "app/program_start.h"
#include "app/unit1.h"
#include "app/view_overlay.h"
#include "model/advance_bodies.h"
#include "model/series.h"
#include "view/drawing_surface.h"
#include "view/scene_drawing.h"

using namespace sferion;

namespace {

using Clock = std::chrono::steady_clock;

TForm1* form = nullptr;

// The window's idle hook, which the loop's benchmarks hook with timing of their own.
TIdleHook& IdleHook() { return *static_cast<TIdleHook*>(form->findChild<QObject*>("OnIdle")); }

double SecondsSince(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t half = values.size() / 2;
  return values.size() % 2 ? values[half] : (values[half - 1] + values[half]) / 2;
}

// What a frame shows besides the bodies: 0 nothing more, 1 trails, 2 labels, 3 the plot
// window open beside it (sampled four times a second), 4 trails and labels. The readout is
// on throughout, as the window starts.
enum TExtras { Nothing, Trails, Labels, PlotWindow, TrailsAndLabels };

void Show(int extras) {
  const bool trails = extras == Trails || extras == TrailsAndLabels;
  FormPart<QAction>(*form, "TrailsAction")->setChecked(trails);
  FormPart<QAction>(*form, "LabelsAction")->setChecked(extras == Labels || extras == TrailsAndLabels);
  FormPart<QAction>(*form, "PlotsAction")->setChecked(extras == PlotWindow);
  if (trails) {
    // Full trails: as many points per body as a trail keeps, from a run of that many steps.
    for (std::size_t k = 0; k < form->Session().Trails().Length(); ++k) form->Advance(StepLength(100), 1);
  }
}

// The frame as the loop draws it, finished on the renderer.
void FitAndDraw() {
  FormPart<TDrawingSurface>(*form, "Panel4")->makeCurrent();
  form->FormResize();
  form->PaintView();
  glFinish();
  FormPart<TDrawingSurface>(*form, "Panel4")->doneCurrent();
}

// Fit and draw, finished on the renderer, without the composition into the window.
void BM_FitAndDraw(benchmark::State& state) {
  Show(static_cast<int>(state.range(0)));
  FormPart<TDrawingSurface>(*form, "Panel4")->makeCurrent();
  for (auto _ : state) {
    form->FormResize();
    form->PaintView();
    glFinish();
  }
  FormPart<TDrawingSurface>(*form, "Panel4")->doneCurrent();
  Show(0);
  state.counters["bodies"] = static_cast<double>(form->Session().Bodies().size());
}

// Fit and draw with the spheres from display lists and with direct gluSphere calls, in
// turn, at 254 bodies with nothing more: the medians of each and their ratio.
void BM_SpheresFromLists(benchmark::State& state) {
  std::vector<double> direct, lists;
  for (auto _ : state)
    for (const bool fromLists : {false, true}) {
      form->DrawSpheresDirectly(!fromLists);
      const Clock::time_point start = Clock::now();
      FitAndDraw();
      (fromLists ? lists : direct).push_back(SecondsSince(start));
    }
  form->DrawSpheresDirectly(false);
  state.counters["direct_ms"] = Median(direct) * 1e3;
  state.counters["lists_ms"] = Median(lists) * 1e3;
  state.counters["ratio"] = Median(lists) / Median(direct);
}

// The loop as it runs: idle pass (step, fit), repaint, composition (with whatever the
// overlay shows), next idle pass.
void BM_IdlePassAndRepaint(benchmark::State& state) {
  Show(static_cast<int>(state.range(0)));
  FormPart<QSlider>(*form, "TrackBar1")->setValue(100);
  for (auto _ : state) {
    const unsigned long long before = form->Session().StepsTaken();
    while (form->Session().StepsTaken() == before) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  FormPart<QSlider>(*form, "TrackBar1")->setValue(0);
  form->ReturnHome();
  Show(0);
  state.counters["steps_per_second"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// Where a cycle of the loop goes, from one idle pass to the next.
enum TPart { Pass, ViewPaint, OverlayPaint, Composition, Readout, PartCount };
constexpr std::array<const char*, PartCount> PartNames = {"pass", "view_paint", "overlay_paint", "composition",
                                                          "readout"};

struct TCycleParts {
  bool recording = false;
  std::array<double, PartCount> seconds{};
  int overlayPaints = 0;
  QTimer* readoutTimer = nullptr;
  QObject* overlay = nullptr;  // looked up once: a search of the window per event would be timed too
};
TCycleParts parts;

// The plot window's share of the loop: the time the events addressed to its widgets, its
// charts' scenes and items take (their layout, their repaint and its flush), and the
// readout's clock, which samples and refreshes the plots. Only the outermost event counts,
// so that an event handled inside another is not counted twice.
struct TPlotWindowShare {
  bool recording = false;
  int depth = 0;
  QSet<const QObject*> parts;
  double plotSeconds = 0, readoutSeconds = 0;
  int plotPaints = 0;
  void Gather(QWidget* plots) {
    parts = {plots};
    for (QObject* part : plots->findChildren<QObject*>()) parts.insert(part);
    for (QChartView* view : plots->findChildren<QChartView*>()) {
      parts.insert(view->chart());
      for (QObject* part : view->chart()->findChildren<QObject*>()) parts.insert(part);
    }
  }
};
TPlotWindowShare plotShare;

// Times the events a cycle is made of. The window's repaint (UpdateRequest to the main
// window) holds the paints of the view and the overlay; the rest of it is the toolkit's
// composition of the window and its flush to the screen.
class TTimedApplication : public TApplication {
 public:
  using TApplication::TApplication;
  bool notify(QObject* receiver, QEvent* event) override {
    if (plotShare.recording) return NotifyTimingPlots(receiver, event);
    if (!parts.recording || !form) return TApplication::notify(receiver, event);
    const QEvent::Type type = event->type();
    const bool sync = receiver == form && type == QEvent::UpdateRequest;
    const bool overlay = receiver == parts.overlay && type == QEvent::Paint;
    const bool readout = receiver == parts.readoutTimer && type == QEvent::Timer;
    if (!sync && !overlay && !readout) return TApplication::notify(receiver, event);
    const double paintsBefore = parts.seconds[ViewPaint] + parts.seconds[OverlayPaint];
    const Clock::time_point start = Clock::now();
    const bool handled = TApplication::notify(receiver, event);
    const double seconds = SecondsSince(start);
    if (sync)
      parts.seconds[Composition] += seconds - (parts.seconds[ViewPaint] + parts.seconds[OverlayPaint] - paintsBefore);
    if (overlay) {
      parts.seconds[OverlayPaint] += seconds;
      ++parts.overlayPaints;
    }
    if (readout) parts.seconds[Readout] += seconds;
    return handled;
  }

 private:
  bool NotifyTimingPlots(QObject* receiver, QEvent* event) {
    const bool plot = plotShare.parts.contains(receiver);
    const bool readout = receiver == parts.readoutTimer && event->type() == QEvent::Timer;
    if (plotShare.depth > 0 || (!plot && !readout)) return TApplication::notify(receiver, event);
    ++plotShare.depth;
    const Clock::time_point start = Clock::now();
    const bool handled = TApplication::notify(receiver, event);
    (plot ? plotShare.plotSeconds : plotShare.readoutSeconds) += SecondsSince(start);
    --plotShare.depth;
    return handled;
  }
};

// The idle pass and the view's paint, timed where the loop calls them. With `finish`, each
// paint waits for the renderer, so that its drawing is counted with the paint and not with
// the composition that would otherwise wait for it.
struct TTimedLoop {
  std::vector<Clock::time_point> passes;
  explicit TTimedLoop(bool finish) {
    FormPart<QSlider>(*form, "TrackBar1")->setValue(100);
    IdleHook().Hook([this](bool& done) {
      passes.push_back(Clock::now());
      const Clock::time_point start = Clock::now();
      form->Idle(done);
      if (parts.recording) parts.seconds[Pass] += SecondsSince(start);
    });
    FormPart<TDrawingSurface>(*form, "Panel4")->OnPaint = [finish] {
      const Clock::time_point start = Clock::now();
      form->PaintView();
      if (finish) glFinish();
      if (parts.recording) parts.seconds[ViewPaint] += SecondsSince(start);
    };
  }
  ~TTimedLoop() {
    FormPart<TDrawingSurface>(*form, "Panel4")->OnPaint = [] { form->PaintView(); };
    FormPart<QSlider>(*form, "TrackBar1")->setValue(0);
    form->ReturnHome();
  }
  // Runs the loop until `count` more passes have begun.
  void Passes(std::size_t count) {
    const std::size_t until = passes.size() + count;
    while (passes.size() < until) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
};

// The loop's cycle against fit-and-draw, with readout, trails and labels, taken in turn:
// two cycles, then two frames fitted and drawn on their own, and again. The cycle next to
// the frames drawn on their own is not counted. Reports the medians and their ratio, and
// the cycle's mean parts; with finish:1 the paint of the view waits for the renderer, which
// moves the drawing out of the composition.
void BM_IdlePassAgainstFitAndDraw(benchmark::State& state) {
  Show(TrailsAndLabels);
  parts = {};
  for (QTimer* timer : form->findChildren<QTimer*>())
    if (timer->interval() == 250) parts.readoutTimer = timer;
  parts.overlay = FormPart<TViewOverlay>(*form, "Overlay");
  std::vector<double> cycles, frames;
  double cycleSeconds = 0;
  {
    TTimedLoop loop(state.range(0) != 0);
    loop.Passes(3);
    for (auto _ : state) {
      const std::size_t first = loop.passes.size();
      loop.Passes(1);
      parts.recording = true;
      loop.Passes(2);
      parts.recording = false;
      for (std::size_t k = first + 1; k < loop.passes.size(); ++k) {
        const double seconds = std::chrono::duration<double>(loop.passes[k] - loop.passes[k - 1]).count();
        cycles.push_back(seconds);
        cycleSeconds += seconds;
      }
      state.SetIterationTime(std::chrono::duration<double>(loop.passes.back() - loop.passes[first + 1]).count());
      for (int k = 0; k < 2; ++k) {
        const Clock::time_point start = Clock::now();
        FitAndDraw();
        frames.push_back(SecondsSince(start));
      }
    }
  }
  Show(0);
  const double cycle = Median(cycles), frame = Median(frames);
  state.counters["cycle_ms"] = cycle * 1e3;
  state.counters["fit_draw_ms"] = frame * 1e3;
  state.counters["ratio"] = frame > 0 ? cycle / frame : 0;
  double counted = 0;
  for (int part = 0; part < PartCount; ++part) {
    state.counters[PartNames[part] + std::string("_ms")] = parts.seconds[part] / double(cycles.size()) * 1e3;
    counted += parts.seconds[part];
  }
  state.counters["rest_ms"] = (cycleSeconds - counted) / double(cycles.size()) * 1e3;
  state.counters["overlay_paints"] = parts.overlayPaints / double(cycles.size());
}

// The toolkit's share alone: the same window repainting a view that only clears (clear:1)
// or draws nothing at all (clear:0), once per frame shown, with nothing written over it and
// no step. What a cycle cannot go below.
void BM_CompositionAlone(benchmark::State& state) {
  FormPart<TViewOverlay>(*form, "Overlay")->hide();
  const bool clear = state.range(0) != 0;
  FormPart<TDrawingSurface>(*form, "Panel4")->OnPaint = [clear] {
    if (clear) glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  };
  const int before = FormPart<TDrawingSurface>(*form, "Panel4")->FramesDrawn();
  IdleHook().Hook([](bool& done) {
    done = true;
    FormPart<TDrawingSurface>(*form, "Panel4")->update();
  });
  for (auto _ : state) {
    const int frames = FormPart<TDrawingSurface>(*form, "Panel4")->FramesDrawn();
    while (FormPart<TDrawingSurface>(*form, "Panel4")->FramesDrawn() == frames)
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  IdleHook().Unhook();
  FormPart<TDrawingSurface>(*form, "Panel4")->OnPaint = [] { form->PaintView(); };
  FormPart<TViewOverlay>(*form, "Overlay")->show();
  state.counters["frames"] = FormPart<TDrawingSurface>(*form, "Panel4")->FramesDrawn() - before;
}

// The overlay over the view, with the cluster's names and the readout, painted as its
// paint event paints it: where the names go (writing:0), and that with the writing
// (writing:1). Names that moved by a hair each time, as in a run.
void BM_OverlayPaint(benchmark::State& state) {
  Show(Labels);
  FitAndDraw();
  form->RefreshReadout();
  std::vector<TViewOverlay::Label> labels = FormPart<TViewOverlay>(*form, "Overlay")->Labels();
  QImage image(FormPart<TViewOverlay>(*form, "Overlay")->size(), QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    for (TViewOverlay::Label& label : labels) label.At.rx() = std::nextafter(label.At.x(), 1e9);
    FormPart<TViewOverlay>(*form, "Overlay")->SetLabels(labels);
    if (state.range(0) == 0) {
      benchmark::DoNotOptimize(FormPart<TViewOverlay>(*form, "Overlay")->WrittenLabels().size());
      continue;
    }
    image.fill(Qt::transparent);
    QPainter painter(&image);
    FormPart<TViewOverlay>(*form, "Overlay")->Draw(painter, TViewOverlay::AllLayers);
  }
  Show(0);
  state.counters["labels"] = double(FormPart<TViewOverlay>(*form, "Overlay")->WrittenLabels().size());
}

// One refresh of the readout: the energy and momentum of every body, and its text. It runs
// four times a second. With picked:1 a body is picked, and its details window refreshes with
// it: the primary, the orbit and the nearest of 254 bodies, and the window's texts.
void BM_RefreshReadout(benchmark::State& state) {
  auto* view = FormPart<TDrawingSurface>(*form, "Panel4");
  if (state.range(0)) {
    std::optional<QPointF> at;
    for (std::size_t k = 0; k < form->Session().Bodies().size() && !at; ++k) at = form->BodyOnScreen(k);
    if (at) QTest::mouseClick(view, Qt::LeftButton, {}, at->toPoint());
    if (!form->Session().Selected()) return state.SkipWithError("no body picked");
  }
  for (auto _ : state) form->RefreshReadout();
  QTest::keyClick(view, Qt::Key_Escape);
}

// The main view's rate as a user runs the solar system (extended precision, slider at 1)
// with the plot window closed and open, in turn, so that a neighbour's load on this shared
// machine falls on both: a short history (history:0) and a full one (1); the charts drawn
// at most every half second as the window draws them (coalesced:1), or at every sample (0). Each iteration is
// a stretch closed and a stretch open, each after a moment to settle; reported are the
// medians of each, their ratio and the spread, the CPU time of a step, and where the open
// window's time goes.
void BM_SolarSystemRate(benchmark::State& state) {
  const bool history = state.range(0) != 0;
  form->LoadAndCommit(QString(SFERION_EXAMPLES) + "/solar-system.nb");
  FormPart<QAction>(*form, "PrecisionAction")->setChecked(true);
  if (history)
    while (form->Session().Series().Samples().size() + 1 < TSeries::DefaultCapacity) form->Advance(StepLength(1), 1);
  auto* plots = FormPart<TPlotWindow>(*form, "Plots");
  const int interval = plots->DrawingInterval();
  if (state.range(1) == 0) plots->SetDrawingInterval(0);
  for (QTimer* timer : form->findChildren<QTimer*>())
    if (timer->interval() == 250) parts.readoutTimer = timer;
  // The window's paints (any of its widgets), to show it repaints a few times a second.
  struct TPaintCount : QObject {
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::Paint && plotShare.recording) ++plotShare.plotPaints;
      return false;
    }
  } count;
  for (QWidget* part : plots->findChildren<QWidget*>()) part->installEventFilter(&count);
  FormPart<QSlider>(*form, "TrackBar1")->setValue(1);
  double loadAverage = 0;
  if (std::FILE* file = std::fopen("/proc/loadavg", "r")) {
    if (std::fscanf(file, "%lf", &loadAverage) != 1) loadAverage = 0;
    std::fclose(file);
  }
  std::array<std::vector<double>, 2> rates, cpuPerStep;
  std::vector<double> ratios;
  double openSeconds = 0;
  for (auto _ : state) {
    for (const bool open : {false, true}) {
      FormPart<QAction>(*form, "PlotsAction")->setChecked(open);
      QTest::qWait(400);
      if (open && plotShare.parts.isEmpty()) plotShare.Gather(plots);
      const unsigned long long before = form->Session().StepsTaken();
      const Clock::time_point start = Clock::now();
      const std::clock_t cpu = std::clock();
      plotShare.recording = open;
      QTest::qWait(1500);
      plotShare.recording = false;
      const double seconds = SecondsSince(start);
      const double steps = double(form->Session().StepsTaken() - before);
      rates[open].push_back(steps / seconds);
      cpuPerStep[open].push_back(double(std::clock() - cpu) / CLOCKS_PER_SEC / std::max(1.0, steps));
      if (open) openSeconds += seconds;
    }
    ratios.push_back(rates[1].back() / rates[0].back());
  }
  FormPart<QSlider>(*form, "TrackBar1")->setValue(0);
  FormPart<QAction>(*form, "PlotsAction")->setChecked(false);
  FormPart<QAction>(*form, "PrecisionAction")->setChecked(false);
  for (QWidget* part : plots->findChildren<QWidget*>()) part->removeEventFilter(&count);
  plots->SetDrawingInterval(interval);
  for (const bool open : {false, true}) {
    const std::string name = open ? "open" : "closed";
    const auto [low, high] = std::minmax_element(rates[open].begin(), rates[open].end());
    state.counters[name + "_steps_per_s"] = Median(rates[open]);
    state.counters[name + "_min"] = *low;
    state.counters[name + "_max"] = *high;
    state.counters[name + "_cpu_ms_per_step"] = Median(cpuPerStep[open]) * 1e3;
  }
  state.counters["open_to_closed"] = Median(rates[1]) / Median(rates[0]);
  state.counters["ratio_median"] = Median(ratios);
  state.counters["plots_ms_per_s"] = plotShare.plotSeconds / openSeconds * 1e3;
  state.counters["readout_ms_per_s"] = plotShare.readoutSeconds / openSeconds * 1e3;
  state.counters["plot_paints_per_s"] = plotShare.plotPaints / openSeconds;
  state.counters["samples"] = double(form->Session().Series().Samples().size());
  state.counters["load_average"] = loadAverage;
  plotShare = {};
  form->LoadAndCommit(QString(SFERION_EXAMPLES) + "/cluster-254.nb");
}

// One refresh of the open plot window and its repaint, on a full history of samples (history:1)
// or a short one (0): what the window costs the loop four times a second.
void BM_PlotRefresh(benchmark::State& state) {
  form->LoadAndCommit(QString(SFERION_EXAMPLES) + "/solar-system.nb");
  const std::size_t samples = state.range(0) ? TSeries::DefaultCapacity - 1 : 40;
  while (form->Session().Series().Samples().size() < samples) form->Advance(StepLength(1), 1);
  FormPart<QAction>(*form, "PlotsAction")->setChecked(true);
  QTest::qWait(200);
  for (auto _ : state) {
    form->Advance(StepLength(1), 1);    // a new sample, drawn
    QCoreApplication::processEvents();  // the repaint it asked for
  }
  state.counters["samples"] = double(form->Session().Series().Samples().size());
  FormPart<QAction>(*form, "PlotsAction")->setChecked(false);
  form->LoadAndCommit(QString(SFERION_EXAMPLES) + "/cluster-254.nb");
}

BENCHMARK(BM_FitAndDraw)
    ->ArgName("extras")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2)
    ->UseRealTime();
BENCHMARK(BM_SpheresFromLists)->Unit(benchmark::kMillisecond)->Iterations(60);
BENCHMARK(BM_IdlePassAndRepaint)
    ->ArgName("extras")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3)
    ->UseRealTime();
BENCHMARK(BM_IdlePassAgainstFitAndDraw)
    ->ArgName("finish")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(30)
    ->UseManualTime();
BENCHMARK(BM_CompositionAlone)
    ->ArgName("clear")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2)
    ->UseRealTime();
BENCHMARK(BM_OverlayPaint)->ArgName("writing")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefreshReadout)->ArgName("picked")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlotRefresh)->ArgName("history")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_SolarSystemRate)
    ->ArgNames({"history", "coalesced"})
    ->ArgsProduct({{0, 1}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(8)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  PrepareProgramStart();
  TTimedApplication application(argc, argv);
  TForm1 main;
  form = &main;
  main.show();
  if (!QTest::qWaitForWindowExposed(&main)) return 1;
  main.LoadAndCommit(QString(SFERION_EXAMPLES) + "/cluster-254.nb");
  QTest::qWait(100);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
