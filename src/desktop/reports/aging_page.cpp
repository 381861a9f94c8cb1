/*
 * Lists who owes the shop, or whom the shop owes, with each debt split by age, and keeps the
 * worked-out rows of the two sides apart so that switching between them need not rebuild both.
 * refresh() brings the shown side's cache up to date, then redraws figures, chips and rows from
 * it; the age filter, the search and the sort rerun only the later steps over that cache. Listed
 * rows go from listedRows() into the table model, and the row actions use the model's row numbers
 * to find the party again. Printing runs the same listing step.
 */
#include "desktop/reports/aging_page.h"

#include <QLabel>
#include <QTimer>
#include <algorithm>

#include "core/access/access.h"
#include "core/access/permission_keys.h"
#include "core/format/pkr_formatter.h"
#include "core/interaction/user_prompts.h"
#include "core/services/dovra_service.h"
#include "core/util/whatsapp.h"
#include "documents/reports/aging_list.h"
#include "l10n/app_trans.h"
#include "modules/ledger/ledger_directory_notifier.h"
#include "modules/reports/reminder_messages.h"
#include "modules/settings/message_templates.h"
#include "platform/clock.h"
#include "ui/kit/button.h"
#include "ui/kit/card.h"
#include "ui/kit/chip.h"
#include "ui/kit/layout.h"
#include "ui/kit/refresh_on_changes.h"
#include "ui/kit/report_view.h"
#include "ui/kit/sort_controls.h"
#include "ui/kit/text.h"
#include "ui/theme/theme.h"

