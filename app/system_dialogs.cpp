/*
 * Builds the dialogs that make a ready system, the solar system on a date, a Plummer cluster, a
 * ring disc or a binary star. Each Ask function adds labelled fields to a TFieldsDialog and hands
 * Run a closure that reads them. It reads them through Count, Positive and Seed, then calls the
 * system's generator. Any field that cannot be read throws a TFieldError that names the field by
 * its label and points at it. Run also refuses a made system whose bodies do not all fit in
 * single-precision numbers. The kept hash carries typed values to the next opening: through
 * KeepValuesIn for three dialogs, and through its own "Date" key for the solar system.
 */
#include "app/system_dialogs.h"

#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <cmath>

#include "app/fields_dialog.h"
#include "app/unit1.h"
#include "data/number_text.h"
#include "data/orbit_entry.h"
#include "data/unit_text.h"
#include "model/bodies.h"
#include "systems/binary_star.h"
#include "systems/new_system.h"
#include "systems/plummer_cluster.h"
#include "systems/ring_disc.h"
#include "systems/solar_system.h"

namespace sferion {

namespace {

// The label of a field's row without its colon, for the messages.
QString Named(const QWidget* field) {
  // Searches every label in the field's top-level window for the one whose buddy is this field,
  // and strips the '&' of its mnemonic; with no such label the object name stands in.
  const QWidget* dialog = field->window();
  for (const QLabel* label : dialog->findChildren<QLabel*>())
    if (label->buddy() == field) return label->text().remove('&');
  return field->objectName();
}

// A mass or a length above zero, in SI units or with a unit of it.
long double Positive(QLineEdit* field, TQuantity quantity, const std::string& separator) {
  const TFullNumber value = ReadFieldQuantity(field->text().toStdString(), quantity, separator);
  // Zero, negative and NaN values all fail the `> 0` test, just as a faulty read does.
  if (value.Fault == TFullNumber::None && value.Value > 0) return value.Value;
  // The message is chosen by quantity: Mass gets the mass units, and any other quantity gets the
  // length message.
  if (quantity == TQuantity::Mass)
    throw TFieldError(TForm1::tr("%1: нужна масса больше нуля — число в килограммах или с единицей массы (кг, т, M⊕, "
                                 "M☉, M♃), а не «%2».")
                          .arg(Named(field), field->text()),
                      field);
  throw TFieldError(TForm1::tr("%1: нужна длина больше нуля — число в метрах или с единицей длины (м, км, а.е., св. "
                               "год, пк, R⊕, R☉), а не «%2».")
                        .arg(Named(field), field->text()),
                    field);
}

std::uint64_t Seed(QLineEdit* field) {
  bool whole = false;
  // toULongLong leaves `whole` false for empty text, for non-digits and for values past the 64-bit
  // range, so each of these is told rather than wrapped or cut.
  const qulonglong seed = field->text().trimmed().toULongLong(&whole);
  if (!whole)
    throw TFieldError(
        TForm1::tr("%1: нужно целое число от 0 до 18446744073709551615, а не «%2».").arg(Named(field), field->text()),
        field);
  return seed;
}

QLineEdit* BodyCount(TFieldsDialog& dialog, const char* name) {
  // Shared by the cluster and the disc, each under its own object name, with 100 bodies by
  // default.
  return dialog.AddLine(TForm1::tr("Число тел"), name, QStringLiteral("100"));
}

// A whole number of bodies the table holds; anything else is told, not changed.
int Count(QLineEdit* field) {
  bool whole = false;
  const int count = field->text().trimmed().toInt(&whole);
  // "0" parses as whole but fails `count < 1`, and "12.5" fails the parse; either way the field
  // keeps its text and is told, with MaxBodies as the upper bound.
  if (!whole || count < 1 || count > static_cast<int>(MaxBodies))
    throw TFieldError(
        TForm1::tr("%1: нужно целое число от 1 до %2, а не «%3».").arg(Named(field)).arg(MaxBodies).arg(field->text()),
        field);
  return count;
}

QLineEdit* SeedLine(TFieldsDialog& dialog, const char* name) {
  return dialog.AddLine(TForm1::tr("Начальное число случайного генератора"), name, QStringLiteral("1"));
}

// A number text of the program's own, in the user's decimal separator.
QString Decimal(const char* text, const std::string& separator) {
  // Every '.' becomes the user's separator: "0.5 M☉" with "," gives "0,5 M☉", so a default reads
  // back through the same field parser as typed text. Texts with no dot need no call.
  return QString::fromUtf8(text).replace('.', QString::fromStdString(separator));
}

// Runs the dialog; its check makes the system with `make`.
std::optional<InitialData> Run(TFieldsDialog& dialog, const std::function<InitialData()>& make) {
  std::optional<InitialData> made;
  // The check captures `made` and `make` by reference; this is sound only because exec below
  // blocks in this frame until the dialog closes.
  dialog.Check = [&] {
    InitialData data = make();
    // If make throws, or its bodies fail this test, `made` is left as it was and the error goes to
    // the dialog.
    if (!AllStoredFinite(data.Bodies))
      throw TFieldError(TForm1::tr("Значения этой системы не умещаются в числах одинарной точности."), nullptr);
    made = std::move(data);
  };
  dialog.exec();
  // Empty unless some check ran through to the end, as happens when the user cancels straight
  // away.
  return made;
}

}  // namespace

std::optional<InitialData> AskSolarSystem(QWidget* parent, const std::string&, TNameLanguage language,
                                          QHash<QString, QString>& kept) {
  TFieldsDialog dialog(parent, TForm1::tr("Солнечная система на дату"), QStringLiteral("SolarSystemDialog"));
  auto* date = dialog.AddRow(TForm1::tr("Дата и время (TT)"), "Date", new QDateTimeEdit(&dialog));
  date->setCalendarPopup(true);
  date->setDisplayFormat(QStringLiteral("dd.MM.yyyy HH:mm"));
  // The editor takes any four-digit year, so that a year outside the series' span is typed as
  // it is and refused in words at OK, not turned silently into another date.
  date->setDateTimeRange(QDateTime(QDate(100, 1, 1), QTime(0, 0)), QDateTime(QDate(9999, 12, 31), QTime(23, 59)));
  date->setToolTip(
      TForm1::tr("TT — земное время (Terrestrial Time), шкала эфемерид. Оно идёт впереди всемирного "
                 "времени UTC примерно на 69 секунд."));
  dialog.LabelOf(date)->setToolTip(date->toolTip());
  auto* span = new QLabel(TForm1::tr("С 1000 по 3000 год"), &dialog);
  span->setObjectName("DateSpan");
  dialog.AddField(QString(), span);
  // The first opening shows today at midnight. A later one shows the kept ISO text, read back with
  // the same format it was written in.
  const QDateTime today(QDate::currentDate(), QTime(0, 0));
  date->setDateTime(kept.contains("Date") ? QDateTime::fromString(kept.value("Date"), Qt::ISODate) : today);
  // Connected after setDateTime, so the opening value is not written back. From then on, every
  // edit is kept at once, also when the dialog is then cancelled.
  QObject::connect(date, &QDateTimeEdit::dateTimeChanged, &dialog,
                   [&kept](const QDateTime& chosen) { kept.insert("Date", chosen.toString(Qt::ISODate)); });
  return Run(dialog, [date, language] {
    const QDate day = date->date();
    const QTime time = date->time();
    // An empty result is told as a day outside 1000–3000, and the editor keeps the year as typed.
    const std::optional<TJulianDate> julian =
        JulianDate(day.year(), day.month(), day.day(), time.hour(), time.minute());
    if (!julian) throw TFieldError(TForm1::tr("Дата: нужен день с 1000 по 3000 год, а не %1.").arg(date->text()), date);
    return SolarSystem(*julian, language);
  });
}

std::optional<InitialData> AskCluster(QWidget* parent, const std::string& separator, TNameLanguage language,
                                      QHash<QString, QString>& kept) {
  TFieldsDialog dialog(parent, TForm1::tr("Скопление"), QStringLiteral("ClusterDialog"));
  dialog.KeepValuesIn(&kept);
  QLineEdit* bodies = BodyCount(dialog, "ClusterBodies");
  QLineEdit* mass = dialog.AddLine(TForm1::tr("Полная масса"), "ClusterMass", QStringLiteral("100 M☉"));
  QLineEdit* radius = dialog.AddLine(TForm1::tr("Масштаб (радиус Пламмера)"), "ScaleRadius", QStringLiteral("1 au"));
  QLineEdit* seed = SeedLine(dialog, "ClusterSeed");
  // Reads the fields top to bottom, with Seed last as the generator's argument, so the first bad
  // field is the one told.
  return Run(dialog, [&] {
    // In the fields' order, so that the first field at fault is the one told.
    const int count = Count(bodies);
    const long double total = Positive(mass, TQuantity::Mass, separator);
    const long double scale = Positive(radius, TQuantity::Length, separator);
    return PlummerCluster(count, total, scale, Seed(seed), language);
  });
}

std::optional<InitialData> AskDisc(QWidget* parent, const std::string& separator, TNameLanguage language,
                                   QHash<QString, QString>& kept) {
  TFieldsDialog dialog(parent, TForm1::tr("Диск"), QStringLiteral("DiscDialog"));
  dialog.KeepValuesIn(&kept);
  QLineEdit* bodies = BodyCount(dialog, "DiscBodies");
  QLineEdit* mass = dialog.AddLine(TForm1::tr("Масса центрального тела"), "CentralMass", QStringLiteral("1 M☉"));
  QLineEdit* inner = dialog.AddLine(TForm1::tr("Внутренний радиус"), "Inner", QStringLiteral("1 au"));
  QLineEdit* outer = dialog.AddLine(TForm1::tr("Внешний радиус"), "Outer", QStringLiteral("3 au"));
  QLineEdit* seed = SeedLine(dialog, "DiscSeed");
  return Run(dialog, [&] {
    const int count = Count(bodies);
    const long double centralMass = Positive(mass, TQuantity::Mass, separator);
    const long double from = Positive(inner, TQuantity::Length, separator);
    const long double to = Positive(outer, TQuantity::Length, separator);
    // Written negated so that equal radii are refused too. An inner 3 au with an outer 1 au points
    // at the outer field.
    if (!(from < to)) throw TFieldError(TForm1::tr("Внешний радиус должен быть больше внутреннего."), outer);
    return RingDisc(count, centralMass, from, to, Seed(seed), language);
  });
}

std::optional<InitialData> AskBinaryStar(QWidget* parent, const std::string& separator, TNameLanguage language,
                                         QHash<QString, QString>& kept) {
  TFieldsDialog dialog(parent, TForm1::tr("Двойная звезда"), QStringLiteral("BinaryStarDialog"));
  dialog.KeepValuesIn(&kept);
  QLineEdit* first = dialog.AddLine(TForm1::tr("Масса первой звезды"), "Mass1", QStringLiteral("1 M☉"));
  QLineEdit* second = dialog.AddLine(TForm1::tr("Масса второй звезды"), "Mass2", Decimal("0.5 M☉", separator));
  QLineEdit* axis = dialog.AddLine(TForm1::tr("Большая полуось a"), "SemiMajorAxis", QStringLiteral("1 au"));
  QLineEdit* eccentricity =
      dialog.AddLine(TForm1::tr("Эксцентриситет e"), "BinaryEccentricity", Decimal("0.6", separator));
  return Run(dialog, [&] {
    const long double m1 = Positive(first, TQuantity::Mass, separator);
    const long double m2 = Positive(second, TQuantity::Mass, separator);
    const long double a = Positive(axis, TQuantity::Length, separator);
    // Read as a bare number without units, in the user's separator: "0,6" with "," gives 0.6.
    const TFullNumber e = ReadFieldNumber(eccentricity->text().toStdString(), separator);
    // Accepts 0 and refuses 1, negatives and NaN, the last because the negated range test catches
    // it.
    if (e.Fault != TFullNumber::None || !(e.Value >= 0 && e.Value < 1))
      throw TFieldError(TForm1::tr("%1: нужно число от 0 до 1, не включая 1, а не «%2».")
                            .arg(Named(eccentricity), eccentricity->text()),
                        eccentricity);
    return BinaryStar(m1, m2, a, e.Value, language);
  });
}

}  // namespace sferion
