/*
 * Lists the items sold under warranty in a table that can be filtered, ordered, searched, printed
 * and used to send reminders. A refresh takes the time and the book's list, putInOrder lays out
 * positions into that list, shown() drops those the state or the search rejects, and the model
 * draws the rest. A new sort starts again at the ordering, while a new state or search only
 * filters again. Page and model both point into the book's list, so after that list changes a
 * refresh has to come before the rows are read.
 */
#include "desktop/warranty/warranty_page.h"

#include <QLineEdit>
#include <QTimer>
#include <numeric>

#include "core/format/date_formatter.h"
#include "core/interaction/user_prompts.h"
#include "core/services/dovra_service.h"
#include "core/util/whatsapp.h"
#include "documents/lists/list_document.h"
#include "l10n/app_trans.h"
#include "modules/sales/sales_messages.h"
#include "modules/settings/message_templates.h"
#include "platform/clock.h"
#include "ui/kit/chip.h"
#include "ui/kit/layout.h"
#include "ui/kit/pill.h"
#include "ui/kit/refresh_on_changes.h"
#include "ui/kit/register_page.h"
#include "ui/kit/sort_controls.h"
#include "ui/kit/table.h"
#include "ui/theme/theme.h"

namespace kelvaro {

using namespace Qt::StringLiterals;

namespace {

// No state means no filter. The chips, the printed subtitle and the printed status column share
// these words.
QString stateLabel(std::optional<WarrantyState> state) {
  if (!state) return "All"_tr;
  switch (*state) {
    case WarrantyState::active:
      return "Active"_tr;
    case WarrantyState::expiringSoon:
      return "Ending soon"_tr;
    case WarrantyState::expired:
      return "Expired"_tr;
  }
  return {};
}

}  // namespace

// List and positions change together inside one reset, so a view never reads new positions against
// the old list.
void WarrantyRows::showRows(const std::vector<WarrantyItem>& items, std::vector<qsizetype> shown) {
  beginResetModel();
  items_ = &items;
  shown_ = std::move(shown);
  endResetModel();
}

int WarrantyRows::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(shown_.size());
}

int WarrantyRows::columnCount(const QModelIndex& parent) const {
  // Five columns of text and one for the row action, for which data() has nothing to give.
  return parent.isValid() ? 0 : 6;
}

QVariant WarrantyRows::data(const QModelIndex& index, int role) const {
  // Before the first showRows() `items_` is null, but `shown_` is empty then, so the row test ends
  // the condition before the pointer is read. The last test catches a position past the end of a
  // list that has become shorter: position 7 in a list of 7 items gives an empty value.
  if (!index.isValid() || index.row() >= rowCount() || shown_[size_t(index.row())] >= qsizetype(items_->size()))
    return {};
  const WarrantyItem& item = rowAt(index.row());
  const WarrantyState state = item.stateAt(now_);
  // Dates and days are compared as numbers, not as the text displayed. Other columns have no key
  // and fall through to the empty value.
  if (role == ui::TableRole::sortKey) {
    if (index.column() == 2) return item.soldAt.microsecondsSinceEpoch();
    if (index.column() == 3) return item.expiresAt().microsecondsSinceEpoch();
    if (index.column() == 4) return QVariant::fromValue(item.daysLeft(now_));
  }
  if (role == ui::TableRole::secondLine && index.column() == 0 && !orEmpty(item.imei).isEmpty()) {
    return "IMEI @v1"_tr.trParams({{"v1", *item.imei}});
  }
  if (role == ui::TableRole::pillTone && index.column() == 4) {
    return int(state == WarrantyState::expired        ? ui::PillTone::neutral
               : state == WarrantyState::expiringSoon ? ui::PillTone::warning
                                                      : ui::PillTone::success);
  }
  if (role != Qt::DisplayRole) return {};
  switch (index.column()) {
    case 0:
      return item.item;
    case 1: {
      const QString phone = orEmpty(item.customerPhone);
      return phone.isEmpty() ? item.customer : item.customer + u" · "_s + phone;
    }
    case 2:
      return DateFormatter::toDisplay(item.soldAt);
    case 3:
      return DateFormatter::toDisplay(item.expiresAt());
    case 4:
      // The state decides the wording, so a number of days appears only on items that have not
      // expired.
      return state == WarrantyState::expired ? QString("Expired"_tr)
                                             : "@v1 d left"_tr.trParams({{"v1", item.daysLeft(now_)}});
    default:
      return {};
  }
}

