/*
 * Draws the filtered phone list and runs the actions on it. The list notifier holds the filter,
 * the matches and the summary: inputs change it there, its changed signal leads to refresh(), and
 * refresh() brings the chips, figures, filter choices, rows and selection bar in line with that
 * state. The table model copies the places of the visible rows and reports a tick back through a
 * callback. Ticks are client ids in a set that the page is handed by reference, so they outlast a
 * reset of the model. Printing and deleting start from the same state.
 */
#include "desktop/khata/khata_list_page.h"

#include <QCursor>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include <QCoro/QCoroTask>

#include "core/access/access.h"
#include "core/format/date_formatter.h"
#include "core/format/pkr_formatter.h"
#include "core/interaction/failed_writes.h"
#include "core/interaction/user_prompts.h"
#include "core/navigation/routes.h"
#include "core/routing/app_navigator.h"
#include "core/services/dovra_service.h"
#include "desktop/app/app_documents.h"
#include "documents/stock/price_list_document.h"
#include "l10n/app_localizer.h"
#include "l10n/app_trans.h"
#include "modules/installments/qist_day.h"
#include "modules/khata/khata_session.h"
#include "modules/khata/phone_actions.h"
#include "modules/khata/phone_purchases.h"
#include "platform/clock.h"
#include "ui/documents/document_openers.h"
#include "ui/khata/phone_return_dialog.h"
#include "ui/khata/qist_today_strip.h"
#include "ui/kit/action_line.h"
#include "ui/kit/button.h"
#include "ui/kit/card.h"
#include "ui/kit/chip.h"
#include "ui/kit/date_field.h"
#include "ui/kit/dropdown.h"
#include "ui/kit/empty_state.h"
#include "ui/kit/field.h"
#include "ui/kit/kpi_strip.h"
#include "ui/kit/layout.h"
#include "ui/kit/pill.h"
#include "ui/kit/register_page.h"
#include "ui/kit/sort_controls.h"
#include "ui/kit/table.h"
#include "ui/kit/text.h"
#include "ui/theme/theme.h"

namespace kelvaro {

using namespace Qt::StringLiterals;

namespace {

// Stands for a figure that does not apply, such as the price of an unsold phone, and for one the
// user may not see.
const QString dash = u"—"_s;
/// The table's width from which the status and the profit have columns of their own; narrower, they stand under the
/// day bought and the price sold for, and the day bought stands alone.
constexpr int foldedBelow = 1000;
/// What the head leaves of the page for the rows, at the least: the table's header and four rows of two lines, with
/// the gap above them and the page's margin below.
constexpr int roomForRows = ui::TableView::headerHeight + 4 * 58 + ui::metric::sectionGap + ui::metric::pagePadding + 8;

// "9 Mar 2026": the day without a leading zero and the month's short name in the language shown.
QString dayText(const DateTime& moment) {
  // The moment is turned into local time before the date is taken, so a purchase shortly after
  // midnight shows the local day.
  const QDate day = QDateTime::fromMSecsSinceEpoch(moment.millisecondsSinceEpoch()).date();
  return QString::number(day.day()) + u' ' + AppLocalizer::monthShort(day.month()) + u' ' + QString::number(day.year());
}

// Turns the shared records into values of their own, as the label printing takes them.
std::vector<PhoneRecord> copies(const Records<PhoneRecord>& phones) {
  std::vector<PhoneRecord> list;
  list.reserve(phones.size());
  for (const auto& phone : phones) list.push_back(*phone);
  return list;
}

// A phone counts as in stock while it has no day of sale; the price is not asked.
std::vector<PhoneRecord> inStock(const Records<PhoneRecord>& phones) {
  std::vector<PhoneRecord> list;
  for (const auto& phone : phones) {
    if (!phone->sellDate) list.push_back(*phone);
  }
  return list;
}

QString pkr(Rupees amount) {
  return "PKR @v1"_tr.trParams({{"v1", PkrFormatter::grouped(amount)}});
}

// The sign of a gain is written, a loss carries its minus in the amount. Isolated left to right, so that Urdu
// keeps the sign in front.
QString signedPkr(Rupees amount) {
  // A gain of 500 reads "+PKR 500" and no gain at all "+PKR 0", while a loss gets no sign in front
  // of the currency. The two invisible characters open and close the isolated run, so they belong
  // together.
  return u'\u2066' +
         "@v1PKR @v2"_tr.trParams({{"v1", amount >= 0 ? u"+"_s : QString()}, {"v2", PkrFormatter::grouped(amount)}}) +
         u'\u2069';
}

// Under the day bought: the day sold, or who sold the phone to the shop.
QString boughtDetail(const PhoneRecord& phone) {
  if (phone.sellDate) return "Sold"_tr + u' ' + dayText(*phone.sellDate);
  return phone.sellerName.isEmpty() ? QString("Walk-in"_tr) : phone.sellerName;
}

// A sale without a price counts as no gain rather than as a loss of the whole cost.
Rupees profitOf(const PhoneRecord& phone) {
  // Bought for 20000 and sold for 18500 gives -1500; bought for 20000 and sold without a price
  // gives 0.
  return phone.sellPrice ? *phone.sellPrice - phone.buyPrice : 0;
}

QString profitText(const PhoneRecord& phone) {
  return signedPkr(profitOf(phone));
}

// A whole percentage, rounded to the nearest with halves going up, and 0 for an empty total
// instead of a division by zero. 1 of 3 gives 33 and 2 of 3 gives 67. Two shares are rounded apart
// and need not add up to 100: 1 of 8 and 7 of 8 give 13 and 88.
int shareOf(qint64 part, qint64 total) {
  return total == 0 ? 0 : static_cast<int>(std::lround(100.0 * double(part) / double(total)));
}

}  // namespace

// Takes over the first visibleCount places of the matches, so visibleCount must not exceed their
// number. The whole model is reset, which is why nothing that should outlast a refresh may live in
// the view; the ticks are looked up in selection_ by client id.
void KhataPhoneRows::show(const KhataListState& state, bool seeCost) {
  beginResetModel();
  from_ = state.from;
  places_.assign(state.places.begin(), state.places.begin() + state.visibleCount);
  seeCost_ = seeCost;
  endResetModel();
}

// The table is flat: a valid parent is a row, and rows have no children.
int KhataPhoneRows::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(places_.size());
}

