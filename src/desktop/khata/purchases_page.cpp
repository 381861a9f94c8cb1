/*
 * Shows the phones the shop has bought as a filtered register with figures, status chips and a
 * printable list. The drop-downs, price fields and chips write into one PurchaseFilter, and
 * refresh() is the path from there to the screen: it computes rows and figures from the filter,
 * the shop and the supplier debts, refills the brand and supplier choices, redraws the chips and
 * hands the rows to the model. Opening and printing work from the rows last handed over. Store and
 * ledger changes, and showing the page, lead to refresh() too.
 */
#include "desktop/khata/purchases_page.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QShowEvent>
#include <QSignalBlocker>

#include "core/access/access.h"
#include "core/format/date_formatter.h"
#include "core/format/pkr_formatter.h"
#include "core/navigation/routes.h"
#include "core/routing/app_navigator.h"
#include "core/services/auth_service.h"
#include "core/services/dovra_service.h"
#include "core/services/services.h"
#include "core/services/store_boxes.h"
#include "desktop/app/app_documents.h"
#include "desktop/sales/sales_page.h"
#include "l10n/app_trans.h"
#include "modules/ledger/ledger_directory.h"
#include "modules/ledger/ledger_directory_notifier.h"
#include "ui/documents/document_openers.h"
#include "ui/kit/button.h"
#include "ui/kit/chip.h"
#include "ui/kit/dropdown.h"
#include "ui/kit/field.h"
#include "ui/kit/pill.h"
#include "ui/kit/refresh_on_changes.h"
#include "ui/kit/register_page.h"

namespace kelvaro {

using namespace Qt::StringLiterals;

namespace {

const QString dash = u"—"_s;

QString pkr(Rupees amount) {
  return u"PKR "_s + PkrFormatter::grouped(amount);
}

// A condition outside the three known words keeps its stored text in a neutral tone, so an
// unexpected or empty value is not given a grade.
ui::StatusPill conditionPill(const QString& condition) {
  if (condition == phone_condition::good) return {"Good"_tr, ui::PillTone::success};
  if (condition == u"average") return {"Average"_tr, ui::PillTone::warning};
  if (condition == u"poor") return {"Poor"_tr, ui::PillTone::danger};
  return {condition, ui::PillTone::neutral};
}

}  // namespace

// The phones and the cost flag change inside one reset, so a view cannot read new phones under the
// old right to see prices. Views drop their indexes at the reset and read everything again.
void PurchaseRows::show(Records<PhoneRecord> phones, bool seeCost) {
  beginResetModel();
  phones_ = std::move(phones);
  seeCost_ = seeCost;
  endResetModel();
}

int PurchaseRows::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(phones_.size());
}

int PurchaseRows::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : columnCount_;
}

// A column answers the roles it names and gives an empty value for the rest, which leaves those to
// the view's defaults.
QVariant PurchaseRows::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const PhoneRecord& phone = *phones_.at(static_cast<size_t>(index.row()));
  switch (index.column()) {
    case Column::phone:
      if (role == Qt::DisplayRole) return phone.brand + u' ' + phone.model;
      if (role == ui::TableRole::secondLine) return phone.imei.isEmpty() ? u"No IMEI"_s : phone.imei;
      if (role == Qt::FontRole) {
        QFont bold;
        bold.setBold(true);
        return bold;
      }
      break;
    case Column::supplier:
      // Trimming serves only the test: a name of spaces counts as a walk-in, while a real name is
      // shown as stored.
      if (role == Qt::DisplayRole) return phone.sellerName.trimmed().isEmpty() ? u"Walk-in"_s : phone.sellerName;
      break;
    case Column::date:
      if (role == Qt::DisplayRole) return DateFormatter::toDayMonthYear(phone.buyDate);
      if (role == ui::TableRole::sortKey) return phone.buyDate.microsecondsSinceEpoch();
      break;
    case Column::condition: {
      // Worked out once for both roles, so the text and the tone come from the same case.
      const ui::StatusPill pill = conditionPill(phone.condition);
      if (role == Qt::DisplayRole) return pill.text;
      if (role == ui::TableRole::pillTone) return static_cast<int>(pill.tone);
      break;
    }
    case Column::buyPrice:
      if (role == Qt::DisplayRole) return seeCost_ ? pkr(phone.buyPrice) : dash;
      // The number is the key because text would put 9000 after 10000. Without the cost right each
      // row gets 0, so the order cannot tell which phone was dearer.
      if (role == ui::TableRole::sortKey) return seeCost_ ? phone.buyPrice : 0;
      break;
    case Column::status: {
      const ui::StatusPill pill = ui::StatusPill::forPhone(phone);
      if (role == Qt::DisplayRole) return pill.text;
      if (role == ui::TableRole::pillTone) return static_cast<int>(pill.tone);
      break;
    }
    default:
      break;
  }
  return {};
}

