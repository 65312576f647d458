#include "app/settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSettings>
#include <cstdlib>
#include <filesystem>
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
       << s.LastPlotFile.toStdString() << ", plots " << (s.PlotsRect ? rect(*s.PlotsRect) : "-")
       << (s.PlotsFromZero ? " from zero" : "") << ", method " << (s.Method ? s.Method->toStdString() : "-")
       << ", language " << s.Language.toStdString() << "}";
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
fromZero=true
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
  s.PlotsFromZero = true;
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
  EXPECT_FALSE(loaded.PlotsFromZero);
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

// A value that is not one of its kind leaves the default; so does a place or a size that no
// screen could hold. Blank recent files are left out.
TEST_F(SettingsTest, AValueNotOfItsKindLeavesTheDefault) {
  const auto with = [](auto change) {
    TSettings settings;
    change(settings);
    return settings;
  };
  const TSettings defaults;
  const std::pair<const char*, TSettings> cases[] = {
      {"[view]\npictureWithReadout=banana\n", defaults},
      {"[view]\npictureWithReadout=1\n", defaults},
      {"[view]\npictureWithReadout=\n", defaults},
      {"[view]\npictureWithReadout=False\n", defaults},
      {"[view]\npictureWithReadout=true\n", with([](TSettings& s) { s.PictureWithReadout = true; })},
      {"[view]\nleastBodySize=banana\n", defaults},
      {"[view]\nleastBodySize=true\n", with([](TSettings& s) { s.LeastBodySize = true; })},
      {"[view]\narrows=banana\norbits=1\n", defaults},
      {"[view]\narrows=true\norbits=false\n", with([](TSettings& s) { s.Arrows = true, s.Orbits = false; })},
      {"[run]\ndriftWatch=banana\n", defaults},
      {"[run]\ndriftWatch=false\n", with([](TSettings& s) { s.DriftWatch = false; })},
      {"[plots]\nfromZero=banana\n", defaults},
      {"[plots]\nfromZero=true\n", with([](TSettings& s) { s.PlotsFromZero = true; })},
      {"[window]\nmaximized=yes\n", defaults},
      {"[window]\nmaximized=@Rect(0 0 10 10)\n", defaults},
      {"[window]\nrect=banana\n", defaults},
      {"[window]\nrect=@Rect(0 0 0 0)\n", defaults},
      {"[window]\nrect=@Size(800 500)\n", defaults},
      {"[window]\nrect=@Rect(-1000000 -1000000 2000640 2000512)\n", defaults},
      {"[window]\nrect=@Rect(10 10 40000 300)\n", defaults},
      {"[window]\nrect=@Rect(32000 10 800 500)\n", defaults},
      {"[window]\nrect=@Rect(-2000 -100 20000 9000)\n",
       with([](TSettings& s) { s.WindowRect = QRect(-2000, -100, 20000, 9000); })},
      {"[table]\nsize=@Size(-5 300)\n", defaults},
      {"[table]\nsize=@Size(640 0)\n", defaults},
      {"[table]\nsize=@Rect(0 0 640 300)\n", defaults},
      {"[table]\nsize=640x300\n", defaults},
      {"[table]\nsize=@Size(200 132)\n", with([](TSettings& s) { s.TableSize = QSize(200, 132); })},
      {"[plots]\nrect=@Size(600 700)\n", defaults},
      {"[plots]\nrect=@Rect(100 100 600 99999)\n", defaults},
      {"[files]\nlastOpened=\"  \"\n", defaults},
      {"[files]\nlastSaved=/a.nb, /b.nb\n", defaults},
      {"[files]\nlastPicture=@Size(1 1)\n", defaults},
      {"[files]\nlastPlot=\" \"\n", defaults},
      {"[files]\nrecent=\"\", /home/u/a.nb, \" \"\n", with([](TSettings& s) { s.RecentFiles = {"/home/u/a.nb"}; })},
      {"[files]\nrecent=\"\"\n", defaults},
      {"[run]\nmethod=radau\n", with([](TSettings& s) { s.Method = "radau"; })},
      {"[run]\nmethod=design\n", with([](TSettings& s) { s.Method = "design"; })},
      {"[run]\nmethod=Radau\n", defaults},
      {"[run]\nmethod=euler\n", defaults},
      {"[run]\nmethod=\n", defaults},
      {"[video]\nsize=banana\nfile=\" \"\n", defaults},
      {"[video]\nsize=1280X720\n", defaults},
      {"[video]\nsize=1920x1080\nfile=/home/u/film.gif\nspan=30 сут\nrate=25\nperSecond=3 сут\n",
       with([](TSettings& s) {
         s.VideoSize = "1920x1080", s.VideoFile = "/home/u/film.gif", s.VideoSpan = QStringLiteral("30 сут"),
         s.VideoRate = "25", s.VideoPerSecond = QStringLiteral("3 сут");
       })},
      {"[video]\nsize=view\n", with([](TSettings& s) { s.VideoSize = "view"; })},
      {"language=de\n", defaults},
      {"language=EN\n", defaults},
      {"language=\n", defaults},
  };
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(expected, TSettings::Load(QSettings(Written(text), QSettings::IniFormat)));
  }
}

