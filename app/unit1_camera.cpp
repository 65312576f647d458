// The mouse in the view: left drag turns the scene, the wheel moves the observer along the
// line of sight, a middle drag (or Shift with the left) moves it across. Every change goes
// through the observer fields, so the edits show it and a save keeps it.
#include <QMouseEvent>
#include <QWheelEvent>

#include "app/unit1.h"
#include "app/view_overlay.h"
#include "view/camera.h"
#include "view/drawing_surface.h"
#include "view/view_fitting.h"

using namespace sferion;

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
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      dragFrom_ = mouse->position().toPoint();
      // What a drag does is settled when it starts.
      dragPans_ = mouse->button() == Qt::MiddleButton ||
                  (mouse->button() == Qt::LeftButton && (mouse->modifiers() & Qt::ShiftModifier));
      return false;
    }
    case QEvent::MouseMove: {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      if (!(mouse->buttons() & (Qt::LeftButton | Qt::MiddleButton))) return false;
      const QPoint at = mouse->position().toPoint();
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
