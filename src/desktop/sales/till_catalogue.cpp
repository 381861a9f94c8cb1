/*
 * Shows the till's stock as two card grids under tabs and filter pills, and turns presses into
 * calls on the PosController. refresh() takes the controller's lists, resets the row-count models,
 * notes how each card stands towards the bill, and remakes the tabs and pills only when their keys
 * differ. The grids ask for a card by row number, so lists, models and bill snapshots must always
 * be replaced together. A press changes the controller only; the page listens to its signals and
 * calls refresh() or repaintCards() in return.
 */
#include "desktop/sales/till_catalogue.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "core/access/access.h"
#include "core/access/permission_keys.h"
#include "core/format/pkr_formatter.h"
#include "l10n/app_trans.h"
#include "modules/khata/pos_controller.h"
#include "ui/kit/button.h"
#include "ui/kit/card_grid.h"
#include "ui/kit/chip.h"
#include "ui/kit/empty_state.h"
#include "ui/kit/layout.h"
#include "ui/theme/theme.h"

namespace kelvaro {

using namespace Qt::StringLiterals;
using namespace ui;

namespace {

/// The widest a card may be.
constexpr int tileWidth = 190;
constexpr int tileGap = 10;
// The other measures follow from this one: the pills' radius is half of it (17), a scrolling row
// is 38 high, which leaves room for the 4 pixels under the pills, and the holder around the row is
// 46.
constexpr int pillRowHeight = 34;
/// The gap between the condition pills and the brand pills.
constexpr int pillGroupGap = 14;

QString pkr(Rupees amount) {
  return u"PKR "_s + PkrFormatter::grouped(amount);
}

/// A pill of a list of choices that is filled when chosen.
QWidget* filledPill(const QString& label, bool selected, std::function<void()> onTap) {
  return Chip{.label = label, .selected = selected, .onTap = std::move(onTap), .radius = pillRowHeight / 2}.build();
}

/// A pill of a long list of names (brands, categories): outlined, and tinted when chosen.
QWidget* outlinedPill(const QString& label, bool selected, std::function<void()> onTap) {
  // Drawn in its own colours: the chip's own selected look is the filled one.
  return Chip{.label = label,
              .onTap = std::move(onTap),
              .background = selected ? QColor(colour::lightBlue) : QColor(colour::surface),
              .text = selected ? QColor(colour::primary) : QColor(colour::ink),
              .border = selected ? QColor(colour::primary) : QColor(colour::inputBorder),
              .radius = pillRowHeight / 2}
      .build();
}

/// A row of pills that scrolls sideways when it is wider than the catalogue: by the wheel, which moves it across, and
/// by the keyboard, which brings the pill with the focus into sight. It shows no bar, which would stand under the
/// pills as a second line.
class SidewaysRow final : public QScrollArea {
public:
  // The scroll area owns the pills once they are set, so they go when the row is replaced. Being
  // resizable, it stretches a short line of pills to the full width, which leaves nothing to
  // scroll.
  explicit SidewaysRow(QWidget* pills) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidget(pills);
    fillWithPageBackground(pills);
    setFixedHeight(pillRowHeight + 4);
  }

protected:
  // A usual wheel notch of 120 moves three single steps, as 120 / 40 = 3. The turn is subtracted,
  // so turning the wheel up goes back towards the start of the range.
  void wheelEvent(QWheelEvent* event) override {
    const QPoint turn = event->angleDelta();
    QScrollBar* across = horizontalScrollBar();
    // With every pill in sight the event is passed on, so that a parent may use it.
    if (across->maximum() == 0) return event->ignore();
    // A sideways turn, as from a touchpad, wins over a vertical one.
    const int step = turn.x() != 0 ? turn.x() : turn.y();
    across->setValue(across->value() - step * across->singleStep() / 40);
    event->accept();
  }
};

}  // namespace

