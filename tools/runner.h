// The headless runner: loads an initial-data file, advances it as the window would, and
// writes the final state, a trajectory table and a conservation report.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace sferion {

// Where and when the progress bar shows on the error stream: only where someone watches a
// terminal, and only once the run has lasted a while, so that a short run prints nothing.
struct TProgressOptions {
  bool ToTerminal = false;
  std::chrono::milliseconds Delay = std::chrono::seconds(1);
};

class TSession;

// A film of the run, as the view would show it from the file's observer: a frame of the start,
// then one after every StepsPerFrame steps, Frames in all.
struct TFilmOptions {
  std::string Path;  // .mp4 or .gif
  int Width = 640, Height = 480;
  int Fps = 25;
  unsigned long long Frames = 250;
  unsigned long long StepsPerFrame = 1;
  bool Trails = false, Labels = false, Arrows = false, Orbits = false;
};

// What draws and writes the frames. It needs OpenGL and Qt, which the runner does not: the
// program gives one (MakeViewFilm in tools/view_film.h); a runner without one makes no films.
// Each call throws a failure whose plain words (PlainWords) say why.
class TFilm {
 public:
  virtual ~TFilm() = default;
  virtual void AddFrame(const TSession& session) = 0;
  // All short of the name: the film whole and on the disk. No frame follows.
  virtual void Prepare() = 0;
  // The film takes its name; a film dropped before it leaves no file.
  virtual void Finish() = 0;
  // Whether Finish writes into the file itself rather than renaming (TFileReplacement's).
  virtual bool CommitsInPlace() const = 0;
};
using TFilmMaker = std::function<std::unique_ptr<TFilm>(const TFilmOptions& options)>;

// Called after an output has been committed when others follow it, for a test that sends the
// run a signal between two commits.
using TBetweenCommits = std::function<void()>;

// Exit status: 0 done, 1 bad input or a failed write (the report's included), 2 bad
// arguments, 3 a final state that is not all numbers (its outputs written all the same).
int RunSferion(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
               const TProgressOptions& progress = {}, const TFilmMaker& films = {},
               const TBetweenCommits& betweenCommits = {});

}  // namespace sferion
