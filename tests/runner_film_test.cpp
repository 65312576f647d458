// Films made by sferion-run itself, as a teacher would run it: in a child with no display.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tests/temporary_folder.h"
#include "video_decoding.h"

namespace sferion {
namespace {

namespace fs = std::filesystem;
using testing::DecodeFilm;

struct TOutcome {
  int Status = -1;  // the exit status; -1 when the run did not exit
  std::string Err;
};

// Runs sferion-run with `args` in a child without a display (neither X nor Wayland), which
// first does `prepare`; its standard error is kept.
TOutcome RunFilm(
    const std::vector<std::string>& args, const TemporaryFolder& folder, const std::function<void()>& prepare = [] {}) {
  const std::string errPath = folder / "err.txt";
  std::vector<std::string> all = {SFERION_RUN};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& arg : all) argv.push_back(arg.data());
  argv.push_back(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    ::unsetenv("QT_QPA_PLATFORM");
    if (!std::freopen(errPath.c_str(), "w", stderr)) ::_exit(126);
    prepare();
    ::execv(SFERION_RUN, argv.data());
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  TOutcome outcome;
  outcome.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(errPath);
  outcome.Err.assign(std::istreambuf_iterator<char>(in), {});
  fs::remove(errPath);
  return outcome;
}

// What ffprobe reads of the film's video stream, counting its frames by decoding them.
std::map<std::string, std::string> Probe(const std::string& path) {
  const std::string command =
      "ffprobe -v error -count_frames -select_streams v:0 -show_entries "
      "stream=codec_name,width,height,r_frame_rate,nb_read_frames,pix_fmt -of default=noprint_wrappers=1 '" +
      path + "' 2>&1";
  std::map<std::string, std::string> fields;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return fields;
  char line[512];
  while (std::fgets(line, sizeof line, pipe)) {
    std::string text(line);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    const std::size_t equals = text.find('=');
    if (equals != std::string::npos) fields[text.substr(0, equals)] = text.substr(equals + 1);
  }
  ::pclose(pipe);
  return fields;
}

// How many pixels differ between two frames by more than a little in some channel.
int Differing(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
  int differing = 0;
  for (std::size_t i = 0; i + 2 < a.size() && i + 2 < b.size(); i += 3)
    differing += std::abs(a[i] - b[i]) > 24 || std::abs(a[i + 1] - b[i + 1]) > 24 || std::abs(a[i + 2] - b[i + 2]) > 24;
  return differing;
}

class RunnerFilmTest : public ::testing::Test {
 protected:
  std::string Example() const { return std::string(SFERION_EXAMPLES) + "/figure-eight.nb"; }
  TemporaryFolder folder_{"film"};
};

TEST_F(RunnerFilmTest, FilmsOfTheRunReadBackWithTheirFramesAndShowTheBodiesMoving) {
  struct Case {
    const char* Name;
    const char* Codec;
    const char* PixelFormat;
  } cases[] = {{"film.mp4", "h264", "yuv420p"}, {"film.gif", "gif", "bgra"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string path = folder_ / c.Name;
    const TOutcome run = RunFilm({"--video", path, "--fps", "10", "--size", "320x240", "--duration", "3", "--slider",
                                  "100", "--steps-per-frame", "20", "--trails", "--labels", Example()},
                                 folder_);
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Err, "");
    EXPECT_EQ(folder_.Entries(), std::vector<std::string>{c.Name});

    const auto probed = Probe(path);
    EXPECT_EQ(probed.count("codec_name") ? probed.at("codec_name") : "(none)", c.Codec);
    EXPECT_EQ(probed.count("width") ? probed.at("width") : "", "320");
    EXPECT_EQ(probed.count("height") ? probed.at("height") : "", "240");
    EXPECT_EQ(probed.count("r_frame_rate") ? probed.at("r_frame_rate") : "", "10/1");
    EXPECT_EQ(probed.count("nb_read_frames") ? probed.at("nb_read_frames") : "", "30");
    if (std::string(c.Codec) == "h264") {
      EXPECT_EQ(probed.count("pix_fmt") ? probed.at("pix_fmt") : "", c.PixelFormat);
    }

    const auto film = DecodeFilm(path);
    ASSERT_EQ(film.Error, "");
    ASSERT_EQ(film.Frames.size(), 30u);
    // The bodies are drawn: the first and the last frame each have lit pixels on the black sky,
    // far fewer than the whole frame.
    for (const int k : {0, 29}) {
      EXPECT_GT(film.Lit(k), 100) << "frame " << k;
      EXPECT_LT(film.Lit(k), 320 * 240 / 2) << "frame " << k;
    }
    // And they moved: the frames differ, one after another and from first to last.
    EXPECT_GT(Differing(film.Frames[0], film.Frames[1]), 20);
    EXPECT_GT(Differing(film.Frames[0], film.Frames[29]), 200);
    fs::remove(path);
  }
}

// The film draws the run; it does not change it: the final records are those of the same
// number of steps without a film, to the bit.
TEST_F(RunnerFilmTest, AFilmLeavesTheRunAsItIs) {
  for (const std::string method : {"design", "radau"}) {
    SCOPED_TRACE(method);
    const TOutcome filmed =
        RunFilm({"--video", folder_ / "f.gif", "--fps", "5", "--size", "64x48", "--duration", "2", "--slider", "50",
                 "--steps-per-frame", "7", "--method", method, "--out", folder_ / "filmed.nb", Example()},
                folder_);
    ASSERT_EQ(filmed.Status, 0) << filmed.Err;
    const TOutcome plain = RunFilm({"--steps", std::to_string(9 * 7), "--slider", "50", "--method", method, "--out",
                                    folder_ / "plain.nb", Example()},
                                   folder_);
    ASSERT_EQ(plain.Status, 0) << plain.Err;
    std::ifstream a(folder_ / "filmed.nb", std::ios::binary), b(folder_ / "plain.nb", std::ios::binary);
    const std::string filmedBytes(std::istreambuf_iterator<char>(a), {}),
        plainBytes(std::istreambuf_iterator<char>(b), {});
    EXPECT_FALSE(plainBytes.empty());
    EXPECT_EQ(filmedBytes, plainBytes);
    for (const std::string& name : folder_.Entries()) fs::remove(folder_ / name);
  }
}

// A disk that fills up while the film is written: a file-size limit plays it, so that each
// write past it fails with EFBIG as a write to a full disk fails with ENOSPC. Its signal is at
// the default action, as `ulimit -f` in a shell leaves it, which the run ignores itself, or
// ignored already, as after a shell's `trap '' XFSZ`.
TEST_F(RunnerFilmTest, AFilmThatDoesNotFitFailsWithAMessageAndLeavesNoFile) {
  struct Case {
    const char* Name;
    const char* Size;
    bool Trapped;
  } cases[] = {{"full.mp4", "640x480", true}, {"full.gif", "640x480", true}, {"limit.mp4", "1280x720", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const TOutcome run = RunFilm({"--video", folder_ / c.Name, "--fps", "25", "--size", c.Size, "--duration", "4",
                                  "--slider", "100", "--steps-per-frame", "50", "--trails", Example()},
                                 folder_, [&] {
                                   if (c.Trapped) ::signal(SIGXFSZ, SIG_IGN);
                                   const rlimit fileSize{16 << 10, 16 << 10};
                                   ::setrlimit(RLIMIT_FSIZE, &fileSize);
                                 });
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Err, "sferion-run: " + (folder_ / c.Name) + ": file too large\n");
    EXPECT_TRUE(folder_.Entries().empty());
  }
}

// An output that fails as it is written into a device (a full disk) fails the run before the
// film takes its name: the film that was there stays as it was, and no temporary is left.
TEST_F(RunnerFilmTest, AFilmIsNotReplacedWhenAnotherOutputFails) {
  if (!fs::is_character_file("/dev/full")) GTEST_SKIP() << "no /dev/full to play a full disk";
  const std::string film = folder_ / "film.mp4", state = folder_ / "out.nb";
  std::ofstream(film) << "the old film";
  std::ofstream(state) << "old";
  const TOutcome run = RunFilm({"--video", film, "--duration", "0.4", "--slider", "100", "--steps-per-frame", "100",
                                "--out", state, "--csv", "/dev/full", Example()},
                               folder_);
  EXPECT_EQ(run.Status, 1);
  EXPECT_EQ(run.Err, "sferion-run: /dev/full: disk full\n");
  std::ifstream in(film);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "the old film");
  std::ifstream old(state);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(old), {}), "old");
  EXPECT_EQ(folder_.Entries(), (std::vector<std::string>{"film.mp4", "out.nb"}));
}

