#include "app/unit1.h"

#include <GL/glu.h>

#include <QApplication>
#include <QDockWidget>
#include <QEvent>
#include <QFont>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLocale>
#include <QMenu>
#include <QOpenGLContext>
#include <QPushButton>
#include <QSlider>
#include <QTableWidgetItem>
#include <QVBoxLayout>
#include <cmath>

#include "app/body_details_window.h"
#include "app/error_report.h"
#include "app/field_row.h"
#include "app/labeled_edit.h"
#include "app/plot_window.h"
#include "app/string_grid.h"
#include "app/view_overlay.h"
#include "data/body_table.h"
#include "model/advance_bodies.h"
#include "view/depth_holding.h"
#include "view/drawing_surface.h"
#include "view/orbit_curves.h"
#include "view/reference_frame.h"
#include "view/scene_drawing.h"

using namespace sferion;

TForm1* Form1 = nullptr;

namespace {

constexpr int DesignedWidth = TForm1::DesignedSize.width(), DesignedHeight = TForm1::DesignedSize.height();
constexpr int GroupBox1Height = 115, GroupBox2Height = 51;

// A group box of fixed height, added to `layout`.
QGroupBox* AddGroupBox(const QString& title, const char* name, int height, QWidget* parent, QBoxLayout* layout) {
  auto* box = new QGroupBox(title, parent);
  box->setObjectName(name);
  box->setFixedHeight(height);
  layout->addWidget(box);
  return box;
}

// The narrowest an observer edit of a position gets: its longest number whole.
int LeastNumberEditWidth(const QLineEdit& edit) {
  const QFontMetrics metrics = edit.fontMetrics();
  // A line edit's size hint is seventeen x's wide plus its frame and margins.
  const int frame = edit.sizeHint().width() - 17 * metrics.horizontalAdvance(QLatin1Char('x'));
  return metrics.horizontalAdvance(QStringLiteral("-0.00E+000")) + frame + 1;  // and the cursor after it
}

}  // namespace

TForm1::TForm1(QWidget* parent) : QMainWindow(parent) {
  // Found by its name, as the window's parts are, by a benchmark that times the passes.
  OnIdle.setParent(this);
  OnIdle.setObjectName("OnIdle");
  BuildLayout();
  FormCreate();
}

TForm1::~TForm1() { FormDestroy(); }

