// Takes a picture of the main window with an initial-data file loaded and committed, for
// the README and for looking at the view by eye:
//   sferion-screenshot [--table] [--trails] [--labels] INPUT.nb OUT.png [SLIDER STEPS]
// With --table the body table is open too, and the picture is the whole screen; --trails
// and --labels turn on the view's trails and names.
// Run it under an X server (xvfb-run -a -s "-screen 0 1280x1024x24" …).
#include <QAction>
#include <QScreen>
#include <QSignalBlocker>
#include <QSlider>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <string>

#include "app/application.h"
#include "app/program_start.h"
#include "app/unit1.h"
#include "model/advance_bodies.h"

using namespace sferion;

int main(int argc, char** argv) {
  bool withTable = false, withTrails = false, withLabels = false;
  for (; argc > 1 && std::string(argv[1]).starts_with("--"); --argc, ++argv) {
    const std::string option = argv[1];
    withTable |= option == "--table";
    withTrails |= option == "--trails";
    withLabels |= option == "--labels";
  }
  if (argc != 3 && argc != 5) {
    std::fprintf(stderr, "usage: sferion-screenshot [--table] [--trails] [--labels] INPUT.nb OUT.png [SLIDER STEPS]\n");
    return 2;
  }
  PrepareProgramStart();
  TApplication application(argc, argv);
  TForm1 form;
  form.show();
  if (!QTest::qWaitForWindowExposed(&form)) return 1;
  try {
    form.LoadAndCommit(argv[1]);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "sferion-screenshot: %s: %s\n", argv[1], error.what());
    return 1;
  }
  form.TrailsAction->setChecked(withTrails);
  form.LabelsAction->setChecked(withLabels);
  if (argc == 5) {
    // The steps the window would take at that slider position, without the clock of a
    // real run, and the slider shown where it would stand.
    const int slider = std::atoi(argv[3]);
    const int steps = std::atoi(argv[4]);
    for (int k = 0; k < steps; ++k) {
      form.Run.Advance(form.Astrels, StepLength(slider), 1);
      if (withTrails && k % std::max(1, steps / 400) == 0) form.Trails.Record(form.ShownBodies());
    }
    const QSignalBlocker quiet(form.TrackBar1);
    form.TrackBar1->setValue(slider);
  }
  form.FormResize();
  form.RefreshReadout();
  if (withTable) form.Button1Click();
  QTest::qWait(300);
  // What the X server shows, as a person would see it.
  const QPixmap picture = withTable ? form.screen()->grabWindow(0).copy(form.frameGeometry().adjusted(-20, -20, 20, 20))
                                    : form.screen()->grabWindow(form.winId());
  if (!picture.save(argv[2])) {
    std::fprintf(stderr, "sferion-screenshot: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
