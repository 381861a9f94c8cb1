/*
 * Lists the stock transfers between the shop's branches and holds the form that sends new ones.
 * refresh() fills the page from the stock book and the branch in use, and it runs at construction,
 * on each show, after a send, receive or cancel, and when one of the watched boxes changes. The
 * form works on lines_: pick() adds an entry from the picker, changeUnits() adjusts it,
 * refreshLines() redraws the list, and send() hands the lines to the stock book. Both the picker
 * and the list identify an item by a prefixed key. Controls that get rebuilt by their own press
 * put the rebuild off to the next turn of the event loop.
 */
#include "desktop/products/branch_transfers_page.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <QtMath>
#include <algorithm>

#include "core/branches/branches.h"
#include "core/format/date_formatter.h"
#include "core/interaction/user_prompts.h"
#include "core/services/dovra_service.h"
#include "l10n/app_trans.h"
#include "modules/branches/phone_location.h"
#include "modules/khata/khata_session.h"
#include "platform/stable_sort.h"
#include "ui/kit/button.h"
#include "ui/kit/card.h"
#include "ui/kit/chip.h"
#include "ui/kit/dropdown.h"
#include "ui/kit/empty_state.h"
#include "ui/kit/field.h"
#include "ui/kit/kpi_strip.h"
#include "ui/kit/layout.h"
#include "ui/kit/page_scaffold.h"
#include "ui/kit/pill.h"
#include "ui/kit/refresh_on_changes.h"
#include "ui/kit/responsive_row.h"
#include "ui/kit/table.h"
#include "ui/kit/text.h"
#include "ui/theme/theme.h"

