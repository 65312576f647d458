// What is written over the 3D view: the readout on a translucent panel in its top left
// corner, a warning in red below it and the watch's alerts in amber or red, the bodies'
// names beside them, a ring round the body picked, and a hint in the middle of a view with
// nothing to show yet. It lets every mouse event through to the view and draws nothing into
// the view's own frame; a picture of the view has it draw what the picture is to hold (Draw).
#pragma once

#include <QColor>
#include <QFont>
#include <QHash>
#include <QLineF>
#include <QPointF>
#include <QRectF>
#include <QStaticText>
#include <QStringList>
#include <QWidget>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/bodies.h"
#include "view/view_fitting.h"

class QPainter;

namespace sferion {

class TViewOverlay : public QWidget {
 public:
  explicit TViewOverlay(QWidget* view);

  struct Label {
    QPointF At;  // the body's centre, in the view's pixels
    QString Text;
    double Radius = 0;  // the body's disc as drawn, in the view's pixels
    double Mass = 0;    // where names crowd, the heavier body's is written
    // Exactly equal, to the last bit of every number, so that a name that moves by a
    // fraction of a pixel is written anew (text is placed to a quarter of a pixel).
    bool operator==(const Label& other) const;
  };

  // The ring round the body picked in the view.
  struct Ring {
    QPointF At;         // the body's centre, in the view's pixels
    double Radius = 0;  // the ring's, in the view's pixels
    bool operator==(const Ring&) const = default;
  };

  // While a body is being placed with the mouse: a marker where it would go, and while the
  // mouse drags from there, an arrow along its velocity with the speed written beside it.
  struct Placing {
    QPointF Marker;                  // in the view's pixels
    std::optional<QPointF> ArrowTo;  // the drag's end
    QString Speed;
    bool operator==(const Placing&) const = default;
  };

  // While the head of a body's velocity arrow is dragged: the arrow from the body's centre to
  // where the head is taken, with the speed it stands for written beside the head.
  struct ArrowDrag {
    QPointF From, To;  // in the view's pixels
    QString Speed;
    bool operator==(const ArrowDrag&) const = default;
  };

  // While a body or the head of its arrow is dragged: a note beside it of the plane it moves in.
  struct EditNote {
    QPointF At;  // the pointer or the head, in the view's pixels
    QString Text;
    bool operator==(const EditNote&) const = default;
  };

  // What Draw draws, as flags. A picture of the view has no ring nor placing marker: they
  // mark a choice of the moment, not the scene.
  enum Layer {
    NameLayer = 1,
    ReadoutLayer = 2,
    HintLayer = 4,
    RingLayer = 8,
    AllLayers = NameLayer | ReadoutLayer | HintLayer | RingLayer
  };

  // A warning of how far the run can be trusted: amber, or red.
  struct Alert {
    QString Text;
    bool Red = false;
    bool operator==(const Alert&) const = default;
  };

  // The readout's lines, the warning of a stopped run, the alerts below it, and the level
  // of the energy error (0 calm, 1 amber, 2 red) that colours the line that shows it.
  void SetReadout(const QStringList& lines, const QString& warning, const std::vector<Alert>& alerts = {},
                  int energyLevel = 0);
  // Repaints only when the labels differ from those written: a frame that moves no body
  // leaves the overlay as it is.
  void SetLabels(std::vector<Label> labels);
  const std::vector<Label>& Labels() const { return labels_; }
  void SetHint(const QString& hint);                       // lines apart by '\n'; empty: none
  void SetRing(const std::optional<Ring>& ring);           // nothing: no ring
  void SetPlacing(const std::optional<Placing>& placing);  // nothing: no marker
  const std::optional<Placing>& PlacingShown() const { return placing_; }
  void SetArrowDrag(const std::optional<ArrowDrag>& drag);  // nothing: no arrow dragged
  const std::optional<ArrowDrag>& ArrowDragShown() const { return arrowDrag_; }
  void SetEditNote(const std::optional<EditNote>& note);  // nothing: no note
  const std::optional<EditNote>& EditNoteShown() const { return editNote_; }
  const std::optional<Ring>& RingShown() const { return ring_; }
  const QStringList& ReadoutLines() const { return lines_; }
  const QString& Warning() const { return warning_; }
  const std::vector<Alert>& Alerts() const { return alerts_; }
  int EnergyLevel() const { return energyLevel_; }
  const QString& Hint() const { return hint_; }

  // The panel behind the readout and the warning; empty while neither is shown.
  QRectF ReadoutPanel() const;
  // The panel's lines as they are written, with their colours: the readout's, then the
  // warning's and the alerts', each wrapped to the view's width.
  std::vector<std::pair<QString, QColor>> PanelLines() const;
  // Each name as it is written: its box, outline included, and its text. Names that found
  // no room clear of the others and of the readout are not written. Placed once for the
  // names, the readout and the size they are placed among.
  const std::vector<std::pair<QRectF, QString>>& WrittenLabels() const;
  // The lines from the bodies to their names written away from beside them, with those names.
  const std::vector<QLineF>& LeaderLines() const;
  // The chosen layers, in the overlay's own pixels, onto whatever `painter` paints on.
  void Draw(QPainter& painter, int layers) const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  QStringList lines_;
  QString warning_;
  std::vector<Alert> alerts_;
  int energyLevel_ = 0;
  QString hint_;
  std::vector<Label> labels_;
  std::optional<Ring> ring_;
  std::optional<Placing> placing_;
  std::optional<ArrowDrag> arrowDrag_;
  std::optional<EditNote> editNote_;
  QRect RingArea() const;
  mutable std::optional<std::vector<std::pair<QRectF, QString>>> written_;
  mutable std::vector<QLineF> leaders_;  // placed with written_
  // Each name laid out once, in the overlay's font: its width for placing it, and its
  // glyphs, which its nine writings a frame, and the frames after, only put in place.
  struct TLaidOut {
    double Width = 0;
    QStaticText Text;
  };
  const TLaidOut& LaidOut(const QString& text) const;
  mutable QHash<QString, TLaidOut> laidOut_;
};

// The bodies' names where the view draws them: each body in front of the eye at its centre,
// with its disc as drawn (radii as DrawScene takes them), in the view's own pixels, which
// are `ratio` of the projection's. The window and the films write the names alike.
std::vector<TViewOverlay::Label> BodyLabels(const TAstrels& shown, const TObserver& observer,
                                            const ViewProjection& projection, const std::vector<double>& radii,
                                            const std::vector<std::string>& names, double ratio);

// The form's font, which the overlay takes from it: the closest to the designed 11-pixel
// "MS Sans Serif" that every Debian desktop has.
QFont DesignedFont();

}  // namespace sferion
