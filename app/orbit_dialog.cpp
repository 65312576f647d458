/*
 * Builds the orbit dialog from a TOrbitEntry, lets the user edit it, and reads it back with
 * Entry(); Refusal turns a TOrbitEntryError into a message and the edit to mend. FieldOf and
 * NameOf map each TOrbitField to its edit and to its name as currently shown, so messages follow
 * the state of the Circular box and the distance-kind list. The colour lives only in colour_,
 * which is changed by the picker alone; ShowColour repaints the button from it. FollowCircular
 * keeps which fields are enabled in step with the Circular box.
 */
#include "app/orbit_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "app/application.h"
#include "app/unit1.h"
#include "model/colour.h"

namespace sferion {

namespace {

// Converts between the entry's std::string values and the edits' text: the first overload fills an
// edit, the second reads an edit's current text back.
QString Text(const std::string& text) { return QString::fromStdString(text); }
std::string Text(const QLineEdit* line) { return line->text().toStdString(); }

}  // namespace

TOrbitDialog::TOrbitDialog(QWidget* parent, const QStringList& bodies, int central, const TOrbitEntry& entry,
                           ColourPicker pickColour)
    : TFieldsDialog(parent, TForm1::tr("Добавить на орбите"), QStringLiteral("OrbitDialog")),
      pickColour_(std::move(pickColour)),
      colour_(entry.Color) {
  CentralBody = AddRow(TForm1::tr("Центральное тело"), "CentralBody", new QComboBox(this));
  CentralBody->addItems(bodies);
  // Central() later returns whatever this list holds, -1 when no item is current.
  CentralBody->setCurrentIndex(central);
  Circular = AddRow(QString(), "Circular", new QCheckBox(TForm1::tr("Круговая орбита"), this));
  Circular->setChecked(entry.Circular);
  DistanceKind = new QComboBox(this);
  DistanceKind->setObjectName("DistanceKind");
  DistanceKind->addItems({TForm1::tr("Большая полуось a"), TForm1::tr("Перицентр q")});
  // Item 1 is the pericentre, as Entry() reads it back; the two items must keep this order.
  DistanceKind->setCurrentIndex(entry.Pericentre ? 1 : 0);
  // The distance's row names its kind with the list in the label's place.
  Distance = AddLine(DistanceKind, "Distance", Text(entry.Distance));
  Eccentricity = AddLine(NameOf(TOrbitField::Eccentricity), "Eccentricity", Text(entry.Eccentricity));
  // A field's name with ", °" appended, for the four angle fields.
  auto degrees = [this](TOrbitField field) { return TForm1::tr("%1, °").arg(NameOf(field)); };
  Inclination = AddLine(degrees(TOrbitField::Inclination), "Inclination", Text(entry.Inclination));
  AscendingNode = AddLine(degrees(TOrbitField::AscendingNode), "AscendingNode", Text(entry.AscendingNode));
  ArgumentOfPericentre =
      AddLine(degrees(TOrbitField::ArgumentOfPericentre), "ArgumentOfPericentre", Text(entry.ArgumentOfPericentre));
  TrueAnomaly = AddLine(degrees(TOrbitField::TrueAnomaly), "TrueAnomaly", Text(entry.TrueAnomaly));
  Mass = AddLine(NameOf(TOrbitField::Mass), "Mass", Text(entry.Mass));
  Radius = AddLine(NameOf(TOrbitField::Radius), "Radius", Text(entry.Radius));
  BodyName = AddLine(TForm1::tr("Название"), "BodyName", Text(entry.Name));
  ColourButton = AddRow(TForm1::tr("Цвет"), "ColourButton", new QPushButton(this));
  ColourButton->setAutoDefault(false);
  // Both run once here so the button and the enabled fields match `entry`; the toggled connection
  // below is made after setChecked and covers only later changes.
  ShowColour();
  FollowCircular();
  Distance->setToolTip(TForm1::tr("В метрах или с единицей длины: км, а.е., св. год, пк, R⊕, R☉"));
  Mass->setToolTip(TForm1::tr("В килограммах или с единицей массы: т, M⊕, M☉, M♃"));
  // The body's radius takes the same length units as the distance.
  Radius->setToolTip(Distance->toolTip());
  connect(Circular, &QCheckBox::toggled, this, [this] { FollowCircular(); });
  connect(ColourButton, &QPushButton::clicked, this, [this] {
    // Without a picker the button does nothing.
    if (!pickColour_) return;
    // The picker starts from the current colour; an empty result (a cancelled choice) leaves
    // colour_ and the button as they were.
    if (const std::optional<QColor> chosen = pickColour_(QColor(RedOf(colour_), GreenOf(colour_), BlueOf(colour_)))) {
      colour_ = PackColor(chosen->red(), chosen->green(), chosen->blue());
      ShowColour();
    }
  });
  Distance->setFocus();
}

void TOrbitDialog::ShowColour() {
  // The button shows the colour's #rrggbb name on that colour, in black on light colours
  // (lightness above 128) and white on dark ones, so the name stays readable.
  const QColor colour(RedOf(colour_), GreenOf(colour_), BlueOf(colour_));
  ColourButton->setText(colour.name());
  ColourButton->setStyleSheet(QStringLiteral("background-color: %1; color: %2")
                                  .arg(colour.name(), colour.lightness() > 128 ? "black" : "white"));
}

// A circle is its radius alone.
void TOrbitDialog::FollowCircular() {
  // Disabled fields keep their text, and Entry() still reads them; only the Distance placeholder
  // changes, marking it as the orbit's radius.
  const bool elements = !Circular->isChecked();
  for (QWidget* field : std::initializer_list<QWidget*>{DistanceKind, Eccentricity, Inclination, AscendingNode,
                                                        ArgumentOfPericentre, TrueAnomaly})
    field->setEnabled(elements);
  Distance->setPlaceholderText(elements ? QString() : TForm1::tr("радиус орбиты"));
}

int TOrbitDialog::Central() const { return CentralBody->currentIndex(); }

// Every field is read whether enabled or not; entry.Circular tells which of them count.
TOrbitEntry TOrbitDialog::Entry() const {
  TOrbitEntry entry;
  entry.Distance = Text(Distance);
  entry.Pericentre = DistanceKind->currentIndex() == 1;
  entry.Circular = Circular->isChecked();
  entry.Eccentricity = Text(Eccentricity);
  entry.Inclination = Text(Inclination);
  entry.AscendingNode = Text(AscendingNode);
  entry.ArgumentOfPericentre = Text(ArgumentOfPericentre);
  entry.TrueAnomaly = Text(TrueAnomaly);
  entry.Mass = Text(Mass);
  entry.Radius = Text(Radius);
  entry.Name = Text(BodyName);
  // The colour comes from colour_, not from the button's text.
  entry.Color = colour_;
  return entry;
}

// Only the eight numeric fields have a TOrbitField; BodyName and the colour are never returned
// here.
QLineEdit* TOrbitDialog::FieldOf(TOrbitField field) const {
  switch (field) {
    case TOrbitField::Distance:
      return Distance;
    case TOrbitField::Eccentricity:
      return Eccentricity;
    case TOrbitField::Inclination:
      return Inclination;
    case TOrbitField::AscendingNode:
      return AscendingNode;
    case TOrbitField::ArgumentOfPericentre:
      return ArgumentOfPericentre;
    case TOrbitField::TrueAnomaly:
      return TrueAnomaly;
    case TOrbitField::Mass:
      return Mass;
    case TOrbitField::Radius:
      return Radius;
  }
  return nullptr;
}

QString TOrbitDialog::NameOf(TOrbitField field) const {
  switch (field) {
    case TOrbitField::Distance:
      // The distance is named as it is shown now: the orbit's radius when Circular is checked,
      // otherwise the list's current item, such as "Перицентр q" at index 1.
      return Circular->isChecked() ? TForm1::tr("Радиус орбиты") : DistanceKind->currentText();
    case TOrbitField::Eccentricity:
      return TForm1::tr("Эксцентриситет e");
    case TOrbitField::Inclination:
      return TForm1::tr("Наклонение i");
    case TOrbitField::AscendingNode:
      return TForm1::tr("Долгота восходящего узла Ω");
    case TOrbitField::ArgumentOfPericentre:
      return TForm1::tr("Аргумент перицентра ω");
    case TOrbitField::TrueAnomaly:
      return TForm1::tr("Истинная аномалия ν");
    case TOrbitField::Mass:
      return TForm1::tr("Масса");
    case TOrbitField::Radius:
      return TForm1::tr("Радиус тела");
  }
  return {};
}

// Each message quotes the field's current name and typed text, and every case returns the same
// field so the caller can point the user at it.
TFieldError TOrbitDialog::Refusal(const TOrbitEntryError& error) const {
  QLineEdit* field = FieldOf(error.Field);
  const QString named = NameOf(error.Field), typed = field->text();
  using R = TOrbitEntryError::TReason;
  switch (error.Reason) {
    case R::NotANumber:
      // Lengths and masses get the unit hint that their tool tips give.
      if (error.Field == TOrbitField::Distance || error.Field == TOrbitField::Radius)
        return {TForm1::tr("%1: «%2» — не длина. Введите число в метрах или с единицей длины: м, км, а.е., св. год, "
                           "пк, R⊕, R☉.")
                    .arg(named, typed),
                field};
      if (error.Field == TOrbitField::Mass)
        return {TForm1::tr("%1: «%2» — не масса. Введите число в килограммах или с единицей массы: кг, т, M⊕, M☉, "
                           "M♃.")
                    .arg(named, typed),
                field};
      return {TForm1::tr("%1: «%2» — не число.").arg(named, typed), field};
    case R::OutOfRange:
      return {TForm1::tr("%1: «%2» — вне диапазона чисел.").arg(named, typed), field};
    case R::NotPositive:
      return {TForm1::tr("%1: нужно расстояние больше нуля, а не «%2».").arg(named, typed), field};
    case R::Negative:
      return {TForm1::tr("%1: нужно число не меньше нуля, а не «%2».").arg(named, typed), field};
    case R::NotBelowOne:
      return {TForm1::tr("%1: большой полуосью задаётся эллипс, 0 ≤ e < 1, а не «%2». Гиперболу (e > 1) задайте "
                         "перицентром.")
                  .arg(named, typed),
              field};
    case R::Parabola:
      // Only the field's name is quoted here; the message explains the case e = 1 instead of
      // repeating the text.
      return {TForm1::tr("%1: e = 1 — парабола, а её большая полуось бесконечна. Возьмите e чуть меньше или чуть "
                         "больше 1.")
                  .arg(named),
              field};
    case R::InclinationRange:
      return {TForm1::tr("%1: нужно от 0 до 180°, а не «%2».").arg(named, typed), field};
    case R::BeyondAsymptote:
      // Quotes the eccentricity edit's text and error.Limit in fixed notation with one digit after
      // the point, in the interface's number style.
      return {TForm1::tr("%1: ветвь гиперболы с e = %2 проходит только углы |ν| < %3°, а не «%4».")
                  .arg(named, Eccentricity->text(),
                       QString::fromStdString(ReadableNumber(error.Limit, 'f', 1, InterfaceNumbers())), typed),
              field};
    case R::NoMass:
      return {TForm1::tr("%1: у центрального тела и нового вместе нет массы, и орбиты нет.").arg(named), field};
    case R::TooLarge:
      return {TForm1::tr("%1: место или скорость нового тела при «%2» не умещаются в числах одинарной точности.")
                  .arg(named, typed),
              field};
  }
  // A reason outside the cases above gives an empty message, still with its field.
  return {QString(), field};
}

}  // namespace sferion