namespace kelvaro {

using namespace Qt::StringLiterals;
using namespace ui;

namespace {

// Stands in for a branch whose id is not found and for a phone without an IMEI.
const QString dash = u"—"_s;
// The transfers' table scrolls sideways below this width; the form stands beside it only while it keeps it.
constexpr int tableWidth = 660;
constexpr int formWidth = 340;

// The status column is as wide as the widest of its pills in the language shown.
int statusWidth() {
  // Measures the same three labels that TransferRows::data() gives for the status, so a label
  // changed there has to change here too.
  qreal widest = 0;
  for (const QString& label : {"On the road"_tr.tr(), "Received"_tr.tr(), "Cancelled"_tr.tr()})
    widest = std::max(widest, ui::pillWidth(label));
  // Rounded up, since a column has whole pixels: a widest pill of 71.2 needs 72, and 71 would cut
  // it.
  return qCeil(widest);
}
// Keeps product and phone ids apart in one key space, so a product and a phone with the same
// client id stay two entries. Both prefixes must stay two characters long, because pick() cuts
// exactly two off to get the id back.
const QString productKey = u"p:"_s;
const QString phoneKey = u"h:"_s;

namespace item_kind {
// These values are only compared with itemKind_; the chips take their visible labels from the
// translations.
const QString all = u"all"_s;
const QString phones = u"phones"_s;
const QString accessories = u"accessories"_s;
}  // namespace item_kind

// Serves as the title in the picker and, in lower case, as the key by which phones are sorted and
// searched.
QString phoneTitle(const PhoneRecord& phone) {
  return phone.brand + u' ' + phone.model;
}

// "Main → Saddar"; in Urdu the line reads from the right, so the first branch stands at the right and the arrow
// points left, whatever script the names are in.
QString routeText(const QString& from, const QString& to) {
  // The translated layout direction decides, not the script of the names, so two Latin names still
  // read from the right in a right-to-left layout.
  if (!QGuiApplication::isRightToLeft()) return from + u" → "_s + to;
  // U+200F is an invisible character with a strong right-to-left direction. Without it an arrow
  // between two Latin names would take their left-to-right direction, and the first branch would
  // land at the left with the arrow pointing back at it.
  const QChar rtlMark(0x200F);
  return rtlMark + from + rtlMark + u" ← "_s + rtlMark + to;
}

// A phone goes on the road named with its IMEI after a " · "; the list shows the name alone, which is what there is
// room for beside the branches, and the whole under the pointer.
QString shownName(const StockTransfer& transfer) {
  // The last separator is taken, so a model name that holds " · " itself stays whole: "A · B ·
  // 123" becomes "A · B". A result of -1 (no separator) or 0 (nothing before it) fails the test
  // below, and the full name is shown.
  const qsizetype imei = transfer.productName.lastIndexOf(u" · "_s);
  return transfer.isPhone() && imei > 0 ? transfer.productName.left(imei) : transfer.productName;
}

// An icon button of a list line, named for assistive tools by its tooltip.
ui::PushButton* iconButton(Icon icon, const QString& tooltip, QColor colour, std::function<void()> onPress,
                           bool enabled = true) {
  auto* button = ui::Button{.icon = icon,
                            .onPress = std::move(onPress),
                            .type = ui::ButtonType::text,
                            .text = colour,
                            .height = 32,
                            .enabled = enabled}
                     .build();
  button->setToolTip(tooltip);
  // The button has no label, so without this name a screen reader would have nothing to read out.
  button->setAccessibleName(tooltip);
  return button;
}

}  // namespace

// Answers by column and role; a role that a column does not handle breaks out of the switch and
// ends at the empty value at the bottom. The case order follows the columns given to the table in
// the constructor, so a column moved there must move here too.
QVariant TransferRows::data(const QModelIndex& index, int role) const {
  // Checked first because transferAt() is then called with the row unchecked.
  if (!holds(index)) return {};
  const StockTransfer& transfer = transferAt(index.row());
  switch (index.column()) {
    case Column::number:
      if (role == Qt::DisplayRole) return transfer.number;
      break;
    case Column::item:
      if (role == Qt::DisplayRole) return shownName(transfer);
      if (role == Qt::ToolTipRole) return transfer.productName;
      break;
    case Column::quantity:
      if (role == Qt::DisplayRole) return QString::number(transfer.quantity);
      // The number itself is the sort key, since as text "10" would come before "9".
      if (role == ui::TableRole::sortKey) return transfer.quantity;
      break;
    case Column::route:
      if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return routeText(nameOf_(transfer.fromBranch), nameOf_(transfer.toBranch));
      break;
    case Column::date:
      if (role == Qt::DisplayRole) return DateFormatter::toDisplay(transfer.sentAt);
      // Sorts by the moment of sending, so transfers of the same day keep their order in time,
      // which the displayed day alone could not give.
      if (role == ui::TableRole::sortKey) return transfer.sentAt.millisecondsSinceEpoch();
      break;
    case Column::status:
      if (role == Qt::DisplayRole) {
        if (transfer.status == transfer_status::received) return QString("Received"_tr);
        if (transfer.status == transfer_status::cancelled) return QString("Cancelled"_tr);
        // Any status other than received or cancelled reads as on the road, and the tone below
        // falls back the same way, so label and colour agree.
        return QString("On the road"_tr);
      }
      if (role == ui::TableRole::pillTone) {
        if (transfer.status == transfer_status::received) return static_cast<int>(ui::PillTone::success);
        if (transfer.status == transfer_status::cancelled) return static_cast<int>(ui::PillTone::neutral);
        return static_cast<int>(ui::PillTone::warning);
      }
      break;
    default:
      break;
  }
  return {};
}

// Only the title column has content: its two-line cell takes the title as display text and the
// detail as second line. The other column holds just the row actions.
QVariant StockPickRows::data(const QModelIndex& index, int role) const {
  if (!holds(index) || index.column() != Column::title) return {};
  const StockPickEntry& entry = entryAt(index.row());
  if (role == Qt::DisplayRole) return entry.title;
  if (role == ui::TableRole::secondLine) return entry.detail;
  return {};
}

// Builds the fixed widgets once and leaves a PartHolder wherever the content depends on data;
// refresh() fills those at the end. The services are kept by reference and used by callbacks long
// after this returns, so they must outlive the page.
BranchTransfersScreen::BranchTransfersScreen(StockBook& stock, DovraService& dovra, UserPrompts& prompts,
                                             QWidget* parent)
    : QWidget(parent),
      stock_(stock),
      dovra_(dovra),
      prompts_(prompts),
      transfers_([this](const QString& id) { return branchName(id); }),
      itemKind_(item_kind::all) {
  using namespace ui;
  // Takes the place of everything else while branches are not enabled; refresh() shows either this
  // card or branched_, never both.
  oneBranch_ = Card{Text{.text = "This shop has one branch. Add another branch from the branch switcher first."_tr,
                         .colour = colour::slate}}
                   .build();

  chips_ = new PartHolder;

  table_ =
      TableCard{
          // The number, day, status and actions whole; the item and the branches share the rest, each over two
          // lines where one is too short, so that an item's name and both branches are read whole in the room of
          // a window 1024 wide.
          .columns = {{.title = "TRANSFER"_tr, .width = 74},
                      {.title = "ITEM"_tr, .flex = 2, .kind = CellKind::wrapped},
                      {.title = "QTY"_tr, .width = 36, .kind = CellKind::amount},
                      {.title = "FROM → TO"_tr, .flex = 1, .kind = CellKind::wrapped},
                      {.title = "DATE"_tr, .width = TableView::dayWidth()},
                      {.title = "STATUS"_tr, .width = statusWidth(), .kind = CellKind::pill},
                      {.title = "ACTION"_tr,
                       .width = TableView::actionsWidth(2),
                       .kind = CellKind::actions,
                       .sortable = false}},
          .model = &transfers_,
          .minimumWidth = tableWidth,
          .rowActions = {{.icon = Icon::check,
                          .tooltip = "Receive"_tr,
                          .colour = colour::primary,
                          .run = [this](int row) { receive(row); },
                          .shownFor = [this](int row) { return mayReceive(row); }},
                         {.icon = Icon::close,
                          .tooltip = "Cancel"_tr,
                          .colour = colour::error,
                          .run = [this](int row) { cancel(row); },
                          .shownFor =
                              [this](int row) { return transfers_.transferAt(row).status == transfer_status::sent; }}},
          .emptyState = EmptyState{.icon = Icon::shipping,
                                   .title = "No transfers yet."_tr,
                                   .message = "Send stock with the form on the right."_tr}
                            .build(),
      }
          .build();

  // The picker and the transfer list keep their fields, so typing and the note survive every refresh.
  auto* search = SearchField{
      .hint = "Search name, brand or IMEI"_tr,
      .onChange =
          [this](const QString& text) {
            search_ = text;
            refreshPicker();
          },
      .onClear =
          [this] {
            search_.clear();
            refreshPicker();
          }}.build();
  picker_ = new TableView({{.title = "ITEM"_tr, .flex = 1, .kind = CellKind::twoLines, .sortable = false},
                           {.width = 40, .kind = CellKind::actions, .sortable = false}});
  // The picker reads its rows from picks_, which refreshPicker() replaces as a whole; the view
  // itself stays, so it needs no new wiring.
  picker_->setModel(&picks_);
  // The two actions have opposite conditions, so each row shows exactly one: the plus while the
  // item is not listed, the tick once it is. The tick is only a sign and does nothing when
  // pressed.
  picker_->setRowActions({{.icon = Icon::add,
                           .tooltip = "Add to transfer list"_tr,
                           .colour = colour::primary,
                           .run = [this](int row) { pick(row); },
                           .shownFor = [this](int row) { return !isListed(picks_.entryAt(row).key); }},
                          {.icon = Icon::checkCircle,
                           .tooltip = "On the transfer list"_tr,
                           .colour = colour::success,
                           .run = [](int) {},
                           .shownFor = [this](int row) { return isListed(picks_.entryAt(row).key); }}});
  // Activating a row works even on an item already listed, where the plus is hidden; pick() itself
  // turns that away.
  picker_->onActivate([this](int row) { pick(row); });
  pickerScroll_ = new QScrollArea;
  auto* pickerScroll = pickerScroll_;
  pickerScroll->setFrameShape(QFrame::NoFrame);
  pickerScroll->setWidgetResizable(true);
  pickerScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  pickerScroll->setWidget(picker_);
  pickerEmpty_ = Text{.text = "Nothing here to send."_tr, .colour = colour::slate}.build();
  auto* pickerTitle = Text{.size = 15, .weight = Weight::semiBold}.build();
  // refresh() finds this label by its object name and uses the result unchecked, so the name must
  // stay the same in both places. The same holds for "fromLine", and for "listTitle" in
  // refreshLines().
  pickerTitle->setObjectName(u"pickerTitle"_s);
  kinds_ = new PartHolder;
  pickerCard_ = Card{Column{pickerTitle, kinds_, search, pickerScroll, pickerEmpty_}.gap(10), 16}.build();

  auto* note = TextField{.label = "Note (optional)"_tr}.build();
  // The field is built as a composite widget; the line edit inside is kept because send() reads
  // and clears its text directly.
  note_ = note->findChild<QLineEdit*>();
  send_ = Button{.label = "Send"_tr, .icon = Icon::shipping, .onPress = [this] { send(); }, .fullWidth = true}.build();
  auto* listTitle = Text{.size = 15, .weight = Weight::semiBold}.build();
  listTitle->setObjectName(u"listTitle"_s);
  auto* from = Text{.weight = Weight::semiBold}.build();
  from->setObjectName(u"fromLine"_s);
  destinationField_ = new PartHolder;
  linesHolder_ = new PartHolder;
  auto* listCard =
      Card{Column{listTitle, linesHolder_, Space{4}, from, destinationField_, note, send_}.gap(10), 16}.build();
  listCard->setObjectName(u"transferList"_s);

  auto* sideColumn = new QWidget;
  auto* sideLayout = new QVBoxLayout(sideColumn);
  sideLayout->setContentsMargins({});
  sideLayout->setSpacing(metric::sectionGap);
  side_ = sideLayout;
  auto* pickFirst =
      SectionCard{.title = "Send stock"_tr,
                  .content = Text{.text = "Pick the branch to send from, using the branch switcher, first."_tr,
                                  .colour = colour::slate}}
          .build();
  pickFirst->setObjectName(u"pickFirst"_s);
  // The order of these three matters: refresh() reaches the first and the third by their position
  // in the layout, 0 and 2. A widget put in between would make it show and hide the wrong card.
  sideLayout->addWidget(pickFirst);
  sideLayout->addWidget(pickerCard_);
  sideLayout->addWidget(listCard);

  scope_ = new PartHolder;
  figures_ = new PartHolder;
  branched_ = Column{figures_, TwoCol{.main = {scope_, chips_, table_},
                                      .side = {sideColumn},
                                      .sideWidth = formWidth,
                                      .breakpoint = tableWidth + metric::sectionGap + formWidth}}
                  .gap(metric::sectionGap)
                  .build();

  PageScaffold{.title = "navBranchTransfers"_tr,
               .subtitle = "Move stock between branches"_tr,
               .icon = Icon::shipping,
               .children = {oneBranch_, branched_},
               .maxWidth = 900}
      .attachTo(this, true);

  // A send, a sync or a branch switch may change what the page shows: one refresh for each burst of changes.
  new ui::RefreshOnChanges(
      *this,
      {&dovra_.box(boxes::stockTransfers), &dovra_.box(boxes::stockMovements), &dovra_.box(boxes::products),
       &dovra_.box(boxes::phones), &dovra_.box(boxes::shopExtras), &dovra_.box(boxes::settings)},
      [this] { refresh(); });
  refresh();
}

BranchTransfersScreen::~BranchTransfersScreen() = default;

// Qt also sends this event when the window system shows the window again, for example after it was
// minimised, so refresh() must stay harmless to repeat.
void BranchTransfersScreen::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  refresh();
}