int KhataPhoneRows::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : columnCount_;
}

// Answers by column first and by role second. A role that a column has no answer for falls through
// to the empty value at the end, which leaves the view to its default.
QVariant KhataPhoneRows::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const PhoneRecord& phone = phoneAt(index.row());
  const bool sold = phone.sellDate.has_value();
  const Rupees sellPrice = phone.sellPrice.value_or(0);
  switch (index.column()) {
    case Column::select:
      if (role == Qt::CheckStateRole) return selection_.contains(phone.clientId) ? Qt::Checked : Qt::Unchecked;
      break;
    case Column::phone:
      if (role == Qt::DisplayRole || role == Qt::ToolTipRole) return QString(phone.brand + u' ' + phone.model);
      if (role == ui::TableRole::secondLine) return phone.imei.isEmpty() ? QString("No IMEI"_tr) : phone.imei;
      if (role == ui::TableRole::sortKey) return QString(phone.brand + u' ' + phone.model).toLower();
      break;
    case Column::bought:
      // The word "Bought" is added for a sold phone only, because the line under it then tells the
      // day sold and the two days must be told apart.
      if (role == Qt::DisplayRole) return sold ? "Bought"_tr + u' ' + dayText(phone.buyDate) : dayText(phone.buyDate);
      if (role == ui::TableRole::secondLine) return boughtDetail(phone);
      // Sorted by the moment itself, since the text shown would put "10 Mar" before "9 Mar".
      if (role == ui::TableRole::sortKey) return phone.buyDate.millisecondsSinceEpoch();
      break;
    case Column::day: {
      // The day alone, in digits that fit in every language, over the status, and what the wide table says of it
      // under the pointer.
      const auto pill = ui::StatusPill::forPhone(phone);
      if (role == Qt::DisplayRole) return DateFormatter::toDisplay(phone.buyDate);
      if (role == ui::TableRole::secondLine) return pill.text;
      if (role == ui::TableRole::pillTone) return static_cast<int>(pill.tone);
      if (role == Qt::ToolTipRole)
        return QString("Bought"_tr + u' ' + dayText(phone.buyDate) + u" · "_s + boughtDetail(phone));
      if (role == ui::TableRole::sortKey) return phone.buyDate.millisecondsSinceEpoch();
      break;
    }
    case Column::status: {
      const auto pill = ui::StatusPill::forPhone(phone);
      if (role == Qt::DisplayRole) return pill.text;
      if (role == ui::TableRole::pillTone) return static_cast<int>(pill.tone);
      break;
    }
    case Column::cost:
      if (role == Qt::DisplayRole) return seeCost_ ? pkr(phone.buyPrice) : dash;
      // Without the right to see costs each row gets the same key, so that sorting by this column
      // does not give away the order of the hidden costs.
      if (role == ui::TableRole::sortKey) return seeCost_ ? phone.buyPrice : 0;
      break;
    case Column::soldFor:
      if (role == Qt::DisplayRole) return sold ? pkr(sellPrice) : dash;
      // An unsold phone gets -1, below a sale at 0, so the unsold ones stay together at the low
      // end.
      if (role == ui::TableRole::sortKey) return sold ? sellPrice : -1;
      // While the profit column is folded away its figure stands under the price. It needs the
      // right to see costs as well, because price less profit is the cost. A profit of 0 takes the
      // colour of a gain.
      if (folded_ && sold && seeCost_) {
        if (role == ui::TableRole::secondLine) return profitText(phone);
        if (role == ui::TableRole::pillTone)
          return static_cast<int>(profitOf(phone) < 0 ? ui::PillTone::danger : ui::PillTone::success);
        if (role == Qt::ToolTipRole) return QString("Profit"_tr.tr() + u' ' + profitText(phone));
      }
      break;
    case Column::profit:
      if (role == Qt::DisplayRole) return sold && seeCost_ ? profitText(phone) : dash;
      // Unsold phones and hidden profits share the key 0 with sales that made no gain; the dash
      // and the amount still tell them apart on screen.
      if (role == ui::TableRole::sortKey) return sold && seeCost_ ? profitOf(phone) : 0;
      break;
    default:
      break;
  }
  return {};
}

