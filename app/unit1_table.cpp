// The body table: a floating window of rows of text beside their colours, committed to the
// body set only by OK.
#include <QAction>
#include <QColorDialog>
#include <QContextMenuEvent>
#include <QDockWidget>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>
#include <stdexcept>
#include <utility>

#include "app/cell_delegate.h"
#include "app/error_report.h"
#include "app/string_grid.h"
#include "app/unit1.h"
#include "app/window_place.h"
#include "data/body_table.h"
#include "data/number_text.h"
#include "model/colour.h"
#include "systems/generated_names.h"
#include "view/drawing_surface.h"

using namespace sferion;

namespace {

TColor ToTColor(const QColor& color) { return PackColor(color.red(), color.green(), color.blue()); }
QColor ToQColor(TColor color) { return QColor(RedOf(color), GreenOf(color), BlueOf(color)); }

}  // namespace

void TForm1::BuildBodyTable() {
  Panel1->setFont(font());  // a floating window does not take its font from the form by itself
  auto* panel = new QWidget;
  auto* column = new QVBoxLayout(panel);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  StringGrid1 = new TStringGrid(0, ColumnCount, panel);
  StringGrid1->setObjectName("StringGrid1");
  QStringList titles;
  for (const char* title : ColumnTitles) titles << QString::fromUtf8(title);
  StringGrid1->setHorizontalHeaderLabels(titles);
  // The designed widths, widened where this font needs more room for a title, a number, or
  // a name that a ready system gives, in either language: the language may change later.
  const QFontMetrics metrics(StringGrid1->font());
  const int numberWidth = metrics.horizontalAdvance(QStringLiteral("-0.00E+000")) + 8;
  int widestName = 0;
  for (const TNameLanguage language : {TNameLanguage::Russian, TNameLanguage::English})
    for (const std::string& name : GeneratedNames(language))
      widestName = std::max(widestName, metrics.horizontalAdvance(QString::fromStdString(name)));
  // A cell's text keeps a margin at either side, and the grid's line takes a pixel of it.
  const int textMargin = StringGrid1->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, StringGrid1) + 1;
  const int nameWidth = widestName + 2 * textMargin + 1;
  for (int c = 0; c < ColumnCount; ++c) {
    const int content = c >= FirstNumberColumn ? numberWidth : c == 1 ? nameWidth : 0;
    StringGrid1->setColumnWidth(c, std::max({ColumnWidths[c], metrics.horizontalAdvance(titles[c]) + 8, content}));
  }
  StringGrid1->verticalHeader()->hide();
  StringGrid1->verticalHeader()->setDefaultSectionSize(25);
  StringGrid1->setSelectionMode(QAbstractItemView::ContiguousSelection);
  StringGrid1->setItemDelegate(new TCellDelegate(
      [this](int row) { return row < static_cast<int>(Colors.size()) ? ToQColor(Colors[row]) : QColor(Qt::black); },
      [this](int column, const QString& text) {
        return column < FirstNumberColumn || !CellError(text.toStdString(), column, DecimalSeparator());
      },
      [this](const QModelIndex& index, const QString& text, bool typed) {
        StringGrid1Edited(index.column(), index.row(), text, typed);
      },
      StringGrid1));
  StringGrid1->viewport()->installEventFilter(this);
  StringGrid1->installEventFilter(this);
  column->addWidget(StringGrid1, 1);

  Panel2 = new QWidget(panel);
  Panel2->setObjectName("Panel2");
  Panel2->setFixedHeight(41);
  column->addWidget(Panel2);
  struct ButtonPlace {
    QPushButton** button;
    const char* name;
    QString caption;
    QStyle::StandardPixmap icon;
    int x;
    void (TForm1::*click)();
  };
  const ButtonPlace buttons[] = {
      {&BitBtn1, "BitBtn1", QStringLiteral("Загрузить"), QStyle::SP_DialogOpenButton, 16, &TForm1::BitBtn1Click},
      {&BitBtn2, "BitBtn2", QStringLiteral("Сохранить"), QStyle::SP_DialogSaveButton, 120, &TForm1::BitBtn2Click},
      {&BitBtn3, "BitBtn3", QStringLiteral("Добавить"), QStyle::SP_FileIcon, 224, &TForm1::BitBtn3Click},
      {&BitBtn4, "BitBtn4", QStringLiteral("Удалить"), QStyle::SP_TrashIcon, 328, &TForm1::BitBtn4Click},
      {&BitBtn5, "BitBtn5", QStringLiteral("OK"), QStyle::SP_DialogOkButton, 432, &TForm1::BitBtn5Click},
  };
  for (const ButtonPlace& place : buttons) {
    auto* button = new QPushButton(style()->standardIcon(place.icon), place.caption, Panel2);
    button->setObjectName(place.name);
    button->setGeometry(place.x, 8, 89, 25);
    button->setAutoDefault(true);  // Enter on a focused button presses that button
    connect(button, &QPushButton::clicked, this,
            [this, click = place.click] { ReportErrors([&] { (this->*click)(); }); });
    *place.button = button;
  }
  BitBtn5->setDefault(true);

  Panel1->setWidget(panel);
  Panel1->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetFloatable);
  FitPanel1DesignedSize();
  // However small the user makes it, the five buttons and two rows stay whole; at that
  // width the columns scroll, so the scroll bar takes its room too.
  Panel2->setMinimumWidth(BitBtn5->geometry().right() + 1 + BitBtn1->x());
  StringGrid1->setMinimumHeight(
      StringGrid1->horizontalHeader()->sizeHint().height() + 2 * StringGrid1->verticalHeader()->defaultSectionSize() +
      StringGrid1->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2 * StringGrid1->frameWidth());

  ColorDialog1 = [this](const QColor& initial) -> std::optional<QColor> {
    const QColor chosen = QColorDialog::getColor(initial, Panel1);
    if (!chosen.isValid()) return std::nullopt;
    return chosen;
  };
  BuildFileDialogs();
  BuildTableHistory();

  StringGrid1->SetEmptyLook();
}