TEST_F(RunnerFilmTest, BadFilmOptionsAreRefusedPlainlyAndWriteNothing) {
  const std::string mp4 = folder_ / "f.mp4", gif = folder_ / "f.gif";
  struct Case {
    std::vector<std::string> Args;
    std::string Error;
  } cases[] = {
      {{"--video", mp4, "--size", "321x240"}, "an MP4's width and height are even, not 321x240"},
      {{"--video", mp4, "--size", "0x240"}, "--size takes WIDTHxHEIGHT in pixels, each from 1 to 8192, not '0x240'"},
      {{"--video", gif, "--size", "320"}, "--size takes WIDTHxHEIGHT in pixels, each from 1 to 8192, not '320'"},
      {{"--video", mp4, "--fps", "0"}, "--fps takes a whole number from 1 to 120, not '0'"},
      {{"--video", gif, "--fps", "60"}, "a GIF shows at most 50 frames per second, not 60"},
      {{"--video", folder_ / "f.avi"}, "--video takes a file named .mp4 or .gif, not '" + (folder_ / "f.avi") + "'"},
      {{"--video", mp4, "--duration", "0"},
       "--duration takes the film's length in seconds, more than 0 and at most "
       "3600, not '0'"},
      {{"--video", mp4, "--fps", "10", "--duration", "0.01"}, "a film of 0.01 s at 10 frames per second has no frame"},
      {{"--video", mp4, "--steps-per-frame", "0"},
       "--steps-per-frame takes a whole number from 1 to 2147483647, not '0'"},
      {{"--video", mp4, "--steps-per-frame", "2147483648"},
       "--steps-per-frame takes a whole number from 1 to 2147483647, not '2147483648'"},
      {{"--video", mp4, "--steps", "10"}, "--steps goes without --video: the film's frames set the steps"},
      {{"--trails"}, "--trails goes with --video"},
      {{"--fps", "10"}, "--fps goes with --video"},
      {{"--video", mp4, "--out", mp4}, "two outputs name the same file '" + mp4 + "'"},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.Error);
    c.Args.push_back(Example());
    const TOutcome run = RunFilm(c.Args, folder_);
    EXPECT_EQ(run.Status, 2);
    EXPECT_TRUE(run.Err.starts_with("sferion-run: " + c.Error + "\n")) << run.Err;
    EXPECT_TRUE(folder_.Entries().empty());
  }
}

