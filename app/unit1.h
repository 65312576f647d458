// The main form: the one window of the program and the owner of all its state.
#pragma once

#include <GL/glu.h>

#include <QMainWindow>
#include <QRect>
#include <memory>
#include <string>
#include <vector>

#include "bodies.h"
#include "idle_hook.h"
#include "logical_palette.h"
#include "view_fitting.h"

class QDockWidget;
class QGroupBox;
class QPushButton;
class QSlider;
class QWidget;
class TDrawingSurface;
class TLabeledEdit;

class TForm1 : public QMainWindow {
  Q_OBJECT

 public:
  explicit TForm1(QWidget* parent = nullptr);
  ~TForm1() override;

  // Drawing resources. The platform's surface owns the device and rendering contexts.
  PixelFormatDescription PixelFormat;           // what the platform granted
  std::unique_ptr<std::vector<PaletteEntry>> Palette;  // none on a true-colour display
  GLUquadric* Body = nullptr;                   // the one quadric every sphere is drawn with

  // Shared state.
  TAstrels Astrels;            // the committed body set
  std::vector<TColor> Colors;  // row colours of the body table while it is edited
  QRect Rect;                  // the area the idle pass invalidates
  float Q = 30, V = 0, W = 0, X = 0, Y = 0, Z = 0;  // the observer
  ViewProjection Projection;   // the last fit, applied at every frame

  TObserver Observer() const { return {X, Y, Z, Q, V, W}; }

  // Components.
  TDrawingSurface* Panel4;
  QGroupBox* GroupBox1;
  QGroupBox* GroupBox2;
  QSlider* TrackBar1;
  QWidget* Panel3;
  QPushButton* Button1;
  QGroupBox* GroupBox3;
  TLabeledEdit* LabeledEdit1;
  TLabeledEdit* LabeledEdit2;
  TLabeledEdit* LabeledEdit3;
  TLabeledEdit* LabeledEdit4;
  TLabeledEdit* LabeledEdit5;
  TLabeledEdit* LabeledEdit6;
  QDockWidget* Panel1;

  TIdleHook OnIdle;
  unsigned long long StepsTaken = 0;  // integration steps since start, for the curious and the tests

  // Handlers.
  void FormCreate();
  void FormDestroy();
  void FormResize();
  void PaintView();
  void PreparePixelFormat();
  int PaletteQuery();
  void PaletteNotify(const QWidget* changedBy);
  void TrackBar1Change();
  void Idle(bool& Done);

  // The user's decimal separator, for every number text and parse.
  std::string DecimalSeparator() const;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool event(QEvent* event) override;

 private:
  void BuildLayout();
  void CreateGraphics();
  void ReleaseGraphics();
};

// The main form, created once at start-up.
extern TForm1* Form1;