namespace kelvaro {

using namespace Qt::StringLiterals;

namespace {

constexpr int nameColumn = 0;
// The ages fill the columns between the name and the total, so five ages put them in columns 1 to
// 5 and the total in column 6.
constexpr int totalColumn = 1 + int(agingBuckets.size());
// One column past the total is kept for the row actions; data() has no value for it.
constexpr int agingColumns = totalColumn + 2;

/// The colour that marks how late an age is.
QRgb colourOf(AgingBucket bucket) {
  switch (bucket) {
    case AgingBucket::current:
      return ui::colour::slate;
    case AgingBucket::days1to30:
      return ui::colour::primary;
    case AgingBucket::days31to60:
    case AgingBucket::days61to90:
      return ui::colour::warning;
    case AgingBucket::days90plus:
      return ui::colour::error;
  }
  return ui::colour::slate;
}

ui::Icon iconOf(AgingBucket bucket) {
  switch (bucket) {
    case AgingBucket::current:
      return ui::Icon::schedule;
    case AgingBucket::days1to30:
      return ui::Icon::hourglassTop;
    case AgingBucket::days31to60:
      return ui::Icon::hourglassBottom;
    case AgingBucket::days61to90:
      return ui::Icon::warning;
    case AgingBucket::days90plus:
      return ui::Icon::error;
  }
  return ui::Icon::schedule;
}

/// The page's amounts: grouped by thousands, whatever the shop's amount format.
QString money(Rupees amount) {
  return "PKR @v1"_tr.trParams({{"v1", PkrFormatter::grouped(amount)}});
}

/// The age's part of the whole: "0%" of nothing, one decimal below 10 %.
QString shareOf(Rupees amount, Rupees whole) {
  if (whole == 0) return u"0%"_s;
  // Worked in double, so small parts are not lost to integer division: 50 of 2,000 gives "2.5%"
  // and 300 of 2,000 gives "15%". The decimals are chosen before rounding, so 9.96 shows as
  // "10.0%".
  const double share = double(amount) * 100 / double(whole);
  return QString::number(share, 'f', share >= 10 ? 0 : 1) + u'%';
}

QString capitals(const QString& text) {
  return text.toUpper();
}

}  // namespace

AgingTable::AgingTable() : TableRows(agingColumns) {}

QVariant AgingTable::data(const QModelIndex& index, int role) const {
  if (!holds(index)) return {};
  const AgingRow& row = rowAt(index.row());
  const int column = index.column();
  if (column == nameColumn) return nameData(row, role);
  if (column == totalColumn) {
    if (role == Qt::DisplayRole) return money(row.total());
    // The sort key is the bare number, because as text "PKR 10,000" would come before "PKR 9,000".
    if (role == ui::TableRole::sortKey) return row.total();
    if (role == Qt::FontRole) {
      QFont bold;
      bold.setBold(true);
      return bold;
    }
    return {};
  }
  if (column > nameColumn && column < totalColumn) {
    // Column 1 is the first age, hence the minus one. This holds only while the constructor adds
    // its age columns in the order of agingBuckets.
    const AgingBucket bucket = agingBuckets[size_t(column - 1)];
    const Rupees amount = row.amount(bucket);
    if (role == Qt::DisplayRole) return amount == 0 ? u"—"_s : money(amount);
    if (role == ui::TableRole::sortKey) return amount;
    if (role == Qt::ForegroundRole) return QColor(amount == 0 ? ui::colour::hint : colourOf(bucket));
  }
  return {};
}

QVariant AgingTable::nameData(const AgingRow& row, int role) const {
  switch (role) {
    case Qt::DisplayRole:
      return row.name;
    case ui::TableRole::sortKey:
      // Trimmed and lowered so that stray spaces and capitals do not decide the order of names.
      return row.name.trimmed().toLower();
    case ui::TableRole::secondLine: {
      const QString phone = row.phone ? *row.phone : QString("No phone"_tr);
      const QString items = payables_ ? trCount(row.count, "@n purchase"_tr, "@n purchases"_tr)
                                      : trCount(row.count, "@n plan"_tr, "@n plans"_tr);
      return phone + u" · "_s + items;
    }
    case ui::TableRole::avatar:
      return QColor(colourOf(row.worstBucket()));
    case ui::TableRole::badge:
      // An empty value leaves a party that is not yet late without a badge.
      if (row.daysOverdue <= 0) return {};
      return "@n days overdue"_tr.trParams({{"n", row.daysOverdue}});
    case ui::TableRole::badgeTone:
      // The tone turns at 61 days: 60 days overdue is still a warning, 61 is danger.
      return int(row.daysOverdue < 61 ? ui::PillTone::warning : ui::PillTone::danger);
    default:
      return {};
  }
}

AgingPage::AgingPage(AgingPageSources sources, QWidget* parent)
    : QWidget(parent), sources_(std::move(sources)), shown_(new AgingTable) {
  using namespace ui;
  // The model is made without a parent, so this is what makes the page own it.
  shown_->setParent(this);
  sides_ = new PartHolder;
  chips_ = new PartHolder;
  auto* sort = ownOrderSort(
                   "Biggest debt first"_tr, false, sort_,
                   [this](const std::optional<ListSort>& chosen) { setSort(chosen); }, SortLook::dropdown)
                   .build();

  // The columns must follow the model's numbering: name, the ages, total, actions. data() and the
  // footer go by position, so moving one here means changing the column constants too.
  std::vector<TableColumn> columns{{.title = capitals("CUSTOMER"_tr), .flex = 5, .kind = CellKind::twoLines}};
  for (const AgingBucket bucket : agingBuckets)
    columns.push_back({.title = capitals(labelOf(bucket)), .flex = 2, .kind = CellKind::amount});
  columns.push_back({.title = "TOTAL"_tr, .flex = 2, .kind = CellKind::amount});
  columns.push_back({.title = QString(), .flex = 0, .width = 112, .kind = CellKind::actions, .sortable = false});

  QLabel* noteText = Text{.text =
                              "A purchase lands here when it is marked as bought on credit (with an amount still "
                              "owed) on the Add Phone form. It drops off this list as Cash Payment Vouchers are "
                              "recorded against it from Accounts."_tr,
                          .colour = colour::slate}
                         .build();
  noteText->setWordWrap(true);
  note_ = Card{noteText, 16}.build();

  view_ = ReportView::fill(
      *this, {.title = "Receivables Aging"_tr,
              .subtitle = "What customers owe, split by how long the debt has been outstanding."_tr,
              .icon = Icon::hourglass,
              .colour = QColor(colour::warning),
              // The sides stand beside the print action, so that a short window still shows the rows.
              .actions = {sides_, Button::action("pdfActions"_tr, Icon::print, [this] { print(); }).build()},
              .search = {.hint = "Name or phone"_tr, .onChange = [this](const QString& text) { setSearch(text); }},
              .filters = {sort},
              .chips = chips_,
              .panels = {{.table = {.columns = std::move(columns),
                                    .model = shown_,
                                    // Narrower, every bucket still shows: the table scrolls sideways.
                                    .minimumWidth = 980,
                                    .onActivate = [this](int row) { openRow(row); }}}},
              .notes = {note_}});
  // shownFor reads payables_ each time it is called, so this one set of actions serves both sides:
  // "Remind" for customers, "Open" for suppliers.
  view_->table()->table()->setRowActions({
      {.icon = Icon::chat,
       .tooltip = "Remind"_tr,
       .label = "Remind"_tr,
       .colour = colour::success,
       .run = [this](int row) { remind(row); },
       .shownFor = [this](int) { return !payables_; }},
      {.icon = Icon::chevronRight,
       .tooltip = "Open"_tr,
       .colour = colour::slate,
       .run = [this](int row) { openRow(row); },
       .shownFor = [this](int) { return payables_; }},
  });
  view_->setEmptyState({.icon = Icon::verified, .title = "Nothing outstanding"_tr});
  // Needs sides_, shown_, note_ and view_ in place, so it comes after all of them. Figures, chips
  // and rows are left to refresh(), which showEvent() runs.
  showSide();

  DovraService& dovra = sources_.dovra;
  // A change in the phones, the installments or the directory leads into refresh(), which compares
  // before it works anything out, so a notice that leaves the shown side current costs only a
  // redraw.
  new RefreshOnChanges(*this, {&dovra.box(boxes::phones), &dovra.box(boxes::installments)},
                       {&sources_.directory.changed()}, [this] { refresh(); });
  // The ages count from today.
  newDay_ = Clock::newDay().connect([this] {
    // A hidden page can skip this, because showEvent() calls refresh(), which then finds a
    // different day number.
    if (isVisible()) refresh();
  });
}

AgingPage::~AgingPage() = default;

void AgingPage::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  refresh();
}

