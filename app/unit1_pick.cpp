// Picking a body in the view and following it: a click on a body rings it and opens its
// details, refreshed with the readout; a click on the sky or Esc lets it go; a double click
// on a body, or F with one picked, makes it the frame the view is drawn about, centred.
#include <QAction>
#include <QGuiApplication>
#include <QScreen>
#include <cmath>

#include "app/application.h"
#include "app/body_details_window.h"
#include "app/unit1.h"
#include "app/view_overlay.h"
#include "data/body_details_text.h"
#include "view/body_picking.h"
#include "view/camera.h"
#include "view/drawing_surface.h"

using namespace sferion;

namespace {

// The ring stands this far out from the disc, as far as a click still picks it.
constexpr double RingGap = PickTolerance;
constexpr double LeastRingRadius = 6;

}  // namespace

void TForm1::BuildPickControls() {
  Details = new TBodyDetailsWindow(this, font());
  Details->OnDismissed = [this] { PickBody(std::nullopt); };
  FollowAction = AddViewAction(Qt::Key_F, &TForm1::FollowPicked);
  UnpickAction = AddViewAction(Qt::Key_Escape, nullptr);
  connect(UnpickAction, &QAction::triggered, this, [this] {
    // Esc leaves placing bodies first; the body picked stays, for its plane.
    if (placing_)
      StopPlacing();
    else
      PickBody(std::nullopt);
  });
  FollowAction->setEnabled(false);
  UnpickAction->setEnabled(false);
}

std::optional<QPointF> TForm1::BodyOnScreen(std::size_t index) const {
  const TAstrels& shown = session_.Shown();
  if (index >= shown.size()) return std::nullopt;
  const auto centres = ProjectedCentres(shown, session_.Observer(), Projection);
  if (!centres[index]) return std::nullopt;
  const qreal ratio = Panel4->devicePixelRatioF();
  return QPointF((*centres[index])[0] / ratio, (*centres[index])[1] / ratio);
}

std::optional<std::size_t> TForm1::BodyAt(const QPointF& at) {
  const qreal ratio = Panel4->devicePixelRatioF();
  const auto discs = ScreenDiscs(session_.Shown(), session_.Observer(), Projection, DrawnRadiiNow());
  return sferion::PickBody(discs, at.x() * ratio, at.y() * ratio, PickTolerance * ratio);
}

void TForm1::PickBody(std::optional<std::size_t> index) {
  session_.Select(index);
  Overlay->SetRing(PickedRing());
  RefreshDetails();
}

void TForm1::FollowPicked() {
  if (session_.Selected()) FollowBody(*session_.Selected());
}

void TForm1::FollowBody(std::size_t index) {
  if (index >= session_.Bodies().size()) return;
  session_.SetFrame(TFrame{TFrame::Body, index});
  // The body stands at the frame's origin: straight ahead of an observer on the z axis, at
  // the distance it had, or where showing all would put it when the origin is behind it.
  TObserver centred = session_.Observer();
  if (!(centred.Z > 0))
    centred = ShowingAll(session_.Shown(), centred, double(Panel4->width()) / std::max(Panel4->height(), 1));
  centred.X = centred.Y = 0;
  ApplyCamera(centred);  // the ring follows with the view
}

std::optional<TViewOverlay::Ring> TForm1::PickedRing() {
  const std::optional<std::size_t> picked = session_.Selected();
  if (!picked) return std::nullopt;
  const auto discs = ScreenDiscs(session_.Shown(), session_.Observer(), Projection, DrawnRadiiNow());
  if (*picked >= discs.size() || !discs[*picked]) return std::nullopt;
  const qreal ratio = Panel4->devicePixelRatioF();
  const TScreenDisc& disc = *discs[*picked];
  return TViewOverlay::Ring{QPointF(disc.X / ratio, disc.Y / ratio),
                            std::max(disc.Radius / ratio + RingGap, LeastRingRadius)};
}

void TForm1::RefreshDetails() {
  if (!Details) return;  // the readout is refreshed while the window is still being built
  const std::optional<TBodyDetails> details = session_.SelectedDetails();
  FollowAction->setEnabled(details.has_value());
  UnpickAction->setEnabled(details.has_value() || placing_);
  if (!details) {
    Details->hide();
    return;
  }
  TDetailsWords words;
  auto text = [](const QString& translated) { return translated.toStdString(); };
  words.Mass = text(tr("Масса"));
  words.Radius = text(tr("Радиус"));
  words.Position = text(tr("Положение x, y, z"));
  words.Speed = text(tr("Скорость"));
  words.Primary = text(tr("Главное тело"));
  words.FromPrimary = text(tr("Расстояние до него"));
  words.SpeedFromPrimary = text(tr("Скорость относительно него"));
  words.Orbit = text(tr("Орбита"));
  words.SemiMajorAxis = text(tr("Большая полуось a"));
  words.Eccentricity = text(tr("Эксцентриситет e"));
  words.Inclination = text(tr("Наклонение i"));
  words.Period = text(tr("Период"));
  words.Nearest = text(tr("Ближайшее тело"));
  words.NotClosed = text(tr("не замкнута"));
  words.Unbound = text(tr("%1 (не связано с ним)"));
  words.NearestAt = text(tr("%1, %2"));
  words.None = text(tr("нет"));
  words.Kilogram = text(tr("кг"));
  words.Metre = text(tr("м"));
  words.Kilometre = text(tr("км"));
  words.AstronomicalUnit = text(tr("а.е."));
  words.MetrePerSecond = text(tr("м/с"));
  words.KilometrePerSecond = text(tr("км/с"));
  words.Second = text(tr("с"));
  words.Hour = text(tr("ч"));
  words.Day = text(tr("сут"));
  words.Year = text(tr("год|года|лет"));
  const std::vector<std::string>& names = session_.Names();
  const QString name = details->Index < names.size() ? QString::fromStdString(names[details->Index])
                                                     : QString::number(details->Index + 1);
  Details->SetRows(tr("Сведения о теле: %1").arg(name), DetailsRows(*details, names, InterfaceNumbers(), words));
  if (!Details->isHidden()) return;
  if (!detailsPlaced_) {
    // The first time over the view's top right corner, clear of the readout in its top left;
    // after that where the user left it.
    const QPoint corner = Panel4->mapToGlobal(QPoint(Panel4->width(), 0));
    Details->move(corner + QPoint(-Details->width() - 8, 8));
    detailsPlaced_ = true;
  }
  Details->show();
}
