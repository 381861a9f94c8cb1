/*
 * Shows the people a shop sells to or buys from, one side at a time: summary figures, the biggest
 * parties, a table to search, sort and print, and a side panel for adding a contact. A refresh
 * loads the directory into the list, then redraws the header and everything drawn from the list. A
 * new search or sort redoes only the list part, while a change of side also makes the table again.
 * The table's rows are pointers into the directory held by the list, so new rows must follow each
 * load.
 */
#include "desktop/reports/customers_page.h"

#include <QEvent>
#include <QFont>
#include <QLabel>
#include <QShowEvent>
#include <QVBoxLayout>

#include "core/access/access.h"
#include "core/access/permission_keys.h"
#include "core/format/pkr_formatter.h"
#include "core/navigation/routes.h"
#include "core/routing/app_navigator.h"
#include "desktop/reports/contact_panel.h"
#include "l10n/app_trans.h"
#include "modules/ledger/ledger_directory_notifier.h"
#include "modules/reports/reports_controller.h"
#include "ui/kit/button.h"
#include "ui/kit/card.h"
#include "ui/kit/chip.h"
#include "ui/kit/field.h"
#include "ui/kit/figure_card.h"
#include "ui/kit/header.h"
#include "ui/kit/layout.h"
#include "ui/kit/refresh_on_changes.h"
#include "ui/kit/responsive_row.h"
#include "ui/kit/share_bar.h"
#include "ui/kit/sort_controls.h"
#include "ui/kit/table.h"
#include "ui/kit/text.h"
#include "ui/theme/theme.h"

