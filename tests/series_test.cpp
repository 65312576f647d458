#include "model/series.h"

#include <gtest/gtest.h>

#include <cmath>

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

// The Sun and the Earth sampled at every step for two years: the distance stays between the
// perihelion and the aphelion of the Keplerian orbit, and its minima, the perihelia, come one
// orbital period apart to within a step.
TEST_F(SeriesTest, TheEarthsDistanceKeepsToItsOrbitAndComesClosestOnceAYear) {
  // The Earth at its perihelion, 1.471e11 m, at 30290 m/s: an eccentricity of 0.0167.
  TAstrels bodies{MakeBody(1.989e30f, {0, 0, 0}), MakeBody(5.97e24f, {1.471e11f, 0, 0}, {0, 30290, 0})};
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
  EXPECT_NEAR(period, approaches[1].Time - approaches[0].Time, dt);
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
  TAstrels bodies{MakeBody(1.989e30f, {0, 0, 0}), MakeBody(5.97e24f, {1.471e11f, 0, 0}, {0, 30290, 0}),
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
  run(60000);  // over a year: one perihelion of the Earth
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

}  // namespace
