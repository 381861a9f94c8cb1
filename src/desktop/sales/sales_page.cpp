/*
 * Shows the register of sold phones, with reversed sales among them, under filters, four figures
 * and actions on each sale. The filter controls write into filter_ and call refresh, which has
 * register_ compute the matching rows, the figures and the debts, gives the view its texts and
 * moves the rows into the table model. Changes in the watched boxes and showing the page lead to
 * the same refresh. Printing, opening, reversing and saving documents all work from what the last
 * refresh left in printable_ and rows_. Cost figures depend on one permission, which is checked
 * again on each refresh.
 */
#include "desktop/sales/sales_page.h"

#include <QPointer>
#include <QShowEvent>
#include <QTimer>

#include "core/access/access.h"
#include "core/access/permission_keys.h"
#include "core/format/date_formatter.h"
#include "core/format/pkr_formatter.h"
#include "core/interaction/user_prompts.h"
#include "core/navigation/routes.h"
#include "core/routing/app_navigator.h"
#include "core/services/auth_service.h"
#include "core/services/dovra_service.h"
#include "core/services/services.h"
#include "core/services/store_boxes.h"
#include "data/models/account.h"
#include "desktop/app/app_documents.h"
#include "documents/actions/document_actions.h"
#include "documents/sales/sales_list_document.h"
#include "documents/stock/phone_documents.h"
#include "l10n/app_localizer.h"
#include "l10n/app_trans.h"
#include "modules/accounting/payment_token.h"
#include "modules/sales/invoice_book.h"
#include "platform/file_system.h"
#include "ui/khata/reverse_sale_dialog.h"
#include "ui/kit/button.h"
#include "ui/kit/dropdown.h"
#include "ui/kit/refresh_on_changes.h"
#include "ui/kit/register_page.h"
#include "ui/products/product_label_options.h"