// Runs on each resize of the table, so an unchanged state returns at once. The sold-for cells are
// the ones that read folded_, and they alone are announced as changed; an empty table is skipped
// because it has no last row to name.
void KhataPhoneRows::setFolded(bool folded) {
  if (folded == folded_) return;
  folded_ = folded;
  if (rowCount() > 0) Q_EMIT dataChanged(index(0, Column::soldFor), index(rowCount() - 1, Column::soldFor));
}

Qt::ItemFlags KhataPhoneRows::flags(const QModelIndex& index) const {
  const Qt::ItemFlags flags = QAbstractTableModel::flags(index);
  return index.column() == Column::select ? flags | Qt::ItemIsUserCheckable : flags;
}

// The value is ignored: a click on the box flips the tick, whatever the view sends. toggle_ makes
// the page refresh, which resets this model before the call returns, so the index must not be used
// after it. That reset also stands in for a dataChanged signal.
bool KhataPhoneRows::setData(const QModelIndex& index, const QVariant& /*value*/, int role) {
  if (!index.isValid() || index.column() != Column::select || role != Qt::CheckStateRole) return false;
  toggle_(phoneAt(index.row()).clientId);
  return true;
}

KhataListPage::KhataListPage(KhataListNotifier& list, DovraService& dovra, PhoneActions& actions, UserPrompts& prompts,
                             QSet<QString>& selection, QWidget* parent)
    : QWidget(parent),
      list_(list),
      dovra_(dovra),
      actions_(actions),
      prompts_(prompts),
      invoices_(actions.invoices()),
      selection_(selection),
      rows_(selection, [this](const QString& id) {
        // remove() tells whether the id was there, so a ticked phone is unticked and an unticked
        // one falls through to insert().
        if (!selection_.remove(id)) selection_.insert(id);
        refresh();
      }) {
  using namespace ui;
  // These holders keep their place in the page for good; refresh() swaps what is inside them.
  chips_ = new PartHolder;
  summary_ = new PartHolder;
  summary_->setSpacing(metric::sectionGap);
  filters_ = new PartHolder;
  selectionBar_ = new PartHolder;

  clear_ = Button{.label = "Clear"_tr,
                  .icon = Icon::close,
                  .onPress = [this] { list_.clearFilters(); },
                  .type = ButtonType::text}
               .build();
  // The refresh has to come first, since it is what shows the choices; they are brought into sight
  // only when the press has opened them.
  moreFilters_ = filtersToggle(filtersOpen_, [this] {
    refresh();
    if (filtersOpen_) revealWhenLaidOut(filters_);
  });
  loadMore_ =
      Button{.label = "Load more"_tr, .onPress = [this] { list_.loadMore(); }, .type = ButtonType::text}.build();

  // The columns must stand in the order of the model's Column values, because data() answers by
  // position. The two "BOUGHT" columns take turns: a table 1000 wide shows the first of them with
  // status and profit, one 999 wide shows the second without those two. The untitled columns at
  // the ends hold the ticks and the row buttons.
  table_ = TableCard{
      .columns = {{.width = 28, .kind = CellKind::tick, .sortable = false},
                  {.title = "PHONE"_tr, .flex = 3, .kind = CellKind::twoLines},
                  {.title = "BOUGHT"_tr, .flex = 3, .kind = CellKind::twoLines, .shownFrom = foldedBelow},
                  {.title = "BOUGHT"_tr, .flex = 2, .kind = CellKind::twoLines, .shownBelow = foldedBelow},
                  {.title = "STATUS"_tr, .flex = 2, .kind = CellKind::pill, .shownFrom = foldedBelow},
                  {.title = "COST"_tr, .flex = 2, .kind = CellKind::amount},
                  {.title = "SOLD FOR"_tr, .flex = 2, .kind = CellKind::amount},
                  {.title = "PROFIT"_tr, .flex = 2, .kind = CellKind::amount, .shownFrom = foldedBelow},
                  {.width = TableView::actionsWidth(2), .kind = CellKind::actions, .sortable = false}},
      .model = &rows_,
      // Narrower than the status and profit columns need, they go under the day bought and the price sold for;
      // narrower still, the table scrolls sideways rather than cut its amounts.
      .minimumWidth = 600,
      .rowActions = {{.icon = Icon::moreVertical,
                      .tooltip = "More"_tr,
                      .run =
                          [this](int row) {
                            // The menu lives on the stack for one showing: exec() returns once it
                            // is closed, and a chosen action has run by then.
                            QMenu menu(this);
                            fillRowMenu(menu, row);
                            menu.exec(QCursor::pos());
                          }},
                     {.icon = Icon::chevronRight,
                      .tooltip = "Open"_tr,
                      .run =
                          [this](int row) { AppNavigator::current().push(route::khataDetail, rows_.phoneAt(row)); }}},
      .onActivate = [this](int row) { AppNavigator::current().push(route::khataDetail, rows_.phoneAt(row)); },
      .rowMenu = [this](QMenu& menu, int row) { fillRowMenu(menu, row); },
      .emptyState = EmptyState{.icon = Icon::phone, .title = "No phones found"_tr}.build(),
      .footer = Row{Stretch{}, loadMore_, Stretch{}}.build(),
  }
               .build();

  searchCard_ = Card{Column{Row{SearchField{.hint = "IMEI, model, brand, supplier or buyer"_tr,
                                            .onChange = [this](const QString& text) { list_.setSearch(text); },
                                            .onClear = [this] { list_.setSearch({}); },
                                            .text = list_.state().filter.search},
                                moreFilters_, clear_}
                                .stretch(0, 1),
                            filters_},
                     14}
                    .build();
  // The first three parts, chips, figures and search, make up the head; the selection bar belongs
  // to the rows, so it stays next to the table it speaks of.
  Page{
      chips_, summary_, searchCard_, selectionBar_, table_,
  }
      .rowsFrom(3, roomForRows)
      .attachTo(this);

  table_->table()->installEventFilter(this);
  // Folding follows what the table really shows instead of comparing widths again, so the profit
  // cannot be missing from both places or stand in both. It is asked once here, because the event
  // filter hears later resizes only.
  rows_.setFolded(!table_->table()->shows(KhataPhoneRows::status));

  // A hidden page lets the change pass and catches up in showEvent(), which saves rebuilding a
  // list nobody sees.
  changed_ = list_.changed().connect([this] {
    if (isVisible()) refresh();
  });
  refresh();
}

