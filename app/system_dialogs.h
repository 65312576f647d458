// The dialogs of the view menu's "Создать": each asks for the values of a ready system
// (masses and lengths with units, as the table's cells take them) and makes the system.
#pragma once

#include <QHash>
#include <QString>
#include <optional>
#include <string>

#include "data/initial_data_file.h"
#include "systems/new_system.h"

class QWidget;

namespace sferion {

// Each returns the system made, its bodies named in `language`, or nothing when the user
// cancels. A value the generator cannot take keeps the dialog open with the values as typed.
// `kept` holds what was typed the last time, for the next opening.
using TSystemDialog = std::optional<InitialData> (*)(QWidget* parent, const std::string& separator,
                                                     TNameLanguage language, QHash<QString, QString>& kept);

std::optional<InitialData> AskSolarSystem(QWidget* parent, const std::string& separator, TNameLanguage language,
                                          QHash<QString, QString>& kept);
std::optional<InitialData> AskCluster(QWidget* parent, const std::string& separator, TNameLanguage language,
                                      QHash<QString, QString>& kept);
std::optional<InitialData> AskDisc(QWidget* parent, const std::string& separator, TNameLanguage language,
                                   QHash<QString, QString>& kept);
std::optional<InitialData> AskBinaryStar(QWidget* parent, const std::string& separator, TNameLanguage language,
                                         QHash<QString, QString>& kept);

}  // namespace sferion