namespace kelvaro {

using namespace Qt::StringLiterals;

namespace {

const QString dash = u"—"_s;

QString rowAmount(Rupees amount) {
  return QString("PKR @v1"_tr.trParams({{"v1", PkrFormatter::grouped(amount)}}));
}

// Raises the first letter alone and leaves the rest as it is: "qist" becomes "Qist", and an empty
// text stays empty.
QString titleCase(QString text) {
  if (!text.isEmpty()) text[0] = text[0].toUpper();
  return text;
}

// Colours a payment key by how settled the money is. A key not named here, such as "bank" or
// "wallet", gets the neutral information tone.
ui::PillTone toneOf(QStringView key) {
  if (key == u"qist" || key == u"partial" || key == u"unpaid") return ui::PillTone::warning;
  if (key == u"returned") return ui::PillTone::danger;
  if (key == u"cash") return ui::PillTone::success;
  return ui::PillTone::info;
}

// Trimming serves only the test: a missing name, "" and "  " all give the walk-in text, while a
// real name is returned just as it was stored, spaces included.
QString buyerOf(const OptionalText& name) {
  const QString trimmed = name ? name->trimmed() : QString();
  return trimmed.isEmpty() ? QString("Walk-in customer"_tr) : *name;
}

}  // namespace

// The rows and the lookups they are drawn with are replaced inside one model reset, so that no
// cell is drawn from new rows with old debts, account names or cost rights.
void SalesRows::show(std::vector<SalesRow> rows, QHash<QString, PhoneOwed> owed, QHash<QString, QString> accountNames,
                     bool seeCost) {
  beginResetModel();
  rows_ = std::move(rows);
  owed_ = std::move(owed);
  accountNames_ = std::move(accountNames);
  seeCost_ = seeCost;
  endResetModel();
}

int SalesRows::rowCount(const QModelIndex& parent) const {
  // A flat table: a valid parent is a cell, and cells have no children.
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int SalesRows::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : columnCount_;
}

// The order of the tests matters: an installment sale reads as qist whatever its method says.
// Otherwise a missing method counts as cash, a token that points to an account shows that
// account's name, and any other method is translated as a key.
QString SalesRows::paymentText(const PhoneRecord& phone) const {
  if (phone.isInstallment) return titleCase(AppTrans::translate(u"qist"_s));
  const QString method = phone.paymentMethod.value_or(u"cash"_s);
  if (payment_token::isAccountToken(method)) {
    const QString name = accountNames_.value(payment_token::accountIdOf(method));
    // An account that is not in the map, or has no name, falls back to the general word for a
    // wallet, so the cell is never left blank for it.
    return name.isEmpty() ? titleCase(AppTrans::translate(u"wallet"_s)) : name;
  }
  return titleCase(AppTrans::translate(method));
}

// Each row is drawn either from its sale or from its reversal. The sale branch returns for every
// column and role, so the code below it runs only for rows without a sale and relies on their
// reversal being set.
QVariant SalesRows::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const SalesRow& row = rowAt(index.row());
  if (row.sale) {
    const PhoneRecord& phone = *row.sale;
    const auto owed = owed_.constFind(phone.clientId);
    // Being in owed_ at all means that money is still open on this phone; the entry itself only
    // tells a part payment from none.
    const bool owes = owed != owed_.cend();
    switch (index.column()) {
      case Column::phone:
        if (role == Qt::DisplayRole) return SalesRegister::label(phone);
        if (role == ui::TableRole::secondLine) return phone.imei.isEmpty() ? u"No IMEI"_s : phone.imei;
        break;
      case Column::buyer:
        if (role == Qt::DisplayRole) return buyerOf(phone.buyerName);
        if (role == ui::TableRole::secondLine) return phone.buyerPhone.value_or(QString());
        break;
      case Column::date:
        if (role == Qt::DisplayRole) return DateFormatter::toDayMonthYear(*phone.sellDate);
        // The cell shows the day, the key carries the exact time, so sales of the same day keep
        // their order.
        if (role == ui::TableRole::sortKey) return phone.sellDate->microsecondsSinceEpoch();
        break;
      case Column::payment: {
        const QString kind = SalesRegister::paymentKind(phone);
        if (role == Qt::DisplayRole) {
          const QString text = paymentText(phone);
          if (!owes) return text;
          // An open debt is added to the method: a cash sale paid in part reads as the word for
          // cash, a dot, then the word for partial.
          return text + u" · "_s + titleCase(AppTrans::translate(owed->partial ? u"partial"_s : u"unpaid"_s));
        }
        // A debt overrides the method's own tone, so a cash sale that is still owed shows as a
        // warning and not as a success. The tone travels as an int because the role's value is a
        // QVariant.
        if (role == ui::TableRole::pillTone) return static_cast<int>(owes ? ui::PillTone::warning : toneOf(kind));
        break;
      }
      case Column::total:
        if (role == Qt::DisplayRole) return rowAmount(phone.sellPrice.value_or(0));
        if (role == ui::TableRole::sortKey) return phone.sellPrice.value_or(0);
        break;
      case Column::profit: {
        const Rupees profit = SalesRegister::profit(phone);
        if (role == Qt::DisplayRole) return seeCost_ ? rowAmount(profit) : dash;
        // Red needs both the right to see costs and a loss. Without the right each row has the
        // same colour, so the colour does not give away what the dash hides.
        if (role == Qt::ForegroundRole)
          return QColor(seeCost_ && profit < 0 ? ui::toneColour(ui::PillTone::danger)
                                               : ui::toneColour(ui::PillTone::success));
        // For the same reason the key is 0 on each row when costs are hidden: sorting by this
        // column would otherwise rank the phones by a profit the user may not see.
        if (role == ui::TableRole::sortKey) return seeCost_ ? profit : 0;
        break;
      }
      default:
        break;
    }
    return {};
  }
  const SaleReversal& reversal = *row.reversal;
  switch (index.column()) {
    case Column::phone:
      if (role == Qt::DisplayRole) {
        // The label stored with the reversal comes first, even if the phone's record now reads
        // differently. The record is the second choice, and the dash stands when neither is there.
        if (reversal.phoneLabel) return *reversal.phoneLabel;
        return row.reversedPhone ? SalesRegister::label(*row.reversedPhone) : dash;
      }
      // The second line carries the reason for the return; a missing or empty one is replaced by
      // the plain word.
      if (role == ui::TableRole::secondLine)
        return reversal.reason && !reversal.reason->isEmpty() ? *reversal.reason : QString("Returned"_tr);
      break;
    case Column::buyer:
      if (role == Qt::DisplayRole) return buyerOf(reversal.buyerName);
      break;
    case Column::date:
      if (role == Qt::DisplayRole) return DateFormatter::toDayMonthYear(reversal.reversedAt);
      if (role == ui::TableRole::sortKey) return reversal.reversedAt.microsecondsSinceEpoch();
      break;
    case Column::payment:
      if (role == Qt::DisplayRole) return titleCase(AppTrans::translate(u"returned"_s));
      if (role == ui::TableRole::pillTone) return static_cast<int>(ui::PillTone::danger);
      break;
    case Column::total:
      // The former price stays readable but struck through and in a neutral colour, to show that
      // it is no longer income. It still sorts by its amount among the sales.
      if (role == Qt::DisplayRole) return rowAmount(reversal.salePrice);
      if (role == Qt::ForegroundRole) return QColor(ui::toneColour(ui::PillTone::neutral));
      if (role == Qt::FontRole) {
        QFont struck;
        struck.setStrikeOut(true);
        return struck;
      }
      if (role == ui::TableRole::sortKey) return reversal.salePrice;
      break;
    case Column::profit:
      // A reversed sale shows no profit and gives no sort key for this column.
      if (role == Qt::DisplayRole) return dash;
      if (role == Qt::ForegroundRole) return QColor(ui::toneColour(ui::PillTone::neutral));
      break;
    default:
      break;
  }
  return {};
}

