// One frame of the view and one whole idle pass with its repaint, at 254 bodies, in a real
// window. Run under an X server:
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/bin/frame_bench
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QSlider>
#include <QTest>

#include "app/application.h"
#include "app/program_start.h"
#include "app/unit1.h"
#include "view/drawing_surface.h"

using namespace sferion;

namespace {

TForm1* form = nullptr;

// Fit and draw, finished on the renderer, without the composition into the window.
void BM_FitAndDraw(benchmark::State& state) {
  form->Panel4->makeCurrent();
  for (auto _ : state) {
    form->FormResize();
    form->PaintView();
    glFinish();
  }
  form->Panel4->doneCurrent();
  state.counters["bodies"] = static_cast<double>(form->Astrels.size());
}

// The loop as it runs: idle pass (step, fit), repaint, composition, next idle pass.
void BM_IdlePassAndRepaint(benchmark::State& state) {
  form->TrackBar1->setValue(100);
  for (auto _ : state) {
    const unsigned long long before = form->StepsTaken;
    while (form->StepsTaken == before) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  form->TrackBar1->setValue(0);
  state.counters["steps_per_second"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_FitAndDraw)->Unit(benchmark::kMillisecond)->MinTime(2)->UseRealTime();
BENCHMARK(BM_IdlePassAndRepaint)->Unit(benchmark::kMillisecond)->MinTime(3)->UseRealTime();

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
