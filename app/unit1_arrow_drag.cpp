// The head of the picked body's velocity arrow, taken with the mouse while the run stands,
// sets the body's velocity: the head follows the mouse across the screen at its depth, and
// the arrow's new length and direction, at the scale the readout states, are the velocity in
// the view's frame. With Shift the head moves in the plane through it parallel to the body's
// orbit about its primary instead, so that the orbit keeps its plane; the plane it moves in is
// drawn faintly while the drag lasts. The change is a step of the table's history, committed
// as a Ctrl+drag's is (unit1_place.cpp); a press anywhere else, or while the run goes, is the
// view's as always.
#include <QAction>
#include <QMouseEvent>
#include <cmath>
#include <utility>

#include "app/application.h"
#include "app/error_report.h"
#include "app/table_history.h"
#include "app/unit1.h"
#include "app/view_overlay.h"
#include "data/body_table.h"
#include "view/arrow_dragging.h"
#include "view/drawing_surface.h"
#include "view/reference_frame.h"

using namespace sferion;

namespace {

constexpr int ClickSlop = 3;  // as the view's clicks and drags have it

}  // namespace

std::optional<TVector3> TForm1::ArrowDragChange(const QPoint& to, QString* speedText) const {
  if (!arrowTaken_ || (to - arrowTaken_->From).manhattanLength() <= ClickSlop) return std::nullopt;
  const qreal ratio = Panel4->devicePixelRatioF();
  const QPointF from = QPointF(arrowTaken_->From) * ratio, at = QPointF(to) * ratio;
  const std::optional<TVector3> change = DraggedArrowChange(
      arrowTaken_->Plane, arrowTaken_->Scale, {from.x(), from.y()}, {at.x(), at.y()}, session_.Observer(), Projection);
  if (change && speedText) {
    const TVector3& v = arrowTaken_->Velocity;
    const long double speed = std::hypot(v.X + change->X, v.Y + change->Y, v.Z + change->Z);
    *speedText = tr("%1 км/с").arg(QString::fromStdString(ReadableNumber(speed / 1000, 'f', 2, InterfaceNumbers())));
  }
  return change;
}

void TForm1::ChangeVelocity(std::size_t index, const TVector3& inFrame) {
  if (index >= session_.Bodies().size()) return;
  const TVector3 change = ChangeInFrame(session_.Bodies(), session_.Frame(), index, inFrame);
  TAstrel changed = session_.Bodies()[index];
  changed.V.X = static_cast<float>(changed.V.X + change.X);
  changed.V.Y = static_cast<float>(changed.V.Y + change.Y);
  changed.V.Z = static_cast<float>(changed.V.Z + change.Z);
  CommitViewEdit([&] {
    TableState state = Table.State();
    state.Rows[index] = FilledRow(changed, DecimalSeparator());
    Table.Replace(QT_TR_NOOP("изменение скорости"), std::move(state));
  });
}

bool TForm1::FilterArrowDrag(QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      const std::optional<std::size_t> picked = session_.Selected();
      // Ctrl takes a body; a plain press takes the head, and Shift with it holds the head in
      // the plane of the body's orbit (a Shift+drag from anywhere else pans).
      if (mouse->button() != Qt::LeftButton || (mouse->modifiers() & Qt::ControlModifier) ||
          !ArrowsAction->isChecked() || placing_ || !picked || !ViewEditable())
        return false;
      const TArrows arrows = ArrowsNow();
      const std::optional<TArrow> arrow = ArrowOf(arrows, *picked);
      const qreal ratio = Panel4->devicePixelRatioF();
      const QPointF at = mouse->position() * ratio;
      if (!arrow || !OnArrowHead(*arrow, at.x(), at.y(), session_.Observer(), Projection, ArrowGripTolerance * ratio))
        return false;
      const TAstrel& body = session_.Shown()[*picked];
      const TVector3 frameVelocity = FrameMotion(session_.Bodies(), session_.Frame()).Velocity;
      arrowTaken_ =
          TArrowTaken{*arrow, arrows.Scale,
                      TVector3{body.V.X - frameVelocity.X, body.V.Y - frameVelocity.Y, body.V.Z - frameVelocity.Z},
                      mouse->position().toPoint(),
                      EditPlane(session_.Shown(), *picked, {arrow->Tip.X, arrow->Tip.Y, arrow->Tip.Z},
                                session_.Observer(), (mouse->modifiers() & Qt::ShiftModifier) != 0)};
      return true;
    }
    case QEvent::MouseMove: {
      if (!arrowTaken_) return false;
      const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
      if (!arrowTaken_->Dragged && (at - arrowTaken_->From).manhattanLength() > ClickSlop) {
        arrowTaken_->Dragged = true;
        Panel4->update();  // the plane the head moves in
      }
      TViewOverlay::ArrowDrag shown;
      if (const std::optional<TVector3> change = ArrowDragChange(at, &shown.Speed)) {
        const qreal ratio = Panel4->devicePixelRatioF();
        const TArrow& arrow = arrowTaken_->Arrow;
        const double scale = arrowTaken_->Scale;
        const std::optional<std::array<double, 2>> tail = PointOnScreen(arrow.Tail, session_.Observer(), Projection);
        // Held in the orbit's plane the head goes where the plane meets the line of sight, no
        // longer under the pointer's own shift.
        const std::optional<std::array<double, 2>> tip =
            arrowTaken_->Plane.Orbital
                ? PointOnScreen(T3DPoint{float(arrow.Tip.X + change->X * scale), float(arrow.Tip.Y + change->Y * scale),
                                         float(arrow.Tip.Z + change->Z * scale)},
                                session_.Observer(), Projection)
                : PointOnScreen(arrow.Tip, session_.Observer(), Projection);
        if (tail && tip) {
          shown.From = QPointF((*tail)[0], (*tail)[1]) / ratio;
          shown.To = QPointF((*tip)[0], (*tip)[1]) / ratio;
          if (!arrowTaken_->Plane.Orbital) shown.To += QPointF(at - arrowTaken_->From);
          Overlay->SetArrowDrag(shown);
          Overlay->SetEditNote(TViewOverlay::EditNote{shown.To, EditPlaneNote(arrowTaken_->Plane)});
          return true;
        }
      }
      Overlay->SetArrowDrag(std::nullopt);
      Overlay->SetEditNote(std::nullopt);
      return true;
    }
    case QEvent::MouseButtonRelease: {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      if (!arrowTaken_ || mouse->button() != Qt::LeftButton) return arrowTaken_.has_value();
      const std::optional<TVector3> change = ArrowDragChange(mouse->position().toPoint(), nullptr);
      const std::size_t body = std::exchange(arrowTaken_, std::nullopt)->Arrow.Body;
      Overlay->SetArrowDrag(std::nullopt);
      Overlay->SetEditNote(std::nullopt);
      Panel4->update();  // without the plane
      if (change) ReportErrors([&] { ChangeVelocity(body, *change); });
      return true;
    }
    default:
      return false;
  }
}