// Sets the page up in the order its parts need: the dropdowns first, since the view takes them
// over, then the view, the watching of the boxes and the first fill. The services are kept as
// references, so they must outlive the page.
DesktopSalesPage::DesktopSalesPage(DovraService& dovra, const InvoiceBook& invoices, PhoneActions& actions,
                                   UserPrompts& prompts, QWidget* parent)
    : QWidget(parent),
      dovra_(dovra),
      invoices_(invoices),
      actions_(actions),
      prompts_(prompts),
      register_(dovra, invoices) {
  using namespace ui;
  // Makes one dropdown bound to one field of the filter. The field is passed as a pointer to
  // member, so the same handler serves payment, status, result, brand and warranty. Each dropdown
  // is also kept in dropdowns_, through which clearFilters puts them back.
  const auto choice = [this](const QString& label, std::vector<DropdownEntry> entries, QString SalesFilter::* field) {
    auto* dropdown = Dropdown{
        .label = label,
        .entries = std::move(entries),
        .current = SalesFilter::all,
        .onChange = [this, field](const QVariant& value) {
          // A choice without a value counts as no restriction, so the field never ends up holding
          // an empty text from here.
          filter_.*field = value.isValid() ? value.toString() : SalesFilter::all;
          refresh();
        }}.build();
    dropdowns_.push_back(dropdown);
    return dropdown;
  };
  const QString all = SalesFilter::all;
  std::vector<QWidget*> filters{choice("Payment"_tr,
                                       {{"All"_tr, all},
                                        {"Cash"_tr, u"cash"_s},
                                        {"Bank"_tr, u"bank"_s},
                                        {"EasyPaisa / JazzCash"_tr, u"wallet"_s},
                                        {"Qist (installments)"_tr, u"qist"_s}},
                                       &SalesFilter::payment),
                                choice("Status"_tr,
                                       {{"All"_tr, all},
                                        {"Fully paid"_tr, u"paid"_s},
                                        {"Partially paid"_tr, u"partial"_s},
                                        {"Nothing paid yet"_tr, u"unpaid"_s},
                                        {"Returned"_tr, u"returned"_s}},
                                       &SalesFilter::status)};
  std::vector<DropdownEntry> results{{"All"_tr, all}};
  // Filtering by profit or loss would tell which phones lost money, so those two choices are
  // offered only to those who may see the buying price. The others are left with "All".
  if (Access::can(permission::khataSeeBuyPrice)) {
    results.push_back({"Profit"_tr, u"profit"_s});
    results.push_back({"Loss"_tr, u"loss"_s});
  }
  filters.push_back(choice("Result"_tr, std::move(results), &SalesFilter::result));
  std::vector<DropdownEntry> brands{{"All brands"_tr, all}};
  brands_ = register_.brands(shopId());
  // A brand is its own label and its own filter value, so it is shown as stored and not
  // translated.
  for (const QString& brand : brands_) brands.push_back({brand, brand});
  brand_ = choice("Brand"_tr, std::move(brands), &SalesFilter::brand);
  filters.push_back(brand_);
  filters.push_back(choice("Warranty"_tr,
                           {{"All"_tr, all}, {"With warranty"_tr, u"with"_s}, {"No warranty"_tr, u"without"_s}},
                           &SalesFilter::warranty));

  const auto again = [this] { refresh(); };
  auto* printList = Button::action("pdfActions"_tr, Icon::print, [this] { print(); }).build();
  auto* newSale = Button{
      .label = "New Sale"_tr, .icon = Icon::cart, .onPress = [] {
        AppNavigator::current().push(route::pos);
      }}.build();

  // The columns are matched to the model by position and have to stay in the order of its Column
  // values. The row actions read `sale` without a check, since shownFor offers them only on rows
  // that have one; an action meant for reversed rows needs a handler that does not.
  view_ = RegisterView::fill(
      *this, {.title = "navSales"_tr,
              .subtitle = "Every phone you have sold, with receipts and invoices."_tr,
              .icon = Icon::receipt,
              .actions = {printList, newSale},
              .search = RegisterView::searchInto("Buyer name, phone or device"_tr, filter_.search, again),
              .days = RegisterView::daysInto("SOLD FROM"_tr, "SOLD TO"_tr, filter_.from, filter_.to, again),
              .filters = std::move(filters),
              .sort = RegisterView::sortInto(filter_.sort, again),
              .onClear = [this] { clearFilters(); },
              .table = TableCard{
                  // Beside the sidebar in a window 1024 wide the payment's pill gives way, so that the day, the
                  // amounts and the actions stay whole and in sight.
                  .columns = {{.title = "PHONE"_tr, .flex = 3, .kind = CellKind::twoLines},
                              {.title = "BUYER"_tr, .flex = 2, .kind = CellKind::twoLines},
                              {.title = "DATE"_tr, .width = TableView::dayWidth()},
                              {.title = "PAYMENT"_tr, .flex = 2, .kind = CellKind::pill, .shownFrom = 900},
                              {.title = "TOTAL"_tr, .flex = 2, .kind = CellKind::amount},
                              {.title = "PROFIT"_tr, .flex = 2, .kind = CellKind::amount},
                              {.title = "ACTIONS"_tr, .width = 132, .kind = CellKind::actions, .sortable = false}},
                  .model = &rows_,
                  .minimumWidth = 660,
                  .rowActions = {{.icon = Icon::receipt,
                                  .tooltip = "receiptTitle"_tr,
                                  .colour = toneColour(PillTone::success),
                                  .run = [this](int row) { saveDocument(*rows_.rowAt(row).sale, false); },
                                  .shownFor = [this](int row) { return rows_.rowAt(row).sale != nullptr; }},
                                 {.icon = Icon::document,
                                  .tooltip = "invoiceTitle"_tr,
                                  .colour = toneColour(PillTone::info),
                                  .run = [this](int row) { saveDocument(*rows_.rowAt(row).sale, true); },
                                  .shownFor = [this](int row) { return rows_.rowAt(row).sale != nullptr; }},
                                 {.icon = Icon::refresh,
                                  .tooltip = "Reverse sale"_tr,
                                  .colour = toneColour(PillTone::danger),
                                  .run = [this](int row) { reverse(row); },
                                  .shownFor = [this](int row) { return rows_.rowAt(row).sale != nullptr; }}},
                  .onActivate = [this](int row) { openRow(row); }}});

  // A sale, a reversal, a payment or a sync may change what the register shows: one refresh for each burst.
  new ui::RefreshOnChanges(
      *this,
      {&dovra_.box(boxes::phones), &dovra_.box(boxes::saleReversals), &dovra_.box(boxes::installments),
       &dovra_.box(boxes::invoices), &dovra_.box(boxes::vouchers), &dovra_.box(boxes::accounts)},
      [this] { refresh(); });
  // The first fill comes last because refresh writes straight into view_, which is null until the
  // lines above have run.
  refresh();
}

