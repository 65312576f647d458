#include "data/video_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "data/memory_room.h"
#include "video_decoding.h"

namespace sferion {
namespace {

namespace fs = std::filesystem;
using testing::DecodeFilm;

// A folder of the test's own, so that a left-over temporary shows in its listing.
class VideoFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("sferion-video-test-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  std::vector<std::string> Listing() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path folder_;
};

// A black frame with one coloured square at `x`, in the layout asked for.
std::vector<std::uint8_t> SquareFrame(int width, int height, int x, std::uint32_t rgb, TPixelLayout layout) {
  const int bytes = layout == TPixelLayout::Rgb ? 3 : 4;
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * bytes, 0);
  const std::uint8_t r = rgb >> 16, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
  for (int y = 0; y < height; ++y)
    for (int k = 0; k < width; ++k) {
      std::uint8_t* p = pixels.data() + (static_cast<std::size_t>(y) * width + k) * bytes;
      if (bytes == 4) p[3] = 255;
      if (k < x || k >= x + 16 || y < 8 || y >= 24) continue;
      if (layout == TPixelLayout::Bgra) {
        p[0] = b, p[1] = g, p[2] = r;
      } else {
        p[0] = r, p[1] = g, p[2] = b;
      }
    }
  return pixels;
}

int Distance(std::uint32_t a, std::uint32_t b) {
  int worst = 0;
  for (int shift : {16, 8, 0})
    worst = std::max(worst, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
  return worst;
}

TEST_F(VideoFileTest, FilmsReadBackWithTheirCodecSizeRateFramesAndColours) {
  struct Case {
    TVideoKind Kind;
    TPixelLayout Layout;
    int Width, Height;  // given
    int FilmW, FilmH;   // written
    const char* Codec;
    int Tolerance;  // per channel, of the square's colour
  } cases[] = {
      {TVideoKind::Mp4, TPixelLayout::Rgba, 96, 64, 96, 64, "h264", 24},
      {TVideoKind::Mp4, TPixelLayout::Bgra, 96, 64, 96, 64, "h264", 24},
      {TVideoKind::Mp4, TPixelLayout::Rgb, 96, 64, 96, 64, "h264", 24},
      // An odd side loses its last column or row: H.264 in yuv420p has even sides.
      {TVideoKind::Mp4, TPixelLayout::Rgba, 97, 65, 96, 64, "h264", 24},
      {TVideoKind::Gif, TPixelLayout::Rgba, 96, 64, 96, 64, "gif", 0},
      {TVideoKind::Gif, TPixelLayout::Bgra, 97, 65, 97, 65, "gif", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Codec) + " " + std::to_string(c.Width) + "x" + std::to_string(c.Height) + " layout " +
                 std::to_string(static_cast<int>(c.Layout)));
    const std::string path = (folder_ / (c.Kind == TVideoKind::Gif ? "film.gif" : "film.mp4")).string();
    TVideoOpening opening = TVideoWriter::Open(path, c.Kind, c.Width, c.Height, 10, c.Layout);
    ASSERT_TRUE(opening.Writer) << opening.Error;
    EXPECT_EQ(opening.Writer->Width(), c.FilmW);
    EXPECT_EQ(opening.Writer->Height(), c.FilmH);
    const int bytes = c.Layout == TPixelLayout::Rgb ? 3 : 4;
    // Pure red moving right; the GIF's cube holds it exactly, and black stays black.
    for (int k = 0; k < 12; ++k) {
      const auto frame = SquareFrame(c.Width, c.Height, 8 + 4 * k, 0xFF0000, c.Layout);
      ASSERT_TRUE(opening.Writer->AddFrame(frame.data(), c.Width * bytes)) << opening.Writer->Error();
    }
    ASSERT_TRUE(opening.Writer->Finish()) << opening.Writer->Error();
    EXPECT_EQ(opening.Writer->Frames(), 12);
    EXPECT_EQ(Listing(), std::vector<std::string>{fs::path(path).filename().string()});

    const auto film = DecodeFilm(path);
    ASSERT_EQ(film.Error, "");
    EXPECT_EQ(film.Codec, c.Codec);
    if (c.Kind == TVideoKind::Mp4) {
      EXPECT_EQ(film.PixelFormat, "yuv420p");
    }
    EXPECT_EQ(film.Width, c.FilmW);
    EXPECT_EQ(film.Height, c.FilmH);
    EXPECT_NEAR(film.Fps, 10.0, 1e-9);
    ASSERT_EQ(film.Frames.size(), 12u);
    for (int k : {0, 11}) {
      const int x = 8 + 4 * k + 8;
      EXPECT_LE(Distance(film.Pixel(k, x, 16), 0xFF0000), c.Tolerance) << "frame " << k;
      EXPECT_LE(Distance(film.Pixel(k, 2, 40), 0x000000), c.Tolerance / 2) << "frame " << k;
    }
    // The square moved: where it was first is black at the end.
    EXPECT_LE(Distance(film.Pixel(11, 12, 16), 0x000000), c.Tolerance / 2);
    fs::remove(path);
  }
}

TEST_F(VideoFileTest, RowsGivenBottomUpWithANegativeStrideComeOutUpright) {
  const int width = 32, height = 32;
  std::vector<std::uint8_t> pixels(width * height * 4, 0);
  // Stored bottom row first, as glReadPixels leaves them: the stored first half is the
  // picture's bottom, blue; the top is red.
  for (int row = 0; row < height; ++row)
    for (int x = 0; x < width; ++x) {
      std::uint8_t* p = pixels.data() + (row * width + x) * 4;
      p[row < height / 2 ? 2 : 0] = 255;
      p[3] = 255;
    }
  const std::string path = (folder_ / "upright.gif").string();
  TVideoOpening opening = TVideoWriter::Open(path, TVideoKind::Gif, width, height, 5);
  ASSERT_TRUE(opening.Writer) << opening.Error;
  ASSERT_TRUE(opening.Writer->AddFrame(pixels.data() + (height - 1) * width * 4, -width * 4));
  ASSERT_TRUE(opening.Writer->Finish()) << opening.Writer->Error();
  const auto film = DecodeFilm(path);
  ASSERT_EQ(film.Frames.size(), 1u);
  EXPECT_EQ(film.Pixel(0, 5, 2), 0xFF0000u);
  EXPECT_EQ(film.Pixel(0, 5, height - 3), 0x0000FFu);
}

// A film saved under a symbolic link goes where the link leads (through a chain of them), and
// the links stay links.
TEST_F(VideoFileTest, AFilmUnderASymbolicLinkGoesWhereTheLinkLeads) {
  const fs::path target = folder_ / "films" / "lesson.gif";
  fs::create_directory(folder_ / "films");
  fs::create_symlink(target, folder_ / "second.gif");
  fs::create_symlink("second.gif", folder_ / "first.gif");
  const std::vector<std::uint8_t> frame = SquareFrame(32, 32, 8, 0x00FF00, TPixelLayout::Rgba);
  TVideoOpening opening = TVideoWriter::Open((folder_ / "first.gif").string(), TVideoKind::Gif, 32, 32, 5);
  ASSERT_TRUE(opening.Writer) << opening.Error;
  ASSERT_TRUE(opening.Writer->AddFrame(frame.data(), 32 * 4));
  ASSERT_TRUE(opening.Writer->Finish()) << opening.Writer->Error();
  EXPECT_TRUE(fs::is_symlink(folder_ / "first.gif"));
  EXPECT_TRUE(fs::is_symlink(folder_ / "second.gif"));
  ASSERT_TRUE(fs::is_regular_file(fs::symlink_status(target)));
  EXPECT_EQ(DecodeFilm(target.string()).Frames.size(), 1u);
}

// A film over a file with two names is written into the file itself, as every save is (a
// rename would part the names): both read the film. One prepared (its room taken in the file)
// and then given up leaves the file as it was, its length included.
TEST_F(VideoFileTest, AFilmOverAFileWithTwoNamesGoesToBoth) {
  for (const TVideoKind kind : {TVideoKind::Mp4, TVideoKind::Gif}) {
    SCOPED_TRACE(kind == TVideoKind::Gif ? "gif" : "mp4");
    const fs::path film = folder_ / "lesson.film", other = folder_ / "other.film";
    std::ofstream(film) << "the old film";
    fs::create_hard_link(film, other);
    TVideoOpening opening = TVideoWriter::Open(film.string(), kind, 32, 32, 5);
    ASSERT_TRUE(opening.Writer) << opening.Error;
    EXPECT_TRUE(opening.Writer->CommitsInPlace());
    const std::vector<std::uint8_t> frame = SquareFrame(32, 32, 8, 0x00FF00, TPixelLayout::Rgba);
    for (int k = 0; k < 3; ++k) ASSERT_TRUE(opening.Writer->AddFrame(frame.data(), 32 * 4));
    ASSERT_TRUE(opening.Writer->Prepare()) << opening.Writer->Error();
    EXPECT_FALSE(opening.Writer->AddFrame(frame.data(), 32 * 4)) << "no frame after the film is prepared";
    opening.Writer.reset();
    std::ifstream before(other);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(before), {}), "the old film");
    TVideoOpening again = TVideoWriter::Open(film.string(), kind, 32, 32, 5);
    ASSERT_TRUE(again.Writer) << again.Error;
    for (int k = 0; k < 3; ++k) ASSERT_TRUE(again.Writer->AddFrame(frame.data(), 32 * 4));
    ASSERT_TRUE(again.Writer->Finish()) << again.Writer->Error();
    EXPECT_EQ(fs::hard_link_count(film), 2u);
    EXPECT_EQ(DecodeFilm(other.string()).Frames.size(), 3u);
    EXPECT_EQ(Listing(), (std::vector<std::string>{"lesson.film", "other.film"}));
    fs::remove(film);
    fs::remove(other);
  }
}

