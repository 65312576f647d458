// The interface in English reads English throughout, the design's captions and the plots'
// units included; back in Russian every caption is the designed text again.
#include <QAbstractButton>
#include <QAction>
#include <QChart>
#include <QChartView>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSlider>
#include <QTableWidget>
#include <QValueAxis>
#include <QtTest>
#include <fstream>

#include "app/labeled_edit.h"
#include "app/plot_window.h"
#include "app/view_overlay.h"
#include "data/initial_data_file.h"
#include "model/body_name.h"
#include "tests/gui/gui_test_main.h"
#include "tests/gui/run_program.h"
#include "tests/gui/table_support.h"
#include "tests/temporary_folder.h"

using namespace sferion;

namespace {

// The example that RunAFewMinutes and two of the message rows open; SFERION_EXAMPLES must be a
// string literal, since it is joined to "/binary-star.nb" at compile time.
const QString Example = QStringLiteral(SFERION_EXAMPLES "/binary-star.nb");

// The application object that RunGuiTest creates for the run; the result of the dynamic_cast is
// dereferenced without a check, so this holds only while a TApplication is the instance.
TApplication& Application() { return *dynamic_cast<TApplication*>(QCoreApplication::instance()); }

// One character in the Cyrillic block U+0400–U+04FF is enough: "Тела" is caught at its first
// letter, while signs such as "×" (U+00D7) or "—" are not.
bool HasCyrillic(const QString& text) {
  return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x400 && c.unicode() <= 0x4FF; });
}

// Where a text was read, and the text.
using Texts = QList<std::pair<QString, QString>>;

// Walks a menu and its submenus, extending `where` with "›" and the submenu's title, so a failing
// entry names its path, e.g. "menu › View › action".
void AddMenu(const QMenu* menu, const QString& where, const QMenu* languages, Texts& texts) {
  texts.append({where + " title", menu->title()});
  // The languages are named each in its own words, so that either is found in the other.
  if (menu == languages) return;
  // Separators carry no text and are skipped; an entry such as "1. Земля" is skipped by the
  // pattern because its words come from the file, not the interface.
  for (const QAction* action : menu->actions()) {
    if (action->menu())
      AddMenu(action->menu(), where + " › " + action->menu()->title(), languages, texts);
    else if (!action->isSeparator() && !QRegularExpression("^\\d+\\. ").match(action->text()).hasMatch())
      texts.append({where + " › action", action->text()});  // numbered entries are the bodies' own names
  }
}

// Every text of `root` and its children that the user reads.
void AddWidgets(QWidget* root, Texts& texts) {
  // findChildren searches the whole tree, not just direct children; the root is put first so its
  // own window title is read too.
  QList<QWidget*> widgets = root->findChildren<QWidget*>();
  widgets.prepend(root);
  for (QWidget* widget : widgets) {
    // Without an object name, the class name still tells where a text came from.
    const QString name = widget->objectName().isEmpty() ? widget->metaObject()->className() : widget->objectName();
    // Only windows and docks show their window title, so only theirs is read.
    if (widget->isWindow() || qobject_cast<QDockWidget*>(widget))
      texts.append({name + " window title", widget->windowTitle()});
    // Texts are recorded even when empty; an empty text holds no Cyrillic and passes.
    texts.append({name + " tooltip", widget->toolTip()});
    if (auto* box = qobject_cast<QGroupBox*>(widget)) texts.append({name + " title", box->title()});
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) texts.append({name + " text", button->text()});
    if (auto* label = qobject_cast<QLabel*>(widget)) texts.append({name + " label", label->text()});
    // Each header column of a table, by its index.
    if (auto* table = qobject_cast<QTableWidget*>(widget))
      for (int c = 0; c < table->columnCount(); ++c)
        texts.append({name + " column " + QString::number(c), table->horizontalHeaderItem(c)->text()});
    // A chart gives its title, every axis title and every series name; englishHasNoRussianLeft and
    // russianIsTheDesignAgain read the time units from these axis titles.
    if (auto* view = qobject_cast<QChartView*>(widget)) {
      texts.append({name + " chart title", view->chart()->title()});
      for (const QAbstractAxis* axis : view->chart()->axes()) texts.append({name + " axis title", axis->titleText()});
      for (const QAbstractSeries* series : view->chart()->series()) texts.append({name + " series", series->name()});
    }
  }
}

// What a message box shows: its title, its text and its buttons.
struct BoxTexts {
  QString Title, Text;
  QStringList Buttons;
};