DesktopSalesPage::~DesktopSalesPage() = default;

// Refreshing on each show also picks up what no watched box reports, such as a permission that has
// changed.
void DesktopSalesPage::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  refresh();
}

// Gives an empty id when no sign-in service is registered, so that callers need no check of their
// own.
QString DesktopSalesPage::shopId() const {
  const auto* session = Services::maybeFind<AuthService>();
  return session ? session->shopId().value() : QString();
}

// Recomputes everything from the filter, then spreads the result. The order inside counts:
// `figures` refers into `shown`, and the rows, sales and debts are moved out of it only at the
// end, after the last reading of their size.
void DesktopSalesPage::refresh() {
  using namespace ui;
  // Read once per refresh and used for both the profit card and the rows, so the two cannot
  // disagree.
  const bool seeCost = Access::can(permission::khataSeeBuyPrice);
  SalesRegisterView shown = register_.compute(filter_, shopId());
  const SalesFigures& figures = shown.figures;
  const bool filtered = filter_.active();
  view_->setFigures(
      {{.label = "Sales"_tr,
        .value = QString::number(figures.sales),
        .icon = Icon::receipt,
        .hint = filtered ? u"Matching filters"_s : u"All time"_s},
       {.label = "Revenue"_tr, .value = u"PKR "_s + PkrFormatter::grouped(figures.revenue), .icon = Icon::money},
       {.label = "Profit"_tr,
        .value = seeCost ? u"PKR "_s + PkrFormatter::grouped(figures.profit) : dash,
        .icon = Icon::trendingUp,
        .colour = QColor(seeCost && figures.profit < 0 ? toneColour(PillTone::danger) : toneColour(PillTone::success))},
       {.label = "On qist"_tr,
        .value = QString::number(figures.onQist),
        .icon = Icon::calendar,
        .colour = QColor(toneColour(PillTone::warning)),
        .hint = "Installment sales"_tr}});
  view_->setFiltered(filtered);
  // An empty table has two causes with different ways out: filters that match nothing offer to
  // clear them, a register without sales leads to the till.
  if (filtered) {
    view_->setEmptyState(
        {.icon = Icon::search,
         .title = "No sales match these filters"_tr,
         .message = "Try a different name or date range."_tr,
         .action =
             Button{.label = "Clear filters"_tr, .onPress = [this] { clearFilters(); }, .type = ButtonType::outlined}});
  } else {
    view_->setEmptyState({.icon = Icon::receipt,
                          .title = "No sales yet"_tr,
                          .message = "Sales you make from the POS or a phone's detail page appear here."_tr,
                          .action = Button{.label = "Open POS"_tr, .icon = Icon::cart, .onPress = [] {
                                             AppNavigator::current().push(route::pos);
                                           }}});
  }
  QHash<QString, QString> accountNames;
  // Maps account ids to names for paymentText, which would otherwise search the accounts for each
  // cell. If an id occurred twice, the later name would win.
  for (const Shared<Account>& account : dovra_.box(boxes::accounts).records()) {
    accountNames.insert(account->clientId, account->name);
  }
  view_->setCount("@v1 shown"_tr.trParams({{"v1", static_cast<qint64>(shown.rows.size())}}));
  // Kept for print(), so that the printed list holds the sales of the last refresh without
  // computing them again.
  printable_ = std::move(shown.sales);
  rows_.show(std::move(shown.rows), std::move(shown.owed), std::move(accountNames), seeCost);
}