TEST_F(VideoFileTest, ACancelledFilmLeavesNoFileAndTheOldOneAsItWas) {
  for (const TVideoKind kind : {TVideoKind::Mp4, TVideoKind::Gif}) {
    const std::string fresh = (folder_ / "fresh.film").string();
    const std::string old = (folder_ / "old.film").string();
    std::ofstream(old) << "the old film";
    for (const std::string& path : {fresh, old}) {
      TVideoOpening opening = TVideoWriter::Open(path, kind, 64, 48, 10);
      ASSERT_TRUE(opening.Writer) << opening.Error;
      const auto frame = SquareFrame(64, 48, 10, 0x00FF00, TPixelLayout::Rgba);
      for (int k = 0; k < 5; ++k) ASSERT_TRUE(opening.Writer->AddFrame(frame.data(), 64 * 4));
      EXPECT_EQ(Listing().size(), 2u) << "the temporary is there beside the old film while the new one is written";
      opening.Writer.reset();
      EXPECT_EQ(Listing(), std::vector<std::string>{"old.film"});
    }
    std::ifstream in(old);
    std::string content;
    std::getline(in, content);
    EXPECT_EQ(content, "the old film");
    fs::remove(old);
  }
}

// A file-size limit stands for a full disk: the write that passes it fails with EFBIG
// (its signal ignored), as one on a full disk fails with ENOSPC.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    ::getrlimit(RLIMIT_FSIZE, &previous_);
    rlimit limit = previous_;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &previous_);
    std::signal(SIGXFSZ, previousHandler_);
  }

 private:
  rlimit previous_{};
  void (*previousHandler_)(int) = nullptr;
};

