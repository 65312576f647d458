#include "tools/runner.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <thread>

#include "data/digest.h"
#include "data/initial_data_file.h"
#include "data/series_csv.h"
#include "model/advance_bodies.h"
#include "model/body_details.h"
#include "model/body_name.h"
#include "model/conservation.h"
#include "model/run.h"
#include "tests/temporary_folder.h"
#include "tests/test_bodies.h"

using namespace sferion;

namespace fs = std::filesystem;

namespace {

class RunnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    bodies_ = {MakeBody(1.989e30f, {0, 0, 0}), MakeBody(5.97e24f, {1.496e11f, 0, 0}, {0, 29780, 0})};
    bodies_[1].Name = EncodeName("Земля, \"голубая\"");
    WriteInitialData(Path("in.nb"), observer_, bodies_);
  }
  std::string Path(const char* name) const { return folder_ / name; }

  int Run(std::vector<std::string> args) {
    out_.str("");
    err_.str("");
    return RunSferion(args, out_, err_);
  }
  std::vector<std::string> Entries() const { return folder_.Entries(); }

  TemporaryFolder folder_{"run"};
  TObserver observer_{1, 2, 3, 40, 10, 20};
  TAstrels bodies_;
  std::ostringstream out_, err_;
};

TEST_F(RunnerTest, AdvancesAsTheWindowWouldAndKeepsTheHeader) {
  ASSERT_EQ(0, Run({"--slider", "100", "--steps", "10", "--out", Path("out.nb"), Path("in.nb")}));
  TAstrels expected = bodies_;
  for (int k = 0; k < 10; ++k) AdvanceBodies(expected, 600);
  const InitialData out = ReadInitialData(Path("out.nb"));
  EXPECT_EQ(0, std::memcmp(&observer_, &out.Observer, sizeof observer_));
  EXPECT_TRUE(SameBits(expected, out.Bodies));
}

TEST_F(RunnerTest, CsvHasARowPerBodyPerStepAndQuotesNames) {
  ASSERT_EQ(0, Run({"--steps", "3", "--csv", Path("track.csv"), Path("in.nb")}));
  std::ifstream csv(Path("track.csv"));
  std::vector<std::string> lines;
  for (std::string line; std::getline(csv, line);) lines.push_back(line);
  ASSERT_EQ(1u + 4 * 2, lines.size());  // header, then steps 0..3 for two bodies
  EXPECT_EQ("step,time_s,index,name,x,y,z,vx,vy,vz", lines[0]);
  // The name keeps its first 15 characters, so only the opening quote survives.
  EXPECT_EQ("0,0,1,\"Земля, \"\"голубая\",1.496e+11,0,0,0,29780,0", lines[2]);
  EXPECT_TRUE(lines[8].starts_with("3,18,1,")) << lines[8];
}

// The report gives the measures of the start and of the end as the conservation code takes
// them, after the steps asked for.
TEST_F(RunnerTest, ReportShowsEnergyMomentumAndTheDrift) {
  ASSERT_EQ(0, Run({"--slider", "100", "--steps", "100", "--report", Path("in.nb")}));
  const std::string report = out_.str();
  for (const char* line : {"total energy, J:", "momentum, kg m/s:", "centre of mass, m:"})
    EXPECT_NE(std::string::npos, report.find(line)) << report;
  auto numberAfter = [&](const std::string& label) {
    const std::size_t at = report.find(label);
    EXPECT_NE(std::string::npos, at) << report;
    return std::stod(report.substr(at + label.size()));
  };
  TAstrels end = bodies_;
  for (int k = 0; k < 100; ++k) AdvanceBodies(end, 600);
  const Conservation start = Measure(bodies_);
  EXPECT_NEAR(1, numberAfter("total energy, J:         start") / double(start.Total()), 1e-11);
  // Three digits are printed.
  EXPECT_NEAR(1, numberAfter("relative energy drift:") / double(RelativeEnergyChange(start, Measure(end))), 1e-2);
}

// The counts of the report's first line agree with their nouns.
TEST_F(RunnerTest, TheReportCountsOneBodyAndOneStepInTheSingular) {
  WriteInitialData(Path("one.nb"), observer_, {bodies_[0]});
  ASSERT_EQ(0, Run({"--slider", "100", "--steps", "1", "--report", Path("one.nb")}));
  EXPECT_TRUE(out_.str().starts_with("1 body, 1 step of 600 s (600 s)\n")) << out_.str();
  ASSERT_EQ(0, Run({"--slider", "100", "--steps", "2", "--report", Path("in.nb")}));
  EXPECT_TRUE(out_.str().starts_with("2 bodies, 2 steps of 600 s (1200 s)\n")) << out_.str();
}

// A run that cannot be what was asked for is refused before anything is read or written.
TEST_F(RunnerTest, BadArgumentsGetUsageAndStatusTwoAndWriteNothing) {
  const std::string sameFolder = (fs::path(Path("in.nb")).parent_path() / "." / "in.nb").string();
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"--slider", "0", Path("in.nb")},
      {"--slider", "101", Path("in.nb")},
      {"--slider", "five", Path("in.nb")},
      {"--steps", "-1", Path("in.nb")},
      {"--steps"},
      {"--frobnicate", Path("in.nb")},
      {Path("in.nb"), Path("in.nb")},
      // An output that would overwrite the input or the other output.
      {"--out", Path("in.nb"), Path("in.nb")},
      {"--csv", sameFolder, Path("in.nb")},
      {"--out", Path("x"), "--csv", Path("x"), Path("in.nb")},
      {"--method", "euler", Path("in.nb")},
      {"--method", "Radau", Path("in.nb")},
      {"--method"},
  };
  for (const auto& args : cases) {
    EXPECT_EQ(2, Run(args));
    EXPECT_NE(std::string::npos, err_.str().find("usage: sferion-run")) << err_.str();
  }
  EXPECT_EQ((std::vector<std::string>{"in.nb"}), Entries());
}

