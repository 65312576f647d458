// The main form: the one window of the program, wiring its controls to the session that owns the run.
#pragma once

#include <QColor>
#include <QHash>
#include <QImage>
#include <QKeySequence>
#include <QMainWindow>
#include <QPointF>
#include <QRect>
#include <QStringList>
#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/background_load.h"
#include "app/idle_hook.h"
#include "app/system_dialogs.h"
#include "app/video_dialog.h"
#include "app/view_overlay.h"
#include "data/body_table.h"
#include "data/body_table_model.h"
#include "data/initial_data_file.h"
#include "data/orbit_entry.h"
#include "data/readout_text.h"
#include "model/bodies.h"
#include "model/orbit.h"
#include "model/vector3.h"
#include "session/session.h"
#include "view/edit_plane.h"
#include "view/logical_palette.h"
#include "view/velocity_arrows.h"
#include "view/view_fitting.h"

class GLUquadric;  // the form only holds one
class QAction;
class QDockWidget;
class QGroupBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QSlider;
class QTimer;
class QWidget;
namespace sferion {
class TDrawingSurface;
class TLabeledEdit;
class TStringGrid;
class TSpheres;
class TPlotWindow;
class TBodyDetailsWindow;
class TTimelineWindow;
struct TRefusedSettings;
}  // namespace sferion

class TForm1 : public QMainWindow {
  Q_OBJECT

 public:
  explicit TForm1(QWidget* parent = nullptr);
  ~TForm1() override;

  static constexpr QSize DesignedSize{921, 608};
  static constexpr QSize PlotsDesignedSize{560, 640};  // the plot window as it first opens

  static constexpr double LeastBodyPixels = 3;  // the least size of a body, when asked for

  // The window's public interface, beside the designed handlers below: what the program's
  // start, its tools and its tests drive it with. Everything else is the window's own; the
  // parts a user sees are found by their designed names (app/form_parts.h).

  // The run: the bodies, the set they were committed as, the observer (X, Y, Z, θ (Q), α (V),
  // β (W)) and the run's control live in the session; the window shows them, and hands them
  // out read-only.
  const sferion::TSession& Session() const { return session_; }
  const TAstrels& Astrels() const { return session_.Bodies(); }  // the bodies as the run stands
  const TObserver& Observer() const { return session_.Observer(); }
  // The one commit, whatever the set's source (a file opened, dropped or chosen, the table's
  // OK, a tool, a test): the set and its observer become the run, and the view, the plots,
  // the slider and the observer edits follow. The table, open or not, is closed.
  void Commit(const sferion::InitialData& data);
  // A file read and committed, the whole situation in view, the run paused with the slider
  // where it is, as after the table's OK (the table paused it when it opened); throws when
  // it cannot be read.
  // A regular file is read at once, as every load reads it. A pipe or a device, which may
  // keep a read waiting, is read away from the window: the call returns at once, the window
  // goes on, and the set is committed when the file has come whole; a failure, or a file
  // not whole within the load limit, is reported in a box then, with nothing committed.
  // Another load, or a commit of another set, meanwhile drops the one under way.
  void LoadAndCommit(const QString& path);
  // The same as the user opens a file (the command line, a drop, the examples, the recent
  // files): a bad file reported in a box, a committed set that no file holds dropped only
  // as the user answers, the file then among the recent ones.
  void OpenFromCommandLine(const QString& path);
  // Whether a pipe or a device is being read for a load; and the bound for such a read
  // (sferion::LoadLimit; a test shortens it).
  bool LoadPending() const { return pendingLoad_ != nullptr; }
  void SetLoadLimit(std::chrono::milliseconds limit) { loadLimit_ = limit; }
  // Steps the run `count` steps of dt, whatever the slider says, each sampled, and shows the
  // result: for a tool or a test that shows a run at a given point.
  void Advance(float dt, int count);
  // The run's keys as calls.
  void PauseOrResume();             // Space: the slider stays where it is
  void StepOnce();                  // →, while paused
  void ReturnHome();                // Home: the set as last committed
  void ChangeSpeed(int direction);  // + and −
  void SetFrame(const sferion::TFrame& frame);
  void RefreshReadout();  // now, rather than at the readout's clock
  // The run paused and shown at a step of its history, as the timeline and Ctrl+G show it.
  void GoToStep(unsigned long long step);
  // Where body `index`'s centre is drawn in the view, in the view's own pixels from its top
  // left; nothing for a body not drawn (none such, at or behind the eye, not a number). A
  // click there picks it (the selection is the session's), a double click follows it.
  std::optional<QPointF> BodyOnScreen(std::size_t index) const;