namespace kelvaro {

using namespace Qt::StringLiterals;

namespace {

const QString dash = u"—"_s;
// Width from which the summary puts its figure cards beside the ranked parties.
constexpr int besideFrom = 640;
constexpr int panelBesideFrom = 1000;
/// The table's widths from which it shows the phone columns, and the debit and credit beside the balance: below
/// them the others keep room for their amounts whole.
constexpr int phonesFrom = 1180;
constexpr int sidesFrom = 900;

// The amount is a parameter of the translated text, so a translation can put the currency on
// either side of it.
QString pkr(Rupees amount) {
  return "PKR @v1"_tr.trParams({{"v1", PkrFormatter::grouped(amount)}});
}

// Only an exact zero becomes a dash; a negative amount is still written out.
QString pkrOrDash(Rupees amount) {
  return amount == 0 ? dash : pkr(amount);
}

QString phonesText(qint64 count) {
  return trCount(count, "@n phone"_tr, "@n phones"_tr);
}

// The side decides the text, not the amount: with no side it is a dash, whatever the amount says.
// The switch has no default, so a compiler can warn when a side is added; the return after it
// serves only a value outside the enum.
QString balanceText(const LedgerBalance& balance) {
  switch (balance.side) {
    case LedgerBalance::Side::none:
      return dash;
    case LedgerBalance::Side::debit:
      return pkr(balance.amount) + u' ' + "Dr"_tr;
    case LedgerBalance::Side::credit:
      return pkr(balance.amount) + u' ' + "Cr"_tr;
  }
  return dash;
}

// The colour follows the side of the ledger, not the kind of person: a supplier and a customer
// with a credit balance both get the error colour.
QRgb balanceColour(const LedgerBalance& balance) {
  switch (balance.side) {
    case LedgerBalance::Side::none:
      return ui::colour::slate;
    case LedgerBalance::Side::debit:
      return ui::colour::success;
    case LedgerBalance::Side::credit:
      return ui::colour::error;
  }
  return ui::colour::slate;
}

QString emptyText(bool suppliers) {
  return suppliers ? "No suppliers recorded yet. Suppliers appear here once you add a phone with a supplier name or "
                     "phone."_tr
                   : "No customers recorded yet. Customers appear here once you record a sale with a buyer name or "
                     "phone."_tr;
}

}  // namespace

// An index the model does not hold is turned away before its row is dereferenced. A role that a
// column does not answer gets an empty value, which leaves the view to its default.
QVariant LedgerRows::data(const QModelIndex& index, int role) const {
  if (!holds(index)) return {};
  const LedgerPerson& person = *rowAt(index.row());
  switch (index.column()) {
    case Column::name:
      if (role == Qt::DisplayRole) return person.name();
      // Answered only while the phone columns are hidden, so the same facts never stand twice in a
      // row. In English, a person with no phone number and three phones reads "— · 3 phones".
      if (role == ui::TableRole::secondLine && phonesUnderName_)
        return (person.phone() ? *person.phone() : dash) + u" · "_s +
               phonesText(qint64(person.records().phones.size()));
      if (role == Qt::FontRole) {
        QFont bold;
        bold.setBold(true);
        return bold;
      }
      break;
    case Column::phone:
      if (role == Qt::DisplayRole) return person.phone() ? *person.phone() : dash;
      break;
    case Column::phones:
      if (role == Qt::DisplayRole) return QString::number(person.records().phones.size());
      break;
    case Column::total:
      if (role == Qt::DisplayRole) return pkr(person.totalAmount());
      break;
    case Column::paid:
      if (role == Qt::DisplayRole) return pkr(person.totalPaid());
      if (role == Qt::ForegroundRole) return QColor(ui::colour::success);
      break;
    case Column::debit:
      if (role == Qt::DisplayRole) return pkrOrDash(person.debit());
      break;
    case Column::credit:
      if (role == Qt::DisplayRole) return pkrOrDash(person.credit());
      break;
    case Column::balance: {
      // Text and colour both come from this one balance, so the side that is written and the
      // colour cannot disagree.
      const LedgerBalance balance = LedgerBalance::of(person);
      if (role == Qt::DisplayRole) return balanceText(balance);
      if (role == Qt::ForegroundRole) return QColor(balanceColour(balance));
      break;
    }
    default:
      break;
  }
  return {};
}

// Called for each resize of the table, so an unchanged flag returns without a signal. Only the
// name cells look different afterwards, so only they are announced, from first row to last. With
// no rows the last index would be row -1, hence the check.
void LedgerRows::setPhonesUnderName(bool under) {
  if (under == phonesUnderName_) return;
  phonesUnderName_ = under;
  if (rowCount() > 0) Q_EMIT dataChanged(index(0, Column::name), index(rowCount() - 1, Column::name));
}

// Makes the holders first, because the show methods put their parts into them. The sort control
// and the table are filled in here; the header, the side chips and the summary stay empty until
// the first refresh, which comes when the page is shown or the directory changes.
DesktopCustomersPage::DesktopCustomersPage(LedgersPageParts parts, bool suppliers, QWidget* parent)
    : QWidget(parent), parts_(parts), suppliers_(suppliers) {
  using namespace ui;
  header_ = new PartHolder;
  tabs_ = new PartHolder;
  search_ = SearchField{
      .hint = "Search name or phone"_tr, .onChange = [this](const QString& text) {
        setSearch(text);
      }}.build();
  search_->setMinimumWidth(300);
  sortPlace_ = new PartHolder;
  showSort();
  summary_ = new PartHolder;
  tablePlace_ = new PartHolder;
  showTable();

  auto* list = Column{header_, Card{Flow{tabs_, sortPlace_, search_}.gap(12), 14}, summary_, tablePlace_}
                   .gap(metric::sectionGap)
                   .build();
  panelPlace_ = new PartHolder;
  // Beside a list narrower than this, the panel would leave the table no room: it stands above it instead.
  body_ = new ResponsiveRowView(list, panelPlace_, panelBesideFrom, 360);
  body_->setSideAbove(true);
  body_->setSideShown(false);
  Page{body_}.attachTo(this);

  new RefreshOnChanges(*this, parts_.directory.changed(), [this] { refresh(); });
}

// Members are destroyed before the child widgets, which QWidget's own destructor deletes, so the
// table's view is still alive when the list and the rows go.
DesktopCustomersPage::~DesktopCustomersPage() {
  // The rows point into the directory the list holds: the view lets go of them first.
  rows_.showRows({});
}

// Gives the page its first content, and loads the directory again whenever the user comes back to
// it.
void DesktopCustomersPage::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  refresh();
}

