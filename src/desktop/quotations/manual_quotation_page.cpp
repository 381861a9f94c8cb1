/*
 * Builds the page where a price offer is written by hand, with the two sheets that pick a phone or
 * a customer for it. A sheet filters candidates taken in when it opens and keeps the chosen row
 * for the page to read on acceptance. On the page, typed items and picked phones both become
 * entries of lines_, from which the line cards and totals are drawn. Adding or removing a line
 * rebuilds the cards, while a changed quantity or price refreshes the totals alone. Saving checks
 * the lines, writes them through the quotation service, waits for the document to close and then
 * leaves the page.
 */
#include "desktop/quotations/manual_quotation_page.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>

#include "core/format/phone_specs.h"
#include "core/format/pkr_formatter.h"
#include "core/interaction/failed_writes.h"
#include "core/interaction/user_prompts.h"
#include "core/services/dovra_service.h"
#include "data/box_names.h"
#include "l10n/app_trans.h"
#include "modules/khata/khata_session.h"
#include "modules/quotation/quotation_service.h"
#include "platform/stable_sort.h"
#include "ui/kit/action_card.h"
#include "ui/kit/button.h"
#include "ui/kit/card.h"
#include "ui/kit/chip.h"
#include "ui/kit/controls.h"
#include "ui/kit/empty_state.h"
#include "ui/kit/field.h"
#include "ui/kit/layout.h"
#include "ui/kit/number_input.h"
#include "ui/kit/page_scaffold.h"
#include "ui/kit/table.h"
#include "ui/kit/text.h"
#include "ui/theme/theme.h"