// An empty name is no output at all: taken as one, the run would succeed and write nothing.
TEST_F(RunnerTest, AnEmptyOutputNameIsRefused) {
  for (const std::string option : {"--out", "--csv", "--series"}) {
    EXPECT_EQ(2, Run({"--steps", "3", option, "", Path("in.nb")})) << option;
    EXPECT_TRUE(err_.str().starts_with("sferion-run: " + option + " needs a file name\nusage: sferion-run"))
        << err_.str();
  }
  EXPECT_EQ((std::vector<std::string>{"in.nb"}), Entries());
}

// A run that fails says in one line which file and why, and leaves no output behind, not
// even one that could have been written. The messages are the runner's own: they say why in
// words, where the window says what the design gives it ("I/O error 28").
TEST_F(RunnerTest, AFailureGetsOneLineAndWritesNothing) {
  std::ofstream(Path("short.nb")) << "tiny";
  fs::create_directory(Path("folder"));
  WriteInitialData(Path("many.nb"), observer_, TAstrels(255, MakeBody(1, {})));
  std::ofstream(Path("locked.nb")) << "old";
  fs::permissions(Path("locked.nb"), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  struct Case {
    std::vector<std::string> args;
    std::string file, message;
  };
  std::vector<Case> cases = {
      {{"--out", Path("out.nb"), "--csv", Path("t.csv"), Path("short.nb")},
       Path("short.nb"),
       "Read beyond end of file"},
      {{"--out", Path("out.nb"), Path("missing.nb")}, Path("missing.nb"), "no such file"},
      {{"--out", Path("nowhere/out.nb"), "--csv", Path("t.csv"), Path("in.nb")},
       Path("nowhere/out.nb"),
       "no such folder"},
      {{"--out", Path("out.nb"), "--csv", Path("folder"), Path("in.nb")}, Path("folder"), "is a folder"},
      {{"--csv", Path("nowhere/t.csv"), Path("in.nb")}, Path("nowhere/t.csv"), "no such folder"},
      {{"--csv", Path("t.csv"), "--out", Path("locked.nb"), Path("in.nb")}, Path("locked.nb"), "read-only file"},
      // No more bodies than the window takes, and a source without end is not read to its end.
      {{"--out", Path("out.nb"), Path("many.nb")},
       Path("many.nb"),
       "The file holds 255 bodies; at most 254 can be loaded"},
      {{"/dev/zero"}, "/dev/zero", "The file holds more than 254 bodies; at most 254 can be loaded"},
  };
  if (fs::is_character_file("/dev/full"))
    cases.push_back({{"--out", Path("out.nb"), "--series", "/dev/full", Path("in.nb")}, "/dev/full", "disk full"});
  for (const Case& c : cases) {
    EXPECT_EQ(1, Run(c.args)) << c.file;
    EXPECT_EQ("sferion-run: " + c.file + ": " + c.message + "\n", err_.str());
    EXPECT_EQ((std::vector<std::string>{"folder", "in.nb", "locked.nb", "many.nb", "short.nb"}), Entries()) << c.file;
  }
}

TEST_F(RunnerTest, HelpAndVersionExitWithoutRunning) {
  EXPECT_EQ(0, Run({"--help"}));
  EXPECT_TRUE(out_.str().starts_with("usage: sferion-run")) << out_.str();
  // One numbering of the bodies, and how to give a film the speed it needs.
  EXPECT_EQ(std::string::npos, out_.str().find("bodies 0 and 1")) << out_.str();
  EXPECT_NE(std::string::npos, out_.str().find("the first two bodies in the file")) << out_.str();
  EXPECT_NE(std::string::npos, out_.str().find("--slider 100 --steps-per-frame 210")) << out_.str();
  EXPECT_NE(std::string::npos, out_.str().find("1 to\n               2147483647")) << out_.str();
  EXPECT_EQ(0, Run({"--version"}));
  EXPECT_TRUE(out_.str().starts_with("sferion-run 0.")) << out_.str();
  EXPECT_EQ("", err_.str());
}

TEST_F(RunnerTest, NewOutputsFollowTheUmask) {
  const mode_t previous = ::umask(022);
  const int status = Run({"--out", Path("out.nb"), "--csv", Path("t.csv"), Path("in.nb")});
  ::umask(previous);
  ASSERT_EQ(0, status);
  const fs::perms readable =
      fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read;
  EXPECT_EQ(readable, fs::status(Path("out.nb")).permissions());
  EXPECT_EQ(readable, fs::status(Path("t.csv")).permissions());
}

// An interrupted or terminated run ends as the signal says and leaves no temporary behind.
TEST_F(RunnerTest, ASignalRemovesTheTemporariesOfARunUnderWay) {
  for (const int signal : {SIGINT, SIGTERM}) {
    const std::vector<std::string> args = {SFERION_RUN,    "--steps", "1000000000",  "--out",
                                           Path("out.nb"), "--csv",   Path("t.csv"), Path("in.nb")};
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    ASSERT_EQ(0, ::posix_spawn(&child, SFERION_RUN, nullptr, nullptr, argv.data(), environ));
    // Waits for the run to be under way: both temporaries are there.
    for (int attempt = 0; Entries().size() < 3 && attempt < 500; ++attempt)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(3u, Entries().size());
    ::kill(child, signal);
    int status = 0;
    ASSERT_EQ(child, ::waitpid(child, &status, 0));
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
    EXPECT_EQ((std::vector<std::string>{"in.nb"}), Entries());
  }
}

}  // namespace

