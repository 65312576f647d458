// Editing the set in the view while the run stands: a picked body dragged with Ctrl moves
// across the screen at its depth (with Shift too, in its orbital plane; the plane shown
// faintly while the drag lasts), and "Добавить тело" (N) places new bodies with the mouse
// until Esc. Each edit is a step of the body table's history, committed as OK commits the
// table (the run, plots and trails start afresh); Ctrl+Z and Ctrl+Y in the view take the
// steps back and do them again, and the table, opened before the run goes on, has them too.
#include <QAction>
#include <QCursor>
#include <QDockWidget>
#include <QMouseEvent>
#include <cmath>
#include <stdexcept>

#include "app/application.h"
#include "app/error_report.h"
#include "app/string_grid.h"
#include "app/table_history.h"
#include "app/unit1.h"
#include "app/view_overlay.h"
#include "data/body_table.h"
#include "model/body_details.h"
#include "model/orbit.h"
#include "model/placed_body.h"
#include "view/arrow_dragging.h"
#include "view/drawing_surface.h"
#include "view/edit_plane.h"
#include "view/reference_frame.h"
#include "view/scene_drawing.h"
#include "view/unprojection.h"

using namespace sferion;

namespace {

constexpr int ClickSlop = 3;  // as the view's clicks and drags have it

TVector3 Extended(const TPoint3& p) { return {p[0], p[1], p[2]}; }

}  // namespace

void TForm1::BuildPlaceControls() {
  PlaceAction = AddViewAction(Qt::Key_N, nullptr);
  connect(PlaceAction, &QAction::triggered, this, [this] { ReportErrors([this] { StartPlacing(); }); });
  ViewUndoAction = AddViewAction(Qt::CTRL | Qt::Key_Z, nullptr);
  connect(ViewUndoAction, &QAction::triggered, this, [this] { ReportErrors([this] { StepViewEdit(false); }); });
  ViewRedoAction = AddViewAction(Qt::CTRL | Qt::Key_Y, nullptr);
  ViewRedoAction->setShortcuts({Qt::CTRL | Qt::Key_Y, Qt::CTRL | Qt::SHIFT | Qt::Key_Z});
  connect(ViewRedoAction, &QAction::triggered, this, [this] { ReportErrors([this] { StepViewEdit(true); }); });
  FollowViewEdits();
}

void TForm1::RetranslatePlaceControls() {
  PlaceAction->setText(tr("Добавить тело"));
  FollowViewEdits();
}

bool TForm1::ViewEditsChained() const {
  return viewEdited_ && session_.StepsTaken() == viewEditSteps_ && !Panel1->isVisible();
}

void TForm1::FollowViewEdits() {
  const bool chained = ViewEditsChained();
  const TTableHistory& history = Table.History();
  ViewUndoAction->setEnabled(chained && history.CanUndo());
  ViewRedoAction->setEnabled(chained && history.CanRedo());
  ViewUndoAction->setText(chained && history.CanUndo() ? tr("Отменить %1").arg(StepActionName(history.UndoWhat()))
                                                       : tr("Отменить"));
  ViewRedoAction->setText(chained && history.CanRedo() ? tr("Повторить %1").arg(StepActionName(history.RedoWhat()))
                                                       : tr("Повторить"));
}

bool TForm1::ViewEditable() const { return !session_.Running() && !Panel1->isVisible(); }

void TForm1::CommitViewEdit(const std::function<void()>& edit) {
  // The table holds the set as it stands (the committed set, or where a paused run has it),
  // and keeps the steps of earlier edits in the view while nothing has moved since.
  if (!ViewEditsChained()) Table.Open(session_.Bodies(), DecimalSeparator());
  edit();
  const std::optional<std::size_t> picked = session_.Selected();
  CommitBodies(Table.Bodies(DecimalSeparator()));
  viewEdited_ = true;
  viewEditSteps_ = session_.StepsTaken();
  PickBody(picked && *picked < session_.Bodies().size() ? picked : std::nullopt);
  FollowViewEdits();
}

