/*
 * Builds a table of dated payments, and works out its rows apart from choosing which of them to
 * show. A reload fetches the due list, sorts each row into overdue, week or later, sums the
 * headline figures and refreshes the two cards beside the table. The range chips and the sort then
 * pick places in that list without fetching it again, and the table, the count line and the
 * printed list share that one selection. Paying or collecting, choosing custom days and printing
 * start from here; a settled row leads back to a reload.
 */
#include "desktop/payables/payables_page.h"

#include <QPointer>
#include <QTimer>

#include <QCoro/QCoroTask>

#include "core/format/date_formatter.h"
#include "core/format/pkr_formatter.h"
#include "core/interaction/user_prompts.h"
#include "core/services/dovra_service.h"
#include "data/models/party_type.h"
#include "desktop/payables/due_rows.h"
#include "documents/lists/list_document.h"
#include "l10n/app_trans.h"
#include "modules/accounting/accounting_notifier.h"
#include "modules/ledger/ledger_directory_notifier.h"
#include "platform/clock.h"
#include "ui/feedback/dialog_frame.h"
#include "ui/kit/chip.h"
#include "ui/kit/date_field.h"
#include "ui/kit/layout.h"
#include "ui/kit/refresh_on_changes.h"
#include "ui/kit/register_page.h"
#include "ui/kit/sort_controls.h"
#include "ui/payables/settle_due.h"
#include "ui/theme/theme.h"

namespace kelvaro {

using namespace Qt::StringLiterals;

namespace {

/// Due within the seven days from today: any hour of the seventh day counts.
bool inWeek(const DueRow& row, DateTime today) {
  // Whole day numbers are compared, so the hour of either moment plays no part. With today as day
  // 100, a row due on day 107 is in the week and one due on day 108 is later. The overdue test
  // comes first, since a date in the past would pass the upper bound too.
  return !row.isOverdue(today) && row.dueDate.dayNumber() <= today.dayNumber() + 7;
}

}  // namespace

PayablesScreen::PayablesScreen(PayablesPageSources sources, QWidget* parent)
    : QWidget(parent), sources_(std::move(sources)), today_(Clock::now()), shown_(new DueRows) {
  using namespace ui;
  // The model is made without a parent in the initialiser list, so the page takes ownership here
  // and deletes it with its other children.
  shown_->setParent(this);
  const PayablesCardSources cards{.dovra = sources_.dovra,
                                  .sync = sources_.sync,
                                  .prompts = sources_.prompts,
                                  .accounting = sources_.accounting,
                                  .shopId = sources_.shopId,
                                  .openStatement = sources_.openStatement};
  payNow_ = new PayNowCard(cards, people_);
  plan_ = new PlanCard(cards, people_);

  // The chips must stand in their holder before the view is built, because the view takes the
  // holder as one of its filters. Later changes replace what is inside the holder and leave the
  // view alone.
  chips_ = new PartHolder;
  showChips();
  auto* sort = ownOrderSort("Due soonest first"_tr, true, sort_, [this](const std::optional<ListSort>& chosen) {
                 setSort(chosen);
               }).build();

  view_ = RegisterView::fill(
      *this,
      {.title = "Payments Due"_tr,
       .subtitle = "What you have to pay suppliers, and what to collect, by date"_tr,
       .icon = Icon::event,
       .actions = {RegisterView::printAction([this] { print(); })},
       .filters = {chips_, sort},
       .table =
           {.columns = {{.title = "PARTY"_tr, .flex = 3},
                        {.title = "FOR"_tr, .flex = 3},
                        {.title = "DUE"_tr, .flex = 0, .width = TableView::dayWidth()},
                        {.title = "STATUS"_tr, .flex = 2, .kind = CellKind::pill},
                        {.title = "AMOUNT"_tr, .flex = 2, .kind = CellKind::amount},
                        {.title = "ACTION"_tr, .flex = 0, .width = 96, .kind = CellKind::actions, .sortable = false}},
            .model = shown_,
            .minimumWidth = 640},
       .side = Column{payNow_, plan_}.gap(16).build(),
       .sideWidth = 340});
  view_->setEmptyState({.icon = Icon::checkCircle,
                        .title = "Nothing due"_tr,
                        .message = "Give a credit purchase a due date, or make a payment plan."_tr});
  // Both actions run the same settle; the two shownFor tests are opposites, so a row offers either
  // Pay or Collect and not both.
  view_->table()->table()->setRowActions({
      {.icon = Icon::arrowUp,
       .tooltip = "Pay"_tr,
       .label = "Pay"_tr,
       .colour = colour::primary,
       .run = [this](int row) { settle(row); },
       .shownFor = [this](int row) { return !shown_->rowAt(row).isToCollect(); }},
      {.icon = Icon::arrowDown,
       .tooltip = "Collect"_tr,
       .label = "Collect"_tr,
       .colour = colour::success,
       .run = [this](int row) { settle(row); },
       .shownFor = [this](int row) { return shown_->rowAt(row).isToCollect(); }},
  });

  DovraService& dovra = sources_.dovra;
  // One watch for the boxes and the directory made of them, so that a payment reloads the page once.
  new RefreshOnChanges(*this,
                       {&dovra.box(boxes::payPlans), &dovra.box(boxes::phones), &dovra.box(boxes::vouchers),
                        &dovra.box(boxes::accounts)},
                       {&sources_.directory.changed()}, [this] { reload(); });
  // What is overdue and due this week counts from today.
  newDay_ = Clock::newDay().connect([this] {
    // A hidden page skips the new day, because showEvent reloads it when it is next shown.
    if (isVisible()) reload();
  });
}

PayablesScreen::~PayablesScreen() = default;

void PayablesScreen::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  reload();
}