namespace {

TEST_F(RunnerTest, EveryNthStepInTheCsvAndADigestOfTheFinalRecords) {
  ASSERT_EQ(0, Run({"--steps", "10", "--every", "4", "--csv", Path("t.csv"), "--out", Path("out.nb"), "--report",
                    Path("in.nb")}));
  std::ifstream csv(Path("t.csv"));
  std::vector<std::string> steps;  // the step of each row of body 0
  std::string line;
  std::getline(csv, line);  // the header
  while (std::getline(csv, line)) {
    std::istringstream fields(line);
    std::string step, time, index;
    std::getline(fields, step, ',');
    std::getline(fields, time, ',');
    std::getline(fields, index, ',');
    if (index == "0") steps.push_back(step);
  }
  EXPECT_EQ((std::vector<std::string>{"0", "4", "8", "10"}), steps);  // the last step too
  std::ifstream file(Path("out.nb"), std::ios::binary);
  const std::string bytes(std::istreambuf_iterator<char>(file), {});
  EXPECT_NE(std::string::npos, out_.str().find("final records SHA-256:   " + Sha256Hex(bytes) + "\n")) << out_.str();
  EXPECT_EQ(2, Run({"--every", "0", Path("in.nb")}));
}

// The window's plot quantities, at the same steps as the trajectory table; they end where
// the values stop being numbers.
TEST_F(RunnerTest, TheSeriesOfThePlotWindow) {
  ASSERT_EQ(0, Run({"--steps", "10", "--every", "5", "--series", Path("series.csv"), Path("in.nb")}));
  std::ifstream series(Path("series.csv"));
  std::vector<std::string> lines;
  for (std::string line; std::getline(series, line);) lines.push_back(line);
  ASSERT_EQ(4u, lines.size());
  EXPECT_EQ(std::string(SeriesCsvHeader), lines[0] + "\n");
  EXPECT_EQ("0,0,0,0,0,149599993856", lines[1]);  // bodies 1 and 2 are the Sun and the Earth
  EXPECT_TRUE(lines[3].starts_with("10,60,")) << lines[3];

  WriteInitialData(Path("met.nb"), observer_, {MakeBody(1e20f, {5, 5, 5}), MakeBody(1e20f, {5, 5, 5})});
  ASSERT_EQ(3, Run({"--steps", "3", "--series", Path("met.csv"), Path("met.nb")}));
  std::ifstream met(Path("met.csv"));
  const std::string text(std::istreambuf_iterator<char>(met), {});
  EXPECT_EQ(std::string(SeriesCsvHeader) + "0,0,nan,nan,0,0\n", text);  // no energy, no motion to compare with
}

// The bar shows only where someone watches a terminal, and only once the run has lasted the
// delay, so that a short run prints nothing.
TEST_F(RunnerTest, AProgressBarOnlyOnATerminalAfterTheDelay) {
  using namespace std::chrono_literals;
  struct Case {
    bool terminal;
    std::chrono::milliseconds delay;
    bool bar;
  };
  for (const Case& c : {Case{true, 0ms, true}, Case{false, 0ms, false}, Case{true, 1h, false}}) {
    std::ostringstream out, err;
    EXPECT_EQ(0, RunSferion({"--steps", "50", Path("in.nb")}, out, err, {c.terminal, c.delay}));
    EXPECT_EQ(c.bar, err.str().find("100%") != std::string::npos) << c.terminal << " " << c.delay.count();
    if (c.bar) {
      EXPECT_EQ('\n', err.str().back());
    }
  }
}

}  // namespace

