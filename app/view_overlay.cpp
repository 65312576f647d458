#include "app/view_overlay.h"

#include <QEvent>
#include <QPainter>
#include <algorithm>
#include <array>
#include <cmath>

#include "model/bodies.h"
#include "view/label_placement.h"

namespace sferion {

namespace {

constexpr QPointF ReadoutAt(8, 6);  // the first line's top left
constexpr double PanelMargin = 4;
// Dark enough that the readout reads over a sphere passing behind it, light enough that
// the sphere still shows through.
const QColor PanelColour(20, 24, 32, 170);
const QColor OutlineColour(0, 0, 0);
const QColor LabelColour(230, 230, 230), ReadoutColour(210, 230, 210), WarningColour(255, 70, 70);
const QColor AmberColour(255, 190, 60);
// A name's line to its body: the name's colour, dimmed, so that it reads as a pointer rather
// than as a trail or an orbit.
const QColor LeaderColour = LabelColour.darker(170);
// The readout's line that shows the energy error, coloured by its level.
constexpr int EnergyLine = 2;
const QColor HintColour(200, 210, 225);
const QColor RingColour(255, 215, 80);

const std::array<QPointF, 8> OutlineOffsets{{{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}}};

// Text with a dark outline all round it, which reads on the black sky and on a lit sphere
// of any colour alike.
void WriteOutlined(QPainter& painter, const QPointF& at, const QString& text, const QColor& colour) {
  painter.setPen(OutlineColour);
  for (const QPointF offset : OutlineOffsets) painter.drawText(at + offset, text);
  painter.setPen(colour);
  painter.drawText(at, text);
}

// The same from a text laid out once, nine times a frame, from the top of its line: the
// glyphs land where drawText puts them at that top plus the ascent, to the pixel.
void WriteOutlined(QPainter& painter, const QPointF& top, const QStaticText& text, const QColor& colour) {
  painter.setPen(OutlineColour);
  for (const QPointF offset : OutlineOffsets) painter.drawStaticText(top + offset, text);
  painter.setPen(colour);
  painter.drawStaticText(top, text);
}

// A line of printable characters lays out alike either way; a control character (a name
// read from a file may hold one) is left to drawText.
bool Printable(const QString& text) {
  return std::all_of(text.begin(), text.end(), [](QChar c) { return c.isPrint(); });
}

// `text` in lines no wider than `width`, broken at spaces, and inside a word only where the
// word alone is wider: a warning in a narrow view keeps its remedy at its end.
QStringList Wrapped(const QString& text, double width, const QFontMetricsF& metrics) {
  if (metrics.horizontalAdvance(text) <= width) return {text};
  QStringList lines;
  QString line;
  for (const QString& word : text.split(' ')) {
    const QString longer = line.isEmpty() ? word : line + ' ' + word;
    if (line.isEmpty() || metrics.horizontalAdvance(longer) <= width) {
      line = longer;
    } else {
      lines << line;
      line = word;
    }
    // A word wider than the line on its own is cut where it reaches the edge.
    while (metrics.horizontalAdvance(line) > width && line.size() > 1) {
      qsizetype fits = 1;
      while (fits < line.size() && metrics.horizontalAdvance(line.left(fits + 1)) <= width) ++fits;
      lines << line.left(fits);
      line = line.mid(fits);
    }
  }
  if (!line.isEmpty()) lines << line;
  return lines;
}

// An arrow from `from` to `to` with the painter's pen: a shaft and two barbs at the head.
void DrawArrow(QPainter& painter, const QPointF& from, const QPointF& to) {
  const QLineF shaft(from, to);
  if (shaft.length() <= 1) return;
  painter.drawLine(shaft);
  painter.drawLine(QLineF::fromPolar(10, shaft.angle() + 150).translated(shaft.p2()));
  painter.drawLine(QLineF::fromPolar(10, shaft.angle() - 150).translated(shaft.p2()));
}

// Text outlined so that it reads over a lit sphere, its baseline starting at `textAt`.
void WriteMark(QPainter& painter, const QPointF& textAt, const QString& text) {
  if (text.isEmpty()) return;
  painter.setPen(QPen(OutlineColour, 1));
  for (const QPointF& shift : {QPointF(-1, 0), QPointF(1, 0), QPointF(0, -1), QPointF(0, 1)})
    painter.drawText(textAt + shift, text);
  painter.setPen(QPen(RingColour, 1));
  painter.drawText(textAt, text);
}

// A speed above and right of an arrow's head.
void WriteSpeed(QPainter& painter, const QPointF& head, const QString& speed) {
  WriteMark(painter, head + QPointF(8, -8), speed);
}

}  // namespace

TViewOverlay::TViewOverlay(QWidget* view) : QWidget(view) {
  setObjectName("ViewOverlay");
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_NoSystemBackground);
  setFocusPolicy(Qt::NoFocus);
  setGeometry(view->rect());
  view->installEventFilter(this);  // to follow the view's size
}

