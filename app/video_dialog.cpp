/*
 * Gathers a film's file, recorded span, frame rate, frame size and simulated time per second of
 * film, and keeps a live plan line under them. Every edit reruns Planned, which reads the fields
 * with the given separator and hands the numbers to PlanVideo. It then refuses frames that are too
 * small, GIF rates over the cap, and frames that need more memory than memoryRoom_ allows.
 * ShowPlan writes either the plan or the refusal's text. The per-second field follows the span
 * until the user types in it. On OK, Check repeats Planned, requires a file, asks before replacing
 * one, and only then stores plan_ for Plan().
 */
#include "app/video_dialog.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include "app/application.h"
#include "app/unit1.h"
#include "data/unit_text.h"
#include "data/video_file.h"

namespace sferion {

namespace {

// Players slow a faster GIF down.
constexpr int MaxGifRate = 50;

// The refusal for a time field that did not read as a positive time, quoting back what was typed.
QString TimeRefusal(const QString& field, const QString& text) {
  return TForm1::tr(
             "%1: нужно время больше нуля — число в секундах или с единицей времени (с, мин, ч, сут, год), "
             "а не «%2».")
      .arg(field, text);
}

// A count as the interface writes it.
QString Readable(unsigned long long count) { return QString::fromStdString(ReadableNumber(count, InterfaceNumbers())); }

}  // namespace

TVideoDialog::TVideoDialog(QWidget* parent, const TVideoEntry& entry, QSize viewSize, float dt, TFileChooser chooseFile,
                           TDurationText duration, std::string separator)
    : TFieldsDialog(parent, TForm1::tr("Записать видео"), QStringLiteral("VideoDialog")),
      viewSize_(viewSize),
      dt_(dt),
      duration_(std::move(duration)),
      separator_(std::move(separator)) {
  auto* fileRow = new QWidget(this);
  auto* fileLayout = new QHBoxLayout(fileRow);
  fileLayout->setContentsMargins(0, 0, 0, 0);
  File = new QLineEdit(entry.File, fileRow);
  File->setObjectName("File");
  File->setToolTip(TForm1::tr("Файл .mp4 (H.264) или .gif; без окончания — .mp4"));
  // Wide enough for a typical path in the dialog's own font.
  File->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("/home/user/Видео/solar-system.mp4")));
  ChooseFile = new QPushButton(QStringLiteral("…"), fileRow);
  ChooseFile->setObjectName("ChooseFile");
  // Keeps Enter from going to the chooser button after it has had focus.
  ChooseFile->setAutoDefault(false);
  fileLayout->addWidget(File, 1);
  fileLayout->addWidget(ChooseFile);
  AddField(TForm1::tr("Файл"), fileRow);
  // An empty stored span opens as one year.
  Span = AddLine(TForm1::tr("Время прогона"), "Span", entry.Span.isEmpty() ? TForm1::tr("1 год") : entry.Span);
  Span->setToolTip(
      TForm1::tr("Сколько времени прогона записать, от того, где он стоит: в секундах или с единицей "
                 "времени — с, мин, ч, сут, год"));
  FrameRate = AddLine(TForm1::tr("Кадров в секунду"), "FrameRate", entry.Rate);
  Size = AddRow(TForm1::tr("Размер кадра"), "FrameSize", new QComboBox(this));
  const QSize& view = viewSize_;
  Size->addItem(TForm1::tr("Как вид (%1×%2)").arg(view.width()).arg(view.height()), QStringLiteral("view"));
  Size->addItem(QStringLiteral("1280×720"), QStringLiteral("1280x720"));
  Size->addItem(QStringLiteral("1920×1080"), QStringLiteral("1920x1080"));
  // An unknown stored size makes findData return -1, which is clamped to the first item, the
  // view's size.
  Size->setCurrentIndex(std::max(0, Size->findData(entry.Size)));
  const QString spanDefault = [&] {
    const TFullNumber span = ReadFullQuantity(Span->text().toStdString(), TQuantity::Time, separator_);
    return span.Fault == TFullNumber::None && span.Value > 0 ? duration_(DefaultPerSecond(span.Value)) : QString();
  }();
  // A stored per-second text equal to what the span would give counts as following too, so it
  // keeps tracking the span.
  perSecondFollows_ = entry.PerSecond.isEmpty() || entry.PerSecond == spanDefault;
  PerSecond = AddLine(TForm1::tr("Времени прогона в секунде фильма"), "PerSecond",
                      perSecondFollows_ ? spanDefault : entry.PerSecond);
  PerSecond->setToolTip(TForm1::tr("Пока не задано своё, десятая часть записываемого времени: фильм в 10 секунд"));
  PlanText = new QLabel(this);
  PlanText->setObjectName("PlanText");
  PlanText->setWordWrap(true);
  AddField(QString(), PlanText);

  // The chooser may be empty; a cancelled choice (nullopt) leaves the typed file alone.
  connect(ChooseFile, &QPushButton::clicked, this, [this, chooseFile] {
    if (!chooseFile) return;
    if (const std::optional<QString> chosen = chooseFile(File->text())) File->setText(*chosen);
    File->setFocus();
  });
  // textChanged fires for any change to Span, so FollowSpan runs on every new span.
  connect(Span, &QLineEdit::textChanged, this, [this] { FollowSpan(); });
  // textEdited fires only on the user's typing, so FollowSpan's own setText does not stop the
  // following.
  connect(PerSecond, &QLineEdit::textEdited, this, [this] { perSecondFollows_ = false; });
  // Span is left out because FollowSpan already ends in ShowPlan.
  for (QLineEdit* line : {File, FrameRate, PerSecond})
    connect(line, &QLineEdit::textChanged, this, [this] { ShowPlan(); });
  connect(Size, &QComboBox::currentIndexChanged, this, [this] { ShowPlan(); });
  // The plan's refusal comes first, then an empty file, and only then the replace question, so the
  // question is never asked of an unusable plan. Declining to replace throws with no text,
  // pointing at File.
  Check = [this] {
    std::variant<TVideoPlan, TFieldError> planned = Planned();
    if (auto* refused = std::get_if<TFieldError>(&planned)) throw *refused;
    if (File->text().trimmed().isEmpty())
      throw TFieldError(TForm1::tr("Укажите файл, в который записать видео."), File);
    if (!MayReplace()) throw TFieldError(QString(), File);
    // plan_ changes only once every check has passed.
    plan_ = std::get<TVideoPlan>(planned);
  };
  ShowPlan();
  File->setFocus();
}