namespace {

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Starts sferion-run with `args` in a child that first does `prepare`, with every signal at
// its default action and unblocked, as a shell starts a program, and no core file.
pid_t StartRun(
    const std::vector<std::string>& args, const std::function<void()>& prepare = [] {}) {
  std::vector<std::string> all = {SFERION_RUN};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& arg : all) argv.push_back(arg.data());
  argv.push_back(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    for (int signal = 1; signal <= SIGRTMAX; ++signal) ::signal(signal, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    prepare();
    ::execv(SFERION_RUN, argv.data());
    ::_exit(127);
  }
  return child;
}

int WaitFor(pid_t child) {
  int status = 0;
  EXPECT_EQ(child, ::waitpid(child, &status, 0));
  return status;
}

// Every signal that would end the run leaves no temporary behind, and the run still ends as
// that signal says; the interrupt and the termination have their own test above.
TEST_F(RunnerTest, EverySignalThatEndsARunRemovesItsTemporaries) {
  // Not a file-size limit's signal, which the run ignores (see below).
  const int signals[] = {SIGHUP,    SIGQUIT, SIGABRT, SIGPIPE, SIGALRM, SIGUSR1,  SIGUSR2,
                         SIGVTALRM, SIGPROF, SIGXCPU, SIGIO,   SIGPWR,  SIGRTMIN, SIGRTMAX};
  for (const int signal : signals) {
    const pid_t child =
        StartRun({"--steps", "1000000000", "--out", Path("out.nb"), "--csv", Path("t.csv"), Path("in.nb")});
    // Waits for the run to be under way: both temporaries are there.
    for (int attempt = 0; Entries().size() < 3 && attempt < 500; ++attempt)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(3u, Entries().size()) << signal;
    ::kill(child, signal);
    const int status = WaitFor(child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << signal << ": " << status;
    EXPECT_EQ((std::vector<std::string>{"in.nb"}), Entries()) << signal;
    // What one signal left behind is not held against the next.
    for (const std::string& name : Entries())
      if (name != "in.nb") fs::remove(Path(name.c_str()));
  }
}

// A file-size limit (ulimit -f 20, as a shell sets it, its signal at the default action) that
// the trajectory table outgrows fails the run as any failed write does: a message, status 1,
// no temporary, and the outputs as they were.
TEST_F(RunnerTest, AFileSizeLimitFailsARunWithAMessageAndLeavesItsOutputsAsTheyWere) {
  std::ofstream(Path("out.nb")) << "old";
  std::ofstream(Path("t.csv")) << "old";
  const std::string errors = Path(".errors");  // removed once read
  const pid_t child =
      StartRun({"--steps", "1000000000", "--out", Path("out.nb"), "--csv", Path("t.csv"), Path("in.nb")}, [&] {
        const int error = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(error, STDERR_FILENO);
        ::close(error);
        const rlimit fileSize{20 << 10, 20 << 10};
        ::setrlimit(RLIMIT_FSIZE, &fileSize);
      });
  const int status = WaitFor(child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
  EXPECT_EQ("sferion-run: " + Path("t.csv") + ": file too large\n", ReadText(errors));
  fs::remove(errors);
  EXPECT_EQ("old", ReadText(Path("out.nb")));
  EXPECT_EQ("old", ReadText(Path("t.csv")));
  EXPECT_EQ((std::vector<std::string>{"in.nb", "out.nb", "t.csv"}), Entries());
}

// A signal that comes while the outputs are committed waits until all of them are: the run
// stops after its first commit (a hook for the tests), is sent the signal there, and ends by
// it with every output new, none left as it was, and no temporary.
TEST_F(RunnerTest, ASignalBetweenTheCommitsWaitsUntilEveryOutputIsCommitted) {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    for (const char* name : {"out.nb", "t.csv", "s.csv"}) std::ofstream(Path(name)) << "old";
    int sockets[2];
    ASSERT_EQ(0, ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets));
    ::setenv("SFERION_TEST_COMMIT_FD", std::to_string(sockets[1]).c_str(), 1);
    const pid_t child = StartRun(
        {"--steps", "10", "--out", Path("out.nb"), "--csv", Path("t.csv"), "--series", Path("s.csv"), Path("in.nb")},
        [&] { ::fcntl(sockets[1], F_SETFD, 0); });
    ::unsetenv("SFERION_TEST_COMMIT_FD");
    ::close(sockets[1]);
    // The run's end of the socket closes with the run: a run that never stops reads as none.
    char byte = 0;
    const bool stopped = ::read(sockets[0], &byte, 1) == 1;
    EXPECT_TRUE(stopped) << "the run did not stop between its commits";
    ::kill(child, signal);
    // The signal is pending by now; the run goes on.
    if (stopped) ::send(sockets[0], &byte, 1, MSG_NOSIGNAL);
    ::close(sockets[0]);
    const int status = WaitFor(child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << signal << ": " << status;
    for (const char* name : {"out.nb", "t.csv", "s.csv"})
      EXPECT_NE("old", ReadText(Path(name))) << signal << " " << name;
    EXPECT_EQ((std::vector<std::string>{"in.nb", "out.nb", "s.csv", "t.csv"}), Entries()) << signal;
  }
}

// An output that cannot be replaced in one step (a device here) is written before those
// renamed into place: when it fails, they are as they were.
TEST_F(RunnerTest, AFailingDeviceLeavesTheOtherOutputsAsTheyWere) {
  if (!fs::is_character_file("/dev/full")) GTEST_SKIP() << "no /dev/full to play a full disk";
  const std::vector<std::vector<std::string>> cases = {
      {"--out", Path("out.nb"), "--series", "/dev/full"},
      {"--out", Path("out.nb"), "--csv", "/dev/full"},
      {"--csv", Path("t.csv"), "--series", "/dev/full"},
      {"--out", "/dev/full", "--csv", Path("t.csv"), "--series", Path("out.nb")},
  };
  for (std::vector<std::string> args : cases) {
    std::ofstream(Path("out.nb")) << "old";
    std::ofstream(Path("t.csv")) << "old";
    args.insert(args.begin(), {"--steps", "10"});
    args.push_back(Path("in.nb"));
    EXPECT_EQ(1, Run(args)) << args[3];
    EXPECT_EQ("sferion-run: /dev/full: disk full\n", err_.str());
    EXPECT_EQ("old", ReadText(Path("out.nb"))) << args[3];
    EXPECT_EQ("old", ReadText(Path("t.csv"))) << args[3];
    EXPECT_EQ((std::vector<std::string>{"in.nb", "out.nb", "t.csv"}), Entries());
  }
}

// A stream whose every write fails.
class RefusingBuffer : public std::streambuf {
 protected:
  int_type overflow(int_type) override { return traits_type::eof(); }
  std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
};

// What the standard output could not take fails the run, as a file that could not be
// written does.
TEST_F(RunnerTest, AStandardOutputThatTakesNothingFailsTheRun) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--help"}, {"--version"}, {"--report", Path("in.nb")}}) {
    RefusingBuffer refusing;
    std::ostream out(&refusing);
    std::ostringstream err;
    EXPECT_EQ(1, RunSferion(args, out, err)) << args[0];
    EXPECT_EQ("sferion-run: standard output: write failed\n", err.str()) << args[0];
  }
  // A run that has nothing to print does not fail for it.
  RefusingBuffer refusing;
  std::ostream out(&refusing);
  std::ostringstream err;
  EXPECT_EQ(0, RunSferion({Path("in.nb")}, out, err));
}