  // The dialogs the window asks the user through, each answering nothing when cancelled. A
  // test answers in the user's place by putting its own.
  using TColorDialog = std::function<std::optional<QColor>(const QColor& initial)>;
  using TFileDialog = std::function<std::optional<QString>(const QString& lastFile)>;
  void SetColorDialog(TColorDialog dialog) { ColorDialog1 = std::move(dialog); }
  void SetOpenDialog(TFileDialog dialog) { OpenDialog1 = std::move(dialog); }
  void SetSaveDialog(TFileDialog dialog) { SaveDialog1 = std::move(dialog); }
  void SetPictureDialog(TFileDialog dialog) { PictureDialog = std::move(dialog); }
  void SetVideoFileDialog(TFileDialog dialog) { VideoFileDialog = std::move(dialog); }

  // "Записать видео…" (Ctrl+R): asks what to record, then films the view from where the run
  // stands, as it is drawn, a frame after every so many of the slider's steps, into an MP4 or
  // a GIF. Afterwards the run and the view are as they were before it. Any window that offers
  // the action (the view's menu, the timeline) calls this.
  void RecordVideo();
  bool Recording() const { return recording_; }

  // The settings kept between runs, and the files they remember.
  void RestoreSettings();
  void SaveSettings();
  const QStringList& RecentFileList() const { return RecentFiles; }  // newest first
  const QString& LastOpened() const { return LastOpenedFile; }
  static QString ExamplesFolder();  // the shipped examples, installed or in the build tree
  // The folder that "Примеры" lists: ExamplesFolder() unless another is set.
  void SetExamplesFolder(const QString& folder) { examplesFolder_ = folder; }

  // An edit of the table from elsewhere (a dialog that adds bodies, a generator) becomes one
  // step of the history: the whole table replaced, or rows put in before row `at` (at
  // BodyRowCount(), after the last). `what` names the step for the menu: a source text marked
  // QT_TR_NOOP, as in TBodyTable ("загрузка\nзагрузку": the part after the line break
  // follows "Отменить" and "Повторить"). Colours missing from a state are black. Throws,
  // with the table left as it was, when it would hold more than MaxBodies bodies.
  sferion::TableState TableNow() const;
  const sferion::TBodyTable& BodyTable() const { return Table; }  // read-only: the rows, their history
  void PushTableEdit(const char* what, sferion::TableState after);
  void PushTableInsert(const char* what, int at, sferion::TableState rows);

  // The drawing as the surface granted it and the view was last fitted, read-only.
  const sferion::PixelFormatDescription& GrantedPixelFormat() const { return PixelFormat; }
  bool HasPalette() const { return Palette != nullptr; }
  bool HasQuadric() const { return Body != nullptr; }
  const QRect& InvalidatedRect() const { return Rect; }
  const sferion::ViewProjection& LastFit() const { return Projection; }
  const sferion::TSpheres& SphereLists() const { return *Spheres; }
  // The spheres drawn by direct calls instead of from their lists, for the comparisons of
  // the two that the tests and the benchmark make.
  void DrawSpheresDirectly(bool direct);
  const sferion::TOrbitEntry& LastOrbitEntry() const { return LastOrbit; }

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