void TForm1::BuildLayout() {
  setObjectName("Form1");
  setFont(DesignedFont());
  auto* client = new QWidget(this);
  setCentralWidget(client);
  auto* column = new QVBoxLayout(client);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  Panel4 = new TDrawingSurface(client);
  Panel4->setObjectName("Panel4");
  Panel4->setMinimumSize(1, 1);
  // A click in the view takes the focus, so that an observer edit left that way applies.
  Panel4->setFocusPolicy(Qt::ClickFocus);
  column->addWidget(Panel4, 1);

  GroupBox1 = AddGroupBox(QString(), "GroupBox1", GroupBox1Height, client, column);
  auto* bottom = new QVBoxLayout(GroupBox1);
  bottom->setContentsMargins(2, 0, 2, 2);
  bottom->setSpacing(0);
  auto* row = new QHBoxLayout;
  row->setSpacing(0);
  bottom->addLayout(row, 1);

  Panel3 = new QWidget(GroupBox1);
  Panel3->setObjectName("Panel3");
  Panel3->setFixedWidth(95);
  row->addWidget(Panel3);
  Button1 = new QPushButton(Panel3);
  Button1->setObjectName("Button1");
  Button1->setGeometry(8, 8, 75, 25);

  GroupBox3 = new QGroupBox(GroupBox1);
  GroupBox3->setObjectName("GroupBox3");
  row->addWidget(GroupBox3, 1);
  struct EditPlace {
    TLabeledEdit** edit;
    const char* name;
    QString label;
    int x, width, labelWidth;
  };
  const EditPlace places[] = {
      {&LabeledEdit1, "LabeledEdit1", QStringLiteral("X = "), 40, 89, 19},
      {&LabeledEdit2, "LabeledEdit2", QStringLiteral("Y = "), 168, 89, 19},
      {&LabeledEdit3, "LabeledEdit3", QStringLiteral("Z = "), 296, 89, 19},
      {&LabeledEdit4, "LabeledEdit4", QStringLiteral("α = "), 464, 33, 19},
      {&LabeledEdit5, "LabeledEdit5", QStringLiteral("β = "), 528, 33, 19},
      {&LabeledEdit6, "LabeledEdit6", QStringLiteral("θ = "), 592, 33, 18},
  };
  // At the designed width the fields stand where the design puts them; a narrower window
  // closes them up rather than cut off those at the right.
  auto* fields = new TFieldRow(GroupBox3);
  for (const EditPlace& place : places) {
    *place.edit = new TLabeledEdit(GroupBox3, place.label, QRect(place.x, 16, place.width, 21), place.labelWidth);
    (*place.edit)->setObjectName(place.name);
    fields->AddField(*place.edit, place.width > 33 ? LeastNumberEditWidth(**place.edit) : place.width);
  }

  GroupBox2 = AddGroupBox(QString(), "GroupBox2", GroupBox2Height, GroupBox1, bottom);
  auto* track = new QVBoxLayout(GroupBox2);
  track->setContentsMargins(4, 0, 4, 0);
  TrackBar1 = new QSlider(Qt::Horizontal, GroupBox2);
  TrackBar1->setObjectName("TrackBar1");
  TrackBar1->setRange(0, 100);
  TrackBar1->setValue(0);
  TrackBar1->setPageStep(2);
  TrackBar1->setTickPosition(QSlider::TicksBelow);
  TrackBar1->setTickInterval(1);
  TrackBar1->setEnabled(false);
  track->addWidget(TrackBar1);

  Panel1 = new QDockWidget(this);
  Panel1->setObjectName("Panel1");
  Panel1->setAllowedAreas(Qt::NoDockWidgetArea);
  Panel1->setFloating(true);
  Panel1->hide();
  BuildBodyTable();

  resize(DesignedWidth, DesignedHeight);
  move(143, 73);

  connect(TrackBar1, &QSlider::valueChanged, this, [this] { TrackBar1Change(); });
  connect(Button1, &QPushButton::clicked, this, [this] { ReportErrors([this] { Button1Click(); }); });
  for (TLabeledEdit* edit : {LabeledEdit1, LabeledEdit2, LabeledEdit3, LabeledEdit4, LabeledEdit5, LabeledEdit6})
    edit->installEventFilter(this);
  Panel4->OnCreate = [this] { CreateGraphics(); };
  Panel4->OnPaint = [this] { PaintView(); };
  Panel4->OnRelease = [this] { ReleaseGraphics(); };
  connect(Panel4, &QOpenGLWidget::frameSwapped, this, [this] { OnIdle.FrameShown(); });
  BuildExploreControls();
  BuildPickControls();
  BuildPlaceControls();
  BuildPlotControls();
  BuildTimelineControls();
  BuildFileControls();
  BuildVideoControls();
  BuildSystemControls();
  RetranslateView();
  // The parts built in code carry their designed names too, by which a tool or a test finds
  // them as it finds the widgets.
  const std::pair<QObject*, const char*> parts[] = {
      {Overlay, "Overlay"},
      {Plots, "Plots"},
      {Details, "BodyDetails"},
      {ViewMenu, "ViewMenu"},
      {TrailLengthMenu, "TrailLengthMenu"},
      {FrameMenu, "FrameMenu"},
      {ExamplesMenu, "ExamplesMenu"},
      {RecentMenu, "RecentMenu"},
      {LanguageMenu, "LanguageMenu"},
      {TableMenu, "TableMenu"},
      {CreateMenu, "CreateMenu"},
      {PauseAction, "PauseAction"},
      {StepAction, "StepAction"},
      {HomeAction, "HomeAction"},
      {FasterAction, "FasterAction"},
      {SlowerAction, "SlowerAction"},
      {ShowAllAction, "ShowAllAction"},
      {ReadoutAction, "ReadoutAction"},
      {TrailsAction, "TrailsAction"},
      {LabelsAction, "LabelsAction"},
      {LeastSizeAction, "LeastSizeAction"},
      {PrecisionAction, "PrecisionAction"},
      {ArrowsAction, "ArrowsAction"},
      {OrbitsAction, "OrbitsAction"},
      {DriftAction, "DriftAction"},
      {FollowAction, "FollowAction"},
      {VideoAction, "VideoAction"},
      {UnpickAction, "UnpickAction"},
      {MethodMenu, "MethodMenu"},
      {DesignMethodAction, "DesignMethodAction"},
      {RadauMethodAction, "RadauMethodAction"},
      {PlotsAction, "PlotsAction"},
      {TimelineAction, "TimelineAction"},
      {GoToAction, "GoToAction"},
      {OpenAction, "OpenAction"},
      {SaveAction, "SaveAction"},
      {PictureAction, "PictureAction"},
      {PictureReadoutAction, "PictureReadoutAction"},
      {AboutAction, "AboutAction"},
      {QuitAction, "QuitAction"},
      {TableUndoAction, "TableUndoAction"},
      {TableRedoAction, "TableRedoAction"},
      {TableCopyAction, "TableCopyAction"},
      {TablePasteAction, "TablePasteAction"},
      {TableOrbitAction, "TableOrbitAction"},
      {CreateSolarSystemAction, "CreateSolarSystemAction"},
      {CreateClusterAction, "CreateClusterAction"},
      {CreateDiscAction, "CreateDiscAction"},
      {CreateBinaryAction, "CreateBinaryAction"},
  };
  for (const auto& [part, name] : parts) part->setObjectName(name);
}

