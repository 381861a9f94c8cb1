/*
 * Shows the shop's invoices as a register with figures, filters and row actions, in a wide table
 * or a compact form that share one filter and one row model. refresh() is the hub: it computes the
 * register from filter_, updates the figures and the balance chip, then hands the listing to the
 * rows, which work out further facts per row on demand and keep them until the next hand-over. Row
 * numbers hold only until that hand-over, and dialog callbacks that come back later reach the page
 * through a QPointer, as it may be gone by then.
 */
#include "desktop/sales/invoices_page.h"

#include <QAbstractButton>
#include <QEvent>
#include <QLayoutItem>
#include <QPointer>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

#include "core/format/date_formatter.h"
#include "core/format/pkr_formatter.h"
#include "core/interaction/user_prompts.h"
#include "core/routing/app_navigator.h"
#include "core/services/auth_service.h"
#include "core/services/dovra_service.h"
#include "core/services/services.h"
#include "core/services/store_boxes.h"
#include "core/util/whatsapp.h"
#include "desktop/app/app_documents.h"
#include "desktop/sales/collect_invoice_dialog.h"
#include "desktop/sales/invoice_plan_dialog.h"
#include "desktop/sales/invoices_compact_view.h"
#include "desktop/sales/return_items_dialog.h"
#include "documents/sales/invoice_lines.h"
#include "documents/shared/current_shop.h"
#include "l10n/app_trans.h"
#include "modules/installments/invoice_plans.h"
#include "modules/products/return_items_form.h"
#include "modules/sales/sales_messages.h"
#include "platform/clock.h"
#include "ui/documents/document_openers.h"
#include "ui/kit/filter_sheet.h"
#include "ui/kit/pill.h"
#include "ui/kit/refresh_on_changes.h"
#include "ui/kit/register_page.h"
#include "ui/kit/shell_scope.h"
#include "ui/products/product_label_options.h"

namespace kelvaro {

using namespace Qt::StringLiterals;

namespace {

/// The table's width from which the day has a column of its own.
constexpr int dayFrom = 840;

}  // namespace

// Replaces the whole listing at once. `shown` holds positions in `listed`: with `shown` = {4, 0},
// row 0 is the fifth record and row 1 the first. Each position must exist in `listed`, or
// invoiceAt() throws from at(). References handed out by invoiceAt() and facts() must not be kept
// across this call.
void InvoiceRows::show(std::shared_ptr<const Records<Invoice>> listed, std::vector<std::uint32_t> shown, DueMap owed) {
  beginResetModel();
  listed_ = std::move(listed);
  shown_ = std::move(shown);
  owed_ = std::move(owed);
  // The facts are keyed by row number, and the same number may now mean another invoice, so none
  // of them can be carried over. This has to happen inside the reset, before views ask for data
  // again.
  facts_.clear();
  endResetModel();
}

// Works out the row's facts on the first request and answers from facts_ afterwards. They depend
// on the invoice book, the plan and the amount owed, so a change in any of these shows only after
// show() has emptied the cache.
const InvoiceRows::Facts& InvoiceRows::facts(int row) const {
  if (const auto known = facts_.find(row); known != facts_.end()) return known->second;
  const Invoice& invoice = invoiceAt(row);
  Facts found{.returned = InvoiceBook::isFullyReturned(invoice, book_.returns()),
              .returnedValue = InvoiceBook::returnedValue(invoice, book_.returns()),
              .netTotal = InvoiceBook::netTotal(invoice, book_.returns())};
  // A fully returned bill settles the question by itself, so the form is asked only about the
  // others.
  found.canReturnItems = !found.returned && ReturnItemsForm::canReturnItems(invoice, book_.returns());
  // A row without a plan keeps `plan` empty, which hasPlan() and the customer cell test. A plan on
  // a bill that is no longer in owed_ gets its status with 0 owed.
  if (const auto plan = InvoicePlans::forInvoice(dovra_, invoice.clientId)) {
    found.plan = InvoicePlanStatus(*plan, owedAt(row).value_or(0), Clock::today()).chip();
  }
  // The reference stays good while further rows are added, since an unordered_map does not move
  // its elements when it grows; only clearing the map in show() ends it.
  return facts_.emplace(row, std::move(found)).first->second;
}

// A bill that is missing from the map owes nothing, and the empty optional is what hides "Collect
// payment" for it.
std::optional<Rupees> InvoiceRows::owedAt(int row) const {
  const auto owed = owed_.constFind(invoiceAt(row).clientId);
  return owed == owed_.cend() ? std::nullopt : std::optional(*owed);
}

// A flat table: only the root has rows, so a valid parent, which is a cell, has none.
int InvoiceRows::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(shown_.size());
}