QString BranchTransfersScreen::branchName(const QString& id) const {
  // An empty id means the main branch, so a transfer stored without a branch still gets a name.
  const QString wanted = id.isEmpty() ? branch_id::main : id;
  for (const Branch& branch : Branches::all(dovra_)) {
    if (branch.id == wanted) return branch.name;
  }
  // Reached when no branch has the id; the route then reads like "Main → —".
  return dash;
}

// Keys are unique in lines_ because pick() asks here before adding, so finding or erasing by key
// touches one line at most.
bool BranchTransfersScreen::isListed(const QString& key) const {
  return std::ranges::any_of(lines_, [&](const Line& line) { return line.key == key; });
}

// Draws the page from the stored data without touching lines_, the note or the search text, so an
// unfinished transfer list survives a change arriving in the middle of it.
void BranchTransfersScreen::refresh() {
  const bool branched = Branches::isEnabled(dovra_);
  oneBranch_->setVisible(!branched);
  branched_->setVisible(branched);
  // The remaining parts are hidden in this state and are left as they were.
  if (!branched) return;

  const std::optional<Branch> current = Branches::current(dovra_);
  // Without a current branch no branch is passed on, and the list covers the whole shop.
  auto all = stock_.transfersFor(current ? OptionalText(current->id) : std::nullopt, sessionShopId());
  // With no status chosen nothing is erased. The figure cards read the transfers again for
  // themselves, so a chip narrows the table but leaves the counts alone.
  std::erase_if(all, [this](const auto& transfer) { return statusFilter_ && transfer->status != *statusFilter_; });
  figures_->setPart(figures());
  transfers_.showRows(std::move(all));

  chips_->setPart(statusChips());
  scope_->setPart(ui::Text{.text = current ? "Showing only"_tr + u' ' + current->name : "Showing every branch"_tr,
                           .colour = colour::slate}
                      .build());

  // Sending needs a branch to send from: without one only the hint card at position 0 shows, with
  // one the picker and the transfer list replace it.
  side_->itemAt(0)->widget()->setVisible(!current);
  pickerCard_->setVisible(current.has_value());
  side_->itemAt(2)->widget()->setVisible(current.has_value());
  if (current) {
    findChild<QLabel*>(u"pickerTitle"_s)->setText("In stock at"_tr + u' ' + current->name);
    findChild<QLabel*>(u"fromLine"_s)->setText("From"_tr + u": "_s + current->name);
    refreshPicker();
    refreshLines();
  }
}