// Climbs from the search card to the nearest scroll area around it and scrolls there; without one,
// or with the card hidden, nothing happens. refresh() calls it through a zero timer, so that the
// pending layout work can be done before positions are measured.
void KhataListPage::revealSearch() {
  if (!searchCard_->isVisible()) return;
  for (QWidget* above = searchCard_->parentWidget(); above; above = above->parentWidget()) {
    auto* area = qobject_cast<QScrollArea*>(above);
    if (!area) continue;
    // The connection is made once and then stays for the life of the page, since each further one
    // would scroll again for the same change. It checks the search text itself, so it is idle when
    // the search is empty.
    if (!revealing_) {
      // The head takes its new height after the figures above the search have changed: it is looked at again then.
      revealing_ = true;
      QObject::connect(area->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this, area] {
        if (!list_.state().filter.search.isEmpty()) area->ensureWidgetVisible(searchCard_, 0, 0);
      });
    }
    area->ensureWidgetVisible(searchCard_, 0, 0);
    return;
  }
}

// Makes up for changes that came while the page was hidden.
void KhataListPage::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  refresh();
}

// The resize is only looked at: the event goes on to the table through the base class.
bool KhataListPage::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Resize && watched == table_->table())
    rows_.setFolded(!table_->table()->shows(KhataPhoneRows::status));
  return QWidget::eventFilter(watched, event);
}