// The enumerator closes the Column enum, so its value is the number of columns before it, 6. The
// column list in the page's constructor must keep the same order as the enum, as data() picks its
// case by that position.
int InvoiceRows::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : columnCount_;
}

QVariant InvoiceRows::data(const QModelIndex& index, int role) const {
  // An index kept from a longer listing can point past the end; it gets an empty answer instead of
  // an exception from invoiceAt().
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const Invoice& shown = invoiceAt(index.row());
  // Looked up before the role is known, so the first request of any kind for a row pays for its
  // facts and the later ones find them stored.
  const Facts& known = facts(index.row());
  const bool returned = known.returned;
  switch (index.column()) {
    case Column::invoice:
      if (role == Qt::DisplayRole) return shown.number;
      if (role == ui::TableRole::secondLine && dayUnderNumber_) return DateFormatter::toDisplay(shown.date);
      break;
    case Column::date:
      if (role == Qt::DisplayRole) return DateFormatter::toDisplay(shown.date);
      // Sorts by the moment itself, as the displayed text need not sort in order of time.
      if (role == ui::TableRole::sortKey) return shown.date.microsecondsSinceEpoch();
      break;
    case Column::customer: {
      // The phone stands under the name, where no plan's chip does, so that the name reads whole.
      const QString name = shown.customerName.value_or(QString()).trimmed();
      // Trimmed, so that a name or phone of blanks alone counts as missing here.
      const QString phone = shown.customerPhone.value_or(QString()).trimmed();
      // The second line has room for one thing, and a plan's chip goes first. A bill with name and
      // phone but no plan shows the name above the phone; with a plan it shows customerLine()
      // above the chip; with no name, customerLine() stands alone and falls back to "Walk-in" when
      // it is empty.
      const bool phoneUnder = !known.plan && !name.isEmpty() && !phone.isEmpty();
      if (role == Qt::DisplayRole) {
        const QString line = phoneUnder ? name : InvoiceRegister::customerLine(shown);
        return line.isEmpty() ? QString("Walk-in"_tr) : line;
      }
      if (role == ui::TableRole::secondLine && phoneUnder) return phone;
      // The tooltip gives the full customer line, since the cell may show only the name or cut it
      // short.
      if (role == Qt::ToolTipRole && !name.isEmpty()) return InvoiceRegister::customerLine(shown);
      // The plan's chip, under the customer, only for an invoice sold on a plan; worked out for the rows in sight.
      if (role == ui::TableRole::secondLine && known.plan) return known.plan->text;
      if (role == ui::TableRole::pillTone && known.plan) return static_cast<int>(toneOf(known.plan->state));
      if (role == ui::TableRole::secondLineIcon) return static_cast<int>(ui::Icon::repeat);
      break;
    }
    case Column::total: {
      const Rupees returnedValue = known.returnedValue;
      // The net total, and under it what came back of it.
      if (role == Qt::DisplayRole) {
        // A fully returned bill shows its original total, struck through and in a neutral tone by
        // the roles below, because the net figure would no longer tell what the bill was for.
        if (returned) return QString("Returned"_tr) + u"  "_s + PkrFormatter::format(shown.total);
        return PkrFormatter::format(known.netTotal);
      }
      // Only for a bill returned in part. With a total of 5,000 and 1,200 returned, the cell shows
      // the net 3,800 with the 1,200 beneath it; a bill with nothing returned has no second line.
      if ((role == ui::TableRole::secondLine || role == Qt::ToolTipRole) && !returned && returnedValue > 0)
        return QString("Returned"_tr) + u' ' + PkrFormatter::format(returnedValue);
      if (role == ui::TableRole::pillTone && !returned && returnedValue > 0)
        return static_cast<int>(ui::PillTone::warning);
      if (role == Qt::ForegroundRole && returned) return QColor(ui::toneColour(ui::PillTone::neutral));
      if (role == Qt::FontRole && returned) {
        QFont struck;
        struck.setStrikeOut(true);
        return struck;
      }
      // Sorting goes by the net total on each row, also on a fully returned one, where the cell
      // displays the original total.
      if (role == ui::TableRole::sortKey) return known.netTotal;
      break;
    }
    case Column::owed: {
      const auto owed = owed_.constFind(shown.clientId);
      // No entry gives a dash, not a zero, while the sort key below counts it as 0 so that settled
      // bills sort together.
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

// Called on each resize of the table, so an unchanged answer returns at once and repaints nothing.
void InvoiceRows::setDayUnderNumber(bool under) {
  if (under == dayUnderNumber_) return;
  dayUnderNumber_ = under;
  // Only the number's column changes its second line. The check for rows matters: with none, the
  // last index would be asked for at row -1.
  if (rowCount() > 0) Q_EMIT dataChanged(index(0, Column::invoice), index(rowCount() - 1, Column::invoice));
}

// Builds both forms of the page over the same filter_ and rows_, so either one shows the other's
// search, sort and listing. The wide view is visible at first; showEvent() makes the final choice.
DesktopInvoicesPage::DesktopInvoicesPage(DovraService& dovra, InvoiceBook& book, UserPrompts& prompts,
                                         InvoiceWriters writers, QWidget* parent)
    : QWidget(parent),
      dovra_(dovra),
      book_(book),
      prompts_(prompts),
      writers_(std::move(writers)),
      register_(book),
      rows_(dovra, book) {
  using namespace ui;
  // Search and sort both work on filter_, so one callback that computes the register again serves
  // both.
  const auto again = [this] { refresh(); };
  // The view takes its filter widgets once, here. This holder stays in place while refresh() swaps
  // the chip inside it, whose label carries a count.
  owedChipHolder_ = new QWidget;
  auto* chipLayout = new QVBoxLayout(owedChipHolder_);
  chipLayout->setContentsMargins({});

  // The row actions get the row number as the listing stands at the click and look the invoice up
  // through rows_. An action without `shownFor` has no condition on the row; the others test it
  // against the same facts that the cells are drawn from.
  view_ = new RegisterView(
      {.title = "Invoices"_tr,
       .subtitle = "Every bill from the counter, with what is still owed on it."_tr,
       .icon = Icon::receipt,
       .search = RegisterView::searchInto("Invoice no., customer or phone"_tr, filter_.search, again),
       .filters = {owedChipHolder_},
       .sort = RegisterView::sortInto(filter_.sort, again),
       .table = TableCard{
           // The number, the day and three actions whole, the rest of the actions under "More"; the customer and
           // the amounts share what is left alike, so that "PKR 1.4 Lac" stays whole in a window 1024 wide. On a
           // narrower table the day goes under the number, and the amounts keep room for what came back of them.
           .columns = {{.title = "INVOICE"_tr, .width = 126, .kind = CellKind::twoLines},
                       {.title = "DATE"_tr, .width = TableView::dayWidth(), .shownFrom = dayFrom},
                       {.title = "CUSTOMER"_tr, .flex = 2, .kind = CellKind::twoLines},
                       {.title = "TOTAL"_tr, .flex = 2, .kind = CellKind::amount},
                       {.title = "OWED"_tr, .flex = 2, .kind = CellKind::amount},
                       {.title = "ACTIONS"_tr,
                        .width = TableView::actionsWidth(3),
                        .kind = CellKind::actions,
                        .sortable = false}},
           .model = &rows_,
           .minimumWidth = 660,
           .rowActions = {{.icon = Icon::print,
                           .tooltip = "View / download invoice"_tr,
                           .colour = toneColour(PillTone::info),
                           .run = [this](int row) { open(row, false); }},
                          {.icon = Icon::receipt,
                           .tooltip = "Receipt for a roll printer (80 mm)"_tr,
                           .colour = toneColour(PillTone::success),
                           .run = [this](int row) { open(row, true); }},
                          {.icon = Icon::chat,
                           .tooltip = "Send on WhatsApp"_tr,
                           .colour = toneColour(PillTone::success),
                           .run = [this](int row) { sendOnWhatsApp(row); },
                           .shownFor =
                               [this](int row) {
                                 // A phone of blanks alone counts as none, as in the customer
                                 // cell.
                                 return !rows_.invoiceAt(row).customerPhone.value_or(QString()).trimmed().isEmpty();
                               }},
                          {.icon = Icon::returnItems,
                           .tooltip = "Return accessories"_tr,
                           .colour = toneColour(PillTone::warning),
                           .run = [this](int row) { returnItems(row); },
                           .shownFor = [this](int row) { return rows_.canReturnItems(row); }},
                          {.icon = Icon::cancel,
                           .tooltip = "Cancel this invoice"_tr,
                           .colour = toneColour(PillTone::danger),
                           .run = [this](int row) { cancel(row); },
                           .shownFor = [this](int row) { return canCancel(row); }},
                          {.icon = Icon::money,
                           .tooltip = "Collect payment"_tr,
                           .colour = toneColour(PillTone::info),
                           .run = [this](int row) { collect(row); },
                           .shownFor = [this](int row) { return rows_.owedAt(row).has_value(); }},
                          {.icon = Icon::repeat,
                           .tooltip = "Qist plan"_tr,
                           .colour = toneColour(PillTone::warning),
                           .run = [this](int row) { showPlan(row); },
                           .shownFor = [this](int row) { return rows_.hasPlan(row); }}},
           .onActivate = [this](int row) { open(row, false); }}});
  // Gets the same handlers as the wide table, so an action behaves alike in both forms. Its
  // refilter is put off to the next turn of the event loop, after the control that asked for it
  // has finished handling its own event.
  compact_ = new InvoicesCompactView(filter_, rows_,
                                     {.open = [this](int row, bool receipt) { open(row, receipt); },
                                      .sendOnWhatsApp = [this](int row) { sendOnWhatsApp(row); },
                                      .returnItems = [this](int row) { returnItems(row); },
                                      .cancel = [this](int row) { cancel(row); },
                                      .collect = [this](int row) { collect(row); },
                                      .showPlan = [this](int row) { showPlan(row); },
                                      .canCancel = [this](int row) { return canCancel(row); },
                                      .refilter = [this] { QTimer::singleShot(0, this, [this] { refresh(); }); },
                                      .close = [] { AppNavigator::current().pop(); }});
  // Hidden explicitly, so that the refresh() below leaves it alone until showEvent() knows where
  // the page stands.
  compact_->hide();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins({});
  layout->setSpacing(0);
  layout->addWidget(view_);
  layout->addWidget(compact_);
  view_->setEmptyState({.icon = Icon::receipt,
                        .title = "No invoices yet"_tr,
                        .message = "Sales made at the Point of Sale appear here with their invoice number."_tr});

  // A sale, a payment, a return or a sync may change what is owed: one refresh for each burst of changes.
  new ui::RefreshOnChanges(*this,
                           {&dovra_.box(boxes::invoices), &dovra_.box(boxes::vouchers),
                            &dovra_.box(boxes::saleReversals), &dovra_.box(boxes::accounts)},
                           [this] { refresh(); });
  ui::TableView* table = view_->table()->table();
  // The page watches the table's resizes to learn when the date column comes or goes. The call
  // after this one sets the state for the present width, as no resize need have come yet.
  table->installEventFilter(this);
  rows_.setDayUnderNumber(!table->shows(InvoiceRows::date));
  refresh();
}

DesktopInvoicesPage::~DesktopInvoicesPage() = default;

// Moves the day under the number, or back to its own column, as the table's width crosses the
// point where it shows the date column. The event is passed on, so the table still handles its own
// resize.
bool DesktopInvoicesPage::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Resize && watched == view_->table()->table())
    rows_.setDayUnderNumber(!view_->table()->table()->shows(InvoiceRows::date));
  return QWidget::eventFilter(watched, event);
}

void DesktopInvoicesPage::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Where the page stands is known only once it is shown: outside the shell it takes its compact form.
  const bool alone = !ui::DesktopShellScope::isIn(this);
  // The forms are switched before refresh(), because refresh() fills the compact form only when
  // that form is visible.
  view_->setVisible(!alone);
  compact_->setVisible(alone);
  refresh();
}