// Until showList has run, the rows still point into what the list held before this load, so
// nothing between the two calls may read them.
void DesktopCustomersPage::refresh() {
  list_.show(parts_.directory.directory());
  showHeader();
  showList();
}

void DesktopCustomersPage::showHeader() {
  using namespace ui;
  header_->setPart(Header{
      suppliers_ ? "Suppliers"_tr : "Customers"_tr,
      suppliers_ ? "Everyone you buy from — what you bought, what you paid, and what you still owe."_tr
                 : "Everyone you have sold to — what they bought, what they owe, and their credit."_tr,
      suppliers_ ? Icon::shipping : Icon::people,
      {Button::action("Print / Download"_tr, Icon::print, [this] { print(); }),
       Button{.label = suppliers_ ? "Add supplier"_tr : "Add customer"_tr, .icon = Icon::add, .onPress = [this] {
                addContact();
              }}}}.build());
  // A tap on the chip already selected changes nothing, as showSuppliers returns early for the
  // side on show.
  auto* pills = Row{Chip{.label = "Customers"_tr, .selected = !suppliers_, .onTap = [this] { showSuppliers(false); }},
                    Chip{.label = "Suppliers"_tr, .selected = suppliers_, .onTap = [this] { showSuppliers(true); }}}
                    .gap(8)
                    .build();
  // A chip's own tap leads here through showSuppliers, so the old chips must live until that call
  // is over; the holder sees to it.
  tabs_->setPart(pills);
}

void DesktopCustomersPage::showList() {
  using namespace ui;
  // The summary and the best parties keep the directory's order, whatever order the table is in.
  const std::vector<const LedgerPerson*> found = list_.matching(suppliers_, searchText_);
  // Kept in a member because print takes its people from it: the document holds the people found
  // by the search, not the whole directory.
  listed_ = list_.sorted(suppliers_, sort_, found);
  rows_.showRows(listed_);
  // Without people the summary takes no room, nor the gap under it.
  summary_->setVisible(!found.empty());
  // Reached when the side has no people and also when the search matches nobody. The table has its
  // empty rows by now, so returning here leaves no old ones behind.
  if (found.empty()) {
    summary_->setPart(nullptr);
    return;
  }
  // The sums cover only the people found, so the figures follow the search.
  const LedgerSums sums = LedgerList::sumsOf(found);
  const QRgb totalColour = suppliers_ ? colour::warning : colour::success;
  // The last card depends on the side: for customers it leads with the debit, what they owe, and
  // puts the credit below; for suppliers it leads with the credit, what the shop owes, and puts
  // the paid amount below.
  auto* cards = Column{FigureCard{.label = suppliers_ ? "Suppliers"_tr : "Customers"_tr,
                                  .value = QString::number(sums.people),
                                  .icon = Icon::people,
                                  .colour = colour::primary}
                           .build(),
                       FigureCard{.label = suppliers_ ? "Total Purchased"_tr : "Total Sold"_tr,
                                  .value = pkr(sums.total),
                                  .subLine = phonesText(sums.phones),
                                  .icon = Icon::money,
                                  .colour = totalColour}
                           .build(),
                       suppliers_ ? FigureCard{.label = "Balance Due"_tr,
                                               .value = pkr(sums.credit),
                                               .subLine = "Paid"_tr + u": "_s + pkr(sums.paid),
                                               .icon = Icon::wallet,
                                               .colour = colour::error}
                                        .build()
                                  : FigureCard{.label = "Debit (Receivable)"_tr,
                                               .value = pkr(sums.debit),
                                               .subLine = "Credit (Payable)"_tr + u": "_s + pkr(sums.credit),
                                               .icon = Icon::wallet,
                                               .colour = colour::error}
                                        .build()}
                    .gap(metric::sectionGap)
                    .build();

  auto* best = new QWidget;
  auto* lines = new QVBoxLayout(best);
  lines->setContentsMargins({});
  lines->setSpacing(0);
  lines->addWidget(
      Text{.text = suppliers_ ? "Biggest suppliers"_tr : "Best customers"_tr, .size = 15, .weight = Weight::bold}
          .build());
  lines->addSpacing(8);
  for (const BestParty& party : LedgerList::bestOf(found)) {
    const LedgerPerson& person = *party.person;
    lines->addWidget(new RankedLine(
        {.rank = 0,
         .name = person.name(),
         .share = party.share,
         .barColour = suppliers_ ? colour::primary : colour::success,
         .figure = pkr(person.totalAmount()) + u" · "_s + phonesText(qint64(person.records().phones.size()))}));
  }
  // Takes up the spare height, so the ranked lines stay together at the top when the cards beside
  // them are taller.
  lines->addStretch();
  auto* row = new ResponsiveRowView(cards, Card{best}.build(), besideFrom, 0);
  row->setShares(1, 2);
  summary_->setPart(row);
}