DesktopWarrantyPage::DesktopWarrantyPage(WarrantyPageSources sources, QWidget* parent)
    : QWidget(parent), sources_(std::move(sources)), rows_(new WarrantyRows), now_(Clock::now()) {
  using namespace ui;
  // The model was made without a parent; from here the page owns and deletes it.
  rows_->setParent(this);
  chips_ = new PartHolder;
  showChips();
  // The first choice holds no ListSort: it clears `sort_`, and the rows keep the order the book
  // gives them. Its label is therefore true only while the book lists the soonest ending first.
  std::vector<SortOption<std::optional<ListSort>>> sorts{{std::nullopt, "Ending soonest first"_tr, true}};
  for (const auto& option : SortOption<ListSort>::standard())
    sorts.push_back({option.value, option.label, option.ascending});

  // The columns must stay in the order of the column numbers in WarrantyRows::data(), and their
  // count must match columnCount().
  view_ = RegisterView::fill(
      *this,
      {.title = "Warranty"_tr,
       .subtitle = "Everything sold with a warranty, and when each one ends."_tr,
       .icon = Icon::shield,
       .actions = {RegisterView::printAction([this] { print(); })},
       .search = {.hint = "Search item, IMEI or customer"_tr,
                  .onChange = [this](const QString& text) { setSearch(text); }},
       .filters = {chips_,
                   SortControl<std::optional<ListSort>>{
                       .current = sort_,
                       .onChange = [this](const std::optional<ListSort>& chosen) { setSort(chosen); },
                       .options = sorts}
                       .build()},
       .table = {.columns = {{.title = "ITEM"_tr, .flex = 3, .kind = CellKind::twoLines},
                             {.title = "CUSTOMER"_tr, .flex = 3},
                             {.title = "SOLD"_tr, .flex = 2},
                             {.title = "ENDS"_tr, .flex = 2},
                             {.title = "STATUS"_tr, .flex = 2, .kind = CellKind::pill},
                             {.title = {}, .flex = 0, .width = 56, .kind = CellKind::actions, .sortable = false}},
                 .model = rows_,
                 .minimumWidth = 640,
                 .rowActions = {{.icon = Icon::chat,
                                 .tooltip = "Remind on WhatsApp"_tr,
                                 .colour = colour::success,
                                 .run = [this](int row) { remind(row); }}}},
       .oneColumn = true});
  if (QLineEdit* search = view_->searchEdit()) search->parentWidget()->setFixedWidth(300);
  view_->setEmptyState(
      {.icon = Icon::shield,
       .title = "No warranties yet"_tr,
       .message = "Choose a warranty at the till, or when marking a phone sold, and it appears here."_tr});

  new RefreshOnChanges(*this,
                       {&sources_.dovra.box(boxes::phones), &sources_.dovra.box(boxes::stockMovements),
                        &sources_.dovra.box(boxes::products)},
                       [this] { refresh(); });
  // The days left count from today.
  watching_.push_back(Clock::newDay().connect([this] {
    // A hidden page can skip the new day because showEvent() refreshes it anyway.
    if (isVisible()) refresh();
  }));
}

// The new-day handler captures the page, so it must be cut off before the page is gone.
DesktopWarrantyPage::~DesktopWarrantyPage() {
  for (Connection& connection : watching_) connection.disconnect();
}

void DesktopWarrantyPage::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  refresh();
}

