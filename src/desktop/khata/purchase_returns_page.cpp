#include "desktop/khata/purchase_returns_page.h"

#include <QVBoxLayout>

#include "core/access/access.h"
#include "core/format/date_formatter.h"
#include "core/format/pkr_formatter.h"
#include "l10n/app_trans.h"
#include "ui/kit/card.h"
#include "ui/kit/date_field.h"
#include "ui/kit/empty_state.h"
#include "ui/kit/field.h"
#include "ui/kit/header.h"
#include "ui/kit/kpi_strip.h"
#include "ui/kit/layout.h"
#include "ui/kit/table.h"

namespace kelvaro {

using namespace Qt::StringLiterals;

namespace {

const QString dash = u"—"_s;

QString pkr(Rupees amount) {
  return "PKR @v1"_tr.trParams({{"v1", PkrFormatter::grouped(amount)}});
}

QString settlementName(const QString& kind) {
  if (kind == return_settlement::refund) return "settlementRefund"_tr;
  if (kind == return_settlement::credit) return "settlementCredit"_tr;
  return "settlementAdjust"_tr;
}

}  // namespace

void PurchaseReturnRows::show(Records<PurchaseReturnEntry> returns, bool seeCost) {
  beginResetModel();
  returns_ = std::move(returns);
  seeCost_ = seeCost;
  endResetModel();
}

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
    case Column::phone:
      if (role == Qt::DisplayRole) return orEmpty(entry.phoneLabel);
      if (role == ui::TableRole::secondLine) return orEmpty(entry.sellerName).isEmpty() ? dash : *entry.sellerName;
      break;
    case Column::returned:
      if (role == Qt::DisplayRole) return DateFormatter::toDisplay(entry.returnedAt);
      if (role == ui::TableRole::secondLine) return orEmpty(entry.reason).isEmpty() ? dash : *entry.reason;
      if (role == ui::TableRole::sortKey) return entry.returnedAt.millisecondsSinceEpoch();
      break;
    case Column::settlement:
      if (role == Qt::DisplayRole) return settlementName(entry.settlement);
      if (role == ui::TableRole::secondLine) return orEmpty(entry.note);
      break;
    case Column::buyPrice:
      if (role == Qt::DisplayRole) return seeCost_ ? pkr(entry.buyPrice) : dash;
      if (role == ui::TableRole::sortKey) return seeCost_ ? entry.buyPrice : 0;
      break;
    case Column::settled:
      if (role == Qt::DisplayRole) return pkr(entry.settlementAmount);
      if (role == ui::TableRole::sortKey) return entry.settlementAmount;
      break;
    default:
      break;
  }
  return {};
}

PurchaseReturnsPage::PurchaseReturnsPage(DovraService& dovra, const Observable<QString>& shopId, QWidget* parent)
    : QWidget(parent), controller_(dovra, shopId) {
  using namespace ui;
  auto* figuresHolder = new QWidget;
  figures_ = new QVBoxLayout(figuresHolder);
  figures_->setContentsMargins({});
  const auto day = [](const std::optional<DateTime>& moment) {
    return moment ? std::optional<QDate>(moment->date()) : std::nullopt;
  };
  Page{
      Header{"Purchase returns"_tr, "Phones sent back to their suppliers"_tr, Icon::refresh},
      figuresHolder,
      Card{Flow{SearchField{.hint = "Phone, supplier or reason"_tr,
                            .onChange = [this](const QString& text) { controller_.setSearch(text); },
                            .onClear = [this] { controller_.setSearch({}); }},
                DateField{.label = "RETURNED FROM"_tr,
                          .date = day(controller_.dateFrom()),
                          .onChange =
                              [this](QDate date) {
                                controller_.setDateRange(DateTime::fromDate(date), controller_.dateTo());
                              }},
                DateField{.label = "RETURNED TO"_tr,
                          .date = day(controller_.dateTo()),
                          .onChange =
                              [this](QDate date) {
                                controller_.setDateRange(controller_.dateFrom(), DateTime::fromDate(date));
                              }}},
           14},
      TableCard{.columns = {{.title = "PHONE"_tr, .flex = 3, .kind = CellKind::twoLines},
                            {.title = "RETURNED"_tr, .flex = 3, .kind = CellKind::twoLines},
                            {.title = "SETTLEMENT"_tr, .flex = 2, .kind = CellKind::twoLines},
                            {.title = "BUY PRICE"_tr, .flex = 2, .kind = CellKind::amount},
                            {.title = "SETTLED"_tr, .flex = 2, .kind = CellKind::amount}},
                .model = &rows_,
                .emptyState = EmptyState{.icon = Icon::refresh, .title = "No purchase returns"_tr}.build()},
  }
      .attachTo(this);
  changed_ = controller_.changed().connect([this] { refresh(); });
  refresh();
}

void PurchaseReturnsPage::refresh() {
  using namespace ui;
  const bool seeCost = Access::canSeeCost();
  rows_.show(controller_.returns(), seeCost);
  while (QLayoutItem* item = figures_->takeAt(0)) {
    if (QWidget* widget = item->widget()) widget->deleteLater();
    delete item;
  }
  Rupees settled = 0;
  for (const auto& entry : controller_.returns()) settled += entry->settlementAmount;
  figures_->addWidget(
      KpiStrip{{{.label = "RETURNS"_tr, .value = QString::number(controller_.returns().size()), .icon = Icon::refresh},
                {.label = "VALUE RETURNED"_tr,
                 .value = seeCost ? pkr(controller_.totalValueReturned()) : dash,
                 .icon = Icon::store,
                 .hint = "at cost"_tr},
                {.label = "SETTLED"_tr, .value = pkr(settled), .icon = Icon::money, .colour = QColor(colour::success)}}}
          .build());
}

QString PurchaseReturnsPage::figureOf(const QString& label) const {
  const QString prefix = label.toUpper() + u": "_s;
  for (const QWidget* child : findChildren<QWidget*>()) {
    const QString name = child->accessibleName();
    if (name.toUpper().startsWith(prefix)) return name.mid(prefix.size());
  }
  return {};
}

}  // namespace kelvaro