// Goes through all matches of the present filter, not just the rows loaded so far. A ticked phone
// that the filter leaves out is skipped, so printing and deleting act on phones the list can show.
// The result has the order of the list, not that of the ticking.
Records<PhoneRecord> KhataListPage::selectedPhones() const {
  const KhataListState& state = list_.state();
  Records<PhoneRecord> chosen;
  for (qsizetype at = 0; at < state.matchCount(); ++at) {
    if (selection_.contains(state.match(at)->clientId)) chosen.push_back(state.match(at));
  }
  return chosen;
}

// Built anew on each refresh while something is ticked, so its counts and the list behind "Select
// all" are those of the present filter. That offer is left out when no match is in stock, or when
// as many of the matches are ticked as are in stock.
QWidget* KhataListPage::selectionBar() {
  using namespace ui;
  const KhataListState& state = list_.state();
  QStringList inStock;
  for (qsizetype at = 0; at < state.matchCount(); ++at) {
    if (!state.match(at)->sellDate) inStock << state.match(at)->clientId;
  }
  // Replaces the selection instead of adding to it, so ticked phones that are already sold drop
  // out. It also reaches matches not loaded yet: with 50 rows shown of 250 in-stock matches, 250
  // are ticked.
  const auto selectAll = [this, inStock] {
    selection_ = QSet<QString>(inStock.begin(), inStock.end());
    refresh();
  };
  auto* bar = Card{Row{Text{.text = "@v1 selected"_tr.trParams({{"v1", selection_.size()}}),
                            .weight = Weight::semiBold,
                            .colour = colour::primary},
                       Button{.label = "Print labels"_tr,
                              .icon = Icon::tag,
                              .onPress = [this] { openLabels(copies(selectedPhones())); }},
                       Button{.label = "Delete"_tr,
                              .icon = Icon::trash,
                              .onPress = [this] { deleteSelected(); },
                              .type = ButtonType::outlined,
                              .text = QColor(colour::error),
                              .border = QColor(colour::error)},
                       Button{.label = "Clear"_tr,
                              .onPress =
                                  [this] {
                                    selection_.clear();
                                    refresh();
                                  },
                              .type = ButtonType::text},
                       Stretch{},
                       !inStock.isEmpty() && inStock.size() != static_cast<qsizetype>(selectedPhones().size())
                           ? Item(Button{.label = "Select all @v1 in stock"_tr.trParams({{"v1", inStock.size()}}),
                                         .onPress = selectAll,
                                         .type = ButtonType::text}
                                      .build())
                           : Item(Space{0})},
                   12}
                  .build();
  return bar;
}

// Asks once and then deletes the ticked phones together. The ids and the texts are settled before
// the question is put, so a list that changes while the dialog is open does not change what is
// deleted.
void KhataListPage::deleteSelected() {
  const Records<PhoneRecord> chosen = selectedPhones();
  if (chosen.empty()) return;
  // Counted for the warning: deleting a sold phone takes its sale record along, which the user
  // should know before agreeing.
  const auto sold = std::ranges::count_if(chosen, [](const auto& phone) { return phone->sellDate.has_value(); });
  QString message = "They are removed from the khata and from every device."_tr;
  if (sold > 0) {
    message += u"\n\n"_s + trCount(sold, "@n of them was already sold — its sale record goes too."_tr,
                                   "@n of them were already sold — their sale records go too."_tr);
  }
  QStringList ids;
  for (const auto& phone : chosen) ids << phone->clientId;
  // What the coroutine needs comes in as parameters, because those are copied into its frame.
  // Captures would live in the lambda object, a temporary that is gone once the coroutine first
  // waits. The page comes as a QPointer, since it may be closed while the question is open.
  [](QPointer<KhataListPage> page, QStringList ids, QString title, QString message) -> QCoro::Task<> {
    // Fetched while the page is sure to exist, before the first wait.
    UserPrompts& prompts = page->prompts_;
    const bool confirmed = co_await prompts.confirm(
        {.title = title, .message = message, .confirmLabel = "Delete"_tr, .destructive = true});
    // A page closed in the meantime has set the pointer to null; nothing is deleted then, even
    // when the answer was yes.
    if (!page || !confirmed) co_return;
    // One commit for them all: a refusal or a failure part-way deletes none, and the selection stays.
    const Result<> done = refusingFailure([&] {
      return page->dovra_.dovra().commit([&]() -> Result<> {
        for (const QString& id : ids) {
          // The first refusal leaves the loop and is returned to commit(): if the third of five
          // phones is refused, the last two are not tried and the first two are not kept.
          if (Result<> one = page->actions_.remove(id); !one) return one;
        }
        return {};
      });
    });
    if (!done) {
      prompts.error("Error"_tr, done.error().message);
      co_return;
    }
    // Cleared before the refresh, so that the refresh takes the selection bar away.
    page->selection_.clear();
    page->refresh();
    prompts.success("Deleted"_tr, trCount(qint64(ids.size()), "@n phone deleted."_tr, "@n phones deleted."_tr));
  }(this, ids, trCount(qint64(chosen.size()), "Delete @n phone?"_tr, "Delete @n phones?"_tr), message);
}

