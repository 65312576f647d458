#include "model/series.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "data/plain_text.h"
#include "data/series_csv.h"
#include "model/advance_bodies.h"
#include "model/fp_environment.h"
#include "tests/test_bodies.h"

using namespace sferion;

namespace {

class SeriesTest : public ::testing::Test {
 protected:
  void SetUp() override { SetFloatingPointEnvironment(); }
};

// The Sun and a body on the Earth's year but an orbit of eccentricity 0.2, sampled at every
// step for two years: the distance stays between the perihelion and the aphelion of the
// Keplerian orbit, and its minima, the perihelia, come one orbital period apart.
TEST_F(SeriesTest, AnEccentricOrbitsDistanceKeepsToItsOrbitAndComesClosestOnceAYear) {
  // At its perihelion, 1.197e11 m, at 36472 m/s.
  TAstrels bodies{MakeBody(1.989e30f, {0, 0, 0}), MakeBody(5.97e24f, {1.197e11f, 0, 0}, {0, 36472, 0})};
  const double mu = 6.67e-11 * (double(bodies[0].M) + bodies[1].M), r = bodies[1].P.X, v = bodies[1].V.Y;
  const double a = 1 / (2 / r - v * v / mu);  // vis-viva
  const double e = 1 - r / a;                 // it starts at the perihelion
  const double period = 2 * M_PI * std::sqrt(a * a * a / mu);
  ASSERT_NEAR(365.25 * 86400, period, 5 * 86400);

  TSeries series(1 << 20);
  series.Start(bodies);
  const float dt = StepLength(100);
  const auto steps = static_cast<unsigned long long>(2.2 * period / dt);
  for (unsigned long long step = 0; step <= steps; ++step) {
    ASSERT_TRUE(series.Offer(bodies, step, double(step) * dt));
    AdvanceBodies(bodies, dt);
  }
  const double low = a * (1 - std::fabs(e)), high = a * (1 + std::fabs(e));
  for (const TSample& sample : series.Samples()) {
    ASSERT_GE(sample.Distance, low * (1 - 1e-5)) << sample.Step;
    ASSERT_LE(sample.Distance, high * (1 + 1e-5)) << sample.Step;
  }
  const std::vector<TApproach> approaches = series.Approaches();
  ASSERT_EQ(2u, approaches.size());
  // Within 1e-4 of the Keplerian period: the scheme lengthens this eccentric orbit's by some
  // 5e-5 (two or three steps), more than the Earth's nearly circular one.
  EXPECT_NEAR(period, approaches[1].Time - approaches[0].Time, period * 1e-4);
  EXPECT_NEAR(low, approaches[0].Distance, low * 1e-4);  // the scheme moves the perihelion out by 1e-5 an orbit
}

TEST_F(SeriesTest, StopsWhereValuesStopBeingNumbersWithoutThrowing) {
  TAstrels bodies{MakeBody(1e20f, {5, 5, 5}), MakeBody(1e20f, {5, 5, 5}), MakeBody(1e20f, {1e9f, 0, 0})};
  TSeries series;
  series.Start(bodies);
  EXPECT_TRUE(series.Offer(bodies, 0, 0));
  AdvanceBodies(bodies, 6);
  EXPECT_FALSE(series.Offer(bodies, 1, 6));
  EXPECT_TRUE(series.Stopped());
  EXPECT_FALSE(series.Offer(bodies, 2, 12));
  EXPECT_EQ(1u, series.Samples().size());
}

// A full history keeps every other sample and takes every other offer from then on: it
// stays within its size and evenly spaced, and it still reaches the latest steps.
TEST_F(SeriesTest, AFullHistoryHalvesItsResolution) {
  const TAstrels bodies = RandomCluster(3, 2);
  TSeries series(8);
  series.Start(bodies);
  for (unsigned long long step = 0; step < 100; ++step) series.Offer(bodies, step, double(step));
  const std::vector<TSample>& samples = series.Samples();
  ASSERT_LE(samples.size(), 8u);
  EXPECT_EQ(16u, series.Stride());
  for (std::size_t k = 0; k < samples.size(); ++k) EXPECT_EQ(k * 16, samples[k].Step);
  EXPECT_GE(samples.back().Step, 100u - 16);
}

// Another pair keeps the energy and momentum history; only the distance starts again, and
// its close approaches are those of the new pair alone.
TEST_F(SeriesTest, AnotherPairKeepsTheHistoryAndStartsTheDistanceAgain) {
  TAstrels bodies{MakeBody(1.989e30f, {0, 0, 0}), MakeBody(5.97e24f, {1.047e11f, 0, 0}, {0, 40594, 0}),
                  MakeBody(1, {-7e11f, 0, 0})};
  TSeries series(1 << 20);
  series.Start(bodies);
  const float dt = StepLength(100);
  unsigned long long step = 0;
  auto run = [&](unsigned long long steps) {
    for (unsigned long long end = step + steps; step < end; ++step) {
      series.Offer(bodies, step, double(step) * dt);
      AdvanceBodies(bodies, dt);
    }
  };
  run(60000);  // over a year: one perihelion
  ASSERT_EQ(1u, series.Approaches().size());
  const std::vector<TSample> before = series.Samples();

  series.SetPair(0, 2);
  ASSERT_TRUE(series.Take(bodies, step, double(step) * dt));
  ASSERT_TRUE(series.Take(bodies, step, double(step) * dt)) << "a second take replaces the first";
  const std::vector<TSample>& after = series.Samples();
  ASSERT_EQ(before.size() + 1, after.size());
  for (std::size_t k = 0; k < before.size(); ++k) {
    EXPECT_EQ(before[k].EnergyError, after[k].EnergyError);
    EXPECT_EQ(before[k].MomentumChange, after[k].MomentumChange);
    EXPECT_TRUE(std::isnan(after[k].Distance));
  }
  const double dx = double(bodies[2].P.X) - bodies[0].P.X, dy = double(bodies[2].P.Y) - bodies[0].P.Y;
  EXPECT_DOUBLE_EQ(std::hypot(dx, dy), after.back().Distance);
  EXPECT_TRUE(series.Approaches().empty()) << "the Earth's perihelion is not the new pair's";
}

// Only minima well below their neighbourhood are close approaches: the pair comes to them
// from at least a tenth farther and leaves them as far again.
TEST_F(SeriesTest, CloseApproachesAreMinimaWellBelowTheirNeighbourhood) {
  struct Case {
    const char* what;
    std::vector<double> distances;  // one sample a second
    std::vector<double> times;      // of the approaches
  };
  const Case cases[] = {
      {"a nearly circular orbit's wobble", {100, 99, 98, 99, 100, 99, 98.5, 99, 100, 99, 98}, {}},
      {"an eccentric orbit's perihelia", {100, 80, 60, 80, 100, 80, 61, 80, 100}, {2, 6}},
      {"a dip just past the depth", {100, 89.9, 100}, {1}},
      {"a dip just short of it", {100, 90.5, 100}, {}},
      {"small dips on the way down to one deep minimum", {100, 95, 97, 90, 92, 50, 52, 49.9, 60, 100}, {7}},
      {"the distance falling at the end: not an approach yet", {100, 89, 80, 70}, {}},
      {"a minimum that does not rise far enough after it", {100, 50, 54, 52}, {}},
      {"from a minimum at the start", {50, 80, 100, 60, 100}, {3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TSeries series(1 << 10);
    TAstrels bodies{MakeBody(1, {0, 0, 0}), MakeBody(1, {float(c.distances[0]), 0, 0})};
    series.Start(bodies);
    for (std::size_t k = 0; k < c.distances.size(); ++k) {
      bodies[1].P.X = float(c.distances[k]);
      ASSERT_TRUE(series.Offer(bodies, k, double(k)));
    }
    std::vector<double> times;
    for (const TApproach& approach : series.Approaches()) times.push_back(approach.Time);
    EXPECT_EQ(c.times, times);
  }
}

TEST_F(SeriesTest, SamplesAsCsv) {
  TSample sample;
  sample.Step = 3;
  sample.Time = 1800;
  sample.EnergyError = 1.5e-9;
  sample.MomentumChange = 0;
  sample.CentreDrift = 0.25;
  sample.Distance = 1.496e11;
  EXPECT_EQ(std::string(SeriesCsvHeader) + "3,1800,1.5e-09,0,0.25,1.496e+11\n", SeriesCsv({sample}));
  // The pair is named in the distance column's header, quoted where a name needs it.
  struct Case {
    std::string pair, header;
  };
  const Case cases[] = {
      {"Земля – Луна", "step,time_s,energy_error,momentum_change,centre_drift_m,distance_m (Земля – Луна)\n"},
      {"А, \"Б\" – В", "step,time_s,energy_error,momentum_change,centre_drift_m,\"distance_m (А, \"\"Б\"\" – В)\"\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.header + "3,1800,1.5e-09,0,0.25,1.496e+11\n", SeriesCsv({sample}, c.pair));
}

// A control character in a name (any byte of its file) is written out, so that neither a
// terminal showing the table nor a reader splitting it at line ends takes it for more than
// text; RFC 4180's quoting follows, and a field that needs neither stays byte for byte.
TEST(CsvText, ControlCharactersAreWrittenOutAndFieldsQuotedAsRfc4180Says) {
  struct Case {
    std::string text, field;
  };
  const Case cases[] = {
      {"Земля", "Земля"},
      {"", ""},
      {"a\\b", "a\\b"},  // a backslash stays as it is
      {" space ", " space "},
      {"\x1b[2J", "\\x1b[2J"},
      {"\x1b]0;title\x07", "\\x1b]0;title\\x07"},
      {std::string("a\0b", 3), "a\\x00b"},
      {"tab\there", "tab\\x09here"},
      {"del\x7f", "del\\x7f"},
      {"c1 \xc2\x9b", "c1 \\x9b"},       // U+009B, a terminal's CSI
      {"\xc2\xa0nbsp", "\xc2\xa0nbsp"},  // U+00A0 is no control
      {"line\nend", "line\\x0aend"},
      {"cr\r\n", "cr\\x0d\\x0a"},
      {"a,b", "\"a,b\""},
      {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"\x1b,\"", "\"\\x1b,\"\"\""},
  };
  for (const Case& c : cases) EXPECT_EQ(c.field, CsvField(c.text)) << c.text;
  EXPECT_EQ("\\x1b[2J \\x0a ok", EscapeControls("\x1b[2J \n ok"));
  // A lone lead byte at the end is no control and is left alone.
  EXPECT_EQ("end\xc2", EscapeControls("end\xc2"));
}

}  // namespace