void DesktopWarrantyPage::refresh() {
  using namespace ui;
  // Taken once for the whole refresh, so the counts, the pills, the state filter and the reminders
  // all judge by the same moment.
  now_ = Clock::now();
  const WarrantyBook& book = sources_.book();
  const WarrantyCounts counts = book.counts(now_);
  // The first figure includes the second: 12 active and 3 ending soon show as 15 and 3. The
  // figures come from the whole book and ignore the filters.
  view_->setFigures({
      {.label = "Under warranty"_tr,
       .value = QString::number(counts.active + counts.endingSoon),
       .icon = Icon::shield,
       .colour = QColor(colour::success)},
      {.label = "Ending in 30 days"_tr,
       .value = QString::number(counts.endingSoon),
       .icon = Icon::hourglass,
       .colour = QColor(colour::warning)},
      {.label = "Expired"_tr,
       .value = QString::number(counts.expired),
       .icon = Icon::event,
       .colour = QColor(colour::slate)},
  });
  items_ = &book.items();
  // Empty starts are the sign for shown() to join the texts again. Both are cleared together,
  // since the starts are offsets into the joined text.
  searchTexts_.clear();
  searchStarts_.clear();
  putInOrder();
  showRows();
}

void DesktopWarrantyPage::putInOrder() {
  ordered_.resize(items_ ? items_->size() : 0);
  // Every sort begins from 0, 1, 2 and so on, so nothing of the previous order remains and no sort
  // means the book's order.
  std::iota(ordered_.begin(), ordered_.end(), qsizetype(0));
  if (!sort_ || !items_) return;
  const std::vector<WarrantyItem>& items = *items_;
  ordered_ = sort_->apply(
      ordered_,
      [&items](qsizetype at) {
        // An item without a customer name is placed by the item's name instead.
        const WarrantyItem& item = items[size_t(at)];
        return item.customer.trimmed().isEmpty() ? item.item : item.customer;
      },
      [&items](qsizetype at) { return std::optional(items[size_t(at)].soldAt); });
}

std::vector<qsizetype> DesktopWarrantyPage::shown() const {
  const QString query = search_.trimmed().toLower();
  // With no filter the whole order is returned; with no list yet, `ordered_` is empty as well.
  if (!items_ || (!state_ && query.isEmpty())) return ordered_;
  const qint64 today = now_.dayNumber();
  if (!query.isEmpty() && searchStarts_.empty()) {
    // One entry more than there are items, to mark the end of the last text. Texts of 5 and 8
    // characters give starts 0, 5 and 13, so the second is the 8 characters from 5.
    searchStarts_.reserve(items_->size() + 1);
    for (const WarrantyItem& item : *items_) {
      searchStarts_.push_back(searchTexts_.size());
      searchTexts_.append(item.searchText);
    }
    searchStarts_.push_back(searchTexts_.size());
  }
  const QStringView texts(searchTexts_);
  std::vector<qsizetype> kept;
  for (const qsizetype at : ordered_) {
    if (state_ && (*items_)[size_t(at)].stateOn(today) != *state_) continue;
    if (!query.isEmpty()) {
      // Only the item's own stretch is searched, otherwise a query could match across the join of
      // two neighbours. The comparison is case-sensitive and the query is in lower case, so
      // `searchText` must be too.
      const qsizetype from = searchStarts_[size_t(at)];
      if (!texts.sliced(from, searchStarts_[size_t(at) + 1] - from).contains(query)) continue;
    }
    kept.push_back(at);
  }
  return kept;
}

void DesktopWarrantyPage::showRows() {
  // A state, order or search set before the first refresh is kept in its field and takes effect
  // then.
  if (!items_) return;
  // The time goes in first, because the reset in showRows() makes the view read the rows again.
  rows_->setNow(now_);
  rows_->showRows(*items_, shown());
  view_->setFiltered(state_.has_value() || !search_.trimmed().isEmpty());
}

void DesktopWarrantyPage::showChips() {
  using namespace ui;
  auto* row = new QWidget;
  auto* flow = new FlowLayout(row);
  flow->setContentsMargins({});
  flow->setGap(8);
  for (const std::optional<WarrantyState> state :
       {std::optional<WarrantyState>(), std::optional(WarrantyState::active),
        std::optional(WarrantyState::expiringSoon), std::optional(WarrantyState::expired)}) {
    // A chip that was pressed is made again with the others, so not from inside its press.
    flow->addWidget(Chip::choice(stateLabel(state), state_ == state, [this, state](bool) {
                      // The page is the timer's context, so a press still waiting is dropped if
                      // the page is destroyed. The chip's own on or off is ignored: pressing the
                      // chosen chip again keeps it chosen.
                      QTimer::singleShot(0, this, [this, state] { setState(state); });
                    }).build());
  }
  chips_->setPart(row);
}

