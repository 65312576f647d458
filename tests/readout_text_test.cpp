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
      {31557600 * 1.52, "1,52 года"},
      {31557600 * 1.76, "1,76 года"},
      {31557600.0L * 5, "5,00 года"},
      {31557600.0L * 125, "125 лет"},
      {31557600.0L * 121, "121 год"},
      {31557600.0L * 123, "123 года"},
      {31557600e4L, "1,00e+04 года"},
      {NAN, "—"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.text, FormatDuration(c.seconds, RussianNumbers)) << double(c.seconds);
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
  const std::vector<std::string> lines = ReadoutLines(readout, EnglishNumbers);
  ASSERT_EQ(3u, lines.size());
  EXPECT_EQ("Время: 10.0 мин", lines[0]);
  EXPECT_EQ("Шагов: 1 по 600 с, ×10, 123 шаг/с", lines[1]);
  EXPECT_EQ("ΔE/E₀: -1.23e-08   Δp: 0", lines[2]);
  readout.Running = false;
  EXPECT_EQ("Шагов: 1 по 600 с, ×10, пауза", ReadoutLines(readout, EnglishNumbers)[1]);
  // Paused where Space would set it going, the pause says so; running, the rate stands alone.
  readout.Resumable = true;
  EXPECT_EQ("Шагов: 1 по 600 с, ×10, пауза — Пробел продолжит", ReadoutLines(readout, EnglishNumbers)[1]);
  readout.Running = true;
  EXPECT_EQ("Шагов: 1 по 600 с, ×10, 123 шаг/с", ReadoutLines(readout, EnglishNumbers)[1]);
  EXPECT_EQ("Тела «Земля» и «Луна» встретились на шаге 7: движение остановлено (Home — к началу)",
            MeetingText({7, 1, 2}, "Земля", "Луна", RussianNumbers));
}

// Every number of the readout in the language's own style: a decimal comma and spaced
// thousands in Russian, a point and commas in English.
TEST(ReadoutText, NumbersFollowTheLanguage) {
  TReadout readout;
  readout.Time = 2.17L * 86400;
  readout.Steps = 52325;
  readout.Dt = 3.5f;
  readout.StepsPerRepaint = 100;
  readout.StepsPerSecond = 12345.6;
  readout.EnergyChange = 1.5e-9L;
  readout.Running = true;
  std::vector<std::string> lines = ReadoutLines(readout, RussianNumbers);
  EXPECT_EQ("Время: 2,17 сут", lines[0]);
  EXPECT_EQ("Шагов: 52\u202F325 по 3,5 с, ×100, 12\u202F346 шаг/с", lines[1]);
  EXPECT_EQ("ΔE/E₀: +1,50e-09   Δp: 0", lines[2]);
  readout.Words.Time = "Time: %1";
  readout.Words.Steps = "Steps: %1 of %2 s, ×%3";
  readout.Words.Rate = "%1 steps/s";
  readout.Words.Units = {"s", "min", "h", "day|days", "year|years"};
  lines = ReadoutLines(readout, EnglishNumbers);
  EXPECT_EQ("Time: 2.17 days", lines[0]);
  EXPECT_EQ("Steps: 52,325 of 3.5 s, ×100, 12,346 steps/s", lines[1]);
  EXPECT_EQ("ΔE/E₀: +1.50e-09   Δp: 0", lines[2]);
  EXPECT_EQ("Тела «А» и «Б» встретились на шаге 1\u202F234\u202F567: движение остановлено (Home — к началу)",
            MeetingText({1234567, 1, 2}, "А", "Б", RussianNumbers));
}

// Each cause in its own words: a meeting names the pair, an overflow and a value that was not
// a number name the one body (and the value).
TEST(ReadoutText, WhyTheRunStopped) {
  struct Case {
    TMeeting meeting;
    std::string text;
  };
  const Case cases[] = {
      {{3, 0, 1, TStopCause::Met}, "Тела «А» и «Б» встретились на шаге 3: движение остановлено (Home — к началу)"},
      {{1, 1, 1, TStopCause::Overflow},
       "Тело «Б» ушло за пределы одинарной точности (3,4E+038 м) на шаге 1: движение остановлено (Home — к началу)"},
      {{1, 0, 0, TStopCause::NotANumber, TBrokenValue::Position},
       "Положение тела «А» в исходных данных — не число: движение остановлено"},
      {{1, 1, 1, TStopCause::NotANumber, TBrokenValue::Velocity},
       "Скорость тела «Б» в исходных данных — не число: движение остановлено"},
      {{1, 0, 0, TStopCause::NotANumber, TBrokenValue::Mass},
       "Масса тела «А» в исходных данных — не число: движение остановлено"},
  };
  const std::vector<std::string> names = {"А", "Б"};
  for (const Case& c : cases)
    EXPECT_EQ(c.text, MeetingText(c.meeting, names[c.meeting.First], names[c.meeting.Second], RussianNumbers));
}

TEST(ReadoutText, TheExtendedStateIsNamedAfterTheRate) {
  TReadout readout;
  readout.Dt = 60;
  readout.Extended = true;
  EXPECT_EQ("Шагов: 0 по 60 с, ×1, пауза, расширенная точность", ReadoutLines(readout, RussianNumbers)[1]);
  // The Gauss–Radau method keeps its state in extended precision too; it is named in its stead,
  // with its own steps a second.
  readout.HighAccuracy = true;
  readout.InternalStepsPerSecond = 1234.4;
  EXPECT_EQ("Шагов: 0 по 60 с, ×1, пауза, высокая точность, 1234 внутр. шаг/с",
            ReadoutLines(readout, RussianNumbers)[1]);
  readout.Extended = false;
  EXPECT_EQ("Шагов: 0 по 60 с, ×1, пауза, высокая точность, 1234 внутр. шаг/с",
            ReadoutLines(readout, RussianNumbers)[1]);
}