// Runs `action` and collects each message box it opens. A timer checks the active modal widget
// every 10 ms, and this also happens inside the event loop of a box that the action shows modally.
// Each box found is recorded and accepted, so the action goes on. After the action returns, 100 ms
// more are waited for boxes that open later.
QList<BoxTexts> BoxesOf(const std::function<void()>& action) {
  QList<BoxTexts> boxes;
  QTimer poll;
  poll.setInterval(10);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      BoxTexts shown{box->windowTitle(), box->text(), {}};
      for (const QAbstractButton* button : box->buttons()) shown.Buttons << button->text();
      boxes << shown;
      // Accepting closes the box, so a blocking exec returns and the next tick does not record the
      // same box again.
      box->accept();
    }
  });
  poll.start();
  action();
  QTest::qWait(100);
  return boxes;
}

}  // namespace

class LanguageTest : public QObject {
  Q_OBJECT

  std::unique_ptr<TForm1> form_;
  // Optional, so init makes a fresh folder for each test and cleanup removes it.
  std::optional<TemporaryFolder> folder_;

  // Every text of the main window and its menu; the table and the plot window are its own.
  Texts WindowTexts() const {
    Texts texts;
    AddWidgets(form_.get(), texts);
    // The language menu is passed so that only its title is read, not its entries.
    AddMenu(Part<QMenu>(*form_, "ViewMenu"), "menu", Part<QMenu>(*form_, "LanguageMenu"), texts);
    // The overlay draws its readout instead of using widgets, so its lines are added here.
    for (const QString& line : Part<TViewOverlay>(*form_, "Overlay")->ReadoutLines()) texts.append({"readout", line});
    return texts;
  }

  // Triggers every language action whose data is `language`. Only "en" and "ru" are expected: any
  // other value waits for the Russian caption.
  void Choose(const QString& language) {
    for (QAction* action : Part<QMenu>(*form_, "LanguageMenu")->actions())
      if (action->data().toString() == language) action->trigger();
    // Windows hear of the change from the event queue.
    QTRY_COMPARE(Part<QPushButton>(*form_, "Button1")->text(),
                 language == "en" ? QStringLiteral("Bodies") : QStringLiteral("Тела"));
  }

  // The run stands after at least a few minutes of simulated time, with the plots and the
  // table open.
  void RunAFewMinutes() {
    form_->OpenFromCommandLine(Example);
    form_->Button1Click();
    // The click gives the drawing surface focus, so the G key that follows reaches it; the next
    // line waits for the plot window to be shown.
    QTest::mouseClick(Part<TDrawingSurface>(*form_, "Panel4"), Qt::LeftButton, {}, QPoint(5, 5));
    QTest::keyClick(Part<TDrawingSurface>(*form_, "Panel4"), Qt::Key_G);
    QVERIFY(QTest::qWaitForWindowExposed(Part<TPlotWindow>(*form_, "Plots")));
    Part<QSlider>(*form_, "TrackBar1")->setValue(100);
    // 300 s is five minutes; both the run and the last sample of the series must reach it, so the
    // plots span minutes and their axes no longer read seconds.
    QTRY_VERIFY(form_->Session().Run().Time() >= 300 && form_->Session().Series().Samples().back().Time >= 300);
    // Paused, so the readout's second line ends in "paused — Space resumes", as
    // englishHasNoRussianLeft expects.
    Part<QAction>(*form_, "PauseAction")->trigger();
    // The plots are redrawn from the series as it stands after the pause.
    Part<TPlotWindow>(*form_, "Plots")->Refresh(form_->Session().Series());
  }

 private slots:
  // Each test starts on a new folder and a new form, shown and active.
  void init() {
    folder_.emplace("language");
    form_ = std::make_unique<TForm1>();
    QVERIFY(ShowActive(*form_));
  }
  // The form is destroyed before its folder is removed, and the language is set back to Russian,
  // so each test starts in Russian.
  void cleanup() {
    form_.reset();
    folder_.reset();
    Application().SetLanguage("ru");
  }