// Rebuilds what depends on the data or the day, in an order that matters: the rows and the lists
// beside them first, then the figures and the table, and the cards last. The directory can be
// null, in which case the suppliers are taken as an empty list.
void PayablesScreen::reload() {
  using namespace ui;
  today_ = Clock::now();
  const std::shared_ptr<const LedgerDirectory> directory = sources_.directory.directory();
  static const std::vector<LedgerPerson> nobody;
  const std::vector<LedgerPerson>& suppliers = directory ? directory->suppliers() : nobody;
  const Payables payables(sources_.dovra, sources_.sync, sources_.shopId);
  rows_ = std::make_shared<const std::vector<DueRow>>(
      Payables::withUnscheduled(payables.dueList(suppliers), suppliers, today_));
  shown_->setToday(today_);

  Rupees overdue = 0;
  Rupees week = 0;
  Rupees collect = 0;
  // These three lists run parallel to rows_: entry n of each belongs to row n. They are cleared
  // and filled together here, because shownPlaces and showRows index them with the same place.
  rangeOf_.clear();
  dueDay_.clear();
  amountOf_.clear();
  rangeOf_.reserve(rows_->size());
  dueDay_.reserve(rows_->size());
  amountOf_.reserve(rows_->size());
  for (const DueRow& row : *rows_) {
    const Range range = row.isOverdue(today_) ? Range::overdue : inWeek(row, today_) ? Range::week : Range::later;
    rangeOf_.push_back(range);
    dueDay_.push_back(row.dueDate.date().toJulianDay());
    amountOf_.push_back(row.amount);
    // What customers owe goes to the collect figure whatever its date, so the overdue and week
    // figures hold only money to pay. An overdue 500 from a customer and an overdue 300 to a
    // supplier give 300 overdue and 500 to collect, while the Overdue chip still keeps both rows.
    if (row.isToCollect()) {
      collect += row.amount;
    } else if (range == Range::overdue) {
      overdue += row.amount;
    } else if (range == Range::week) {
      week += row.amount;
    }
  }
  view_->setFigures({
      {.label = "Overdue"_tr,
       .value = PkrFormatter::format(overdue),
       .icon = Icon::error,
       .colour = QColor(colour::error)},
      {.label = "Next 7 days"_tr,
       .value = PkrFormatter::format(week),
       .icon = Icon::hourglass,
       .colour = QColor(colour::warning)},
      {.label = "To collect"_tr,
       .value = PkrFormatter::format(collect),
       .icon = Icon::arrowDown,
       .colour = QColor(colour::success)},
      {.label = "Scheduled"_tr,
       .value = QString::number(rows_->size()),
       .icon = Icon::event,
       .colour = QColor(colour::primary),
       .hint = "payments"_tr},
  });
  showRows();
  // The offered people must follow the new directory before the cards refresh, since both cards
  // hold a reference to this one list.
  people_.follow(directory);
  payNow_->refresh();
  plan_->refresh();
}

