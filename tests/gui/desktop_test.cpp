// The program as a desktop citizen: started on a file, files dropped on its windows, the
// shortcuts of the view's menu, settings that survive a restart, its language.
#include <QAction>
#include <QChartView>
#include <QComboBox>
#include <QDockWidget>
#include <QFileDialog>
#include <QHeaderView>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QSettings>
#include <QSlider>
#include <QtTest>
#include <fstream>

#include "app/application.h"
#include "app/error_report.h"
#include "app/labeled_edit.h"
#include "app/plot_window.h"
#include "app/program_start.h"
#include "app/view_overlay.h"
#include "data/initial_data_file.h"
#include "data/number_text.h"
#include "model/body_name.h"
#include "model/step_variants.h"
#include "tests/full_disk.h"
#include "tests/gui/gui_test_main.h"
#include "tests/gui/run_program.h"
#include "tests/gui/table_support.h"
#include "tests/temporary_folder.h"
#include "tests/test_bodies.h"

using namespace sferion;

namespace {

const QString Example = QStringLiteral(SFERION_EXAMPLES "/binary-star.nb");

// Drops a file on a widget as a file manager would.
void Drop(QWidget* target, const QString& path) {
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(path)});
  const QPoint at = target->rect().center();
  QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &enter);
  QVERIFY(enter.isAccepted());
  QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &drop);
}

}  // namespace

class DesktopTest : public QObject {
  Q_OBJECT

  std::unique_ptr<TForm1> form_;
  std::optional<TemporaryFolder> folder_;
  std::optional<QString> answer_;  // what every file dialog answers

  QString Path(const char* name) const { return QString::fromStdString(*folder_ / name); }
  void NewForm() {
    form_ = std::make_unique<TForm1>();
    const TForm1::TFileDialog answer = [this](const QString&) { return answer_; };
    form_->SetOpenDialog(answer);
    form_->SetSaveDialog(answer);
    form_->SetPictureDialog(answer);
  }

 private slots:
  void init() {
    QSettings().clear();
    folder_.emplace("desktop");
    answer_.reset();
    NewForm();
    QVERIFY(ShowActive(*form_));
  }
  void cleanup() {
    form_.reset();
    folder_.reset();
    dynamic_cast<TApplication*>(QCoreApplication::instance())->SetLanguage("ru");
  }

  void theCommandLineTakesAFileHelpAndVersion() {
    const auto [helpStatus, help] = RunProgram({"--help"});
    QCOMPARE(helpStatus, 0);
    QVERIFY2(help.contains("FILE.nb") && help.contains("--lang"), qPrintable(help));
    const auto [versionStatus, version] = RunProgram({"--version"});
    QCOMPARE(versionStatus, 0);
    QVERIFY2(version.contains("sferion 0."), qPrintable(version));
    QCOMPARE(RunProgram({"--lang", "de"}).first, 1);
    // The picture tool answers its help as the other programs do, and refuses what it does
    // not know.
    for (const auto& [arguments, status] : {std::pair{QStringList{"--help"}, 0}, std::pair{QStringList{"--frob"}, 2}}) {
      QProcess screenshot;
      screenshot.start(SFERION_SCREENSHOT, arguments);
      QVERIFY(screenshot.waitForFinished(20000));
      const QString output = QString::fromUtf8(screenshot.readAllStandardOutput());
      QCOMPARE(screenshot.exitCode(), status);
      QCOMPARE(output.startsWith("usage: sferion-screenshot"), status == 0);
    }

    // What main() does with its file: Load, then OK.
    form_->OpenFromCommandLine(Example);
    QVERIFY(SameBits(ReadInitialData(Example.toStdString()).Bodies, form_->Astrels()));
    QVERIFY(Part<QSlider>(*form_, "TrackBar1")->isEnabled());
    QCOMPARE(form_->RecentFileList(), QStringList{Example});
    // A bad file is reported in the usual box, and nothing is committed.
    form_ = nullptr;
    NewForm();
    std::ofstream(Path("bad.nb").toStdString()) << "short";
    QCOMPARE(ErrorBoxOf([&] { form_->OpenFromCommandLine(Path("bad.nb")); }),
             QStringLiteral("Read beyond end of file."));
    QVERIFY(form_->Astrels().empty());
  }

  // Ctrl+O commits the file without the table: an open table closes with its edits, and
  // shows the committed bodies, with a history of its own, when it opens again.
  void aFileOpenedCommitsWithoutTheTable() {
    form_->OpenFromCommandLine(Example);
    form_->Button1Click();
    QVERIFY(Part<QDockWidget>(*form_, "Panel1")->isVisible());
    QTest::mouseClick(Part<QPushButton>(*form_, "BitBtn3"), Qt::LeftButton);  // Добавить
    QVERIFY(Part<QAction>(*form_, "TableUndoAction")->isEnabled());
    const int rowsLeft = form_->BodyTable().RowCount(), stepsLeft = form_->BodyTable().History().Count();
    answer_ = QStringLiteral(SFERION_EXAMPLES "/figure-eight.nb");
    Part<QAction>(*form_, "OpenAction")->trigger();  // Ctrl+O
    const InitialData opened = ReadInitialData(answer_->toStdString());
    QVERIFY(!Part<QDockWidget>(*form_, "Panel1")->isVisible());
    QVERIFY(SameBits(opened.Bodies, form_->Astrels()));
    QVERIFY(SameBits(opened.Bodies, form_->Session().Committed()));
    QCOMPARE(form_->Observer().Z, opened.Observer.Z);
    QCOMPARE(Part<TLabeledEdit>(*form_, "LabeledEdit3")->text().toStdString(),
             FormatNumberText(opened.Observer.Z, "."));
    QVERIFY(Part<QSlider>(*form_, "TrackBar1")->isEnabled());
    // The file went straight to the run: the hidden table still holds what was left in it.
    QCOMPARE(form_->BodyTable().RowCount(), rowsLeft);
    QCOMPARE(form_->BodyTable().History().Count(), stepsLeft);

    form_->Button1Click();
    QCOMPARE(Part<TStringGrid>(*form_, "StringGrid1")->rowCount(), int(opened.Bodies.size()));
    QCOMPARE(CellText(*form_, 0, 1), QString::fromStdString(DecodeName(opened.Bodies[0].Name)));
    QVERIFY(!Part<QAction>(*form_, "TableUndoAction")->isEnabled());
  }

