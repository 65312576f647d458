#include "data/initial_data_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <limits>
#include <stdexcept>
#include <thread>
#include <utility>

#include "data/load_save.h"
#include "model/body_name.h"
#include "tests/message_of.h"
#include "tests/temporary_folder.h"
#include "tests/test_bodies.h"

using namespace sferion;

namespace fs = std::filesystem;

namespace {

class InitialDataFileTest : public ::testing::Test {
 protected:
  std::string PathOf(const char* name) const { return folder_ / name; }

  void WriteBytes(const std::string& path, const std::string& bytes) const {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  std::string ReadBytes(const std::string& path) const {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::vector<std::string> Entries() const { return folder_.Entries(); }

  TemporaryFolder folder_{"nb"};
};

TAstrel Sample(int k) {
  TAstrel body = MakeBody(5.97e24f + k, {1.5e11f, -k * 1.0f, 0.25f}, {0, 29780.5f, -1e-3f}, 6.4e6f);
  body.Color = 0x00FF8000 + k;
  body.Name = EncodeName("Тело " + std::to_string(k));
  return body;
}

TEST_F(InitialDataFileTest, RoundTripKeepsEveryBit) {
  TAstrels bodies{Sample(1), Sample(2), Sample(3)};
  bodies[1].M = std::numeric_limits<float>::infinity();
  bodies[1].R = -0.0f;
  bodies[1].P.X = std::numeric_limits<float>::quiet_NaN();
  bodies[1].V.Y = std::numeric_limits<float>::denorm_min();
  bodies[2].Name = EncodeName("");
  const TObserver observer{1, -2, 3e11f, 45, 12.5f, -90};
  const std::string path = PathOf("round.nb");
  WriteInitialData(path, observer, bodies);

  EXPECT_EQ(52u * 4, fs::file_size(path));
  const InitialData read = ReadInitialData(path);
  EXPECT_EQ(0, std::memcmp(&observer, &read.Observer, sizeof observer));
  EXPECT_TRUE(SameBits(bodies, read.Bodies));
}

TEST_F(InitialDataFileTest, HeaderCarriesTheObserverAtItsOffsets) {
  const std::string path = PathOf("header.nb");
  WriteInitialData(path, TObserver{1, 2, 3, 30, 45, 60}, TAstrels{});
  const std::string bytes = ReadBytes(path);
  ASSERT_EQ(52u, bytes.size());
  EXPECT_EQ(std::string(28, '\0'), bytes.substr(0, 28));
  const float expected[] = {1, 2, 3, 30, 45, 60};  // X, Y, Z, then θ, α, β
  EXPECT_EQ(0, std::memcmp(bytes.data() + 28, expected, sizeof expected));
}

TEST_F(InitialDataFileTest, ShortFilesAndFragments) {
  struct Case {
    std::size_t size;
    std::size_t bodies;
  };
  std::string content(52 * 4, '\0');
  for (std::size_t k = 0; k < 52 * 4; ++k) content[k] = static_cast<char>(k * 7);
  for (const Case& c : {Case{0, 0}, Case{1, 0}, Case{51, 0}}) {
    const std::string path = PathOf("short.nb");
    WriteBytes(path, content.substr(0, c.size));
    int handed = 0;
    EXPECT_EQ("Read beyond end of file", MessageOf([&] {
                ReadInitialData(
                    path, [&](const TObserver&) { ++handed; }, [&](const TAstrel&) { ++handed; });
              }));
    EXPECT_EQ(0, handed);
  }
  for (const Case& c : {Case{52, 0}, Case{52 * 3 + 20, 2}, Case{52 * 4, 3}}) {
    const std::string path = PathOf("fragment.nb");
    WriteBytes(path, content.substr(0, c.size));
    EXPECT_EQ(c.bodies, ReadInitialData(path).Bodies.size()) << c.size;
  }
}

TEST_F(InitialDataFileTest, HeaderNoiseAndNameTailAreIgnored) {
  std::string bytes(52 * 2, '\0');
  for (int k = 0; k < 28; ++k) bytes[k] = static_cast<char>(0xA5);
  const float q = 30;
  std::memcpy(&bytes[40], &q, 4);
  bytes[52 + 4] = 3;
  std::memcpy(&bytes[52 + 5], "SunGARBAGEGARBA", 15);
  const std::string path = PathOf("noise.nb");
  WriteBytes(path, bytes);
  const InitialData read = ReadInitialData(path);
  EXPECT_EQ(30, read.Observer.Q);
  EXPECT_EQ("Sun", DecodeName(read.Bodies[0].Name));

  bytes[52 + 4] = static_cast<char>(200);  // more than the field holds: read as 15
  WriteBytes(path, bytes);
  EXPECT_EQ(15, ReadInitialData(path).Bodies[0].Name.Length);
}

TEST_F(InitialDataFileTest, ReplacingALongerFileLeavesExactlyTheNewRecords) {
  const std::string path = PathOf("shrink.nb");
  WriteInitialData(path, TObserver{}, TAstrels{Sample(1), Sample(2), Sample(3)});
  WriteInitialData(path, TObserver{}, TAstrels{Sample(4)});
  EXPECT_EQ(104u, fs::file_size(path));
  EXPECT_EQ(std::vector<std::string>{"shrink.nb"}, Entries());
}

TEST_F(InitialDataFileTest, OpeningFailuresCarryTheirMessages) {
  const std::string missing = PathOf("missing.nb");
  EXPECT_EQ("The specified file was not found", MessageOf([&] { ReadInitialData(missing); }));
  EXPECT_FALSE(fs::exists(missing));

  const std::string noFolder = PathOf("nowhere/file.nb");
  EXPECT_EQ("Invalid file name - " + noFolder, MessageOf([&] { ReadInitialData(noFolder); }));
  EXPECT_EQ("Invalid file name - " + noFolder, MessageOf([&] { WriteInitialData(noFolder, TObserver{}, TAstrels{}); }));

  EXPECT_EQ("File access denied", MessageOf([&] { ReadInitialData(folder_.Path().string()); }));
}

TEST_F(InitialDataFileTest, AReadOnlyTargetIsRefusedAndKept) {
  const std::string path = PathOf("locked.nb");
  WriteInitialData(path, TObserver{}, TAstrels{Sample(1)});
  const std::string before = ReadBytes(path);
  fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  EXPECT_EQ("File access denied", MessageOf([&] { WriteInitialData(path, TObserver{}, TAstrels{}); }));
  EXPECT_EQ(before, ReadBytes(path));
  EXPECT_EQ(std::vector<std::string>{"locked.nb"}, Entries());
  // A read-only file reads as any other.
  EXPECT_EQ(1u, ReadInitialData(path).Bodies.size());
}

TEST_F(InitialDataFileTest, FailureHalfWayLeavesThePreviousFileAndNoTemporary) {
  const std::string path = PathOf("kept.nb");
  WriteInitialData(path, TObserver{1, 1, 1, 30, 0, 0}, TAstrels{Sample(1), Sample(2), Sample(3)});
  const std::string before = ReadBytes(path);

  EXPECT_EQ("a bad row", MessageOf([&] {
              TFileReplacement file(path);
              WriteInitialData(file, TObserver{}, TAstrels{Sample(9)});
              throw std::runtime_error("a bad row");  // the next record could not be made
            }));
  EXPECT_EQ(before, ReadBytes(path));
  EXPECT_EQ(std::vector<std::string>{"kept.nb"}, Entries());
}

TEST_F(InitialDataFileTest, ReplacingKeepsTheFilesModeAndWritesThroughALink) {
  const std::string path = PathOf("mode.nb");
  WriteInitialData(path, TObserver{}, TAstrels{});
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
  WriteInitialData(path, TObserver{}, TAstrels{Sample(1)});
  EXPECT_EQ(fs::perms::owner_read | fs::perms::owner_write, fs::status(path).permissions() & fs::perms::all);

  const std::string link = PathOf("link.nb");
  fs::create_symlink(path, link);
  WriteInitialData(link, TObserver{}, TAstrels{Sample(1), Sample(2)});
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(156u, fs::file_size(path));
}

TEST_F(InitialDataFileTest, ReaderHandsOverRecordsAsTheyAreRead) {
  const std::string path = PathOf("stream.nb");
  WriteInitialData(path, TObserver{}, TAstrels{Sample(1), Sample(2)});
  std::vector<std::string> events;
  ReadInitialData(
      path, [&](const TObserver&) { events.push_back("observer"); },
      [&](const TAstrel& body) { events.push_back(DecodeName(body.Name)); });
  EXPECT_EQ((std::vector<std::string>{"observer", "Тело 1", "Тело 2"}), events);
}

}  // namespace

namespace {

// Whether `reading` ends on its own. A read still waiting after a minute waits for good; it
// is set free by `release` then, so that the test fails instead of hanging.
bool EndsOnItsOwn(std::future<std::string>& reading, const std::function<void()>& release) {
  if (reading.wait_for(std::chrono::minutes(1)) == std::future_status::ready) return true;
  release();
  return false;
}

// `bytes` in the pipe behind `fifo`, from a writer that stays until it is closed: opened for
// reading too, so that it neither waits for a reader nor loses the bytes before one comes.
int WriterWith(const std::string& fifo, const std::string& bytes) {
  const int writer = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK);
  EXPECT_LE(0, writer);
  EXPECT_EQ(static_cast<ssize_t>(bytes.size()), ::write(writer, bytes.data(), bytes.size()));
  return writer;
}

// The window's loader and the reader under it, alike.
const std::pair<const char*, std::function<InitialData(const std::string&)>> Readers[] = {
    {"ReadInitialData", [](const std::string& path) { return ReadInitialData(path); }},
    {"LoadInitialData", [](const std::string& path) { return LoadInitialData(path); }},
};

// Nothing writes into the FIFO: an open that waited for a writer would wait for good, and
// take the window with it.
TEST_F(InitialDataFileTest, AFifoWithoutAWriterReadsAsAnEmptyFile) {
  const std::string fifo = PathOf("pipe.nb");
  ASSERT_EQ(0, ::mkfifo(fifo.c_str(), 0600));
  for (const auto& [name, read] : Readers) {
    std::future<std::string> reading =
        std::async(std::launch::async, [&, read = read] { return MessageOf([&] { read(fifo); }); });
    // Set free by a writer that comes and leaves.
    EXPECT_TRUE(EndsOnItsOwn(reading, [&] { ::close(::open(fifo.c_str(), O_WRONLY | O_NONBLOCK)); })) << name;
    EXPECT_EQ("Read beyond end of file", reading.get()) << name;
  }
}

// A program that makes the file and writes it into a FIFO is a fair way to feed the window.
TEST_F(InitialDataFileTest, AFifoWithAWriterIsReadToTheWritersEnd) {
  const std::string fifo = PathOf("pipe.nb");
  ASSERT_EQ(0, ::mkfifo(fifo.c_str(), 0600));
  const TAstrels bodies{Sample(1), Sample(2)};
  for (const auto& [name, read] : Readers) {
    const int writer = WriterWith(fifo, InitialDataBytes(TObserver{}, bodies));
    std::future<InitialData> reading = std::async(std::launch::async, [&, read = read] { return read(fifo); });
    // The writer leaves once the reader has taken every byte.
    for (int waiting = 1; ::ioctl(writer, FIONREAD, &waiting) == 0 && waiting > 0;)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ::close(writer);
    const InitialData data = reading.get();
    ASSERT_EQ(2u, data.Bodies.size()) << name;
    EXPECT_EQ(0, std::memcmp(bodies.data(), data.Bodies.data(), 2 * sizeof(TAstrel))) << name;
  }
}

// A writer that says no more and stays: what came before the silence is the file.
TEST_F(InitialDataFileTest, AFifoWhoseWriterFallsSilentEndsThere) {
  const std::string fifo = PathOf("pipe.nb");
  ASSERT_EQ(0, ::mkfifo(fifo.c_str(), 0600));
  struct Case {
    std::size_t size;  // of the bytes written before the silence
    std::string outcome;
  };
  const std::string bytes = InitialDataBytes(TObserver{}, {Sample(1), Sample(2)});
  for (const Case& c : {Case{0, "Read beyond end of file"}, Case{51, "Read beyond end of file"}, Case{52, "bodies: 0"},
                        Case{52 * 2 + 30, "bodies: 1"}}) {
    int writer = WriterWith(fifo, bytes.substr(0, c.size));
    std::future<std::string> reading = std::async(std::launch::async, [&] {
      std::size_t count = 0;
      const std::string message = MessageOf([&] {
        ReadInitialData(
            fifo, [](const TObserver&) {}, [&](const TAstrel&) { ++count; }, std::chrono::milliseconds(50));
      });
      return message != "no error" ? message : "bodies: " + std::to_string(count);
    });
    auto leave = [&] {
      ::close(writer);
      writer = -1;
    };
    EXPECT_TRUE(EndsOnItsOwn(reading, leave)) << c.size;
    EXPECT_EQ(c.outcome, reading.get()) << c.size;
    if (writer >= 0) leave();
  }
}

// A writer that keeps sending a byte now and then, for as long as it likes: each wait is
// short, but the load has one bound for the whole of it and ends there, with what came,
// while the writer is still writing.
TEST_F(InitialDataFileTest, AFifoWhoseWriterTricklesEndsAtTheBound) {
  using namespace std::chrono_literals;
  const std::string fifo = PathOf("pipe.nb");
  ASSERT_EQ(0, ::mkfifo(fifo.c_str(), 0600));
  using Load = std::function<std::size_t(const std::string&, std::chrono::milliseconds)>;
  const std::pair<const char*, Load> loads[] = {
      {"ReadInitialData",
       [](const std::string& path, std::chrono::milliseconds limit) {
         std::size_t count = 0;
         ReadInitialData(
             path, [](const TObserver&) {}, [&](const TAstrel&) { ++count; }, limit);
         return count;
       }},
      {"LoadInitialData", [](const std::string& path,
                             std::chrono::milliseconds limit) { return LoadInitialData(path, limit).Bodies.size(); }},
  };
  struct Case {
    std::size_t size;  // of the bytes written before the trickle
    std::string outcome;
  };
  const std::string bytes = InitialDataBytes(TObserver{}, {Sample(1), Sample(2)});
  for (const auto& [name, load] : loads)
    for (const Case& c :
         {Case{0, "Read beyond end of file (the file did not come whole within 400 ms)"}, Case{52 * 2, "bodies: 1"}}) {
      const int writer = WriterWith(fifo, bytes.substr(0, c.size));
      // A byte every 100 ms: well within the bound each time, and far too slow to finish a
      // record (52 bytes) before it.
      std::atomic<bool> stop{false}, writing{true};
      std::thread trickle([&, writer] {
        while (!stop && ::write(writer, "", 1) == 1) std::this_thread::sleep_for(100ms);
        writing = false;
      });
      std::future<std::string> reading = std::async(std::launch::async, [&, load = load] {
        try {
          return "bodies: " + std::to_string(load(fifo, 400ms));
        } catch (const InOutError& error) {
          return std::string(error.what()) + " (" + error.Plain() + ")";  // the window's words and the runner's
        }
      });
      const bool ended = reading.wait_for(30s) == std::future_status::ready;
      const bool stillWriting = writing;
      stop = true;
      trickle.join();
      ::close(writer);
      EXPECT_TRUE(ended) << name << " " << c.size;
      EXPECT_TRUE(stillWriting) << name << " " << c.size;
      EXPECT_EQ(c.outcome, reading.get()) << name << " " << c.size;
    }
}

// The window takes nothing of a file that had not ended at the bound: what came may be part
// of a file. The runner takes what came, as before.
TEST_F(InitialDataFileTest, ALoadAtTheBoundIsGivenUpOrTakenAsAsked) {
  using namespace std::chrono_literals;
  const std::string fifo = PathOf("pipe.nb");
  ASSERT_EQ(0, ::mkfifo(fifo.c_str(), 0600));
  struct Case {
    std::size_t size;  // of the bytes written before the silence
    AtLimit atLimit;
    std::string outcome;
  };
  const std::string bytes = InitialDataBytes(TObserver{}, {Sample(1), Sample(2)});
  for (const Case& c :
       {Case{52 * 3, AtLimit::TakeWhatCame, "bodies: 2"}, Case{52 * 3, AtLimit::GiveUp, "cut short at 80 ms"},
        Case{52 * 2 + 30, AtLimit::GiveUp, "cut short at 80 ms"}, Case{20, AtLimit::GiveUp, "cut short at 80 ms"},
        Case{20, AtLimit::TakeWhatCame, "cut short at 80 ms"}}) {
    int writer = WriterWith(fifo, bytes.substr(0, c.size));
    std::future<std::string> reading = std::async(std::launch::async, [&] {
      try {
        return "bodies: " + std::to_string(LoadInitialData(fifo, 80ms, c.atLimit).Bodies.size());
      } catch (const CutShortError& cut) {
        return "cut short at " + std::to_string(cut.Limit().count()) + " ms";
      }
    });
    auto leave = [&] { ::close(std::exchange(writer, -1)); };
    EXPECT_TRUE(EndsOnItsOwn(reading, leave)) << c.size;
    EXPECT_EQ(c.outcome, reading.get()) << c.size;
    if (writer >= 0) leave();
  }
  // A whole file whose writer has left is no less whole for a load that would give up.
  const int writer = WriterWith(fifo, bytes);
  std::future<InitialData> reading =
      std::async(std::launch::async, [&] { return LoadInitialData(fifo, 60s, AtLimit::GiveUp); });
  for (int waiting = 1; ::ioctl(writer, FIONREAD, &waiting) == 0 && waiting > 0;)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ::close(writer);
  EXPECT_EQ(2u, reading.get().Bodies.size());
}

// A load that its caller stops ends within moments, however far its bound, and gives up
// what came, however it was asked to treat the bound.
TEST_F(InitialDataFileTest, ALoadStoppedEndsAtOnceAndIsGivenUp) {
  using namespace std::chrono_literals;
  const std::string fifo = PathOf("pipe.nb");
  ASSERT_EQ(0, ::mkfifo(fifo.c_str(), 0600));
  const std::string bytes = InitialDataBytes(TObserver{}, {Sample(1), Sample(2)});
  for (const std::size_t size : {std::size_t{0}, std::size_t{52 * 2}})
    for (const AtLimit atLimit : {AtLimit::TakeWhatCame, AtLimit::GiveUp}) {
      int writer = WriterWith(fifo, bytes.substr(0, size));
      auto leave = [&] { ::close(std::exchange(writer, -1)); };
      std::stop_source stop;
      std::future<std::string> reading = std::async(std::launch::async, [&] {
        return MessageOf([&] { LoadInitialData(fifo, std::chrono::hours(1), atLimit, stop.get_token()); });
      });
      // The reader is waiting on the silent writer, with an hour to go, when it is stopped.
      std::this_thread::sleep_for(50ms);
      EXPECT_EQ(std::future_status::timeout, reading.wait_for(0s)) << size;
      stop.request_stop();
      EXPECT_TRUE(EndsOnItsOwn(reading, leave)) << size;
      EXPECT_EQ("Read beyond end of file", reading.get()) << size;
      if (writer >= 0) leave();
    }
}

}  // namespace