// Counts over the transfers of the current branch, or of the whole shop, whatever status chip is
// chosen. Two transfers on the road with 5 and 3 units and one cancelled give "On the road" 2 with
// the hint of 8 units; the cancelled one enters neither count.
QWidget* BranchTransfersScreen::figures() const {
  const std::optional<Branch> current = Branches::current(dovra_);
  const auto all = stock_.transfersFor(current ? OptionalText(current->id) : std::nullopt, sessionShopId());
  qint64 onTheRoad = 0;
  qint64 unitsOnTheRoad = 0;
  qint64 received = 0;
  for (const auto& transfer : all) {
    if (transfer->status == transfer_status::sent) {
      ++onTheRoad;
      unitsOnTheRoad += transfer->quantity;
    } else if (transfer->status == transfer_status::received) {
      ++received;
    }
  }
  return ui::KpiStrip{
      {
          {.label = "On the road"_tr,
           .value = QString::number(onTheRoad),
           .icon = Icon::shipping,
           .colour = QColor(colour::warning),
           .hint = QString::number(unitsOnTheRoad) + u' ' + "units"_tr},
          {.label = "Received"_tr,
           .value = QString::number(received),
           .icon = Icon::checkCircle,
           .colour = QColor(colour::success)},
          {.label = "Branches"_tr, .value = QString::number(Branches::all(dovra_).size()), .icon = Icon::store},
      }}
      .build();
}

