/*
 * Lists one supplier's statement lines with purchases, payments and the balance after them.
 * setPerson() builds the lines, reverses them and hands the table one row of cells for each line.
 * lines_ and the table's rows therefore share their numbering, which open() relies on to find the
 * voucher or phone behind a row.
 */
#include "desktop/reports/supplier_statement_panel.h"

#include <QLabel>
#include <algorithm>

#include "core/format/date_formatter.h"
#include "core/format/pkr_formatter.h"
#include "core/navigation/routes.h"
#include "core/routing/app_navigator.h"
#include "desktop/reports/person_rows.h"
#include "l10n/app_trans.h"
#include "ui/accounting/payment_actions.h"
#include "ui/kit/empty_state.h"
#include "ui/kit/layout.h"
#include "ui/kit/table.h"
#include "ui/kit/text.h"
#include "ui/products/product_label_options.h"
#include "ui/theme/theme.h"

namespace kelvaro {

using namespace Qt::StringLiterals;

namespace {

const QString dash = u"—"_s;

// A zero shows as a dash, so the side of a line that has no amount reads as empty and not as a sum
// of nothing.
QString amountOrDash(Rupees amount) {
  return amount == 0 ? dash : PkrFormatter::format(amount);
}

}  // namespace

// A negative balance is shown without its sign and with the advance wording: -500 gives the text
// for 500 plus that wording, and is not owed. A balance of 0 is not owed either, while 1 and above
// is.
StatementBalance StatementBalance::of(Rupees balance) {
  if (balance < 0) return {PkrFormatter::format(-balance) + u' ' + QString("advancePaid"_tr), false};
  return {PkrFormatter::format(balance), balance >= 1};
}

// The six of PersonRows matches the six columns below and the six cells setPerson() fills. All the
// columns are unsortable, which keeps a row's number equal to its index in lines_. The edit action
// appears on voucher lines, whereas activating a row can also open a phone.
SupplierStatementPanel::SupplierStatementPanel(const LedgerPersonSources& sources, QWidget* parent)
    : QWidget(parent), sources_(sources), rows_(new PersonRows(6)) {
  using namespace ui;
  rows_->setParent(this);
  count_ = Text{.text = {}, .colour = colour::hint}.build();
  table_ =
      TableCard{
          .columns =
              {{.title = "dateColumn"_tr, .flex = 0, .width = 92, .sortable = false},
               {.title = "descriptionColumn"_tr, .flex = 1, .kind = CellKind::twoLines, .sortable = false},
               {.title = "purchasedColumn"_tr, .flex = 0, .width = 100, .kind = CellKind::amount, .sortable = false},
               {.title = "paidColumn"_tr, .flex = 0, .width = 100, .kind = CellKind::amount, .sortable = false},
               {.title = "balanceColumn"_tr, .flex = 0, .width = 120, .kind = CellKind::amount, .sortable = false},
               {.title = {},
                .flex = 0,
                .width = TableView::actionsWidth(1),
                .kind = CellKind::actions,
                .sortable = false}},
          .model = rows_,
          .minimumWidth = 640,
          .rowActions = {{.icon = Icon::edit,
                          .tooltip = "Edit"_tr,
                          .colour = colour::primary,
                          .run = [this](int row) { open(row); },
                          .shownFor = [this](int row) { return bool(lines_.at(size_t(row)).voucher); }}},
          .onActivate = [this](int row) { open(row); },
          .emptyState = EmptyState{.icon = Icon::receipt, .title = "noData"_tr}.build(),
          .toolbar = Row{IconText{.icon = Icon::receipt,
                                  .text = "statementHeading"_tr,
                                  .size = 16,
                                  .weight = Weight::bold,
                                  .colour = colour::primary}
                             .build(),
                         Stretch{}, count_}
                         .build()}
          .build();
  Column{table_}.attachTo(this);
}

void SupplierStatementPanel::setPerson(const LedgerPerson& supplier) {
  supplier_ = supplier;
  lines_ = SupplierStatement::build(supplier);
  count_->setText(QString::number(lines_.size()));
  // Reversed before the cells are built, so that both lists run in the same order. The balances
  // come with the lines, so turning the order round does not change them.
  std::ranges::reverse(lines_);
  std::vector<std::vector<PersonCell>> shown;
  shown.reserve(lines_.size());
  for (const StatementLine& line : lines_) {
    const StatementBalance balance = StatementBalance::of(line.balance);
    // Cells follow the column order: debit goes under purchased and credit under paid, and the
    // last one stays empty beneath the row action.
    shown.push_back({{.text = DateFormatter::toDisplay(line.date)},
                     {.text = line.title, .second = line.detail},
                     {.text = amountOrDash(line.debit)},
                     {.text = amountOrDash(line.credit),
                      .colour = line.credit == 0 ? std::nullopt : std::optional<QRgb>(ui::colour::success)},
                     {.text = balance.text, .colour = balance.owed ? ui::colour::error : ui::colour::success},
                     {}});
  }
  rows_->showRows(std::move(shown));
}

// Does nothing for a row out of range or before a supplier is set. A voucher takes precedence over
// a phone, and a line with neither opens nothing.
void SupplierStatementPanel::open(int row) {
  if (row < 0 || size_t(row) >= lines_.size() || !supplier_) return;
  const StatementLine& line = lines_[size_t(row)];
  if (line.voucher) {
    ui::showPaymentActions(
        this,
        {.dovra = sources_.dovra,
         .form = {.parts = sources_.voucherParts, .openDocument = ui::documentOpenerAt(sources_.placeOf(this))}},
        line.voucher, *supplier_);
  } else if (line.phone) {
    AppNavigator::current().push(route::khataDetail, *line.phone);
  }
}

}  // namespace kelvaro
