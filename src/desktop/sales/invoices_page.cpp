#include "desktop/sales/invoices_page.h"

#include <QAbstractButton>
#include <QLayoutItem>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

#include "core/format/date_formatter.h"
#include "core/format/pkr_formatter.h"
#include "core/services/auth_service.h"
#include "core/services/dovra_service.h"
#include "core/services/services.h"
#include "core/services/store_boxes.h"
#include "desktop/app/app_documents.h"
#include "l10n/app_trans.h"
#include "ui/documents/document_openers.h"
#include "ui/kit/filter_sheet.h"
#include "ui/kit/pill.h"
#include "ui/kit/refresh_on_changes.h"
#include "ui/kit/register_page.h"

namespace kelvaro {

using namespace Qt::StringLiterals;

void InvoiceRows::show(Records<Invoice> invoices, DueMap owed) {
  beginResetModel();
  invoices_ = std::move(invoices);
  owed_ = std::move(owed);
  endResetModel();
}

int InvoiceRows::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(invoices_.size());
}

int InvoiceRows::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : columnCount_;
}

QVariant InvoiceRows::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const Invoice& shown = invoiceAt(index.row());
  const bool returned = InvoiceBook::isFullyReturned(shown, book_.returns());
  switch (index.column()) {
    case Column::invoice:
      if (role == Qt::DisplayRole) return shown.number;
      break;
    case Column::date:
      if (role == Qt::DisplayRole) return DateFormatter::toDisplay(shown.date);
      if (role == ui::TableRole::sortKey) return shown.date.microsecondsSinceEpoch();
      break;
    case Column::customer: {
      if (role == Qt::DisplayRole) {
        const QString line = InvoiceRegister::customerLine(shown);
        return line.isEmpty() ? QString("Walk-in"_tr) : line;
      }
      break;
    }
    case Column::total: {
      const Rupees returnedValue = InvoiceBook::returnedValue(shown, book_.returns());
      // One line: the net total, and what came back of it in brackets.
      if (role == Qt::DisplayRole) {
        if (returned) return QString("Returned"_tr) + u"  "_s + PkrFormatter::format(shown.total);
        const QString net = PkrFormatter::format(InvoiceBook::netTotal(shown, book_.returns()));
        if (returnedValue <= 0) return net;
        return net + u"  ("_s + QString("Returned"_tr) + u' ' + PkrFormatter::format(returnedValue) + u')';
      }
      if (role == Qt::ForegroundRole && returned) return QColor(ui::toneColour(ui::PillTone::neutral));
      if (role == Qt::FontRole && returned) {
        QFont struck;
        struck.setStrikeOut(true);
        return struck;
      }
      if (role == ui::TableRole::sortKey) return InvoiceBook::netTotal(shown, book_.returns());
      break;
    }
    case Column::owed: {
      const auto owed = owed_.constFind(shown.clientId);
      if (role == Qt::DisplayRole) return owed == owed_.cend() ? u"—"_s : PkrFormatter::format(*owed);
      if (role == Qt::ForegroundRole && owed != owed_.cend()) return QColor(ui::toneColour(ui::PillTone::danger));
      if (role == ui::TableRole::sortKey) return owed == owed_.cend() ? 0 : *owed;
      break;
    }
    default:
      break;
  }
  return {};
}