bool TVideoDialog::MayReplace() {
  // A film goes over what is there (through a link, to where it leads): a file of the user's
  // is replaced only when the user says so. A folder or a device is not replaced at all, and
  // the writer says why.
  const QFileInfo target(Path());
  if (!target.isFile()) return true;
  QMessageBox box(QMessageBox::Warning, QGuiApplication::applicationDisplayName(),
                  TForm1::tr("Файл «%1» уже существует. Заменить его новым видео?")
                      .arg(QDir::toNativeSeparators(target.absoluteFilePath())),
                  QMessageBox::NoButton, this);
  box.setObjectName("ReplaceFilm");
  QPushButton* replace = box.addButton(TForm1::tr("Заменить"), QMessageBox::AcceptRole);
  replace->setObjectName("Replace");
  QPushButton* keep = box.addButton(TForm1::tr("Отмена"), QMessageBox::RejectRole);
  keep->setObjectName("Cancel");
  // Enter held down from the dialog's OK does not replace the file.
  box.setDefaultButton(keep);
  box.setEscapeButton(keep);
  // Escape, Cancel or closing the box all leave clickedButton other than replace, so only the
  // Replace button returns true.
  box.exec();
  return box.clickedButton() == replace;
}

void TVideoDialog::FollowSpan() {
  if (perSecondFollows_) {
    const TFullNumber span = ReadFullQuantity(Span->text().toStdString(), TQuantity::Time, separator_);
    if (span.Fault == TFullNumber::None && span.Value > 0) PerSecond->setText(duration_(DefaultPerSecond(span.Value)));
  }
  ShowPlan();
}