namespace kelvaro {

using namespace Qt::StringLiterals;

namespace {

/// A whole number typed, trimmed; `otherwise` when empty or no number.
qint64 typedNumber(const QString& text, qint64 otherwise) {
  bool ok = false;
  // The whole text must be a number: "12a" or "1,500" gives the fallback, not 12 or 1. Callers
  // choose a fallback that suits the field, 1 for a quantity and 0 for a price.
  const qint64 number = text.trimmed().toLongLong(&ok);
  return ok ? number : otherwise;
}

/// The price a picked phone is offered at: what it sold for, else its retail price; 0 without either.
Rupees offeredPrice(const PhoneRecord& phone) {
  // The sell date decides which price is read, so a sold phone without a sell price gives 0 even
  // if it has a retail price.
  return phone.sellDate ? phone.sellPrice.value_or(0) : phone.retailPrice.value_or(0);
}

QString brandAndModel(const PhoneRecord& phone) {
  // Trimming drops the joining space when the brand or the model is empty.
  return (phone.brand + u' ' + phone.model).trimmed();
}

/// One below the other, `gap` apart.
QWidget* stacked(const std::vector<QWidget*>& parts, int gap) {
  // The host starts without a parent; the layout makes it the parent of the parts, so they live as
  // long as it does.
  auto* host = new QWidget;
  auto* layout = new QVBoxLayout(host);
  layout->setContentsMargins({});
  layout->setSpacing(gap);
  for (QWidget* part : parts) layout->addWidget(part);
  return host;
}

/// A picker's table, in a place that scrolls.
QScrollArea* scrolling(QWidget* content) {
  auto* scroll = new QScrollArea;
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidget(content);
  // The sheet's own face shows through.
  scroll->viewport()->setAutoFillBackground(false);
  // Has to follow setWidget(), which switches the content's own background filling on.
  content->setAutoFillBackground(false);
  return scroll;
}

// Both pickers use these, so the two sheets open at the same size.
constexpr qreal pickerShare = 0.85;
constexpr int pickerMinimumWidth = 480;

}  // namespace

Rupees ManualLine::unit() const {
  // The price stays text and is read anew at each call, so a rebuilt card shows it exactly as
  // typed, while an empty or half-typed price counts as 0 in the totals.
  return typedNumber(price, 0);
}

// The phone picker.

PhonePickerRows::PhonePickerRows(const Records<PhoneRecord>& phones) {
  // The three steps of this constructor depend on their order: collect, sort, then lay out the
  // search texts in the sorted order.
  candidates_.reserve(phones.size());
  for (const Shared<PhoneRecord>& phone : phones) candidates_.push_back({phone, phone->sellDate.has_value()});
  // In stock first, then sold; the newest of each first.
  stableSort(candidates_, [](const Candidate& a, const Candidate& b) {
    // When just one of the two is sold, the unsold one goes first, whatever the dates.
    if (a.sold != b.sold) return !a.sold;
    // The dereference relies on `sold` having been set from sellDate.has_value(). Sold phones
    // compare by sell date, the others by buy date; equal dates keep the order the phones came in.
    const DateTime aWhen = a.sold ? *a.phone->sellDate : a.phone->buyDate;
    const DateTime bWhen = b.sold ? *b.phone->sellDate : b.phone->buyDate;
    return aWhen > bWhen;
  });
  for (Candidate& candidate : candidates_) {
    const PhoneRecord& phone = *candidate.phone;
    // The offset is taken before the append, so it marks the first character of this phone's own
    // text. If the first phone's text has 20 characters plus the newline, it begins at 0 and the
    // second at 21. Sorting after this point would break the rule that a text ends where the next
    // candidate's begins.
    candidate.searchFrom = searchTexts_.size();
    // A newline between two phones, so that no search runs from one into the next.
    searchTexts_.append(QStringList{phone.brand, phone.model, phone.imei, orEmpty(phone.ram), orEmpty(phone.storage)}
                            .join(u' ')
                            .toLower() +
                        u'\n');
  }
  // Without this the model would start with no rows, since shown_ is filled by filter() alone.
  filter(Which::all, {});
}

void PhonePickerRows::filter(Which which, const QString& search) {
  const QString wanted = search.trimmed().toLower();
  const QStringView texts(searchTexts_);
  std::vector<size_t> shown;
  // The matching positions are gathered in a local list first, so that the model's rows change
  // only between the begin and end of the reset.
  for (size_t at = 0; at < candidates_.size(); ++at) {
    const Candidate& candidate = candidates_[at];
    // The cheap check on sold or in stock comes before the text search. With Which::all neither
    // half applies.
    if ((which == Which::stock && candidate.sold) || (which == Which::sold && !candidate.sold)) continue;
    if (!wanted.isEmpty()) {
      // The last candidate has no successor, so its text runs to the end of searchTexts_.
      const qsizetype end = at + 1 < candidates_.size() ? candidates_[at + 1].searchFrom : searchTexts_.size();
      if (!texts.sliced(candidate.searchFrom, end - candidate.searchFrom).contains(wanted)) continue;
    }
    // Positions are pushed in rising order, so the filtered rows keep the order of the sort
    // without sorting again.
    shown.push_back(at);
  }
  beginResetModel();
  shown_ = std::move(shown);
  endResetModel();
}

int PhonePickerRows::rowCount(const QModelIndex& parent) const {
  // The table is flat: a valid parent is a cell, and cells have no rows below them.
  return parent.isValid() ? 0 : int(shown_.size());
}

int PhonePickerRows::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : 2;
}

QVariant PhonePickerRows::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const PhoneRecord& phone = *rowAt(index.row());
  const bool sold = phone.sellDate.has_value();
  if (index.column() == 0) {
    if (role == Qt::DisplayRole) return brandAndModel(phone);
    if (role == ui::TableRole::secondLine) {
      QStringList memory;
      // Missing or empty parts are left out together with their separators. With RAM "8GB",
      // storage "128GB" and IMEI "123" the line reads "8GB / 128GB · IMEI 123"; without the
      // storage it reads "8GB · IMEI 123".
      for (const OptionalText& part : {phone.ram, phone.storage}) {
        if (part && !part->isEmpty()) memory.push_back(*part);
      }
      QStringList parts;
      if (!memory.isEmpty()) parts.push_back(memory.join(u" / "_s));
      if (!phone.imei.isEmpty()) parts.push_back(u"IMEI "_s + phone.imei);
      return parts.join(u" · "_s);
    }
    if (role == Qt::FontRole) {
      QFont bold;
      bold.setBold(true);
      return bold;
    }
  } else {
    if (role == Qt::DisplayRole) return sold ? QString("Sold"_tr) : QString("In stock"_tr);
    if (role == Qt::ForegroundRole) return QColor(sold ? ui::colour::hint : ui::colour::success);
    if (role == ui::TableRole::secondLine) {
      const Rupees price = offeredPrice(phone);
      // A price of 0 means none is on record, so a dash is shown instead of a zero amount.
      return price > 0 ? PkrFormatter::format(price) : u"—"_s;
    }
  }
  return {};
}

