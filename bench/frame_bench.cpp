// One frame of the view and one whole idle pass with its repaint, at 254 bodies, in a real
// window. Run under an X server:
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/bin/frame_bench
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <QAction>
#include <QCoreApplication>
#include <QSlider>
#include <QTest>

#include "app/application.h"
#include "app/program_start.h"
#include "app/unit1.h"
#include "model/advance_bodies.h"
#include "view/drawing_surface.h"

using namespace sferion;

namespace {

TForm1* form = nullptr;

// What a frame shows besides the bodies: 0 nothing more, 1 trails, 2 labels, 3 the plot
// window open beside it (sampled four times a second).
void Show(int extras) {
  form->TrailsAction->setChecked(extras == 1);
  form->LabelsAction->setChecked(extras == 2);
  form->PlotsAction->setChecked(extras == 3);
  if (extras == 1) {
    // Full trails: as many points per body as a trail keeps, from a run of that many steps.
    TChange change;
    for (std::size_t k = 0; k < form->Session.Trails().Length(); ++k)
      change.Steps += form->Session.Advance(StepLength(100), 1).Steps;
    form->AfterBodiesChanged(change);
  }
}

// Fit and draw, finished on the renderer, without the composition into the window.
void BM_FitAndDraw(benchmark::State& state) {
  Show(static_cast<int>(state.range(0)));
  form->Panel4->makeCurrent();
  for (auto _ : state) {
    form->FormResize();
    form->PaintView();
    glFinish();
  }
  form->Panel4->doneCurrent();
  Show(0);
  state.counters["bodies"] = static_cast<double>(form->Session.Bodies().size());
}

// The loop as it runs: idle pass (step, fit), repaint, composition (with whatever the
// overlay shows), next idle pass.
void BM_IdlePassAndRepaint(benchmark::State& state) {
  Show(static_cast<int>(state.range(0)));
  form->TrackBar1->setValue(100);
  for (auto _ : state) {
    const unsigned long long before = form->StepsTaken;
    while (form->StepsTaken == before) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  form->TrackBar1->setValue(0);
  form->ReturnHome();
  Show(0);
  state.counters["steps_per_second"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// One refresh of the readout: the energy and momentum of every body, and its text. It runs
// four times a second.
void BM_RefreshReadout(benchmark::State& state) {
  for (auto _ : state) form->RefreshReadout();
}

BENCHMARK(BM_FitAndDraw)
    ->ArgName("extras")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2)
    ->UseRealTime();
BENCHMARK(BM_IdlePassAndRepaint)
    ->ArgName("extras")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3)
    ->UseRealTime();
BENCHMARK(BM_RefreshReadout)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  PrepareProgramStart();
  TApplication application(argc, argv);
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