QWidget* BranchTransfersScreen::statusChips() {
  // An empty status stands for "All". It equals an empty statusFilter_, which is how that chip
  // shows as chosen at first.
  const std::vector<std::pair<QString, OptionalText>> choices{{"All"_tr, std::nullopt},
                                                              {"On the road"_tr, transfer_status::sent},
                                                              {"Received"_tr, transfer_status::received},
                                                              {"Cancelled"_tr, transfer_status::cancelled}};
  auto* flow = new QWidget;
  auto* layout = new ui::FlowLayout(flow);
  layout->setContentsMargins({});
  layout->setGap(8);
  for (const auto& [label, status] : choices) {
    layout->addWidget(ui::Chip::choice(label, statusFilter_ == status, [this, status](bool) {
                        // The lambda holds its own copy of the status, since the list of choices
                        // is gone by the time a chip is pressed.
                        statusFilter_ = status;
                        // The chip that was pressed is made again with the others, so not from inside its press.
                        QTimer::singleShot(0, this, [this] { refresh(); });
                      }).build());
  }
  return flow;
}

// Collects what can be sent from the current branch, then narrows it by search text and kind. It
// runs on every keystroke and leaves the search field alone, so the cursor stays where it is.
void BranchTransfersScreen::refreshPicker() {
  // Both sides of the comparison are in lower case, so "IPHONE " with its trailing space still
  // finds "iPhone". Blank text gives an empty needle, which lets everything through.
  const QString needle = search_.trimmed().toLower();
  const QString shopId = sessionShopId();
  std::vector<StockPickEntry> accessories;
  for (const StockLevel& level : stock_.levels(shopId)) {
    // An item with nothing in stock, or a count below zero, has nothing to send.
    if (level.quantity <= 0) continue;
    const Product& product = *level.product;
    const QString haystack =
        (product.name + u' ' + product.barcode.value_or(QString()) + u' ' + product.sku.value_or(QString())).toLower();
    QString detail = QString::number(level.quantity) + u' ' + "in stock"_tr;
    if (product.brand && !product.brand->isEmpty()) detail += u" · "_s + *product.brand;
    if (needle.isEmpty() || haystack.contains(needle))
      accessories.push_back({.key = productKey + product.clientId, .title = product.name, .detail = detail});
  }

  const std::optional<Branch> current = Branches::current(dovra_);
  const auto locations = PhoneLocation::map(dovra_, shopId);
  // Sorted by a key made once per phone, not once per comparison.
  std::vector<std::pair<QString, std::shared_ptr<const PhoneRecord>>> inStock;
  for (const auto& phone : dovra_.box(boxes::phones).records()) {
    // Deleted and sold phones are left out. An empty shop id lets the phones of every shop pass
    // instead of none.
    if (phone->isDeleted || phone->sellDate || (!shopId.isEmpty() && phone->shopId != shopId)) continue;
    if (current && !PhoneLocation::isAt(locations, *phone, current->id)) continue;
    inStock.emplace_back(phoneTitle(*phone).toLower(), phone);
  }
  // A stable sort keeps phones with the same title in the order of the box, so they do not change
  // places between two refreshes.
  stableSort(inStock, [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<StockPickEntry> phones;
  for (const auto& [title, phone] : inStock) {
    // The title here is the lower-case sort key, so only the IMEI still has to be lowered. The
    // search is applied after the phones are gathered, which leaves inStock as the full count for
    // the chip.
    if (!needle.isEmpty() && !(title + u' ' + phone->imei.toLower()).contains(needle)) continue;
    QString detail = "IMEI"_tr + u' ' + (phone->imei.isEmpty() ? dash : phone->imei);
    if (phone->storage && !phone->storage->isEmpty()) detail += u" · "_s + *phone->storage;
    phones.push_back(
        {.key = phoneKey + phone->clientId, .title = phoneTitle(*phone), .detail = detail, .isPhone = true});
  }

  // Counted apart from the filtered list above, so the number on the chip stays the same while the
  // user types.
  const qint64 accessoryCount =
      std::ranges::count_if(stock_.levels(shopId), [](const auto& l) { return l.quantity > 0; });
  const auto kindChip = [this](const QString& label, const QString& kind) {
    return ui::Chip::choice(label, itemKind_ == kind, [this, kind](bool) {
      itemKind_ = kind;
      // setPart() below replaces the chips, so the rebuild waits until the pressed chip has
      // finished its own handler.
      QTimer::singleShot(0, this, [this] { refreshPicker(); });
    });
  };
  kinds_->setPart(
      ui::Flow{kindChip("All"_tr, item_kind::all),
               kindChip("Phones"_tr + u" ("_s + QString::number(inStock.size()) + u')', item_kind::phones),
               kindChip("Accessories"_tr + u" ("_s + QString::number(accessoryCount) + u')', item_kind::accessories)}
          .gap(8)
          .build());

  std::vector<StockPickEntry> shown;
  // Each kind is left out only when the other one is chosen, so "All" passes both tests and lists
  // the accessories first, then the phones.
  if (itemKind_ != item_kind::phones) shown = std::move(accessories);
  if (itemKind_ != item_kind::accessories) std::ranges::move(phones, std::back_inserter(shown));
  pickerEmpty_->setVisible(shown.empty());
  pickerScroll_->setVisible(!shown.empty());
  // The rows go in before the height is set, because the size hint read next depends on them: rows
  // 120 high give 120, rows 900 high give 380.
  picks_.showRows(std::move(shown));
  // As tall as its rows up to 380 px, then it scrolls.
  pickerScroll_->setFixedHeight(qMin(380, picker_->sizeHint().height()));
}

void BranchTransfersScreen::pick(int row) {
  // A copy, because the entry belongs to the model, whose rows are replaced at each refresh of the
  // picker.
  const StockPickEntry entry = picks_.entryAt(row);
  if (isListed(entry.key)) return;
  // Cuts the two-character prefix off: "p:42" gives the id "42".
  const QString id = entry.key.mid(2);
  Line line{.key = entry.key, .title = entry.title};
  if (entry.isPhone) {
    line.line.phoneId = id;
    // If the phone is no longer in the box the IMEI stays empty, and the line shows a dash for it.
    if (const auto phone = dovra_.box(boxes::phones).get(id)) line.imei = phone->imei;
  } else {
    line.line.productId = id;
  }
  lines_.push_back(std::move(line));
  refreshLines();
  // The picker's rows have not changed, only the answer of isListed(), so a repaint is enough to
  // turn the plus into a tick.
  picker_->update();
}

void BranchTransfersScreen::changeUnits(const QString& key, int step) {
  const auto found = std::ranges::find(lines_, key, &Line::key);
  // The press arrives through a timer, so the line may have been removed meanwhile. A phone is a
  // single piece and has no units to change.
  if (found == lines_.end() || found->line.isPhone()) return;
  TransferLine& line = found->line;
  if (step < 0) {
    // Stops at 1; a line leaves the list through its remove button, not by counting down to zero.
    if (line.quantity > 1) --line.quantity;
  } else {
    // Asked anew at each press, as the stock may have changed since the item was picked. With 3
    // here and 3 on the line, one more is refused with "Only 3 here, so 4 cannot be sent".
    const qint64 here = stock_.stockOf(line.productId);
    if (line.quantity >= here) {
      prompts_.error("Error"_tr,
                     "Only @v1 here, so @v2 cannot be sent."_tr.trParams({{"v1", here}, {"v2", line.quantity + 1}}));
      return;
    }
    ++line.quantity;
  }
  refreshLines();
}

void BranchTransfersScreen::chooseDestination(const QString& branchId) {
  destination_ = branchId;
  refreshLines();
}

// Builds one line of the transfer list: a phone gets its IMEI and a remove button, an accessory
// also gets the buttons for its units. The callbacks must not hold the Line reference, as lines_
// changes under them; they carry the key and look the line up again.
QWidget* BranchTransfersScreen::lineRow(const Line& line) {
  using namespace ui;
  const bool phone = line.line.isPhone();
  auto* title = Column{Text{.text = line.title, .weight = Weight::semiBold},
                       phone ? Item(Text{.text = "IMEI"_tr + u' ' + (line.imei.isEmpty() ? dash : line.imei),
                                         .size = 12,
                                         .colour = colour::slate}
                                        .build())
                             : Item(Space{0})}
                    .gap(2)
                    .build();
  const QString key = line.key;
  // The line is erased at once, but the redraw is put off because it destroys the very button
  // being pressed.
  auto* remove = iconButton(Icon::close, "Remove"_tr, QColor(colour::error), [this, key] {
    std::erase_if(lines_, [&](const Line& l) { return l.key == key; });
    QTimer::singleShot(0, this, [this] {
      refreshLines();
      picker_->update();
    });
  });
  if (phone) return Row{title, remove}.stretch(0, 1).build();
  // The whole change is put off, since changeUnits() ends by rebuilding this row. The button is
  // disabled at one unit, matching the lower limit kept there.
  auto* less = iconButton(
      Icon::remove, "Less"_tr, QColor(colour::ink),
      [this, key] { QTimer::singleShot(0, this, [this, key] { changeUnits(key, -1); }); }, line.line.quantity > 1);
  auto* more = iconButton(Icon::add, "More"_tr, QColor(colour::ink),
                          [this, key] { QTimer::singleShot(0, this, [this, key] { changeUnits(key, +1); }); });
  return Row{title, less, Text{.text = QString::number(line.line.quantity), .weight = Weight::bold}, more, remove}
      .gap(4)
      .stretch(0, 1)
      .build();
}

// Rebuilds the list, the destination choice and the send button from lines_, so it has to be
// called after every change to them.
void BranchTransfersScreen::refreshLines() {
  linesHolder_->clearParts();
  findChild<QLabel*>(u"listTitle"_s)->setText("Transfer list"_tr + u" ("_s + QString::number(lines_.size()) + u')');
  if (lines_.empty()) {
    linesHolder_->addPart(
        ui::Text{.text = "Pick items from the list to add them here."_tr, .colour = colour::slate}.build());
  }
  qint64 units = 0;
  for (const Line& line : lines_) {
    linesHolder_->addPart(lineRow(line));
    units += line.line.quantity;
  }

  const OptionalText current = Branches::currentId(dovra_);
  std::vector<ui::DropdownEntry> choices;
  bool destinationOffered = false;
  for (const Branch& branch : Branches::all(dovra_)) {
    // The sending branch is not offered as its own destination.
    if (current && branch.id == *current) continue;
    choices.push_back({.label = branch.name, .value = branch.id});
    // Tells whether the earlier choice can still be offered. If the user switches to the branch
    // that was the destination, the drop-down shows no choice, yet destination_ keeps it, so it
    // appears again after switching back.
    destinationOffered = destinationOffered || branch.id == destination_;
  }
  destinationField_->setPart(ui::Dropdown{
      .label = "To branch"_tr,
      .entries = std::move(choices),
      .current = destinationOffered ? QVariant(*destination_) : QVariant(),
      .onChange = [this](const QVariant& value) {
        // An invalid value leaves the earlier destination as it is. Nothing needs redrawing, as
        // the drop-down already shows the new choice.
        if (value.isValid()) destination_ = value.toString();
      }}.build());

  if (lines_.empty()) {
    send_->setText("Send"_tr);
  } else {
    send_->setText("Send"_tr + u' ' + QString::number(lines_.size()) + u' ' +
                   (lines_.size() == 1 ? "item"_tr : "items"_tr) + u" ("_s + QString::number(units) + u')');
  }
  send_->setEnabled(!lines_.empty());
  // Taken from busy_, so a refresh that lands during a send does not make the button look ready
  // again.
  send_->setLoading(busy_);
}

// Sends all lines in a single call to the stock book. After a refusal the lines, the note and the
// destination stay, so the user can correct them and press again.
void BranchTransfersScreen::send() {
  // busy_ keeps a second press from sending the same lines twice while the first is still running.
  if (busy_ || lines_.empty()) return;
  const OptionalText current = Branches::currentId(dovra_);
  bool offered = false;
  for (const Branch& branch : Branches::all(dovra_))
    offered = offered || (branch.id == destination_ && branch.id != current);
  // Checked here again because destination_ can outlast its place in the drop-down: it may name
  // the branch now in use or one that no longer exists.
  if (!destination_ || !offered) {
    prompts_.error("Error"_tr, "Choose the branch to send to"_tr);
    return;
  }
  busy_ = true;
  send_->setLoading(true);
  std::vector<TransferLine> lines;
  for (const Line& line : lines_) lines.push_back(line.line);
  const QString note = note_->text().trimmed();
  Result<> sent;
  try {
    sent = stock_.sendLines(lines, *destination_, note.isEmpty() ? OptionalText() : OptionalText(note));
  } catch (const std::exception& failure) {
    // An exception becomes an ordinary refusal, so the steps below still release the button and
    // show the message.
    sent = refuse(QString::fromUtf8(failure.what()));
  }
  busy_ = false;
  send_->setLoading(false);
  if (!sent) {
    prompts_.error("Error"_tr, sent.error().message);
    return;
  }
  // Taken before the list is cleared, since the success message needs it.
  const auto count = static_cast<qint64>(lines_.size());
  lines_.clear();
  note_->clear();
  prompts_.success("Sent — now on the road"_tr, QString::number(count) + u' ' + (count == 1 ? "item"_tr : "items"_tr));
  refresh();
}

bool BranchTransfersScreen::mayReceive(int row) const {
  const StockTransfer& transfer = transfers_.transferAt(row);
  const OptionalText current = Branches::currentId(dovra_);
  // A transfer on the road is received where it arrives: one from Main to Saddar offers the action
  // while Saddar is the current branch, not while Main is. With no branch chosen, every transfer
  // on the road offers it.
  return transfer.status == transfer_status::sent && (!current || Branches::matches(transfer.toBranch, current));
}

void BranchTransfersScreen::receive(int row) {
  // A copy, because the rows may be replaced before the message below reads the name and the
  // quantity.
  const StockTransfer transfer = transfers_.transferAt(row);
  Result<> done;
  try {
    done = stock_.receive(transfer.clientId);
  } catch (const std::exception& failure) {
    done = refuse(QString::fromUtf8(failure.what()));
  }
  if (done) {
    prompts_.success("Received"_tr, transfer.productName + u" × "_s + QString::number(transfer.quantity));
  } else {
    prompts_.error("Error"_tr, done.error().message);
  }
  // Runs after a refusal too, so a row that was out of date is brought in line with the stored
  // state.
  refresh();
}

void BranchTransfersScreen::cancel(int row) {
  // Copied for the same reason as in receive(). The action is offered only while the transfer is
  // on the road.
  const StockTransfer transfer = transfers_.transferAt(row);
  Result<> done;
  try {
    done = stock_.cancelTransfer(transfer.clientId);
  } catch (const std::exception& failure) {
    done = refuse(QString::fromUtf8(failure.what()));
  }
  if (done) {
    prompts_.success("Transfer cancelled"_tr, transfer.productName);
  } else {
    prompts_.error("Error"_tr, done.error().message);
  }
  refresh();
}

QString BranchTransfersScreen::figureOf(const QString& label) const {
  return figureOn(*this, label);
}

}  // namespace kelvaro