  void aFileDroppedOnTheWindowIsCommittedOnTheTableOnlyLoaded() {
    Drop(form_.get(), Example);
    // Opened once the drop is over.
    QTRY_VERIFY(SameBits(ReadInitialData(Example.toStdString()).Bodies, form_->Astrels()));

    CommitBodies(*form_, {});
    form_->Button1Click();
    Drop(Part<QDockWidget>(*form_, "Panel1"), QStringLiteral(SFERION_EXAMPLES "/figure-eight.nb"));
    QCOMPARE(Part<TStringGrid>(*form_, "StringGrid1")->rowCount(), 3);
    QVERIFY(form_->Astrels().empty());
    QVERIFY(Part<QDockWidget>(*form_, "Panel1")->isVisible());
  }

  void theShortcutsSaveTheCommittedSetAndAPicture() {
    form_->OpenFromCommandLine(Example);
    TObserver observer = form_->Observer();
    observer.Z = 7e11f;
    CommitBodies(*form_, form_->Astrels(), observer);
    answer_ = Path("committed.nb");
    QTest::keyClick(form_.get(), Qt::Key_S, Qt::ControlModifier);
    QVERIFY(QFile::exists(*answer_));
    const InitialData saved = ReadInitialData(answer_->toStdString());
    QVERIFY(SameBits(form_->Astrels(), saved.Bodies));
    QCOMPARE(saved.Observer.Z, 7e11f);

    answer_ = Path("view.png");
    QTest::keyClick(form_.get(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    const QImage bare(*answer_);
    QCOMPARE(bare.size(), Part<TDrawingSurface>(*form_, "Panel4")->size());
    QVERIFY(NonBlackPixels(bare) > 0);
    Part<QAction>(*form_, "PictureReadoutAction")->setChecked(true);
    answer_ = Path("with-readout.png");
    Part<QAction>(*form_, "PictureAction")->trigger();
    QVERIFY(QImage(*answer_).convertToFormat(QImage::Format_RGB32) != bare.convertToFormat(QImage::Format_RGB32));

    QString about;
    WhenModalOpens([&](QWidget* box) {
      about = static_cast<QMessageBox*>(box)->text();
      static_cast<QMessageBox*>(box)->accept();
    });
    QTest::keyClick(form_.get(), Qt::Key_F1);
    QVERIFY2(about.contains(QCoreApplication::applicationVersion()) && about.contains("MIT"), qPrintable(about));
    QVERIFY2(about.contains(QStringLiteral("G — графики")), qPrintable(about));
    QTest::keyClick(form_.get(), Qt::Key_Q, Qt::ControlModifier);
    QVERIFY(!form_->isVisible());
  }

  // A picture saved onto a full disk, by Ctrl+Shift+S, by the plot window's export and by
  // sferion-screenshot: the picture that was there stays whole, and the failure is told, in a
  // box as every failed save in the window, and with status 1 and a message by the tool.
  void aPictureOnAFullDiskLeavesTheOldOneAndSaysSo() {
    TFullDisk disk("pictures");
    if (!disk.Ready()) QSKIP(disk.Why().c_str());
    QImage old(40, 30, QImage::Format_RGB32);
    old.fill(Qt::red);
    const QString view = QString::fromStdString(disk / "view.png"), plots = QString::fromStdString(disk / "plots.png"),
                  shot = QString::fromStdString(disk / "shot.png");
    for (const QString& path : {view, plots, shot}) QVERIFY(old.save(path));
    disk.Fill();
    const QString full = QStringLiteral("I/O error %1.").arg(ENOSPC);

    form_->OpenFromCommandLine(Example);
    answer_ = view;
    QCOMPARE(ErrorBoxesOf([&] { QTest::keyClick(form_.get(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier); }),
             QStringList{full});
    Part<QAction>(*form_, "PlotsAction")->setChecked(true);
    auto* plotWindow = Part<TPlotWindow>(*form_, "Plots");
    QVERIFY(QTest::qWaitForWindowExposed(plotWindow));
    plotWindow->ExportDialog = [&](const QString&) -> std::optional<QString> { return plots; };
    QCOMPARE(ErrorBoxesOf([&] { QTest::mouseClick(plotWindow->PictureButton, Qt::LeftButton); }), QStringList{full});

    QProcess tool;
    tool.start(SFERION_SCREENSHOT, {Example, shot});
    QVERIFY(tool.waitForFinished(60000));
    QCOMPARE(tool.exitStatus(), QProcess::NormalExit);
    QCOMPARE(tool.exitCode(), 1);
    // After what Qt may have to say of its platform.
    const QString errors = QString::fromUtf8(tool.readAllStandardError());
    QVERIFY2(errors.endsWith("\nsferion-screenshot: " + shot + ": disk full\n") ||
                 errors == "sferion-screenshot: " + shot + ": disk full\n",
             qPrintable(errors));

    for (const QString& path : {view, plots, shot}) {
      QCOMPARE(QImage(path).convertToFormat(QImage::Format_RGB32), old);
    }
    QCOMPARE(QDir(QString::fromStdString(disk / "")).entryList(QDir::Files | QDir::NoDotAndDotDot),
             (QStringList{"plots.png", "shot.png", "view.png"}));
  }

  // Ctrl+Q and the window's close ask before a committed set is dropped that no file holds:
  // not for a set opened and left, nor one just saved. "Сохранить" saves as Ctrl+S does,
  // "Отмена" (or a save cancelled) keeps the window.
  void closingAsksBeforeDroppingAnUnsavedSet_data() {
    QTest::addColumn<QString>("history");    // how the committed set came about
    QTest::addColumn<bool>("byKey");         // Ctrl+Q, or the window's close
    QTest::addColumn<QString>("answer");     // the button clicked when asked; empty: not asked
    QTest::addColumn<bool>("saveAnswered");  // whether the save dialog gives a file
    QTest::addColumn<bool>("closes");
    QTest::newRow("nothing committed") << "none" << true << "" << false << true;
    QTest::newRow("opened, run and closed") << "opened" << false << "" << false << true;
    QTest::newRow("loaded into the table, OK") << "loaded" << true << "" << false << true;
    QTest::newRow("changed, then saved") << "saved" << true << "" << false << true;
    QTest::newRow("changed: cancel") << "changed" << true << "Cancel" << false << false;
    QTest::newRow("changed: don't save") << "changed" << false << "DontSave" << false << true;
    QTest::newRow("changed: save") << "changed" << true << "Save" << true << true;
    QTest::newRow("changed: save, its dialog cancelled") << "changed" << false << "Save" << false << false;
    QTest::newRow("made in the table") << "made" << true << "DontSave" << false << true;
  }
  void closingAsksBeforeDroppingAnUnsavedSet() {
    QFETCH(QString, history);
    QFETCH(bool, byKey);
    QFETCH(QString, answer);
    QFETCH(bool, saveAnswered);
    QFETCH(bool, closes);
    const InitialData example = ReadInitialData(Example.toStdString());
    TAstrels changed = example.Bodies;
    changed[0].M *= 2;
    if (history == "opened" || history == "changed" || history == "saved") form_->OpenFromCommandLine(Example);
    if (history == "opened") {
      form_->StepOnce();
      form_->StepOnce();
    }
    if (history == "loaded") {
      CommitBodies(*form_, changed);
      answer_ = Example;
      form_->Button1Click();
      QTest::mouseClick(Part<QPushButton>(*form_, "BitBtn1"), Qt::LeftButton);  // Загрузить
      QTest::mouseClick(Part<QPushButton>(*form_, "BitBtn5"), Qt::LeftButton);  // OK
      QVERIFY(SameBits(form_->Session().Committed(), example.Bodies));
    }
    if (history == "changed" || history == "saved") CommitBodies(*form_, changed);
    if (history == "saved") {
      answer_ = Path("saved.nb");
      form_->StepOnce();  // the file holds the bodies as they stand
      QTest::keyClick(form_.get(), Qt::Key_S, Qt::ControlModifier);
      QVERIFY(QFile::exists(*answer_));
    }
    if (history == "made") CommitBodies(*form_, changed);  // from no file at all
    answer_.reset();
    if (saveAnswered) answer_ = Path("on-close.nb");

    QString asked;
    QStringList buttons;
    QPointer<QTimer> watch = WhenModalOpens([&](QWidget* modal) {
      auto* box = qobject_cast<QMessageBox*>(modal);
      if (!box) return;
      asked = box->objectName();
      for (const char* name : {"Save", "DontSave", "Cancel"}) buttons << box->findChild<QPushButton*>(name)->text();
      box->findChild<QPushButton*>(answer)->click();
    });
    if (byKey)
      QTest::keyClick(form_.get(), Qt::Key_Q, Qt::ControlModifier);
    else
      form_->close();
    delete watch.data();
    if (answer.isEmpty()) {
      QCOMPARE(asked, QString());
    } else {
      QCOMPARE(asked, QStringLiteral("SaveChanges"));
      QCOMPARE(buttons, (QStringList{"Сохранить", "Не сохранять", "Отмена"}));
    }
    QCOMPARE(form_->isVisible(), !closes);
    if (saveAnswered) {
      QVERIFY(QFile::exists(*answer_));
      // As Ctrl+S saves: the bodies as they stand, of the changed set (the run keeps the masses).
      const TAstrels saved = ReadInitialData(answer_->toStdString()).Bodies;
      QCOMPARE(saved.size(), changed.size());
      for (std::size_t k = 0; k < saved.size(); ++k) QCOMPARE(saved[k].M, changed[k].M);
    }
    if (!closes) {
      // Still asked the next time; in English, in its own words.
      dynamic_cast<TApplication*>(QCoreApplication::instance())->SetLanguage("en");
      answer = "Cancel";
      buttons.clear();
      watch = WhenModalOpens([&](QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
          for (const char* name : {"Save", "DontSave", "Cancel"}) buttons << box->findChild<QPushButton*>(name)->text();
          buttons << box->text();
          box->findChild<QPushButton*>("Cancel")->click();
        }
      });
      form_->close();
      delete watch.data();
      dynamic_cast<TApplication*>(QCoreApplication::instance())->SetLanguage("ru");
      QCOMPARE(buttons.mid(0, 3), (QStringList{"Save", "Don't save", "Cancel"}));
      QVERIFY2(buttons.size() == 4 && !buttons[3].isEmpty() && buttons[3][0].unicode() < 0x400,
               qPrintable(buttons.join('|')));
      QVERIFY(form_->isVisible());
    }
  }

  // Every way that puts another set in place of an edited one asks as closing does, in words
  // of its own: "Сохранить" saves the edited set first (and a save cancelled opens nothing),
  // "Не сохранять" goes on, "Отмена" keeps everything as it was.
  void openingAsksBeforeReplacingAnUnsavedSet_data() {
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("answer");     // the button clicked when asked
    QTest::addColumn<bool>("saveAnswered");  // whether the save dialog gives a file
    QTest::addColumn<QString>("language");
    for (const char* way : {"Ctrl+O", "example", "recent", "drop", "create"})
      for (const char* answer : {"Cancel", "DontSave", "Save"})
        QTest::addRow("%s: %s", way, answer) << way << answer << (QString(answer) == "Save") << "ru";
    QTest::newRow("Ctrl+O: save, its dialog cancelled") << "Ctrl+O"
                                                        << "Save" << false << "ru";
    QTest::newRow("drop: save, its dialog cancelled") << "drop"
                                                      << "Save" << false << "ru";
    QTest::newRow("example: cancel, in English") << "example"
                                                 << "Cancel" << false << "en";
  }
  void openingAsksBeforeReplacingAnUnsavedSet() {
    QFETCH(QString, way);
    QFETCH(QString, answer);
    QFETCH(bool, saveAnswered);
    QFETCH(QString, language);
    const QString other = QStringLiteral(SFERION_EXAMPLES "/figure-eight.nb");
    form_->SetExamplesFolder(QStringLiteral(SFERION_EXAMPLES));
    form_->OpenFromCommandLine(other);  // among the recent files
    form_->OpenFromCommandLine(Example);
    // A mass changed, and committed.
    TAstrels edited = form_->Session().Committed();
    edited[0].M = 3e30f;
    CommitBodies(*form_, edited);
    std::optional<QString> saveAnswer;
    if (saveAnswered) saveAnswer = Path("edited.nb");
    form_->SetSaveDialog([&](const QString&) { return saveAnswer; });
    auto& application = *dynamic_cast<TApplication*>(QCoreApplication::instance());
    application.SetLanguage(language);
    const auto english = qScopeGuard([&] { application.SetLanguage("ru"); });

    // The question answered, and a system's dialog on the way to it taken as it stands.
    QString asked;
    QStringList buttons;
    QTimer answering;
    connect(&answering, &QTimer::timeout, this, [&] {
      QWidget* modal = QApplication::activeModalWidget();
      if (!modal || !modal->isVisible()) return;
      if (modal->objectName() == "BinaryStarDialog") {
        QTest::keyClick(modal->focusWidget(), Qt::Key_Return);
      } else if (auto* box = qobject_cast<QMessageBox*>(modal); box && box->objectName() == "SaveChanges") {
        asked = box->text();
        for (const char* name : {"Save", "DontSave", "Cancel"}) buttons << box->findChild<QPushButton*>(name)->text();
        QTest::mouseClick(box->findChild<QPushButton*>(answer), Qt::LeftButton);
      }
    });
    answering.start(10);
    auto fromMenu = [&](const char* name, const QString& text) {
      auto* menu = Part<QMenu>(*form_, name);
      menu->popup(form_->mapToGlobal(QPoint(20, 20)));
      QVERIFY(QTest::qWaitForWindowExposed(menu));
      QAction* chosen = nullptr;
      for (QAction* action : menu->actions())
        if (action->text() == text) chosen = action;
      QVERIFY2(chosen, qPrintable(text));
      QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(chosen).center());
    };
    if (way == "Ctrl+O") {
      answer_ = other;
      QTest::keyClick(form_.get(), Qt::Key_O, Qt::ControlModifier);
    } else if (way == "example") {
      fromMenu("ExamplesMenu", language == "en" ? "Figure eight of three stars" : "Восьмёрка из трёх звёзд");
    } else if (way == "recent") {
      fromMenu("RecentMenu", QDir::toNativeSeparators(other));
    } else if (way == "drop") {
      Drop(form_.get(), other);
    } else {
      Part<QAction>(*form_, "CreateBinaryAction")->trigger();
    }
    QTRY_VERIFY(!asked.isEmpty());
    QTRY_VERIFY(!QApplication::activeModalWidget());
    answering.stop();
    if (language == "en") {
      QCOMPARE(buttons, (QStringList{"Save", "Don't save", "Cancel"}));
      QCOMPARE(asked, QStringLiteral("The set of bodies has changed and is not saved in a file. Save it before "
                                     "another takes its place?"));
    } else {
      QCOMPARE(buttons, (QStringList{"Сохранить", "Не сохранять", "Отмена"}));
      QCOMPARE(asked, QStringLiteral("Набор тел изменён и не сохранён в файл. Сохранить его, прежде чем заменить "
                                     "другим?"));
    }

    const bool proceeds = answer == "DontSave" || saveAnswered;
    QCOMPARE(QFile::exists(Path("edited.nb")), saveAnswered);
    if (saveAnswered) QVERIFY(SameBits(ReadInitialData(Path("edited.nb").toStdString()).Bodies, edited));
    if (way == "create") {
      // The system goes into the table, to be committed with OK as always.
      QVERIFY(SameBits(form_->Session().Committed(), edited));
      QCOMPARE(Part<QDockWidget>(*form_, "Panel1")->isVisible(), proceeds);
      if (proceeds) QCOMPARE(form_->BodyTable().RowCount(), 2);
    } else if (proceeds) {
      QVERIFY(SameBits(form_->Session().Committed(), ReadInitialData(other.toStdString()).Bodies));
    } else {
      QVERIFY(SameBits(form_->Session().Committed(), edited));
      QVERIFY(SameBits(form_->Astrels(), edited));
    }
    // Asked once: what is saved or let go is not asked about again.
    if (proceeds) {
      QPointer<QTimer> watch = WhenModalOpens([](QWidget* modal) { modal->close(); });
      form_->close();
      delete watch.data();
      QCOMPARE(form_->isVisible(), way == "create" && !saveAnswered);
    }
  }

  // A set from a file stands, as one committed through the table does: the run that went on
  // before is paused, the slider where it was, until the user runs it.
  void anOpenedFileStandsAsAfterTheTablesOk_data() {
    QTest::addColumn<QString>("way");
    QTest::newRow("the table's OK") << "table";
    QTest::newRow("an example") << "example";
    QTest::newRow("Ctrl+O") << "Ctrl+O";
    QTest::newRow("a drop") << "drop";
  }
  void anOpenedFileStandsAsAfterTheTablesOk() {
    QFETCH(QString, way);
    const QString other = QStringLiteral(SFERION_EXAMPLES "/figure-eight.nb");
    form_->SetExamplesFolder(QStringLiteral(SFERION_EXAMPLES));
    form_->OpenFromCommandLine(Example);
    auto* slider = Part<QSlider>(*form_, "TrackBar1");
    slider->setValue(10);
    QTRY_VERIFY(form_->Session().Run().Steps() > 3);
    QVERIFY(form_->Session().Running());
    if (way == "table") {
      QTest::mouseClick(Part<QPushButton>(*form_, "Button1"), Qt::LeftButton);  // Тела
      answer_ = other;
      QTest::mouseClick(Part<QPushButton>(*form_, "BitBtn1"), Qt::LeftButton);  // Загрузить
      QTest::mouseClick(Part<QPushButton>(*form_, "BitBtn5"), Qt::LeftButton);  // OK
    } else if (way == "example") {
      auto* menu = Part<QMenu>(*form_, "ExamplesMenu");
      menu->popup(form_->mapToGlobal(QPoint(20, 20)));
      QVERIFY(QTest::qWaitForWindowExposed(menu));
      for (QAction* action : menu->actions())
        if (action->text() == QStringLiteral("Восьмёрка из трёх звёзд"))
          QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
    } else if (way == "Ctrl+O") {
      answer_ = other;
      QTest::keyClick(form_.get(), Qt::Key_O, Qt::ControlModifier);
    } else {
      Drop(form_.get(), other);
    }
    QTRY_VERIFY(SameBits(form_->Session().Committed(), ReadInitialData(other.toStdString()).Bodies));
    QVERIFY(!form_->Session().Running());
    QCOMPARE(slider->value(), 10);
    QVERIFY(slider->isEnabled());
    Wait(200);
    QCOMPARE(form_->Session().Run().Steps(), 0ull);
    // Space runs it at the slider's step.
    Part<TDrawingSurface>(*form_, "Panel4")->setFocus();
    QTest::keyClick(Part<TDrawingSurface>(*form_, "Panel4"), Qt::Key_Space);
    QTRY_VERIFY(form_->Session().Run().Steps() > 3);
  }

  void settingsSurviveARestartAndAGeometryOffScreenIsNotRestored() {
    form_->RestoreSettings();
    form_->setGeometry(QRect(60, 80, 800, 500));
    answer_ = Example;
    Part<QAction>(*form_, "OpenAction")->trigger();  // Ctrl+O
    QVERIFY(QFile::copy(Example, Path("b.nb")));
    form_->OpenFromCommandLine(Path("b.nb"));
    form_->SaveSettings();
    const QRect placed = form_->geometry();
    NewForm();
    form_->RestoreSettings();
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    QCOMPARE(form_->geometry(), placed);
    QCOMPARE(form_->RecentFileList(), (QStringList{Path("b.nb"), Example}));
    QCOMPARE(form_->LastOpened(), Example);

    form_->move(20000, 20000);
    form_->SaveSettings();
    NewForm();
    const QRect designed = form_->geometry();
    form_->RestoreSettings();
    QCOMPARE(form_->geometry(), designed);
  }

  // English is our own translation, the design's captions included; Russian is the design.
  void englishIsChosenFromTheMenuAndRemembered() {
    form_->OpenFromCommandLine(Example);
    QAction* english = nullptr;
    for (QAction* action : Part<QMenu>(*form_, "LanguageMenu")->actions())
      if (action->text() == "English") english = action;
    QVERIFY(english);
    english->trigger();
    QTRY_COMPARE(Part<QAction>(*form_, "PauseAction")->text(),
                 QStringLiteral("Run / pause"));  // windows hear of it from the queue
    QVERIFY(Part<TViewOverlay>(*form_, "Overlay")->ReadoutLines().first().startsWith("Time: "));
    QCOMPARE(Part<QSlider>(*form_, "TrackBar1")->toolTip(), QStringLiteral("Δt = 0 s"));
    QCOMPARE(Part<QPushButton>(*form_, "Button1")->text(), QStringLiteral("Bodies"));
    QCOMPARE(form_->windowTitle(), QStringLiteral("Sferion"));
    QMessageBox box(QMessageBox::Question, "", "", QMessageBox::Cancel);
    QCOMPARE(box.button(QMessageBox::Cancel)->text(), QStringLiteral("Cancel"));
    QCOMPARE(StartLanguage(""), QStringLiteral("en"));
    QCOMPARE(StartLanguage("ru"), QStringLiteral("ru"));  // --lang wins

    dynamic_cast<TApplication*>(QCoreApplication::instance())->SetLanguage("ru");
    QTRY_COMPARE(Part<QAction>(*form_, "PauseAction")->text(), QStringLiteral("Пуск / пауза"));
    QCOMPARE(Part<QPushButton>(*form_, "Button1")->text(), QStringLiteral("Тела"));
    QCOMPARE(form_->windowTitle(), QStringLiteral("Сферион"));
    QVERIFY(Part<TViewOverlay>(*form_, "Overlay")->ReadoutLines().first().startsWith(QStringLiteral("Время: ")));
  }

  // A place kept from an earlier run is fitted to the screen: cut to its edges, grown back
  // to the designed size where that took something off, never larger than the screen.
  void keptPlacesAreFittedToTheScreen() {
    QCOMPARE(form_->screen()->availableGeometry(), QRect(0, 0, 1280, 1024));  // the test's screen
    const QRect designed(143, 73, 921, 608);
    const std::pair<QRect, QRect> windows[] = {
        {QRect(60, 80, 800, 500), QRect(60, 80, 800, 500)},
        {QRect(-1000000, -1000000, 2000640, 2000512), designed},  // no screen holds it
        {QRect(-9000, -9000, 19000, 19000), QRect(0, 0, 1280, 1024)},
        {QRect(0, 0, 1280, 2000), QRect(0, 0, 1280, 1024)},
        {QRect(-300, 100, 1000, 500), QRect(0, 100, 921, 608)},
        {QRect(1000, 800, 400, 300), QRect(359, 416, 921, 608)},
        {QRect(1000, 900, 400, 300), designed},  // its centre is off the screen
    };
    for (const auto& [kept, placed] : windows) {
      QSettings().setValue("window/rect", kept);
      NewForm();
      form_->RestoreSettings();
      QVERIFY(ShowActive(*form_));
      QVERIFY2(
          form_->geometry() == placed,
          qPrintable(
              QString("window/rect %1 %2 %3 %4").arg(kept.x()).arg(kept.y()).arg(kept.width()).arg(kept.height())));
    }
    // Too small a size grows to what the window needs.
    QSettings().setValue("window/rect", QRect(100, 100, 20, 20));
    NewForm();
    form_->RestoreSettings();
    QVERIFY(ShowActive(*form_));
    QCOMPARE(form_->pos(), QPoint(100, 100));
    QVERIFY(form_->width() >= form_->minimumSizeHint().width() && form_->width() > 20);
    QVERIFY(form_->height() >= form_->minimumSizeHint().height() && form_->height() > 20);
    QSettings().clear();

    // The height gives up the part of a row left over at the bottom.
    const int row = Part<TStringGrid>(*form_, "StringGrid1")->verticalHeader()->defaultSectionSize();
    const std::pair<QSize, QSize> tables[] = {
        {QSize(800, 300), QSize(800, 300)},
        {QSize(20000, 20000), QSize(1280, 1024)},
    };
    for (const auto& [kept, opened] : tables) {
      QSettings().setValue("table/size", kept);
      NewForm();
      form_->RestoreSettings();
      QVERIFY(ShowActive(*form_));
      form_->Button1Click();
      QVERIFY(QTest::qWaitForWindowExposed(Part<QDockWidget>(*form_, "Panel1")));
      const QSize size = Part<QDockWidget>(*form_, "Panel1")->size();
      QVERIFY2(
          size.width() == opened.width() && size.height() <= opened.height() && size.height() > opened.height() - row,
          qPrintable(QString("table/size %1 %2").arg(kept.width()).arg(kept.height())));
      QVERIFY(QRect(0, 0, 1280, 1024).contains(Part<QDockWidget>(*form_, "Panel1")->geometry()));
    }
    QSettings().clear();

    const std::pair<QRect, QRect> plots[] = {
        {QRect(300, 200, 600, 700), QRect(300, 200, 600, 700)},
        {QRect(-9000, -9000, 19000, 19000), QRect(0, 0, 1280, 1024)},
        {QRect(1000, 800, 400, 300), QRect(720, 384, 560, 640)},
    };
    for (const auto& [kept, placed] : plots) {
      QSettings().setValue("plots/rect", kept);
      NewForm();
      form_->RestoreSettings();
      QVERIFY(ShowActive(*form_));
      Part<QAction>(*form_, "PlotsAction")->setChecked(true);
      QVERIFY(QTest::qWaitForWindowExposed(Part<TPlotWindow>(*form_, "Plots")));
      QVERIFY2(Part<TPlotWindow>(*form_, "Plots")->geometry() == placed,
               qPrintable(
                   QString("plots/rect %1 %2 %3 %4").arg(kept.x()).arg(kept.y()).arg(kept.width()).arg(kept.height())));
    }
  }

  // The table opens with whole rows in sight and every column whole beside the scroll bar of
  // a long table, at its designed size and at one kept from an earlier run, in either language.
  void theTableShowsWholeRowsAndEveryColumn_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QSize>("kept");
    for (const char* language : {"ru", "en"}) {
      QTest::addRow("%s, designed", language) << language << QSize();
      QTest::addRow("%s, kept narrow", language) << language << QSize(600, 300);
      QTest::addRow("%s, kept tall", language) << language << QSize(700, 777);
    }
  }
  void theTableShowsWholeRowsAndEveryColumn() {
    QFETCH(QString, language);
    QFETCH(QSize, kept);
    if (kept.isValid()) QSettings().setValue("table/size", kept);
    dynamic_cast<TApplication*>(QCoreApplication::instance())->SetLanguage(language);
    NewForm();
    form_->RestoreSettings();
    QVERIFY(ShowActive(*form_));
    form_->OpenFromCommandLine(QStringLiteral(SFERION_EXAMPLES "/cluster-254.nb"));
    form_->Button1Click();
    auto* table = Part<QDockWidget>(*form_, "Panel1");
    QVERIFY(QTest::qWaitForWindowExposed(table));
    auto* grid = Part<TStringGrid>(*form_, "StringGrid1");
    const int row = grid->verticalHeader()->defaultSectionSize();
    const QString size =
        QString("%1×%2, rows %3").arg(table->width()).arg(table->height()).arg(grid->viewport()->height());
    QVERIFY2(grid->viewport()->height() % row == 0, qPrintable(size));
    QVERIFY2(grid->viewport()->height() >= 2 * row, qPrintable(size));
    QVERIFY(grid->verticalScrollBar()->isVisible());
    const int last = grid->columnCount() - 1;
    QCOMPARE(grid->horizontalScrollBar()->value(), 0);
    QVERIFY2(grid->columnViewportPosition(last) + grid->columnWidth(last) <= grid->viewport()->width(),
             qPrintable(size));
  }