// A report that could not be told fails the run before any output is touched: every output
// keeps what it had, and no temporary is left behind; in process and from a shell whose
// standard output is a full disk.
TEST_F(RunnerTest, AReportThatCannotBeToldLeavesEveryOutputAsItWas) {
  const std::vector<std::string> args = {"--steps", "10",          "--report", "--out",       Path("out.nb"),
                                         "--csv",   Path("t.csv"), "--series", Path("s.csv"), Path("in.nb")};
  struct Case {
    const char* how;
    std::function<std::pair<int, std::string>()> run;  // the status and the error stream
  };
  std::vector<Case> cases = {{"in process", [&] {
                                RefusingBuffer refusing;
                                std::ostream out(&refusing);
                                std::ostringstream err;
                                const int status = RunSferion(args, out, err);
                                return std::pair{status, err.str()};
                              }}};
  const std::string errors = Path("errors.txt");  // removed once read
  if (fs::is_character_file("/dev/full"))
    cases.push_back({"to /dev/full", [&] {
                       const pid_t child = StartRun(args, [&] {
                         ::close(STDOUT_FILENO);
                         ::open("/dev/full", O_WRONLY);
                         const int error = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
                         ::dup2(error, STDERR_FILENO);
                         ::close(error);
                       });
                       const int status = WaitFor(child);
                       const std::string text = ReadText(errors);
                       fs::remove(errors);
                       return std::pair{WIFEXITED(status) ? WEXITSTATUS(status) : -1, text};
                     }});
  for (const Case& c : cases) {
    for (const char* name : {"out.nb", "t.csv", "s.csv"}) std::ofstream(Path(name)) << "old";
    const auto [status, errorText] = c.run();
    EXPECT_EQ(1, status) << c.how;
    EXPECT_TRUE(errorText.starts_with("sferion-run: standard output: ")) << c.how << ": " << errorText;
    for (const char* name : {"out.nb", "t.csv", "s.csv"})
      EXPECT_EQ("old", ReadText(Path(name))) << c.how << " " << name;
    EXPECT_EQ((std::vector<std::string>{"in.nb", "out.nb", "s.csv", "t.csv"}), Entries()) << c.how;
  }
}

// The same from a shell: an output to a full disk, or none at all.
TEST_F(RunnerTest, AFullOrClosedStandardOutputIsToldOnTheErrorStream) {
  const std::string errors = Path("errors.txt");
  struct Case {
    const char* output;  // nullptr: closed
    std::string words;
  };
  std::vector<Case> cases = {{nullptr, "not open for writing"}};
  if (fs::is_character_file("/dev/full")) cases.push_back({"/dev/full", "disk full"});
  for (const Case& c : cases)
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--help"}, {"--version"}, {"--report", Path("in.nb")}}) {
      const pid_t child = StartRun(args, [&] {
        ::close(STDOUT_FILENO);
        if (c.output) ::open(c.output, O_WRONLY);
        const int error = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(error, STDERR_FILENO);
        ::close(error);
      });
      const int status = WaitFor(child);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << args[0] << " " << c.words << ": " << status;
      EXPECT_EQ("sferion-run: standard output: " + c.words + "\n", ReadText(errors)) << args[0];
    }
}

// In extended precision the table carries the extended state with all its digits and the
// final file its rounded singles; the report says which precision ran.
TEST_F(RunnerTest, ExtendedPrecisionWritesItsStateAndSaysSo) {
  ASSERT_EQ(0, Run({"--slider", "100", "--steps", "10", "--precision", "extended", "--csv", Path("t.csv"), "--out",
                    Path("out.nb"), "--report", Path("in.nb")}));
  TAstrels expected = bodies_;
  TRun run;
  run.Commit(expected);
  run.SetPrecision(TPrecision::Extended);
  run.Advance(expected, 600, 10);
  const TPhases& state = *run.Phases();
  EXPECT_TRUE(SameBits(expected, ReadInitialData(Path("out.nb")).Bodies));
  std::ifstream csv(Path("t.csv"));
  std::string line, last;
  while (std::getline(csv, line)) last = line;
  std::istringstream fields(last);
  std::vector<std::string> values;
  for (std::string field; std::getline(fields, field, ',');) values.push_back(field);
  ASSERT_EQ(11u, values.size()) << last;  // the name holds a comma
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(state[1].P[k], std::strtold(values[5 + k].c_str(), nullptr)) << values[5 + k];
    EXPECT_EQ(state[1].V[k], std::strtold(values[8 + k].c_str(), nullptr)) << values[8 + k];
  }
  EXPECT_NE(std::string::npos, out_.str().find("precision:               extended\n")) << out_.str();

  ASSERT_EQ(0, Run({"--report", Path("in.nb")}));
  EXPECT_NE(std::string::npos, out_.str().find("precision:               single\n")) << out_.str();
  EXPECT_EQ(2, Run({"--precision", "double", Path("in.nb")}));
  EXPECT_NE(std::string::npos, err_.str().find("--precision takes single or extended")) << err_.str();
}

