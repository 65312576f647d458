#include "tools/runner.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iomanip>
#include <limits>
#include <optional>
#include <sstream>

#include "data/digest.h"
#include "data/file_replacement.h"
#include "data/initial_data_file.h"
#include "data/load_save.h"
#include "data/memory_room.h"
#include "data/plain_text.h"
#include "data/readout_text.h"
#include "data/series_csv.h"
#include "data/video_file.h"
#include "data/video_plan.h"
#include "model/advance_bodies.h"
#include "model/body_name.h"
#include "model/conservation.h"
#include "model/fp_environment.h"
#include "model/step_variants.h"
#include "session/session.h"
#include "sferion_version.h"
#include "view/view_fitting.h"

namespace sferion {

namespace fs = std::filesystem;

namespace {

constexpr const char* Usage =
    "usage: sferion-run [--slider K] [--steps N] [--out OUT.nb] [--csv FILE] [--series FILE] [--every N]\n"
    "                   [--precision single|extended] [--method design|radau] [--report]\n"
    "                   [--video FILM.mp4|FILM.gif [--fps N] [--size WxH] [--duration SECONDS]\n"
    "                    [--steps-per-frame K] [--trails] [--labels] [--arrows] [--orbits]] INPUT.nb\n"
    "  --slider K   time-step slider position 1..100; each step is 6 x K seconds (default 1)\n"
    "  --steps N    number of steps (default 1)\n"
    "  --precision P  keep the state between steps in single precision, as the records store it\n"
    "               (single, the default), or in extended precision (extended)\n"
    "  --method M   advance by the program's own step (design, the default), or by the\n"
    "               15th-order Gauss-Radau method (radau), which keeps its state in extended\n"
    "               precision, takes as many steps of its own as its tolerance of 1e-9 needs and\n"
    "               lands exactly on every time it writes and on the end, so that the step only\n"
    "               sets those times\n"
    "  --out FILE   write the final state as an initial-data file with the input's observer\n"
    "  --csv FILE   write every body's position and velocity after every step (step 0: the start);\n"
    "               in extended precision with all the digits of the extended state\n"
    "  --series FILE  write the energy error, momentum change, centre-of-mass drift and the\n"
    "               distance of the first two bodies in the file (step 0: the start), as the\n"
    "               window's plots show them\n"
    "  --every N    with --csv and --series, only every Nth step (and the last)\n"
    "  --report     print energy, momentum and centre of mass at start and end, a SHA-256 of\n"
    "               the final records, and warnings: an energy error past 1e-4 or 1e-2, and\n"
    "               in single precision the bodies its roundings have moved by 1e-4 of their\n"
    "               distance to their primary or more, measured against the same steps taken\n"
    "               beside them in extended precision (which a report costs)\n"
    "  --video FILE make a film of the run as the window's view shows it from the file's\n"
    "               observer, with no window and no display: an MP4 (H.264) or an animated GIF,\n"
    "               by the name's extension; the run then takes as many steps as the film shows\n"
    "  --fps N      frames per second, 1..120, a GIF's 1..50 (default 25)\n"
    "  --size WxH   the frame size in pixels, up to 8192 each; an MP4's even (default 640x480)\n"
    "  --duration SECONDS  the film's length (default 10): fps x duration frames, the first\n"
    "               the start\n"
    "  --steps-per-frame K  steps of the slider's length from one frame to the next, 1 to\n"
    "               2147483647 (default 1)\n"
    "  --trails, --labels, --arrows, --orbits  draw the trails, the names, the velocity arrows,\n"
    "               the osculating orbits, as the window's T, L, V and O keys do\n"
    "  --help       print this and exit\n"
    "  --version    print the version and exit\n"
    "A film's speed: it shows fps x duration frames, each K steps of 6 x slider seconds after\n"
    "the last, so a second of film is fps x K x 6 x slider seconds of the run. The defaults\n"
    "(25 frames a second, K 1, slider 1) show 150 s of the run a second, in which a planet\n"
    "moves by less than a pixel; a year of the solar system in 10 s at 25 frames a second takes\n"
    "--slider 100 --steps-per-frame 210. A film in which no body moves a pixel is warned of.\n"
    "The CSV's index column counts the bodies from 0, in the file's order.\n"
    "Outputs are written only when the whole run succeeds, its report printed included.\n"
    "Exit status: 0 done; 1 bad input or a failed write; 2 bad arguments; 3 the final state\n"
    "holds values that are not numbers (bodies met, a body went beyond single precision's\n"
    "range, or a value in the file was not a number), its outputs written all the same.\n";

// An hour of film is more than any lesson shows.
constexpr int MaxFilmSeconds = 3600;

struct Options {
  int Slider = 1;
  std::optional<TFilmOptions> Film;
  bool StepsGiven = false;
  std::vector<std::string> FilmOnly;  // film options given, which need --video
  unsigned long long Steps = 1;
  std::string Input, Out, Csv, Series;
  unsigned long long Every = 1;
  bool Report = false;
  TPrecision Precision = TPrecision::Single;
  TMethod Method = TMethod::Design;
  bool Help = false;
  bool Version = false;
};

// Whether two names lead to one file, existing or about to be created.
bool SameFile(const std::string& a, const std::string& b) {
  std::error_code error;
  if (fs::equivalent(a, b, error)) return true;
  const fs::path left = fs::weakly_canonical(fs::absolute(a), error);
  if (error) return false;
  const fs::path right = fs::weakly_canonical(fs::absolute(b), error);
  return !error && left == right;
}

template <typename Number>
std::optional<Number> ParseWhole(const std::string& text) {
  Number value{};
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
  return value;
}

// The options, or the reason they make no sense.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& problem) {
  Options options;
  TFilmOptions film;  // gathered in any order, a film only with --video
  double duration = 10;
  for (std::size_t k = 0; k < args.size(); ++k) {
    const std::string& arg = args[k];
    auto value = [&]() -> const std::string* {
      if (k + 1 < args.size()) return &args[++k];
      problem = arg + " needs a value";
      return nullptr;
    };
    // A whole number from `low` to `high` after the option, or the reason there is none.
    auto whole = [&](unsigned long long low, unsigned long long high,
                     const std::string& range) -> std::optional<unsigned long long> {
      const std::string* text = value();
      if (!text) return std::nullopt;
      const auto number = ParseWhole<unsigned long long>(*text);
      if (!number || *number < low || *number > high) {
        problem = arg + " takes a whole number" + range + ", not '" + *text + "'";
        return std::nullopt;
      }
      return number;
    };
    if (arg == "--slider") {
      const auto slider = whole(1, 100, " from 1 to 100");
      if (!slider) return std::nullopt;
      options.Slider = static_cast<int>(*slider);
    } else if (arg == "--steps") {
      const auto steps = whole(0, ~0ull, "");
      if (!steps) return std::nullopt;
      options.Steps = *steps;
      options.StepsGiven = true;
    } else if (arg == "--every") {
      const auto every = whole(1, ~0ull, " from 1");
      if (!every) return std::nullopt;
      options.Every = *every;
    } else if (arg == "--out" || arg == "--csv" || arg == "--series") {
      const std::string* text = value();
      if (!text) return std::nullopt;
      // An empty name would pass for no output at all, and the run would write nothing.
      if (text->empty()) {
        problem = arg + " needs a file name";
        return std::nullopt;
      }
      (arg == "--out" ? options.Out : arg == "--csv" ? options.Csv : options.Series) = *text;
    } else if (arg == "--precision") {
      const std::string* text = value();
      if (!text) return std::nullopt;
      if (*text == PrecisionName(TPrecision::Single)) {
        options.Precision = TPrecision::Single;
      } else if (*text == PrecisionName(TPrecision::Extended)) {
        options.Precision = TPrecision::Extended;
      } else {
        problem = "--precision takes single or extended, not '" + *text + "'";
        return std::nullopt;
      }
    } else if (arg == "--method") {
      const std::string* text = value();
      if (!text) return std::nullopt;
      if (*text == MethodName(TMethod::Design)) {
        options.Method = TMethod::Design;
      } else if (*text == MethodName(TMethod::Radau)) {
        options.Method = TMethod::Radau;
      } else {
        problem = "--method takes design or radau, not '" + *text + "'";
        return std::nullopt;
      }
    } else if (arg == "--video") {
      const std::string* text = value();
      if (!text) return std::nullopt;
      if (!VideoKindOfPath(*text)) {
        problem = "--video takes a file named .mp4 or .gif, not '" + *text + "'";
        return std::nullopt;
      }
      film.Path = *text;
      options.Film = film;
    } else if (arg == "--fps") {
      const auto fps = whole(1, 120, " from 1 to 120");
      if (!fps) return std::nullopt;
      film.Fps = static_cast<int>(*fps);
      options.FilmOnly.push_back(arg);
    } else if (arg == "--size") {
      const std::string* text = value();
      if (!text) return std::nullopt;
      const std::size_t by = text->find('x');
      const auto width = by == std::string::npos ? std::nullopt : ParseWhole<int>(text->substr(0, by));
      const auto height = by == std::string::npos ? std::nullopt : ParseWhole<int>(text->substr(by + 1));
      if (!width || !height || *width < 1 || *height < 1 || *width > MaxVideoSide || *height > MaxVideoSide) {
        problem = "--size takes WIDTHxHEIGHT in pixels, each from 1 to " + std::to_string(MaxVideoSide) + ", not '" +
                  *text + "'";
        return std::nullopt;
      }
      film.Width = *width;
      film.Height = *height;
      options.FilmOnly.push_back(arg);
    } else if (arg == "--duration") {
      const std::string* text = value();
      if (!text) return std::nullopt;
      const auto seconds = ParseWhole<double>(*text);
      if (!seconds || !(*seconds > 0) || !(*seconds <= MaxFilmSeconds)) {
        problem = "--duration takes the film's length in seconds, more than 0 and at most " +
                  std::to_string(MaxFilmSeconds) + ", not '" + *text + "'";
        return std::nullopt;
      }
      duration = *seconds;
      options.FilmOnly.push_back(arg);
    } else if (arg == "--steps-per-frame") {
      const auto steps =
          whole(1, std::numeric_limits<int>::max(), " from 1 to " + std::to_string(std::numeric_limits<int>::max()));
      if (!steps) return std::nullopt;
      film.StepsPerFrame = *steps;
      options.FilmOnly.push_back(arg);
    } else if (arg == "--trails" || arg == "--labels" || arg == "--arrows" || arg == "--orbits") {
      (arg == "--trails"   ? film.Trails
       : arg == "--labels" ? film.Labels
       : arg == "--arrows" ? film.Arrows
                           : film.Orbits) = true;
      options.FilmOnly.push_back(arg);
    } else if (arg == "--report") {
      options.Report = true;
    } else if (arg == "--help") {
      options.Help = true;
      return options;
    } else if (arg == "--version") {
      options.Version = true;
      return options;
    } else if (arg.starts_with("-") && arg != "-") {
      problem = "unknown option " + arg;
      return std::nullopt;
    } else if (options.Input.empty()) {
      options.Input = arg;
    } else {
      problem = "only one input file, not also '" + arg + "'";
      return std::nullopt;
    }
  }
  if (options.Input.empty()) {
    problem = "no input file";
    return std::nullopt;
  }
  if (!options.Film && !options.FilmOnly.empty()) {
    problem = options.FilmOnly.front() + " goes with --video";
    return std::nullopt;
  }
  if (options.Film) {
    const std::string path = options.Film->Path;
    *options.Film = film;
    options.Film->Path = path;
    const TVideoKind kind = *VideoKindOfPath(path);
    if (VideoSide(kind, film.Width) != film.Width || VideoSide(kind, film.Height) != film.Height) {
      problem =
          "an MP4's width and height are even, not " + std::to_string(film.Width) + "x" + std::to_string(film.Height);
      return std::nullopt;
    }
    if (film.Fps > MaxVideoFps(kind)) {
      problem = "a GIF shows at most " + std::to_string(MaxVideoFps(kind)) + " frames per second, not " +
                std::to_string(film.Fps);
      return std::nullopt;
    }
    const double frames = std::round(film.Fps * duration);
    if (frames < 1) {
      std::ostringstream text;
      text << "a film of " << duration << " s at " << film.Fps << " frames per second has no frame";
      problem = text.str();
      return std::nullopt;
    }
    options.Film->Frames = static_cast<unsigned long long>(frames);
    if (options.StepsGiven) {
      problem = "--steps goes without --video: the film's frames set the steps";
      return std::nullopt;
    }
    // The first frame is the start; each one after it K steps further.
    options.Steps = (options.Film->Frames - 1) * options.Film->StepsPerFrame;
  }
  std::vector<const std::string*> outputs = {&options.Out, &options.Csv, &options.Series};
  if (options.Film) outputs.push_back(&options.Film->Path);
  for (const std::string* output : outputs) {
    if (!output->empty() && SameFile(*output, options.Input)) {
      problem = "an output would overwrite the input '" + options.Input + "'";
      return std::nullopt;
    }
    for (const std::string* other : outputs)
      if (other < output && !other->empty() && !output->empty() && SameFile(*other, *output)) {
        problem = "two outputs name the same file '" + *output + "'";
        return std::nullopt;
      }
  }
  return options;
}

std::string Shortest(float value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// A table, kept from the target until the whole run has succeeded.
class TextOutput {
 public:
  TextOutput(const std::string& target, std::string header) : file_(target), text_(std::move(header)) {}
  void Add(const std::string& text) {
    text_ += text;
    if (text_.size() >= 1 << 20) Flush();
  }
  void Flush() {
    file_.Write(text_.data(), text_.size());
    text_.clear();
  }
  TFileReplacement& File() { return file_; }

 private:
  TFileReplacement file_;
  std::string text_;
};

// The shortest text that reads back as the same extended value.
std::string Shortest(long double value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// Every body's place and speed: the records', or the extended state's while the run keeps one.
std::string TrajectoryRows(unsigned long long step, double time, const TAstrels& bodies, const TPhases* phases) {
  std::string rows;
  for (std::size_t k = 0; k < bodies.size(); ++k) {
    const TAstrel& b = bodies[k];
    rows += std::to_string(step) + ',' + Shortest(static_cast<float>(time)) + ',' + std::to_string(k) + ',' +
            CsvField(DecodeName(b.Name)) + ',';
    if (phases) {
      const TPhase& s = (*phases)[k];
      rows += Shortest(s.P[0]) + ',' + Shortest(s.P[1]) + ',' + Shortest(s.P[2]) + ',' + Shortest(s.V[0]) + ',' +
              Shortest(s.V[1]) + ',' + Shortest(s.V[2]) + '\n';
    } else {
      rows += Shortest(b.P.X) + ',' + Shortest(b.P.Y) + ',' + Shortest(b.P.Z) + ',' + Shortest(b.V.X) + ',' +
              Shortest(b.V.Y) + ',' + Shortest(b.V.Z) + '\n';
    }
  }
  return rows;
}

// The readout's warnings in the runner's language.
TReadoutWords EnglishWords() {
  TReadoutWords words;
  words.Units = {"s", "min", "h", "days", "years"};
  words.EnergyAmber = "|dE/E0| > %1 since t = %2, when \"%3\" and \"%4\" came within %5 m: %6";
  words.EnergyRed = "|dE/E0| > %1 since t = %2, when \"%3\" and \"%4\" came within %5 m: the result is unreliable, %6";
  words.Drift = "rounding to single precision: %1; %2";
  words.DriftLost = "rounding to single precision, position lost: %1; %2";
  words.Drifted = "\"%1\" ~ %2";
  words.Lengths = {"m", "km", "thousand km", "million km", "billion km"};
  words.MoreBodies = "and %1 more";
  words.SmallerStep = "take a smaller step";
  words.ExtendedOrLonger = "use --precision extended or a longer step";
  words.ExtendedPrecision = "use --precision extended";
  words.Met = "bodies \"%1\" and \"%2\" met at step %3: the values from there on are not numbers";
  words.Overflow = "body \"%1\" went beyond the range of single precision (3.4e38 m) at step %3";
  words.NotANumber = "the %2 of body \"%1\" in the file is not a number";
  words.Quantities = {"position", "velocity", "mass"};
  return words;
}

// A bar on standard error, as TProgressOptions says.
class ProgressBar {
 public:
  ProgressBar(std::ostream& err, const TProgressOptions& options, unsigned long long total)
      : err_(err), options_(options), total_(total), start_(std::chrono::steady_clock::now()) {}
  void Update(unsigned long long done) {
    if (!options_.ToTerminal) return;
    if (last_ < 0 && std::chrono::steady_clock::now() - start_ < options_.Delay) return;
    const int percent = static_cast<int>(done * 100 / total_);
    if (percent == last_) return;
    last_ = percent;
    const int filled = percent * 40 / 100;
    err_ << "\r[" << std::string(filled, '#') << std::string(40 - filled, ' ') << "] " << std::setw(3) << percent << "%"
         << std::flush;
    if (done == total_) err_ << '\n';
  }

 private:
  std::ostream& err_;
  TProgressOptions options_;
  unsigned long long total_;
  std::chrono::steady_clock::time_point start_;
  int last_ = -1;
};

// A measure of the report: a number that is not one is "nan", whatever its sign bit.
std::string Measured(long double value, int digits) {
  if (std::isnan(value)) return "nan";
  std::ostringstream text;
  text << std::setprecision(digits) << static_cast<double>(value);
  return text.str();
}

// What a set without mass lacks: a centre, and an energy to measure a drift against.
constexpr const char* NoMass = "undefined (no mass)";

void PrintReport(std::ostream& out, const Conservation& start, const Conservation& end, const TAstrels& bodies,
                 unsigned long long steps, float dt, const TRun& run) {
  long double mass = 0;
  for (const TAstrel& body : bodies) mass += body.M;
  const bool massless = mass == 0;
  auto vector = [](const long double(&v)[3]) {
    return "(" + Measured(v[0], 9) + ", " + Measured(v[1], 9) + ", " + Measured(v[2], 9) + ")";
  };
  out << std::setprecision(12);
  out << bodies.size() << (bodies.size() == 1 ? " body, " : " bodies, ") << steps
      << (steps == 1 ? " step of " : " steps of ") << dt << " s (" << static_cast<double>(steps) * dt << " s)\n";
  out << "method:                  " << MethodName(run.Method());
  if (run.Method() == TMethod::Radau)
    out << ", " << run.InternalSteps() << (run.InternalSteps() == 1 ? " internal step" : " internal steps");
  out << "\n";
  // The method keeps its state in extended precision whatever the design's step would.
  out << "precision:               "
      << PrecisionName(run.Method() == TMethod::Radau ? TPrecision::Extended : run.Precision()) << "\n";
  out << "total energy, J:         start " << Measured(start.Total(), 12) << "  end " << Measured(end.Total(), 12)
      << "\n";
  out << "momentum, kg m/s:        start " << vector(start.Momentum) << "  end " << vector(end.Momentum) << "\n";
  if (massless)
    out << "centre of mass, m:       " << NoMass << "\n";
  else
    out << "centre of mass, m:       start " << vector(start.CentreOfMass) << "  end " << vector(end.CentreOfMass)
        << "\n";
  out << "relative energy drift:   ";
  if (massless)
    out << NoMass;
  else if (start.Total() == 0)
    out << "undefined (no energy at the start)";
  else
    out << Measured(RelativeEnergyChange(start, end), 3);
  out << "\n";
}

// Why the final state is not all numbers (infinities count as not numbers, as for a
// meeting), in the readout's words; nothing when every value is a number. A mass or a
// radius that is not a number is named first, since a meeting it causes at once names
// the closest pair, which is not the cause; a value that was not a number from the start,
// in a run of no steps, has no meeting to tell.
std::optional<std::string> NotNumbers(TSession& session, const std::optional<TMeeting>& met) {
  const std::vector<std::string>& names = session.Names();
  auto name = [&](std::size_t k) { return k < names.size() ? names[k] : std::to_string(k + 1); };
  const TAstrels& bodies = session.Bodies();
  auto firstBody = [&](auto&& isNumber) -> std::optional<std::size_t> {
    for (std::size_t k = 0; k < bodies.size(); ++k)
      if (!isNumber(bodies[k])) return k;
    return std::nullopt;
  };
  const auto broken = firstBody([](const TAstrel& b) { return AllFinite(b); });
  const auto massOrRadius = firstBody([](const TAstrel& b) { return std::isfinite(b.M) && std::isfinite(b.R); });
  if (!broken && !massOrRadius) return std::nullopt;
  if (massOrRadius) return "body \"" + name(*massOrRadius) + "\" has a mass or a radius that is not a number";
  if (met) return MeetingText(*met, name(met->First), name(met->Second), PlainNumbers, EnglishWords());
  // No step met: the values were not numbers in the file (a run of no steps), or the
  // Radau method's state, which has the extended range, went beyond the records'.
  const TMeeting why = WhyNotNumbers(session.Run().Committed(), 0);
  if (why.Cause == TStopCause::NotANumber)
    return MeetingText(why, name(why.First), name(why.Second), PlainNumbers, EnglishWords());
  return "body \"" + name(*broken) + "\" went beyond the range of single precision (3.4e38 m)";
}

// How far a film shows its bodies move: the most any body's centre strays, in the film's
// pixels, from where the first frame put it. A body that comes into sight or leaves it has
// moved as far as can be.
class TFilmMotion {
 public:
  TFilmMotion(int width, int height) : width_(width), height_(height) {}
  void Frame(const TSession& session) {
    const ViewProjection projection = FitProjection(session.Shown(), session.Observer(), width_, height_);
    const auto centres = ProjectedCentres(session.Shown(), session.Observer(), projection);
    if (!first_) {
      first_ = centres;
      return;
    }
    for (std::size_t k = 0; k < centres.size() && k < first_->size(); ++k) {
      const auto &now = centres[k], &then = (*first_)[k];
      const double moved = now.has_value() != then.has_value() ? std::numeric_limits<double>::infinity()
                           : now ? std::hypot((*now)[0] - (*then)[0], (*now)[1] - (*then)[1])
                                 : 0;
      if (moved > most_) most_ = moved;
    }
  }
  double Most() const { return most_; }

 private:
  int width_, height_;
  std::optional<std::vector<std::optional<std::array<double, 2>>>> first_;
  double most_ = 0;
};

// A film in which nothing moves: the run's time a frame is too short for its bodies.
std::string StillFilmWarning(double mostPixels, const TFilmOptions& film, int slider) {
  std::ostringstream text;
  text << std::setprecision(2) << "no body moves as much as a pixel in the whole film (at most " << mostPixels
       << " pixels): each frame is " << film.StepsPerFrame << " step" << (film.StepsPerFrame == 1 ? "" : "s")
       << " of 6 x " << slider << " s, "
       << FormatDuration(static_cast<long double>(film.StepsPerFrame) * StepLength(slider), PlainNumbers,
                         EnglishWords())
       << " of the run; give a frame more with --slider (up to 100) and --steps-per-frame";
  return text.str();
}

// What the standard output could not take is a failure of the run, found when the output is
// flushed as a file is closed: a full disk, a closed output, a reader gone.
int FlushOutput(std::ostream& out, std::ostream& err, int status) {
  errno = 0;
  out.flush();
  if (out) return status;
  const int error = errno;
  err << "sferion-run: standard output: " << (error != 0 ? SystemErrorWords(error, "") : "write failed") << "\n";
  return 1;
}

// Decimal gigabytes to a tenth, as the system monitors show them.
std::string Gigabytes(std::uint64_t bytes) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f GB", static_cast<double>(bytes) / 1e9);
  return text;
}

std::string FilmMemoryWords(const TFilmOptions& film, const TFilmMemoryShort& lack) {
  return "a film of " + std::to_string(film.Width) + "x" + std::to_string(film.Height) + " needs about " +
         Gigabytes(lack.Need) +
         (lack.AddressSpace ? " of address space, and the process's limit leaves it " + Gigabytes(lack.Room)
                            : " of memory, and " + Gigabytes(lack.Room) + " is free") +
         ": make it smaller";
}

}  // namespace

int RunSferion(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
               const TProgressOptions& progress, const TFilmMaker& films, const TBetweenCommits& betweenCommits) {
  SetFloatingPointEnvironment();
  std::string problem;
  const std::optional<Options> options = ParseOptions(arguments, problem);
  if (!options) {
    err << "sferion-run: " << EscapeControls(problem) << "\n" << Usage;
    return 2;
  }
  if (options->Help) {
    out << Usage;
    return FlushOutput(out, err, 0);
  }
  if (options->Version) {
    out << "sferion-run " << SFERION_VERSION << "\n";
    return FlushOutput(out, err, 0);
  }
  // A film the memory cannot hold is refused before anything is drawn, not met half way by
  // a failed allocation.
  if (options->Film) {
    const TFilmOptions& film = *options->Film;
    const TFilmMemory need = FilmMemory(*VideoKindOfPath(film.Path), film.Width, film.Height, FilmEncoderThreads());
    if (const std::optional<TFilmMemoryShort> lack = FilmMemoryShort(need, MemoryRoom())) {
      err << "sferion-run: " << FilmMemoryWords(film, *lack) << "\n";
      return 2;
    }
  }
  std::string file = options->Input;  // the file that a failure concerns
  try {
    const InitialData data = LoadInitialData(options->Input);
    // The run goes as the window's does, step by step; the series is written here at every
    // recorded step rather than sampled by the clock.
    TSession session;
    // A run that only goes forward: no history to go back in.
    session.SetHistoryBudget(0);
    session.SetSampleInterval(std::nullopt);
    session.SetAtMeeting(TAtMeeting::StepOn);
    session.Commit(data.Observer, data.Bodies);
    session.SetPrecision(options->Precision);
    session.SetMethod(options->Method);
    // Only the report tells of the drift, so only a run that reports pays for its shadow.
    session.SetDriftWatched(options->Report);
    // A run of no steps has no step whose coarsening the report could warn of.
    if (options->Steps > 0) session.SetSlider(options->Slider);
    const float dt = StepLength(options->Slider);
    std::optional<Conservation> start;
    if (options->Report) start = session.Run().AtCommit();

    // Every output is prepared before the run, so that one that cannot be written is known
    // at once, and committed only after it.
    std::optional<TFileReplacement> finalState;
    if (!options->Out.empty()) {
      file = options->Out;
      finalState.emplace(options->Out);
    }
    std::unique_ptr<TFilm> film;
    if (options->Film) {
      file = options->Film->Path;
      if (!films) throw InOutError("this sferion-run was built without films");
      film = films(*options->Film);
    }
    std::optional<TextOutput> csv, series;
    if (!options->Csv.empty()) {
      file = options->Csv;
      csv.emplace(options->Csv, "step,time_s,index,name,x,y,z,vx,vy,vz\n");
    }
    if (!options->Series.empty()) {
      file = options->Series;
      series.emplace(options->Series, SeriesCsvHeader);
    }
    const Conservation& atStart = session.Run().AtCommit();
    bool seriesGoesOn = true;  // until values stop being numbers
    auto record = [&](unsigned long long step) {
      const double time = static_cast<double>(step) * dt;
      const TPhases* phases = session.Run().Phases();
      if (csv) csv->Add(TrajectoryRows(step, time, session.Bodies(), phases));
      if (series && seriesGoesOn) {
        const std::optional<TSample> sample = MeasureSample(session.Bodies(), atStart, 0, 1, step, time, phases);
        seriesGoesOn = sample.has_value();
        if (sample) series->Add(SeriesCsvRow(*sample));
      }
    };
    record(0);
    std::optional<TFilmMotion> motion;
    if (film) {
      file = options->Film->Path;
      film->AddFrame(session);
      motion.emplace(options->Film->Width, options->Film->Height);
      motion->Frame(session);
    }
    const unsigned long long stepsPerFrame = film ? options->Film->StepsPerFrame : 0;
    // The report's watch looks at the run about a thousand times, as the window's readout
    // looks at it four times a second: often enough to catch the pass that moved the energy.
    const unsigned long long lookEvery = std::max(1ull, options->Steps / 1000);
    ProgressBar bar(err, progress, options->Steps);
    const TStepsInARow backToBack;
    std::optional<TMeeting> met;  // the first, which later steps of values that are not numbers overwrite
    // The design's step goes one step at a time. Radau goes in one advance to the next time
    // something is written, and lands on it exactly: how often it stops, not the step, sets
    // its cost. Where it stops shapes its steps, so the report's watch looks only where it
    // stops anyway, and a report leaves the final state as it would be without one.
    const bool writes = csv || series;
    auto nextStop = [&](unsigned long long step) {
      if (options->Method == TMethod::Design) return step + 1;
      unsigned long long stop = options->Steps;
      if (writes) stop = std::min(stop, (step / options->Every + 1) * options->Every);
      if (film) stop = std::min(stop, (step / stepsPerFrame + 1) * stepsPerFrame);
      return std::min(stop, step + static_cast<unsigned long long>(std::numeric_limits<int>::max()));
    };
    for (unsigned long long step = 0; step < options->Steps;) {
      // Past a meeting too: the values that are no longer numbers are part of the output.
      const TChange change = session.Advance(dt, static_cast<int>(nextStop(step) - step));
      if (change.Met) met = session.Run().Meeting();
      step += static_cast<unsigned long long>(change.Steps);
      if (step % options->Every == 0 || step == options->Steps) record(step);
      if (film && step % stepsPerFrame == 0) {
        file = options->Film->Path;
        film->AddFrame(session);
        motion->Frame(session);
      }
      if (options->Report && step % lookEvery == 0) session.Look();
      bar.Update(step);
    }
    struct Output {
      const std::string* Name;
      bool InPlace;
      std::function<void()> Prepare, Commit;
    };
    std::vector<Output> outputs;
    auto add = [&](const std::string& name, TFileReplacement& output) {
      outputs.push_back(
          {&name, output.CommitsInPlace(), [&output] { output.Prepare(); }, [&output] { output.Commit(); }});
    };
    if (finalState) {
      file = options->Out;
      WriteInitialData(*finalState, session.Observer(), session.Bodies());
      add(options->Out, *finalState);
    }
    if (csv) {
      file = options->Csv;
      csv->Flush();
      add(options->Csv, csv->File());
    }
    if (series) {
      file = options->Series;
      series->Flush();
      add(options->Series, series->File());
    }
    if (film)
      outputs.push_back(
          {&options->Film->Path, film->CommitsInPlace(), [&film] { film->Prepare(); }, [&film] { film->Finish(); }});
    // All that can fail before an output is touched is done for every output first, the
    // report printed and the standard output flushed among it: a report that could not be
    // told leaves every output as it was.
    for (const Output& output : outputs) {
      file = *output.Name;
      output.Prepare();
    }
    const std::optional<std::string> notNumbers = NotNumbers(session, met);
    if (start) {
      const Conservation end = session.Look();
      PrintReport(out, *start, end, session.Bodies(), options->Steps, dt, session.Run());
      // Two runs ended alike when these match: the final records as an initial-data file holds them.
      out << "final records SHA-256:   " << Sha256Hex(InitialDataBytes(session.Observer(), session.Bodies())) << "\n";
      if (notNumbers) out << "warning: " << EscapeControls(*notNumbers) << "\n";
      // A report has room for every body the watch names, however many.
      for (const TAlert& alert : session.Alerts(EnglishWords(), PlainNumbers, session.Bodies().size()))
        out << "warning: " << EscapeControls(alert.Text) << "\n";
    } else if (notNumbers) {
      err << "sferion-run: " << EscapeControls(options->Input) << ": " << EscapeControls(*notNumbers) << "\n";
    }
    // A film of more than one frame that shows nothing moving is most likely a film of too
    // short a time: the defaults show 25 minutes of the run.
    if (motion && options->Film->Frames > 1 && motion->Most() < 1)
      err << "sferion-run: warning: " << StillFilmWarning(motion->Most(), *options->Film, options->Slider) << "\n";
    if (FlushOutput(out, err, 0) != 0) return 1;
    // Those written in place (a device, a FIFO, a file with several names), which can fail
    // half way, go before the renames, the film's among them, which can hardly fail once their
    // temporaries are on the disk: a failure in place leaves every renamed output as it was.
    // A signal that would end the run waits until all are committed.
    std::stable_partition(outputs.begin(), outputs.end(), [](const Output& output) { return output.InPlace; });
    const THeldSignals held;
    for (std::size_t k = 0; k < outputs.size(); ++k) {
      file = *outputs[k].Name;
      outputs[k].Commit();
      if (betweenCommits && k + 1 < outputs.size()) betweenCommits();
    }
    return notNumbers ? 3 : 0;
  } catch (const std::exception& error) {
    err << "sferion-run: " << EscapeControls(file) << ": " << EscapeControls(PlainWords(error)) << "\n";
    return 1;
  }
}

}  // namespace sferion
