// "Записать видео…": where the film goes (an .mp4 or a .gif, by the file's ending), the
// simulated span to record, the frame rate, the frame size, and the simulated time a second
// of film shows; the frames and the steps between them that these make are shown as they
// are typed.
#pragma once

#include <QSize>
#include <QString>
#include <functional>
#include <optional>

#include "app/fields_dialog.h"
#include "data/memory_room.h"
#include "data/video_plan.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace sferion {

// What the dialog was last left with, as texts, for the next opening (and the settings).
struct TVideoEntry {
  QString File;
  QString Span;
  QString Rate = QStringLiteral("30");
  QString Size = QStringLiteral("view");  // "view", "1280x720" or "1920x1080"
  QString PerSecond;                      // empty: a tenth of the span
};

class TVideoDialog : public TFieldsDialog {
  Q_OBJECT

 public:
  using TFileChooser = std::function<std::optional<QString>(const QString& lastFile)>;
  using TDurationText = std::function<QString(long double seconds)>;

  // `viewSize` the view's size in pixels, `dt` the slider's step; `duration` writes a time as
  // the readout does, in units the span field reads back.
  TVideoDialog(QWidget* parent, const TVideoEntry& entry, QSize viewSize, float dt, TFileChooser chooseFile,
               TDurationText duration, std::string separator);

  TVideoEntry Entry() const;
  QSize FrameSize() const;  // in pixels, as chosen (an MP4 drops an odd last column or row)
  bool Gif() const;         // by the file's ending
  QString Path() const;     // the file, with ".mp4" added when it ends in neither
  const TVideoPlan& Plan() const { return plan_; }
  int Rate() const;
  // The memory a film may take, read from the system when the dialog opens; a film that
  // needs more is refused, naming its size.
  void SetMemoryRoom(const TMemoryRoom& room);

  QLineEdit* File;
  QPushButton* ChooseFile;
  QLineEdit* Span;
  QLineEdit* FrameRate;
  QComboBox* Size;
  QLineEdit* PerSecond;
  QLabel* PlanText;

 private:
  // The plan of what is typed now, or the refusal with the field to mend.
  std::variant<TVideoPlan, TFieldError> Planned() const;
  void ShowPlan();
  void FollowSpan();
  // Whether the film may be written where it is to go: asked when a file is there.
  bool MayReplace();

  QSize viewSize_;
  float dt_;
  TDurationText duration_;
  std::string separator_;
  bool perSecondFollows_ = true;  // the time per second of film follows the span until typed
  TVideoPlan plan_;
  TMemoryRoom memoryRoom_ = MemoryRoom();
};

}  // namespace sferion