// The design's captions. They are the source texts, so Russian shows them as designed;
// a language change sets them again.
void TForm1::RetranslateCaptions() {
  setWindowTitle(tr("Сферион"));
  GroupBox1->setTitle(tr("Параметры"));
  GroupBox2->setTitle(tr("Шаг по времени"));
  GroupBox3->setTitle(tr("Наблюдатель"));
  Button1->setText(tr("Тела"));
  Panel1->setWindowTitle(tr("Параметры тел"));
  const std::pair<QPushButton*, QString> buttons[] = {
      {BitBtn1, tr("Загрузить")}, {BitBtn2, tr("Сохранить")}, {BitBtn3, tr("Добавить")},
      {BitBtn4, tr("Удалить")},   {BitBtn5, tr("OK")},
  };
  for (const auto& [button, caption] : buttons) button->setText(caption);
  // The titles live in the core, which has no translations; these marks put them in ours.
  static const char* const Titles[] = {
      QT_TR_NOOP("Цвет"),     QT_TR_NOOP("Название"), QT_TR_NOOP("Масса (кг)"), QT_TR_NOOP("Радиус (м)"),
      QT_TR_NOOP("X (м)"),    QT_TR_NOOP("Y (м)"),    QT_TR_NOOP("Z (м)"),      QT_TR_NOOP("Vx (м/с)"),
      QT_TR_NOOP("Vy (м/с)"), QT_TR_NOOP("Vz (м/с)"),
  };
  static_assert(std::size(Titles) == ColumnCount);
  const QFontMetrics metrics(StringGrid1->font());
  for (int c = 0; c < ColumnCount; ++c) {
    const QString title = tr(ColumnTitles[c]);
    if (QTableWidgetItem* item = StringGrid1->horizontalHeaderItem(c))
      item->setText(title);
    else
      StringGrid1->setHorizontalHeaderItem(c, new QTableWidgetItem(title));
    StringGrid1->setColumnWidth(c, std::max(StringGrid1->columnWidth(c), metrics.horizontalAdvance(title) + 8));
  }
  FitPanel1DesignedSize();
}

void TForm1::FormCreate() {
  session_.SetObserver(TObserver{});  // θ = 30, every other value 0
  // The drawing surface gets its context when it is first shown (CreateGraphics).
  Rect = QRect(0, 0, DesignedWidth, DesignedHeight - GroupBox1Height);
  // "0.00E+000" three times, "0", "0", "30", each with the user's separator so that it
  // reads back as it stands.
  RewriteObserverEdits();
}

void TForm1::CreateGraphics() {
  PreparePixelFormat();
  PrepareContext();
  Body = gluNewQuadric();
  gluQuadricDrawStyle(Body, GLU_FILL);
  Spheres = std::make_unique<TSpheres>(Body);
  FormResize();
}

void TForm1::DrawSpheresDirectly(bool direct) { Spheres->SetDirect(direct); }

void TForm1::ReleaseGraphics() {
  // A context made anew (the surface moved to another window) makes its own lists.
  if (Spheres) Spheres->Release();
  Spheres.reset();
  if (Body) gluDeleteQuadric(Body);
  Body = nullptr;
}