// The defaults give a frame one step of 6 s: three seconds of film show three minutes of
// the run, in which nothing moves a pixel. The run says so, and how to give a frame more,
// and still makes the film; a film whose bodies move says nothing.
TEST_F(RunnerFilmTest, AFilmInWhichNothingMovesIsWarnedOf) {
  const std::string path = folder_ / "still.mp4";
  const TOutcome still =
      RunFilm({"--video", path, "--fps", "10", "--duration", "3", "--size", "64x48", Example()}, folder_);
  ASSERT_EQ(still.Status, 0) << still.Err;
  EXPECT_TRUE(
      still.Err.starts_with("sferion-run: warning: no body moves as much as a pixel in the whole film (at most "))
      << still.Err;
  EXPECT_NE(still.Err.find("each frame is 1 step of 6 x 1 s, 6.00 s of the run; give a frame more with --slider "
                           "(up to 100) and --steps-per-frame\n"),
            std::string::npos)
      << still.Err;
  EXPECT_EQ(folder_.Entries(), std::vector<std::string>{"still.mp4"});
  fs::remove(path);
  const TOutcome moving = RunFilm({"--video", path, "--fps", "10", "--duration", "3", "--size", "64x48", "--slider",
                                   "100", "--steps-per-frame", "20", Example()},
                                  folder_);
  ASSERT_EQ(moving.Status, 0) << moving.Err;
  EXPECT_EQ(moving.Err, "");
}