// Anything but a whole number from 1 to MaxFramesPerSecond gives 0: "30" gives 30, while "29.97",
// "0" or text gives 0, and PlanVideo receives that 0 as the rate.
int TVideoDialog::Rate() const {
  const TFullNumber rate = ReadFullNumber(FrameRate->text().toStdString(), separator_);
  if (rate.Fault != TFullNumber::None || rate.Value != std::floor(rate.Value) || rate.Value < 1 ||
      rate.Value > MaxFramesPerSecond)
    return 0;
  return static_cast<int>(rate.Value);
}

std::variant<TVideoPlan, TFieldError> TVideoDialog::Planned() const {
  const QString spanName = TForm1::tr("Время прогона");
  const TFullNumber span = ReadFullQuantity(Span->text().toStdString(), TQuantity::Time, separator_);
  const TFullNumber perSecond = ReadFullQuantity(PerSecond->text().toStdString(), TQuantity::Time, separator_);
  // A field that does not read passes 0, the same as a typed zero, so PlanVideo judges both alike.
  const auto planned = PlanVideo({span.Fault == TFullNumber::None ? span.Value : 0, Rate(),
                                  perSecond.Fault == TFullNumber::None ? perSecond.Value : 0, dt_});
  if (const auto* plan = std::get_if<TVideoPlan>(&planned)) {
    // Frame size is checked only once the numbers plan, so a bad span or rate is reported before a
    // small view.
    if (FrameSize().width() < 2 || FrameSize().height() < 2)
      return TFieldError(TForm1::tr("Вид слишком мал для кадра: растяните окно или выберите другой размер."), Size);
    // For example, 60 frames a second with a ".gif" file is refused on FrameRate; the same rate
    // for an .mp4 passes.
    if (Gif() && Rate() > MaxGifRate)
      return TFieldError(TForm1::tr("Кадров в секунду: у GIF не больше %1, а не %2.").arg(MaxGifRate).arg(Rate()),
                         FrameRate);
    const TVideoKind kind = Gif() ? TVideoKind::Gif : TVideoKind::Mp4;
    // The sides are adjusted for the kind, and these adjusted sides are the ones measured for
    // memory and shown in the plan.
    const int width = VideoSide(kind, FrameSize().width()), height = VideoSide(kind, FrameSize().height());
    if (const auto lack = FilmMemoryShort(FilmMemory(kind, width, height, FilmEncoderThreads()), memoryRoom_)) {
      // Bytes become gigabytes with one decimal: 3 200 000 000 is written as 3.2.
      const QString need = QString::fromStdString(ReadableNumber(double(lack->Need) / 1e9, 'f', 1, InterfaceNumbers())),
                    room = QString::fromStdString(ReadableNumber(double(lack->Room) / 1e9, 'f', 1, InterfaceNumbers()));
      return TFieldError(
          lack->AddressSpace
              ? TForm1::tr("Кадру %1×%2 нужно около %3 ГБ адресного пространства, а предел программы оставляет %4 ГБ: "
                           "выберите размер меньше.")
                    .arg(width)
                    .arg(height)
                    .arg(need, room)
              : TForm1::tr("Кадру %1×%2 нужно около %3 ГБ памяти, а свободно %4 ГБ: выберите размер меньше.")
                    .arg(width)
                    .arg(height)
                    .arg(need, room),
          Size);
    }
    return *plan;
  }
  // Any other result of PlanVideo is a TVideoFault naming what went wrong.
  switch (std::get<TVideoFault>(planned)) {
    case TVideoFault::NoStep:
      // No field is attached, since the step is set by the slider outside this dialog.
      return TFieldError(TForm1::tr("Сначала выберите шаг ползунком: при нуле прогон стоит."), nullptr);
    case TVideoFault::BadSpan:
      return TFieldError(TimeRefusal(spanName, Span->text()), Span);
    case TVideoFault::BadRate:
      return TFieldError(TForm1::tr("Кадров в секунду: нужно целое число от 1 до %1, а не «%2».")
                             .arg(MaxFramesPerSecond)
                             .arg(FrameRate->text()),
                         FrameRate);
    case TVideoFault::BadPerSecond:
      return TFieldError(TimeRefusal(TForm1::tr("Времени прогона в секунде фильма"), PerSecond->text()), PerSecond);
    case TVideoFault::TooManyFrames:
      return TFieldError(TForm1::tr("Кадров вышло бы больше %1 (час фильма): увеличьте время прогона в секунде фильма.")
                             .arg(Readable(MaxFrames)),
                         PerSecond);
    case TVideoFault::TooManySteps:
      return TFieldError(TForm1::tr("Между кадрами вышло бы больше %1 шагов: увеличьте шаг ползунком или уменьшите "
                                    "время прогона в секунде фильма.")
                             .arg(Readable(MaxStepsPerFrame)),
                         PerSecond);
  }
  // Reached only by a fault value none of the cases names.
  return TFieldError(QString(), nullptr);
}