  void englishHasNoRussianLeft() {
    RunAFewMinutes();
    Choose("en");
    const Texts texts = WindowTexts();
    // Guards against reading almost nothing: an empty list would pass the Cyrillic check
    // vacuously.
    QVERIFY(texts.size() > 60);
    for (const auto& [where, text] : texts) QVERIFY2(!HasCyrillic(text), qPrintable(where + ": " + text));
    // The time axes name their unit, which after minutes of the run is no longer seconds.
    const auto timeAxes = std::count_if(texts.begin(), texts.end(), [](const auto& entry) {
      return QRegularExpression("^t, (min|h|days|years)$").match(entry.second).hasMatch();
    });
    // Exactly three time axes must read minutes, hours, days or years in English.
    QCOMPARE(timeAxes, 3);
    const QStringList readout = Part<TViewOverlay>(*form_, "Overlay")->ReadoutLines();
    // value(1) yields an empty string when there is no second line, so the match fails instead of
    // indexing out of range.
    QVERIFY2(
        QRegularExpression("^Steps: \\d+ × \\d+ s, ×\\d+, paused — Space resumes$").match(readout.value(1)).hasMatch(),
        qPrintable(readout.value(1)));
  }

  // Each row is a way to bring up at least one message box; `folder` is the test's own folder, for
  // rows that write files.
  void englishMessagesHaveNoRussian_data() {
    QTest::addColumn<std::function<void(TForm1&, const QString&)>>("cause");
    QTest::newRow("a short file") << std::function([](TForm1& form, const QString& folder) {
      const QString bad = folder + "/short.nb";
      // A file that holds only the word "short", too little for an initial-data file.
      std::ofstream(bad.toStdString()) << "short";
      form.OpenFromCommandLine(bad);
    });
    QTest::newRow("a cell that is no number") << std::function([](TForm1& form, const QString&) {
      form.OpenFromCommandLine(Example);
      form.Button1Click();
      // Column 2 is the mass column, as the header list in russianIsTheDesignAgain shows; "abc" is
      // no number.
      TypeIntoCell(form, 0, 2, "abc");
    });
    QTest::newRow("a table committed with a bad cell") << std::function([](TForm1& form, const QString&) {
      form.OpenFromCommandLine(Example);
      form.Button1Click();
      // Column 3 is the radius; the cell is then committed with BitBtn5, the "OK" button.
      TypeIntoCell(form, 0, 3, "x1");
      Part<QPushButton>(form, "BitBtn5")->click();
    });
    QTest::newRow("the about box, every key and gesture")
        << std::function([](TForm1& form, const QString&) { QTest::keyClick(&form, Qt::Key_F1); });
  }
  void englishMessagesHaveNoRussian() {
    QFETCH(std::function<void(TForm1&, const QString&)>, cause);
    Choose("en");
    const QString folder = QString::fromStdString(folder_->Path().string());
    const QList<BoxTexts> boxes = BoxesOf([&] { cause(*form_, folder); });
    // Each row must show at least one box, or the Cyrillic check below would pass on nothing.
    QVERIFY(!boxes.isEmpty());
    for (const BoxTexts& box : boxes) {
      const QString shown = box.Title + " | " + box.Text + " | " + box.Buttons.join(' ');
      QVERIFY2(!HasCyrillic(shown), qPrintable(shown));
      // In English, every box is titled "Sferion".
      QCOMPARE(box.Title, QStringLiteral("Sferion"));
    }
  }

  // The about box names every key of the view's menu, and the mouse's gestures, in English as
  // in Russian.
  void theAboutBoxNamesEveryKeyAndGesture() {
    // The two languages are checked in turn on the same form.
    for (const QString language : {"en", "ru"}) {
      Choose(language);
      const QList<BoxTexts> boxes = BoxesOf([&] { QTest::keyClick(form_.get(), Qt::Key_F1); });
      QCOMPARE(boxes.size(), 1);
      const QString about = boxes[0].Text;
      QStringList keys;
      std::function<void(const QMenu*)> collect = [&](const QMenu* menu) {
        for (const QAction* action : menu->actions()) {
          if (action->menu()) collect(action->menu());
          // PortableText gives names such as "Right", "-" and "Space", which are mapped below to
          // the signs and words the about text uses.
          if (!action->shortcut().isEmpty()) keys << action->shortcut().toString(QKeySequence::PortableText);
        }
      };
      collect(Part<QMenu>(*form_, "ViewMenu"));
      QVERIFY(keys.size() > 20);
      for (QString key : keys) {
        if (key == "Right") key = QStringLiteral("→");
        if (key == "-") key = QStringLiteral("−");
        if (key == "Space") key = language == "en" ? QStringLiteral("Space") : QStringLiteral("пробел");
        // The key as a word of its own: "N" in "N adds", not in "N-body".
        const QRegularExpression named("(^|[\\s,>(])" + QRegularExpression::escape(key) + "[\\s,]");
        QVERIFY2(named.match(about).hasMatch(), qPrintable(language + ": " + key));
      }
      // The mouse's gestures, quoted word for word in each language.
      const QStringList gestures =
          language == "en" ? QStringList{"double click", "Ctrl+drag of a body", "head of the picked body's arrow",
                                         "Ctrl+Shift on the body, Shift on the head"}
                           : QStringList{"двойной щелчок", "Ctrl+перетаскивание тела", "острия стрелки",
                                         "Ctrl+Shift на теле, Shift на острие"};
      for (const QString& gesture : gestures) QVERIFY2(about.contains(gesture), qPrintable(gesture));
    }
  }