// Builds the controls first, because the register view takes them over as it is filled, then
// subscribes to changes. The closing refresh() needs the view, the chip row and the drop-downs to
// exist, so it must stay last. The brand and supplier lists are empty until it fills them through
// offer().
DesktopPurchaseListPage::DesktopPurchaseListPage(DovraService& dovra, const LedgerDirectoryNotifier& ledgers,
                                                 UserPrompts& prompts, QWidget* parent)
    : QWidget(parent), dovra_(dovra), ledgers_(ledgers), prompts_(prompts), register_(dovra) {
  using namespace ui;
  const bool seeCost = Access::canSeeCost();
  // A choice's "none" entry stores `unset` in the filter.
  const auto choose = [this](QString PurchaseFilter::* field, const QString& none, const QString& unset) {
    // The field is a pointer to member, so the four drop-downs share this one handler. For the
    // condition, "Any" carries "any", which equals `none`, so an empty string is stored, while
    // "Poor" stores "poor". An invalid value counts as `none`. For the payment `none` and `unset`
    // are the same word, which is stored as it is.
    return [this, field, none, unset](const QVariant& value) {
      const QString chosen = value.isValid() ? value.toString() : none;
      filter_.*field = chosen == none ? unset : chosen;
      refresh();
    };
  };
  brand_ =
      Dropdown{
          .label = "BRAND"_tr, .model = &brands_, .onChange = choose(&PurchaseFilter::brand, PurchaseFilter::all, {})}
          .build();
  condition_ = Dropdown{.label = "CONDITION"_tr,
                        .entries = {{"Any"_tr, u"any"_s},
                                    {"Good"_tr, phone_condition::good},
                                    {"Average"_tr, u"average"_s},
                                    {"Poor"_tr, u"poor"_s}},
                        .current = u"any"_s,
                        .onChange = choose(&PurchaseFilter::condition, u"any"_s, {})}
                   .build();
  supplier_ = Dropdown{.label = "SUPPLIER"_tr,
                       .model = &suppliers_,
                       .onChange = choose(&PurchaseFilter::supplier, PurchaseFilter::all, {})}
                  .build();
  payment_ = Dropdown{.label = "PAYMENT"_tr,
                      .entries = {{"All"_tr, PurchaseFilter::all},
                                  {"Paid in full"_tr, u"paid"_s},
                                  {"Still owed"_tr, u"owing"_s},
                                  {"Credit, now settled"_tr, u"settled"_s}},
                      .current = PurchaseFilter::all,
                      .onChange = choose(&PurchaseFilter::payment, PurchaseFilter::all, PurchaseFilter::all)}
                 .build();
  std::vector<QWidget*> filters{brand_, condition_, supplier_, payment_};
  // Bounds on the buy price would let a user without the right find it out, so they are offered only with it.
  if (seeCost) {
    // Without the cost right both price fields stay null, which clearFilters() has to allow for.
    // The typed text goes into the filter unparsed.
    priceFrom_ = TextField{
        .label = "PRICE FROM"_tr, .hint = u"0"_s, .onChange = [this](const QString& text) {
          filter_.priceFrom = text;
          refresh();
        }}.build();
    priceTo_ = TextField{
        .label = "PRICE TO"_tr, .hint = u"∞"_s, .onChange = [this](const QString& text) {
          filter_.priceTo = text;
          refresh();
        }}.build();
    filters.push_back(priceFrom_);
    filters.push_back(priceTo_);
  }
  // Left empty here; showStatusChips() fills it at each refresh().
  chips_ = new QWidget;
  auto* chipRow = new QHBoxLayout(chips_);
  chipRow->setContentsMargins({});
  chipRow->setSpacing(metric::labelGap);

  const auto again = [this] { refresh(); };
  auto* printList = Button::action("pdfActions"_tr, Icon::print, [this] { print(); }).build();
  auto* newPurchase = Button{
      .label = "New Purchase"_tr, .icon = Icon::add, .onPress = [] {
        AppNavigator::current().push(route::khataAdd);
      }}.build();
  // Both the row button and activating a row look the phone up by its row number in the model at
  // the moment of the press, so they open what the latest refresh() put there.
  view_ =
      RegisterView::fill(
          *this, {.title = "Purchases"_tr,
                  .subtitle = "Every phone this shop has bought, with who it came from and what it cost."_tr,
                  .icon = Icon::cart,
                  .actions = {printList, newPurchase},
                  .search = RegisterView::searchInto("Brand, model, IMEI or supplier"_tr, filter_.search, again),
                  .days = RegisterView::daysInto("BOUGHT FROM"_tr, "BOUGHT TO"_tr, filter_.from, filter_.to, again),
                  .filters = std::move(filters),
                  .sort = RegisterView::sortInto(filter_.sort, again, SortLook::dropdown),
                  .onClear = [this] { clearFilters(); },
                  .underFilters = chips_,
                  .table = TableCard{.columns = {{.title = "PHONE"_tr, .flex = 3, .kind = CellKind::twoLines},
                                                 {.title = "SUPPLIER"_tr, .flex = 2},
                                                 {.title = "DATE"_tr, .flex = 2},
                                                 {.title = "CONDITION"_tr, .flex = 1, .kind = CellKind::pill},
                                                 {.title = "BUY PRICE"_tr, .flex = 2, .kind = CellKind::amount},
                                                 {.title = "STATUS"_tr, .flex = 2, .kind = CellKind::pill},
                                                 {.width = 48, .kind = CellKind::actions, .sortable = false}},
                                     .model = &rows_,
                                     .minimumWidth = 820,
                                     .rowActions = {{.icon = Icon::chevronRight,
                                                     .tooltip = "Open"_tr,
                                                     .run =
                                                         [this](int row) {
                                                           AppNavigator::current().push(
                                                               route::khataDetail, *rows_.phones().at(size_t(row)));
                                                         }}},
                                     .onActivate = [this](int row) {
                                       AppNavigator::current().push(route::khataDetail,
                                                                    *rows_.phones().at(size_t(row)));
                                     }}});

  // A purchase, a sale, a move between branches or a payment to a supplier changes what the register shows.
  new RefreshOnChanges(*this, {&dovra_.box(boxes::phones), &dovra_.box(boxes::shopExtras)}, [this] { refresh(); });
  // A hidden page skips the work, since showEvent() refreshes when it is shown again.
  ledgersChanged_ = ledgers_.changed().connect([this] {
    if (isVisible()) refresh();
  });
  refresh();
}