TEST_F(VideoFileTest, AFilmThatDoesNotFitFailsWithTheReasonAndLeavesNoFile) {
  for (const TVideoKind kind : {TVideoKind::Mp4, TVideoKind::Gif}) {
    const std::string path = (folder_ / (kind == TVideoKind::Gif ? "big.gif" : "big.mp4")).string();
    std::string error;
    {
      FileSizeLimit limit(20000);
      TVideoOpening opening = TVideoWriter::Open(path, kind, 160, 120, 10);
      ASSERT_TRUE(opening.Writer) << opening.Error;
      // Noise does not compress: the film outgrows the limit within a few frames.
      std::mt19937 noise(7);
      std::vector<std::uint8_t> frame(160 * 120 * 4);
      bool failed = false;
      for (int k = 0; k < 60 && !failed; ++k) {
        for (auto& byte : frame) byte = static_cast<std::uint8_t>(noise());
        failed = !opening.Writer->AddFrame(frame.data(), 160 * 4);
      }
      if (!failed) failed = !opening.Writer->Finish();
      ASSERT_TRUE(failed);
      error = opening.Writer->Error();
      EXPECT_EQ(opening.Writer->Fault(), TFilmFault::FileTooLarge);
      EXPECT_FALSE(opening.Writer->Finish()) << "a failed film stays failed";
      EXPECT_TRUE(Listing().empty()) << "nothing is left, even before the writer goes";
    }
    EXPECT_EQ(error, "file too large");
    EXPECT_TRUE(Listing().empty());
  }
}

