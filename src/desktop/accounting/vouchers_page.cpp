/*
 * Shows the cash vouchers as a table with totals and turns clicks on it into the voucher form, a
 * slip or a cancellation. What is on screen comes through refresh(), which asks the books'
 * register for the vouchers matching the search, fills the figures and the count, and hands the
 * rows to VoucherRows. The type filter and the sort order are written to the books' state, and the
 * page redraws on their change signal; the search text stays here and refreshes directly. Row
 * numbers given to edit, openSlip and cancel are places in the list shown at that moment, so each
 * looks its voucher up at once, before anything waits.
 */
#include "desktop/accounting/vouchers_page.h"

#include <QPointer>
#include <QShowEvent>
#include <QTimer>

#include "core/format/date_formatter.h"
#include "core/format/pkr_formatter.h"
#include "core/interaction/failed_writes.h"
#include "core/interaction/user_prompts.h"
#include "core/navigation/routes.h"
#include "core/routing/app_navigator.h"
#include "desktop/app/app_documents.h"
#include "documents/accounting/voucher_document.h"
#include "l10n/app_trans.h"
#include "modules/accounting/accounting_notifier.h"
#include "modules/accounting/cash_book.h"
#include "modules/accounting/voucher_register.h"
#include "ui/accounting/voucher_form_dialog.h"
#include "ui/kit/button.h"
#include "ui/kit/dropdown.h"
#include "ui/kit/refresh_on_changes.h"
#include "ui/kit/register_page.h"
#include "ui/products/product_label_options.h"
#include "ui/theme/theme.h"

namespace kelvaro {

using namespace Qt::StringLiterals;

// Both members change inside one model reset, because the places in `shown` mean something only
// against the `listed` they came with. With shown = {4, 0}, row 0 is listed[4] and row 1 is
// listed[0]. A reset also makes attached views drop the indexes they held.
void VoucherRows::show(std::shared_ptr<const Records<Voucher>> listed, std::vector<std::uint32_t> shown) {
  beginResetModel();
  listed_ = std::move(listed);
  shown_ = std::move(shown);
  endResetModel();
}

// The row must be one currently shown: voucherAt() uses at(), which throws outside the list.
bool VoucherRows::isAutoAt(int row) const {
  return CashBook::isAuto(*voucherAt(row));
}

// A valid parent is a cell, and cells of a flat table have no children, hence 0.
int VoucherRows::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(shown_.size());
}

// columnCount_ closes the Column enum, so a column added before it is counted by itself: six as it
// stands, the actions included.
int VoucherRows::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : columnCount_;
}

// A row past the end gets an empty value here, before voucherAt() could throw on it. A role that a
// column doesn't handle leaves the switch and also ends in the empty value, as does the whole
// actions column, whose buttons come from the page's rowActions.
QVariant VoucherRows::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const Voucher& shown = *voucherAt(index.row());
  const bool receipt = shown.type == voucher_type::receive;
  // Anything that isn't a receipt is painted as money out; the arrow, the voucher number and the
  // amount agree because they share this one test.
  const QColor tone(receipt ? ui::colour::success : ui::colour::error);
  switch (index.column()) {
    case Column::voucher:
      if (role == Qt::DisplayRole) return shown.number;
      if (role == ui::TableRole::leadingIcon)
        return static_cast<int>(receipt ? ui::Icon::arrowDown : ui::Icon::arrowUp);
      if (role == Qt::ForegroundRole) return tone;
      if (CashBook::isAuto(shown)) {
        if (role == ui::TableRole::badge) return QString("autoEntryBadge"_tr);
        if (role == Qt::ToolTipRole) {
          // The id may not parse. An empty kind is then passed, so the label is still asked for
          // instead of reading through an empty result.
          const auto id = CashBook::parse(shown.clientId);
          return QString(CashBook::sourceKindLabel(id ? QStringView(id->kind) : QStringView()));
        }
      }
      break;
    case Column::date:
      if (role == Qt::DisplayRole) return DateFormatter::toDayMonthYear(shown.date);
      // The time as a number, so that ordering doesn't depend on how the date is written.
      if (role == ui::TableRole::sortKey) return shown.date.microsecondsSinceEpoch();
      break;
    case Column::account:
      if (role == Qt::DisplayRole) {
        // A missing name and an empty one are treated alike, and both show a dash.
        const QString name = shown.accountName.value_or(QString());
        return name.isEmpty() ? u"—"_s : name;
      }
      break;
    case Column::details: {
      if (role == Qt::DisplayRole) {
        const QString description = shown.description.value_or(QString());
        return description.isEmpty() ? u"—"_s : description;
      }
      if (role == ui::TableRole::secondLine) {
        const QString name = shown.partyName.value_or(QString());
        // Without a name the second line stays empty, even when a phone number is stored.
        if (name.isEmpty()) return QString();
        const QString phone = shown.partyPhone.value_or(QString());
        return phone.isEmpty() ? name : name + u" · "_s + phone;
      }
      break;
    }
    case Column::amount:
      // The sign comes from the voucher's type, not from the amount: 1250 reads "+PKR 1,250" on a
      // receipt and has a minus in front on a payment. The sort key below is the bare amount, so a
      // receipt and a payment of 500 rank as equal.
      if (role == Qt::DisplayRole)
        return QString(receipt ? u"+"_s : u"\u2212"_s) +
               "PKR @a"_tr.trParams({{"a", PkrFormatter::grouped(shown.amount)}});
      if (role == Qt::ForegroundRole) return tone;
      if (role == Qt::FontRole) {
        QFont bold;
        bold.setBold(true);
        return bold;
      }
      if (role == ui::TableRole::sortKey) return shown.amount;
      break;
    default:
      break;
  }
  return {};
}

