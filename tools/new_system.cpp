/*
 * Turns the sferion-new command line into an initial-data file. ParseArguments checks the words
 * against the Kinds table and gathers a kind, an output path and raw option values. The per-kind
 * readers turn those values into counts, seeds, masses, lengths, a date and a language, and call
 * the matching system generator. NewSystem then checks the generated bodies for values single
 * precision cannot store and for degeneracy, and writes the file. Any BadArguments, including a
 * refused result, gives status 2 with the usage text, so the file is never written; other
 * exceptions give status 1.
 */
#include "tools/new_system.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>

#include "data/in_out_error.h"
#include "data/initial_data_file.h"
#include "data/number_text.h"
#include "data/plain_text.h"
#include "data/unit_text.h"
#include "model/bodies.h"
#include "model/fp_environment.h"
#include "sferion_version.h"
#include "systems/binary_star.h"
#include "systems/new_system.h"
#include "systems/plummer_cluster.h"
#include "systems/ring_disc.h"
#include "systems/solar_system.h"

namespace sferion {

namespace {

// Printed alone for --help, and after the problem line for every BadArguments.
constexpr const char* Usage =
    "usage: sferion-new KIND [OPTIONS] -o FILE.nb\n"
    "       sferion-new --help | --version\n"
    "  solar-system [--date YYYY-MM-DD[THH:MM]]\n"
    "      the Sun, the eight planets and the Moon on the date (TT, from the year 1000 to 3000;\n"
    "      today at 0:00 when left out), from ERFA, in the ecliptic frame of J2000\n"
    "  cluster --bodies N --mass M --radius A [--seed S]\n"
    "      N stars of total mass M in Plummer's sphere of scale radius A, in virial equilibrium\n"
    "  disc --bodies N --central-mass M --inner R1 --outer R2 [--seed S]\n"
    "      a star and N - 1 light bodies on circular orbits in the ring from R1 to R2\n"
    "  binary --masses M1,M2 --semi-major-axis A --eccentricity E\n"
    "      two stars at the pericentre of their orbit, 0 <= E < 1\n"
    "  -o FILE, --out FILE  the initial-data file to write, with an observer that shows it all\n"
    "  --lang ru|en  the language of the bodies' names (Звезда 1 or Star 1); by default the\n"
    "      locale's (LC_ALL, LC_MESSAGES, LANG): Russian where it starts with \"ru\", else English\n"
    "N runs from 1 to 254. Masses are in kg and lengths in m unless a unit follows the number\n"
    "(\"1000 M_sun\", \"1 pc\"): kg, t, M_sun, M_earth, M_jup (M☉, M⊕, M♃); m, km, au, ly, pc,\n"
    "R_earth, R_sun (R⊕, R☉). '.' is the decimal separator. The seed is a whole number (1 when\n"
    "left out); one seed gives one system on every machine.\n";

// -o, --out and --lang are accepted for every kind without being listed here (see the check in
// ParseArguments).
struct TKind {
  std::vector<std::string> Required;
  std::vector<std::string> Optional;
};

// The keys are the only kinds accepted. A kind's two lists are all the options it takes besides
// the common ones, and every Required name must be present once parsing ends.
const std::map<std::string, TKind> Kinds = {
    {"solar-system", {{}, {"--date"}}},
    {"cluster", {{"--bodies", "--mass", "--radius"}, {"--seed"}}},
    {"disc", {{"--bodies", "--central-mass", "--inner", "--outer"}, {"--seed"}}},
    {"binary", {{"--masses", "--semi-major-axis", "--eccentricity"}, {}}},
};

// Thrown with the words that say why the arguments make no sense.
struct BadArguments {
  // NewSystem writes it through EscapeControls, then the usage text, and exits with 2.
  std::string Problem;
};

// Values is keyed by the option exactly as typed, e.g. "--mass" → "1000 M_sun". The output path is
// held apart in Out because -o and --out both fill it.
struct TArguments {
  std::string Kind;
  std::string Out;
  std::map<std::string, std::string> Values;
  bool Help = false;
  bool Version = false;
};

bool Listed(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// Only "-o" or "--" followed by a letter counts as an option, so "-3", "--5" and "-1 pc" stay
// values.
bool LooksLikeOption(const std::string& arg) {
  return arg == "-o" || (arg.size() > 2 && arg.starts_with("--") && std::isalpha(static_cast<unsigned char>(arg[2])));
}

// Example: cluster --bodies 10 --mass "1 M_sun" --radius "1 pc" -o c.nb gives Kind "cluster",
// three Values and Out "c.nb". --help or --version returns at once, but only after the words
// before it have passed, so "bogus --help" still fails on the kind.
TArguments ParseArguments(const std::vector<std::string>& args) {
  TArguments parsed;
  for (std::size_t k = 0; k < args.size(); ++k) {
    const std::string& arg = args[k];
    if (arg == "--help" || arg == "--version") {
      (arg == "--help" ? parsed.Help : parsed.Version) = true;
      return parsed;
    }
    // A word not starting with '-' can only be the kind, because each option's value is consumed
    // at its option.
    if (!arg.starts_with("-")) {
      if (!parsed.Kind.empty()) throw BadArguments{"one kind of system only, not also '" + arg + "'"};
      if (!Kinds.contains(arg))
        throw BadArguments{"unknown kind '" + arg + "'; one of solar-system, cluster, disc, binary"};
      parsed.Kind = arg;
      continue;
    }
    // The kind must come first because it decides which options are allowed.
    if (parsed.Kind.empty()) throw BadArguments{"the kind of system comes first, before " + arg};
    const TKind& kind = Kinds.at(parsed.Kind);
    const bool out = arg == "-o" || arg == "--out";
    if (!out && arg != "--lang" && !Listed(kind.Required, arg) && !Listed(kind.Optional, arg))
      throw BadArguments{"unknown option " + arg + " for " + parsed.Kind};
    // The next option where a value belongs means the value was left out; a negative
    // number ("-1 pc") is a value, and is refused for what it says.
    if (k + 1 == args.size() || LooksLikeOption(args[k + 1])) throw BadArguments{arg + " needs a value"};
    const std::string& value = args[++k];
    if (out) {
      if (!parsed.Out.empty()) throw BadArguments{"one output file only"};
      if (value.empty()) throw BadArguments{arg + " needs a file name"};
      parsed.Out = value;
    } else if (!parsed.Values.emplace(arg, value).second) {
      throw BadArguments{arg + " is given twice"};
    }
  }
  // These checks run in this order, so a missing kind is reported before a missing required
  // option, and that before a missing output file.
  if (parsed.Kind.empty()) throw BadArguments{"no kind of system; one of solar-system, cluster, disc, binary"};
  for (const std::string& name : Kinds.at(parsed.Kind).Required)
    if (!parsed.Values.contains(name)) throw BadArguments{parsed.Kind + " needs " + name};
  if (parsed.Out.empty()) throw BadArguments{"no output file; give -o FILE.nb"};
  return parsed;
}

template <typename Number>
std::optional<Number> ParseWhole(std::string_view text) {
  Number value{};
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  // Leftover characters refuse the text. For example "12abc", "1.5" or " 3" all fail, as does an
  // out-of-range value, for which from_chars sets an error code. For an unsigned type, from_chars
  // also rejects a leading '-'.
  if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
  return value;
}

int BodyCount(const std::string& option, const std::string& text) {
  const std::optional<int> count = ParseWhole<int>(text);
  // A count of 0, a negative count or one past MaxBodies is refused, and the message names the
  // bound from the same constant.
  if (!count || *count < 1 || *count > static_cast<int>(MaxBodies))
    throw BadArguments{option + " takes a whole number from 1 to " + std::to_string(MaxBodies) + ", not '" + text +
                       "'"};
  return *count;
}

std::uint64_t Seed(const std::map<std::string, std::string>& values) {
  const auto given = values.find("--seed");
  // Without --seed the seed is 1, as the usage text promises.
  if (given == values.end()) return 1;
  const std::optional<std::uint64_t> seed = ParseWhole<std::uint64_t>(given->second);
  if (!seed)
    throw BadArguments{"--seed takes a whole number from 0 to 18446744073709551615, not '" + given->second + "'"};
  return *seed;
}

// A positive amount of `quantity`, in SI units or with a unit of it.
long double Positive(const std::string& option, const std::string& text, TQuantity quantity) {
  // Read once with nothing to show what it read as: a number half written is refused, not guessed.
  const TFullNumber value = ReadFullQuantity(text, quantity, ".");
  // Written as !(value > 0) so that a NaN is refused along with zero and negatives, e.g. "0 kg" or
  // "-1 pc".
  if (value.Fault != TFullNumber::None || !(value.Value > 0)) {
    const char* unit = quantity == TQuantity::Mass ? " (kg, or a number with a unit of mass)"
                                                   : " (m, or a number with a unit of length)";
    throw BadArguments{option + " takes " + QuantityName(quantity) + " above zero" + unit + ", not '" + text + "'"};
  }
  return value.Value;
}

std::optional<int> Digits(std::string_view text, std::size_t at, std::size_t count) {
  // Returns nothing when the text is too short for the field, so Date never reads past the end.
  if (at + count > text.size()) return std::nullopt;
  return ParseWhole<int>(text.substr(at, count));
}

TJulianDate Date(const std::map<std::string, std::string>& values) {
  const auto given = values.find("--date");
  if (given == values.end()) {
    // Today is the current system_clock day, floored to whole days, at 0:00.
    const auto today =
        std::chrono::year_month_day(std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now()));
    if (const auto date = JulianDate(static_cast<int>(today.year()), static_cast<int>(unsigned(today.month())),
                                     static_cast<int>(unsigned(today.day()))))
      return *date;
    throw BadArguments{"today lies outside the years 1000 to 3000; give --date"};
  }
  const std::string& text = given->second;
  // The timed form must be exactly 16 characters, with 'T' at index 10 and ':' at 13. The plain
  // form must be 10 characters. Both forms need '-' at indexes 4 and 7.
  const bool timed = text.size() == 16 && text[10] == 'T' && text[13] == ':';
  std::optional<TJulianDate> date;
  if ((text.size() == 10 || timed) && text[4] == '-' && text[7] == '-') {
    const auto year = Digits(text, 0, 4), month = Digits(text, 5, 2), day = Digits(text, 8, 2);
    // The plain form uses hour and minute 0. Any field that fails to parse, or an empty result
    // from JulianDate, leaves date empty and ends in the error below.
    const std::optional<int> hour = timed ? Digits(text, 11, 2) : 0, minute = timed ? Digits(text, 14, 2) : 0;
    if (year && month && day && hour && minute) date = JulianDate(*year, *month, *day, *hour, *minute);
  }
  if (!date)
    throw BadArguments{"--date takes a day from 1000-01-01 to 3000-12-31 as YYYY-MM-DD or YYYY-MM-DDTHH:MM, not '" +
                       text + "'"};
  return *date;
}

// An explicit --lang overrides the locale. Only the exact words "ru" and "en" are accepted.
TNameLanguage Language(const std::map<std::string, std::string>& values) {
  const auto given = values.find("--lang");
  if (given == values.end())
    return LocaleNameLanguage(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
  if (given->second == "ru") return TNameLanguage::Russian;
  if (given->second == "en") return TNameLanguage::English;
  throw BadArguments{"--lang takes ru or en, not '" + given->second + "'"};
}

InitialData Cluster(const std::map<std::string, std::string>& values) {
  // values.at cannot throw here: ParseArguments has already required these keys. Each bad value
  // throws before the next one is read.
  const int bodies = BodyCount("--bodies", values.at("--bodies"));
  const long double mass = Positive("--mass", values.at("--mass"), TQuantity::Mass);
  const long double radius = Positive("--radius", values.at("--radius"), TQuantity::Length);
  return PlummerCluster(bodies, mass, radius, Seed(values), Language(values));
}

InitialData Disc(const std::map<std::string, std::string>& values) {
  const int bodies = BodyCount("--bodies", values.at("--bodies"));
  const long double mass = Positive("--central-mass", values.at("--central-mass"), TQuantity::Mass);
  const long double inner = Positive("--inner", values.at("--inner"), TQuantity::Length);
  const long double outer = Positive("--outer", values.at("--outer"), TQuantity::Length);
  // Written as !(inner < outer) so that equal radii are refused too.
  if (!(inner < outer)) throw BadArguments{"--inner must be below --outer"};
  return RingDisc(bodies, mass, inner, outer, Seed(values), Language(values));
}

InitialData Binary(const std::map<std::string, std::string>& values) {
  const std::string& masses = values.at("--masses");
  const std::size_t comma = masses.find(',');
  // Exactly one comma. "1 M_sun,2 M_sun" splits into two masses, while "1,2,3" or a single mass is
  // refused.
  if (comma == std::string::npos || masses.find(',', comma + 1) != std::string::npos)
    throw BadArguments{"--masses takes two masses with a comma between them, not '" + masses + "'"};
  const long double m1 = Positive("--masses", masses.substr(0, comma), TQuantity::Mass);
  const long double m2 = Positive("--masses", masses.substr(comma + 1), TQuantity::Mass);
  const long double a = Positive("--semi-major-axis", values.at("--semi-major-axis"), TQuantity::Length);
  const std::string& text = values.at("--eccentricity");
  const TFullNumber e = ReadFullNumber(text, ".");
  // A plain number with no unit. The range is 0 inclusive to 1 exclusive, and a NaN fails the
  // comparison and is refused.
  if (e.Fault != TFullNumber::None || !(e.Value >= 0 && e.Value < 1))
    throw BadArguments{"--eccentricity takes a number from 0 to below 1, not '" + text + "'"};
  return BinaryStar(m1, m2, a, e.Value, Language(values));
}

InitialData Generated(const TArguments& arguments) {
  if (arguments.Kind == "solar-system") return SolarSystem(Date(arguments.Values), Language(arguments.Values));
  if (arguments.Kind == "cluster") return Cluster(arguments.Values);
  if (arguments.Kind == "disc") return Disc(arguments.Values);
  // Only "binary" can reach this line, because ParseArguments admits only the four keys of Kinds.
  return Binary(arguments.Values);
}

int Flushed(std::ostream& out, std::ostream& err) {
  // errno is cleared first so that a stale value is not reported as the flush's cause. A failure
  // that sets no errno reads "write failed".
  errno = 0;
  out.flush();
  if (out) return 0;
  const int error = errno;
  err << "sferion-new: standard output: " << (error != 0 ? SystemErrorWords(error, "") : "write failed") << "\n";
  return 1;
}

}  // namespace

TNameLanguage LocaleNameLanguage(const char* lcAll, const char* lcMessages, const char* lang) {
  // The first that is set and not empty decides, as it does for the messages of a program.
  for (const char* value : {lcAll, lcMessages, lang})
    if (value != nullptr && *value != '\0')
      return std::string_view(value).starts_with("ru") ? TNameLanguage::Russian : TNameLanguage::English;
  return TNameLanguage::English;
}

int NewSystem(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
  // The floating-point environment is set before any generator computes a value.
  SetFloatingPointEnvironment();
  // Declared outside the try so that the write step below can use them.
  TArguments parsed;
  InitialData data;
  try {
    parsed = ParseArguments(arguments);
    if (parsed.Help) {
      out << Usage;
      return Flushed(out, err);
    }
    if (parsed.Version) {
      out << "sferion-new " << SFERION_VERSION << "\n";
      return Flushed(out, err);
    }
    data = Generated(parsed);
    // The check runs before anything is written, so a system that cannot be stored leaves no file
    // and is reported like a bad argument.
    if (!AllStoredFinite(data.Bodies)) throw BadArguments{"the system's values do not fit in single precision"};
    if (const std::optional<std::string> degeneracy = Degeneracy(data.Bodies)) throw BadArguments{*degeneracy};
  } catch (const BadArguments& bad) {
    err << "sferion-new: " << EscapeControls(bad.Problem) << "\n" << Usage;
    return 2;
  } catch (const std::exception& error) {
    err << "sferion-new: " << EscapeControls(error.what()) << "\n";
    return 1;
  }
  try {
    // A failed write is caught on its own so that its message names the output path and the status
    // is 1 rather than 2.
    WriteInitialData(parsed.Out, data.Observer, data.Bodies);
  } catch (const std::exception& error) {
    err << "sferion-new: " << EscapeControls(parsed.Out) << ": " << EscapeControls(PlainWords(error)) << "\n";
    return 1;
  }
  return 0;
}

}  // namespace sferion