/// A model of nothing but a number of rows: the cards read their records from the catalogue itself.
class TillCatalogue::Rows final : public QAbstractListModel {
public:
  // The count changes between the two reset calls, as Qt requires. The catalogue's lists must
  // already be the new ones here, since a grid may read its cards as soon as the reset ends.
  void show(int rows) {
    beginResetModel();
    rows_ = rows;
    endResetModel();
  }
  // A list has no rows under a row, so a valid parent gives 0.
  int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : rows_; }
  QVariant data(const QModelIndex& /*index*/, int /*role*/) const override { return {}; }

private:
  int rows_ = 0;
};

// Both panes are built once and afterwards only shown or hidden. refresh() comes last because it
// uses the grids, holders, messages and button made before it. Whether the cost may be seen is
// read once and holds for the catalogue's whole life.
TillCatalogue::TillCatalogue(PosController& till, std::function<void()> afterPress, QWidget* parent)
    : QWidget(parent),
      till_(till),
      afterPress_(std::move(afterPress)),
      seeCost_(Access::can(permission::khataSeeBuyPrice)),
      phoneRows_(std::make_unique<Rows>()),
      productRows_(std::make_unique<Rows>()) {
  head_ = new PartHolder;
  filters_ = new PartHolder;
  // The fixed height keeps the cards from moving when one tab's pills give way to the other's.
  filters_->setFixedHeight(pillRowHeight + 12);

  phoneGrid_ =
      new CardGrid(tileWidth, tileWidth, [this](QPainter& painter, const QRectF& face, const QModelIndex& row) {
        paintTillPhoneCard(painter, face, phoneCard(row.row()), layoutDirection() == Qt::RightToLeft);
      });
  phoneGrid_->setObjectName(u"tillPhones"_s);
  phoneGrid_->setTiles(tileWidth, 1.0, tileGap);
  phoneGrid_->setFaceOf([this](const QModelIndex& row) { return tillPhoneFace(phoneCard(row.row())); });
  phoneGrid_->setKeyOf([this](const QModelIndex& row) { return tillPhoneKey(phoneCard(row.row())); });
  phoneGrid_->setModel(phoneRows_.get());
  phoneGrid_->onActivate([this](int row) { pressPhone(row); });
  loadMore_ = Button{.label = "Load More"_tr,
                     .onPress =
                         [this] {
                           // The grid is not refreshed here: that happens when the page hears of
                           // the controller's change.
                           till_.loadMore();
                           if (afterPress_) afterPress_();
                         },
                     .type = ButtonType::outlined,
                     .fullWidth = true}
                  .build();
  noPhones_ = EmptyState{.icon = Icon::phone, .title = "No in-stock phone matches."_tr}.build();
  phonePane_ = Column{phoneGrid_, loadMore_, noPhones_}.gap(12).build();

  productGrid_ =
      new CardGrid(tileWidth, tileWidth, [this](QPainter& painter, const QRectF& face, const QModelIndex& row) {
        paintTillProductCard(painter, face, productCard(row.row()), layoutDirection() == Qt::RightToLeft);
      });
  productGrid_->setObjectName(u"tillProducts"_s);
  productGrid_->setTiles(tileWidth, 1.25, tileGap);
  productGrid_->setFaceOf([this](const QModelIndex& row) { return tillProductFace(productCard(row.row())); });
  productGrid_->setKeyOf([this](const QModelIndex& row) { return tillProductKey(productCard(row.row())); });
  productGrid_->setModel(productRows_.get());
  productGrid_->onActivate([this](int row) { pressProduct(row); });
  noProducts_ =
      EmptyState{.icon = Icon::headphones, .title = "No accessory matches. Add products from the Accessories page."_tr}
          .build();
  productPane_ = Column{productGrid_, noProducts_}.gap(12).build();

  // The two grids and the button under the phones scroll together, below the tabs and pills.
  auto* content = Column{phonePane_, productPane_, Stretch{}}.build();
  scroll_ = new QScrollArea;
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setWidgetResizable(true);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll_->setWidget(content);
  // The grids paint only their cards: the content clears what lies between them.
  fillWithPageBackground(content);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins({});
  layout->setSpacing(8);
  layout->addWidget(head_);
  layout->addWidget(filters_);
  layout->addWidget(scroll_, 1);
  refresh();
}