  // A window not shown in this run leaves its stored size as it is; one shown keeps its own.
  void sizesAreKeptOnlyFromWindowsShownInThisRun() {
    QSettings().setValue("table/size", QSize(640, 300));
    QSettings().setValue("plots/rect", QRect(300, 200, 600, 700));
    NewForm();
    form_->RestoreSettings();
    QVERIFY(ShowActive(*form_));
    form_->SaveSettings();
    QCOMPARE(QSettings().value("table/size").toSize(), QSize(640, 300));
    QCOMPARE(QSettings().value("plots/rect").toRect(), QRect(300, 200, 600, 700));

    QSettings().clear();
    NewForm();
    form_->RestoreSettings();
    QVERIFY(ShowActive(*form_));
    form_->SaveSettings();
    QVERIFY(!QSettings().contains("table/size"));
    QVERIFY(!QSettings().contains("plots/rect"));

    form_->Button1Click();
    QVERIFY(QTest::qWaitForWindowExposed(Part<QDockWidget>(*form_, "Panel1")));
    Part<QDockWidget>(*form_, "Panel1")->resize(700, 400);
    Part<QAction>(*form_, "PlotsAction")->setChecked(true);
    QVERIFY(QTest::qWaitForWindowExposed(Part<TPlotWindow>(*form_, "Plots")));
    Part<TPlotWindow>(*form_, "Plots")->setGeometry(QRect(200, 100, 650, 720));
    Part<QDockWidget>(*form_, "Panel1")->close();
    Part<QAction>(*form_, "PlotsAction")->setChecked(false);
    form_->SaveSettings();
    QCOMPARE(QSettings().value("table/size").toSize(), QSize(700, 400));
    QCOMPARE(QSettings().value("plots/rect").toRect(), QRect(200, 100, 650, 720));
  }