void TForm1::StepViewEdit(bool redo) {
  if (!ViewEditsChained()) return;
  CommitViewEdit([this, redo] {
    if (redo)
      Table.Redo();
    else
      Table.Undo();
  });
}

std::optional<TPoint3> TForm1::DraggedInEditPlane(const TEditPlane& plane, const QPoint& from, const QPoint& to) const {
  const qreal ratio = Panel4->devicePixelRatioF();
  return DraggedInPlane(plane, {from.x() * ratio, from.y() * ratio}, {to.x() * ratio, to.y() * ratio},
                        session_.Observer(), Projection);
}

void TForm1::MoveBody(const TMoving& moving, const QPoint& to) {
  if (moving.Body >= session_.Bodies().size()) return;
  const std::optional<TPoint3> by = DraggedInEditPlane(moving.Plane, moving.From, to);
  if (!by) return;
  TAstrel moved = session_.Bodies()[moving.Body];
  moved.P.X = static_cast<float>(moved.P.X + (*by)[0]);
  moved.P.Y = static_cast<float>(moved.P.Y + (*by)[1]);
  moved.P.Z = static_cast<float>(moved.P.Z + (*by)[2]);
  CommitViewEdit([&] {
    TableState state = Table.State();
    state.Rows[moving.Body] = FilledRow(moved, DecimalSeparator());
    Table.Replace(QT_TR_NOOP("перемещение тела"), std::move(state));
  });
}

QString TForm1::EditPlaneNote(const TEditPlane& plane) const {
  if (plane.Orbital) return tr("в плоскости орбиты");
  if (plane.Fallback) return tr("у орбиты нет плоскости (v = 0 или v ∥ r): параллельно экрану");
  return tr("параллельно экрану; с Shift — в плоскости орбиты");
}

void TForm1::DrawEditPlane() {
  std::optional<TEditPlane> plane;
  if (moving_ && moving_->Dragged) plane = moving_->Plane;
  if (arrowTaken_ && arrowTaken_->Dragged) {
    // About the body rather than the tip: the plane through the tip, where the tail's foot is.
    plane = arrowTaken_->Plane;
    const T3DPoint& tail = arrowTaken_->Arrow.Tail;
    plane->Point = FootOn(*plane, {tail.X, tail.Y, tail.Z});
  }
  if (!plane) return;
  if (const std::optional<double> reach = PlaneGridReachAt(plane->Point, session_.Observer(), Projection))
    DrawPlaneGrid(PlaneGrid(*plane, *reach));
}

void TForm1::StartPlacing() {
  if (Panel1->isVisible()) return;  // the table is being edited: its rows, not the view's, are the set to be
  session_.Pause();
  FollowRun();
  RefreshReadout();
  placing_ = true;
  Panel4->setMouseTracking(true);
  Panel4->setCursor(Qt::CrossCursor);
  UnpickAction->setEnabled(true);
  ShowPlacing(Panel4->mapFromGlobal(QCursor::pos()), std::nullopt);
}

void TForm1::StopPlacing() {
  placing_ = false;
  placePressed_.reset();
  Panel4->setMouseTracking(false);
  Panel4->unsetCursor();
  Overlay->SetPlacing(std::nullopt);
  RefreshDetails();
}

std::pair<TPoint3, TPoint3> TForm1::PlacingPlane() const {
  // The plane of the picked body's orbit about its primary, through the primary: where a
  // sibling or a moon of it goes. With nothing picked, or no orbit to have a plane, the
  // frame's plane z = 0.
  const TAstrels& shown = session_.Shown();
  if (const std::optional<std::size_t> picked = session_.Selected(); picked && *picked < shown.size())
    if (const std::optional<std::size_t> primary = PrimaryOf(shown, *picked)) {
      const TAstrel &body = shown[*picked], &centre = shown[*primary];
      const double r[3] = {double(body.P.X) - centre.P.X, double(body.P.Y) - centre.P.Y, double(body.P.Z) - centre.P.Z};
      const double v[3] = {double(body.V.X) - centre.V.X, double(body.V.Y) - centre.V.Y, double(body.V.Z) - centre.V.Z};
      const TPoint3 normal{r[1] * v[2] - r[2] * v[1], r[2] * v[0] - r[0] * v[2], r[0] * v[1] - r[1] * v[0]};
      const double size = std::hypot(normal[0], normal[1], normal[2]);
      if (size > 0 && std::isfinite(size))
        return {{centre.P.X, centre.P.Y, centre.P.Z}, {normal[0] / size, normal[1] / size, normal[2] / size}};
    }
  return {{0, 0, 0}, {0, 0, 1}};
}