void TForm1::FormDestroy() {
  OnIdle.Unhook();
  DropPendingLoad();
  // The table tells of its changes to widgets that are about to go.
  Table.SetListener(nullptr);
  // The surface releases the quadric while its context is still current, then the context.
  delete Panel4;
  Panel4 = nullptr;
  Palette.reset();
  Table.Clear();
}

void TForm1::PreparePixelFormat() {
  const QSurfaceFormat granted = Panel4->GrantedFormat();
  PixelFormat = {};
  PixelFormat.ColorBits = granted.redBufferSize() + granted.greenBufferSize() + granted.blueBufferSize();
  PixelFormat.RedBits = granted.redBufferSize();
  PixelFormat.GreenBits = granted.greenBufferSize();
  PixelFormat.BlueBits = granted.blueBufferSize();
  PixelFormat.RedShift = PixelFormat.GreenBits + PixelFormat.BlueBits;
  PixelFormat.GreenShift = PixelFormat.BlueBits;
  PixelFormat.BlueShift = 0;
  PixelFormat.DepthBits = granted.depthBufferSize();
  if (NeedsPalette(PixelFormat))
    Palette = std::make_unique<std::vector<PaletteEntry>>(BuildLogicalPalette(PixelFormat));
}

int TForm1::PaletteQuery() {
  if (!Palette) return 0;
  const int mapped = static_cast<int>(Palette->size());
  update(Rect);
  return mapped;
}

void TForm1::PaletteNotify(const QWidget* changedBy) {
  if (!Palette || changedBy == this) return;
  Panel4->update();
}

void TForm1::FormResize() {
  if (!Panel4) return;
  const qreal ratio = Panel4->devicePixelRatioF();
  Projection = FitProjection(session_.Shown(), session_.Observer(), Panel4->width(), Panel4->height());
  Projection.Width = qRound(Panel4->width() * ratio);
  Projection.Height = qRound(Panel4->height() * ratio);
  // The orbits and arrows are held within the depth range while they are drawn; the fit of
  // the bodies alone stays as designed otherwise.
  if (OrbitsAction && (OrbitsAction->isChecked() || ArrowsAction->isChecked()))
    Projection = HoldingInDepth(
        Projection,
        LinePoints(OrbitsAction->isChecked() ? OrbitCurves(session_.Shown()) : std::vector<TOrbitCurve>{},
                   ArrowsAction->isChecked() ? ArrowsNow() : TArrows{}),
        session_.Observer());
  // The names for the frame to come, placed before it is drawn: the overlay is painted
  // before the view in the window's repaint, so names set while the view draws would take
  // a second repaint of the whole window.
  if (Overlay) {
    Overlay->SetLabels(ViewLabels());
    if (!(moving_ && moving_->Dragged)) Overlay->SetRing(PickedRing());  // a Ctrl+drag's goes ahead of its body
  }
  Panel4->update();
}

std::vector<TViewOverlay::Label> TForm1::ViewLabels() {
  if (!LabelsAction->isChecked()) return {};
  return BodyLabels(session_.Shown(), session_.Observer(), Projection, DrawnRadiiNow(), session_.Names(),
                    Panel4->devicePixelRatioF());
}

std::vector<double> TForm1::DrawnRadiiNow() {
  // Raised radii only when asked for: otherwise every sphere is drawn with its own.
  return LeastSizeAction->isChecked() ? DrawnRadii(session_.Shown(), session_.Observer(), Projection, LeastBodyPixels)
                                      : std::vector<double>{};
}

TArrows TForm1::ArrowsNow() {
  return VelocityArrows(session_.Shown(), FrameMotion(session_.Bodies(), session_.Frame()).Velocity,
                        session_.Observer(), Projection);
}

void TForm1::PaintView() {
  const std::optional<TArrows> arrows = ArrowsAction->isChecked() ? std::optional(ArrowsNow()) : std::nullopt;
  DrawView(session_.Shown(), session_.Observer(), Projection, *Spheres, DrawnRadiiNow(),
           session_.TrailsOn() ? &session_.Trails() : nullptr, OrbitsAction->isChecked(), arrows ? &*arrows : nullptr);
  DrawEditPlane();
  // Placed already by the fit, unless the view is drawn after a change that did not refit
  // it (a loaded observer, a toggled option): then the overlay is repainted after it.
  Overlay->SetLabels(ViewLabels());
  if (!(moving_ && moving_->Dragged)) Overlay->SetRing(PickedRing());
}