  // However small the user makes them, the table keeps its buttons whole and two rows in
  // sight, and the lists of the plot window stay clear of the charts.
  void theTableAndThePlotsHaveAMinimumSize() {
    form_->Button1Click();
    QVERIFY(QTest::qWaitForWindowExposed(Part<QDockWidget>(*form_, "Panel1")));
    Part<QDockWidget>(*form_, "Panel1")->resize(200, 132);
    QTest::qWait(1);
    for (QPushButton* button : {Part<QPushButton>(*form_, "BitBtn1"), Part<QPushButton>(*form_, "BitBtn2"),
                                Part<QPushButton>(*form_, "BitBtn3"), Part<QPushButton>(*form_, "BitBtn4"),
                                Part<QPushButton>(*form_, "BitBtn5")})
      QVERIFY2(Part<QDockWidget>(*form_, "Panel1")
                   ->rect()
                   .contains(QRect(button->mapTo(Part<QDockWidget>(*form_, "Panel1"), QPoint(0, 0)), button->size())),
               qPrintable(button->text()));
    QVERIFY(Part<TStringGrid>(*form_, "StringGrid1")->viewport()->height() >=
            2 * Part<TStringGrid>(*form_, "StringGrid1")->verticalHeader()->defaultSectionSize());

    Part<QAction>(*form_, "PlotsAction")->setChecked(true);
    QVERIFY(QTest::qWaitForWindowExposed(Part<TPlotWindow>(*form_, "Plots")));
    Part<TPlotWindow>(*form_, "Plots")->resize(200, 100);
    QTest::qWait(1);
    QWidget* plots = Part<TPlotWindow>(*form_, "Plots");
    const auto placeOf = [plots](const QWidget* widget) {
      return QRect(widget->mapTo(plots, QPoint(0, 0)), widget->size());
    };
    const QList<QChartView*> charts = plots->findChildren<QChartView*>();
    QCOMPARE(charts.size(), 3);
    for (const QWidget* list :
         {Part<TPlotWindow>(*form_, "Plots")->FirstBody, Part<TPlotWindow>(*form_, "Plots")->SecondBody}) {
      QVERIFY(plots->rect().contains(placeOf(list)));
      for (const QChartView* chart : charts) QVERIFY(!placeOf(list).intersects(placeOf(chart)));
    }
    for (const QChartView* chart : charts) QVERIFY(chart->height() >= chart->minimumHeight());
  }