void DesktopSalesPage::print() {
  // With no sales to list the user gets a message and no document is opened. This can happen while
  // the table has rows, if they are all reversals.
  if (printable_.empty()) {
    prompts_.info("Nothing to print"_tr, "No sales match."_tr);
    return;
  }
  documents::openListPdf(ui::documentOpenerAt(documentPlace(this, prompts_)),
                         documents::salesListContent(printable_, filter_, Access::can(permission::khataSeeBuyPrice)));
}

// The filter is emptied before the controls, so a refresh set off by a control already sees the
// cleared fields. The closing refresh brings the table up to date even if no control reports a
// change.
void DesktopSalesPage::clearFilters() {
  filter_.clear();
  view_->resetFilters();
  for (ui::DropdownInput* dropdown : dropdowns_) dropdown->setValue(SalesFilter::all);
  refresh();
}

void DesktopSalesPage::openRow(int row) const {
  const SalesRow& shown = rows_.rowAt(row);
  // A reversed row opens its phone when the record is still known and does nothing otherwise. The
  // pointer is copied, so the record stays alive even if the rows are replaced meanwhile.
  const Shared<PhoneRecord> phone = shown.sale ? shown.sale : shown.reversedPhone;
  if (phone) AppNavigator::current().push(route::khataDetail, *phone);
}

