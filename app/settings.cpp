#include "app/settings.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QVariant>
#include <cstdio>
#include <utility>

namespace sferion {

namespace {

// What a stored value must be to be taken; anything else leaves the default.
bool IsPath(const QString& path) { return !path.trimmed().isEmpty(); }
bool IsLanguage(const QString& language) { return language == "ru" || language == "en"; }
bool IsMethod(const QString& method) { return method == "design" || method == "radau"; }
bool IsVideoSize(const QString& size) { return size == "view" || size == "1280x720" || size == "1920x1080"; }
bool IsSize(const QSize& size) {
  return size.width() > 0 && size.height() > 0 && size.width() <= LargestCoordinate &&
         size.height() <= LargestCoordinate;
}
bool IsPlace(const QRect& rect) {
  const auto within = [](int coordinate) {
    return coordinate >= -LargestCoordinate && coordinate <= LargestCoordinate;
  };
  return IsSize(rect.size()) && within(rect.left()) && within(rect.top()) && within(rect.right()) &&
         within(rect.bottom());
}
bool Anything(const auto&) { return true; }

// The one list of what is kept: a key, the member that holds its value, and what a value
// must be to be taken. Loading and saving both go through it, so a key cannot be read
// under one name and written under another.
template <typename Visit>
void ForEachEntry(Visit&& visit) {
  visit("window/rect", &TSettings::WindowRect, IsPlace);
  visit("window/maximized", &TSettings::WindowMaximized, Anything<bool>);
  visit("table/size", &TSettings::TableSize, IsSize);
  visit("files/recent", &TSettings::RecentFiles, Anything<QStringList>);
  visit("files/lastOpened", &TSettings::LastOpenedFile, IsPath);
  visit("files/lastSaved", &TSettings::LastSavedFile, IsPath);
  visit("files/lastPicture", &TSettings::LastPictureFile, IsPath);
  visit("view/pictureWithReadout", &TSettings::PictureWithReadout, Anything<bool>);
  visit("view/leastBodySize", &TSettings::LeastBodySize, Anything<bool>);
  visit("view/arrows", &TSettings::Arrows, Anything<bool>);
  visit("view/orbits", &TSettings::Orbits, Anything<bool>);
  visit("run/extendedPrecision", &TSettings::ExtendedPrecision, Anything<bool>);
  visit("run/method", &TSettings::Method, IsMethod);
  visit("run/driftWatch", &TSettings::DriftWatch, Anything<bool>);
  visit("files/lastPlot", &TSettings::LastPlotFile, IsPath);
  visit("plots/rect", &TSettings::PlotsRect, IsPlace);
  visit("plots/fromZero", &TSettings::PlotsFromZero, Anything<bool>);
  visit("language", &TSettings::Language, IsLanguage);
  visit("video/file", &TSettings::VideoFile, IsPath);
  visit("video/span", &TSettings::VideoSpan, Anything<QString>);
  visit("video/rate", &TSettings::VideoRate, Anything<QString>);
  visit("video/size", &TSettings::VideoSize, IsVideoSize);
  visit("video/perSecond", &TSettings::VideoPerSecond, Anything<QString>);
}

// An INI file gives back text for most values ("true", a path) and a value of its own type
// for a rect or a size. Only a value of the member's kind converts: QVariant alone would
// turn any text but "false" and "0" into true, and a rect's text into an empty rect.
std::optional<bool> Converted(const QVariant& value, bool*) {
  if (value.typeId() == QMetaType::Bool) return value.toBool();
  if (value.typeId() != QMetaType::QString) return std::nullopt;
  const QString text = value.toString();
  if (text.compare("true", Qt::CaseInsensitive) == 0) return true;
  if (text.compare("false", Qt::CaseInsensitive) == 0) return false;
  return std::nullopt;
}
std::optional<QString> Converted(const QVariant& value, QString*) {
  if (value.typeId() != QMetaType::QString) return std::nullopt;
  return value.toString();
}
std::optional<QRect> Converted(const QVariant& value, QRect*) {
  if (value.typeId() != QMetaType::QRect) return std::nullopt;
  return value.toRect();
}
std::optional<QSize> Converted(const QVariant& value, QSize*) {
  if (value.typeId() != QMetaType::QSize) return std::nullopt;
  return value.toSize();
}
// A list of one path is stored as a bare string, and "@Invalid()" stands for an empty list.
std::optional<QStringList> Converted(const QVariant& value, QStringList*) {
  QStringList list = value.value<QStringList>();
  list.removeIf([](const QString& path) { return !IsPath(path); });
  return list;
}

template <typename T, typename Check>
void Read(const QSettings& from, const char* key, T& value, Check check) {
  if (!from.contains(key)) return;
  if (const std::optional<T> read = Converted(from.value(key), static_cast<T*>(nullptr)); read && check(*read))
    value = *read;
}

template <typename T, typename Check>
void Read(const QSettings& from, const char* key, std::optional<T>& value, Check check) {
  if (!from.contains(key)) return;
  if (const std::optional<T> read = Converted(from.value(key), static_cast<T*>(nullptr)); read && check(*read))
    value = *read;
}

template <typename T>
void Write(QSettings& to, const char* key, const T& value) {
  to.setValue(key, QVariant::fromValue(value));
}

template <typename T>
void Write(QSettings& to, const char* key, const std::optional<T>& value) {
  if (value) to.setValue(key, QVariant::fromValue(*value));
}

// Whether the program's settings may be read and written; says why not, once a run.
bool SettingsFileUsable() {
  const std::optional<TRefusedSettings> refused = RefusedSettingsFile();
  if (!refused) return true;
  static bool said = false;
  if (!std::exchange(said, true)) {
    const QString why =
        refused->Why == TRefusedSettings::TooLarge
            ? QStringLiteral("is larger than %1 bytes (%2 bytes)").arg(LargestSettingsFile).arg(refused->Size)
            : QStringLiteral("is not a regular file");
    std::fprintf(stderr, "%s: %s %s; the settings are neither read nor written\n",
                 qPrintable(QCoreApplication::applicationName()), qPrintable(refused->File), qPrintable(why));
  }
  return false;
}

}  // namespace

QStringList SettingsFiles() {
  const QString organization = QCoreApplication::organizationName();
  const QString application = QCoreApplication::applicationName();
  QStringList files;
  for (const QString& folder : {QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation),
                                QLibraryInfo::path(QLibraryInfo::SettingsPath)})
    files << folder + '/' + organization + '/' + application + ".conf" << folder + '/' + organization + ".conf";
  return files;
}

std::optional<TRefusedSettings> RefusedSettingsFile() {
  for (const QString& file : SettingsFiles()) {
    const QFileInfo info(file);
    if (!info.exists()) continue;
    if (!info.isFile()) return TRefusedSettings{file, TRefusedSettings::NotRegularFile};
    if (info.size() > LargestSettingsFile) return TRefusedSettings{file, TRefusedSettings::TooLarge, info.size()};
  }
  return std::nullopt;
}

TSettings TSettings::Load() {
  if (!SettingsFileUsable()) return {};
  return Load(QSettings());
}

TSettings TSettings::Load(const QSettings& from) {
  TSettings settings;
  ForEachEntry([&](const char* key, auto member, auto check) { Read(from, key, settings.*member, check); });
  return settings;
}

void TSettings::Save() const {
  if (!SettingsFileUsable()) return;
  QSettings to;
  Save(to);
}

void TSettings::Save(QSettings& to) const {
  ForEachEntry([&](const char* key, auto member, auto) { Write(to, key, this->*member); });
}

}  // namespace sferion