DesktopVouchersPage::DesktopVouchersPage(VoucherForm::Parts parts, QWidget* parent) : QWidget(parent), parts_(parts) {
  using namespace ui;
  // Read from the books, since the filter may have been set before this page was built.
  const QString typeNow = parts_.accounting.state().typeFilter();
  type_ = Dropdown{
      .label = "TYPE"_tr,
      .entries = {{.label = "All types"_tr, .value = AccountingState::allTypes},
                  {.label = "Received"_tr, .value = voucher_type::receive},
                  {.label = "Paid"_tr, .value = voucher_type::payment}},
      .current = typeNow,
      .onChange = [this](const QVariant& value) {
        // An empty choice is stored as "all types", so the filter never receives an empty string
        // from here.
        const QString chosen = value.toString();
        parts_.accounting.setTypeFilter(chosen.isEmpty() ? AccountingState::allTypes : chosen);
      }}.build();
  type_->setFixedWidth(190);

  auto* receive = Button{.label = "Receive"_tr,
                         .icon = Icon::arrowDown,
                         .onPress = [this] { record(voucher_type::receive); },
                         .background = QColor(colour::success)}
                      .build();
  auto* pay = Button{.label = "Pay"_tr,
                     .icon = Icon::arrowUp,
                     .onPress = [this] { record(voucher_type::payment); },
                     .background = QColor(colour::error)}
                  .build();
  // The table's columns must stay in the order of VoucherRows::Column, as data() answers by column
  // number. Row actions split on isAutoAt(): a typed voucher offers edit, slip and cancel, an
  // automatic one slip and lock.
  view_ = RegisterView::fill(
      *this,
      {.title = "Cash Vouchers"_tr,
       .subtitle = "Every rupee in and out, by account."_tr,
       .icon = Icon::receipt,
       .actions =
           {Button::action("Accounts"_tr, Icon::wallet, [] { AppNavigator::current().push(route::accounts); }).build(),
            receive, pay},
       .search = {.hint = "Voucher no., party, account or note"_tr,
                  .onChange =
                      [this](const QString& text) {
                        // The books know nothing of the search, so no change signal would follow
                        // and the page has to refresh itself.
                        search_ = text;
                        refresh();
                      }},
       .filters = {type_},
       .sort = {.onChange = [this](const ListSort& sort) { parts_.accounting.setSort(sort); },
                .current = parts_.accounting.state().sort()},
       // Beside the sidebar in a window 1024 wide the details give way, so that the amount and the actions stay in
       // sight.
       .table =
           TableCard{.columns = {{.title = "VOUCHER"_tr, .flex = 2, .kind = CellKind::marked},
                                 {.title = "DATE"_tr, .flex = 2},
                                 {.title = "ACCOUNT"_tr, .flex = 2},
                                 {.title = "DETAILS"_tr, .flex = 3, .kind = CellKind::twoLines, .shownFrom = 860},
                                 {.title = "AMOUNT"_tr, .flex = 2, .kind = CellKind::amount},
                                 {.title = "ACTIONS"_tr, .width = 126, .kind = CellKind::actions, .sortable = false}},
                     .model = &rows_,
                     .minimumWidth = 640,
                     .rowActions = {{.icon = Icon::edit,
                                     .tooltip = "Edit voucher"_tr,
                                     .colour = colour::primary,
                                     .run = [this](int row) { edit(row); },
                                     .shownFor = [this](int row) { return !rows_.isAutoAt(row); }},
                                    {.icon = Icon::print,
                                     .tooltip = "Voucher slip"_tr,
                                     .colour = colour::primary,
                                     .run = [this](int row) { openSlip(row); }},
                                    {.icon = Icon::lock,
                                     .tooltip = "autoEntryLocked"_tr,
                                     .colour = colour::slate,
                                     .run = [this](int row) { cancel(row); },
                                     .shownFor = [this](int row) { return rows_.isAutoAt(row); }},
                                    {.icon = Icon::cancel,
                                     .tooltip = "Cancel voucher"_tr,
                                     .colour = colour::error,
                                     .run = [this](int row) { cancel(row); },
                                     .shownFor = [this](int row) { return !rows_.isAutoAt(row); }}},
                     .onActivate = [this](int row) { openSlip(row); }}});
  view_->setEmptyState({.icon = Icon::receipt,
                        .title = "No vouchers to show"_tr,
                        .message = "Record money received or paid out to keep your cash book complete."_tr,
                        .action = Button{.label = "Record a payment"_tr, .icon = Icon::arrowUp, .onPress = [this] {
                                           record(voucher_type::payment);
                                         }}});
  // A burst of writes (a transfer posts two vouchers) redraws the page once, and only while it is shown.
  new ui::RefreshOnChanges(*this, parts_.accounting.changed(), [this] { refresh(); });
}