  // The recent files offered are those still there; blank entries of the settings file are
  // not offered at all.
  void recentFilesThatAreGoneOrBlankAreNotOffered() {
    std::ofstream(Path("gone.nb").toStdString()) << "x";
    QSettings().setValue("files/recent", QStringList{"", Example, Path("gone.nb"), " ", Path("never.nb")});
    NewForm();
    form_->RestoreSettings();
    QCOMPARE(form_->RecentFileList(), (QStringList{Example, Path("gone.nb"), Path("never.nb")}));
    QFile::remove(Path("gone.nb"));
    Part<QMenu>(*form_, "ViewMenu")->popup(form_->mapToGlobal(QPoint(10, 10)));
    Part<QMenu>(*form_, "RecentMenu")->popup(form_->mapToGlobal(QPoint(20, 20)));
    QVERIFY(QTest::qWaitForWindowExposed(Part<QMenu>(*form_, "RecentMenu")));
    QStringList offered;
    for (const QAction* action : Part<QMenu>(*form_, "RecentMenu")->actions()) offered << action->text();
    Part<QMenu>(*form_, "RecentMenu")->close();
    Part<QMenu>(*form_, "ViewMenu")->close();
    QCOMPARE(offered, QStringList{Example});
    QCOMPARE(form_->RecentFileList(), QStringList{Example});
  }