PhonePicker::PhonePicker(const Records<PhoneRecord>& phones, QWidget* parent) : BottomSheet(parent), rows_(phones) {
  using namespace ui;
  // rows_ is a member and also a child of the sheet. Members are destroyed before the QWidget base
  // deletes its children, and a destroyed QObject leaves its parent's list, so it is not deleted
  // twice.
  rows_.setParent(this);
  setWindowTitle("Stock or sold"_tr);
  setHeightShare(pickerShare);
  setMinimumWidth(pickerMinimumWidth);
  FieldBox* search =
      SearchField{.hint = "Search brand, model or IMEI"_tr, .onChange = [this](const QString&) { refresh(); }}.build();
  // refresh() reads the search text through this pointer, so it has to be set before the first
  // change of the field or press of a chip.
  search_ = qobject_cast<QLineEdit*>(search->input());
  chips_ = new PartHolder;
  // Needs chips_ from the line above. The chip marked at first is "All", which matches the filter
  // the rows were built with.
  showChips();
  TableCardView* table =
      TableCard{.columns = {{.title = {}, .flex = 3, .kind = CellKind::twoLines, .sortable = false},
                            {.title = {}, .flex = 0, .width = 130, .kind = CellKind::twoLines, .sortable = false}},
                .model = &rows_,
                .minimumWidth = 0,
                .onActivate = [this](int row) { choose(row); },
                .emptyState = EmptyState{.icon = Icon::phone, .title = "No phones found."_tr}.build()}
          .build();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(16, handleRoom, 16, 16);
  layout->setSpacing(12);
  layout->addWidget(search);
  layout->addWidget(chips_);
  layout->addWidget(scrolling(table), 1);
  focusOncePlaced(search_);
}

void PhonePicker::showChips() {
  using namespace ui;
  // A chip is told whether it is chosen when it is built, so a new choice needs a new row of
  // chips.
  auto* row = new QWidget;
  auto* flow = new FlowLayout(row);
  flow->setContentsMargins({});
  flow->setGap(8);
  using Which = PhonePickerRows::Which;
  for (const auto& [which, label] :
       {std::pair{Which::all, QString("All"_tr)}, std::pair{Which::stock, QString("In stock"_tr)},
        std::pair{Which::sold, QString("Sold"_tr)}}) {
    // The chips are made again from outside the press of one of them.
    flow->addWidget(Chip::choice(label, which_ == which, [this, which](bool) {
                      // The timer is tied to the sheet: if the sheet is destroyed before the event
                      // loop gets to it, the call is dropped.
                      QTimer::singleShot(0, this, [this, which] { setWhich(which); });
                    }).build());
  }
  chips_->setPart(row);
}

void PhonePicker::setWhich(PhonePickerRows::Which which) {
  // Stored first, because showChips() marks the chip from it and refresh() filters by it. The
  // typed search stays in force when the chip changes.
  which_ = which;
  showChips();
  refresh();
}

void PhonePicker::refresh() {
  rows_.filter(which_, search_->text());
}

void PhonePicker::choose(int row) {
  // A row number counts the rows shown under the present filter; one outside them is ignored and
  // the sheet stays open.
  if (row < 0 || row >= rows_.rowCount()) return;
  // Set before accept(), which emits the signal on which pickPhone() reads chosen().
  chosen_ = rows_.rowAt(row);
  accept();
}

// The customer picker.

