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
  QRect WindowRect;                         // window/rect: the main window's normal geometry
  bool WindowMaximized = false;             // window/maximized
  std::optional<QSize> TableSize;           // table/size: only once the table has been floated
  QStringList RecentFiles;                  // files/recent: newest first
  QString LastOpenedFile;                   // files/lastOpened
  QString LastSavedFile;                    // files/lastSaved
  QString LastPictureFile;                  // files/lastPicture
  QString LastPlotFile;                     // files/lastPlot
  bool PictureWithReadout = false;          // view/pictureWithReadout
  bool LeastBodySize = false;               // view/leastBodySize: every body drawn a few pixels across
  std::optional<QRect> PlotsRect;           // plots/rect: only once the plot window has been placed
  QString Language = QStringLiteral("ru");  // language: "ru" or "en"

  // A key that is missing leaves its default. A value is taken as it is stored: whether a
  // place is still on a screen, say, is for the window that uses it to judge.
  static TSettings Load();
  static TSettings Load(const QSettings& from);
  // Every value; an optional one that is empty leaves what is stored under its key, so that
  // a window not placed in this run keeps its place from an earlier one.
  void Save() const;
  void Save(QSettings& to) const;

  bool operator==(const TSettings&) const = default;
};

}  // namespace sferion