BoxRevisions AgingPage::revisionsNow() const {
  // The same two boxes the constructor listens to. A box added in one place belongs in the other
  // too, or its changes would go unnoticed or find the cache still counted as current.
  return {&sources_.dovra.box(boxes::phones), &sources_.dovra.box(boxes::installments)};
}

void AgingPage::refresh() {
  Side& side = payables_ ? payablesSide_ : receivablesSide_;
  std::shared_ptr<const LedgerDirectory> directory = sources_.directory.directory();
  // Taken before the rows are worked out, so the cache is never marked with a later state than the
  // one its rows were read from.
  const BoxRevisions at = revisionsNow();
  const qint64 day = Clock::today().dayNumber();
  // The directory is compared by pointer, so a new one counts as a change even when it holds the
  // same people. Only the shown side is checked; the other waits until it is shown.
  if (!side.built || side.directory != directory || side.at != at || side.day != day) {
    // Stands in while there is no directory yet. The side then remembers a null pointer, so the
    // first real directory makes it rebuild.
    static const LedgerDirectory nobody;
    const LedgerDirectory& people = directory ? *directory : nobody;
    side.rows = payables_ ? AgingReport::payablesOf(sources_.dovra, sources_.shopId, people)
                          : AgingReport::receivablesOf(sources_.dovra, sources_.shopId, people);
    // lowerNames runs parallel to rows: listedRows() reads both by the same index, so they must be
    // refilled together and rows must not be reordered afterwards.
    side.lowerNames.clear();
    side.lowerNames.reserve(side.rows.size());
    for (const AgingRow& row : side.rows) side.lowerNames.push_back(row.name.toLower());
    side.totals = AgingReport::totals(side.rows);
    side.late = std::ranges::count_if(side.rows, [](const AgingRow& row) { return row.daysOverdue > 0; });
    // Holding the pointer also keeps that directory alive, so a later one cannot take its address
    // and pass for unchanged.
    side.directory = std::move(directory);
    side.at = at;
    side.day = day;
    side.built = true;
  }
  // Redrawn even when the cache was current, since the page may just have switched to the other
  // side.
  showFigures();
  showChips();
  showRows();
}

