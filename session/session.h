// What a run is, in one place: the bodies and the set they were committed as, the observer,
// how far the run has gone and whether it goes on, the plot series, the trails, the frame
// the view is drawn about, the names of the bodies and what the watch has to say. The
// window, the headless runner and the tools all drive a run through this, so that each runs
// it the same way; the window only shows it.
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/readout_text.h"
#include "model/advance_bodies.h"
#include "model/bodies.h"
#include "model/body_details.h"
#include "model/run.h"
#include "model/run_watch.h"
#include "model/series.h"
#include "session/run_history.h"
#include "view/reference_frame.h"
#include "view/trails.h"

namespace sferion {

// What one session operation changed, for whoever shows the run.
struct TChange {
  int Steps = 0;         // integration steps taken
  bool Met = false;      // the run stopped at a meeting during this operation
  bool Sampled = false;  // the plot series took a sample
  bool Started = false;  // the run, the series and the trails started afresh (commit, Home)
};

// Whether an advance offers the series a sample only when one is due, or at once.
enum class TSampling { WhenDue, Now };

// What a run does when bodies meet: stand at the last state whose values are all numbers,
// as the window shows it, or step on with values that are no longer numbers, as a table of
// every step records them.
enum class TAtMeeting { Stand, StepOn };

class TSession {
 public:
  // Steps per repaint to choose from with faster and slower.
  static constexpr std::array<int, 7> Speeds = {1, 2, 5, 10, 20, 50, 100};

  TSession();
  TSession(const TSession&) = delete;  // its series measures through it
  TSession& operator=(const TSession&) = delete;

  // A newly committed set: it becomes the bodies, and the run, the series and the trails
  // start from it. The names are decoded here, once. The one way a set gets into a run,
  // whether it comes from a file, the table, a tool or a test.
  TChange Commit(TAstrels bodies);
  // A file's set commits with the file's observer.
  TChange Commit(TObserver observer, TAstrels bodies);
  // Back to the set as last committed, with the run, the series and the trails afresh.
  TChange Home();
  // Forgets the trails and the samples, keeping the bodies and the run where they are.
  void ForgetHistory();

  // Steps of dt, StepsPerRepaint of them or `count`, stopping after a step at which bodies
  // met (and standing before it, unless told to step on). The series is offered the result
  // (when a sample is due, or at once, and always the values of a meeting, which end it),
  // and the trails record it when they are on.
  TChange Advance(float dt, TSampling sampling = TSampling::WhenDue);
  TChange Advance(float dt, int count, TSampling sampling = TSampling::WhenDue);

  // The bodies relative to the frame's origin, as the view draws them; worked out once per
  // change of the bodies or the frame.
  const TAstrels& Shown() const;
  void SetFrame(const TFrame& frame);  // trails start afresh: a trail is a path in its frame
  const TFrame& Frame() const { return frame_; }

  // The body picked in the view, by its index; nothing for none (or for an index the bodies
  // do not have). A commit keeps it while the set has a body of that index and name; Home
  // brings the same bodies back, and keeps it.
  void Select(std::optional<std::size_t> index);
  const std::optional<std::size_t>& Selected() const { return selected_; }
  // The picked body as the run stands, its place and velocity in the view's frame.
  std::optional<TBodyDetails> SelectedDetails() const;

  // The bodies' names in UTF-8, decoded from the committed set.
  const std::vector<std::string>& Names() const { return names_; }

  // Where the view stands and looks from; a file brings one, the observer edits and the
  // mouse move it.
  const TObserver& Observer() const { return observer_; }
  void SetObserver(const TObserver& observer) { observer_ = observer; }