// The models are members and are destroyed before the QWidget base deletes its children, so
// without this the grids would outlive the models they point to.
TillCatalogue::~TillCatalogue() {
  // The grids paint from the models; let them go first.
  phoneGrid_->setModel(nullptr);
  productGrid_->setModel(nullptr);
}

// Does nothing for the tab already shown. Focus is noted before refresh() and placed after it,
// because refresh() replaces the tab chips and the row counts.
void TillCatalogue::selectTab(Tab tab) {
  if (tab == tab_) return;
  // The tab or the hint that was pressed goes as the head is made again; the keyboard stays in the catalogue
  // rather than go on to the next field.
  QWidget* focus = QApplication::focusWidget();
  const bool keyboardHere = focus && isAncestorOf(focus);
  if (keyboardHere) setFocus(Qt::OtherFocusReason);
  tab_ = tab;
  refresh();
  if (!keyboardHere) return;
  // The keyboard goes to the new tab's cards if it has any. With no accessories found, for
  // instance, it goes to the Accessories chip, which refresh() has just made.
  CardGrid* cards = tab_ == Tab::phones ? phoneGrid_ : productGrid_;
  QWidget* chip = tab_ == Tab::phones ? phonesTab_.data() : productsTab_.data();
  if (cards->model() && cards->model()->rowCount() > 0)
    cards->setFocus(Qt::OtherFocusReason);
  else if (chip)
    chip->setFocus(Qt::OtherFocusReason);
}

// With no phones found but three accessories, the phones tab gives way to the accessories and
// their first card becomes current. When both grids are empty nothing changes, and the false
// result tells the caller that the focus did not move.
bool TillCatalogue::focusCards() {
  const auto has = [](CardGrid* grid) { return grid->model() && grid->model()->rowCount() > 0; };
  CardGrid* shown = tab_ == Tab::phones ? phoneGrid_ : productGrid_;
  if (!has(shown)) {
    const Tab other = tab_ == Tab::phones ? Tab::accessories : Tab::phones;
    if (!has(other == Tab::phones ? phoneGrid_ : productGrid_)) return false;
    // Set directly rather than through selectTab(), as the focus goes to the cards below in any
    // case.
    tab_ = other;
    refresh();
    shown = tab_ == Tab::phones ? phoneGrid_ : productGrid_;
  }
  shown->setFocus(Qt::OtherFocusReason);
  shown->setCurrentRow(0);
  return true;
}

// The total of matching phones comes from the controller, since phones_ may hold only those loaded
// so far. One phone and no product adds the phone, no phone and one product adds the product, and
// one of each adds neither.
OptionalText TillCatalogue::addSingleMatch() {
  // Without this check, Enter in an empty search would add the only item of a shop that has just
  // one.
  if (till_.searchQuery().trimmed().isEmpty()) return std::nullopt;
  const qint64 phones = till_.phoneMatchCount();
  const auto products = qint64(products_.size());
  if (phones == 1 && products == 0 && phones_.size() == 1) {
    const Shared<PhoneRecord> phone = phones_.front();
    // toggleCart() would take a phone already on the bill off again. The answer is "phone" either
    // way, so the caller clears the search.
    if (!till_.inCart(phone->clientId)) till_.toggleCart(*phone);
    return u"phone"_s;
  }
  if (phones == 0 && products == 1) {
    const Shared<Product> product = products_.front();
    // A product that is out of stock is not added, just as a press on its card does nothing.
    if (till_.stockOfProduct(*product) < 1) return std::nullopt;
    till_.addAccessory(*product);
    return u"accessory"_s;
  }
  return std::nullopt;
}

std::vector<QWidget*> TillCatalogue::tabParts() const {
  // The cards before the pills: a long line of brands would otherwise stand between the tabs and the stock.
  return {head_, scroll_, filters_};
}

void TillCatalogue::onUpFromCards(std::function<void()> handler) {
  // Copied here and moved only into the second grid; moving it twice would leave one grid without
  // a handler.
  phoneGrid_->onUpFromTop(handler);
  productGrid_->onUpFromTop(std::move(handler));
}