// With Radau the runner lands on every time it writes and on the end, in one advance
// between them: the table and the final file are what a run advanced so gives, and the
// report names the method and its own steps.
TEST_F(RunnerTest, RadauLandsOnTheTimesItWritesAndCountsItsSteps) {
  ASSERT_EQ(0, Run({"--slider", "100", "--steps", "1000", "--every", "300", "--method", "radau", "--csv", Path("t.csv"),
                    "--out", Path("out.nb"), Path("in.nb")}));
  TAstrels expected = bodies_;
  TRun run;
  run.Commit(expected);
  run.SetMethod(TMethod::Radau);
  for (const int count : {300, 300, 300, 100}) run.Advance(expected, 600, count);
  EXPECT_TRUE(SameBits(expected, ReadInitialData(Path("out.nb")).Bodies));
  std::ifstream csv(Path("t.csv"));
  std::vector<std::string> steps;
  std::string line, last;
  std::getline(csv, line);
  while (std::getline(csv, line))
    if (line.find(",1,") != std::string::npos) {
      steps.push_back(line.substr(0, line.find(',')));
      last = line;
    }
  EXPECT_EQ((std::vector<std::string>{"0", "300", "600", "900", "1000"}), steps);
  // The extended state with all its digits.
  const TPhase& earth = (*run.Phases())[1];
  std::istringstream fields(last);
  std::vector<std::string> values;
  for (std::string field; std::getline(fields, field, ',');) values.push_back(field);
  ASSERT_EQ(11u, values.size()) << last;
  for (int k = 0; k < 3; ++k) EXPECT_EQ(earth.P[k], std::strtold(values[5 + k].c_str(), nullptr)) << values[5 + k];

  // The method's steps are counted. A year at slider 1 costs the method what it costs at
  // slider 100, and a report changes nothing of the final state.
  auto internalSteps = [&](const char* slider, const char* steps) {
    EXPECT_EQ(0, Run({"--slider", slider, "--steps", steps, "--method", "radau", "--report", Path("in.nb")}));
    const std::string report = out_.str();
    EXPECT_NE(std::string::npos, report.find("precision:               extended\n")) << report;
    const std::string label = "method:                  radau, ";
    const std::size_t at = report.find(label);
    EXPECT_NE(std::string::npos, at) << report;
    EXPECT_NE(std::string::npos, report.find(" internal steps\n", at)) << report;
    return at == std::string::npos ? 0ull : std::stoull(report.substr(at + label.size()));
  };
  const unsigned long long slider100 = internalSteps("100", "52596"), slider1 = internalSteps("1", "5259600");
  EXPECT_GT(slider100, 10u);
  // The first step is the slider's, and steps grow at most fourfold: a hundred times shorter
  // at the start costs four steps more.
  EXPECT_LE(slider1, slider100 + 4);
  EXPECT_GE(slider1 + 4, slider100);
  ASSERT_EQ(0, Run({"--slider", "100", "--steps", "1000", "--method", "radau", "--report", "--out", Path("r.nb"),
                    Path("in.nb")}));
  ASSERT_EQ(0,
            Run({"--slider", "100", "--steps", "1000", "--method", "radau", "--out", Path("plain.nb"), Path("in.nb")}));
  EXPECT_TRUE(SameBits(ReadInitialData(Path("plain.nb")).Bodies, ReadInitialData(Path("r.nb")).Bodies));
  ASSERT_EQ(0, Run({"--report", Path("in.nb")}));
  EXPECT_NE(std::string::npos, out_.str().find("method:                  design\n")) << out_.str();

  // The method keeps no single-precision state for roundings to move: a moon that single
  // precision moves off its path at once goes unwarned.
  const TAstrels moon = {MakeBody(2e30f, {0, 0, 0}), MakeBody(6e24f, {1e11f, 0, 0}, {0, 3e4f, 0}),
                         MakeBody(7e22f, {1e11f + 1e7f, 0, 0}, {0, 3e4f + 6300, 0})};
  WriteInitialData(Path("moon.nb"), observer_, moon);
  ASSERT_EQ(0, Run({"--steps", "100", "--method", "radau", "--report", Path("moon.nb")}));
  EXPECT_EQ(std::string::npos, out_.str().find("warning:")) << out_.str();
  ASSERT_EQ(0, Run({"--steps", "100", "--report", Path("moon.nb")}));
  EXPECT_NE(std::string::npos, out_.str().find("warning: rounding to single precision")) << out_.str();
}

// A body's place in a row of --csv: index, then x, y, z after the name (the names here hold
// no comma).
struct TCsvPlace {
  std::size_t Index;
  long double X, Y, Z;
};
std::vector<TCsvPlace> LastPlaces(const std::string& path, std::size_t bodies) {
  std::ifstream csv(path);
  std::vector<std::string> rows;
  for (std::string row; std::getline(csv, row);) rows.push_back(row);
  std::vector<TCsvPlace> places;
  for (std::size_t k = rows.size() - std::min(rows.size(), bodies); k < rows.size(); ++k) {
    std::vector<std::string> fields;
    std::stringstream row(rows[k]);
    for (std::string field; std::getline(row, field, ',');) fields.push_back(field);
    if (fields.size() < 7) continue;
    places.push_back({std::stoul(fields[2]), std::stold(fields[4]), std::stold(fields[5]), std::stold(fields[6])});
  }
  return places;
}

// Over a year of the solar system at slider 100 and 200 000 steps at slider 1, the report names
// every body whose place ends more than a part in 10⁴ of its distance to its primary from its
// place in a run in extended precision, and no other, worst share first, each with a figure
// within a factor of 3 of that difference while it is under a tenth of the distance, and past
// a tenth in a line that says the place is lost. The run in extended precision is one of its
// own, not the watch's shadow.
TEST_F(RunnerTest, TheReportNamesTheBodiesSinglePrecisionHasMovedFromTheExtendedRun) {
  const std::string solar = std::string(SFERION_EXAMPLES) + "/solar-system.nb";
  const TAstrels start = ReadInitialData(solar).Bodies;
  struct Case {
    const char* slider;
    const char* steps;
    std::set<std::string> named;  // empty: whatever the comparison says
  };
  const Case cases[] = {
      {"100", "52596", {"Меркурий", "Венера", "Нептун", "Луна"}},
      {"1", "200000", {}},
  };
  const std::regex entry("\"([^\"]+)\" ~ ([0-9.]+) (billion km|million km|thousand km|km|m)");
  const std::map<std::string, long double> unit = {
      {"m", 1}, {"km", 1e3L}, {"thousand km", 1e6L}, {"million km", 1e9L}, {"billion km", 1e12L}};
  for (const Case& c : cases) {
    ASSERT_EQ(0, Run({"--slider", c.slider, "--steps", c.steps, "--report", "--out", Path("single.nb"), solar}));
    const std::string report = out_.str();
    ASSERT_EQ(0, Run({"--slider", c.slider, "--steps", c.steps, "--precision", "extended", "--csv", Path("e.csv"),
                      "--every", c.steps, solar}));
    const TAstrels single = ReadInitialData(Path("single.nb")).Bodies;
    const std::vector<TCsvPlace> extended = LastPlaces(Path("e.csv"), start.size());
    ASSERT_EQ(start.size(), extended.size());

    // Each body's difference and share, worst share first, of those past a part in 10⁴.
    struct Moved {
      std::string Name;
      long double Difference, Share;
    };
    std::vector<Moved> moved;
    for (std::size_t k = 0; k < single.size(); ++k) {
      const TCsvPlace& e = extended[k];
      ASSERT_EQ(k, e.Index);
      const long double difference = std::hypot(single[k].P.X - e.X, single[k].P.Y - e.Y, single[k].P.Z - e.Z);
      const TAstrel& primary = single[PrimaryOf(single, k).value()];
      const long double distance = std::hypot(static_cast<long double>(single[k].P.X) - primary.P.X,
                                              static_cast<long double>(single[k].P.Y) - primary.P.Y,
                                              static_cast<long double>(single[k].P.Z) - primary.P.Z);
      if (difference > 1e-4L * distance)
        moved.push_back({DecodeName(single[k].Name), difference, difference / distance});
    }
    std::stable_sort(moved.begin(), moved.end(), [](const Moved& a, const Moved& b) { return a.Share > b.Share; });

    // What the report names, in its order: the lost line first, then the rest.
    std::vector<std::pair<std::string, long double>> named;
    std::vector<bool> lost;
    std::istringstream lines(report);
    for (std::string line; std::getline(lines, line);) {
      const bool lostLine = line.starts_with("warning: rounding to single precision, position lost: ");
      if (!lostLine && !line.starts_with("warning: rounding to single precision: ")) continue;
      EXPECT_TRUE(line.ends_with("; use --precision extended")) << line;
      for (std::sregex_iterator at(line.begin(), line.end(), entry), end; at != end; ++at) {
        named.emplace_back((*at)[1].str(), std::stold((*at)[2].str()) * unit.at((*at)[3].str()));
        lost.push_back(lostLine);
      }
    }
    ASSERT_EQ(moved.size(), named.size()) << c.slider << "\n" << report;
    std::set<std::string> names;
    for (std::size_t k = 0; k < moved.size(); ++k) {
      names.insert(named[k].first);
      EXPECT_EQ(moved[k].Name, named[k].first) << c.slider << ": worst first\n" << report;
      EXPECT_EQ(moved[k].Share >= 0.1L, lost[k]) << moved[k].Name;
      if (moved[k].Share < 0.1L) {
        EXPECT_LE(named[k].second, 3 * moved[k].Difference) << moved[k].Name;
        EXPECT_GE(named[k].second, moved[k].Difference / 3) << moved[k].Name;
      }
    }
    if (!c.named.empty()) {
      EXPECT_EQ(c.named, names) << report;
    }
  }
}