bool TViewOverlay::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parent() && event->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
  return false;
}

void TViewOverlay::SetReadout(const QStringList& lines, const QString& warning, const std::vector<Alert>& alerts,
                              int energyLevel) {
  if (lines == lines_ && warning == warning_ && alerts == alerts_ && energyLevel == energyLevel_) return;
  const QRectF panelBefore = ReadoutPanel();
  const std::vector<std::pair<QRectF, QString>> namesBefore =
      labels_.empty() ? std::vector<std::pair<QRectF, QString>>{} : WrittenLabels();
  lines_ = lines;
  warning_ = warning;
  alerts_ = alerts;
  energyLevel_ = energyLevel;
  written_.reset();  // the names keep clear of the readout's panel
  if (!labels_.empty() && WrittenLabels() != namesBefore) return update();
  // Only the panel changed, four times a second: its area before and after, with the
  // pixels its rounded edge touches, rather than the whole view.
  update((panelBefore | ReadoutPanel()).toAlignedRect().adjusted(-1, -1, 1, 1));
}

bool TViewOverlay::Label::operator==(const Label& other) const {
  // A mass that is no number names the same body as before.
  const auto same = [](double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); };
  return same(At.x(), other.At.x()) && same(At.y(), other.At.y()) && Text == other.Text && same(Radius, other.Radius) &&
         same(Mass, other.Mass);
}

void TViewOverlay::SetLabels(std::vector<Label> labels) {
  if (labels == labels_) return;
  labels_ = std::move(labels);
  written_.reset();
  update();
}

void TViewOverlay::SetHint(const QString& hint) {
  if (hint == hint_) return;
  hint_ = hint;
  update();
}

QRect TViewOverlay::RingArea() const {
  if (!ring_) return {};
  const double reach = ring_->Radius + 3;
  return QRectF(ring_->At - QPointF(reach, reach), QSizeF(2 * reach, 2 * reach)).toAlignedRect();
}

void TViewOverlay::SetRing(const std::optional<Ring>& ring) {
  if (ring == ring_) return;
  const QRect before = RingArea();
  ring_ = ring;
  // A ring that follows a moving body repaints the little it covers, not the view.
  update(before | RingArea());
}

void TViewOverlay::SetPlacing(const std::optional<Placing>& placing) {
  if (placing == placing_) return;
  placing_ = placing;
  update();
}

void TViewOverlay::SetArrowDrag(const std::optional<ArrowDrag>& drag) {
  if (drag == arrowDrag_) return;
  arrowDrag_ = drag;
  update();
}

void TViewOverlay::SetEditNote(const std::optional<EditNote>& note) {
  if (note == editNote_) return;
  editNote_ = note;
  update();
}

std::vector<std::pair<QString, QColor>> TViewOverlay::PanelLines() const {
  std::vector<std::pair<QString, QColor>> shown;
  for (int k = 0; k < lines_.size(); ++k) {
    const bool energy = k == EnergyLine && energyLevel_ > 0;
    shown.emplace_back(lines_[k], !energy ? ReadoutColour : energyLevel_ > 1 ? WarningColour : AmberColour);
  }
  // The warning and the alerts are sentences that end in what to do: wrapped to the view's
  // width rather than cut at its edge.
  const QFontMetricsF metrics(font());
  const double room = std::max(width() - 2 * ReadoutAt.x(), 1.0);
  if (!warning_.isEmpty())
    for (const QString& line : Wrapped(warning_, room, metrics)) shown.emplace_back(line, WarningColour);
  for (const Alert& alert : alerts_)
    for (const QString& line : Wrapped(alert.Text, room, metrics))
      shown.emplace_back(line, alert.Red ? WarningColour : AmberColour);
  return shown;
}