void AgingPage::showSide() {
  using namespace ui;
  // The switch waits for the event loop because setPayables() comes back here and replaces these
  // chips, which should not happen while one of them is still handling its click. With the page as
  // context, the call is dropped if the page goes first.
  Chip receivables = Chip::choice("Receivables"_tr, !payables_,
                                  [this](bool) { QTimer::singleShot(0, this, [this] { setPayables(false); }); });
  Chip payables = Chip::choice("Payables"_tr, payables_,
                               [this](bool) { QTimer::singleShot(0, this, [this] { setPayables(true); }); });
  sides_->setPart(chipRow({receivables.build(), payables.build()}));
  // This only sets a flag that the second line under each name reads; the rows themselves come
  // with the refresh() that follows.
  shown_->setPayables(payables_);
  view_->setTitles(payables_ ? "Payables Aging"_tr : "Receivables Aging"_tr,
                   payables_
                       ? "What the shop still owes suppliers, split by how long the credit has been outstanding."_tr
                       : "What customers owe, split by how long the debt has been outstanding."_tr,
                   QColor(payables_ ? colour::error : colour::warning));
  view_->table()->table()->setColumnTitle(nameColumn, payables_ ? "SUPPLIER"_tr : "CUSTOMER"_tr);
  view_->setEmptyState({.icon = Icon::verified,
                        .title = "Nothing outstanding"_tr,
                        .message = payables_ ? "No purchase is currently marked as bought on credit."_tr
                                             : "Every installment plan is settled."_tr});
  note_->setVisible(payables_);
}

void AgingPage::showFigures() {
  using namespace ui;
  // The figures cover the whole side, whatever the filter or search. With 500 in one age and 1,500
  // in another, the first figure is 2,000 and the shares are "25%" and "75%".
  const Side& shown = side();
  Rupees whole = 0;
  for (const Rupees amount : shown.totals) whole += amount;
  const auto people = qint64(shown.rows.size());
  std::vector<KpiItem> figures{{.label = payables_ ? "You owe"_tr : "Owed to you"_tr,
                                .value = money(whole),
                                .icon = Icon::wallet,
                                .colour = QColor(payables_ ? colour::error : colour::primary),
                                .hint = (payables_ ? trCount(people, "@n supplier"_tr, "@n suppliers"_tr)
                                                   : trCount(people, "@n customer"_tr, "@n customers"_tr)) +
                                        u" · "_s + "@n late"_tr.trParams({{"n", shown.late}})}};
  for (const AgingBucket bucket : agingBuckets) {
    // A party with debts of two ages counts in both, so these counts can add up to more than the
    // number of parties.
    const auto holding =
        std::ranges::count_if(shown.rows, [bucket](const AgingRow& row) { return row.amount(bucket) > 0; });
    // Indexed by the enum's value, so the enum, the totals and agingBuckets must keep one order.
    const Rupees amount = shown.totals[size_t(bucket)];
    figures.push_back(
        {.label = labelOf(bucket),
         .value = money(amount),
         .icon = iconOf(bucket),
         .colour = QColor(colourOf(bucket)),
         .hint = shareOf(amount, whole) + u" · "_s + trCount(qint64(holding), "@n person"_tr, "@n people"_tr)});
  }
  view_->setFigures(std::move(figures));
}

void AgingPage::showChips() {
  using namespace ui;
  std::vector<QWidget*> chips{Chip::choice("All ages"_tr, !bucket_, [this](bool) {
                                QTimer::singleShot(0, this, [this] { toggleBucket(std::nullopt); });
                              }).build()};
  for (const AgingBucket bucket : agingBuckets) {
    // Counted over the whole side, so typing in the search does not change the chips and
    // setSearch() need not redraw them.
    const auto count =
        std::ranges::count_if(side().rows, [bucket](const AgingRow& row) { return row.amount(bucket) > 0; });
    Chip chip = Chip::choice(labelOf(bucket), bucket_ == bucket, [this, bucket](bool) {
      QTimer::singleShot(0, this, [this, bucket] { toggleBucket(bucket); });
    });
    chip.count = qint64(count);
    chip.showCount = count > 0;
    chips.push_back(chip.build());
  }
  chips_->setPart(chipRow(chips));
}