// Two separate conditions: the book must give no reason against voiding the bill, and something of
// the bill must still be unreturned.
bool DesktopInvoicesPage::canCancel(int row) const {
  return !InvoiceBook::whyNotVoid(rows_.invoiceAt(row)) && !rows_.isFullyReturned(row);
}

// Without an AuthService there is no shop to name, and the empty string goes to the register as it
// is.
QString DesktopInvoicesPage::shopId() const {
  const auto* session = Services::maybeFind<AuthService>();
  return session ? session->shopId().value() : QString();
}

// Computes the register again and brings the visible parts of the page in line with it. The rows
// come last, because their data is moved out of the result that the figures, the chip and the
// compact form read first.
void DesktopInvoicesPage::refresh() {
  using namespace ui;
  InvoiceRegisterView shown = register_.compute(filter_, shopId());
  view_->setFigures({{.label = "Invoices"_tr,
                      .value = QString::number(shown.liveCount),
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
  // takeAt() passes ownership of the layout item, which does not own its widget, so the two are
  // deleted separately. The old chip goes through deleteLater(), so it outlives any event of its
  // own that is still being handled.
  while (QLayoutItem* item = chipLayout->takeAt(0)) {
    if (QWidget* old = item->widget()) old->deleteLater();
    delete item;
  }
  // Built anew each time, since both its count and its pressed state can change: three entries in
  // the owed map give "With balance only (3)".
  chipLayout->addWidget(iconFilterChip("With balance only"_tr + u" ("_s + QString::number(shown.owed.size()) + u')',
                                       Icon::filter, QColor(toneColour(PillTone::danger)), filter_.owedOnly, [this] {
                                         filter_.owedOnly = !filter_.owedOnly;
                                         // The refresh removes the very chip whose click is
                                         // running, so it waits for the next turn of the event
                                         // loop. With `this` as the context, the call is dropped
                                         // if the page is destroyed first.
                                         QTimer::singleShot(0, this, [this] { refresh(); });
                                       }));
  view_->setCount("@v1 shown"_tr.trParams({{"v1", static_cast<qint64>(shown.shown.size())}}));
  // The compact form stands in for the wide one only outside the shell; hidden, it is brought up to date as it shows.
  if (compact_->isVisible()) compact_->showFigures(shown);
  rows_.show(std::move(shown.listed), std::move(shown.shown), std::move(shown.owed));
}

// A hidden page can skip the work, because showEvent() refreshes it when it is shown again.
void DesktopInvoicesPage::refreshIfShown() {
  if (isVisible()) refresh();
}

void DesktopInvoicesPage::sendOnWhatsApp(int row) {
  const Invoice& invoice = rows_.invoiceAt(row);
  const Shared<ShopModel> shop = documents::currentShopRecord();
  // Without a shop record the message still needs a sender's name.
  const QString shopName = shop ? shop->name : u"Kelvaro"_s;
  std::vector<InvoiceLine> lines;
  // The document's lines are cut down to the title and amount that the message takes.
  for (const documents::InvoiceLine& line : documents::invoiceLines(dovra_, book_, invoice)) {
    lines.push_back({.amount = line.amount, .title = line.name});
  }
  // The missing balance of a settled bill becomes 0 here, as the message takes a plain amount.
  const QString text = invoiceMessage(invoice, shopName, lines, rows_.owedAt(row).value_or(0),
                                      InvoicePlans::summaryLines(dovra_, invoice));
  // A failed send is reported only while the page is on screen.
  if (!WhatsApp::send(appSystemActions(), invoice.customerPhone, text) && isVisible()) {
    prompts_.error(u"WhatsApp"_s,
                   "Could not open WhatsApp for @p"_tr.trParams({{"p", invoice.customerPhone.value_or(QString())}}));
  }
}

// The dialog stays open after this returns, so its callback holds a guarded pointer: the page may
// be deleted before the return is recorded. Closing the dialog without recording leaves the
// listing as it is.
void DesktopInvoicesPage::returnItems(int row) {
  QPointer<DesktopInvoicesPage> page(this);
  showReturnItemsDialog(this,
                        {.stock = writers_.stock,
                         .dovra = dovra_,
                         .invoices = book_,
                         .prompts = prompts_,
                         .accounts = writers_.refundAccounts},
                        rows_.invoiceAt(row), [page](bool recorded) {
                          if (recorded && page) page->refreshIfShown();
                        });
}

// Runs as a coroutine with two stops, the owner's approval and then the confirmation. The lambda
// captures nothing and takes the page and the invoice by value: parameters are copied into the
// coroutine's frame and last across the stops, while captures would vanish with the temporary
// lambda. The row may change meanwhile; the copied invoice does not.
void DesktopInvoicesPage::cancel(int row) {
  [](QPointer<DesktopInvoicesPage> page, Invoice invoice) -> QCoro::Task<> {
    // Taken while the page surely exists. The prompts outlive the page, so the reference holds
    // after a stop too.
    UserPrompts& prompts = page->prompts_;
    const bool approved = co_await prompts.askOwnerApproval("Cancel invoice @n."_tr.trParams({{"n", invoice.number}}));
    // The page may have been deleted during the wait, so it is tested before anything of it is
    // touched.
    if (!page || !approved) co_return;
    const bool confirmed = co_await prompts.confirm(
        {.title = "Cancel @v1?"_tr.trParams({{"v1", invoice.number}}),
         .message = "Use this for a mistake made today. Phones go back to stock, accessories are put back on the "
                    "shelf and the payments are removed from your books."_tr,
         .confirmLabel = "Cancel invoice"_tr,
         .destructive = true});
    // Also gives up when the user has moved to another page meanwhile; nothing has been written up
    // to here.
    if (!page || !confirmed || !page->isVisible()) co_return;
    Result<> done;
    // An exception becomes a refusal, so both kinds of failure end in the same error message and
    // neither leaves the coroutine.
    try {
      done = page->book_.voidInvoice(invoice.clientId, prompts);
    } catch (const std::exception& failure) {
      done = refuse(QString::fromUtf8(failure.what()));
    }
    if (done)
      prompts.success("Invoice cancelled"_tr, invoice.number);
    else
      prompts.error("Not cancelled"_tr, done.error().message);
    // Done after a failure as well, so the listing matches the book whatever the attempt changed.
    page->refresh();
  }(this, rows_.invoiceAt(row));
}

// The dialog needs an amount to collect, so a row that owes nothing opens none. This also covers
// the call from a plan's dialog, by which time the bill may have been paid.
void DesktopInvoicesPage::collect(int row) {
  const std::optional<Rupees> owed = rows_.owedAt(row);
  if (!owed) return;
  QPointer<DesktopInvoicesPage> page(this);
  CollectInvoiceDialog::open(
      this,
      {.accounting = writers_.accounting,
       .prompts = prompts_,
       .openDocument = [page, &prompts = prompts_](documents::DocumentRequest request) -> QCoro::Task<> {
         // This lambda is a plain function that returns a task, so with the page gone it starts an
         // empty coroutine to have a finished task to give back.
         if (!page) return []() -> QCoro::Task<> { co_return; }();
         return ui::documentOpenerAt(documentPlace(page, prompts))(std::move(request));
       }},
      rows_.invoiceAt(row), *owed, [page](bool recorded) {
        if (recorded && page) page->refreshIfShown();
      });
}

void DesktopInvoicesPage::showPlan(int row) {
  const Invoice& invoice = rows_.invoiceAt(row);
  const auto plan = InvoicePlans::forInvoice(dovra_, invoice.clientId);
  // The plan is looked up afresh, not taken from the row's stored facts, and may no longer be
  // there.
  if (!plan) return;
  const std::optional<Rupees> owed = rows_.owedAt(row);
  // Stays empty when nothing is owed, so the dialog is given no way on to collecting.
  std::function<void()> onCollect;
  if (owed) {
    QPointer<DesktopInvoicesPage> page(this);
    // Copied, because the reference above points into a listing that the next refresh may replace.
    const QString invoiceId = invoice.clientId;
    // The row may have moved by the time the plan's dialog hands over: find the invoice again.
    onCollect = [page, invoiceId] {
      if (!page) return;
      // If the invoice was at row 2 and a new sale pushed it to row 3, the search collects on row
      // 3. If the filter no longer shows it, the loop ends and nothing opens.
      for (int shown = 0; shown < page->rows_.rowCount(); ++shown) {
        if (page->rows_.invoiceAt(shown).clientId == invoiceId) return page->collect(shown);
      }
    };
  }
  showInvoicePlanDialog(this, invoice, *plan, owed.value_or(0), std::move(onCollect));
}

void DesktopInvoicesPage::open(int row, bool receipt) {
  // A copy to give away: the opener takes the invoice by move, and the listing must keep its own.
  Invoice invoice = rows_.invoiceAt(row);
  const ui::DocumentPlace place = documentPlace(this, prompts_);
  if (receipt)
    ui::openInvoiceReceipt(place, dovra_, book_, std::move(invoice));
  else
    ui::openInvoicePdf(place, dovra_, book_, std::move(invoice));
}

}  // namespace kelvaro