std::optional<TPoint3> TForm1::OnPlacingPlane(const QPoint& at) const {
  const qreal ratio = Panel4->devicePixelRatioF();
  const auto [point, normal] = PlacingPlane();
  return OnPlane(at.x() * ratio, at.y() * ratio, session_.Observer(), Projection, point, normal);
}

std::optional<TVector3> TForm1::DraggedVelocity(const QPoint& to, QString* speedText) const {
  if (!placePressed_ || (to - placePressed_->first).manhattanLength() <= ClickSlop) return std::nullopt;
  const std::optional<TPoint3> end = OnPlacingPlane(to);
  if (!end) return std::nullopt;
  const TPoint3& start = placePressed_->second;
  const TVector3 at = Extended(start);
  const TAstrels& shown = session_.Shown();
  const std::optional<std::size_t> puller = StrongestPuller(shown, at);
  if (!puller) return std::nullopt;
  const TAstrel& centre = shown[*puller];
  const long double r = std::hypot((long double)(start[0] - centre.P.X), (long double)(start[1] - centre.P.Y),
                                   (long double)(start[2] - centre.P.Z));
  const QPointF drag = to - placePressed_->first;
  const long double speed = DraggedSpeed(CircularSpeed(centre.M, centre.M / 1000, r), std::hypot(drag.x(), drag.y()));
  const long double along = std::hypot((long double)(end->at(0) - start[0]), (long double)(end->at(1) - start[1]),
                                       (long double)(end->at(2) - start[2]));
  if (!(along > 0) || !std::isfinite(speed)) return std::nullopt;
  if (speedText)
    *speedText = tr("%1 км/с").arg(QString::fromStdString(ReadableNumber(speed / 1000, 'f', 2, InterfaceNumbers())));
  const long double by = speed / along;
  return TVector3{(end->at(0) - start[0]) * by, (end->at(1) - start[1]) * by, (end->at(2) - start[2]) * by};
}

void TForm1::ShowPlacing(const QPoint& at, const std::optional<QPoint>& dragTo) {
  if (!placing_) return;
  if (placePressed_) {
    TViewOverlay::Placing shown{placePressed_->first, std::nullopt, QString()};
    if (dragTo && DraggedVelocity(*dragTo, &shown.Speed)) shown.ArrowTo = *dragTo;
    Overlay->SetPlacing(shown);
    return;
  }
  if (Panel4->rect().contains(at) && OnPlacingPlane(at))
    Overlay->SetPlacing(TViewOverlay::Placing{at, std::nullopt, QString()});
  else
    Overlay->SetPlacing(std::nullopt);
}

void TForm1::PlaceBody(const QPoint& releasedAt) {
  if (!placePressed_) return;
  const std::optional<TVector3> velocity = DraggedVelocity(releasedAt, nullptr);
  const auto pressed = std::exchange(placePressed_, std::nullopt);
  const std::size_t count = session_.Bodies().size();
  if (count >= MaxBodies)
    throw std::runtime_error(
        tr("Тел уже %1 — больше их быть не может. Тело не добавлено.").arg(MaxBodies).toStdString());
  // The place in the frame the view is drawn in, back in the world's coordinates.
  const T3DPoint origin = FrameOrigin(session_.Bodies(), session_.Frame());
  const TVector3 at{pressed->second[0] + origin.X, pressed->second[1] + origin.Y, pressed->second[2] + origin.Z};
  const auto [point, normal] = PlacingPlane();
  const std::optional<TBodyPlacedInView> placed =
      BodyPlacedInView(session_.Bodies(), at, Extended(normal), tr("Тело %1").arg(count + 1).toStdString(), velocity);
  if (!placed) return;  // nothing there to orbit
  CommitViewEdit([&] {
    TableState added;
    added.Rows.push_back(FilledRow(placed->Body, DecimalSeparator()));
    added.Colors.push_back(placed->Body.Color);
    Table.Insert(QT_TR_NOOP("добавление тела"), static_cast<int>(count), std::move(added));
  });
}