// The designed size, wide enough for every column at this font, and again once a language's
// titles have widened a column.
void TForm1::FitPanel1DesignedSize() {
  int columnsWidth = 0;
  for (int c = 0; c < ColumnCount; ++c) columnsWidth += StringGrid1->columnWidth(c);
  panel1DesignedSize_ =
      QSize(std::max({593, panel1DesignedSize_.width(), columnsWidth + 2 * StringGrid1->frameWidth() + 20}), 345);
}

int TForm1::BodyRowCount() const { return Table.RowCount(); }

// Add is there while a body can still be added, Delete while there is one to delete.
void TForm1::FollowRowCount() {
  BitBtn3->setEnabled(BodyRowCount() < static_cast<int>(MaxBodies));
  BitBtn4->setEnabled(BodyRowCount() > 0);
  if (TableOrbitAction) TableOrbitAction->setEnabled(BodyRowCount() > 0);  // an orbit needs a body to go round
}

void TForm1::FloatPanel1() {
  // Centred by the form's outer size taken in its client coordinates, so a little right of
  // and below the true centre: the place users of the table know it at.
  const QSize outer = frameGeometry().size();
  // The size the user last gave it: in this run, or else in an earlier one, or else the
  // designed size.
  QSize size = panel1Shown_ ? Panel1->size() : panel1Kept_.value_or(panel1DesignedSize_);
  // A size kept from an earlier run, when the columns were narrower (another language, another
  // font), widens until every column fits.
  if (!panel1Shown_) size.setWidth(std::max(size.width(), panel1DesignedSize_.width()));
  const auto placeFor = [&](const QSize& size) {
    const QPoint topLeft =
        centralWidget()->mapToGlobal(QPoint((outer.width() - size.width()) / 2, (outer.height() - size.height()) / 2));
    QRect place(topLeft, size);
    if (const std::optional<QRect> area = AvailableAreaAt(place))
      place = FitToArea(place, panel1DesignedSize_, Panel1->minimumSizeHint(), *area);
    return place;
  };
  Panel1->setFloating(true);
  Panel1->setGeometry(placeFor(size));
  Panel1->show();
  // Whole rows in sight, not a part of the last one: the window gives up what is left over,
  // and stands where that height is centred, as it will at its next opening.
  const int row = StringGrid1->verticalHeader()->defaultSectionSize();
  const int leftOver = StringGrid1->viewport()->height() % row;
  if (leftOver > 0 && Panel1->height() - leftOver >= Panel1->minimumSizeHint().height()) {
    const QSize trimmed(Panel1->width(), Panel1->height() - leftOver);
    Panel1->setGeometry(QRect(placeFor(trimmed).topLeft(), trimmed));
  }
  Panel1->raise();
  Panel1->activateWindow();
}