CustomerPickerRows::CustomerPickerRows(std::vector<ui::PartyOption> customers) : TableRows(1) {
  candidates_.reserve(customers.size());
  for (ui::PartyOption& customer : customers) {
    // Built before the option is moved from on the next line. Name and phone are joined by a
    // space, so a search may span both: "li 03" finds "Ali" with "0300".
    QString search = (customer.name + u' ' + orEmpty(customer.phone)).toLower();
    candidates_.emplace_back(std::move(customer), std::move(search));
  }
  filter({});
}

void CustomerPickerRows::filter(const QString& search) {
  const QString wanted = search.trimmed().toLower();
  std::vector<ui::PartyOption> shown;
  // Walks the candidates in the given order, so results keep it. Unlike the phone rows, the
  // matching options are copied into the shown rows.
  for (const auto& [customer, text] : candidates_) {
    if (wanted.isEmpty() || text.contains(wanted)) shown.push_back(customer);
  }
  showRows(std::move(shown));
}

QVariant CustomerPickerRows::data(const QModelIndex& index, int role) const {
  if (!holds(index)) return {};
  const ui::PartyOption& customer = rowAt(index.row());
  if (role == Qt::DisplayRole) return customer.name;
  if (role == ui::TableRole::secondLine) return orEmpty(customer.phone);
  if (role == Qt::FontRole) {
    QFont bold;
    bold.setBold(true);
    return bold;
  }
  return {};
}

CustomerPicker::CustomerPicker(std::vector<ui::PartyOption> customers, QWidget* parent)
    : BottomSheet(parent), rows_(std::move(customers)) {
  using namespace ui;
  // Same arrangement as in PhonePicker: a member that is also a child, destroyed ahead of the
  // base.
  rows_.setParent(this);
  setWindowTitle("Existing customer"_tr);
  setHeightShare(pickerShare);
  setMinimumWidth(pickerMinimumWidth);
  FieldBox* search = SearchField{
      .hint = "Search name or phone"_tr, .onChange = [this](const QString& text) {
        rows_.filter(text);
      }}.build();
  search_ = qobject_cast<QLineEdit*>(search->input());
  TableCardView* table =
      TableCard{.columns = {{.title = {}, .flex = 1, .kind = CellKind::twoLines, .sortable = false}},
                .model = &rows_,
                .minimumWidth = 0,
                .onActivate = [this](int row) { choose(row); },
                .emptyState = EmptyState{.icon = Icon::person, .title = "No customers found."_tr}.build()}
          .build();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(16, handleRoom, 16, 16);
  layout->setSpacing(12);
  layout->addWidget(search);
  layout->addWidget(scrolling(table), 1);
  focusOncePlaced(search_);
}

void CustomerPicker::choose(int row) {
  if (row < 0 || row >= rows_.rowCount()) return;
  // The sheet keeps its own option, set before accept() so that the handler in pickCustomer()
  // finds it.
  chosen_ = rows_.rowAt(row);
  accept();
}

// The page.