  // The body table.
  void Button1Click();
  void StringGrid1MouseDown(int column, int row);
  void StringGrid1SetEditText(int column, int row, const QString& value);
  void BitBtn1Click();
  void BitBtn2Click();
  void BitBtn3Click();
  void BitBtn4Click();
  void BitBtn5Click();

  // The observer fields: leaving an edit or pressing Enter in it applies its text.
  void LabeledEdit1Exit();
  void LabeledEdit2Exit();
  void LabeledEdit3Exit();
  void LabeledEdit4Exit();
  void LabeledEdit5Exit();
  void LabeledEdit6Exit();
  // Enter in an observer edit runs that edit's leave handler; returns whether it took the key.
  bool PressKey(QLineEdit* sender, int key);

 private:
  // Drawing resources. The platform's surface owns the device and rendering contexts.
  //
  // The palette is for indexed-colour displays. Qt offers GL surfaces on true-colour
  // visuals only, so the granted format never asks for one: Palette stays empty, and
  // nothing sends the two palette messages that PaletteQuery and PaletteNotify answer.
  // They are kept, with the palette's construction, for a display that would.
  sferion::PixelFormatDescription PixelFormat;  // what the platform granted
  std::unique_ptr<std::vector<sferion::PaletteEntry>> Palette;
  GLUquadric* Body = nullptr;                  // the one quadric every sphere is drawn with
  std::unique_ptr<sferion::TSpheres> Spheres;  // Body's spheres in the surface's context

  QRect Rect;                          // the area the idle pass invalidates
  sferion::ViewProjection Projection;  // the last fit, applied at every frame
  // The body table's rows, the values they keep, their colours and the history of its edits,
  // while it is edited; the grid shows it.
  sferion::TBodyTable Table;
  const std::vector<TColor>& Colors = Table.Colors();

  // Components.
  sferion::TDrawingSurface* Panel4;
  QGroupBox* GroupBox1;
  QGroupBox* GroupBox2;
  QSlider* TrackBar1;
  QWidget* Panel3;
  QPushButton* Button1;
  QGroupBox* GroupBox3;
  sferion::TLabeledEdit* LabeledEdit1;
  sferion::TLabeledEdit* LabeledEdit2;
  sferion::TLabeledEdit* LabeledEdit3;
  sferion::TLabeledEdit* LabeledEdit4;
  sferion::TLabeledEdit* LabeledEdit5;
  sferion::TLabeledEdit* LabeledEdit6;
  QDockWidget* Panel1;
  sferion::TStringGrid* StringGrid1;
  QWidget* Panel2;
  QPushButton* BitBtn1;
  QPushButton* BitBtn2;
  QPushButton* BitBtn3;
  QPushButton* BitBtn4;
  QPushButton* BitBtn5;

  // The dialogs, each a function so that a test can answer in the user's place. Each
  // returns nothing when the user cancels.
  TColorDialog ColorDialog1;
  TFileDialog OpenDialog1;
  TFileDialog SaveDialog1;
  QString LastOpenedFile, LastSavedFile;

  // Exploring a run: the view's context menu, its keys, the mouse and the readout. Left
  // alone, they leave the designed behaviour as it is: one step a repaint, the world's
  // origin, no trails, no labels.
  sferion::TViewOverlay* Overlay = nullptr;
  QMenu* ViewMenu = nullptr;
  QAction* PauseAction;
  QAction* StepAction;
  QAction* HomeAction;
  QAction* FasterAction;
  QAction* SlowerAction;
  QAction* ShowAllAction;
  QAction* ReadoutAction;
  QAction* TrailsAction;
  QAction* LabelsAction;
  QAction* LeastSizeAction;  // every body drawn at least LeastBodyPixels across
  QAction* PrecisionAction;  // checked: a run's state kept in extended precision
  QMenu* MethodMenu;
  QAction* DesignMethodAction;      // checked: a run advances by the program's own step
  QAction* RadauMethodAction;       // checked: by the Gauss–Radau method; M toggles it
  QAction* ArrowsAction = nullptr;  // checked: each body's velocity in the frame drawn as an arrow
  QAction* OrbitsAction = nullptr;  // checked: each body's osculating orbit about its primary drawn
  QAction* DriftAction = nullptr;   // checked: the readout says how far single precision has moved bodies
  QMenu* TrailLengthMenu;
  QMenu* FrameMenu;