void TForm1::Button1Click() {
  session_.Pause();
  FollowRun();
  // The bodies may have moved since the table was last open: its old history goes with it,
  // unless it holds the edits in the view that made the set as it stands.
  if (!ViewEditsChained()) Table.Open(session_.Bodies(), DecimalSeparator());
  viewEdited_ = false;
  if (session_.Bodies().empty())
    StringGrid1->SetEmptyLook();
  else
    StringGrid1->SetEditingLook();
  FollowRowCount();
  RefreshReadout();  // the run has stopped
  FloatPanel1();
}

void TForm1::StringGrid1MouseDown(int column, int row) {
  if (row >= 0 && column == 0 && row < BodyRowCount()) {
    const std::optional<QColor> chosen = ColorDialog1(ToQColor(Colors[row]));
    if (chosen) Table.SetColour(QT_TR_NOOP("выбор цвета"), row, ToTColor(*chosen));
  }
  StringGrid1->viewport()->update();
}

void TForm1::StringGrid1SetEditText(int column, int row, const QString& value) {
  if (column < FirstNumberColumn || row < 0 || value.isEmpty()) return;
  // Checked when the cell editor closes; the box waits until the editor is gone. A number
  // with a unit of the column's quantity passes as it is: the cell keeps what the user wrote.
  const std::optional<ConvertError> error = CellError(value.toStdString(), column, DecimalSeparator());
  if (!error) return;
  pendingCellReport_ = CellErrorText(*error, column);
  QTimer::singleShot(0, this, [this] {
    if (pendingCellReport_.isEmpty()) return;
    ShowErrorReport(std::exchange(pendingCellReport_, QString()));
  });
}

// OK and Save read every cell and report the first bad one themselves: a check of the cell
// whose editor they just closed would say the same again in a second box.
void TForm1::DropPendingCellReport() { pendingCellReport_.clear(); }

void TForm1::FailAtBadCell(const BadCellError& bad) {
  StringGrid1->setCurrentCell(static_cast<int>(bad.Row), bad.Column);
  StringGrid1->setFocus();
  throw std::runtime_error(CellErrorText(bad, bad.Column).toStdString());
}

QString TForm1::CellErrorText(const ConvertError& error, int column) const {
  const QString message = QString::fromUtf8(error.what());
  // The first sentence is the number grammar's own and stays as it is; what is wrong with a
  // number with a unit follows in the language of the interface.
  const std::string separator = DecimalSeparator();
  const TCellFault faults[] = {
      {TCellFault::OtherQuantity, TQuantity::Mass},
      {TCellFault::OtherQuantity, TQuantity::Length},
      {TCellFault::OtherQuantity, TQuantity::Speed},
      {TCellFault::OtherQuantity, TQuantity::Time},
      {TCellFault::NotInFull},
      {TCellFault::OutOfRange},
  };
  for (const TCellFault& fault : faults) {
    const QString why = QStringLiteral(": ") + QString::fromStdString(CellFaultText(fault, column, separator));
    if (message.endsWith(why))
      return message.chopped(why.size()) + QStringLiteral(": ") + CellFaultWords(fault, column, separator);
  }
  return message;
}

QString TForm1::CellFaultWords(const TCellFault& fault, int column, const std::string& separator) {
  // The column named as the grid titles it.
  const auto accusative = [](TQuantity quantity) {
    switch (quantity) {
      case TQuantity::Mass:
        return tr("массу", "what a column takes");
      case TQuantity::Length:
        return tr("длину", "what a column takes");
      case TQuantity::Time:
        return tr("время", "what a column takes");
      case TQuantity::Speed:
        break;
    }
    return tr("скорость", "what a column takes");
  };
  switch (fault.Kind) {
    case TCellFault::NotANumber:
      break;
    case TCellFault::OtherQuantity:
      return tr("столбец «%1» принимает %2, а не %3")
          .arg(tr(ColumnTitles[static_cast<std::size_t>(column)]), accusative(ColumnQuantity(column)),
               accusative(fault.Other));
    case TCellFault::NotInFull:
      return tr("перед единицей нужно конечное число, записанное полностью, с цифрами после E");
    case TCellFault::OutOfRange:
      return tr("вне диапазона: ячейка вмещает по модулю не больше %1 в единицах СИ")
          .arg(QString::fromStdString(FormatNumberText(std::numeric_limits<float>::max(), separator)));
  }
  return {};
}

