// The mouse in the view: left drag turns the scene, the wheel moves the observer along the
// line of sight, a middle drag (or Shift with the left) moves it across. Every change goes
// through the observer fields, so the edits show it and a save keeps it. A left click that
// does not drag picks the body under it (unit1_pick.cpp), a double click follows it.
#include <QMouseEvent>
#include <QWheelEvent>
#include <utility>

#include "app/unit1.h"
#include "app/view_overlay.h"
#include "view/camera.h"
#include "view/drawing_surface.h"
#include "view/view_fitting.h"

using namespace sferion;

namespace {

// How far the pointer may stray between press and release for a click: a hand that
// shakes a little still clicks, and a drag turns nothing until it has gone this far.
constexpr int ClickSlop = 3;  // pixels, across plus down

}  // namespace

void TForm1::ApplyCamera(const TObserver& observer) {
  session_.SetObserver(observer);
  RewriteObserverEdits();
  FormResize();
}

void TForm1::ShowAll() {
  // The bodies go where the readout's panel, when it is shown, leaves them in sight: a body
  // under it is dimmed and its name is not written.
  const QRectF panel = Overlay->ReadoutPanel();
  ApplyCamera(ShowingAllBeside(session_.Shown(), session_.Observer(), Panel4->width(), Panel4->height(),
                               {panel.left(), panel.top(), panel.width(), panel.height()}));
}

bool TForm1::FilterViewEvent(QObject* watched, QEvent* event) {
  if (watched != Panel4) return false;
  // Ctrl on a body while the run stands, placing bodies and the head of the picked body's
  // arrow take the mouse first.
  if (FilterEditGesture(event) || FilterArrowDrag(event)) return true;
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      dragFrom_ = pressedAt_ = mouse->position().toPoint();
      dragging_ = false;
      // What a drag does is settled when it starts.
      dragPans_ = mouse->button() == Qt::MiddleButton ||
                  (mouse->button() == Qt::LeftButton && (mouse->modifiers() & Qt::ShiftModifier));
      afterDoubleClick_ = event->type() == QEvent::MouseButtonDblClick;
      if (afterDoubleClick_ && mouse->button() == Qt::LeftButton && !dragPans_)
        if (const std::optional<std::size_t> body = BodyAt(mouse->position())) {
          PickBody(body);
          FollowBody(*body);
        }
      return false;
    }
    case QEvent::MouseButtonRelease: {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      // The release that ends a double click would pick again where the body no longer is.
      if (mouse->button() == Qt::LeftButton && !dragPans_ && !dragging_ && !std::exchange(afterDoubleClick_, false))
        PickBody(BodyAt(mouse->position()));
      return false;
    }
    case QEvent::MouseMove: {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      if (!(mouse->buttons() & (Qt::LeftButton | Qt::MiddleButton))) return false;
      const QPoint at = mouse->position().toPoint();
      // Until it strays past the slop it may still be a click; then it turns (or moves) by
      // all it has gone since the press.
      if (!dragging_ && (at - pressedAt_).manhattanLength() <= ClickSlop) return true;
      dragging_ = true;
      const QPoint moved = at - dragFrom_;
      dragFrom_ = at;
      if (dragPans_)
        ApplyCamera(Panned(session_.Observer(), moved.x(), moved.y(), Panel4->height(), SceneSize(session_.Shown())));
      else if (mouse->buttons() & Qt::LeftButton)
        ApplyCamera(Turned(session_.Observer(), moved.x(), moved.y()));
      return true;
    }
    case QEvent::Wheel: {
      const double notches = static_cast<QWheelEvent*>(event)->angleDelta().y() / 120.0;
      if (notches != 0) ApplyCamera(Zoomed(session_.Observer(), notches, SceneSize(session_.Shown())));
      return true;
    }
    default:
      return false;
  }
}