// Covers the in-stock phones of the current list. If none has a price there is nothing to print,
// and the user is told how to add one. If some lack a price their number is told and the document
// opens all the same: of 10 phones with 3 unpriced, the note speaks of 3.
void KhataListPage::openPriceList() {
  std::vector<PhoneRecord> phones = inStock(list_.state().phones());
  if (documents::priceListPhones(phones).empty()) {
    prompts_.info("No priced phones"_tr,
                  "Add a retail price to your phones (Edit phone) to put them on a price list."_tr);
    return;
  }
  if (const qint64 unpriced = documents::unpricedCount(phones); unpriced > 0) {
    prompts_.info("Price list"_tr, trCount(unpriced, "@n in-stock phone without a price left off."_tr,
                                           "@n in-stock phones without a price left off."_tr));
  }
  ui::openPriceListPdf(documentPlace(this, prompts_), std::move(phones));
}

void KhataListPage::openLabels(std::vector<PhoneRecord> phones) {
  ui::openPhoneLabelsPdf(documentPlace(this, prompts_), &dovra_, std::move(phones));
}

// Serves both the button with the dots and the table's own row menu, so the two offer the same
// thing. What is offered depends on the phone: a sold one can come back from the buyer, an unsold
// one can go back to its supplier.
void KhataListPage::fillRowMenu(QMenu& menu, int row) {
  // A copy on purpose: the action may run after a refresh, when the same row number can stand for
  // another phone.
  const PhoneRecord phone = rows_.phoneAt(row);
  const bool sold = phone.sellDate.has_value();
  const auto way = sold ? PhoneReturn::sale : PhoneReturn::toSupplier;
  menu.addAction(sold ? "Return Sale"_tr : "Return to Supplier"_tr,
                 [this, phone, way] { openPhoneReturnDialog(window(), phone, way, actions_, prompts_); });
}

// Builds the status chips together with the page's actions, and remembers the chips and the status
// they were built for. With that, showChipCounts() can later put new numbers on them without a
// rebuild.
QWidget* KhataListPage::chipsRow() {
  using namespace ui;
  const QString& chosen = list_.state().filter.status;
  statusChips_.clear();
  chipsFor_ = chosen;
  // Each call adds its chip to statusChips_, so the order of the calls decides which count a chip
  // gets. The calls below stand in a braced list, which C++ evaluates from left to right; as plain
  // function arguments their order would be open. The count starts at 0 and is filled in at the
  // end.
  const auto chip = [&](AppTrans label, const QString& status) {
    ChipView* made = Chip::filter(label, 0, chosen == status, [this, status] { list_.setStatus(status); }).build();
    statusChips_.emplace_back(made);
    return made;
  };
  const auto row = ActionLine{
      Flow{
          chip("All"_tr, khata_status::all),
          chip("Available"_tr, khata_status::available),
          chip("Sold"_tr, khata_status::sold),
          chip("Qist"_tr, khata_status::qist),
          chip("Returned"_tr, khata_status::returned),
      },
      {
          Button::action("pdfActions"_tr, Icon::print,
                         [this] {
                           ui::openKhataListPdf(documentPlace(this, prompts_), list_.state().phones(),
                                                list_.state().filter.exportSubtitle());
                         }),
          Button::action("Price list"_tr, Icon::quote, [this] { openPriceList(); }),
          Button::action("Labels"_tr, Icon::tag,
                         [this] {
                           // Labels are for phones still on the shelf, so sold ones in the list
                           // are dropped without a word; only an empty rest is told.
                           auto phones = inStock(list_.state().phones());
                           if (phones.empty()) {
                             prompts_.info("Nothing to print"_tr, "No in-stock phones match the current filter."_tr);
                             return;
                           }
                           openLabels(std::move(phones));
                         }),
          Button::action("Import"_tr, Icon::upload, [] { AppNavigator::current().push(route::khataImport); }),
          Button{.label = "Add Phone"_tr,
                 .icon = Icon::add,
                 .onPress = [] { AppNavigator::current().push(route::khataAdd); }},
      }}.build();
  // Has to wait until the five chips exist and chipsFor_ is set, otherwise it would find nothing
  // to write on.
  showChipCounts();
  return row;
}

