/*
 * Shows the phones sent back to suppliers as a register: a table model over the return entries,
 * and a page that sets it under a search, a range of days and one total. Typing or picking days
 * goes to the controller, whose changed signal runs refresh(), and refresh() reads the controller
 * back into the figure, the count and the rows. The right to see costs is read again at each
 * refresh() and handed to the model along with the entries.
 */
#include "desktop/khata/purchase_returns_page.h"

#include <QShowEvent>

#include "core/access/access.h"
#include "core/format/date_formatter.h"
#include "core/format/pkr_formatter.h"
#include "desktop/sales/sales_page.h"
#include "l10n/app_trans.h"
#include "ui/kit/register_page.h"

namespace kelvaro {

using namespace Qt::StringLiterals;

namespace {

const QString dash = u"—"_s;

QString pkr(Rupees amount) {
  return "PKR @v1"_tr.trParams({{"v1", PkrFormatter::grouped(amount)}});
}

QFont boldFont() {
  QFont bold;
  bold.setBold(true);
  return bold;
}

// Absent, empty and whitespace-only text all come back empty, so callers need a single test; other
// text comes back untrimmed.
QString nonBlank(const OptionalText& text) {
  return text && !text->trimmed().isEmpty() ? *text : QString();
}

}  // namespace

void PurchaseReturnRows::show(Records<PurchaseReturnEntry> returns, bool seeCost) {
  beginResetModel();
  returns_ = std::move(returns);
  seeCost_ = seeCost;
  endResetModel();
}

// A valid parent is a cell, and cells of a flat table have no children, hence 0.
int PurchaseReturnRows::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(returns_.size());
}

int PurchaseReturnRows::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : columnCount_;
}

QVariant PurchaseReturnRows::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const PurchaseReturnEntry& entry = *returns_.at(static_cast<size_t>(index.row()));
  switch (index.column()) {
    case Column::device:
      // The optional is dereferenced only after nonBlank() found text in it, so it holds a value
      // here.
      if (role == Qt::DisplayRole) return nonBlank(entry.phoneLabel).isEmpty() ? dash : *entry.phoneLabel;
      if (role == Qt::FontRole) return boldFont();
      break;
    case Column::supplier:
      if (role == Qt::DisplayRole) {
        QStringList parts{nonBlank(entry.sellerName), nonBlank(entry.sellerPhone)};
        // Blank parts go before the join, so a name without a phone number reads without a stray
        // separator, and with neither the cell is empty.
        parts.removeAll(QString());
        return parts.join(u" · "_s);
      }
      break;
    case Column::returned:
      if (role == Qt::DisplayRole) return DateFormatter::toDayMonthYear(entry.returnedAt);
      // The key is the full instant, so returns of one day still sort among themselves by time.
      if (role == ui::TableRole::sortKey) return entry.returnedAt.microsecondsSinceEpoch();
      break;
    case Column::settlement:
      if (role == Qt::DisplayRole) {
        QString shown = entry.settlement;
        // Indexing needs at least one character, hence the check; "cash" would read "Cash".
        if (!shown.isEmpty()) shown[0] = shown[0].toUpper();
        return shown;
      }
      break;
    case Column::amount:
      if (role == Qt::DisplayRole) return seeCost_ ? pkr(entry.buyPrice) : dash;
      if (role == Qt::FontRole) return boldFont();
      // Without the cost right each row gets the key 0, because sorting by the real amounts would
      // show which phone cost more.
      if (role == ui::TableRole::sortKey) return seeCost_ ? entry.buyPrice : 0;
      break;
    default:
      break;
  }
  return {};
}

DesktopPurchaseReturnsPage::DesktopPurchaseReturnsPage(DovraService& dovra, const Observable<QString>& shopId,
                                                       QWidget* parent)
    : QWidget(parent), controller_(dovra, shopId) {
  using namespace ui;
  // Keeps a missing day missing, so one bound can be set without the other.
  const auto moment = [](std::optional<QDate> day) {
    return day ? std::optional<DateTime>(DateTime::fromDate(*day)) : std::nullopt;
  };
  view_ = RegisterView::fill(
      *this, {.title = "Purchase Returns"_tr,
              .subtitle = "Phones sent back to suppliers, and the money that came back."_tr,
              .icon = Icon::refresh,
              .search = {.hint = "Device, supplier, phone or reason"_tr,
                         .onChange = [this](const QString& text) { controller_.setSearch(text); }},
              .days = {.fromLabel = "RETURNED FROM"_tr,
                       .toLabel = "RETURNED TO"_tr,
                       .onChange =
                           [this, moment](std::optional<QDate> from, std::optional<QDate> to) {
                             controller_.setDateRange(moment(from), moment(to));
                           }},
              .onClear =
                  [this] {
                    // The controls and the controller each hold the filters, so both are cleared.
                    view_->resetFilters();
                    controller_.clearFilters();
                  },
              .table = TableCard{.columns = {{.title = "DEVICE"_tr, .flex = 3},
                                             {.title = "SUPPLIER"_tr, .flex = 3},
                                             {.title = "RETURNED"_tr, .flex = 2},
                                             {.title = "SETTLEMENT"_tr, .flex = 2},
                                             {.title = "AMOUNT"_tr, .flex = 2, .kind = CellKind::amount}},
                                 .model = &rows_,
                                 .minimumWidth = 820}});
  // Connected before the page is shown, so the load() in showEvent() finds refresh() listening.
  changed_ = controller_.changed().connect([this] { refresh(); });
  refresh();
}

DesktopPurchaseReturnsPage::~DesktopPurchaseReturnsPage() = default;

void DesktopPurchaseReturnsPage::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  controller_.load();  // announces the change, which redraws
}

void DesktopPurchaseReturnsPage::refresh() {
  using namespace ui;
  const bool seeCost = Access::canSeeCost();
  const bool filtered = controller_.hasActiveFilter();
  view_->setFigures({{.label = "Total value returned"_tr,
                      .value = seeCost ? pkr(controller_.totalValueReturned()) : dash,
                      .icon = Icon::refresh}});
  view_->setFiltered(filtered);
  view_->setEmptyState(
      {.icon = Icon::refresh,
       .title = filtered ? u"No purchase returns match these filters"_s : u"No purchase returns yet"_s});
  const auto count = static_cast<qint64>(controller_.returns().size());
  view_->setCount(filtered ? trCount(count, "@n result"_tr, "@n results"_tr) : QString());
  rows_.show(controller_.returns(), seeCost);
}

}  // namespace kelvaro