  // The run's control. The step slider's position gives the step length (zero: none); moving
  // it runs the run, or stops it at zero. A run that is running takes StepsPerRepaint steps
  // a pass (Go) until bodies meet; paused, it takes single steps (StepOnce).
  void SetSlider(int position);
  int Slider() const { return slider_; }
  float StepLength() const { return sferion::StepLength(slider_); }
  // Whether the run may be set going or stepped: a step length, bodies, and no meeting.
  bool CanGo() const;
  // Running or paused, as the user last set it; a run whose bodies met stands either way.
  bool Running() const { return running_; }
  bool Moving() const { return running_ && !run_.Meeting(); }  // running, and not standing
  void Pause() { running_ = false; }
  void PauseOrResume();  // a run that cannot go stays paused
  // One pass of a running run: StepsPerRepaint steps, unless paused or standing at a meeting.
  // With the Radau method a pass works for about PassBudget at most (and a step of the
  // method's own), so that whoever calls it is never held long, whatever the bodies, the
  // step and the speed. A pass whose time runs out lands nothing: it leaves the advance under
  // way (Run().Underway()), the bodies where they were, its end brought back to the first
  // whole step of dt past where it stopped, and the passes after it go on to that end.
  // Every landing is the one Advance gives for that many steps from the last.
  TChange Go();
  static constexpr std::chrono::milliseconds PassBudget{30};
  // Another bound for the passes (a test's: zero, and each pass takes one step of the method).
  void SetPassBudget(std::chrono::nanoseconds budget) { passBudget_ = budget; }
  // One step, sampled at once, while paused and the run can go; nothing otherwise.
  TChange StepOnce();
  // The step length can be chosen once a set of more than one body is committed.
  bool StepChoosable() const { return run_.Committed().size() > 1; }

  int StepsPerRepaint() const { return stepsPerRepaint_; }
  // One speed faster (+1) or slower (−1), within Speeds.
  void ChangeSpeed(int direction);

  // Steps taken per second of wall time between the last two measures; the run starting
  // afresh starts the count afresh.
  void MeasureRate();
  double StepsPerSecond() const { return stepsPerSecond_; }
  // The Radau method's own steps per second of wall time, between the same two measures.
  double InternalStepsPerSecond() const { return internalStepsPerSecond_; }
  unsigned long long StepsTaken() const { return stepsTaken_; }  // every step of every run, for the curious

  // What the watch has to say as lines of text, loudest first: the energy error past a
  // threshold and, while the design's step keeps the state in single precision and the drift
  // is watched, the bodies that its roundings have moved far for their orbits. The window
  // shows them, the runner prints them.
  // `named`: the bodies a line names before it counts the rest.
  std::vector<TAlert> Alerts(const TReadoutWords& words, const TNumberStyle& numbers,
                             std::size_t named = NamedInALine) const;
  // Why the run stands, naming the bodies; empty while it does not.
  std::string MeetingLine(const TReadoutWords& words, const TNumberStyle& numbers) const;

  bool TrailsOn() const { return trailsOn_; }
  void SetTrailsOn(bool on);  // trails start afresh either way
  void SetTrailLength(std::size_t points);

  // The pair whose distance the series follows from where the run stands; the energy and
  // momentum history is kept.
  TChange SetPair(std::size_t first, std::size_t second);
  // The precision the run keeps its state in, from the next step on.
  void SetPrecision(TPrecision precision);
  TPrecision Precision() const { return run_.Precision(); }
  // How the run advances, from the next step on, which starts from the bodies as they are.
  // Another method starts the run's history afresh from there.
  void SetMethod(TMethod method);
  TMethod Method() const { return run_.Method(); }
  // Whether single precision's steps take a shadow run beside them, for the watch to say
  // how far the roundings have moved each body (off: nothing computed). Off until set.
  void SetDriftWatched(bool watched) { run_.SetDriftWatched(watched); }
  bool DriftWatched() const { return run_.DriftWatched(); }

  // The run's history: from the commit (or Home, or the last change of method) to the last
  // step taken, every step within reach (see TRunHistory). Its checkpoints hold at most the
  // budget's bytes; a budget of nothing keeps no history.
  const TRunHistory& History() const { return history_; }
  void SetHistoryBudget(std::size_t bytes);
  // The run paused and shown at a step of its history (kept within it), bit for bit as it was
  // then: the records, the extended state, the method's state, the watch; the trails made
  // anew for the span they show, the series up to that step. The history stays whole until
  // the run goes on from an earlier step: then what came after that step is forgotten and
  // recorded anew. The precision is the run's at that step.
  // Going on from an earlier step (Advance, Go, StepOnce) says the series sampled: it lost the
  // samples after that step.
  TChange GoToStep(unsigned long long step);
  // An earlier step than the history's last is shown.
  bool Browsing() const { return tip_.has_value(); }

  // Measures the run as it stands, from its extended state when it keeps one, and shows
  // the measure to the watch. The readout, the watch and the series share one measure of
  // a state: a state measured already is not measured again.
  Conservation Look();
  // Offers the series the run as it stands, unless its last sample is of this step already.
  // The window samples so at the readout's clock instead of in its idle passes, so that the
  // readout and the plots look at the same states and measure each once.
  TChange SampleNow();
  unsigned long long Measures() const { return measured_.Measures(); }  // for the curious and the tests
  const TRunWatch& Watch() const { return watch_; }