void DesktopSalesPage::reverse(int row) {
  const Shared<PhoneRecord> sold = rows_.rowAt(row).sale;
  if (!sold) return;
  // The page and the phone are passed as parameters and not captured, because a coroutine keeps
  // its parameters in its own frame while the captures of this temporary lambda would be gone
  // after the first suspension. The phone is a full copy, since a refresh may replace the rows
  // while the dialog is open.
  [](QPointer<DesktopSalesPage> page, PhoneRecord phone) -> QCoro::Task<> {
    const bool reversed =
        co_await showReverseSaleDialog(page->window(), std::move(phone), page->actions_, page->prompts_);
    // The page may have been closed while the dialog waited. The QPointer is then null and the
    // refresh is skipped.
    if (reversed && page) page->refresh();
  }(this, *sold);
}

// Builds the invoice or the receipt of one phone in memory and then hands it over for saving. A
// standard exception thrown while building is shown to the user and ends the call, so no half-made
// document is saved.
void DesktopSalesPage::saveDocument(const PhoneRecord& phone, bool invoice) {
  QByteArray bytes;
  QString name;
  try {
    bytes = invoice ? documents::buildPhoneInvoicePdf(dovra_, invoices_, phone)
                    : documents::buildPhoneReceiptPdf(dovra_, invoices_, phone);
    // Brand "A" and model "B" give "Invoice_A_B" or "Receipt_A_B"; no file extension is added
    // here.
    name = (invoice ? u"Invoice_"_s : u"Receipt_"_s) + phone.brand + u'_' + phone.model;
  } catch (const std::exception& failure) {
    prompts_.error("Error"_tr, QString::fromUtf8(failure.what()));
    return;
  }
  documents::downloadDocument(&prompts_, &FileSystem::system(), bytes, name);
}

}  // namespace kelvaro