void TillCatalogue::refresh() {
  // The lists come before the models, because resetting a model can make its grid ask for cards,
  // which are read from these lists by row.
  phones_ = till_.visibleStock();
  products_ = till_.accessoryCatalogue();
  phoneRows_->show(int(phones_.size()));
  productRows_->show(int(products_.size()));
  // Taken anew with the lists, so that repaintCards() compares against the same rows and the same
  // number of them.
  phonesOnBill_.clear();
  for (int row = 0; row < int(phones_.size()); ++row) phonesOnBill_.push_back(phoneOnBill(row));
  productsOnBill_.clear();
  for (int row = 0; row < int(products_.size()); ++row) productsOnBill_.push_back(productOnBill(row));
  const bool onPhones = tab_ == Tab::phones;
  phonePane_->setVisible(onPhones);
  productPane_->setVisible(!onPhones);
  // The button lies inside the phones pane, so it stays out of sight on the accessories tab even
  // when more phones can be loaded.
  loadMore_->setVisible(till_.hasMore());
  phoneGrid_->setVisible(!phones_.empty());
  noPhones_->setVisible(phones_.empty());
  productGrid_->setVisible(!products_.empty());
  noProducts_->setVisible(products_.empty());
  refreshHead();
  refreshFilters();
}

// Valid only while the lists are those of the last refresh(), as the snapshots go by row. A phone
// put on the bill turns its quantity from 0 to 1 and repaints that card alone; a switch to other
// prices repaints each card whose price differs.
void TillCatalogue::repaintCards() {
  // A change of the bill touches a card or two; painting all of them again would cost a scan its frame.
  const auto follow = [](CardGrid* grid, std::vector<OnBill>& shown, auto now) {
    for (int row = 0; row < int(shown.size()); ++row) {
      const OnBill state = now(row);
      if (state == shown[size_t(row)]) continue;
      shown[size_t(row)] = state;
      grid->update(grid->cardRect(row));
    }
  };
  follow(phoneGrid_, phonesOnBill_, [this](int row) { return phoneOnBill(row); });
  follow(productGrid_, productsOnBill_, [this](int row) { return productOnBill(row); });
}

TillCatalogue::OnBill TillCatalogue::phoneOnBill(int row) const {
  const PhoneRecord& phone = *phones_[size_t(row)];
  // A phone is a single piece, so its quantity is 0 or 1. The price is compared too, because it
  // can change while the phone stays off the bill.
  return {.quantity = till_.inCart(phone.clientId) ? 1 : 0, .price = till_.priceFor(phone)};
}

// Adds up all lines of the product, so lines of 2 and 1 give 3. This must count as productCard()
// does, or a card could show a number that repaintCards() does not notice changing.
TillCatalogue::OnBill TillCatalogue::productOnBill(int row) const {
  const Product& product = *products_[size_t(row)];
  qint64 quantity = 0;
  for (const PosAccessoryLine& line : till_.bill().accessories)
    if (line.id() == product.clientId) quantity += line.qty();
  return {.quantity = quantity, .price = till_.priceFor(product)};
}