  void ShowAll();
  void SetTrailLength(std::size_t points);
  void ShowStepLength();
  // The bodies' names as the view shows them now, where its projection puts them.
  std::vector<sferion::TViewOverlay::Label> ViewLabels();

  // A body picked in the view: a click on it rings it and opens its details, a click on
  // the sky or Esc lets it go; a double click on it or F makes it the frame, centred.
  sferion::TBodyDetailsWindow* Details = nullptr;
  QAction* FollowAction;
  QAction* UnpickAction;
  bool detailsPlaced_ = false;
  void BuildPickControls();
  // The body under a point of the view, in its own pixels: the nearest to the eye of those
  // whose disc as drawn, with a few pixels more, holds it.
  std::optional<std::size_t> BodyAt(const QPointF& at);
  void PickBody(std::optional<std::size_t> index);
  void FollowPicked();
  void FollowBody(std::size_t index);
  void RefreshDetails();  // with the readout
  std::optional<sferion::TViewOverlay::Ring> PickedRing();

  // Editing the set in the view while the run stands (unit1_place.cpp): a picked body dragged
  // with Ctrl moves, N places new bodies until Esc; each edit a step of the table's history,
  // committed as OK commits the table, and taken back with Ctrl+Z in the view.
  QAction* PlaceAction = nullptr;
  QAction* ViewUndoAction = nullptr;
  QAction* ViewRedoAction = nullptr;
  bool placing_ = false;
  // The press that places a body: where, and the point of the plane under it.
  std::optional<std::pair<QPoint, std::array<double, 3>>> placePressed_;
  // The body a Ctrl+drag takes, where it was taken, the plane it moves in (with Shift its
  // orbital plane), and whether it has gone past a click yet.
  struct TMoving {
    std::size_t Body = 0;
    QPoint From;
    sferion::TEditPlane Plane;
    bool Dragged = false;
  };
  std::optional<TMoving> moving_;
  // The committed set is the table's after an edit in the view, with no step of the run
  // since: the table's history goes on from there.
  bool viewEdited_ = false;
  unsigned long long viewEditSteps_ = 0;
  void BuildPlaceControls();
  void RetranslatePlaceControls();
  bool ViewEditsChained() const;
  bool ViewEditable() const;  // paused, the table closed
  void FollowViewEdits();
  void CommitViewEdit(const std::function<void()>& edit);
  void StepViewEdit(bool redo);
  // How far a drag to `to` moves the point of `plane` the press at `from` took; nothing where
  // the line of sight misses the plane.
  std::optional<sferion::TPoint3> DraggedInEditPlane(const sferion::TEditPlane& plane, const QPoint& from,
                                                     const QPoint& to) const;
  void MoveBody(const TMoving& moving, const QPoint& to);
  // What the note beside a drag says of the plane it moves in.
  QString EditPlaneNote(const sferion::TEditPlane& plane) const;
  // The plane a Ctrl+drag or an arrow's head moves in, drawn faintly into the view while the
  // drag lasts (PaintView).
  void DrawEditPlane();
  void StartPlacing();
  void StopPlacing();
  std::pair<std::array<double, 3>, std::array<double, 3>> PlacingPlane() const;  // a point, the unit normal
  std::optional<std::array<double, 3>> OnPlacingPlane(const QPoint& at) const;
  // The velocity relative to the body it will orbit that a drag from the press to `to` gives,
  // and its speed as text; nothing for a press that has not dragged.
  std::optional<sferion::TVector3> DraggedVelocity(const QPoint& to, QString* speedText) const;
  void ShowPlacing(const QPoint& at, const std::optional<QPoint>& dragTo);
  void PlaceBody(const QPoint& releasedAt);
  bool FilterEditGesture(QEvent* event);