std::vector<AgingRow> AgingPage::listedRows() const {
  const Side& shown = side();
  const QString needle = search_.trimmed().toLower();
  std::vector<AgingRow> kept;
  for (size_t i = 0; i < shown.rows.size(); ++i) {
    const AgingRow& row = shown.rows[i];
    if (bucket_ && row.amount(*bucket_) <= 0) continue;
    // The phone is matched as stored, so spaces or dashes in it matter, while names are matched
    // without regard to case.
    if (!needle.isEmpty() && !shown.lowerNames[i].contains(needle) && !(row.phone && row.phone->contains(needle)))
      continue;
    kept.push_back(row);
  }
  return orderAging(kept, sort_, Clock::now());
}

void AgingPage::showRows() {
  std::vector<AgingRow> listed = listedRows();
  std::vector<QString> footer;
  if (!listed.empty()) {
    // Unlike the figures above, the footer sums only the listed rows. Its cells are the label, one
    // per age and the total, lining up with the columns from the first.
    const AgingAmounts sums = AgingReport::totals(listed);
    Rupees whole = 0;
    const QString people = (payables_ ? "@n suppliers"_tr : "@n customers"_tr).trParams({{"n", qint64(listed.size())}});
    footer.push_back("Total · @c"_tr.trParams({{"c", people}}));
    for (const Rupees amount : sums) {
      footer.push_back(money(amount));
      whole += amount;
    }
    footer.push_back(money(whole));
  }
  // Moved away only now, after the sums and the count have read it.
  shown_->showRows(std::move(listed));
  view_->setFooter(std::move(footer));
}

void AgingPage::setPayables(bool payables) {
  if (payables_ == payables) return;
  // Changed before the calls below, as both read it to pick their side.
  payables_ = payables;
  bucket_.reset();
  showSide();
  refresh();
}

void AgingPage::toggleBucket(std::optional<AgingBucket> bucket) {
  // With 1 to 30 days chosen, the same age again clears the filter, another age replaces it, and
  // none clears it.
  bucket_ = bucket && bucket_ != bucket ? bucket : std::nullopt;
  showChips();
  showRows();
}

void AgingPage::setSearch(const QString& text) {
  search_ = text;
  showRows();
}

void AgingPage::setSort(std::optional<ListSort> sort) {
  sort_ = sort;
  showRows();
}

QString AgingPage::filterLabel() const {
  return bucket_ ? QString(labelOf(*bucket_)) : QString("All ages"_tr);
}

void AgingPage::remind(int row) {
  if (payables_ || row < 0 || row >= shown_->rowCount()) return;
  const AgingRow& aging = shown_->rowAt(row);
  // Checked before the message is put together, so a number that cannot be used gets its own
  // notice instead of the general failure.
  if (!WhatsApp::normalise(aging.phone)) {
    sources_.prompts.info("sendWhatsApp"_tr, "noPhoneForReminder"_tr);
    return;
  }
  QString shop = sources_.shopName ? sources_.shopName().trimmed() : QString();
  if (shop.isEmpty()) shop = u"Kelvaro"_s;
  const QString text =
      qistReminderMessage(MessageTemplates(sources_.dovra, sources_.sync, sources_.shopId), aging, shop);
  // A page given no sender reports the same failure as a failed send; the test comes first because
  // calling an empty std::function throws.
  if (!sources_.sendWhatsApp || !sources_.sendWhatsApp(aging.phone, text))
    sources_.prompts.error("sendWhatsApp"_tr, "whatsappFailed"_tr);
}

void AgingPage::openRow(int row) {
  if (row < 0 || row >= shown_->rowCount() || !sources_.openPerson) return;
  // The local copy keeps the directory, and so the person found in it, alive through the callback
  // even if a newer one replaces it meanwhile.
  const std::shared_ptr<const LedgerDirectory> directory = sources_.directory.directory();
  if (!directory) return;
  const QString& key = shown_->rowAt(row).key;
  const LedgerPerson* person = payables_ ? directory->supplier(key) : directory->customer(key);
  // The directory may have changed since the rows were listed, so a key it no longer holds opens
  // nothing.
  if (person) sources_.openPerson(*person);
}

void AgingPage::print() {
  // Asked first, so without the export permission no rows are gathered.
  if (Access::deny(permission::reportsExport, sources_.prompts)) return;
  documents::printAging(sources_.openDocument, sources_.prompts, filterLabel(), payables_, listedRows(), sort_);
}

}  // namespace kelvaro