  void theLanguageMenuMarksTheOneInUse() {
    // The cycle returns to English, so switching away and back is checked as well; exactly one
    // action may be checked, and it must be the chosen one.
    for (const QString language : {"en", "ru", "en"}) {
      Choose(language);
      QStringList checked;
      for (const QAction* action : Part<QMenu>(*form_, "LanguageMenu")->actions())
        if (action->isChecked()) checked << action->data().toString();
      QCOMPARE(checked, QStringList{language});
    }
  }

  // "Примеры" names each shipped example by its title in the language of the moment, in the
  // order of the titles; a file the user put beside them comes after them by its file name.
  void theExamplesAreListedByTheirTitles_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("shipped");
    QTest::addColumn<QString>("earthAndMoon");
    QTest::addColumn<QStringList>("bodies");  // as the example opens in that language
    // Each list is sorted by title in its own language: "Двойная звезда" comes second in Russian,
    // but "Binary star" comes first in English.
    QTest::newRow("ru") << "ru"
                        << QStringList{"Восьмёрка из трёх звёзд", "Двойная звезда", "Земля и Луна",
                                       "Скопление из 254 звёзд", "Солнечная система"}
                        << QStringLiteral("Земля и Луна") << QStringList{"Земля", "Луна"};
    QTest::newRow("en") << "en"
                        << QStringList{"Binary star", "Cluster of 254 stars", "Earth and Moon",
                                       "Figure eight of three stars", "Solar system"}
                        << "Earth and Moon" << QStringList{"Earth", "Moon"};
  }
  void theExamplesAreListedByTheirTitles() {
    QFETCH(QString, language);
    QFETCH(QStringList, shipped);
    QFETCH(QString, earthAndMoon);
    QFETCH(QStringList, bodies);
    Choose(language);
    auto* menu = Part<QMenu>(*form_, "ExamplesMenu");
    // Pops the menu up for 20 ms before reading its actions and hides it after, so the list read
    // is what a user would see on opening it; separators read as "—".
    auto texts = [&] {
      menu->popup(form_->mapToGlobal(QPoint(20, 20)));
      QTest::qWait(20);
      QStringList shown;
      for (const QAction* action : menu->actions()) shown << (action->isSeparator() ? "—" : action->text());
      menu->hide();
      return shown;
    };
    QCOMPARE(texts(), shipped);

    const QDir examples(TForm1::ExamplesFolder());
    const QString folder = QString::fromStdString(folder_->Path().string());
    // The shipped examples are copied into the test's folder, together with two files of the
    // user's, both copies of binary-star.nb.
    for (const QString& name : examples.entryList({"*.nb"}))
      QVERIFY(QFile::copy(examples.filePath(name), folder + "/" + name));
    for (const char* own : {"my-system.nb", "Another & more.nb"})
      QVERIFY(QFile::copy(examples.filePath("binary-star.nb"), folder + "/" + own));
    form_->SetExamplesFolder(folder);
    // "&&" because a single & in an action's text marks a mnemonic, so the file name's & is
    // doubled to show as it is.
    const QStringList withOwn = shipped + QStringList{"—", "Another && more.nb", "my-system.nb"};
    QCOMPARE(texts(), withOwn);
    for (QAction* action : menu->actions())
      if (action->text() == earthAndMoon) action->trigger();
    // Earth and Moon opens with two bodies, and its copy in the test's folder heads the recent
    // files.
    QCOMPARE(form_->Astrels().size(), std::size_t{2});
    QCOMPARE(form_->RecentFileList().value(0), folder + "/earth-moon.nb");
    // The example's bodies in the interface's language; its file as shipped.
    auto names = [&] {
      QStringList shown;
      for (const std::string& name : form_->Session().Names()) shown << QString::fromStdString(name);
      return shown;
    };
    QCOMPARE(names(), bodies);
    // The file on disk still holds the Russian name, whatever language the example opened in.
    QCOMPARE(DecodeName(ReadInitialData((folder + "/earth-moon.nb").toStdString()).Bodies[0].Name), "Земля");
    // A file of the user's keeps its names, whatever it holds.
    for (QAction* action : menu->actions())
      if (action->text() == "my-system.nb") action->trigger();
    // my-system.nb is binary-star.nb under another name, and it keeps its Russian names in either
    // language.
    QCOMPARE(names(), (QStringList{"Звезда А", "Звезда Б"}));
  }

  // Back in Russian, the design's captions word for word.
  void russianIsTheDesignAgain() {
    // After a run in English and back, so the plots, table and readout have all been translated
    // there and back.
    RunAFewMinutes();
    Choose("en");
    Choose("ru");
    const std::pair<QString, QString> captions[] = {
        {form_->windowTitle(), "Сферион"},
        {Part<QGroupBox>(*form_, "GroupBox1")->title(), "Параметры"},
        {Part<QGroupBox>(*form_, "GroupBox2")->title(), "Шаг по времени"},
        {Part<QGroupBox>(*form_, "GroupBox3")->title(), "Наблюдатель"},
        {Part<QPushButton>(*form_, "Button1")->text(), "Тела"},
        {Part<QDockWidget>(*form_, "Panel1")->windowTitle(), "Параметры тел"},
        {Part<QPushButton>(*form_, "BitBtn1")->text(), "Загрузить"},
        {Part<QPushButton>(*form_, "BitBtn2")->text(), "Сохранить"},
        {Part<QPushButton>(*form_, "BitBtn3")->text(), "Добавить"},
        {Part<QPushButton>(*form_, "BitBtn4")->text(), "Удалить"},
        {Part<QPushButton>(*form_, "BitBtn5")->text(), "OK"},
        {Part<TLabeledEdit>(*form_, "LabeledEdit1")->EditLabel->text(), "X = "},
        {QApplication::applicationDisplayName(), "Сферион"},
        {Part<TPlotWindow>(*form_, "Plots")->windowTitle(), "Графики"},
        {Part<QMenu>(*form_, "LanguageMenu")->title(), "Язык / Language"},
    };
    for (const auto& [shown, designed] : captions) QCOMPARE(shown, designed);
    // The table's ten column headers in the designed order and wording.
    const QStringList columns = {"Цвет",  "Название", "Масса (кг)", "Радиус (м)", "X (м)",
                                 "Y (м)", "Z (м)",    "Vx (м/с)",   "Vy (м/с)",   "Vz (м/с)"};
    for (int c = 0; c < columns.size(); ++c)
      QCOMPARE(Part<TStringGrid>(*form_, "StringGrid1")->horizontalHeaderItem(c)->text(), columns[c]);
    const Texts texts = WindowTexts();
    QVERIFY(std::any_of(texts.begin(), texts.end(), [](const auto& entry) {
      // At least one time axis names its unit in Russian.
      return QRegularExpression("^t, (мин|ч|сут|лет)$").match(entry.second).hasMatch();
    }));
    QVERIFY(Part<TViewOverlay>(*form_, "Overlay")->ReadoutLines().value(1).startsWith(QStringLiteral("Шагов: ")));
    const QList<BoxTexts> boxes = BoxesOf([&] { TypeIntoCell(*form_, 0, 2, "abc"); });
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].Title, QStringLiteral("Сферион"));
    // The box's title is Russian, while its text is expected to be exactly this English sentence.
    QCOMPARE(boxes[0].Text, QStringLiteral("'abc' is not a valid floating point value."));
  }

  // The help speaks the language asked for on the same command line.
  void theHelpIsInTheLanguageAskedFor_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("english");
    QTest::newRow("en") << QStringList{"--lang", "en", "--help"} << "Interface language: ru or en" << true;
    QTest::newRow("en=") << QStringList{"--help", "--lang=en"} << "Interface language: ru or en" << true;
    QTest::newRow("ru") << QStringList{"--lang", "ru", "--help"} << QStringLiteral("Язык интерфейса: ru или en")
                        << false;
  }
  void theHelpIsInTheLanguageAskedFor() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, expected);
    QFETCH(bool, english);
    // Starts the program with the given arguments and takes its exit status and help text; --lang
    // may come before or after --help, and as one argument or two.
    const auto [status, help] = RunProgram(arguments);
    QCOMPARE(status, 0);
    QVERIFY2(help.contains(expected) && help.contains("FILE.nb"), qPrintable(help));
    // The English help has no Cyrillic at all, and the Russian help has some.
    QCOMPARE(HasCyrillic(help), !english);
  }
};

// Enters the class under "language_test", the file's name without folder or extension.
SFERION_GUI_TEST_MAIN(LanguageTest)
#include "language_test.moc"
