#include "app/settings.h"

#include <QSettings>
#include <QVariant>

namespace sferion {

namespace {

// The one list of what is kept: a key and the member that holds its value. Loading and
// saving both go through it, so a key cannot be read under one name and written under
// another, and a value that wants checking on its way in has its line here.
template <typename Visit>
void ForEachEntry(Visit&& visit) {
  visit("window/rect", &TSettings::WindowRect);
  visit("window/maximized", &TSettings::WindowMaximized);
  visit("table/size", &TSettings::TableSize);
  visit("files/recent", &TSettings::RecentFiles);
  visit("files/lastOpened", &TSettings::LastOpenedFile);
  visit("files/lastSaved", &TSettings::LastSavedFile);
  visit("files/lastPicture", &TSettings::LastPictureFile);
  visit("view/pictureWithReadout", &TSettings::PictureWithReadout);
  visit("view/leastBodySize", &TSettings::LeastBodySize);
  visit("files/lastPlot", &TSettings::LastPlotFile);
  visit("plots/rect", &TSettings::PlotsRect);
  visit("language", &TSettings::Language);
}

// An INI file gives back much as text (a list of one path, "true"); QVariant's conversion
// to the member's type is the one the program has always applied to it.
template <typename T>
void Read(const QSettings& from, const char* key, T& value) {
  if (from.contains(key)) value = from.value(key).value<T>();
}

template <typename T>
void Read(const QSettings& from, const char* key, std::optional<T>& value) {
  if (from.contains(key)) value = from.value(key).value<T>();
}

template <typename T>
void Write(QSettings& to, const char* key, const T& value) {
  to.setValue(key, QVariant::fromValue(value));
}

template <typename T>
void Write(QSettings& to, const char* key, const std::optional<T>& value) {
  if (value) to.setValue(key, QVariant::fromValue(*value));
}

}  // namespace

TSettings TSettings::Load() { return Load(QSettings()); }

TSettings TSettings::Load(const QSettings& from) {
  TSettings settings;
  ForEachEntry([&](const char* key, auto member) { Read(from, key, settings.*member); });
  return settings;
}

void TSettings::Save() const {
  QSettings to;
  Save(to);
}

void TSettings::Save(QSettings& to) const {
  ForEachEntry([&](const char* key, auto member) { Write(to, key, this->*member); });
}

}  // namespace sferion