void TForm1::BitBtn3Click() {
  if (BodyRowCount() >= static_cast<int>(MaxBodies)) return;
  TableState empty;
  empty.Rows.emplace_back();
  empty.Colors.push_back(0);
  PushTableInsert(QT_TR_NOOP("добавление тела"), BodyRowCount(), std::move(empty));
}

void TForm1::BitBtn4Click() {
  const int rows = BodyRowCount();
  if (rows == 0) return;
  const int current = StringGrid1->currentRow() >= 0 ? StringGrid1->currentRow() : rows - 1;
  Table.Remove(QT_TR_NOOP("удаление тела"), current, 1);
}

void TForm1::BitBtn5Click() {
  // Every cell is checked before anything is committed: a bad cell keeps the table open
  // with that cell current, and the body set stays as it was.
  DropPendingCellReport();
  TAstrels bodies;
  try {
    bodies = Table.Bodies(DecimalSeparator());
  } catch (const BadCellError& bad) {
    FailAtBadCell(bad);
  }
  CommitBodies(std::move(bodies));
}

// Whether the grid's viewport point `at` is on a body's colour cell.
bool TForm1::OnColourCell(const QPoint& at) const {
  const QModelIndex index = StringGrid1->indexAt(at);
  return index.isValid() && index.column() == 0 && index.row() < BodyRowCount();
}

bool TForm1::FilterBodyTableEvent(QObject* watched, QEvent* event) {
  // Any button on a colour cell picks the colour, the right one included, as it always has.
  if (watched == StringGrid1->viewport() && event->type() == QEvent::MouseButtonPress) {
    const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
    const QModelIndex index = StringGrid1->indexAt(at);
    ReportErrors([&] { StringGrid1MouseDown(index.column(), index.isValid() ? index.row() : -1); });
    return false;  // the grid goes on to make the cell current
  }
  // So the menu that a right press asks for opens everywhere else in the grid.
  if (watched == StringGrid1->viewport() && event->type() == QEvent::ContextMenu) {
    const auto* menu = static_cast<QContextMenuEvent*>(event);
    return menu->reason() == QContextMenuEvent::Mouse && OnColourCell(menu->pos());
  }
  // From the keyboard it opens at the current cell, whatever the column: the menu key and
  // Shift+F10 open it here, and the menu key's own request, which the display server may
  // send besides, is dropped so that it opens once.
  if (watched == StringGrid1 && event->type() == QEvent::ContextMenu)
    return static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Keyboard;
  if (watched == StringGrid1 && event->type() == QEvent::KeyPress) {
    const auto* press = static_cast<QKeyEvent*>(event);
    if (press->key() == Qt::Key_Menu || (press->key() == Qt::Key_F10 && press->modifiers() == Qt::ShiftModifier)) {
      const QRect cell = StringGrid1->visualRect(StringGrid1->currentIndex());
      TableMenu->popup(StringGrid1->viewport()->mapToGlobal(cell.isValid() ? cell.bottomLeft() : QPoint(0, 0)));
      return true;
    }
  }
  // The table's keys act on whole rows and its history, not on the grid's current cell alone.
  if (watched == StringGrid1 && event->type() == QEvent::ShortcutOverride) {
    const QKeySequence pressed(static_cast<QKeyEvent*>(event)->keyCombination());
    for (const QAction* action : {TableUndoAction, TableRedoAction, TableCopyAction, TablePasteAction})
      if (action->shortcuts().contains(pressed)) return true;
    return false;
  }
  if (watched == StringGrid1 && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
    // With rows to edit, Enter opens the cell editor (an open editor closes itself on
    // Enter, and may hand the key back here, where it is dropped); with none, Enter is OK.
    if (BodyRowCount() == 0)
      ReportErrors([this] { BitBtn5Click(); });
    else if (!StringGrid1->Editing() && StringGrid1->currentIndex().isValid())
      StringGrid1->edit(StringGrid1->currentIndex());
    return true;
  }
  return false;
}