// Makes a film of 4096×4096 frames with room for the process as it stands and a little more,
// far from what its encoder takes, and reports what the failure was and what it said.
void ReportAFilmWithoutMemory(const std::string& path) {
  std::vector<std::uint8_t> frame(std::size_t(4096) * 4096 * 4, 0);
  std::ifstream status("/proc/self/status");
  std::ostringstream text;
  text << status.rdbuf();
  const rlimit limit{ProcKilobytes(text.str(), "VmSize").value_or(0) + (std::uint64_t(400) << 20), RLIM_INFINITY};
  ::setrlimit(RLIMIT_AS, &limit);
  TVideoOpening opening = TVideoWriter::Open(path, TVideoKind::Mp4, 4096, 4096, 25);
  std::string error = opening.Error;
  TFilmFault fault = opening.Fault;
  for (int k = 0; opening.Writer && k < 100 && fault == TFilmFault::None; ++k)
    if (!opening.Writer->AddFrame(frame.data(), 4096 * 4)) {
      error = opening.Writer->Error();
      fault = opening.Writer->Fault();
    }
  std::fprintf(stderr, "%s: %s", fault == TFilmFault::OutOfMemory ? "memory" : "other", error.c_str());
  std::exit(0);
}

// An encoder that cannot have the memory a film's frames take: its failure is told in the
// program's words, and nothing of the encoder's own reaches the standard error.
TEST_F(VideoFileTest, AnEncoderWithoutMemoryFailsInTheProgramsWords) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer reserves its shadow memory up front, so no address-space limit leaves it room";
#endif
  const std::string path = (folder_ / "huge.mp4").string();
  EXPECT_EXIT(ReportAFilmWithoutMemory(path), ::testing::ExitedWithCode(0),
              "^memory: not enough memory to encode a film of 4096×4096$");
  EXPECT_TRUE(Listing().empty());
}