  // The head of the picked body's velocity arrow dragged while the run stands
  // (unit1_arrow_drag.cpp): the velocity follows it, one step of the table's history as a
  // Ctrl+drag is. The arrow as it was taken, its scale and where the press was.
  struct TArrowTaken {
    sferion::TArrow Arrow;
    double Scale = 0;
    sferion::TVector3 Velocity;  // the body's in the view's frame when taken
    QPoint From;
    sferion::TEditPlane Plane;  // through the tip: the screen's, or with Shift the orbit's
    bool Dragged = false;       // past a click
  };
  std::optional<TArrowTaken> arrowTaken_;
  // The change of velocity a drag of the taken head to `to` gives, and its speed then as text.
  std::optional<sferion::TVector3> ArrowDragChange(const QPoint& to, QString* speedText) const;
  void ChangeVelocity(std::size_t index, const sferion::TVector3& change);
  bool FilterArrowDrag(QEvent* event);

  // The plot window, drawing the session's series and the chosen pair's orbit.
  sferion::TPlotWindow* Plots = nullptr;
  void RefreshPlots();
  void SampleRun();  // a sample of the run as it stands, at the readout's clock
  std::optional<sferion::TOsculatingOrbit> PairOrbit() const;  // of the plotted pair, as the run stands
  QAction* PlotsAction;
  QString LastPlotFile;

  // "Хронология" (J): the run's history, gone through with its slider and buttons, and
  // "Перейти к шагу…" (Ctrl+G), a step or a time typed.
  sferion::TTimelineWindow* Timeline = nullptr;
  QAction* TimelineAction;
  QAction* GoToAction;
  bool timelinePlaced_ = false;
  void BuildTimelineControls();
  void RetranslateTimelineControls();
  void RefreshTimeline();
  void TimelineButton(int which);
  void AskGoToStep();
  // The step a text of the dialog names: a step number, or a time with its unit; throws
  // TFieldError with what is wrong.
  unsigned long long StepOfText(const QString& text, QWidget* field) const;

  // Files beyond the table's buttons: the command line, drops, the context menu's shortcuts,
  // the examples, the recent files, and the settings kept between runs.
  QStringList RecentFiles;  // newest first, at most 8
  QString LastPictureFile;
  TFileDialog PictureDialog;
  QAction* OpenAction;
  QAction* SaveAction;
  QAction* PictureAction;
  QAction* PictureReadoutAction;
  QAction* VideoAction;
  QPushButton* TimelineVideo;  // "Записать видео…" in the timeline window
  QAction* AboutAction;
  QAction* QuitAction;
  QMenu* ExamplesMenu;
  QMenu* RecentMenu;
  QMenu* LanguageMenu;

  void OpenAndCommit();       // Ctrl+O
  void SaveCommitted();       // Ctrl+S: the committed set and the observer
  bool SaveCommittedAsked();  // the same; whether a file was written
  void SaveViewPicture();     // Ctrl+Shift+S
  // LoadAndCommit once the file is read and the user lets the set it replaces go; the file
  // then among the recent ones.
  void OpenFile(const QString& path);
  // What LoadAndCommit and OpenFile do with a file that has come.
  void CommitFile(const sferion::InitialData& data);
  // One of the examples "Примеры" lists, which opens with its bodies named in the
  // interface's language.
  bool IsShippedExample(const QString& path) const;
  // Films of the view (unit1_video.cpp).
  TFileDialog VideoFileDialog;
  sferion::TVideoEntry LastVideo;  // the recording dialog as it was last left
  bool recording_ = false;
  void BuildVideoControls();
  void RecordFilm(const QString& path, QSize size, int rate, const sferion::TVideoPlan& plan, bool gif);
  void ShowAbout();  // F1
  QImage ViewPicture();
  void RememberFile(const QString& path);
  // The sets of bodies a file held when it was last read or written in this run, as the file
  // writes them: a committed set among them is in a file, and closing drops nothing.
  std::vector<std::string> filedSets_;
  void NoteFiled(const TAstrels& bodies);
  // Whether the committed set may go, as the window closes or another set replaces it: one
  // that no file holds is saved, dropped or kept as the user answers. Every way that drops
  // it asks here, in the words of what drops it.
  enum class TDropping { Closing, Replacing };
  bool MayDropCommitted(TDropping by);
  // A settings file that is not read, said in a box.
  void WarnOfRefusedSettings(const sferion::TRefusedSettings& refused);

