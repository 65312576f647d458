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
  // Paused where Space would set it going, the pause says so; running, the rate stands alone.
  readout.Resumable = true;
  EXPECT_EQ("Шагов: 1 по 600 с, ×10, пауза — Пробел продолжит", ReadoutLines(readout, ".")[1]);
  readout.Running = true;
  EXPECT_EQ("Шагов: 1 по 600 с, ×10, 123 шаг/с", ReadoutLines(readout, ".")[1]);
  EXPECT_EQ("Тела «Земля» и «Луна» встретились на шаге 7: движение остановлено (Home — к началу)",
            MeetingText({7, 1, 2}, "Земля", "Луна"));
}

TEST(ReadoutText, TheExtendedStateIsNamedAfterTheRate) {
  TReadout readout;
  readout.Dt = 60;
  readout.Extended = true;
  EXPECT_EQ("Шагов: 0 по 60 с, ×1, пауза, расширенная точность", ReadoutLines(readout, ",")[1]);
  // The Gauss–Radau method keeps its state in extended precision too; it is named in its stead,
  // with its own steps a second.
  readout.HighAccuracy = true;
  readout.InternalStepsPerSecond = 1234.4;
  EXPECT_EQ("Шагов: 0 по 60 с, ×1, пауза, высокая точность, 1234 внутр. шаг/с", ReadoutLines(readout, ",")[1]);
  readout.Extended = false;
  EXPECT_EQ("Шагов: 0 по 60 с, ×1, пауза, высокая точность, 1234 внутр. шаг/с", ReadoutLines(readout, ",")[1]);
}

// The energy's remedy is the precision while single precision coarsens some body, and a
// smaller step otherwise; a crowd of coarse bodies is counted; a name is written as it stands.
TEST(ReadoutText, TheWatchsAlerts) {
  const std::vector<std::string> names = {"Солнце", "Земля", "Луна", "Уран", "Нептун", "%2 и %1"};
  const TEnergyAlarm amber{TAlarm::Amber, 3e-4L, 9600, {1, 2, 3.84e8L}};
  const TEnergyAlarm red{TAlarm::Red, 0.5L, 45, {5, 0, 1.5e3L}};
  struct Case {
    TEnergyAlarm energy;
    std::vector<std::size_t> coarse;
    std::vector<std::string> texts;
  };
  const Case cases[] = {
      {{}, {}, {}},
      {amber, {}, {"|ΔE/E₀| > 1e-4 с t = 2,67 ч, сближение «Земля» и «Луна» до 3,84e+08 м: уменьшите шаг"}},
      {red,
       {},
       {"|ΔE/E₀| > 1e-2 с t = 45,0 с, сближение «%2 и %1» и «Солнце» до 1,50e+03 м: результат ненадёжен, уменьшите "
        "шаг"}},
      {amber,
       {4},
       {"|ΔE/E₀| > 1e-4 с t = 2,67 ч, сближение «Земля» и «Луна» до 3,84e+08 м: включите расширенную точность (E) "
        "или увеличьте шаг",
        "Одинарная точность огрубляет движение «Нептун»: включите расширенную точность (E) или увеличьте шаг"}},
      {{},
       {0, 2, 3, 4, 5},
       {"Одинарная точность огрубляет движение «Солнце», «Луна», «Уран» и ещё 2: включите расширенную точность (E) "
        "или увеличьте шаг"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> texts;
    std::vector<TAlarm> levels;
    for (const TAlert& alert : WatchAlerts(c.energy, c.coarse, names, ",")) {
      texts.push_back(alert.Text);
      levels.push_back(alert.Level);
    }
    EXPECT_EQ(c.texts, texts);
    if (!levels.empty()) {
      EXPECT_EQ(c.energy.Level == TAlarm::Calm ? TAlarm::Amber : c.energy.Level, levels[0]);
    }
  }
}

}  // namespace