  // One file is one entry, however it was reached: through a link, through "..", or listed
  // under two paths by an earlier run. It is listed by the path it has on disc.
  void aRecentFileIsListedOnceByItsOwnPath() {
    QVERIFY(QDir().mkpath(Path("sub")));
    QVERIFY(QFile::copy(Example, Path("a.nb")));
    QVERIFY(QFile::link(Path("a.nb"), Path("link.nb")));
    const QString file = QFileInfo(Path("a.nb")).canonicalFilePath();
    for (const QString& path : {Path("a.nb"), Path("link.nb"), Path("sub/../a.nb")}) {
      form_->OpenFromCommandLine(path);
      QCOMPARE(form_->RecentFileList(), QStringList{file});
    }
    answer_ = Path("link.nb");
    QTest::keyClick(form_.get(), Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(form_->RecentFileList(), QStringList{file});

    QSettings().setValue("files/recent", QStringList{Path("link.nb"), Example, Path("sub/../a.nb"), file});
    NewForm();
    form_->RestoreSettings();
    auto* menu = Part<QMenu>(*form_, "RecentMenu");
    menu->popup(form_->mapToGlobal(QPoint(20, 20)));
    QVERIFY(QTest::qWaitForWindowExposed(menu));
    QStringList offered;
    for (const QAction* action : menu->actions()) offered << action->text();
    menu->close();
    QCOMPARE(offered, (QStringList{QDir::toNativeSeparators(file), QDir::toNativeSeparators(Example)}));
    QCOMPARE(form_->RecentFileList(), (QStringList{file, Example}));
  }

  // A settings file over a megabyte is none of the program's writing: it is neither read (it
  // would be held in memory whole, and parsed again at every save) nor written, and the
  // window says so over itself, in the language of the moment.
  void anOversizedSettingsFileIsRefusedWithAWarning_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("warning");  // %1: the file, %2: its size in megabytes
    QTest::newRow("ru") << "ru"
                        << QStringLiteral(
                               "Файл настроек %1 больше 1 МБ (%2 МБ): программа его не читает и не "
                               "записывает. Она начала с настроек по умолчанию; удалите этот файл, "
                               "чтобы настройки снова сохранялись.");
    QTest::newRow("en") << "en"
                        << "The settings file %1 is larger than 1 MB (%2 MB): the program neither reads nor "
                           "writes it. It has started with the default settings; delete that file for the "
                           "settings to be kept again.";
  }
  void anOversizedSettingsFileIsRefusedWithAWarning() {
    QFETCH(QString, language);
    QFETCH(QString, warning);
    const QString file = QSettings().fileName();
    QVERIFY(QDir().mkpath(QFileInfo(file).absolutePath()));
    std::string text = "[General]\nlanguage=en\n\n[window]\nrect=@Rect(60 80 800 500)\n";
    while (text.size() <= (1u << 20)) text += "; " + std::string(77, 'x') + "\n";
    {
      std::ofstream out(file.toStdString(), std::ios::binary | std::ios::trunc);
      out << text;
    }
    const auto removed = qScopeGuard([&] { QFile::remove(file); });
    auto& application = *dynamic_cast<TApplication*>(QCoreApplication::instance());
    application.SetLanguage(language);
    const auto russian = qScopeGuard([&] { application.SetLanguage("ru"); });
    NewForm();
    const QRect designed = form_->geometry();
    QString said;
    QPointer<QTimer> watch = WhenModalOpens([&](QWidget* modal) {
      auto* box = qobject_cast<QMessageBox*>(modal);
      said = modal->objectName() + ": " + (box ? box->text() : QString());
      QTest::keyClick(modal, Qt::Key_Return);
    });
    form_->RestoreSettings();
    QTRY_VERIFY(!said.isEmpty());
    QCOMPARE(said, "SettingsRefused: " + warning.arg(QDir::toNativeSeparators(file),
                                                     QLocale().toString(double(text.size()) / (1 << 20), 'f', 1)));
    QCOMPARE(form_->geometry(), designed);
    QCOMPARE(StartLanguage(QString()), QStringLiteral("ru"));
    // Left as it is when the window goes.
    form_->OpenFromCommandLine(Example);
    form_->SaveSettings();
    std::ifstream in(file.toStdString(), std::ios::binary);
    QVERIFY(std::string(std::istreambuf_iterator<char>(in), {}) == text);
  }