DesktopPurchaseListPage::~DesktopPurchaseListPage() = default;

// Catches up on what changed while the page was hidden, including the ledger changes that were
// passed over.
void DesktopPurchaseListPage::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  refresh();
}

void DesktopPurchaseListPage::refresh() {
  using namespace ui;
  const bool seeCost = Access::canSeeCost();
  const auto* session = Services::maybeFind<AuthService>();
  // The debts come from the ledger directory and not from the phone records, which is why a ledger
  // change has to refresh this page as well.
  const QHash<QString, Rupees> outstanding = purchaseOutstandingOf(ledgers_.directory()->suppliers());
  // Without a session service the shop id is empty.
  const QString shopId = session ? session->shopId().value() : QString();
  PurchasesView shown = register_.compute(filter_, shopId, outstanding, seeCost);
  // A brand or supplier that is no longer bought from lets every phone through again, as its drop-down then reads.
  const auto gone = [](QString& chosen, const QStringList& offered) {
    // An empty choice already means all, so there is nothing to drop and no second computation is
    // asked for.
    if (chosen.isEmpty() || offered.contains(chosen)) return false;
    chosen.clear();
    return true;
  };
  // Kept out of the condition below, where || could skip it: if the supplier and the brand both
  // vanished, the brand would stay in the filter and go on holding rows back. With both calls
  // made, one second computation covers either or both.
  const bool brandGone = gone(filter_.brand, shown.brands);
  if (gone(filter_.supplier, shown.suppliers) || brandGone)
    shown = register_.compute(filter_, shopId, outstanding, seeCost);
  const PurchaseFigures& figures = shown.figures;
  // The debt figure turns to the danger tone from 1 rupee upwards; 0 or less reads as success.
  view_->setFigures({{.label = "Total purchases"_tr,
                      .value = QString::number(figures.purchases),
                      .icon = Icon::cart,
                      .colour = QColor(toneColour(PillTone::info))},
                     {.label = "In stock"_tr,
                      .value = QString::number(figures.inStock),
                      .icon = Icon::store,
                      .colour = QColor(toneColour(PillTone::success))},
                     {.label = "Total spent"_tr,
                      .value = seeCost ? pkr(figures.spent) : dash,
                      .icon = Icon::money,
                      .colour = QColor(toneColour(PillTone::warning))},
                     {.label = "Owed to suppliers"_tr,
                      .value = pkr(figures.owedToSuppliers),
                      .icon = Icon::wallet,
                      .colour = QColor(toneColour(figures.owedToSuppliers < 1 ? PillTone::success : PillTone::danger)),
                      .hint = "Unpaid credit purchases"_tr}});
  // Comes after the check for vanished choices, so what is passed as chosen is either empty or
  // among the values offered.
  offer(brands_, brand_, "All brands"_tr, shown.brands, filter_.brand);
  offer(suppliers_, supplier_, "All suppliers"_tr, shown.suppliers, filter_.supplier);
  showStatusChips();

  const bool filtered = filter_.active();
  view_->setFiltered(filtered);
  view_->setEmptyState(
      {.icon = Icon::cart, .title = filtered ? u"No purchases match these filters"_s : u"No purchases yet"_s});
  // Counted before the rows are moved out of `shown` at the end.
  const auto count = static_cast<qint64>(shown.rows.size());
  view_->setCount(filtered ? trCount(count, "@n result"_tr, "@n results"_tr) : QString());
  rows_.show(std::move(shown.rows), seeCost);
}