// Returns places in rows_ and not copies of rows, so that the table, the total and the print can
// each read what they need from the same selection. Without a sort the places keep the order of
// the due list.
std::vector<qsizetype> PayablesScreen::shownPlaces() const {
  std::vector<qsizetype> kept;
  const qsizetype count = qsizetype(rangeOf_.size());
  const std::optional<std::pair<qint64, qint64>> days =
      custom_ ? std::optional(std::pair{custom_->first.toJulianDay(), custom_->second.toJulianDay()}) : std::nullopt;
  for (qsizetype at = 0; at < count; ++at) {
    bool keep = true;
    switch (range_) {
      case Range::all:
        break;
      case Range::overdue:
      case Range::week:
      case Range::later:
        keep = rangeOf_[size_t(at)] == range_;
        break;
      case Range::custom:
        // Both end days are included: a range from the 5th to the 7th keeps rows due on the 5th,
        // 6th and 7th. If no custom days have been chosen yet, the custom range keeps every row.
        if (days) keep = dueDay_[size_t(at)] >= days->first && dueDay_[size_t(at)] <= days->second;
        break;
    }
    if (keep) kept.push_back(at);
  }
  if (!sort_) return kept;
  const std::vector<DueRow>& rows = *rows_;
  return sort_->apply(
      kept, [&rows](qsizetype at) { return rows[size_t(at)].name; },
      [&rows](qsizetype at) { return std::optional(rows[size_t(at)].dueDate); });
}

std::vector<DueRow> PayablesScreen::shownRows() const {
  std::vector<DueRow> shown;
  for (const qsizetype at : shownPlaces()) shown.push_back((*rows_)[size_t(at)]);
  return shown;
}

void PayablesScreen::showRows() {
  std::vector<qsizetype> shown = shownPlaces();
  Rupees total = 0;
  for (const qsizetype at : shown) total += amountOf_[size_t(at)];
  // The count is taken before the places are moved into the model, after which the local list can
  // no longer be relied on.
  const auto count = shown.size();
  shown_->showRows(rows_, std::move(shown));
  view_->setCount(count == 0 ? QString()
                             : QString::number(count) + u' ' + "payments"_tr + u"    "_s + "Total"_tr + u": "_s +
                                   PkrFormatter::format(total));
}

QString PayablesScreen::rangeLabel(Range range) const {
  switch (range) {
    case Range::all:
      return "All"_tr;
    case Range::overdue:
      return "Overdue"_tr;
    case Range::week:
      return "This week"_tr;
    case Range::later:
      return "Later"_tr;
    case Range::custom:
      break;
  }
  if (!custom_) return "customLabel"_tr;
  const QString from = DateFormatter::toDisplay(DateTime::fromDate(custom_->first));
  const QString to = DateFormatter::toDisplay(DateTime::fromDate(custom_->second));
  // A range of a single day is labelled with that one date instead of the same date twice.
  return from == to ? from : "customRangeLabel"_tr.trParams({{"from", from}, {"to", to}});
}

void PayablesScreen::showChips() {
  using namespace ui;
  std::vector<QWidget*> chips;
  for (Range range : {Range::all, Range::overdue, Range::week, Range::later, Range::custom}) {
    Chip chip = Chip::choice(rangeLabel(range), range_ == range, [this, range](bool) {
      // A chip that was pressed is made again with the others, so not from inside its press.
      QTimer::singleShot(0, this, [this, range] {
        if (range == Range::custom) {
          pickCustom();
        } else {
          setRange(range);
        }
      });
    });
    if (range == Range::custom) chip.icon = Icon::calendar;
    chips.push_back(chip.build());
  }
  chips_->setPart(chipRow(chips));
}

void PayablesScreen::setRange(Range range) {
  range_ = range;
  showChips();
  showRows();
}

void PayablesScreen::setCustom(QDate from, QDate to) {
  // The two days may come in either order and are stored earlier first, which the range test in
  // shownPlaces relies on.
  custom_ = std::pair{std::min(from, to), std::max(from, to)};
  setRange(Range::custom);
}

void PayablesScreen::setSort(std::optional<ListSort> sort) {
  sort_ = sort;
  showRows();
}