// Two significant digits in the largest unit that keeps the number at 1 or more, rounded
// before the unit is chosen; the words give the units.
TEST(ReadoutText, LengthsInTheirLargestUnit) {
  TReadoutWords english;
  english.Lengths = {"m", "km", "thousand km", "million km", "billion km"};
  struct Case {
    long double metres;
    const char* russian;
    const char* english;
  };
  const Case cases[] = {
      {0, "0 м", "0 m"},
      {0.01234L, "0,012 м", "0.012 m"},
      {7.25L, "7,3 м", "7.3 m"},
      {450, "450 м", "450 m"},
      {999.7L, "1,0 км", "1.0 km"},
      {3949, "3,9 км", "3.9 km"},
      {3.9e7L, "39 тыс. км", "39 thousand km"},
      {3.94e9L, "3,9 млн км", "3.9 million km"},
      {4.5e11L, "450 млн км", "450 million km"},
      {1.25e12L, "1,3 млрд км", "1.3 billion km"},
      {2.5e15L, "2500 млрд км", "2,500 billion km"},
      {NAN, "—", "—"},
      {INFINITY, "—", "—"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.russian, FormatLength(c.metres, RussianNumbers)) << double(c.metres);
    EXPECT_EQ(c.english, FormatLength(c.metres, EnglishNumbers, english)) << double(c.metres);
  }
}

// Loudest first: a red line before an amber one, the energy first of equals. The bodies whose
// place is lost have a red line of their own, the rest an amber one, each in the order given
// (the watch's, worst first), three named with their drifts and the rest counted, so that the
// worst is always named. The energy's remedy is the precision while some body has drifted, and
// a smaller step otherwise; a name is written as it stands.
TEST(ReadoutText, TheWatchsAlerts) {
  const std::vector<std::string> names = {"Солнце", "Земля", "Луна", "Уран", "Нептун", "%2 и %1"};
  const TEnergyAlarm amber{TAlarm::Amber, 3e-4L, 9600, {1, 2, 3.84e8L}};
  const TEnergyAlarm red{TAlarm::Red, 0.5L, 45, {5, 0, 1.5e3L}};
  const TDrift neptune{4, 3.9e9L, 4.5e12L, TAlarm::Amber}, uranus{3, 2.2e8L, 2.9e12L, TAlarm::Amber};
  const TDrift moonLost{2, 2e8L, 3.84e8L, TAlarm::Red}, earthLost{1, 1.6e10L, 1.5e11L, TAlarm::Red};
  const TDrift sun{0, 1.5e7L, 1.5e11L, TAlarm::Amber}, odd{5, 12.3L, 1e5L, TAlarm::Amber};
  const std::string energyAmber = "|ΔE/E₀| > 1e-4 с t = 2,67 ч, сближение «Земля» и «Луна» до 3,84e+08 м: ";
  const std::string precision = "включите расширенную точность (E)";
  struct Case {
    TEnergyAlarm energy;
    std::vector<TDrift> drifted;
    std::vector<std::string> texts;
    std::vector<TAlarm> levels;
  };
  const Case cases[] = {
      {{}, {}, {}, {}},
      {amber, {}, {energyAmber + "уменьшите шаг"}, {TAlarm::Amber}},
      {red,
       {},
       {"|ΔE/E₀| > 1e-2 с t = 45,0 с, сближение «%2 и %1» и «Солнце» до 1,50e+03 м: результат ненадёжен, уменьшите "
        "шаг"},
       {TAlarm::Red}},
      {amber,
       {neptune},
       {energyAmber + "включите расширенную точность (E) или увеличьте шаг",
        "Округление до одинарной точности: «Нептун» ≈ 3,9 млн км; " + precision},
       {TAlarm::Amber, TAlarm::Amber}},
      // A red line goes before an amber energy.
      {amber,
       {moonLost, neptune},
       {"Округление до одинарной точности, положение потеряно: «Луна» ≈ 200 тыс. км; " + precision,
        energyAmber + "включите расширенную точность (E) или увеличьте шаг",
        "Округление до одинарной точности: «Нептун» ≈ 3,9 млн км; " + precision},
       {TAlarm::Red, TAlarm::Amber, TAlarm::Amber}},
      {{},
       {earthLost, moonLost, neptune, uranus, sun, odd},
       {"Округление до одинарной точности, положение потеряно: «Земля» ≈ 16 млн км, «Луна» ≈ 200 тыс. км; " + precision,
        "Округление до одинарной точности: «Нептун» ≈ 3,9 млн км, «Уран» ≈ 220 тыс. км, «Солнце» ≈ 15 тыс. км и "
        "ещё 1; " +
            precision},
       {TAlarm::Red, TAlarm::Amber}},
      {{}, {odd}, {"Округление до одинарной точности: «%2 и %1» ≈ 12 м; " + precision}, {TAlarm::Amber}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> texts;
    std::vector<TAlarm> levels;
    for (const TAlert& alert : WatchAlerts(c.energy, c.drifted, names, RussianNumbers)) {
      texts.push_back(alert.Text);
      levels.push_back(alert.Level);
    }
    EXPECT_EQ(c.texts, texts);
    EXPECT_EQ(c.levels, levels);
  }  // A report has room to name them all.
  EXPECT_EQ(
      "Округление до одинарной точности: «Нептун» ≈ 3,9 млн км, «Уран» ≈ 220 тыс. км, «Солнце» ≈ 15 тыс. км, "
      "«%2 и %1» ≈ 12 м; " +
          precision,
      WatchAlerts({}, {neptune, uranus, sun, odd}, names, RussianNumbers, {}, 4).at(0).Text);
}

}  // namespace
