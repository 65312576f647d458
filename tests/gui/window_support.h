// Helpers for driving the main window in tests.
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <functional>
#include <optional>

#include "app/form_parts.h"
#include "app/unit1.h"
#include "view/drawing_surface.h"

namespace sferion {

// Shows a window and waits until it is on the screen and active, as after a user's click.
inline bool ShowActive(QWidget& window) {
  window.show();
  if (!QTest::qWaitForWindowExposed(&window)) return false;
  window.activateWindow();
  return QTest::qWaitForWindowActive(&window);
}

// A part of the window by its designed name.
template <typename T>
T* Part(const QObject& form, const char* name) {
  return FormPart<T>(form, name);
}

// A set committed as the program commits every set, seen from `observer` (by default, from
// where the view stands).
inline void CommitBodies(TForm1& form, TAstrels bodies, std::optional<TObserver> observer = std::nullopt) {
  form.Commit({observer.value_or(form.Observer()), std::move(bodies)});
}

// Lets the event loop run for a while, as a user would wait.
inline void Wait(int milliseconds) { QTest::qWait(milliseconds); }

// A fresh frame of the view, read back from the surface.
inline QImage ViewPixels(TForm1& form, TDrawingSurface& view) {
  form.FormResize();
  return view.grabFramebuffer().convertToFormat(QImage::Format_RGB32);
}
inline QImage ViewPixels(TForm1& form) { return ViewPixels(form, *Part<TDrawingSurface>(form, "Panel4")); }

inline QColor CentrePixel(const QImage& image) { return image.pixelColor(image.width() / 2, image.height() / 2); }

inline int NonBlackPixels(const QImage& image) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) count += (image.pixel(x, y) & 0xFFFFFF) != 0;
  return count;
}

// Runs `inside` once a modal window is open, from within its own event loop. Returns the
// watch, which stops itself once it has fired; delete it to stop watching earlier.
inline QTimer* WhenModalOpens(std::function<void(QWidget*)> inside) {
  auto* poll = new QTimer(qApp);
  poll->setInterval(10);
  QObject::connect(poll, &QTimer::timeout, [poll, inside] {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      poll->stop();
      poll->deleteLater();
      inside(modal);
    }
  });
  poll->start();
  return poll;
}

}  // namespace sferion