// The report warns of the energy as the window's readout does, in the runner's words, with the
// drift's remedy while single precision has moved some body; none of it in extended precision.
TEST_F(RunnerTest, TheReportWarnsOfTheDriftAndOfTheEnergy) {
  const TAstrels moon = {NamedBody("Солнце", 0, 2e30f, {0, 0, 0}),
                         NamedBody("Планета", 0, 6e24f, {1e11f, 0, 0}, {0, 3e4f, 0}),
                         NamedBody("Луна", 0, 7e22f, {1e11f + 1e7f, 0, 0}, {0, 3e4f + 6300, 0})};
  WriteInitialData(Path("moon.nb"), observer_, moon);
  ASSERT_EQ(0, Run({"--steps", "100", "--report", Path("moon.nb")}));
  EXPECT_TRUE(std::regex_search(out_.str(), std::regex("\nwarning: rounding to single precision: \"Луна\" ~ [0-9.]+ "
                                                       "k?m; use --precision extended\n")))
      << out_.str();
  ASSERT_EQ(0, Run({"--steps", "100", "--precision", "extended", "--report", Path("moon.nb")}));
  EXPECT_EQ(std::string::npos, out_.str().find("warning:")) << out_.str();

  // Two stars that pass within a few of their step's travel: the energy goes.
  const TAstrels close = {MakeBody(2e30f, {0, 0, 0}, {0, 0, 0}), MakeBody(2e30f, {1e9f, 0, 0}, {0, 2e5f, 0})};
  WriteInitialData(Path("close.nb"), observer_, close);
  ASSERT_EQ(0, Run({"--slider", "100", "--steps", "200", "--report", Path("close.nb")}));
  EXPECT_NE(std::string::npos, out_.str().find("warning: |dE/E0| > 1e-")) << out_.str();
  EXPECT_NE(std::string::npos, out_.str().find("take a smaller step")) << out_.str();
}