  // A dialog closed, the view has the keys again if it had them before, whatever the
  // dialog's parent: the next shortcut works without a click.
  void theViewHasTheKeysBackAfterADialog() {
    form_->OpenFromCommandLine(Example);
    std::ofstream(Path("bad.nb").toStdString()) << "short";
    // Answers the dialog that opens next once it has the keys, as a user would.
    const auto answerWith = [](Qt::Key key) {
      WhenModalOpens([key](QWidget* dialog) {
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        QTest::keyClick(dialog->windowHandle(), key);
      });
    };
    const auto fileDialog = [answerWith](QWidget* parent) {
      return [parent, answerWith](const QString&) -> std::optional<QString> {
        QFileDialog dialog(parent);
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        answerWith(Qt::Key_Escape);
        dialog.exec();
        return std::nullopt;
      };
    };
    struct Case {
      const char* name;
      std::function<void()> prepare;  // sets the dialog up
      QKeyCombination key;            // opens it
    };
    const Case cases[] = {
        {"about", [&] { answerWith(Qt::Key_Return); }, QKeyCombination(Qt::Key_F1)},
        {"open", [&] { form_->SetOpenDialog(fileDialog(Part<QDockWidget>(*form_, "Panel1"))); }, Qt::CTRL | Qt::Key_O},
        {"save", [&] { form_->SetSaveDialog(fileDialog(Part<QDockWidget>(*form_, "Panel1"))); }, Qt::CTRL | Qt::Key_S},
        {"picture", [&] { form_->SetPictureDialog(fileDialog(form_.get())); }, Qt::CTRL | Qt::SHIFT | Qt::Key_S},
        {"error box",
         [&] {
           answer_ = Path("bad.nb");
           form_->SetOpenDialog([this](const QString&) { return answer_; });
           answerWith(Qt::Key_Return);
         },
         Qt::CTRL | Qt::Key_O},
    };
    for (const Case& c : cases) {
      form_->activateWindow();
      QVERIFY(QTest::qWaitForWindowActive(form_.get()));
      QTest::mouseClick(Part<TDrawingSurface>(*form_, "Panel4"), Qt::LeftButton, {}, QPoint(5, 5));
      QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Part<TDrawingSurface>(*form_, "Panel4")));
      c.prepare();
      QTest::keyClick(form_->windowHandle(), c.key.key(), c.key.keyboardModifiers());
      QTRY_VERIFY2(QApplication::focusWidget() == Part<TDrawingSurface>(*form_, "Panel4"), c.name);
      const bool trails = Part<QAction>(*form_, "TrailsAction")->isChecked();
      QTest::keyClick(form_->windowHandle(), Qt::Key_T);
      QVERIFY2(Part<QAction>(*form_, "TrailsAction")->isChecked() != trails, c.name);
    }
  }

  // A SFERION_STEP that names no step is said once, as the window opens, and the run takes
  // the automatic choice: the slider runs the bodies with no box on any frame. The choice is
  // made once a process, so the test runs in a child of its own.
  void aBadStepNameIsSaidOnceAndTheRunGoesOn() {
    const char* const name = "aBadStepNameIsSaidOnceAndTheRunGoesOn";
    if (qEnvironmentVariableIsEmpty("SFERION_TEST_CHILD")) {
      QProcess child;
      QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
      environment.insert("SFERION_TEST_CHILD", "1");
      environment.insert("SFERION_STEP", "bogus");
      child.setProcessEnvironment(environment);
      child.start(QCoreApplication::applicationFilePath(), {name});
      QVERIFY(child.waitForFinished(120000));
      const QString output = QString::fromUtf8(child.readAllStandardOutput() + child.readAllStandardError());
      QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, qPrintable(output));
      QVERIFY2(output.contains(QString("PASS   : DesktopTest::%1()").arg(name)), qPrintable(output));
      return;
    }
    // As main() starts.
    const std::optional<QString> problem = SettleStepVariant();
    QCOMPARE(problem.value_or(""), QStringLiteral("SFERION_STEP=bogus: not a step; choose avx512, avx2 or x87"));
    QCOMPARE(ChosenStepVariant(), ChooseStepVariant(nullptr));
    form_->OpenFromCommandLine(Example);
    const QStringList boxes = ErrorBoxesOf([&] {
      ShowErrorReport(*problem);
      Part<QSlider>(*form_, "TrackBar1")->setValue(100);
      QTRY_VERIFY(form_->Session().StepsTaken() > 20);  // as many frames
    });
    QCOMPARE(boxes, QStringList{"SFERION_STEP=bogus: not a step; choose avx512, avx2 or x87."});
  }

  void theExamplesAreFound() {
    const QDir examples(TForm1::ExamplesFolder());
    QVERIFY(examples.exists("solar-system.nb"));
    QCOMPARE(examples.entryList({"*.nb"}).size(), 5);
  }
};

SFERION_GUI_TEST_MAIN(DesktopTest)
#include "desktop_test.moc"