  // The table's history of edits, taken back and done again with Ctrl+Z and Ctrl+Shift+Z
  // (or Ctrl+Y) and from the grid's context menu, and its rows on the clipboard as text
  // (Ctrl+C, Ctrl+V). Left alone, they leave the table as designed.
  QMenu* TableMenu;
  QAction* TableUndoAction;
  QAction* TableRedoAction;
  QAction* TableCopyAction;
  QAction* TablePasteAction;
  void UndoTableEdit();
  void RedoTableEdit();
  void CopyTableRows();   // the rows of the selected cells, or the current row
  void PasteTableRows();  // after the current row, or at the end
  // A text the user closed a cell editor with; `typed` when typed in, even to the old text.
  void StringGrid1Edited(int column, int row, const QString& text, bool typed);

  // Reads a file into the table and the observer as "Загрузить" does after its dialog, and
  // remembers it among the recent files; at once or from the background, as LoadAndCommit.
  void LoadFile(const QString& path);
  // Reads the file at `path` and hands its content to `use`: a regular file at once, its
  // failure thrown; anything else from the background, its failure reported in a box.
  void ReadFile(const QString& path, std::function<void(const sferion::InitialData&)> use);
  void DropPendingLoad();  // the read under way, if any, stopped and forgotten
  std::unique_ptr<sferion::TBackgroundLoad> pendingLoad_;
  std::uint64_t loadNumber_ = 0;  // which read's result is awaited
  std::chrono::milliseconds loadLimit_ = sferion::LoadLimit;
  // Fills the table with a system's bodies as one step of its history, `what` naming it as
  // PushTableEdit's does, and takes the system's observer.
  void FillTable(const char* what, const sferion::InitialData& data);

  // Building a system: a body added on an orbit about one of the table's (the table's menu),
  // and ready systems put into the table (the view menu's "Создать"). Each fills the table
  // only; OK commits it as always.
  QAction* TableOrbitAction = nullptr;
  QMenu* CreateMenu;
  QAction* CreateSolarSystemAction;
  QAction* CreateClusterAction;
  QAction* CreateDiscAction;
  QAction* CreateBinaryAction;
  sferion::TOrbitEntry LastOrbit;  // what the orbit dialog showed when it last closed
  void AddOnOrbit();               // after the table's last row
  // Opens the table as "Тела" does (or, open already, stops the run and brings it up with its
  // history), and fills it with the system the dialog makes; nothing when it is cancelled.
  void CreateSystem(sferion::TSystemDialog dialog);

  int BodyRowCount() const;

