// "Добавить на орбите…": a new body on a Keplerian orbit about one of the table's bodies,
// given by its elements or as a circle of a radius, with its mass, radius, name and colour.
#pragma once

#include <QColor>
#include <QStringList>
#include <functional>
#include <optional>

#include "app/fields_dialog.h"
#include "data/orbit_entry.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace sferion {

class TOrbitDialog : public TFieldsDialog {
  Q_OBJECT

 public:
  using ColourPicker = std::function<std::optional<QColor>(const QColor& initial)>;

  // `bodies`: the central bodies to offer, as the list shows them ("1. Солнце"), `central` the
  // one offered first; `entry` the values to start from.
  TOrbitDialog(QWidget* parent, const QStringList& bodies, int central, const TOrbitEntry& entry,
               ColourPicker pickColour);

  int Central() const;  // the index of the chosen central body
  TOrbitEntry Entry() const;
  // Why the entry makes no orbit, in words, with the field to mend.
  TFieldError Refusal(const TOrbitEntryError& error) const;

  QComboBox* CentralBody;
  QCheckBox* Circular;
  QComboBox* DistanceKind;  // the semi-major axis or the pericentre distance
  QLineEdit* Distance;
  QLineEdit* Eccentricity;
  QLineEdit* Inclination;
  QLineEdit* AscendingNode;
  QLineEdit* ArgumentOfPericentre;
  QLineEdit* TrueAnomaly;
  QLineEdit* Mass;
  QLineEdit* Radius;
  QLineEdit* BodyName;
  QPushButton* ColourButton;

 private:
  void ShowColour();
  void FollowCircular();
  QLineEdit* FieldOf(TOrbitField field) const;
  QString NameOf(TOrbitField field) const;

  ColourPicker pickColour_;
  TColor colour_;
};

}  // namespace sferion