ManualQuotationScreen::ManualQuotationScreen(ManualQuotationSources sources, QWidget* parent)
    : QWidget(parent), sources_(std::move(sources)) {
  using namespace ui;
  // The phone field is built before the name field because the name field is handed its line edit.
  auto* phone = TextField{.label = "Phone"_tr}.build();
  phone_ = phone->edit();
  phone_->setInputMethodHints(Qt::ImhDialableCharactersOnly);
  name_ = new PartyNameField({.label = "Customer name"_tr,
                              .hint = "Enter customer name"_tr,
                              .candidates = sources_.candidates,
                              .phone = phone_});
  dayChips_ = new PartHolder;
  // Needs dayChips_ to exist and marks the default of days_, which is 7.
  showDays();

  auto* item = TextField{.label = "Item"_tr}.build();
  item_ = item->edit();
  auto* details = TextField{.label = "Details (RAM, storage, colour…)"_tr}.build();
  details_ = details->edit();
  auto* price = TextField{.label = "Price"_tr}.build();
  price_ = price->edit();
  takeNumbers(price_, {});
  auto* qty = TextField{.label = "Qty"_tr, .text = u"1"_s}.build();
  qty_ = qty->edit();
  takeNumbers(qty_, {.digits = 6});
  typing_ = Column{item, details, Row{price, qty}.gap(10),
                   Button{.label = "Add to quotation"_tr, .icon = Icon::add, .onPress = [this] { addByHand(); }}}
                .gap(10)
                .build();
  // Matches typingOpen_, which starts false; setTypingOpen() changes the two together from here
  // on.
  typing_->setVisible(false);
  typeTile_ = ActionCard{
      .icon = Icon::edit,
      .accent = colour::success,
      .title = "Type an item"_tr,
      .hint = "Anything else"_tr,
      .onPress = [this] {
        setTypingOpen(!typingOpen_);
      }}.build();
  QWidget* notes = TextArea{.label = "Terms or notes (optional)"_tr, .minLines = 2, .maxLines = 3}.build();
  notes_ = notes->findChild<QPlainTextEdit*>();
  // count_ and sum_ have to exist before showLines() below, which ends in showTotals() and writes
  // to both.
  count_ = Text{.text = {}, .colour = colour::slate}.build();
  sum_ = Text{.text = {}, .size = 22, .weight = Weight::bold}.build();
  linesHolder_ = new PartHolder;
  showLines();

  saveButton_ =
      Button{.label = "Save and view"_tr, .icon = Icon::print, .onPress = [this] { save(); }, .height = 44}.build();
  QWidget* bottomBar = Column{Card{Row{Column{count_, sum_}.gap(2), Stretch{}, saveButton_}.gap(12), 14}}
                           .margins({metric::pagePadding, 0, metric::pagePadding, metric::pagePadding / 2})
                           .build();

  PageScaffold{
      .title = "Manual quotation"_tr,
      .subtitle = "A price offer you write yourself. It cannot become a sale."_tr,
      .icon = Icon::edit,
      .children = {FormCard{.title = "Customer"_tr,
                            .icon = Icon::person,
                            .content =
                                Column{ActionCard{.icon = Icon::person,
                                                  .accent = colour::primary,
                                                  .title = "Existing customer"_tr,
                                                  .hint = "Pick from your list"_tr,
                                                  .onPress = [this] { pickCustomer(); }},
                                       name_, phone, Column{fieldLabel("Price valid for (days)"_tr), dayChips_}.gap(8)}
                                    .gap(12)}
                       .build(),
                   FormCard{.title = "Add items"_tr,
                            .icon = Icon::add,
                            .content = Column{Row{ActionCard{.icon = Icon::phone,
                                                             .accent = colour::primary,
                                                             .title = "Stock or sold"_tr,
                                                             .hint = "Pick a phone"_tr,
                                                             .onPress = [this] { pickPhone(); }},
                                                  typeTile_}
                                                  .gap(12),
                                              typing_}
                                           .gap(12)}
                       .build(),
                   linesHolder_, FormCard{.title = "Notes"_tr, .icon = Icon::quote, .content = notes}.build()},
      .bottomBar = bottomBar}
      .attachTo(this, true, [this] { sources_.close(); });
}

qint64 ManualQuotationScreen::itemCount() const {
  qint64 count = 0;
  // Counts pieces, not lines: quantities 3 and 1 give 4, while the heading made in showLines()
  // says 2.
  for (const ManualLine& line : lines_) count += line.qty;
  return count;
}

Rupees ManualQuotationScreen::total() const {
  Rupees sum = 0;
  // A line without a readable price adds 0, so the sum shown while typing covers the priced lines
  // alone.
  for (const ManualLine& line : lines_) sum += line.total();
  return sum;
}

void ManualQuotationScreen::setDays(int days) {
  days_ = days;
  showDays();
}