void PayablesScreen::pickCustom() {
  using namespace ui;
  const QDate today = Clock::now().date();
  const QDate from = custom_ ? custom_->first : today;
  // Without an earlier choice the dialog opens on today and tomorrow. The days on offer run from
  // 365 days back to 1095 days ahead.
  const QDate to = custom_ ? custom_->second : today.addDays(1);
  QPointer dialog = new DialogFrame({.title = "customLabel"_tr, .confirmLabel = "Apply"_tr}, this);
  auto* days =
      new DateRangeInput("From"_tr, "To"_tr, from, to, {.first = today.addDays(-365), .last = today.addDays(1095)}, {});
  dialog->setBody(days);
  [](QPointer<PayablesScreen> page, QPointer<DialogFrame> dialog, DateRangeInput* days) -> QCoro::Task<> {
    QDate chosenFrom;
    QDate chosenTo;
    // The chosen days are locals of the coroutine, which stay alive while it waits, so the handler
    // can fill them by reference. They are read before the dialog is accepted.
    dialog->onConfirm([&, dialog, days] {
      chosenFrom = days->from();
      chosenTo = days->to();
      dialog->accept();
    });
    // The page may be destroyed while the dialog is open, so the guarded pointer is tested after
    // the wait and before the page is used.
    if (!co_await openAndWait(dialog) || !page) co_return;
    page->setCustom(chosenFrom, chosenTo);
  }(this, dialog, days);
}

void PayablesScreen::settle(int row) {
  // The row number comes from the caller and is checked against what is shown now; one outside the
  // table is ignored.
  if (row < 0 || row >= shown_->rowCount()) return;
  const SettleSources settle{.dovra = sources_.dovra,
                             .sync = sources_.sync,
                             .prompts = sources_.prompts,
                             .accounting = sources_.accounting,
                             .shopId = sources_.shopId,
                             .openDocument = sources_.openDocument};
  // The coroutine takes its values as parameters, which are copied into its frame, and captures
  // nothing, because captures would end with this temporary lambda. The row is a copy as well, so
  // a reload during the payment cannot change what is being settled.
  [](QPointer<PayablesScreen> page, SettleSources settle, DueRow row) -> QCoro::Task<> {
    const bool settled = co_await settleDue(page.data(), settle, std::move(row));
    if (settled && page) page->reload();
  }(this, settle, shown_->rowAt(row));
}

QString PayablesScreen::printSubtitle() const {
  QString how = "Due soonest first"_tr;
  if (sort_) how = sort_->label();
  return printedListSubtitle({rangeLabel(range_)}, how);
}

void PayablesScreen::print() {
  const std::vector<DueRow> shown = shownRows();
  if (shown.empty()) {
    sources_.prompts.info("Nothing to print"_tr, "No payments match."_tr);
    return;
  }
  documents::ListPdfContent content{.columns = {{.label = "Name"_tr, .flex = 2.4},
                                                {.label = "For"_tr, .flex = 2.4},
                                                {.label = "Due date"_tr, .flex = 1.3},
                                                {.label = "Status"_tr, .flex = 1.1},
                                                {.label = "Amount"_tr, .alignRight = true, .flex = 1.3}},
                                    .subtitle = printSubtitle(),
                                    .title = "Payments Due"_tr};
  // The printed totals are added up from the printed rows alone, so they follow the chosen range,
  // unlike the figures on the page.
  Rupees toPay = 0;
  Rupees toCollect = 0;
  for (const DueRow& row : shown) {
    (row.isToCollect() ? toCollect : toPay) += row.amount;
    // Overdue is judged by the day of the last reload, not by the clock, so the paper agrees with
    // the table it was printed from.
    content.rows.push_back({row.name, DueRows::whatFor(row), DateFormatter::toDisplay(row.dueDate),
                            row.isOverdue(today_) ? QString("Overdue"_tr) : u"-"_s, documents::pdfMoney(row.amount)});
  }
  content.summary = {{"Payments"_tr, QString::number(shown.size())},
                     {"To pay"_tr, documents::pdfMoney(toPay)},
                     {"To collect"_tr, documents::pdfMoney(toCollect)}};
  documents::openListPdf(sources_.openDocument, std::move(content));
}

}  // namespace kelvaro