// The program's own settings file, read as QSettings() reads it, in a child process whose
// configuration folder is `folder`: the child sets its names as the program does, runs
// `body`, and ends with its status. A child that is still blocked after a while is ended by
// SIGALRM, and so fails, instead of holding the suite.
template <typename Body>
void InChild(const std::filesystem::path& folder, Body body) {
  ::alarm(20);
  ::setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
  QCoreApplication::setOrganizationName("Sferion");
  QCoreApplication::setApplicationName("sferion");
  std::exit(body());
}

TEST_F(SettingsTest, TheFilesCheckedAreThoseQSettingsReads) {
  EXPECT_EXIT(InChild(folder_.Path(),
                      [] {
                        const QStringList files = SettingsFiles();
                        return files.size() == 4 && files.first() == QSettings().fileName() ? 0 : 3;
                      }),
              testing::ExitedWithCode(0), "");
}

// A settings file that is a FIFO, a device or a folder would block the start, or be replaced
// by a regular file: it is neither read nor written, every value is its default, and
// standard error says so once.
TEST_F(SettingsTest, ASettingsFileThatIsNotARegularFileIsNeitherReadNorWritten) {
  const std::filesystem::path own = folder_.Path() / "Sferion";
  std::filesystem::create_directories(own);
  const std::filesystem::path fifo = own / "sferion.conf";
  ASSERT_EQ(0, ::mkfifo(fifo.c_str(), 0600));
  EXPECT_EXIT(InChild(folder_.Path(),
                      [] {
                        if (TSettings::Load() != TSettings{}) return 3;
                        TSettings changed;
                        changed.Language = "en";
                        changed.Save();
                        return TSettings::Load() == TSettings{} ? 0 : 4;
                      }),
              testing::ExitedWithCode(0),
              "^sferion: [^\n]*/Sferion/sferion.conf is not a regular file; the settings are neither read nor "
              "written\n$");
  EXPECT_TRUE(std::filesystem::is_fifo(fifo));

  // The organisation's file, which QSettings falls back on, is read as well.
  std::filesystem::remove(fifo);
  std::filesystem::create_directory(folder_.Path() / "Sferion.conf");
  EXPECT_EXIT(InChild(folder_.Path(), [] { return TSettings::Load() == TSettings{} ? 0 : 3; }),
              testing::ExitedWithCode(0), "Sferion.conf is not a regular file");
  EXPECT_TRUE(std::filesystem::is_directory(folder_.Path() / "Sferion.conf"));
}

// A file beyond a megabyte is none of the program's writing, and would be parsed whole at
// every load and save: it is neither read nor written, and standard error says so once. A file
// of exactly a megabyte is still read.
TEST_F(SettingsTest, ASettingsFileOverAMegabyteIsNeitherReadNorWritten) {
  const std::filesystem::path own = folder_.Path() / "Sferion";
  std::filesystem::create_directories(own);
  const std::filesystem::path file = own / "sferion.conf";
  const auto write = [&](std::size_t size) {
    std::string text = "[General]\nlanguage=en\n";
    while (text.size() < size)
      text += "; " + std::string(std::min<std::size_t>(77, size - text.size() - 1), 'x') + "\n";
    text.resize(size, '\n');
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    return text;
  };
  write(1 << 20);
  EXPECT_EXIT(InChild(folder_.Path(), [] { return TSettings::Load().Language == "en" ? 0 : 3; }),
              testing::ExitedWithCode(0), "^$");
  const std::string large = write((1 << 20) + 1);
  EXPECT_EXIT(InChild(folder_.Path(),
                      [] {
                        if (TSettings::Load() != TSettings{}) return 3;
                        TSettings changed;
                        changed.Language = "ru";
                        changed.Save();
                        return TSettings::Load() == TSettings{} ? 0 : 4;
                      }),
              testing::ExitedWithCode(0),
              "^sferion: [^\n]*/Sferion/sferion.conf is larger than 1048576 bytes \\(1048577 bytes\\); the settings "
              "are neither read nor written\n$");
  EXPECT_EQ(large, Text(QString::fromStdString(file.string())));
}

}  // namespace