// The columns must stay in the order of the column numbers that LedgerRows::data switches on, or
// amounts would appear under the wrong titles. The last column holds the row's button and has no
// case there. Each new table uses the same rows_, so making it again loses no data.
void DesktopCustomersPage::showTable() {
  using namespace ui;
  empty_ = Text{.text = emptyText(suppliers_), .colour = colour::slate}.build();
  empty_->setAlignment(Qt::AlignCenter);
  empty_->setContentsMargins(16, 24, 16, 24);
  // Reuses the translated labels of the summary cards in capitals, so the table and the cards name
  // an amount with the same words.
  const auto upper = [](const QString& title) { return title.toUpper(); };
  table_ =
      TableCard{
          .columns = {{.title = "NAME"_tr, .flex = 4, .kind = CellKind::twoLines, .sortable = false},
                      {.title = "PHONE"_tr, .flex = 0, .width = 130, .sortable = false, .shownFrom = phonesFrom},
                      {.title = "PHONES"_tr,
                       .flex = 0,
                       .width = 72,
                       .kind = CellKind::amount,
                       .sortable = false,
                       .shownFrom = phonesFrom},
                      {.title = upper(suppliers_ ? "Total Purchased"_tr : "Total Sold"_tr),
                       .flex = 2,
                       .kind = CellKind::amount,
                       .sortable = false},
                      {.title = upper(suppliers_ ? "Paid"_tr : "Received"_tr),
                       .flex = 2,
                       .kind = CellKind::amount,
                       .sortable = false},
                      {.title = upper("Debit (Receivable)"_tr),
                       .flex = 2,
                       .kind = CellKind::amount,
                       .sortable = false,
                       .shownFrom = sidesFrom},
                      {.title = upper("Credit (Payable)"_tr),
                       .flex = 2,
                       .kind = CellKind::amount,
                       .sortable = false,
                       .shownFrom = sidesFrom},
                      {.title = upper("Balance"_tr), .flex = 3, .kind = CellKind::amount, .sortable = false},
                      {.title = {}, .width = TableView::actionsWidth(1), .kind = CellKind::actions, .sortable = false}},
          .model = &rows_,
          // Narrower, the table leaves out the phone columns, then the debit and credit that the balance sums up;
          // narrower still, it scrolls sideways rather than cut its names and amounts. Each amount column has room
          // for a balance in the hundreds of thousands.
          .minimumWidth = 600,
          .rowActions = {{.icon = Icon::chevronRight,
                          .tooltip = "Open"_tr,
                          .colour = colour::slate,
                          .run = [this](int row) { open(row); }}},
          .onActivate = [this](int row) { open(row); },
          .emptyState = empty_}
          .build();
  // Each table made here needs the filter anew, since it belongs to the table and not to the page.
  table_->table()->installEventFilter(this);
  // Sets the name cells right at once, without waiting for a first resize.
  rows_.setPhonesUnderName(!table_->table()->shows(LedgerRows::phone));

  tablePlace_->setPart(table_);
}