void ManualQuotationScreen::showDays() {
  using namespace ui;
  auto* row = new QWidget;
  auto* flow = new FlowLayout(row);
  flow->setContentsMargins({});
  flow->setGap(8);
  // Other values can be set through setDays(): with 10 no chip is marked, yet save() still passes
  // on 10.
  for (const int days : {3, 7, 15, 30}) {
    flow->addWidget(Chip::choice(QString::number(days), days_ == days, [this, days](bool) {
                      // Put off for the same reason as in the phone picker: setDays() replaces the
                      // chip whose press is still being handled.
                      QTimer::singleShot(0, this, [this, days] { setDays(days); });
                    }).build());
  }
  dayChips_->setPart(row);
}

void ManualQuotationScreen::setTypingOpen(bool open) {
  // Closing hides the panel without clearing it, so text typed earlier is there when it is opened
  // again; addByHand() is what empties the fields.
  typingOpen_ = open;
  typing_->setVisible(open);
  if (open) item_->setFocus();
}

void ManualQuotationScreen::addByHand() {
  const QString title = item_->text().trimmed();
  // A title of spaces counts as empty. The panel stays open with everything as typed.
  if (title.isEmpty()) {
    sources_.prompts.error("Item name needed"_tr, "Type what you are quoting."_tr);
    return;
  }
  // An empty quantity becomes 1, "0" is raised to 1 and "5000" is cut to 999.
  const qint64 qty = std::clamp<qint64>(typedNumber(qty_->text(), 1), 1, 999);
  const Rupees price = typedNumber(price_->text(), 0);
  // A price of 0 or less is stored as empty text, so the card shows its hint. The line is accepted
  // without a price here; save() refuses until one is entered. imei and refId stay empty, as no
  // phone record stands behind the line.
  lines_.push_back({.title = title,
                    .detail = details_->text().trimmed(),
                    .qty = qty,
                    .fromStock = false,
                    .price = price > 0 ? QString::number(price) : QString()});
  // Runs after the line is stored, and puts the quantity back to 1 so the next item starts from
  // the same state as the first.
  item_->clear();
  details_->clear();
  price_->clear();
  qty_->setText(u"1"_s);
  setTypingOpen(false);
  showLines();
}

void ManualQuotationScreen::addPhone(const PhoneRecord& phone) {
  const Rupees price = offeredPrice(phone);
  // Takes the texts and the price as they are now; the price can then be edited on the card
  // without touching the phone's record. refId carries the phone's clientId through to the saved
  // item.
  lines_.push_back({.title = brandAndModel(phone),
                    .detail = phoneSpecLine(phone),
                    .imei = phone.imei,
                    .refId = phone.clientId,
                    .qty = 1,
                    .fromStock = true,
                    .price = price > 0 ? QString::number(price) : QString()});
  showLines();
}

void ManualQuotationScreen::removeLine(size_t line) {
  if (line >= lines_.size()) return;
  lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(line));
  // Not from inside the press of the card's own button.
  QTimer::singleShot(0, this, [this] { showLines(); });
}

void ManualQuotationScreen::stepLine(size_t line, qint64 by) {
  if (line >= lines_.size()) return;
  ManualLine& changed = lines_[line];
  if (by < 0 && changed.qty <= 1) return;
  // A larger step down stops at 1: from 3 by -5 gives 1, not -2. The limit of 999 belongs to
  // addByHand() and does not apply here.
  changed.qty = std::max<qint64>(1, changed.qty + by);
  showTotals();
}

void ManualQuotationScreen::setLinePrice(size_t line, const QString& price) {
  if (line >= lines_.size()) return;
  // Stored unread, as typed. Only the totals are refreshed, because rebuilding the cards would
  // replace the field the user is typing in.
  lines_[line].price = price;
  showTotals();
}

