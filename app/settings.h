// What the program keeps between runs, in one place: every value with its key in
// sferion.conf and its default. The keys and the way each value is written are those the
// program has always used, so a file written by an earlier version reads the same.
#pragma once

#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>

class QSettings;

namespace sferion {

struct TSettings {
  QRect WindowRect;                 // window/rect: the main window's normal geometry
  bool WindowMaximized = false;     // window/maximized
  std::optional<QSize> TableSize;   // table/size: only once the table has been shown
  QStringList RecentFiles;          // files/recent: newest first
  QString LastOpenedFile;           // files/lastOpened
  QString LastSavedFile;            // files/lastSaved
  QString LastPictureFile;          // files/lastPicture
  QString LastPlotFile;             // files/lastPlot
  bool PictureWithReadout = false;  // view/pictureWithReadout
  bool LeastBodySize = false;       // view/leastBodySize: every body drawn a few pixels across
  // view/arrows, view/orbits: the velocity arrows and the osculating orbits drawn; empty (off,
  // as before they existed) until the window says.
  std::optional<bool> Arrows, Orbits;
  // run/extendedPrecision: a run's state kept in extended precision; empty (single, as
  // before the choice existed) until the window says.
  std::optional<bool> ExtendedPrecision;
  // run/method: how a run advances, "design" or "radau"; empty (the design's step, as before
  // the choice existed) until the window says.
  std::optional<QString> Method;
  // run/driftWatch: single precision's steps watched by a shadow run, for the readout to say
  // how far the roundings have moved each body; empty (on) until the window says.
  std::optional<bool> DriftWatch;
  std::optional<QRect> PlotsRect;           // plots/rect: only once the plot window has been shown
  bool PlotsFromZero = false;               // plots/fromZero: the distance axis from zero
  QString Language = QStringLiteral("ru");  // language: "ru" or "en"
  // The film last recorded, as its dialog was left: video/file, video/span, video/rate,
  // video/size ("view", "1280x720" or "1920x1080"), video/perSecond; each empty, for the
  // dialog's own default, until a film is asked for.
  std::optional<QString> VideoFile, VideoSpan, VideoRate, VideoSize, VideoPerSecond;

  // A key that is missing leaves its default, and so does a value that is not one of its
  // kind: a yes or no that is not "true" or "false", a place or size that no screen could
  // hold, a blank path, a language other than the two. Blank entries are left out of the
  // recent files. Whether a place is on one of today's screens, or a file still exists,
  // is for the window that uses it to judge.
  //
  // The file of the program's own is read only when it, and every file it falls back on,
  // is a regular file of at most LargestSettingsFile bytes: a FIFO or a device could block
  // the start for ever, and a huge file would be parsed whole, held in memory and parsed
  // again at every save. Otherwise every value is its default, and standard error says so
  // once (the window says it too: RefusedSettingsFile).
  static TSettings Load();
  static TSettings Load(const QSettings& from);
  // Every value; an optional one that is empty leaves what is stored under its key, so that
  // a window not shown in this run keeps its place from an earlier one. Nothing is written
  // to a settings file that Load refuses.
  void Save() const;
  void Save(QSettings& to) const;

  bool operator==(const TSettings&) const = default;
};

// The largest width or height, and the farthest coordinate, that a kept place may have:
// the X protocol's limit, and so that of every window the program can open.
inline constexpr int LargestCoordinate = 32767;

// The files that QSettings() reads for this program, its own first: the user's, then the
// system's, each with the organisation's file it falls back on.
QStringList SettingsFiles();
// The largest settings file that is read: the program writes a few hundred bytes, so a file
// beyond this is none of its writing.
inline constexpr qint64 LargestSettingsFile = 1 << 20;

// Why a settings file is neither read nor written.
struct TRefusedSettings {
  enum TWhy { NotRegularFile, TooLarge };
  QString File;
  TWhy Why = NotRegularFile;
  qint64 Size = 0;  // in bytes, of a file too large

  bool operator==(const TRefusedSettings&) const = default;
};
// The first of SettingsFiles() that exists but is not a regular file, or that is larger than
// LargestSettingsFile; or else nothing.
std::optional<TRefusedSettings> RefusedSettingsFile();

}  // namespace sferion