  void SetAtMeeting(TAtMeeting atMeeting) { atMeeting_ = atMeeting; }
  // How often an advance offers the series a sample of its own accord: at most once per
  // interval of wall time (zero: at every advance), or never.
  void SetSampleInterval(std::optional<std::chrono::milliseconds> interval) { sampleInterval_ = interval; }

  // The whole of the session as it stands, kept aside and put back exactly: what a detour
  // (a film recorded from where the run stands) takes the run through is then undone, the
  // bodies, the run's counts and time, the series, the trails, the frame, the observer, the
  // selection and the run's control alike.
  // The history stands aside meanwhile: what the detour steps is neither recorded nor lets go
  // of the steps recorded after the one shown.
  class TKept;
  TKept Keep();
  void Restore(const TKept& kept);

  const TAstrels& Bodies() const { return bodies_; }
  const TAstrels& Committed() const { return run_.Committed(); }
  const TRun& Run() const { return run_; }
  // The series up to the step shown.
  const TSeries& Series() const { return seriesCut_ ? seriesShown_ : series_; }
  const TTrails& Trails() const { return trails_; }

 private:
  void StartSeries();
  void Started();
  bool Sample(TSampling sampling);
  void StartHistory();
  // Going on from an earlier step: what the history held after it is forgotten.
  void Settle();
  // Where an advance started, for the history.
  struct TAdvanceStart {
    unsigned long long Steps = 0;
    long double Time = 0;
    TPrecision Precision = TPrecision::Single;
  };
  TChange Advanced(int steps, const TAdvanceStart& start, float dt, int count, bool metBefore, bool settled,
                   TSampling sampling);

  TAstrels bodies_;
  TObserver observer_;
  TRun run_;
  TSeries series_;
  TTrails trails_;
  TRunWatch watch_;
  TRunHistory history_;
  bool historyKept_ = true;
  std::optional<TRunState> tip_;  // the run at its history's end, while an earlier step is shown
  bool tipResetPending_ = false;
  TSeries seriesShown_;  // the series up to that step, while it is shown
  bool seriesCut_ = false;
  TLastMeasure measured_;
  bool trailsOn_ = false;
  TAtMeeting atMeeting_ = TAtMeeting::Stand;
  TFrame frame_;
  mutable TAstrels shown_;  // the bodies relative to the frame, when it is not the world's
  mutable bool shownValid_ = false;
  std::vector<std::string> names_;
  std::optional<std::size_t> selected_;
  int stepsPerRepaint_ = 1;
  int slider_ = 0;
  bool running_ = false;
  unsigned long long stepsTaken_ = 0;
  unsigned long long rateSteps_ = 0;
  double stepsPerSecond_ = 0;
  unsigned long long rateInternalSteps_ = 0;
  double internalStepsPerSecond_ = 0;
  std::chrono::steady_clock::time_point rateFrom_ = std::chrono::steady_clock::now();
  std::optional<std::chrono::milliseconds> sampleInterval_ = std::chrono::milliseconds(250);
  std::chrono::steady_clock::time_point lastSample_;
  std::chrono::nanoseconds passBudget_ = PassBudget;
  bool detour_ = false;  // between Keep and Restore
};

// Every member of the session but its series' way of measuring, which is the session's own.
class TSession::TKept {
 private:
  friend class TSession;
  TAstrels bodies_;
  TObserver observer_;
  TRun run_;
  TSeries series_;
  TTrails trails_;
  TRunWatch watch_;
  TLastMeasure measured_;
  bool trailsOn_ = false;
  TAtMeeting atMeeting_ = TAtMeeting::Stand;
  TFrame frame_;
  std::vector<std::string> names_;
  std::optional<std::size_t> selected_;
  int stepsPerRepaint_ = 1;
  int slider_ = 0;
  bool running_ = false;
  unsigned long long stepsTaken_ = 0;
  unsigned long long rateSteps_ = 0;
  double stepsPerSecond_ = 0;
  unsigned long long rateInternalSteps_ = 0;
  double internalStepsPerSecond_ = 0;
  std::chrono::steady_clock::time_point rateFrom_;
  std::optional<std::chrono::milliseconds> sampleInterval_;
  std::chrono::steady_clock::time_point lastSample_;
  std::optional<TRunState> tip_;
  bool tipResetPending_ = false;
  TSeries seriesShown_;
  bool seriesCut_ = false;
};

}  // namespace sferion