// A film whose frames the memory cannot hold is refused before the run, naming its size and
// what it would need; one that fits is made under the same limit.
TEST_F(RunnerFilmTest, AFilmTooLargeForTheMemoryIsRefusedBeforeTheRun) {
  auto limited = [] {
    const rlimit space{rlim_t(4) << 30, rlim_t(4) << 30};
    ::setrlimit(RLIMIT_AS, &space);
  };
  const std::string huge = folder_ / "huge.mp4";
  const TOutcome refused = RunFilm({"--video", huge, "--size", "4096x4096", Example()}, folder_, limited);
  EXPECT_EQ(refused.Status, 2);
  EXPECT_TRUE(refused.Err.starts_with("sferion-run: a film of 4096x4096 needs about ")) << refused.Err;
  EXPECT_TRUE(refused.Err.ends_with(" GB: make it smaller\n")) << refused.Err;
  EXPECT_TRUE(folder_.Entries().empty());

  const std::string small = folder_ / "small.mp4";
  const TOutcome made =
      RunFilm({"--video", small, "--size", "320x240", "--duration", "1", Example()}, folder_, limited);
  EXPECT_EQ(made.Status, 0) << made.Err;
  EXPECT_EQ(folder_.Entries(), std::vector<std::string>{"small.mp4"});
}

// Ctrl+C, or any signal that ends the run, takes the film under way with it.
TEST_F(RunnerFilmTest, ASignalRemovesTheFilmUnderWay) {
  for (const int signal : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(signal);
    std::vector<std::string> all = {SFERION_RUN, "--video", folder_ / "long.mp4", "--fps", "25", "--duration",
                                    "3600",      Example()};
    std::vector<char*> argv;
    for (std::string& arg : all) argv.push_back(arg.data());
    argv.push_back(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
      ::unsetenv("DISPLAY");
      ::signal(SIGINT, SIG_DFL);
      ::signal(SIGTERM, SIG_DFL);
      if (!std::freopen("/dev/null", "w", stderr)) ::_exit(126);
      ::execv(SFERION_RUN, argv.data());
      ::_exit(127);
    }
    // Waits for the film's temporary beside its name.
    for (int attempt = 0; folder_.Entries().empty() && attempt < 1000; ++attempt) ::usleep(10000);
    ASSERT_EQ(folder_.Entries().size(), 1u);
    EXPECT_TRUE(folder_.Entries()[0].starts_with(".sferion-")) << folder_.Entries()[0];
    ::kill(child, signal);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
    EXPECT_TRUE(folder_.Entries().empty());
  }
}

TEST_F(RunnerFilmTest, AFilmThatCannotBeWrittenFailsBeforeTheRun) {
  const std::string path = (folder_.Path() / "no folder" / "f.mp4").string();
  const TOutcome run = RunFilm({"--video", path, Example()}, folder_);
  EXPECT_EQ(run.Status, 1);
  EXPECT_EQ(run.Err, "sferion-run: " + path + ": the folder " + (folder_ / "no folder") + " does not exist\n");
  EXPECT_TRUE(folder_.Entries().empty());
}

}  // namespace
}  // namespace sferion