// Moves the phone details under the name when the phone column is hidden, and back when it
// returns. Only the current table counts, so a late resize of one already replaced is ignored. The
// event is only watched: the base class's answer is returned, so the table still handles it.
bool DesktopCustomersPage::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Resize && table_ && watched == table_->table())
    rows_.setPhonesUnderName(!table_->table()->shows(LedgerRows::phone));
  return QWidget::eventFilter(watched, event);
}

// The side is set first because every step below reads it. The search text and the sort carry over
// to the other side. The new table briefly holds the former side's rows, until showList replaces
// them within the same call.
void DesktopCustomersPage::showSuppliers(bool suppliers) {
  if (suppliers == suppliers_) return;
  suppliers_ = suppliers;
  // A panel of the other side starts afresh.
  if (panel_) addContact();
  // The table's titles name the side: it is made again with them.
  showTable();
  showHeader();
  showList();
}

// The control is not made again when the sort changes: setSort redraws the list only.
void DesktopCustomersPage::showSort() {
  using namespace ui;
  QWidget* control = SortControl<PeopleSort>{.current = sort_,
                                             .onChange = [this](const PeopleSort& sort) { setSort(sort); },
                                             .options = PeopleSort::options(),
                                             .look = SortLook::dropdown}
                         .build();
  control->setFixedWidth(210);
  sortPlace_->setPart(control);
}

void DesktopCustomersPage::setSort(PeopleSort sort) {
  if (sort == sort_) return;
  sort_ = sort;
  showList();
}

void DesktopCustomersPage::setSearch(const QString& text) {
  if (text == searchText_) return;
  searchText_ = text;
  showList();
}

// Also replaces a panel that is already open, so pressing the button again starts an empty one.
// The panel is told whether it adds a customer, the opposite of suppliers_. The holder keeps the
// panel, and panel_ only points to it.
void DesktopCustomersPage::addContact() {
  panel_ = new ContactPanel(parts_.store, parts_.directory, parts_.shopId, parts_.sync, parts_.prompts, !suppliers_,
                            [this] { closeContactPanel(); });
  panelPlace_->setPart(panel_);
  body_->setSideShown(true);
}

void DesktopCustomersPage::closeContactPanel() {
  body_->setSideShown(false);
  // The panel may be the one asking: the holder lets it go once its call is over.
  panelPlace_->setPart(nullptr);
  // A set panel_ means that a panel is open: left as it was, it would make the next change of side
  // open one again.
  panel_ = nullptr;
}

void DesktopCustomersPage::print() {
  // The permission comes before the check for an opener, so it is asked for even where no document
  // can be opened.
  if (Access::deny(permission::reportsExport, parts_.prompts) || !parts_.openDirectory) return;
  std::vector<LedgerPerson> people;
  people.reserve(listed_.size());
  // Copies the people, because the pointers in listed_ may not outlive the next refresh, while the
  // document has to keep its own.
  for (const LedgerPerson* person : listed_) people.push_back(*person);
  // By amount the directory puts the people in its own order.
  parts_.openDirectory(*this, std::move(people), sort_ != PeopleSort::amount);
}

void DesktopCustomersPage::open(int row) {
  // With no rows, row 0 is refused too, since 0 >= 0.
  if (row < 0 || row >= rows_.rowCount()) return;
  // The person must be set before the push: the route names only the page, not whose ledger to
  // show.
  parts_.reports.setSelectedPerson(*rows_.rowAt(row));
  AppNavigator::current().push(route::reportsLedgerPerson);
}

}  // namespace kelvaro