// Puts the present counts on the existing chips and returns true, or returns false when the row
// has to be built: at the first refresh, after another status was chosen, since the highlighted
// chip is fixed when it is built, or when a chip has been deleted.
bool KhataListPage::showChipCounts() {
  const KhataStatusSummary& counts = list_.state().summary;
  if (chipsFor_ != list_.state().filter.status || statusChips_.size() != 5 ||
      std::ranges::any_of(statusChips_, [](const auto& chip) { return chip.isNull(); }))
    return false;
  // In the order in which chipsRow() makes the chips. The count for "All" leaves the returned
  // phones out: 10 available, 4 sold, 3 on qist and 2 returned give 17, 10, 4, 3 and 2.
  const qint64 shown[] = {counts.availableCount + counts.soldCount + counts.qistCount, counts.availableCount,
                          counts.soldCount, counts.qistCount, counts.returnedCount};
  for (size_t i = 0; i < statusChips_.size(); ++i) statusChips_[i]->setCount(shown[i]);
  return true;
}

ui::KpiStrip KhataListPage::summary() const {
  using namespace ui;
  const KhataStatusSummary& counts = list_.state().summary;
  // Without this right the stock value and the profit are dashes. The profit also keeps the colour
  // of a gain then, because red would give a loss away.
  const bool seeCost = Access::canSeeCost();
  // Phones on qist count as sold, and returned ones are left out of the split. With 30 available,
  // 6 sold and 4 on qist the total is 40, and the tile reads 75% in stock and 25% sold.
  const qint64 total = counts.availableCount + counts.soldCount + counts.qistCount;
  const qint64 sold = counts.soldCount + counts.qistCount;
  return KpiStrip{{
      {.label = "Khata split"_tr,
       .value = trCount(total, "@n phone"_tr, "@n phones"_tr),
       .icon = Icon::phone,
       .hint = "In stock @v1 (@v2%) · Sold @v3 (@v4%)"_tr.trParams({{"v1", counts.availableCount},
                                                                    {"v2", shareOf(counts.availableCount, total)},
                                                                    {"v3", sold},
                                                                    {"v4", shareOf(sold, total)}}),
       .shortHint = "Stock @v1% · Sold @v2%"_tr.trParams(
           {{"v1", shareOf(counts.availableCount, total)}, {"v2", shareOf(sold, total)}})},
      {.label = "STOCK VALUE"_tr,
       .value = seeCost ? pkr(counts.availableCost) : dash,
       .icon = Icon::store,
       .hint = "on this page, at cost"_tr},
      {.label = "SOLD VALUE"_tr,
       .value = pkr(counts.soldTotal + counts.qistTotal),
       .icon = Icon::money,
       .colour = QColor(colour::secondary),
       .hint = "on this page"_tr},
      {.label = "PROFIT"_tr,
       .value = seeCost ? signedPkr(counts.profit) : dash,
       .icon = Icon::trendingUp,
       .colour = QColor(counts.profit < 0 && seeCost ? colour::error : colour::success),
       .hint = "on this page"_tr},
  }};
}

// The one place where the page is brought in line with the list's state; ticks, list changes, the
// filter toggle and showing the page end up here. It runs for each typed letter, so parts that are
// costly to build or that hold the user's focus are kept where possible.
void KhataListPage::refresh() {
  const KhataListState& state = list_.state();
  // A keystroke changes the counts and the figures: they go on the chips and tiles there are.
  if (!showChipCounts()) chips_->setPart(chipsRow());
  const bool qist = state.filter.status == khata_status::qist;
  const ui::KpiStrip figures = summary();
  // The figures go onto the existing tiles unless a rebuild is needed. In the qist view that is
  // each time, because the strip of today's dues is computed when it is made; qistShown_ forces
  // one more rebuild on leaving that view, to take the strip away. figures_ is tested before
  // showOn(), which needs tiles to write on.
  if (qist || qistShown_ || !figures_ || !figures.showOn(figures_)) {
    qistShown_ = qist;
    summary_->clearParts();
    if (qist) {
      summary_->addPart(new QistTodayStrip(QistDay::of(dovra_, invoices_, sessionShopId(), Clock::now()),
                                           [] { AppNavigator::current().push(route::reportsCenter); }));
    }
    figures_ = figures.build();
    summary_->addPart(figures_);
  }
  // The choices are built again only when they change, so that a search keystroke does not rebuild them.
  KhataFilter choices = state.filter;
  choices.search.clear();
  if (!filtersShown_ || *filtersShown_ != choices) {
    filtersShown_ = choices;
    filters_->setPart(filterChoices());
  }
  // Comes after the choices and figures and is done on each refresh, since a tick changes a row
  // without changing the list.
  rows_.show(state, Access::canSeeCost());
  // A search that narrows the list stays in sight, also where the head scrolls and the figures above it grew.
  if (!state.filter.search.isEmpty()) QTimer::singleShot(0, this, [this] { revealSearch(); });
  selectionBar_->setPart(selection_.isEmpty() ? nullptr : selectionBar());
  // An empty bar would leave two gaps above the table.
  selectionBar_->setVisible(!selection_.isEmpty());
  // Hidden once the visible rows have reached the number of matches.
  loadMore_->setVisible(state.visibleCount < state.matchCount());
  const KhataFilter& filter = state.filter;
  // The search text is not counted here, since its field is in sight anyway.
  const bool chosen = !filter.brands.isEmpty() || !filter.models.isEmpty() || !filter.categories.isEmpty() ||
                      filter.dateFrom || filter.dateTo;
  clear_->setVisible(chosen || !filter.search.isEmpty());
  // A filter in use keeps the choices open and takes the toggle away, so a narrowed list cannot
  // hide the reason for it. With no filter set, the toggle alone decides.
  filters_->setVisible(filtersOpen_ || chosen);
  moreFilters_->setVisible(!chosen);
}