  // The user's decimal separator, for every number text and parse.
  std::string DecimalSeparator() const;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool event(QEvent* event) override;
  void changeEvent(QEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  // What every change of the bodies is followed by: the view refitted and repainted, the
  // plots brought up to date, and the readout refreshed (the idle pass leaves that to the
  // readout's clock unless the run has stopped).
  void AfterBodiesChanged(const sferion::TChange& change, bool readoutNow = true);
  // The idle passes run while the session's run is running, and only then.
  void FollowRun();
  void CommitBodies(TAstrels bodies);
  void AfterHistoryForgotten();

  sferion::TSession session_;
  sferion::TIdleHook OnIdle;

  void BuildLayout();
  void BuildBodyTable();
  void CreateGraphics();
  void ReleaseGraphics();
  bool eventFilter(QObject* watched, QEvent* event) override;
  bool FilterBodyTableEvent(QObject* watched, QEvent* event);
  bool OnColourCell(const QPoint& at) const;
  bool FilterObserverEvent(QObject* watched, QEvent* event);
  using ExitHandler = void (TForm1::*)();
  ExitHandler ExitHandlerOf(const QObject* edit) const;

  void BuildFileDialogs();
  void BuildExploreControls();
  QAction* AddViewAction(const QKeySequence& key, void (TForm1::*handler)());
  void BuildFileControls();
  void BuildPlotControls();
  void RetranslateView();
  void RetranslateCaptions();
  sferion::TReadoutWords ReadoutWords() const;
  QString ArrowsLine(const sferion::TArrows& arrows) const;
  bool FilterTableDrop(QObject* watched, QEvent* event);
  void NoteWindowShown(const QObject* watched, const QEvent* event);
  void FillFrameMenu(QMenu* menu);
  bool FilterViewEvent(QObject* watched, QEvent* event);
  bool KeepControlKeys(QObject* watched, QEvent* event);
  void ApplyCamera(const TObserver& observer);
  std::vector<double> DrawnRadiiNow();
  // The velocity arrows of the bodies as shown now, in the view's frame and projection.
  sferion::TArrows ArrowsNow();
  void FollowRowCount();
  void BuildTableHistory();
  void RetranslateTableHistory();
  void BuildSystemControls();
  void RetranslateSystemControls();
  void ShowTableHistory();
  void AfterTableEdit();
  void FollowTable(const sferion::TTableChange& change);
  void DropPendingCellReport();
  void RewriteObserverEdits();
  // Parses an observer edit into `field`; puts `failureText(field)` back and keeps the
  // focus there on failure. Refits the view in every case.
  void ApplyObserverEdit(QLineEdit* edit, float TObserver::*field, bool showStored,
                         std::string (*text)(float, std::string_view));
  void FloatPanel1();
  void FitPanel1DesignedSize();
  // Makes the cell that failed to parse current, so the user sees what to mend, and throws
  // its message for the error box.
  [[noreturn]] void FailAtBadCell(const sferion::BadCellError& bad);
  // A cell's conversion error with the column it names in the language of the moment.
  QString CellErrorText(const sferion::ConvertError& error, int column) const;
  // What is wrong with a number cell's text beyond its not being a plain number, in the
  // language of the moment: CellFaultText's words.
  static QString CellFaultWords(const sferion::TCellFault& fault, int column, const std::string& separator);

  QPoint dragFrom_;
  QPoint pressedAt_;
  bool dragging_ = false;          // the pointer has moved past a click's slop since the press
  bool afterDoubleClick_ = false;  // the release that ends a double click picks nothing anew
  bool dragPans_ = false;          // the drag under way moves the observer across instead of turning
  QTimer* readoutTimer_;
  bool plotsPlaced_ = false;
  std::optional<QRect> plotsKept_;  // the place of an earlier run, taken when the window first shows
  bool plotsShown_ = false;         // in this run: only then is its place worth keeping
  QString pendingCellReport_;       // a typed number that does not parse, reported once the editor is gone
  QSize panel1DesignedSize_;
  std::optional<QSize> panel1Kept_;        // the size of an earlier run, taken at the first opening
  bool panel1Shown_ = false;               // in this run: the next opening keeps the size it has
  QHash<QString, QString> createdValues_;  // what the dialogs of "Создать" were last given
  std::optional<QString> examplesFolder_;
  bool activeBeforeModal_ = false;
  bool viewFocusedBeforeModal_ = false;
};

// The main form, created once at start-up by main(). Everything reaches the form's state
// through its own handlers; this is only the program's name for it.
extern TForm1* Form1;