DesktopInvoicesPage::DesktopInvoicesPage(DovraService& dovra, const InvoiceBook& book, UserPrompts& prompts,
                                         QWidget* parent)
    : QWidget(parent), dovra_(dovra), book_(book), prompts_(prompts), register_(book), rows_(book) {
  using namespace ui;
  const auto again = [this] { refresh(); };
  owedChipHolder_ = new QWidget;
  auto* chipLayout = new QVBoxLayout(owedChipHolder_);
  chipLayout->setContentsMargins({});

  view_ = RegisterView::fill(
      *this, {.title = "Invoices"_tr,
              .subtitle = "Every bill from the counter, with what is still owed on it."_tr,
              .icon = Icon::receipt,
              .search = RegisterView::searchInto("Invoice no., customer or phone"_tr, filter_.search, again),
              .filters = {owedChipHolder_},
              .sort = RegisterView::sortInto(filter_.sort, again),
              .table = TableCard{
                  .columns = {{.title = "INVOICE"_tr, .flex = 2},
                              {.title = "DATE"_tr, .flex = 2},
                              {.title = "CUSTOMER"_tr, .flex = 3},
                              {.title = "TOTAL"_tr, .flex = 2, .kind = CellKind::amount},
                              {.title = "OWED"_tr, .flex = 2, .kind = CellKind::amount},
                              {.title = "ACTIONS"_tr, .width = 260, .kind = CellKind::actions, .sortable = false}},
                  .model = &rows_,
                  .minimumWidth = 980,
                  .rowActions = {{.icon = Icon::print,
                                  .tooltip = "View / download invoice"_tr,
                                  .colour = toneColour(PillTone::info),
                                  .run = [this](int row) { open(row, false); }},
                                 {.icon = Icon::receipt,
                                  .tooltip = "Receipt for a roll printer (80 mm)"_tr,
                                  .colour = toneColour(PillTone::success),
                                  .run = [this](int row) { open(row, true); }}},
                  .onActivate = [this](int row) { open(row, false); }}});
  view_->setEmptyState({.icon = Icon::receipt,
                        .title = "No invoices yet"_tr,
                        .message = "Sales made at the Point of Sale appear here with their invoice number."_tr});

  // A sale, a payment, a return or a sync may change what is owed: one refresh for each burst of changes.
  new ui::RefreshOnChanges(*this,
                           {&dovra_.box(boxes::invoices), &dovra_.box(boxes::vouchers),
                            &dovra_.box(boxes::saleReversals), &dovra_.box(boxes::accounts)},
                           [this] { refresh(); });
  refresh();
}

DesktopInvoicesPage::~DesktopInvoicesPage() = default;

void DesktopInvoicesPage::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  refresh();
}

QString DesktopInvoicesPage::shopId() const {
  const auto* session = Services::maybeFind<AuthService>();
  return session ? session->shopId().value() : QString();
}

void DesktopInvoicesPage::refresh() {
  using namespace ui;
  InvoiceRegisterView shown = register_.compute(filter_, shopId());
  view_->setFigures({{.label = "Invoices"_tr,
                      .value = QString::number(shown.live.size()),
                      .icon = Icon::receipt,
                      .hint = "All time"_tr},
                     {.label = "Billed"_tr,
                      .value = PkrFormatter::format(shown.billed),
                      .icon = Icon::money,
                      .hint = "Before trade-ins"_tr},
                     {.label = "Owed to you"_tr,
                      .value = PkrFormatter::format(shown.owedTotal),
                      .icon = Icon::wallet,
                      .colour = QColor(toneColour(shown.owedTotal > 0 ? PillTone::danger : PillTone::success)),
                      .hint = "Unpaid balances"_tr}});
  QLayout* chipLayout = owedChipHolder_->layout();
  while (QLayoutItem* item = chipLayout->takeAt(0)) {
    if (QWidget* old = item->widget()) old->deleteLater();
    delete item;
  }
  chipLayout->addWidget(iconFilterChip("With balance only"_tr + u" ("_s + QString::number(shown.owed.size()) + u')',
                                       Icon::filter, QColor(toneColour(PillTone::danger)), filter_.owedOnly, [this] {
                                         filter_.owedOnly = !filter_.owedOnly;
                                         QTimer::singleShot(0, this, [this] { refresh(); });
                                       }));
  view_->setCount("@v1 shown"_tr.trParams({{"v1", static_cast<qint64>(shown.shown.size())}}));
  rows_.show(std::move(shown.shown), std::move(shown.owed));
}

void DesktopInvoicesPage::open(int row, bool receipt) {
  Invoice invoice = rows_.invoiceAt(row);
  const ui::DocumentPlace place = documentPlace(this, prompts_);
  if (receipt)
    ui::openInvoiceReceipt(place, dovra_, book_, std::move(invoice));
  else
    ui::openInvoicePdf(place, dovra_, book_, std::move(invoice));
}

}  // namespace kelvaro
