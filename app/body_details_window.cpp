/*
 * Builds a floating dock window that shows the detail rows as a two-column grid of label pairs and
 * updates that grid in place. SetRows adds label pairs only when more rows arrive than ever before
 * and never removes any. Pairs beyond the current rows are hidden rather than deleted, and Rows
 * and Value read back only the visible pairs. Esc and the close button both lead to OnDismissed,
 * which the owner sets.
 */
#include "app/body_details_window.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <algorithm>

namespace sferion {

TBodyDetailsWindow::TBodyDetailsWindow(QWidget* parent, const QFont& font) : QDockWidget(parent) {
  setObjectName("BodyDetails");
  setFont(font);
  // No docking area is allowed, so together with setFloating the window can only float.
  setAllowedAreas(Qt::NoDockWidgetArea);
  setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
  setFloating(true);
  // Picking a body leaves the keys with the view: F follows it from there.
  setAttribute(Qt::WA_ShowWithoutActivating);
  setFocusPolicy(Qt::ClickFocus);
  auto* client = new QWidget(this);
  grid_ = new QGridLayout(client);
  grid_->setContentsMargins(8, 6, 8, 8);
  grid_->setHorizontalSpacing(12);
  grid_->setVerticalSpacing(3);
  grid_->setColumnStretch(1, 1);
  // The values' column as wide as the widest place a body has, three grouped numbers, in
  // either language: the window keeps its width while the values change under it.
  const QFontMetrics metrics(font);
  int widest = 0;
  for (const QString& sample :
       {QStringLiteral("(-0\u202F000\u202F000; -0\u202F000\u202F000; -0\u202F000\u202F000) а.е."),
        QStringLiteral("(-0,000,000; -0,000,000; -0,000,000) au")})
    widest = std::max(widest, metrics.horizontalAdvance(sample));
  grid_->setColumnMinimumWidth(1, widest);
  setWidget(client);
  hide();
}

void TBodyDetailsWindow::SetRows(const QString& title, const std::vector<TDetailsRow>& rows) {
  if (windowTitle() != title) setWindowTitle(title);
  // Row k of labels_ is grid row k, so each new pair goes below the last one.
  while (labels_.size() < rows.size()) {
    const int row = static_cast<int>(labels_.size());
    auto* name = new QLabel(widget());
    auto* value = new QLabel(widget());
    name->setForegroundRole(QPalette::PlaceholderText);
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    grid_->addWidget(name, row, 0, Qt::AlignLeft | Qt::AlignTop);
    grid_->addWidget(value, row, 1, Qt::AlignLeft | Qt::AlignTop);
    labels_.emplace_back(name, value);
  }
  for (std::size_t k = 0; k < labels_.size(); ++k) {
    auto [name, value] = labels_[k];
    // Surplus pairs stay in the grid but are hidden. For example, going from five rows to three
    // hides pairs 3 and 4, and a later five-row call shows them again with fresh text.
    const bool shown = k < rows.size();
    name->setVisible(shown);
    value->setVisible(shown);
    if (!shown) continue;
    const QString titleText = QString::fromStdString(rows[k].Title);
    const QString valueText = QString::fromStdString(rows[k].Value);
    const QString exact = QString::fromStdString(rows[k].Exact);
    if (name->text() != titleText) name->setText(titleText);
    if (value->text() != valueText) value->setText(valueText);
    if (value->toolTip() != exact) value->setToolTip(exact);
  }
  // Only a hidden window is fitted to its contents; a shown one keeps the size it has on screen.
  if (isHidden()) adjustSize();
}

std::vector<std::pair<QString, QString>> TBodyDetailsWindow::Rows() const {
  std::vector<std::pair<QString, QString>> rows;
  for (const auto& [name, value] : labels_)
    if (!name->isHidden()) rows.emplace_back(name->text(), value->text());
  return rows;
}

std::pair<QString, QString> TBodyDetailsWindow::Value(const QString& title) const {
  for (const auto& [name, value] : labels_)
    if (!name->isHidden() && name->text() == title) return {value->text(), value->toolTip()};
  return {};
}

void TBodyDetailsWindow::keyPressEvent(QKeyEvent* event) {
  // Esc goes to the owner only when OnDismissed is set; otherwise it passes to the dock widget
  // like any other key.
  if (event->key() == Qt::Key_Escape && OnDismissed) return OnDismissed();
  QDockWidget::keyPressEvent(event);
}

void TBodyDetailsWindow::closeEvent(QCloseEvent* event) {
  // The base class handles the close first, and then the owner hears of it through the same
  // callback as Esc.
  QDockWidget::closeEvent(event);
  if (OnDismissed) OnDismissed();
}

}  // namespace sferion
