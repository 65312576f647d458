// A file that keeps its reader waiting (a FIFO, a device) is read away from the window: the
// window goes on meanwhile, a load not whole by its bound is given up with a message and
// nothing changed, a whole one is taken, and a later load or commit replaces one under way.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAction>
#include <QDockWidget>
#include <QFile>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>
#include <filesystem>
#include <utility>

#include "app/application.h"
#include "app/string_grid.h"
#include "data/initial_data_file.h"
#include "data/load_save.h"
#include "tests/gui/gui_test_main.h"
#include "tests/gui/table_support.h"
#include "tests/temporary_folder.h"
#include "tests/test_bodies.h"

using namespace sferion;
using namespace std::chrono_literals;

namespace {

const QString Example = QStringLiteral(SFERION_EXAMPLES "/binary-star.nb");
const QString Other = QStringLiteral(SFERION_EXAMPLES "/figure-eight.nb");

// How many descriptors of this process have `path` open: the writer's own, and the
// window's reader once it has opened the file.
int OpenedTimes(const std::string& path) {
  const std::filesystem::path wanted = std::filesystem::canonical(path);
  int count = 0;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error))
    count += std::filesystem::read_symlink(entry.path(), error) == wanted;
  return count;
}

QByteArray BytesOf(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

class PendingLoadTest : public QObject {
  Q_OBJECT

  std::unique_ptr<TForm1> form_;
  std::optional<TemporaryFolder> folder_;
  std::string fifo_;
  int writer_ = -1;  // the FIFO's writer, which stays until closed
  QString message_;  // the last box that came up, answered with OK
  QPointer<QTimer> boxes_;

  void Leave() {
    if (writer_ >= 0) ::close(std::exchange(writer_, -1));
  }
  // A writer with `bytes` in the pipe: opened for reading too, so that it neither waits for
  // a reader nor loses its bytes before one comes.
  void Write(const QByteArray& bytes) {
    writer_ = ::open(fifo_.c_str(), O_RDWR | O_NONBLOCK);
    QVERIFY(writer_ >= 0);
    QCOMPARE(::write(writer_, bytes.constData(), bytes.size()), ssize_t(bytes.size()));
  }
  // Asks for the file as the user would: by the command line (the examples, the recent
  // files and a drop on the window take the same way), Ctrl+O, or the table's "Загрузить".
  void Load(const QString& route, const QString& path) {
    if (route == "command line") {
      form_->OpenFromCommandLine(path);
    } else if (route == "Ctrl+O") {
      form_->SetOpenDialog([path](const QString&) { return path; });
      QTest::keyClick(form_.get(), Qt::Key_O, Qt::ControlModifier);
    } else {
      form_->SetOpenDialog([path](const QString&) { return path; });
      QTest::mouseClick(Part<QPushButton>(*form_, "BitBtn1"), Qt::LeftButton);
    }
  }
  TApplication& Application() { return *dynamic_cast<TApplication*>(QCoreApplication::instance()); }

 private slots:
  void init() {
    folder_.emplace("pending-load");
    fifo_ = *folder_ / "pipe.nb";
    QCOMPARE(::mkfifo(fifo_.c_str(), 0600), 0);
    message_.clear();
    boxes_ = new QTimer(this);
    boxes_->setInterval(10);
    connect(boxes_, &QTimer::timeout, this, [this] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        message_ = box->text();
        box->accept();
      }
    });
    boxes_->start();
    form_ = std::make_unique<TForm1>();
    QVERIFY(ShowActive(*form_));
    form_->OpenFromCommandLine(Example);
  }
  void cleanup() {
    delete boxes_.data();
    form_.reset();
    Leave();
    Application().SetLanguage("ru");
    folder_.reset();
  }

  // The writer falls silent, or trickles a byte now and then, and never closes: the window
  // answers its clock and its keys the while, and at the bound says the load was given up,
  // with the committed set, the observer and the table as they were.
  void aFileNotWholeByTheBoundIsGivenUp_data() {
    QTest::addColumn<QString>("route");
    QTest::addColumn<int>("sent");  // bytes before the silence or the trickle
    QTest::addColumn<bool>("trickles");
    QTest::addColumn<QString>("language");
    QTest::newRow("silent, command line") << "command line" << 0 << false << "ru";
    QTest::newRow("silent after a body, Загрузить") << "Загрузить" << 52 * 2 << false << "ru";
    QTest::newRow("trickling, Ctrl+O") << "Ctrl+O" << 52 * 2 << true << "ru";
    QTest::newRow("trickling, Загрузить, in English") << "Загрузить" << 0 << true << "en";
  }
  void aFileNotWholeByTheBoundIsGivenUp() {
    QFETCH(QString, route);
    QFETCH(int, sent);
    QFETCH(bool, trickles);
    QFETCH(QString, language);
    Application().SetLanguage(language);
    if (route == "Загрузить") form_->Button1Click();
    const TAstrels committed = form_->Session().Committed();
    const TObserver observer = form_->Observer();
    const TableState table = form_->TableNow();
    const int steps = form_->BodyTable().History().Count();
    const QStringList recent = form_->RecentFileList();
    form_->SetLoadLimit(3s);
    Write(BytesOf(Other).left(sent));
    QTimer trickle;
    connect(&trickle, &QTimer::timeout, this, [this] { QCOMPARE(::write(writer_, "", 1), ssize_t(1)); });
    if (trickles) trickle.start(100);
    int ticks = 0;  // of a clock, while the load is under way
    QTimer clock;
    connect(&clock, &QTimer::timeout, this, [&] { ticks += form_->LoadPending(); });
    clock.start(10);

    Load(route, QString::fromStdString(fifo_));
    QVERIFY(form_->LoadPending());
    QVERIFY(QGuiApplication::overrideCursor());
    QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::BusyCursor);
    QTRY_VERIFY(ticks >= 3);
    if (route == "Загрузить") {
      // The table has the keys: an arrow moves its current row.
      auto* grid = Part<TStringGrid>(*form_, "StringGrid1");
      grid->setCurrentIndex(grid->model()->index(0, 1));
      QTest::keyClick(grid, Qt::Key_Down);
      QCOMPARE(grid->currentIndex().row(), 1);
    } else {
      // The view has them: H shows or hides the readout.
      auto* view = Part<QWidget>(*form_, "Panel4");
      const bool readout = Part<QAction>(*form_, "ReadoutAction")->isChecked();
      QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(5, 5));
      QTest::keyClick(view, Qt::Key_H);
      QCOMPARE(Part<QAction>(*form_, "ReadoutAction")->isChecked(), !readout);
    }
    QVERIFY(form_->LoadPending());

    QTRY_VERIFY_WITH_TIMEOUT(!message_.isEmpty(), 30000);
    const QString given =
        language == "ru"
            ? QStringLiteral("Загрузка «%1» прекращена: файл не пришёл целиком за 3 с. Ничего не изменено.")
            : QStringLiteral(
                  "Loading “%1” was given up: the file did not come whole within 3 s. "
                  "Nothing was changed.");
    QCOMPARE(message_, given.arg(QString::fromStdString(fifo_)));
    QVERIFY(!form_->LoadPending());
    QVERIFY(!QGuiApplication::overrideCursor());
    QVERIFY(SameBits(form_->Session().Committed(), committed));
    QVERIFY(std::memcmp(&form_->Observer(), &observer, sizeof observer) == 0);
    QVERIFY(form_->TableNow() == table);
    QCOMPARE(form_->BodyTable().History().Count(), steps);
    QCOMPARE(Part<QDockWidget>(*form_, "Panel1")->isVisible(), route == "Загрузить");
    QCOMPARE(form_->RecentFileList(), recent);
    QCOMPARE(OpenedTimes(fifo_), 1);  // the writer's own: the window has let the FIFO go
  }

  // A program that writes a whole file into the FIFO and closes it feeds the window as a
  // file would, whichever way the file is asked for.
  void aWholeFileFromAFifoIsLoaded_data() {
    QTest::addColumn<QString>("route");
    for (const char* route : {"command line", "Ctrl+O", "Загрузить"}) QTest::newRow(route) << route;
  }
  void aWholeFileFromAFifoIsLoaded() {
    QFETCH(QString, route);
    if (route == "Загрузить") form_->Button1Click();
    const TAstrels committed = form_->Session().Committed();
    const InitialData other = LoadInitialData(Other.toStdString());
    form_->SetLoadLimit(10min);  // the writer's end, not the bound, ends the load
    Write(BytesOf(Other));
    Load(route, QString::fromStdString(fifo_));
    QVERIFY(form_->LoadPending());
    QTRY_COMPARE(OpenedTimes(fifo_), 2);
    Leave();
    QTRY_VERIFY(!form_->LoadPending());
    QVERIFY(!QGuiApplication::overrideCursor());
    QCOMPARE(message_, QString());
    if (route == "Загрузить") {
      QVERIFY(SameBits(form_->Session().Committed(), committed));
      TableState rows;
      for (const TAstrel& body : other.Bodies) {
        rows.Rows.push_back(FilledRow(body, "."));
        rows.Colors.push_back(body.Color);
      }
      QVERIFY(form_->TableNow() == rows);
    } else {
      QVERIFY(SameBits(form_->Session().Committed(), other.Bodies));
      QCOMPARE(form_->Observer().Z, other.Observer.Z);
    }
    QCOMPARE(form_->RecentFileList().first(), QString::fromStdString(fifo_));
  }

  // The load asked for last is the one the user wants: another file, or a set committed
  // from the table, replaces a load under way, which lets the FIFO go at once and says
  // nothing when its bound has passed.
  void aLaterLoadOrCommitReplacesOneUnderWay_data() {
    QTest::addColumn<QString>("then");
    QTest::newRow("another file") << "another file";
    QTest::newRow("the table's OK") << "OK";
    QTest::newRow("the same FIFO again") << "again";
  }
  void aLaterLoadOrCommitReplacesOneUnderWay() {
    QFETCH(QString, then);
    form_->SetLoadLimit(1s);
    Write({});
    form_->OpenFromCommandLine(QString::fromStdString(fifo_));
    QVERIFY(form_->LoadPending());
    QTRY_COMPARE(OpenedTimes(fifo_), 2);
    TAstrels expected;
    if (then == "another file") {
      form_->OpenFromCommandLine(Other);
      expected = LoadInitialData(Other.toStdString()).Bodies;
    } else if (then == "OK") {
      form_->Button1Click();
      QTest::mouseClick(Part<QPushButton>(*form_, "BitBtn5"), Qt::LeftButton);
      expected = LoadInitialData(Example.toStdString()).Bodies;
    } else {
      form_->OpenFromCommandLine(QString::fromStdString(fifo_));
      QVERIFY(form_->LoadPending());
      expected = LoadInitialData(Example.toStdString()).Bodies;
    }
    QVERIFY(SameBits(form_->Session().Committed(), expected));
    if (then != "again") {
      QVERIFY(!form_->LoadPending());
      QVERIFY(!QGuiApplication::overrideCursor());
      QCOMPARE(OpenedTimes(fifo_), 1);
      QTest::qWait(2000);  // past the bound of the load replaced
      QCOMPARE(message_, QString());
    } else {
      // One message, for the load asked for last; the cursor is back as it was.
      QTRY_VERIFY_WITH_TIMEOUT(!message_.isEmpty(), 30000);
      QVERIFY(!form_->LoadPending());
      QVERIFY(!QGuiApplication::overrideCursor());
      message_.clear();
      QTest::qWait(1500);
      QCOMPARE(message_, QString());
    }
    QVERIFY(SameBits(form_->Session().Committed(), expected));
  }

  // A window closed with a load under way lets it go: nothing waits for the bound.
  void aWindowClosedWithALoadUnderWayLetsItGo() {
    form_->SetLoadLimit(10min);
    Write({});
    form_->OpenFromCommandLine(QString::fromStdString(fifo_));
    QTRY_COMPARE(OpenedTimes(fifo_), 2);
    form_.reset();
    QCOMPARE(OpenedTimes(fifo_), 1);
    QVERIFY(!QGuiApplication::overrideCursor());
  }
};

SFERION_GUI_TEST_MAIN(PendingLoadTest)
#include "pending_load_test.moc"