// Remakes the tabs only when the chosen tab or the hint changes, and otherwise just updates the
// counts. The hint's label contains a count, so the counts join the key only while a hint is
// shown: on phones, 0 phones and 3 accessories give "phones", "1", "0", "3", while without a hint
// the key is "phones", "0".
void TillCatalogue::refreshHead() {
  const qint64 phoneCount = till_.phoneMatchCount();
  const auto productCount = qint64(products_.size());
  const bool onPhones = tab_ == Tab::phones;
  // Nothing found where the cashier looks, but something on the other tab: a way across.
  const bool toAccessories = onPhones && phoneCount == 0 && productCount > 0;
  const bool toPhones = !onPhones && productCount == 0 && phoneCount > 0;
  QStringList key{onPhones ? u"phones"_s : QString(), QString::number(int(toAccessories) + 2 * int(toPhones))};
  // What a sale or a keystroke changes are the counts alone: they go on the tabs there are.
  if (toAccessories || toPhones) key << QString::number(phoneCount) << QString::number(productCount);
  // The chips are held by guarded pointers that are null before the first build and once a chip is
  // deleted; in both cases the head is made again.
  if (key == headFor_ && phonesTab_ && productsTab_) {
    phonesTab_->setCount(phoneCount);
    productsTab_->setCount(productCount);
    return;
  }
  headFor_ = std::move(key);
  phonesTab_ = Chip::filter("Phones"_tr, phoneCount, onPhones, [this] { selectTab(Tab::phones); }).build();
  productsTab_ =
      Chip::filter("Accessories"_tr, productCount, !onPhones, [this] { selectTab(Tab::accessories); }).build();
  auto* tabs = Row{phonesTab_.data(), productsTab_.data(), Stretch{}}.gap(8).build();
  QWidget* hint = nullptr;
  if (toAccessories) {
    hint = Button{.label = trCount(productCount, "@n accessory matches →"_tr, "@n accessories match →"_tr),
                  .onPress = [this] { selectTab(Tab::accessories); },
                  .type = ButtonType::text}
               .build();
  } else if (toPhones) {
    hint = Button{.label = trCount(phoneCount, "@n phone matches →"_tr, "@n phones match →"_tr),
                  .onPress = [this] { selectTab(Tab::phones); },
                  .type = ButtonType::text}
               .build();
  }
  head_->setPart(hint ? Row{tabs, hint}.gap(8).stretch(0, 1).build() : tabs);
}

// The key holds the tab, the chosen filters and the names offered, so a change in any of them
// remakes the row. While it stays the same the row is left alone, along with its scroll position
// and any focus on a pill.
void TillCatalogue::refreshFilters() {
  const bool onPhones = tab_ == Tab::phones;
  QStringList key = onPhones ? QStringList{u"phones"_s, till_.conditionFilter(), till_.brandFilter()} + till_.brands()
                             : QStringList{u"accessories"_s, till_.accessoryCategory()} + till_.accessoryCategories();
  if (key == filtersFor_) return;
  filtersFor_ = std::move(key);
  filters_->setPart(new SidewaysRow(onPhones ? phoneFilters() : accessoryFilters()));
}

/// A line of filter pills: each sets its value through `choose`, the chosen one is marked.
struct TillCatalogue::PillLine {
  const TillCatalogue& catalogue;
  QWidget* row = new QWidget;
  // Must stay declared after row, since members are initialised in that order and the layout is
  // installed on the row.
  QHBoxLayout* layout = new QHBoxLayout(row);

  explicit PillLine(const TillCatalogue& of) : catalogue(of) {
    layout->setContentsMargins(0, 0, 0, 4);
    layout->setSpacing(6);
  }
  /// "All" and then one pill of each value, labelled in capitals.
  void add(const QString& allLabel, const QStringList& values, const QString& chosen, bool filled,
           const std::function<void(const QString&)>& choose) {
    const auto pill = [&](const QString& label, const QString& value) {
      // The press outlives this PillLine, which is a local of the function building the filters.
      // It therefore copies the value and the setter, and refers to the catalogue itself rather
      // than to a member of the line.
      auto press = [&of = catalogue, choose, value] {
        choose(value);
        if (of.afterPress_) of.afterPress_();
      };
      layout->addWidget(filled ? filledPill(label, chosen == value, std::move(press))
                               : outlinedPill(label, chosen == value, std::move(press)));
    };
    // The "all" pill passes the controller's own value for no filter, and is marked when that is
    // the value chosen.
    pill(allLabel, PosController::all);
    // Only the label is in capitals: a brand "Nokia" reads "NOKIA", but its pill still sets
    // "Nokia", which is also what the chosen value is compared with.
    for (const QString& value : values) pill(value.toUpper(), value);
  }
  // The stretch keeps the pills together at the start. The row has no parent yet; the scroll area
  // it is put into takes it over.
  QWidget* done() {
    layout->addStretch(1);
    return row;
  }
};

// Can be const although its pills change the filters, because till_ is a reference and the
// catalogue's own members stay untouched. The chosen pill gets its mark when refreshFilters() next
// sees a different key.
QWidget* TillCatalogue::phoneFilters() const {
  PillLine line(*this);
  line.add("ALL CONDITIONS"_tr, {phone_condition::good, phone_condition::average, phone_condition::poor},
           till_.conditionFilter(), true, [this](const QString& value) { till_.setCondition(value); });
  line.layout->addSpacing(pillGroupGap);
  line.add("ALL BRANDS"_tr, till_.brands(), till_.brandFilter(), false,
           [this](const QString& value) { till_.setBrand(value); });
  return line.done();
}