void ManualQuotationScreen::showLines() {
  using namespace ui;
  // These lists point into the cards about to be replaced. They are emptied first, and lineCard()
  // fills them again, so that entry n belongs to line n.
  lineTotals_.clear();
  steppers_.clear();
  QWidget* content = nullptr;
  if (lines_.empty()) {
    auto* title = Text{.text = "Nothing added yet."_tr, .weight = Weight::semiBold}.build();
    title->setAlignment(Qt::AlignCenter);
    auto* message = Text{.text = "Pick a phone or type an item above."_tr, .colour = colour::slate}.build();
    message->setAlignment(Qt::AlignCenter);
    content = Column{title, message}.gap(4).build();
  } else {
    std::vector<QWidget*> cards;
    // The order of these calls matters: lineCard() appends its total and stepper, and showTotals()
    // later finds them by line number.
    for (size_t line = 0; line < lines_.size(); ++line) cards.push_back(lineCard(line));
    content = stacked(cards, 10);
  }
  QString title = "On this quotation"_tr;
  if (!lines_.empty()) title += u" ("_s + QString::number(lines_.size()) + u')';
  linesHolder_->setPart(FormCard{.title = title, .icon = Icon::receipt, .content = content}.build());
  // The new cards have blank line totals until this call fills them.
  showTotals();
}

QWidget* ManualQuotationScreen::lineCard(size_t index) {
  using namespace ui;
  // The reference is used only while the card is built. The callbacks take the index instead,
  // since adding or removing lines can move the vector's elements.
  const ManualLine& line = lines_[index];
  QWidget* tile =
      iconLabel(line.fromStock ? Icon::phone : Icon::edit, 22, line.fromStock ? colour::primary : colour::success);
  std::vector<QWidget*> texts{Text{.text = line.title, .weight = Weight::bold, .oneLine = true}.build()};
  if (!line.detail.isEmpty())
    texts.push_back(Text{.text = line.detail, .colour = colour::slate, .oneLine = true}.build());
  if (!line.imei.isEmpty()) texts.push_back(Text{.text = u"IMEI "_s + line.imei, .colour = colour::slate}.build());
  auto* remove = Button{.label = {},
                        .icon = Icon::close,
                        .onPress = [this, index] { removeLine(index); },
                        .type = ButtonType::text,
                        .text = QColor(colour::slate)}
                     .build();
  remove->setFixedSize(32, 32);
  remove->setToolTip("Remove"_tr);
  remove->setAccessibleName("Remove"_tr);
  auto* stepper = new Stepper(line.qty, 1, std::numeric_limits<qint64>::max(), [this, index](qint64 qty) {
    // The stepper reports the new quantity, whereas stepLine() wants the change: from 3 to 5
    // passes 2. The bound is checked here because lines_[index] is read before stepLine() makes
    // its own check.
    if (index < lines_.size()) stepLine(index, qty - lines_[index].qty);
  });
  steppers_.push_back(stepper);
  auto* price = TextField{.hint = "Price"_tr, .text = line.price}.build();
  takeNumbers(price->edit(), {});
  price->setMaximumWidth(160);
  // Connected after the field got its text, so building a card does not call setLinePrice().
  QObject::connect(price->edit(), &QLineEdit::textChanged, this,
                   [this, index](const QString& text) { setLinePrice(index, text); });
  auto* lineTotal = Text{.text = {}, .weight = Weight::semiBold}.build();
  lineTotals_.push_back(lineTotal);
  return Card{Column{Row{tile, stacked(texts, 2), Stretch{}, remove}.gap(12).align(Qt::AlignTop),
                     Row{stepper, price, Stretch{}, lineTotal}.gap(12)}
                  .gap(10),
              14}
      .build();
}

void ManualQuotationScreen::showTotals() {
  // Between removeLine() and the rebuild there is one card more than there are lines, hence both
  // bounds.
  for (size_t line = 0; line < lineTotals_.size() && line < lines_.size(); ++line) {
    const ManualLine& shown = lines_[line];
    if (line < steppers_.size()) steppers_[line]->setValue(shown.qty);
    // The amount appears only when it differs from the unit price: 3 at 50000 shows 150000, while
    // a quantity of 1 or a missing price leaves it blank.
    lineTotals_[line]->setText(shown.qty > 1 && shown.unit() > 0 ? PkrFormatter::format(shown.total()) : QString());
  }
  count_->setText("@n items"_tr.trParams({{"n", itemCount()}}));
  sum_->setText(PkrFormatter::format(total()));
}