QRectF TViewOverlay::ReadoutPanel() const {
  const std::vector<std::pair<QString, QColor>> shown = PanelLines();
  if (shown.empty()) return {};
  const QFontMetricsF metrics(font());
  double width = 0;
  for (const auto& [line, colour] : shown) width = std::max(width, metrics.horizontalAdvance(line));
  return QRectF(ReadoutAt, QSizeF(width, double(shown.size()) * metrics.height()))
      .adjusted(-PanelMargin, -PanelMargin, PanelMargin, PanelMargin);
}

void TViewOverlay::resizeEvent(QResizeEvent* event) {
  written_.reset();
  QWidget::resizeEvent(event);
}

void TViewOverlay::changeEvent(QEvent* event) {
  if (event->type() == QEvent::FontChange) {
    written_.reset();
    laidOut_.clear();
  }
  QWidget::changeEvent(event);
}

const TViewOverlay::TLaidOut& TViewOverlay::LaidOut(const QString& text) const {
  if (const auto laid = laidOut_.constFind(text); laid != laidOut_.constEnd()) return *laid;
  // The names of sets gone by are let go once they are more than two sets' worth.
  if (laidOut_.size() > qsizetype(2 * MaxBodies)) laidOut_.clear();
  TLaidOut& laid = laidOut_[text];
  laid.Width = QFontMetricsF(font()).horizontalAdvance(text);
  laid.Text.setText(text);
  laid.Text.setTextFormat(Qt::PlainText);
  laid.Text.prepare(QTransform(), font());
  return laid;
}

const std::vector<std::pair<QRectF, QString>>& TViewOverlay::WrittenLabels() const {
  if (written_) return *written_;
  const QFontMetricsF metrics(font());
  std::vector<TLabelRequest> requests;
  for (const Label& label : labels_)
    // One pixel more on every side for the outline.
    requests.push_back(
        {label.At.x(), label.At.y(), label.Radius, label.Mass, LaidOut(label.Text).Width + 2, metrics.height() + 2});
  std::vector<TBox> taken;
  if (const QRectF panel = ReadoutPanel(); !panel.isEmpty())
    taken.push_back({panel.left(), panel.top(), panel.width(), panel.height()});
  const std::vector<std::optional<TBox>> boxes =
      PlaceLabels(requests, {0, 0, double(width()), double(height())}, taken);
  std::vector<std::pair<QRectF, QString>>& written = written_.emplace();
  leaders_.clear();
  for (std::size_t k = 0; k < boxes.size(); ++k)
    if (const std::optional<TBox>& box = boxes[k]) {
      written.emplace_back(QRectF(box->Left, box->Top, box->Width, box->Height), labels_[k].Text);
      if (const std::optional<TLeaderLine> line = LeaderLine(requests[k], *box))
        leaders_.emplace_back(line->X1, line->Y1, line->X2, line->Y2);
    }
  return written;
}

const std::vector<QLineF>& TViewOverlay::LeaderLines() const {
  WrittenLabels();
  return leaders_;
}