// Rebuilds the list only when its values differ, so most refreshes leave the drop-down untouched.
// Entries are compared by their stored value from row 1, because row 0 is the "all" entry: A and B
// against A and B returns early, while A, B and C rebuilds the whole list.
void DesktopPurchaseListPage::offer(QStandardItemModel& model, ui::DropdownInput* dropdown, const QString& allLabel,
                                    const QStringList& values, const QString& chosen) {
  QStringList offered;
  for (int row = 1; row < model.rowCount(); ++row) offered << model.item(row)->data(Qt::UserRole).toString();
  // An empty model matches an empty list of values, so the row count is tested too; otherwise the
  // first call in a shop without purchases would never add the "all" entry.
  if (model.rowCount() > 0 && offered == values) return;
  // Clearing and refilling moves the current entry of the combo box. Its signals are held until
  // the function returns, or the change handler could overwrite the filter and call refresh() from
  // within refresh().
  const QSignalBlocker quiet(dropdown->combo());
  model.clear();
  auto* all = new QStandardItem(allLabel);
  all->setData(PurchaseFilter::all, Qt::UserRole);
  model.appendRow(all);
  for (const QString& value : values) {
    auto* item = new QStandardItem(value);
    item->setData(value, Qt::UserRole);
    model.appendRow(item);
  }
  // The filter writes "all" as an empty string but the entry stores PurchaseFilter::all, so the
  // one is turned into the other.
  dropdown->setValue(chosen.isEmpty() ? PurchaseFilter::all : chosen);
}

// Builds the chips anew each time, so the selected one follows filter_.status however it was
// changed, by a tap or by clearFilters().
void DesktopPurchaseListPage::showStatusChips() {
  QLayout* row = chips_->layout();
  // takeAt(0) moves the remaining items up and returns null once the row is empty. A layout item
  // does not own its widget, so the two are released separately, and the stretch at the end has no
  // widget at all.
  while (QLayoutItem* item = row->takeAt(0)) {
    if (QWidget* old = item->widget()) old->deleteLater();
    delete item;
  }
  const std::pair<QString, QString> statuses[] = {{"All"_tr, PurchaseFilter::all},
                                                  {"In stock"_tr, u"stock"_s},
                                                  {"Sold"_tr, u"sold"_s},
                                                  {"Returned"_tr, u"returned"_s}};
  for (const auto& [label, status] : statuses) {
    row->addWidget(ui::Chip{
        .label = label, .selected = filter_.status == status, .onTap = [this, status] {
          filter_.status = status;
          // The chip that was tapped is replaced: let it finish its click first.
          QMetaObject::invokeMethod(this, [this] { refresh(); }, Qt::QueuedConnection);
        }}.build());
  }
  // The constructor gave chips_ a QHBoxLayout, so the cast holds. The stretch takes the spare
  // width and keeps the chips together; the loop above removes it at the next rebuild.
  static_cast<QHBoxLayout*>(row)->addStretch();
}

// The controls keep their own state, so each is put back beside the filter. The condition differs
// between the two: its control goes to "any" while the filter holds an empty string. The final
// refresh() redraws the page even if no control reported a change.
void DesktopPurchaseListPage::clearFilters() {
  filter_.clear();
  view_->resetFilters();
  condition_->setValue(u"any"_s);
  payment_->setValue(PurchaseFilter::all);
  brand_->setValue(PurchaseFilter::all);
  supplier_->setValue(PurchaseFilter::all);
  if (priceFrom_) priceFrom_->edit()->clear();
  if (priceTo_) priceTo_->edit()->clear();
  refresh();
}

// Prints the rows last given to the model, so the filters in force apply to the document too. Each
// record is copied out of its shared pointer, so the list handed over does not change when the
// register refreshes.
void DesktopPurchaseListPage::print() {
  std::vector<PhoneRecord> phones;
  phones.reserve(rows_.phones().size());
  for (const Shared<PhoneRecord>& phone : rows_.phones()) phones.push_back(*phone);
  QString subtitle = "Purchases"_tr;
  // The sort is named only when it differs from newest first; otherwise the subtitle is just
  // "Purchases".
  if (filter_.sort != ListSort::dateNewest)
    subtitle += u"  •  "_s + "Sorted: @how"_tr.trParams({{"how", filter_.sort.label().tr()}});
  ui::openKhataListPdf(documentPlace(this, prompts_), std::move(phones), subtitle);
}

}  // namespace kelvaro