void TForm1::TrackBar1Change() {
  session_.SetSlider(TrackBar1->value());
  FollowRun();
  ShowStepLength();
}

void TForm1::FollowRun() {
  if (session_.Running()) {
    OnIdle.Hook([this](bool& done) { Idle(done); });
  } else {
    OnIdle.Unhook();
    if (Plots) Plots->DrawHeldSample();  // a stopped run's plots show where it stopped
  }
}

void TForm1::Idle(bool& Done) {
  Done = true;
  // Once bodies have met the passes ask for no frame: the run stands until Home or the next
  // commit. Nothing failed in the program, so there is no error box; the readout says who met.
  if (!session_.Moving()) return;
  const TChange change = session_.Go();
  // The high-accuracy method's pass ran out of time before a landing: nothing new to draw.
  // The next pass goes on with it at once, after the events that came meanwhile.
  if (change.Steps == 0 && session_.Run().Underway()) {
    Done = false;
    return;
  }
  AfterBodiesChanged(change, change.Met);
}

void TForm1::Commit(const InitialData& data) {
  session_.SetObserver(data.Observer);
  RewriteObserverEdits();
  CommitBodies(data.Bodies);
}

void TForm1::CommitBodies(TAstrels bodies) {
  DropPendingLoad();  // a file still coming would replace this set
  Panel1->hide();
  viewEdited_ = false;  // an edit in the view sets it again after its commit
  AfterBodiesChanged(session_.Commit(std::move(bodies)));
  TrackBar1->setEnabled(session_.StepChoosable());
}

void TForm1::Advance(float dt, int count) { AfterBodiesChanged(session_.Advance(dt, count, TSampling::Now)); }

void TForm1::AfterBodiesChanged(const TChange& change, bool readoutNow) {
  if (change.Started) {
    QStringList names;
    for (std::size_t k = 0; k < session_.Names().size(); ++k)
      names << QString::number(k + 1) + ". " + QString::fromStdString(session_.Names()[k]);
    Plots->SetBodies(names, session_.Series().First(), session_.Series().Second());
  }
  if ((change.Sampled || change.Started) && Plots->isVisible()) RefreshPlots();
  FormResize();
  // Rect is the view's area: invalidated on the surface itself, which draws into a texture
  // of its own. Invalidated on the form it would repaint the widgets over the view too,
  // the overlay with its names, and upload them anew to the window, though none changed.
  Panel4->update(Rect.translated(-Panel4->mapTo(this, QPoint(0, 0))).intersected(Panel4->rect()));
  if (readoutNow) RefreshReadout();
}

std::string TForm1::DecimalSeparator() const { return QLocale().decimalPoint().toStdString(); }

void TForm1::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  FormResize();
}

bool TForm1::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::WindowBlocked:
      // A dialog opens over the window: what had the keys, for when it closes.
      activeBeforeModal_ = isActiveWindow();
      viewFocusedBeforeModal_ = focusWidget() == Panel4;
      break;
    case QEvent::WindowUnblocked:
      OnIdle.Unblocked();
      // A dialog whose parent is hidden (the file dialogs of Ctrl+O and Ctrl+S belong to the
      // table) or that closes before the window manager has moved on leaves no window
      // active, and the view's keys would wait for a click.
      if (activeBeforeModal_ && !QApplication::activeWindow()) activateWindow();
      if (viewFocusedBeforeModal_) Panel4->setFocus(Qt::ActiveWindowFocusReason);
      activeBeforeModal_ = viewFocusedBeforeModal_ = false;
      break;
    case QEvent::WindowActivate:
      // Back in the window with nothing of ours holding the keys: they go to the view.
      if (!focusWidget() && Panel4) Panel4->setFocus(Qt::ActiveWindowFocusReason);
      break;
    default:
      break;
  }
  return QMainWindow::event(event);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  NoteWindowShown(watched, event);
  if (FilterBodyTableEvent(watched, event) || FilterObserverEvent(watched, event) || FilterViewEvent(watched, event) ||
      FilterTableDrop(watched, event) || KeepControlKeys(watched, event))
    return true;
  return QMainWindow::eventFilter(watched, event);
}
