// Takes a picture of the main window with an initial-data file loaded and committed, for
// the README and for looking at the view by eye:
//   sferion-screenshot [--table] [--trails] [--labels] [--least-size] [--plots] [--arrows]
//                      [--orbits] [--timeline] INPUT.nb OUT.png [SLIDER STEPS]
// With --table the body table is open too, with --plots the plot window beside the main
// window, with --timeline the timeline under it, gone back to the run's middle step, and the
// picture is then the part of the screen that shows them; --trails,
// --labels, --least-size, --arrows and --orbits turn on the view's trails, names, least body
// size, velocity arrows and orbits.
// Run it under an X server (xvfb-run -a -s "-screen 0 1280x1024x24" …).
#include <QAction>
#include <QScreen>
#include <QSignalBlocker>
#include <QSlider>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "app/application.h"
#include "app/form_parts.h"
#include "app/picture_file.h"
#include "app/plot_window.h"
#include "app/program_start.h"
#include "app/unit1.h"
#include "data/file_replacement.h"
#include "data/in_out_error.h"
#include "model/advance_bodies.h"

using namespace sferion;

int main(int argc, char** argv) {
  bool withTable = false, withTrails = false, withLabels = false, withLeastSize = false, withPlots = false,
       withArrows = false, withOrbits = false, withTimeline = false;
  for (; argc > 1 && std::string(argv[1]).starts_with("--"); --argc, ++argv) {
    const std::string option = argv[1];
    withTable |= option == "--table";
    withTrails |= option == "--trails";
    withLabels |= option == "--labels";
    withLeastSize |= option == "--least-size";
    withPlots |= option == "--plots";
    withArrows |= option == "--arrows";
    withOrbits |= option == "--orbits";
    withTimeline |= option == "--timeline";
  }
  if (argc != 3 && argc != 5) {
    std::fprintf(stderr,
                 "usage: sferion-screenshot [--table] [--trails] [--labels] [--least-size] [--plots] [--arrows] "
                 "[--orbits] [--timeline] INPUT.nb OUT.png "
                 "[SLIDER STEPS]\n");
    return 2;
  }
  PrepareProgramStart();
  RemoveTemporariesOnSignals();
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
  FormPart<QAction>(form, "TrailsAction")->setChecked(withTrails);
  FormPart<QAction>(form, "LabelsAction")->setChecked(withLabels);
  FormPart<QAction>(form, "LeastSizeAction")->setChecked(withLeastSize);
  FormPart<QAction>(form, "ArrowsAction")->setChecked(withArrows);
  FormPart<QAction>(form, "OrbitsAction")->setChecked(withOrbits);
  if (argc == 5) {
    // The steps the window would take at that slider position, without the clock of a
    // real run: the slider where it would stand, the run paused there, and a trail point and
    // a plot sample every 400th of the run.
    const int slider = std::atoi(argv[3]);
    const int steps = std::atoi(argv[4]);
    const int stride = std::max(1, steps / 400);
    FormPart<QSlider>(form, "TrackBar1")->setValue(slider);
    form.PauseOrResume();
    for (int done = 0; done < steps && !form.Session().Run().Meeting(); done += stride)
      form.Advance(StepLength(slider), std::min(stride, steps - done));
  }
  if (withTable) form.Button1Click();
  if (withPlots) {
    form.move(10, 10);
    FormPart<QAction>(form, "PlotsAction")->setChecked(true);
    FormPart<TPlotWindow>(form, "Plots")
        ->setGeometry(QRect(form.frameGeometry().topRight() + QPoint(8, 0), QSize(560, 640)));
  }
  if (withTimeline) {
    form.move(10, 10);
    FormPart<QAction>(form, "TimelineAction")->setChecked(true);
    form.GoToStep(form.Session().Run().Steps() / 2);
  }
  QTest::qWait(300);
  // What the X server shows, as a person would see it.
  QRect shown = form.frameGeometry().adjusted(-20, -20, 20, 20);
  if (withPlots) shown = shown.united(FormPart<TPlotWindow>(form, "Plots")->frameGeometry().adjusted(-8, -8, 8, 8));
  if (withTimeline) shown = shown.united(FormPart<QWidget>(form, "Timeline")->frameGeometry().adjusted(-8, -8, 8, 8));
  const QPixmap picture = withTable || withPlots || withTimeline ? form.screen()->grabWindow(0).copy(shown)
                                                                 : form.screen()->grabWindow(form.winId());
  try {
    SavePicture(picture.toImage(), QString::fromLocal8Bit(argv[2]));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "sferion-screenshot: %s: %s\n", argv[2], PlainWords(error).c_str());
    return 1;
  }
  return 0;
}