void TViewOverlay::Draw(QPainter& painter, int layers) const {
  painter.save();
  painter.setFont(font());
  const QFontMetricsF metrics(font());
  if (layers & NameLayer) {
    // Under the names, so that a line that crosses another name does not cut it.
    painter.setPen(QPen(LeaderColour, 1));
    for (const QLineF& line : LeaderLines()) painter.drawLine(line);
  }
  if (layers & NameLayer)
    for (const auto& [box, text] : WrittenLabels()) {
      if (Printable(text))
        WriteOutlined(painter, box.topLeft() + QPointF(1, 1), LaidOut(text).Text, LabelColour);
      else
        WriteOutlined(painter, box.topLeft() + QPointF(1, 1 + metrics.ascent()), text, LabelColour);
    }
  if ((layers & RingLayer) && ring_) {
    // A dark band under the light one, so that the ring shows on a lit sphere as on the sky.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(OutlineColour, 3.5));
    painter.drawEllipse(ring_->At, ring_->Radius, ring_->Radius);
    painter.setPen(QPen(RingColour, 1.5));
    painter.drawEllipse(ring_->At, ring_->Radius, ring_->Radius);
    painter.setRenderHint(QPainter::Antialiasing, false);
  }
  if ((layers & RingLayer) && placing_) {
    // A cross in a circle where the body would go; an arrow along its velocity while dragged.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    const QPointF at = placing_->Marker;
    constexpr double Reach = 7;
    for (const auto& [colour, width] : {std::pair{OutlineColour, 3.5}, std::pair{RingColour, 1.5}}) {
      painter.setPen(QPen(colour, width));
      painter.drawEllipse(at, Reach, Reach);
      painter.drawLine(at - QPointF(Reach + 4, 0), at + QPointF(Reach + 4, 0));
      painter.drawLine(at - QPointF(0, Reach + 4), at + QPointF(0, Reach + 4));
      if (placing_->ArrowTo) DrawArrow(painter, at, *placing_->ArrowTo);
    }
    if (placing_->ArrowTo) WriteSpeed(painter, *placing_->ArrowTo, placing_->Speed);
    painter.setRenderHint(QPainter::Antialiasing, false);
  }
  if ((layers & RingLayer) && arrowDrag_) {
    painter.setRenderHint(QPainter::Antialiasing);
    for (const auto& [colour, width] : {std::pair{OutlineColour, 3.5}, std::pair{RingColour, 1.5}}) {
      painter.setPen(QPen(colour, width));
      DrawArrow(painter, arrowDrag_->From, arrowDrag_->To);
    }
    WriteSpeed(painter, arrowDrag_->To, arrowDrag_->Speed);
    painter.setRenderHint(QPainter::Antialiasing, false);
  }
  if ((layers & RingLayer) && editNote_) {
    // Below and right of the pointer or the head, clear of the speed above it.
    WriteMark(painter, editNote_->At + QPointF(8, 8 + metrics.ascent()), editNote_->Text);
  }
  if (layers & ReadoutLayer) {
    if (const QRectF panel = ReadoutPanel(); !panel.isEmpty()) {
      painter.setRenderHint(QPainter::Antialiasing);
      painter.setPen(Qt::NoPen);
      painter.setBrush(PanelColour);
      painter.drawRoundedRect(panel, PanelMargin, PanelMargin);
    }
    QPointF at = ReadoutAt + QPointF(0, metrics.ascent());
    for (const auto& [line, colour] : PanelLines()) {
      painter.setPen(colour);
      painter.drawText(at, line);
      at.ry() += metrics.height();
    }
  }
  if ((layers & HintLayer) && !hint_.isEmpty()) {
    const QStringList lines = hint_.split('\n');
    double textWidth = 0;
    for (const QString& line : lines) textWidth = std::max(textWidth, metrics.horizontalAdvance(line));
    const QSizeF size(textWidth, lines.size() * metrics.height());
    const QRectF text(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), size);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(PanelColour);
    const double margin = 3 * PanelMargin;
    painter.drawRoundedRect(text.adjusted(-margin, -margin, margin, margin), PanelMargin, PanelMargin);
    painter.setPen(HintColour);
    QPointF at = text.topLeft() + QPointF(0, metrics.ascent());
    for (const QString& line : lines) {
      painter.drawText(at + QPointF((textWidth - metrics.horizontalAdvance(line)) / 2, 0), line);
      at.ry() += metrics.height();
    }
  }
  painter.restore();
}

void TViewOverlay::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  Draw(painter, AllLayers);
}

std::vector<TViewOverlay::Label> BodyLabels(const TAstrels& shown, const TObserver& observer,
                                            const ViewProjection& projection, const std::vector<double>& radii,
                                            const std::vector<std::string>& names, double ratio) {
  std::vector<TViewOverlay::Label> labels;
  const auto centres = ProjectedCentres(shown, observer, projection);
  for (std::size_t k = 0; k < shown.size() && k < names.size(); ++k) {
    if (!centres[k]) continue;
    // The disc as drawn, so that a name goes beside it rather than over it.
    const double radius = std::fabs(k < radii.size() ? radii[k] : double(shown[k].R)) *
                          PixelsPerMetre(EyeDepth(shown[k].P, observer), projection) / ratio;
    labels.push_back({QPointF((*centres[k])[0] / ratio, (*centres[k])[1] / ratio), QString::fromStdString(names[k]),
                      std::isfinite(radius) ? radius : 0, shown[k].M});
  }
  return labels;
}

QFont DesignedFont() {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(11);
  return font;
}

}  // namespace sferion