// A run whose final state is not all numbers is not a success: its own status, and the
// report names the bodies that met and the step, as the window's readout does, or the body
// whose values were not numbers to begin with. The outputs are written all the same.
TEST_F(RunnerTest, ARunThatEndsInValuesThatAreNotNumbersSaysWhyAndExitsThree) {
  const float inf = std::numeric_limits<float>::infinity();
  TAstrel a = MakeBody(1e20f, {5, 5, 5}), b = MakeBody(1e20f, {5, 5, 5});
  a.Name = EncodeName("Альфа");
  b.Name = EncodeName("Бета");
  auto withMass = [&](float mass) {
    TAstrel c = b;
    c.P = {1e9f, 0, 0};
    c.M = mass;
    return TAstrels{a, c};
  };
  auto withPosition = [&](float x) {
    TAstrel c = b;
    c.P = {x, 0, 0};
    return TAstrels{a, c};
  };
  auto withVelocity = [&](float vx) {
    TAstrel c = b;
    c.P = {1e9f, 0, 0};
    c.V = {vx, 0, 0};
    return TAstrels{a, c};
  };
  TAstrels far = {a, b};
  far[0].P = {3.4e38f, 0, 0};
  far[1].P = {3.4e38f, 1.5e11f, 0};
  far[1].V = {3e38f, 0, 0};
  struct Case {
    const char* what;
    TAstrels bodies;
    const char* steps;
    std::string warning;
  };
  const std::vector<Case> cases = {
      {"coincident",
       {a, b},
       "3",
       "bodies \"Альфа\" and \"Бета\" met at step 1: the values from there on are not numbers"},
      {"NaN mass", withMass(std::nanf("")), "3", "body \"Бета\" has a mass or a radius that is not a number"},
      {"infinite mass", withMass(inf), "0", "body \"Бета\" has a mass or a radius that is not a number"},
      {"infinite position", withPosition(inf), "2", "the position of body \"Бета\" in the file is not a number"},
      {"infinite position, no steps", withPosition(-inf), "0",
       "the position of body \"Бета\" in the file is not a number"},
      {"NaN position", withPosition(std::nanf("")), "2", "the position of body \"Бета\" in the file is not a number"},
      {"NaN velocity", withVelocity(std::nanf("")), "2", "the velocity of body \"Бета\" in the file is not a number"},
      {"NaN velocity, no steps", withVelocity(std::nanf("")), "0",
       "the velocity of body \"Бета\" in the file is not a number"},
      // Far apart at the end of the range, a speed that carries a body beyond it overflows.
      {"overflow", far, "3", "body \"Бета\" went beyond the range of single precision (3.4e38 m) at step 1"},
  };
  for (const Case& c : cases) {
    WriteInitialData(Path("bad.nb"), observer_, c.bodies);
    fs::remove(Path("out.nb"));
    EXPECT_EQ(3, Run({"--steps", c.steps, "--report", "--out", Path("out.nb"), Path("bad.nb")})) << c.what;
    EXPECT_NE(std::string::npos, out_.str().find("\nwarning: " + c.warning + "\n")) << c.what << ": " << out_.str();
    EXPECT_EQ("", err_.str()) << c.what;
    EXPECT_EQ(c.bodies.size(), ReadInitialData(Path("out.nb")).Bodies.size()) << c.what;
    // Without the report, the error stream says why.
    EXPECT_EQ(3, Run({"--steps", c.steps, Path("bad.nb")})) << c.what;
    EXPECT_EQ("sferion-run: " + Path("bad.nb") + ": " + c.warning + "\n", err_.str()) << c.what;
  }
  // A run of numbers says nothing of the kind.
  EXPECT_EQ(0, Run({"--steps", "3", "--report", Path("in.nb")}));
  EXPECT_EQ(std::string::npos, out_.str().find("not a number")) << out_.str();
  EXPECT_EQ(0, Run({"--help"}));
  EXPECT_NE(std::string::npos, out_.str().find("3 the final state")) << out_.str();
}

// A name or a file name whose control characters would act on the terminal (clear it,
// colour it, retitle its window) is written with them spelled out, on either stream, and the
// table escapes them and quotes as RFC 4180 says.
TEST_F(RunnerTest, ControlCharactersInNamesAreWrittenOut) {
  TAstrels bodies = {MakeBody(1e20f, {5, 5, 5}), MakeBody(1e20f, {5, 5, 5})};
  bodies[0].Name = EncodeName("\x1b[2J\x1b[31mA");
  bodies[1].Name = EncodeName("B\r\n,\"x\x07");
  const std::string input = Path("esc\x1b]0;t\x07.nb");
  WriteInitialData(input, observer_, bodies);
  const std::string met =
      "bodies \"\\x1b[2J\\x1b[31mA\" and \"B\\x0d\\x0a,\"x\\x07\" met at step 1: the values from there on are not "
      "numbers";
  ASSERT_EQ(3, Run({"--steps", "1", "--csv", Path("t.csv"), input}));
  EXPECT_EQ("sferion-run: " + Path("esc\\x1b]0;t\\x07.nb") + ": " + met + "\n", err_.str());
  ASSERT_EQ(3, Run({"--steps", "1", "--report", input}));
  EXPECT_NE(std::string::npos, out_.str().find("\nwarning: " + met + "\n")) << out_.str();
  for (const std::string& text : {out_.str(), err_.str(), ReadText(Path("t.csv"))})
    for (const char c : text) EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20 && c != '\n') << int(c);
  const std::string csv = ReadText(Path("t.csv"));
  EXPECT_NE(std::string::npos, csv.find("\n0,0,0,\\x1b[2J\\x1b[31mA,5,5,5,0,0,0\n")) << csv;
  EXPECT_NE(std::string::npos, csv.find("\n0,0,1,\"B\\x0d\\x0a,\"\"x\\x07\",5,5,5,0,0,0\n")) << csv;
  // A bad argument is told with its controls spelled out too.
  EXPECT_EQ(2, Run({"--frob\x1b[2J", input}));
  EXPECT_TRUE(err_.str().starts_with("sferion-run: unknown option --frob\\x1b[2J\n")) << err_.str();
}

// A set without mass has no centre of mass and no energy to measure a drift against: the
// report says so rather than print what the arithmetic gives (nan, -nan).
TEST_F(RunnerTest, TheReportOfASetWithoutMassSaysWhatIsUndefined) {
  const TAstrels massless = {MakeBody(0, {0, 0, 0}), MakeBody(0, {1, 1.5e11f, 0}, {0, 3e4f, 0})};
  const TAstrels lone = {MakeBody(1e20f, {7, 0, 0})};
  const struct {
    const char* what;
    TAstrels bodies;
    std::string centre, drift;
  } cases[] = {
      {"massless", massless, "undefined (no mass)", "undefined (no mass)"},
      {"empty", {}, "undefined (no mass)", "undefined (no mass)"},
      {"a body at rest", lone, "start (7, 0, 0)  end (7, 0, 0)", "undefined (no energy at the start)"},
  };
  for (const auto& c : cases) {
    WriteInitialData(Path("set.nb"), observer_, c.bodies);
    ASSERT_EQ(0, Run({"--steps", "3", "--report", Path("set.nb")})) << c.what << err_.str();
    const std::string report = out_.str();
    EXPECT_NE(std::string::npos, report.find("\ncentre of mass, m:       " + c.centre + "\n")) << c.what << report;
    EXPECT_NE(std::string::npos, report.find("\nrelative energy drift:   " + c.drift + "\n")) << c.what << report;
    EXPECT_EQ(std::string::npos, report.find("nan")) << c.what << report;
  }
}

}  // namespace