QWidget* TillCatalogue::accessoryFilters() const {
  PillLine line(*this);
  line.add("ALL CATEGORIES"_tr, till_.accessoryCategories(), till_.accessoryCategory(), false,
           [this](const QString& value) { till_.setAccessoryCategory(value); });
  return line.done();
}

// Builds the texts afresh on each call, so the painter, the face and the key callbacks all see the
// current bill and prices. A row outside the list throws.
TillPhoneCard TillCatalogue::phoneCard(int row) const {
  const PhoneRecord& phone = *phones_.at(size_t(row));
  QStringList specs;
  // Missing or blank parts are left out, so a phone with storage alone shows no stray separator:
  // "8GB" and "256GB" give "8GB · 256GB", and no RAM gives "256GB".
  for (const OptionalText& part : {phone.ram, phone.storage})
    if (part && !part->trimmed().isEmpty()) specs << part->trimmed();
  const std::optional<Rupees> price = till_.priceFor(phone);
  return {
      .condition = phone.condition,
      .name = (phone.brand + u' ' + phone.model).trimmed(),
      .imei = phone.imei.isEmpty() ? "No IMEI"_tr.tr() : phone.imei,
      .specs = specs.join(u" · "_s),
      .price = price ? pkr(*price) : "Set price"_tr.tr(),
      .priced = price.has_value(),
      .cost = seeCost_ ? "Cost @n"_tr.trParams({{"n", PkrFormatter::grouped(phone.buyPrice)}}) : QString(),
      .onBill = till_.inCart(phone.clientId),
  };
}

TillProductCard TillCatalogue::productCard(int row) const {
  const Product& product = *products_.at(size_t(row));
  const qint64 stock = till_.stockOfProduct(product);
  qint64 onBill = 0;
  for (const PosAccessoryLine& line : till_.bill().accessories)
    if (line.id() == product.clientId) onBill += line.qty();
  // Below 1 is out, and out rules out low. With a reorder level of 5, a stock of 3 reads "3 left"
  // and a stock of 6 "6 in stock"; a level of 0 means the product never counts as low.
  const bool out = stock < 1;
  const bool low = !out && product.reorderLevel >= 1 && stock <= product.reorderLevel;
  const std::optional<Rupees> price = till_.priceFor(product);
  return {
      .name = product.name,
      .price = price ? pkr(*price) : "No price"_tr.tr(),
      .priced = price.has_value(),
      .stockText = out   ? "Out"_tr.tr()
                   : low ? "@n left"_tr.trParams({{"n", stock}})
                         : "@n in stock"_tr.trParams({{"n", stock}}),
      .stock = out   ? TillProductCard::Stock::out
               : low ? TillProductCard::Stock::low
                     : TillProductCard::Stock::plenty,
      .onBill = onBill,
  };
}

void TillCatalogue::pressPhone(int row) {
  if (row < 0 || size_t(row) >= phones_.size()) return;
  // The press may refresh the catalogue and so the list; hold on to the phone meanwhile.
  const Shared<PhoneRecord> phone = phones_[size_t(row)];
  // A second press on the same card takes the phone off the bill again, unlike Enter in the
  // search.
  till_.toggleCart(*phone);
  if (afterPress_) afterPress_();
}

void TillCatalogue::pressProduct(int row) {
  // The grid's row is checked against the current list, so a row that is no longer there does
  // nothing.
  if (row < 0 || size_t(row) >= products_.size()) return;
  const Shared<Product> product = products_[size_t(row)];
  // Asks for at least one piece in stock, not for one left over after the bill: going beyond the
  // stock is allowed, and the bill marks such a line. A refused press does not run afterPress_
  // either.
  if (till_.stockOfProduct(*product) < 1) return;
  till_.addAccessory(*product);
  if (afterPress_) afterPress_();
}

}  // namespace kelvaro