bool TForm1::FilterEditGesture(QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() != Qt::LeftButton) return placing_;
      const QPoint at = mouse->position().toPoint();
      if (placing_) {
        // The second press of a double click would put a second body where the first went.
        if (event->type() == QEvent::MouseButtonPress)
          if (const std::optional<TPoint3> point = OnPlacingPlane(at)) placePressed_ = std::pair{at, *point};
        ShowPlacing(at, std::nullopt);
        return true;
      }
      // Ctrl on a body while the run stands takes the body; anywhere else the drag turns.
      // Shift with it holds the body in its orbital plane.
      if (!(mouse->modifiers() & Qt::ControlModifier) || !ViewEditable()) return false;
      const std::optional<std::size_t> body = BodyAt(mouse->position());
      if (!body) return false;
      PickBody(body);
      const T3DPoint& centre = session_.Shown()[*body].P;
      moving_ = TMoving{*body, at,
                        EditPlane(session_.Shown(), *body, {centre.X, centre.Y, centre.Z}, session_.Observer(),
                                  (mouse->modifiers() & Qt::ShiftModifier) != 0),
                        false};
      return true;
    }
    case QEvent::MouseMove: {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      const QPoint at = mouse->position().toPoint();
      if (placing_) {
        ShowPlacing(at, (mouse->buttons() & Qt::LeftButton) ? std::optional<QPoint>(at) : std::nullopt);
        return true;
      }
      if (!moving_) return false;
      if (!moving_->Dragged && (at - moving_->From).manhattanLength() > ClickSlop) {
        moving_->Dragged = true;
        Panel4->update();  // the plane it moves in
      }
      if (!moving_->Dragged) return true;
      // The ring goes where the body will be put, and a note beside the pointer says in what
      // plane. The view keeps it there while the drag lasts (PaintView).
      if (std::optional<TViewOverlay::Ring> ring = PickedRing()) {
        const std::optional<TPoint3> by = DraggedInEditPlane(moving_->Plane, moving_->From, at);
        const TPoint3& from = moving_->Plane.Point;
        const std::optional<std::array<double, 2>> there =
            by ? PointOnScreen(
                     T3DPoint{float(from[0] + (*by)[0]), float(from[1] + (*by)[1]), float(from[2] + (*by)[2])},
                     session_.Observer(), Projection)
               : std::nullopt;
        if (there) ring->At = QPointF((*there)[0], (*there)[1]) / Panel4->devicePixelRatioF();
        Overlay->SetRing(ring);
      }
      Overlay->SetEditNote(TViewOverlay::EditNote{at, EditPlaneNote(moving_->Plane)});
      return true;
    }
    case QEvent::MouseButtonRelease: {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      const QPoint at = mouse->position().toPoint();
      if (placing_) {
        if (mouse->button() == Qt::LeftButton) {
          ReportErrors([&] { PlaceBody(at); });
          ShowPlacing(at, std::nullopt);
        }
        return true;
      }
      if (!moving_ || mouse->button() != Qt::LeftButton) return false;
      const TMoving moving = *std::exchange(moving_, std::nullopt);
      Overlay->SetEditNote(std::nullopt);
      Panel4->update();  // without the plane
      if ((at - moving.From).manhattanLength() > ClickSlop)
        ReportErrors([&] { MoveBody(moving, at); });
      else
        Overlay->SetRing(PickedRing());
      return true;
    }
    case QEvent::Leave:
      if (placing_ && !placePressed_) Overlay->SetPlacing(std::nullopt);
      return false;
    default:
      return false;
  }
}