// Changes made while the page was hidden did not redraw it, so it catches up here.
void DesktopVouchersPage::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  refresh();
}

void DesktopVouchersPage::refresh() {
  using namespace ui;
  const AccountingState& state = parts_.accounting.state();
  // Brings the dropdown back in step when the filter was changed somewhere other than in it.
  type_->setValue(state.typeFilter());
  // Not const, so that its two lists can be moved into the rows at the end.
  VoucherRegisterView shown = parts_.accounting.voucherRegister().compute(search_);
  // Received 5,000 and paid 6,200 give -1,200, shown in the error colour; a net of exactly zero
  // keeps the success colour.
  const Rupees net = shown.received - shown.paid;
  const auto money = [](Rupees amount) { return u"PKR "_s + PkrFormatter::grouped(amount); };
  view_->setFigures({{.label = "Received"_tr,
                      .value = money(shown.received),
                      .icon = Icon::arrowDown,
                      .colour = QColor(colour::success),
                      .hint = "Money in"_tr},
                     {.label = "Paid"_tr,
                      .value = money(shown.paid),
                      .icon = Icon::arrowUp,
                      .colour = QColor(colour::error),
                      .hint = "Money out"_tr},
                     {.label = "Net movement"_tr,
                      .value = money(net),
                      .icon = Icon::swapVertical,
                      .colour = QColor(net < 0 ? colour::error : colour::success),
                      .hint = "Received less paid"_tr}});
  // The count has to be read before the next statement moves the list away.
  view_->setCount("@v1 shown"_tr.trParams({{"v1", static_cast<qint64>(shown.shown.size())}}));
  rows_.show(std::move(shown.listed), std::move(shown.shown));
}

documents::DocumentOpener DesktopVouchersPage::opener() {
  // Found when a document is asked for: the toast that offers it may outlive the page.
  return [page = QPointer(this)](documents::DocumentRequest request) -> QCoro::Task<> {
    // With the page gone the caller still gets a task it can await, one that finishes without
    // opening anything.
    if (!page) return []() -> QCoro::Task<> { co_return; }();
    return ui::documentOpenerAt(documentPlace(page, page->parts_.prompts))(std::move(request));
  };
}

void DesktopVouchersPage::record(const QString& type) {
  ui::VoucherFormDialog::open(this, {.parts = parts_, .openDocument = opener()}, type);
}

// Meant for typed vouchers: the action leading here is hidden on automatic rows. The copied handle
// keeps the voucher while a refresh replaces the rows under the form.
void DesktopVouchersPage::edit(int row) {
  const Shared<Voucher> voucher = rows_.voucherAt(row);
  ui::VoucherFormDialog::open(this, {.parts = parts_, .openDocument = opener()}, voucher->type, {.existing = voucher});
}

void DesktopVouchersPage::openSlip(int row) {
  opener()(documents::voucherSlipRequest(*rows_.voucherAt(row)));
}

// Reached from both the cancel and the lock action, which is why the kind of voucher is tested
// first.
void DesktopVouchersPage::cancel(int row) {
  const Shared<Voucher> voucher = rows_.voucherAt(row);
  if (CashBook::isAuto(*voucher)) {
    // An automatic voucher changes only with the record it comes from.
    parts_.prompts.info("autoEntryBadge"_tr, "autoEntryLocked"_tr);
    return;
  }
  // A coroutine lambda without captures: its parameters are copied into the coroutine's own frame,
  // while captures would vanish with the temporary lambda at the first suspension. The voucher is
  // held by handle rather than by row, as the rows may change while the question is open.
  [](QPointer<DesktopVouchersPage> page, VoucherForm::Parts parts, Shared<Voucher> voucher) -> QCoro::Task<> {
    const bool confirmed = co_await parts.prompts.confirm(
        {.title = "Cancel this voucher?"_tr,
         .message = "It will stop counting towards the account balance. This cannot be undone."_tr,
         .confirmLabel = "Cancel voucher"_tr,
         .destructive = true,
         .cancelLabel = "Keep it"_tr});
    // The page may have been closed during the wait; then nothing is cancelled, even if the answer
    // was yes.
    if (!page || !confirmed) co_return;
    // The books say so themselves when the role or the date lock refuses.
    tellingFailure(parts.prompts, [&] { parts.accounting.cancelVoucher(voucher->clientId); });
  }(this, parts_, voucher);
}

}  // namespace kelvaro