void TVideoDialog::ShowPlan() {
  const std::variant<TVideoPlan, TFieldError> planned = Planned();
  const auto* plan = std::get_if<TVideoPlan>(&planned);
  if (!plan) {
    // The refusal's text stands in place of the plan, so the reason shows while typing.
    PlanText->setText(QString::fromStdString(std::get<TFieldError>(planned).what()));
    return;
  }
  const TVideoKind kind = Gif() ? TVideoKind::Gif : TVideoKind::Mp4;
  const QSize size(VideoSide(kind, FrameSize().width()), VideoSide(kind, FrameSize().height()));
  PlanText->setText(
      TForm1::tr("%1, %2×%3: кадров %4 (%5 с фильма), между кадрами %6 шаг. по %7 с, всего шагов %8.")
          .arg(Gif() ? QStringLiteral("GIF") : QStringLiteral("MP4"))
          .arg(size.width())
          .arg(size.height())
          .arg(Readable(plan->Frames))
          .arg(QString::fromStdString(ReadableNumber(double(plan->Frames) / Rate(), 'g', 3, InterfaceNumbers())))
          .arg(Readable(plan->StepsPerFrame))
          .arg(QString::fromStdString(ReadableNumber(dt_, 'g', 6, InterfaceNumbers())))
          .arg(Readable(plan->Steps())));
}

// Any unrecognised choice falls back to the view's size.
QSize TVideoDialog::FrameSize() const {
  const QString size = Size->currentData().toString();
  if (size == "1280x720") return {1280, 720};
  if (size == "1920x1080") return {1920, 1080};
  return viewSize_;
}

void TVideoDialog::SetMemoryRoom(const TMemoryRoom& room) {
  // The plan is redrawn at once, so a new room can refuse or allow the current size.
  memoryRoom_ = room;
  ShowPlan();
}

// The file name is trimmed and compared ignoring case: "film.GIF" counts as a GIF.
bool TVideoDialog::Gif() const { return File->text().trimmed().endsWith(".gif", Qt::CaseInsensitive); }

QString TVideoDialog::Path() const {
  const QString path = File->text().trimmed();
  // "a.gif" and "a.mp4" stay as typed; "a" becomes "a.mp4", and "a.avi" becomes "a.avi.mp4".
  if (path.endsWith(".gif", Qt::CaseInsensitive) || path.endsWith(".mp4", Qt::CaseInsensitive)) return path;
  return path + ".mp4";
}

TVideoEntry TVideoDialog::Entry() const {
  // The per-second text is saved empty while it follows the span, so the next opening derives it
  // from the span again.
  return {File->text(), Span->text(), FrameRate->text(), Size->currentData().toString(),
          perSecondFollows_ ? QString() : PerSecond->text()};
}

}  // namespace sferion
