#include "data/readout_text.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace sferion;

namespace {

TEST(ReadoutText, DurationsInTheirLargestUnit) {
  struct Case {
    long double seconds;
    const char* text;
  };
  const Case cases[] = {
      {0, "0 с"},
      {45, "45,0 с"},
      {0.5, "5,00e-01 с"},
      {192, "3,20 мин"},
      {5400, "1,50 ч"},
      {86400 * 12.34, "12,3 сут"},
      {31557600 * 1.52, "1,52 лет"},
      {31557600e4L, "1,00e+04 лет"},
      {NAN, "—"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.text, FormatDuration(c.seconds, ",")) << double(c.seconds);
}

TEST(ReadoutText, LinesAndTheMeeting) {
  TReadout readout;
  readout.Time = 600;
  readout.Steps = 1;
  readout.Dt = 600;
  readout.StepsPerRepaint = 10;
  readout.StepsPerSecond = 123.4;
  readout.EnergyChange = -1.234e-8L;
  readout.MomentumChange = 0;
  readout.Running = true;
  const std::vector<std::string> lines = ReadoutLines(readout, ".");
  ASSERT_EQ(3u, lines.size());
  EXPECT_EQ("Время: 10.0 мин", lines[0]);
  EXPECT_EQ("Шагов: 1 по 600 с, ×10, 123 шаг/с", lines[1]);
  EXPECT_EQ("ΔE/E₀: -1.23e-08   Δp: 0", lines[2]);
  readout.Running = false;
  EXPECT_EQ("Шагов: 1 по 600 с, ×10, пауза", ReadoutLines(readout, ".")[1]);
  EXPECT_EQ("Тела «Земля» и «Луна» встретились на шаге 7: движение остановлено (Home — к началу)",
            MeetingText({7, 1, 2}, "Земля", "Луна"));
}

}  // namespace
