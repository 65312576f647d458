#include "app/settings.h"

#include <gtest/gtest.h>

#include <QSettings>
#include <fstream>
#include <ostream>
#include <sstream>

#include "tests/temporary_folder.h"

namespace sferion {

// For readable failures.
void PrintTo(const TSettings& s, std::ostream* out) {
  auto rect = [](const QRect& r) {
    std::ostringstream text;
    text << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
    return text.str();
  };
  *out << "{window " << rect(s.WindowRect) << (s.WindowMaximized ? " maximized" : "") << ", table "
       << (s.TableSize ? std::to_string(s.TableSize->width()) + "x" + std::to_string(s.TableSize->height()) : "-")
       << ", recent [" << s.RecentFiles.join(" | ").toStdString() << "], opened " << s.LastOpenedFile.toStdString()
       << ", saved " << s.LastSavedFile.toStdString() << ", picture " << s.LastPictureFile.toStdString()
       << (s.PictureWithReadout ? " with readout" : "") << (s.LeastBodySize ? ", least body size" : "") << ", plot "
       << s.LastPlotFile.toStdString() << ", plots " << (s.PlotsRect ? rect(*s.PlotsRect) : "-") << ", language "
       << s.Language.toStdString() << "}";
}

}  // namespace sferion

using namespace sferion;

namespace {

// A sferion.conf with every key, as the program has written it all along. Users have such
// files; they must read the same, and be written the same.
const char* const KeptFile = R"([General]
language=en

[files]
lastOpened=/home/u/Земля.nb
lastPicture=/home/u/view.png
lastPlot=/home/u/plots.csv
lastSaved=/home/u/saved.nb
recent=/home/u/a b.nb, "/home/u/c,d.nb"

[plots]
rect=@Rect(900 100 700 600)

[table]
size=@Size(640 300)

[view]
leastBodySize=true
pictureWithReadout=true

[window]
maximized=true
rect=@Rect(60 80 800 500)
)";

TSettings KeptValues() {
  TSettings s;
  s.WindowRect = QRect(60, 80, 800, 500);
  s.WindowMaximized = true;
  s.TableSize = QSize(640, 300);
  s.RecentFiles = {"/home/u/a b.nb", "/home/u/c,d.nb"};
  s.LastOpenedFile = QStringLiteral("/home/u/Земля.nb");
  s.LastSavedFile = "/home/u/saved.nb";
  s.LastPictureFile = "/home/u/view.png";
  s.PictureWithReadout = true;
  s.LeastBodySize = true;
  s.LastPlotFile = "/home/u/plots.csv";
  s.PlotsRect = QRect(900, 100, 700, 600);
  s.Language = "en";
  return s;
}

class SettingsTest : public ::testing::Test {
 protected:
  // Each file is read by a QSettings that has not seen it before: one that has keeps the
  // values it wrote with their types, and would hide how a later run reads them.
  QString Written(const std::string& text) {
    const std::string path = folder_ / ("written-" + std::to_string(files_++) + ".conf");
    std::ofstream(path, std::ios::binary) << text;
    return QString::fromStdString(path);
  }
  QString Fresh() { return QString::fromStdString(folder_ / ("fresh-" + std::to_string(files_++) + ".conf")); }
  static std::string Text(const QString& path) {
    std::ifstream in(path.toStdString(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  TemporaryFolder folder_{"settings"};
  int files_ = 0;
};

TEST_F(SettingsTest, AFileOfEarlierRunsReadsAsItWasWritten) {
  EXPECT_EQ(KeptValues(), TSettings::Load(QSettings(Written(KeptFile), QSettings::IniFormat)));
}

TEST_F(SettingsTest, EveryValueIsWrittenUnderItsKeyAsEarlierRunsWroteIt) {
  const QString path = Fresh();
  {
    QSettings file(path, QSettings::IniFormat);
    KeptValues().Save(file);
  }
  EXPECT_EQ(KeptFile, Text(path));
}

TEST_F(SettingsTest, AnEmptyFileGivesTheDefaults) {
  const TSettings loaded = TSettings::Load(QSettings(Written(""), QSettings::IniFormat));
  EXPECT_EQ(TSettings{}, loaded);
  EXPECT_EQ(QStringLiteral("ru"), loaded.Language);
  EXPECT_FALSE(loaded.WindowRect.isValid());
  EXPECT_FALSE(loaded.WindowMaximized);
  EXPECT_FALSE(loaded.TableSize.has_value());
  EXPECT_FALSE(loaded.PlotsRect.has_value());
  EXPECT_FALSE(loaded.PictureWithReadout);
  EXPECT_FALSE(loaded.LeastBodySize);
  EXPECT_TRUE(loaded.RecentFiles.isEmpty());
  EXPECT_TRUE(loaded.LastOpenedFile.isEmpty());
}

// A window that was not placed in this run leaves the place it had in an earlier one.
TEST_F(SettingsTest, AnUnplacedWindowKeepsItsStoredPlace) {
  const QString path = Written(KeptFile);
  TSettings unplaced = KeptValues();
  unplaced.TableSize.reset();
  unplaced.PlotsRect.reset();
  unplaced.WindowMaximized = false;
  {
    QSettings file(path, QSettings::IniFormat);
    unplaced.Save(file);
  }
  const std::string text = Text(path);
  EXPECT_NE(std::string::npos, text.find("size=@Size(640 300)\n")) << text;
  EXPECT_NE(std::string::npos, text.find("rect=@Rect(900 100 700 600)\n")) << text;
  EXPECT_NE(std::string::npos, text.find("maximized=false\n")) << text;
}

// The file holds a list of one path as a bare string, quoted when it has a comma; each form
// reads back as the list.
TEST_F(SettingsTest, TheRecentFilesInEachFormTheFileHoldsThem) {
  const std::pair<const char*, QStringList> cases[] = {
      {"/home/u/a.nb", {"/home/u/a.nb"}},
      {"\"/home/u/c,d.nb\"", {"/home/u/c,d.nb"}},
      {"/home/u/a b.nb, \"/home/u/c,d.nb\"", {"/home/u/a b.nb", "/home/u/c,d.nb"}},
      {"@Invalid()", {}},
  };
  for (const auto& [stored, list] : cases) {
    SCOPED_TRACE(stored);
    const QString path = Written(std::string("[files]\nrecent=") + stored + "\n");
    EXPECT_EQ(list, TSettings::Load(QSettings(path, QSettings::IniFormat)).RecentFiles);
    // Written again, it reads back the same.
    TSettings settings;
    settings.RecentFiles = list;
    const QString again = Fresh();
    {
      QSettings file(again, QSettings::IniFormat);
      settings.Save(file);
    }
    EXPECT_EQ(list, TSettings::Load(QSettings(Written(Text(again)), QSettings::IniFormat)).RecentFiles);
  }
}

}  // namespace
