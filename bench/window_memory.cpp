// Not a benchmark of speed: how much memory the main window takes as a user leaves it
// running. The example cluster of 254 bodies at the slider's right end and the fastest speed
// (100 steps a repaint), the drift watched as the window starts; every half minute the
// process's resident memory (VmRSS) beside what the run's history counts and what the
// allocator holds. Run it under an X server:
//   xvfb-run -a -s "-screen 0 1280x1024x24" window_memory [MINUTES] [watched|unwatched] [SPEED]
// (defaults: 10 watched 100). At the slowest speed, 1, every step is an advance of its own and
// the history keeps a checkpoint of each until its budget is full: the same checkpoints as at
// the fastest, a hundred times sooner.
#include <malloc.h>

#include <QAction>
#include <QSlider>
#include <QTest>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "app/application.h"
#include "app/form_parts.h"
#include "app/program_start.h"
#include "app/unit1.h"
#include "bench/process_status.h"

using namespace sferion;

int main(int argc, char** argv) {
  const double minutes = argc > 1 ? std::atof(argv[1]) : 10;
  const bool watched = !(argc > 2 && std::string(argv[2]) == "unwatched");
  const int speed = argc > 3 ? std::atoi(argv[3]) : 100;
  PrepareProgramStart();
  int qtArgc = 1;
  TApplication application(qtArgc, argv);
  TForm1 form;
  form.show();
  if (!QTest::qWaitForWindowExposed(&form)) return 1;
  const long before = StatusKilobytes("VmRSS");
  form.LoadAndCommit(SFERION_EXAMPLES "/cluster-254.nb");
  FormPart<QAction>(form, "DriftAction")->setChecked(watched);
  FormPart<QSlider>(form, "TrackBar1")->setValue(100);
  while (form.Session().StepsPerRepaint() < speed && form.Session().StepsPerRepaint() < TSession::Speeds.back())
    form.ChangeSpeed(1);
  while (form.Session().StepsPerRepaint() > speed && form.Session().StepsPerRepaint() > TSession::Speeds.front())
    form.ChangeSpeed(-1);
  if (!form.Session().Running()) form.PauseOrResume();
  std::printf("cluster-254, slider 100, %d steps a repaint, drift %s, %.1f min; before the file VmRSS %ld kB\n",
              form.Session().StepsPerRepaint(), form.Session().DriftWatched() ? "watched" : "unwatched", minutes,
              before);
  std::printf("%8s %12s %12s %12s %10s %10s %10s %10s %12s\n", "s", "steps", "VmRSS kB", "VmHWM kB", "history kB",
              "in use kB", "slack kB", "checkpts", "spacing");
  const auto start = std::chrono::steady_clock::now();
  for (;;) {
    QTest::qWait(30000);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const TRunHistory& history = form.Session().History();
    const struct mallinfo2 heap = mallinfo2();
    std::printf("%8.0f %12llu %12ld %12ld %10zu %10zu %10zu %10zu %12llu\n", seconds, form.Session().Run().Steps(),
                StatusKilobytes("VmRSS"), StatusKilobytes("VmHWM"), history.Bytes() >> 10,
                (heap.uordblks + heap.hblkhd) >> 10, heap.fordblks >> 10, history.CheckpointSteps().size(),
                history.Spacing());
    std::fflush(stdout);
    if (seconds >= minutes * 60) break;
  }
  return 0;
}