TEST_F(VideoFileTest, WhatCannotBeAFilmIsRefusedInPlainWordsWithNoFile) {
  fs::create_directories(folder_ / "a folder");
  using enum TFilmFault;
  struct Case {
    std::string Path;
    TVideoKind Kind;
    int Width, Height, Fps;
    std::string Error;
    TFilmFault Fault;
  } cases[] = {
      {"f.mp4", TVideoKind::Mp4, 0, 48, 10, "the frame size 0×48 is not between 2×2 and 8192×8192", Other},
      {"f.mp4", TVideoKind::Mp4, 1, 48, 10, "the frame size 1×48 is not between 2×2 and 8192×8192", Other},
      {"f.gif", TVideoKind::Gif, 64, 9000, 10, "the frame size 64×9000 is not between 1×1 and 8192×8192", Other},
      {"f.mp4", TVideoKind::Mp4, 64, 48, 0, "the frame rate 0 is not between 1 and 120 per second", Other},
      {"f.gif", TVideoKind::Gif, 64, 48, 60, "the frame rate 60 is not between 1 and 50 per second (for a GIF)", Other},
      {"a folder", TVideoKind::Mp4, 64, 48, 10, "is a folder", IsFolder},
      {"none/f.gif", TVideoKind::Gif, 64, 48, 10, "the folder " + (folder_ / "none").string() + " does not exist",
       FolderMissing},
      {"/dev/null", TVideoKind::Mp4, 64, 48, 10, "not a regular file", NotRegularFile},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Path);
    TVideoOpening opening = TVideoWriter::Open((folder_ / c.Path).string(), c.Kind, c.Width, c.Height, c.Fps);
    EXPECT_FALSE(opening.Writer);
    EXPECT_EQ(opening.Error, c.Error);
    EXPECT_EQ(opening.Fault, c.Fault);
    EXPECT_EQ(Listing(), std::vector<std::string>{"a folder"});
  }
}

// A film where the user may not write: over a file kept from writing, or, for a user the
// system holds to permissions, in a folder of someone else's.
TEST_F(VideoFileTest, WhereTheUserMayNotWriteTheFaultSaysSo) {
  const fs::path kept = folder_ / "kept.mp4";
  { std::ofstream(kept) << "old"; }
  fs::permissions(kept, fs::perms::owner_read);
  std::vector<fs::path> paths = {kept};
  const fs::path locked = folder_ / "locked";
  fs::create_directories(locked);
  fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
  if (::geteuid() != 0) paths.push_back(locked / "f.mp4");  // root writes there all the same
  for (const fs::path& path : paths) {
    SCOPED_TRACE(path.string());
    TVideoOpening opening = TVideoWriter::Open(path.string(), TVideoKind::Mp4, 64, 48, 10);
    EXPECT_FALSE(opening.Writer);
    EXPECT_EQ(opening.Fault, TFilmFault::NotWritable) << opening.Error;
  }
  fs::permissions(locked, fs::perms::owner_all);
  EXPECT_EQ(Listing(), (std::vector<std::string>{"kept.mp4", "locked"}));
}

TEST_F(VideoFileTest, AFilmWithoutFramesIsNotWritten) {
  const std::string path = (folder_ / "empty.mp4").string();
  TVideoOpening opening = TVideoWriter::Open(path, TVideoKind::Mp4, 64, 48, 10);
  ASSERT_TRUE(opening.Writer) << opening.Error;
  EXPECT_FALSE(opening.Writer->Finish());
  EXPECT_EQ(opening.Writer->Error(), "the film has no frames");
  EXPECT_TRUE(Listing().empty());
}

TEST(VideoKindOfPath, TheExtensionNamesTheKind) {
  EXPECT_EQ(VideoKindOfPath("lesson.mp4"), TVideoKind::Mp4);
  EXPECT_EQ(VideoKindOfPath("/tmp/a.b/Lesson.MP4"), TVideoKind::Mp4);
  EXPECT_EQ(VideoKindOfPath("orbit.Gif"), TVideoKind::Gif);
  EXPECT_EQ(VideoKindOfPath("orbit.avi"), std::nullopt);
  EXPECT_EQ(VideoKindOfPath("mp4"), std::nullopt);
  EXPECT_EQ(VideoKindOfPath("/tmp/gif/"), std::nullopt);
}

}  // namespace
}  // namespace sferion