// Builds the inputs from the filter as it stands. They do not narrow the list themselves: each one
// reports to the notifier, and the change comes back through refresh(). The models offered follow
// the chosen brands.
QWidget* KhataListPage::filterChoices() const {
  using namespace ui;
  const KhataFilter& filter = list_.state().filter;
  // Taken from the stored phones and not from the matches: after choosing one brand the matches
  // hold no other, and there would be nothing to switch to.
  const auto options = KhataFilterOptions::of(dovra_.box(boxes::phones).records(), sessionShopId(), {});
  // The first entry stands for every value; a chosen value that the shop no longer lists still shows, last.
  const auto entries = [](AppTrans everything, const QStringList& values, const QStringList& chosen) {
    std::vector<DropdownEntry> list{{.label = everything, .value = u"all"_s}};
    for (const QString& value : values) list.push_back({.label = value, .value = value});
    if (chosen.size() == 1 && !values.contains(chosen.front()))
      list.push_back({.label = chosen.front(), .value = chosen.front()});
    return list;
  };
  // The filter holds a list of values while the dropdown can show one. No value and several values
  // both show as "all"; exactly one shows as itself.
  const auto current = [](const QStringList& chosen) {
    return chosen.size() == 1 ? QVariant(chosen.front()) : QVariant(u"all"_s);
  };
  // An invalid value is read as "all", so it lifts the filter instead of asking for an empty name.
  const auto text = [](const QVariant& value) { return value.isValid() ? value.toString() : u"all"_s; };
  const auto day = [](const std::optional<DateTime>& moment) {
    return moment ? std::optional<QDate>(moment->date()) : std::nullopt;
  };
  // Each date field sets its own end of the range and passes the other end on as it is at the
  // moment of picking, not as it was when the field was built. Choosing the first day therefore
  // keeps a last day that was chosen before.
  return Flow{
      Dropdown{.label = "BRAND"_tr,
               .entries = entries("All brands"_tr, options.brands(), filter.brands),
               .current = current(filter.brands),
               .onChange = [this, text](const QVariant& value) { list_.setBrand(text(value)); }},
      Dropdown{.label = "MODEL"_tr,
               .entries = entries("All models"_tr, options.modelsFor(filter.brands), filter.models),
               .current = current(filter.models),
               .onChange = [this, text](const QVariant& value) { list_.setModel(text(value)); }},
      Dropdown{.label = "CATEGORY"_tr,
               .entries = entries("All categories"_tr, PhonePurchases::categoryOptions(), filter.categories),
               .current = current(filter.categories),
               .onChange = [this, text](const QVariant& value) { list_.setCategory(text(value)); }},
      standardSort(
          filter.sort, [this](const ListSort& sort) { list_.setSort(sort); }, SortLook::dropdown),
      DateField{.label = "BOUGHT FROM"_tr,
                .date = day(filter.dateFrom),
                .onChange =
                    [this](QDate date) { list_.setDateRange(DateTime::fromDate(date), list_.state().filter.dateTo); }},
      DateField{
          .label = "BOUGHT TO"_tr,
          .date = day(filter.dateTo),
          .onChange =
              [this](QDate date) { list_.setDateRange(list_.state().filter.dateFrom, DateTime::fromDate(date)); }},
  }
      .build();
}

QString KhataListPage::figureOf(const QString& label) const {
  return ui::figureOn(*this, label);
}

}  // namespace kelvaro
