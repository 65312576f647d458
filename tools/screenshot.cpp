// Takes a picture of the main window with an initial-data file loaded and committed, for
// the README and for looking at the view by eye:
//   sferion-screenshot [--table] [--trails] [--labels] [--least-size] [--plots] [--arrows]
//                      [--orbits] [--timeline] [--details N] [--lang ru|en] INPUT.nb OUT.png [SLIDER STEPS]
// With --table the body table is open too, with --plots the plot window beside the main
// window, with --timeline the timeline under it, gone back to the run's middle step, and the
// picture is then the part of the screen that shows them; --trails,
// --labels, --least-size, --arrows and --orbits turn on the view's trails, names, least body
// size, velocity arrows and orbits; --details picks a body, whose details window shows too.
// Run it under an X server (xvfb-run -a -s "-screen 0 1280x1024x24" …).
#include <QAction>
#include <QScreen>
#include <QSignalBlocker>
#include <QSlider>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>

#include "app/application.h"
#include "app/form_parts.h"
#include "app/picture_file.h"
#include "app/plot_window.h"
#include "app/program_start.h"
#include "app/unit1.h"
#include "data/file_replacement.h"
#include "data/in_out_error.h"
#include "data/plain_text.h"
#include "model/advance_bodies.h"

using namespace sferion;

namespace {

constexpr const char* Usage =
    "usage: sferion-screenshot [--table] [--trails] [--labels] [--least-size] [--plots] [--arrows] [--orbits]\n"
    "                          [--timeline] [--details N] [--lang ru|en] INPUT.nb OUT.png [SLIDER STEPS]\n"
    "       sferion-screenshot --help\n"
    "Takes a picture of the main window with INPUT.nb committed, after STEPS steps at SLIDER.\n"
    "  --details N  pick body N (from 1), so that its details show beside the window\n"
    "  --lang L     the interface in Russian (ru, the default) or English (en)\n";

}  // namespace

int main(int argc, char** argv) {
  bool withTable = false, withTrails = false, withLabels = false, withLeastSize = false, withPlots = false,
       withArrows = false, withOrbits = false, withTimeline = false;
  int details = 0;  // the body picked, from 1; 0 for none
  QString language = "ru";
  for (; argc > 1 && std::string(argv[1]).starts_with("--"); --argc, ++argv) {
    const std::string option = argv[1];
    if (option == "--help") {
      std::fputs(Usage, stdout);
      return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
    }
    if (option == "--details" || option == "--lang") {
      if (argc < 3) break;  // the usage below says what is missing
      const std::string value = argv[2];
      --argc, ++argv;
      if (option == "--details")
        details = std::atoi(value.c_str());
      else
        language = QString::fromStdString(value);
      continue;
    }
    const bool known = option == "--table" || option == "--trails" || option == "--labels" ||
                       option == "--least-size" || option == "--plots" || option == "--arrows" ||
                       option == "--orbits" || option == "--timeline";
    if (!known) {
      std::fprintf(stderr, "sferion-screenshot: unknown option %s\n%s", EscapeControls(option).c_str(), Usage);
      return 2;
    }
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
    std::fputs(Usage, stderr);
    return 2;
  }
  PrepareProgramStart();
  RemoveTemporariesOnSignals();
  TApplication application(argc, argv);
  application.SetLanguage(language);
  TForm1 form;
  form.show();
  if (!QTest::qWaitForWindowExposed(&form)) return 1;
  try {
    form.LoadAndCommit(argv[1]);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "sferion-screenshot: %s: %s\n", EscapeControls(argv[1]).c_str(),
                 EscapeControls(error.what()).c_str());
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
  if (details > 0) {
    form.move(10, 10);
    QTest::qWait(100);
    const std::optional<QPointF> at = form.BodyOnScreen(static_cast<std::size_t>(details - 1));
    if (!at) {
      std::fprintf(stderr, "sferion-screenshot: body %d is not in the view\n", details);
      return 1;
    }
    QTest::mouseClick(FormPart<QWidget>(form, "Panel4"), Qt::LeftButton, {}, at->toPoint());
  }
  QTest::qWait(300);
  // What the X server shows, as a person would see it.
  QRect shown = form.frameGeometry().adjusted(-20, -20, 20, 20);
  if (withPlots) shown = shown.united(FormPart<TPlotWindow>(form, "Plots")->frameGeometry().adjusted(-8, -8, 8, 8));
  if (withTimeline) shown = shown.united(FormPart<QWidget>(form, "Timeline")->frameGeometry().adjusted(-8, -8, 8, 8));
  if (details > 0) shown = shown.united(FormPart<QWidget>(form, "BodyDetails")->frameGeometry().adjusted(-8, -8, 8, 8));
  const QPixmap picture = withTable || withPlots || withTimeline || details > 0
                              ? form.screen()->grabWindow(0).copy(shown)
                              : form.screen()->grabWindow(form.winId());
  try {
    SavePicture(picture.toImage(), QString::fromLocal8Bit(argv[2]));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "sferion-screenshot: %s: %s\n", EscapeControls(argv[2]).c_str(), PlainWords(error).c_str());
    return 1;
  }
  return 0;
}