void DesktopWarrantyPage::setState(std::optional<WarrantyState> state) {
  state_ = state;
  // Which chip is marked is fixed when the chips are made, so a new state needs a new row of them.
  showChips();
  showRows();
}

void DesktopWarrantyPage::setSort(std::optional<ListSort> sort) {
  sort_ = sort;
  putInOrder();
  showRows();
}

void DesktopWarrantyPage::setSearch(const QString& text) {
  search_ = text;
  showRows();
}

QString DesktopWarrantyPage::reminderText(const WarrantyItem& item, DateTime now) const {
  const MessageTemplates templates(sources_.dovra, sources_.sync, sources_.shopId);
  return warrantyReminder(templates, item.customer, sources_.shopName(), item.item, item.expiresAt(),
                          item.daysLeft(now));
}

void DesktopWarrantyPage::remind(int row) {
  // `row` must be a row of the model as it now stands; rowAt() throws when it is out of range.
  const WarrantyItem& item = rows_->rowAt(row);
  // The normalised number serves only as a test; the phone is passed on as it was stored.
  if (!WhatsApp::normalise(item.customerPhone)) {
    sources_.prompts.info("Remind on WhatsApp"_tr, "noPhoneForReminder"_tr);
    return;
  }
  // Using `now_` keeps the days in the message equal to those on the row's pill.
  if (!sources_.sendWhatsApp(item.customerPhone, reminderText(item, now_))) {
    sources_.prompts.error("Remind on WhatsApp"_tr, "whatsappFailed"_tr);
  }
}

void DesktopWarrantyPage::print() {
  // Filtered afresh with the page's current state, search and order. A result that is not empty
  // also proves that `items_` is set, which the loop below relies on.
  const std::vector<qsizetype> items = shown();
  if (items.empty()) {
    sources_.prompts.info("Nothing to print"_tr, "No warranties match."_tr);
    return;
  }
  // With Expired chosen and "cover" searched, the English line reads: Expired | Search: "cover" |
  // Sorted: Ending soonest first.
  QStringList subtitle{stateLabel(state_)};
  if (!search_.trimmed().isEmpty()) subtitle << QString("Search"_tr) + u": \""_s + search_.trimmed() + u'"';
  subtitle << "Sorted: @how"_tr.trParams({{"how", sort_ ? sort_->label().tr() : QString("Ending soonest first"_tr)}});
  documents::ListPdfContent content{.columns = {{.label = "Item"_tr, .flex = 2.6},
                                                {.label = "Customer"_tr, .flex = 2.2},
                                                {.label = "Sold"_tr, .flex = 1.2},
                                                {.label = "Ends"_tr, .flex = 1.2},
                                                {.label = "Status"_tr, .flex = 1.2}},
                                    .subtitle = subtitle.join(u"  |  "_s),
                                    .summary = {{"Warranties"_tr, QString::number(items.size())}},
                                    .title = "Warranty"_tr,
                                    .fileTitle = u"Warranty"_s};
  const DateTime now = Clock::now();
  for (const qsizetype at : items) {
    const WarrantyItem& item = (*items_)[size_t(at)];
    const QString imei = orEmpty(item.imei);
    const QString customer = item.customer.trimmed();
    // The cells follow the order of the five columns above. The status is the state's name, not
    // the days left.
    content.rows.push_back({imei.isEmpty() ? item.item : item.item + u" ("_s + imei + u')',
                            customer.isEmpty() ? u"-"_s : customer, DateFormatter::toDisplay(item.soldAt),
                            DateFormatter::toDisplay(item.expiresAt()), stateLabel(item.stateAt(now))});
  }
  documents::openListPdf(sources_.openDocument, std::move(content));
}

}  // namespace kelvaro
