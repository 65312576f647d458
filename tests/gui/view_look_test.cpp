// What the view shows a person beyond the bare spheres, in a real window: bodies too small
// for a pixel drawn a few pixels across on request.
#include <QAction>
#include <QMenu>
#include <QSettings>
#include <QtTest>

#include "model/angles.h"
#include "tests/gui/gui_test_main.h"
#include "tests/gui/window_support.h"
#include "tests/test_bodies.h"

using namespace sferion;

namespace {

TAstrel Coloured(TColor color, T3DPoint p, float r, float m = 0) {
  TAstrel body = MakeBody(m, p, {}, r);
  body.Color = color;
  return body;
}

// The smallest rectangle holding every pixel that is not black.
QRect LitBox(const QImage& image) {
  QRect box;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if ((image.pixel(x, y) & 0xFFFFFF) != 0) box |= QRect(x, y, 1, 1);
  return box;
}

// The view's action on `key`, as the context menu lists it.
QAction* ActionOnKey(const TForm1& form, Qt::Key key) {
  for (QAction* action : form.ViewMenu->actions())
    if (action->shortcut() == QKeySequence(key)) return action;
  return nullptr;
}

}  // namespace

class ViewLookTest : public QObject {
  Q_OBJECT

  std::unique_ptr<TForm1> form_;

  void Commit(const TAstrels& bodies, const TObserver& observer) {
    form_->Observer = observer;
    form_->AfterBodiesChanged(form_->Session.Commit(bodies));
  }
  void Press(Qt::Key key) {
    QTest::mouseClick(form_->Panel4, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::keyClick(form_->Panel4, key);
  }

 private slots:
  void init() {
    QSettings().clear();
    form_ = std::make_unique<TForm1>();
    QVERIFY(ShowActive(*form_));
  }
  void cleanup() { form_.reset(); }

  // A body far below a pixel is drawn three pixels across where the camera puts it, and
  // goes back to nothing when the option is off again.
  void pOnDrawsATinyBodyThreePixelsAcross_data() {
    QTest::addColumn<float>("x");
    QTest::addColumn<float>("depth");
    QTest::addColumn<float>("fieldOfView");
    QTest::newRow("ahead") << 0.0f << 1e9f << 30.0f;
    QTest::newRow("ahead, a wide view") << 0.0f << 1e9f << 90.0f;
    QTest::newRow("nearer, a narrow view") << 0.0f << 1e6f << 5.0f;
    QTest::newRow("off to the side") << 3e8f << 1e9f << 30.0f;
  }
  void pOnDrawsATinyBodyThreePixelsAcross() {
    QFETCH(float, x);
    QFETCH(float, depth);
    QFETCH(float, fieldOfView);
    Commit({Coloured(0xFFFFFF, {x, 0, -depth}, 1e-3f)}, TObserver{0, 0, 0, fieldOfView, 0, 0});
    QCOMPARE(NonBlackPixels(ViewPixels(*form_)), 0);

    Press(Qt::Key_P);
    const QRect box = LitBox(ViewPixels(*form_));
    QVERIFY2(box.width() >= 3 && box.height() >= 3 && box.width() <= 5 && box.height() <= 5,
             qPrintable(QString("%1×%2").arg(box.width()).arg(box.height())));
    // Where the projection puts the centre.
    const QSize size = form_->Panel4->size();
    const double f = 1 / std::tan(Radians(fieldOfView) / 2);
    const QPointF centre((f * size.height() / size.width() * x / depth + 1) / 2 * size.width(), size.height() / 2.0);
    QVERIFY2(
        std::abs(QRectF(box).center().x() - centre.x()) <= 1 && std::abs(QRectF(box).center().y() - centre.y()) <= 1,
        qPrintable(QString("at %1, %2").arg(QRectF(box).center().x()).arg(QRectF(box).center().y())));

    Press(Qt::Key_P);
    QCOMPARE(NonBlackPixels(ViewPixels(*form_)), 0);
  }

  // A body that covers more already is drawn exactly as without the option.
  void pLeavesALargeBodyAsItWas() {
    Commit({Coloured(0x0000FF, {0, 0, -100}, 10), Coloured(0x00FF00, {30, 5, -300}, 2)}, TObserver{});
    const QImage plain = ViewPixels(*form_);
    QVERIFY(NonBlackPixels(plain) > 1000);
    Press(Qt::Key_P);
    QVERIFY(form_->LeastSizeAction->isChecked());
    QCOMPARE(ViewPixels(*form_), plain);
  }

  void theLeastSizeIsInTheMenuAndRemembered() {
    QAction* least = ActionOnKey(*form_, Qt::Key_P);
    QVERIFY(least);
    QCOMPARE(least->text(), QStringLiteral("Тела не меньше 3 пикселей"));
    QVERIFY(!least->isChecked());
    form_->SaveSettings();
    form_ = std::make_unique<TForm1>();
    form_->RestoreSettings();
    QVERIFY(!ActionOnKey(*form_, Qt::Key_P)->isChecked());

    ActionOnKey(*form_, Qt::Key_P)->trigger();
    form_->SaveSettings();
    form_ = std::make_unique<TForm1>();
    form_->RestoreSettings();
    QVERIFY(ActionOnKey(*form_, Qt::Key_P)->isChecked());
  }
};

SFERION_GUI_TEST_MAIN(ViewLookTest)
#include "view_look_test.moc"
