// Building a system in the table: a body added on an orbit about one of its bodies, from the
// table's menu, and the ready systems of the view menu's "Создать". Both fill the table as
// one step of its history; OK commits it as always.
#include <QAction>
#include <QDockWidget>
#include <QMenu>
#include <variant>

#include "app/application.h"
#include "app/error_report.h"
#include "app/orbit_dialog.h"
#include "app/string_grid.h"
#include "app/unit1.h"
#include "data/body_table.h"

using namespace sferion;

namespace {

// A system's bodies are named in the interface's language as it is when the system is made;
// names already in the table stay as they were given.
TNameLanguage InterfaceNameLanguage() {
  const auto* application = dynamic_cast<const TApplication*>(QCoreApplication::instance());
  return application && application->Language() == "en" ? TNameLanguage::English : TNameLanguage::Russian;
}

}  // namespace

void TForm1::BuildSystemControls() {
  LastOrbit.Eccentricity = LastOrbit.Inclination = LastOrbit.AscendingNode = LastOrbit.ArgumentOfPericentre =
      LastOrbit.TrueAnomaly = LastOrbit.Mass = "0";
  LastOrbit.Color = 0x00FFFFFF;  // white shows on the black view

  TableMenu->addSeparator();
  TableOrbitAction = TableMenu->addAction(QString());
  TableOrbitAction->setObjectName("TableOrbitAction");
  connect(TableOrbitAction, &QAction::triggered, this, [this] { ReportErrors([this] { AddOnOrbit(); }); });
  FollowRowCount();

  // Beside the examples: another way to a system to start from.
  CreateMenu = new QMenu(ViewMenu);
  CreateMenu->setObjectName("CreateMenu");
  ViewMenu->insertMenu(ExamplesMenu->menuAction(), CreateMenu);
  auto add = [this](TSystemDialog dialog) {
    QAction* action = CreateMenu->addAction(QString());
    connect(action, &QAction::triggered, this, [this, dialog] { ReportErrors([&] { CreateSystem(dialog); }); });
    return action;
  };
  CreateSolarSystemAction = add(&AskSolarSystem);
  CreateClusterAction = add(&AskCluster);
  CreateDiscAction = add(&AskDisc);
  CreateBinaryAction = add(&AskBinaryStar);
}

void TForm1::RetranslateSystemControls() {
  TableOrbitAction->setText(tr("Добавить на орбите…"));
  CreateMenu->setTitle(tr("Создать"));
  CreateSolarSystemAction->setText(tr("Солнечная система на дату…"));
  CreateClusterAction->setText(tr("Скопление…"));
  CreateDiscAction->setText(tr("Диск…"));
  CreateBinaryAction->setText(tr("Двойная звезда…"));
}

void TForm1::AddOnOrbit() {
  StringGrid1->FinishEditing();
  const int rows = BodyRowCount();
  if (rows == 0) return;
  QStringList bodies;
  for (int k = 0; k < rows; ++k)
    bodies << QStringLiteral("%1. %2").arg(k + 1).arg(QString::fromStdString(Table.Row(k).Texts[1]).trimmed());
  const int current = StringGrid1->currentRow();
  TOrbitDialog dialog(Panel1, bodies, current >= 0 && current < rows ? current : 0, LastOrbit, ColorDialog1);
  std::optional<BadCellError> badCentral;
  dialog.Check = [&] {
    const std::string separator = DecimalSeparator();
    const int central = dialog.Central();
    TAstrel centre;
    try {
      // Read as OK reads it: the values the cells keep, or their texts.
      centre = BodyFromRow(Table.Row(central), 0, separator, static_cast<std::size_t>(central));
    } catch (const BadCellError& bad) {
      // Not the dialog's to mend: it closes, keeping its values, and the table shows the cell.
      badCentral = bad;
      return;
    }
    const auto made = BodyFromOrbitEntry(centre, dialog.Entry(), separator);
    if (const auto* refused = std::get_if<TOrbitEntryError>(&made)) throw dialog.Refusal(*refused);
    const TAstrel& body = std::get<TAstrel>(made);
    TableState added;
    added.Rows.push_back(FilledRow(body, separator));
    added.Colors.push_back(body.Color);
    // At the end, where the numbers of the bodies before it stay as they were.
    const int at = BodyRowCount();
    PushTableInsert(QT_TR_NOOP("добавление тела на орбите"), at, std::move(added));
    StringGrid1->ShowRows(at);
  };
  dialog.exec();
  LastOrbit = dialog.Entry();
  if (badCentral) FailAtBadCell(*badCentral);
}

void TForm1::CreateSystem(TSystemDialog dialog) {
  const std::optional<InitialData> data = dialog(this, DecimalSeparator(), InterfaceNameLanguage(), createdValues_);
  if (!data) return;
  if (Panel1->isVisible()) {
    // The table's rows and history stay, so that an undo gives back what was being edited; the
    // committed set stays until the table's own OK, which is the design's commit and asks
    // nothing, as an edit typed into the table does not.
    session_.Pause();
    FollowRun();
    RefreshReadout();
    Panel1->raise();
    Panel1->activateWindow();
  } else {
    // Made with the table shut, the new set takes the committed one's place in the table the
    // user did not open to edit: asked as opening a file is.
    if (!MayDropCommitted(TDropping::Replacing)) return;
    Button1Click();
  }
  FillTable(QT_TR_NOOP("создание системы"), *data);
  RewriteObserverEdits();
  FormResize();
}
