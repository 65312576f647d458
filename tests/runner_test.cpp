#include "runner.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "advance_bodies.h"
#include "body_name.h"
#include "initial_data_file.h"
#include "temporary_folder.h"
#include "test_bodies.h"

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
    return RunSferion(args, out_, err_, false);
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
  ASSERT_EQ(2u, out.Bodies.size());
  EXPECT_EQ(0, std::memcmp(expected.data(), out.Bodies.data(), 2 * sizeof(TAstrel)));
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

TEST_F(RunnerTest, ReportShowsEnergyMomentumAndDrift) {
  ASSERT_EQ(0, Run({"--slider", "100", "--steps", "100", "--report", Path("in.nb")}));
  const std::string report = out_.str();
  for (const char* line : {"total energy, J:", "momentum, kg m/s:", "centre of mass, m:", "relative energy drift:"})
    EXPECT_NE(std::string::npos, report.find(line)) << report;
}

TEST_F(RunnerTest, BadArgumentsGetUsageAndStatusTwo) {
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"--slider", "0", Path("in.nb")},
      {"--slider", "101", Path("in.nb")},
      {"--slider", "five", Path("in.nb")},
      {"--steps", "-1", Path("in.nb")},
      {"--steps"},
      {"--frobnicate", Path("in.nb")},
      {Path("in.nb"), Path("in.nb")},
  };
  for (const auto& args : cases) {
    EXPECT_EQ(2, Run(args));
    EXPECT_NE(std::string::npos, err_.str().find("usage: sferion-run")) << err_.str();
  }
}

TEST_F(RunnerTest, BadInputGetsOneLineAndWritesNothing) {
  std::ofstream(Path("short.nb")) << "tiny";
  EXPECT_EQ(1, Run({"--out", Path("out.nb"), "--csv", Path("t.csv"), Path("short.nb")}));
  EXPECT_EQ("sferion-run: " + Path("short.nb") + ": Read beyond end of file\n", err_.str());
  EXPECT_EQ(1, Run({"--out", Path("out.nb"), Path("missing.nb")}));
  EXPECT_NE(std::string::npos, err_.str().find("The specified file was not found"));
  // An output that cannot be written leaves no trajectory behind either.
  EXPECT_EQ(1, Run({"--out", Path("nowhere/out.nb"), "--csv", Path("t.csv"), Path("in.nb")}));
  EXPECT_EQ((std::vector<std::string>{"in.nb", "short.nb"}), Entries());
}

}  // namespace
