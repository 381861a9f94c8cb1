/*
 * Shows the reversed sales as a filtered, read-only table with two money totals above it. The page
 * owns the filter and the row model; the view's controls are bound to the filter's fields and call
 * refresh. Refresh runs the filter through saleReturns, hands the totals, texts and count to the
 * view, and moves the rows into the model. It also runs on construction, each time the page is
 * shown, and when the reversals change while the page is visible.
 */
#include "desktop/sales/sale_returns_page.h"

#include <QShowEvent>

#include "core/format/date_formatter.h"
#include "core/format/pkr_formatter.h"
#include "core/services/auth_service.h"
#include "core/services/dovra_service.h"
#include "core/services/services.h"
#include "core/services/store_boxes.h"
#include "desktop/sales/sales_page.h"
#include "l10n/app_trans.h"
#include "ui/kit/register_page.h"

namespace kelvaro {

using namespace Qt::StringLiterals;

namespace {

QString rowAmount(Rupees amount) {
  return QString("PKR @v1"_tr.trParams({{"v1", PkrFormatter::grouped(amount)}}));
}

}  // namespace

// The whole list is replaced, so the change has to sit between the two reset calls: attached views
// then drop their old indexes instead of reading rows that are gone.
void SaleReturnRows::show(Records<SaleReversal> rows) {
  beginResetModel();
  rows_ = std::move(rows);
  endResetModel();
}

int SaleReturnRows::rowCount(const QModelIndex& parent) const {
  // The table is flat. Qt also asks for the children of a cell, and a valid parent must answer 0.
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int SaleReturnRows::columnCount(const QModelIndex& parent) const {
  // columnCount_ is the last enumerator, so it equals the number of real columns before it as long
  // as it stays last.
  return parent.isValid() ? 0 : columnCount_;
}

QVariant SaleReturnRows::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const SaleReversal& reversal = *rows_.at(static_cast<size_t>(index.row()));
  switch (index.column()) {
    case Column::device:
      if (role == Qt::DisplayRole) return reversal.phoneLabel.value_or(u"Phone"_s);
      break;
    case Column::customer:
      if (role == Qt::DisplayRole) return reversal.buyerName.value_or(u"Unknown"_s);
      if (role == ui::TableRole::secondLine) return reversal.buyerPhone.value_or(QString());
      break;
    case Column::returned:
      if (role == Qt::DisplayRole) return DateFormatter::toDayMonthYear(reversal.reversedAt);
      // The text shows only the day; the key keeps the microseconds, so two returns of one day
      // still sort by time.
      if (role == ui::TableRole::sortKey) return reversal.reversedAt.microsecondsSinceEpoch();
      break;
    case Column::settlement:
      if (role == Qt::DisplayRole) {
        QString key = reversal.settlement;
        // Only the first letter is raised, "cash" to "Cash". The check is needed because an empty
        // string has no first character to write to.
        if (!key.isEmpty()) key[0] = key[0].toUpper();
        return key;
      }
      break;
    case Column::amount:
      if (role == Qt::DisplayRole) return rowAmount(reversal.settlementAmount);
      // The bare number is the key because text would put 900 after 1000.
      if (role == ui::TableRole::sortKey) return reversal.settlementAmount;
      break;
    default:
      break;
  }
  return {};
}

DesktopSaleReturnsPage::DesktopSaleReturnsPage(DovraService& dovra, QWidget* parent) : QWidget(parent), dovra_(dovra) {
  using namespace ui;
  const auto again = [this] { refresh(); };
  // The columns are matched to SaleReturnRows::Column by position, so a change in the order here
  // needs the same change in the enum.
  view_ = RegisterView::fill(
      *this, {.title = "Sale Returns"_tr,
              .subtitle = "Reversed sales and what was decided about the money."_tr,
              .icon = Icon::refresh,
              .search = RegisterView::searchInto("Customer, phone or device"_tr, filter_.search, again),
              .days = RegisterView::daysInto("RETURNED FROM"_tr, "RETURNED TO"_tr, filter_.from, filter_.to, again),
              .onClear = [this] { clearFilters(); },
              .table = TableCard{.columns = {{.title = "DEVICE"_tr, .flex = 3},
                                             {.title = "CUSTOMER"_tr, .flex = 3, .kind = CellKind::twoLines},
                                             {.title = "RETURNED"_tr, .flex = 2},
                                             {.title = "SETTLEMENT"_tr, .flex = 2},
                                             {.title = "AMOUNT"_tr, .flex = 2, .kind = CellKind::amount}},
                                 .model = &rows_,
                                 .minimumWidth = 820}});
  watches_.push_back(dovra_.box(boxes::saleReversals).changed().connect([this](std::span<const BoxEvent>) {
    // A hidden page skips the work; showEvent refreshes it when it comes back, so no change is
    // lost.
    if (isVisible()) refresh();
  }));
  refresh();
}

DesktopSaleReturnsPage::~DesktopSaleReturnsPage() = default;

void DesktopSaleReturnsPage::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  refresh();
}

void DesktopSaleReturnsPage::refresh() {
  using namespace ui;
  const auto* session = Services::maybeFind<AuthService>();
  // Without a signed-in service the shop id passed on is empty.
  SaleReturnsView shown = saleReturns(dovra_, filter_, session ? session->shopId().value() : QString());
  const bool filtered = filter_.active();
  view_->setFigures({{.label = "Total refunded in cash"_tr,
                      .value = rowAmount(shown.refunded),
                      .icon = Icon::money,
                      .colour = QColor(toneColour(PillTone::danger))},
                     {.label = "Total kept as customer credit"_tr,
                      .value = rowAmount(shown.credited),
                      .icon = Icon::wallet,
                      .colour = QColor(toneColour(PillTone::info))}});
  view_->setFiltered(filtered);
  view_->setEmptyState(
      {.icon = Icon::refresh,
       .message = filtered ? u"No sale returns match these filters."_s : u"No sales have been reversed yet."_s});
  // The count is taken before the rows are moved into the model at the end.
  const auto count = static_cast<qint64>(shown.rows.size());
  view_->setCount(filtered ? trCount(count, "@n result"_tr, "@n results"_tr) : QString());
  rows_.show(std::move(shown.rows));
}

void DesktopSaleReturnsPage::clearFilters() {
  filter_.clear();
  view_->resetFilters();
  refresh();
}

}  // namespace kelvaro