Records<PhoneRecord> ManualQuotationScreen::offeredPhones() const {
  // Other shops kept on this computer have phones in the same box: their stock is not this shop's to offer.
  const QString shop = sessionShopId();
  Records<PhoneRecord> phones;
  for (const Shared<PhoneRecord>& phone : sources_.dovra.box(boxes::phones).records()) {
    // The sell date is not looked at, so sold phones stay in the list and the picker's chips
    // separate them.
    if (!phone->isDeleted && phone->shopId == shop) phones.push_back(phone);
  }
  return phones;
}

PhonePicker* ManualQuotationScreen::pickPhone() {
  auto* picker = new PhonePicker(offeredPhones(), this);
  // The sheet deletes itself on closing, so the returned pointer must not be used after that.
  picker->setAttribute(Qt::WA_DeleteOnClose);
  QObject::connect(picker, &QDialog::accepted, this, [this, picker] {
    if (picker->chosen()) addPhone(*picker->chosen());
  });
  // open() returns at once; the choice arrives later through the accepted signal. Dismissing the
  // sheet leaves the quotation unchanged.
  picker->open();
  return picker;
}

CustomerPicker* ManualQuotationScreen::pickCustomer() {
  auto* picker = new CustomerPicker(sources_.customers(), this);
  picker->setAttribute(Qt::WA_DeleteOnClose);
  QObject::connect(picker, &QDialog::accepted, this, [this, picker] {
    if (!picker->chosen()) return;
    name_->edit()->setText(picker->chosen()->name);
    // Written even when the customer has no phone, so that the number of a customer picked earlier
    // does not stay beside the new name.
    phone_->setText(orEmpty(picker->chosen()->phone));
  });
  picker->open();
  return picker;
}

QCoro::Task<> ManualQuotationScreen::save() {
  // A call made while saving_ is set ends here without a second write.
  if (saving_) co_return;
  UserPrompts& prompts = sources_.prompts;
  // Both checks come before saving_ is set, so their early returns have no state to restore.
  if (lines_.empty()) {
    prompts.error("Nothing to quote"_tr, "Add at least one item."_tr);
    co_return;
  }
  // Empty, unreadable and zero prices all read as less than 1, and one such line holds back the
  // whole quotation.
  if (std::ranges::any_of(lines_, [](const ManualLine& line) { return line.unit() < 1; })) {
    prompts.error("Price missing"_tr, "Every item needs a price."_tr);
    co_return;
  }
  saving_ = true;
  saveButton_->setLoading(true);
  std::vector<SavedQuotationItem> items;
  items.reserve(lines_.size());
  for (const ManualLine& line : lines_) {
    // The title already joins brand and model for a picked phone, so it goes into the model and
    // the brand stays empty. Typed lines take the same path with an empty id and IMEI.
    items.push_back({.kind = quotation_item_kind::phone,
                     .id = line.refId,
                     .brand = {},
                     .model = line.title,
                     .imei = line.imei,
                     .detail = line.detail,
                     .price = line.unit(),
                     .qty = line.qty});
  }
  // A failed write keeps the screen as typed, with "Save" ready again.
  Shared<SavedQuotation> saved;
  // `saved` is set only if saveLines() returns; after a failure it is still null, which the check
  // below uses to stop before the success message.
  tellingFailure(prompts, [&] {
    saved = sources_.quotations.saveLines(items, name_->edit()->text(), phone_->text(),
                                          OptionalText(notes_->toPlainText()), days_, true);
  });
  saving_ = false;
  saveButton_->setLoading(false);
  if (!saved) co_return;
  prompts.success("Quotation saved"_tr);
  // The page can be destroyed while the document is open. The guard tells whether it still exists,
  // and `close` is copied now because sources_ would be gone with the page.
  QPointer<ManualQuotationScreen> page(this);
  const std::function<void()> close = sources_.close;
  co_await sources_.openDocument(*saved);
  // If the page has gone in the meantime, nothing is left to close.
  if (page) close();
}

}  // namespace kelvaro
