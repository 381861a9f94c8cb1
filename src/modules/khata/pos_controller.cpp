/*
 * Builds up one sale bill and serves the searchable stock lists it is filled from. Changes in the
 * phone, product and stock movement boxes, the session and the inbox arrive through connections
 * made in the constructor, and notifyCatalogue and notifyBill pass the news on. The phone list is
 * cached: stockList brings it up to date, and the filtered places, the page shown and the brands
 * are worked out from it under keys that go stale with it. Edits store typed text in bill_, and
 * totals() computes from that text at each call, so the payable, change and instalment figures
 * follow the bill without being stored.
 */
#include "modules/khata/pos_controller.h"

#include <QSet>
#include <algorithm>
#include <limits>
#include <utility>

#include "core/branches/branches.h"
#include "core/interaction/user_prompts.h"
#include "core/services/auth_service.h"
#include "core/services/dovra_service.h"
#include "core/settings/settings.h"
#include "core/settings/settings_keys.h"
#include "data/models/user_model.h"
#include "l10n/app_trans.h"
#include "modules/branches/phone_location.h"
#include "modules/khata/imei_ledger.h"
#include "modules/khata/phone_search.h"
#include "modules/khata/pos_inbox.h"
#include "modules/ledger/ledger_directory_notifier.h"
#include "modules/products/stock_book.h"
#include "modules/sales/salesmen.h"
#include "platform/stable_sort.h"

namespace kelvaro {

namespace {

// Two overloads with one return type let chosenPrice serve both record types, whether a record
// holds its retail price as a plain number or an optional.
std::optional<Rupees> retailOf(const PhoneRecord& phone) {
  return phone.retailPrice;
}
std::optional<Rupees> retailOf(const Product& product) {
  return product.retailPrice;
}

/// The price a line is given: wholesale when asked and set, else retail; none when that is not above 0, so that a
/// wholesale price stored as 0 leaves the typed price alone rather than falling back to retail.
template <class Record>
std::optional<Rupees> chosenPrice(const Record& record, bool wholesale) {
  // With wholesale on, a wholesale price of 0 and a retail price of 5000 give no price; with no
  // wholesale price set, the same record gives 5000.
  const std::optional<Rupees> chosen = wholesale && record.wholesalePrice ? record.wholesalePrice : retailOf(record);
  if (chosen && *chosen > 0) return chosen;
  return std::nullopt;
}

// An empty shop id matches every record, so with no shop chosen the lists are not narrowed by
// shop.
bool ofShop(const QString& recordShop, const QString& shopId) {
  return shopId.isEmpty() || recordShop == shopId;
}

}  // namespace

Rupees PosAccessoryLine::lineTotal() const {
  // Quantity and price are multiplied in 128 bits because two large typed numbers can overflow 64;
  // the result is then capped at the largest Rupees value instead of wrapping round.
  const __int128 total = __int128(qty()) * unitPrice();
  return Rupees(std::min<__int128>(total, std::numeric_limits<Rupees>::max()));
}

// Each callback below captures this, so its connection is kept in connections_ and must not
// outlive the controller.
PosController::PosController(const TillServices& services)
    : store_(services.store),
      session_(services.session),
      prompts_(services.prompts),
      sync_(services.sync),
      stock_(services.stock),
      invoices_(services.invoices),
      directory_(services.directory),
      inbox_(services.inbox),
      quotations_(services.quotations) {
  connections_.push_back(
      store_.box(boxes::phones).changed().connect([this](std::span<const BoxEvent>) { notifyCatalogue(); }));
  // Products and movements are also shown on the bill's lines, with the stock each has.
  for (const BoxBase* box :
       std::initializer_list<const BoxBase*>{&store_.box(boxes::products), &store_.box(boxes::stockMovements)}) {
    connections_.push_back(box->changed().connect([this](std::span<const BoxEvent>) {
      notifyCatalogue();
      notifyBill();
    }));
  }
  // What is on the bill was picked from the former shop's stock, so a change of shop clears it.
  // reset() tells only the bill's side, hence the separate notice for the catalogue.
  connections_.push_back(session_.shopId().changed().connect([this] {
    reset();
    notifyCatalogue();
  }));
  // Only logging out clears the bill; logging in leaves it as it is.
  connections_.push_back(session_.isLoggedIn().changed().connect([this] {
    if (!session_.isLoggedIn().value()) reset();
  }));
  loadHolds();
  // The inbox is also read once by hand after connecting: anything put there before this point
  // raised no signal that this controller could hear.
  connections_.push_back(inbox_.changed().connect([this] { takeFromInbox(); }));
  takeFromInbox();
}

PosController::~PosController() = default;

// The order of the tests matters. Zero goes first, since 0 divides evenly by 365 and would read as
// a count of years; whole years go before whole months. So 730 gives 2 in the year form, 30 the
// singular month, 90 gives 3 months, and 45, which fits neither, gives 45 days.
QString warrantyLabel(qint64 days) {
  constexpr qint64 year = 365;
  constexpr qint64 month = 30;
  if (days == 0) return "No warranty"_tr;
  if (days % year == 0) return "@n year"_tr.trParams({{"n", days / year}});
  if (days == month) return "1 month"_tr;
  if (days % month == 0) return "@n months"_tr.trParams({{"n", days / month}});
  return "@n days"_tr.trParams({{"n", days}});
}

QString PosController::shopId() const {
  return session_.shopId().value();
}

// Stock browser.

void PosController::setSearch(const QString& text) {
  // The same search on the first page already: nothing for the grid to show anew.
  if (text == searchQuery_ && visibleCount_ == pageSize) return;
  // The same query drives the phone search and accessoryCatalogue. A list lengthened by loadMore
  // shrinks back to its first page.
  searchQuery_ = text;
  visibleCount_ = pageSize;
  notifyCatalogue();
}

void PosController::setBrand(const QString& brand) {
  brandFilter_ = brand;
  visibleCount_ = pageSize;
  notifyCatalogue();
}

void PosController::setCondition(const QString& condition) {
  conditionFilter_ = condition;
  visibleCount_ = pageSize;
  notifyCatalogue();
}

// The page length is left alone here, because accessoryCatalogue returns its matches whole.
void PosController::setAccessoryCategory(const QString& category) {
  accessoryCategory_ = category;
  notifyCatalogue();
}

// Returns the cached list when shop, branch and box revisions still match, else tries to patch it,
// else builds it anew. Though const, it may change the cache, so the reference and any places
// counted in it hold only until a later call finds a change.
const PhoneSearchList& PosController::stockList() const {
  Box<PhoneRecord>& phones = store_.box(boxes::phones);
  const QString shop = shopId();
  // A branch keeps the phones that stand in it, as the khata finds them; a user who may not see every branch always
  // has one chosen, so showing every branch is only ever offered to one who may see them all.
  const OptionalText branch = Branches::currentId(store_);
  Box<ShopExtra>& extras = store_.box(boxes::shopExtras);
  // The shop extras count in the key beside the phones, since a change there can move a phone to
  // another branch without touching its record.
  AvailableKey now{shop, branch, BoxRevisions{&phones, &extras}};
  if (available_ && availableAt_ == now) return *available_;
  if (patchStock(now)) {
    availableAt_.emplace(std::move(now));
    return *available_;
  }
  // This runs after every sale: from here on, the journals tell which phones changed.
  brandTally_.reset();
  // The journal positions are noted before the phones are walked. A write after that point is then
  // seen again by patchStock, which skips a phone whose record is already the one listed, whereas
  // noting them afterwards could miss it. Locations are needed only when a branch is chosen.
  stockFrom_ = {.phones = &phones,
                .phonesAt = phones.changeJournal().end(),
                .extras = &extras,
                .extrasAt = extras.changeJournal().end(),
                .locations = branch ? PhoneLocation::map(store_, shop) : QHash<QString, QString>()};
  const QHash<QString, QString>& locations = stockFrom_.locations;
  Records<PhoneRecord> found;
  for (Shared<PhoneRecord>& phone : phones.records()) {
    if (phone->isDeleted || phone->sellDate || !ofShop(phone->shopId, shop)) continue;
    if (branch && !PhoneLocation::isAt(locations, *phone, *branch)) continue;
    found.push_back(std::move(phone));
  }
  // Newest first, sorted by the days read once: a comparison through the records would reach into them again and
  // again, and this runs after every sale.
  std::vector<std::pair<DateTime, quint32>> order;
  order.reserve(found.size());
  for (size_t at = 0; at < found.size(); ++at) order.emplace_back(found[at]->buyDate, quint32(at));
  // The sort must be stable: phones bought at the same time keep the order of the box's walk, and
  // placeOf in patchStock counts on that being the order of their ids.
  stableSort(order, [](const auto& a, const auto& b) { return a.first > b.first; });
  Records<PhoneRecord> sorted;
  sorted.reserve(found.size());
  for (const auto& [bought, at] : order) sorted.push_back(std::move(found[at]));
  found = std::move(sorted);
  // The keys of the phones still in stock stay as they were; the old list is let go once the new one stands.
  std::optional<PhoneSearchList> earlier = std::exchange(available_, std::nullopt);
  // Only the shop has to match, not the branch, for the earlier list to be of use. It was moved
  // out of available_ beforehand because emplace destroys the old value first, and the new list
  // could then no longer read from it.
  const bool sameShop = earlier && availableAt_ && std::get<0>(*availableAt_) == shop;
  available_.emplace(std::move(found), sameShop ? &*earlier : nullptr);
  // Set last, since the test for the same shop above still needs the former key. The filter and
  // brand caches compare themselves with this value.
  availableAt_.emplace(std::move(now));
  return *available_;
}

// Brings the cached list up to date by re-placing only the phones that changed. False asks
// stockList for a full rebuild; every such return comes before the first edit, so a refused patch
// leaves the list untouched.
bool PosController::patchStock(const AvailableKey& now) const {
  // So many changes at once come from a sync: one walk of the whole box costs less than placing each.
  constexpr qsizetype mostPlaced = 64;
  if (!available_ || !availableAt_ || std::get<0>(*availableAt_) != std::get<0>(now) ||
      std::get<1>(*availableAt_) != std::get<1>(now)) {
    return false;
  }
  Box<PhoneRecord>& phones = store_.box(boxes::phones);
  Box<ShopExtra>& extras = store_.box(boxes::shopExtras);
  // Journal positions mean something only for the box they were taken from, so a box object that
  // has been replaced rules out a patch.
  if (stockFrom_.phones != &phones || stockFrom_.extras != &extras) return false;
  const OptionalText& branch = std::get<1>(now);
  // A phone moved between branches changes what a branch holds; that is rare enough to look at them all again.
  if (branch && extras.changeJournal().end() != stockFrom_.extrasAt) return false;
  // Without a list of the changed keys there is no telling which phones to place again.
  const std::optional<std::span<const BoxKey>> changed = phones.changeJournal().since(stockFrom_.phonesAt);
  if (!changed) return false;
  // Phones are kept under their ids; a record that another took the place of no longer knows its key.
  QStringList ids;
  for (const BoxKey& key : *changed) {
    if (!key.isText()) return false;
    ids.append(key.text());
  }
  // A phone written several times is handled once, so the limit counts phones and not writes: 100
  // writes to 3 phones are patched, while 65 different phones lead to a full walk.
  ids.removeDuplicates();
  if (ids.size() > mostPlaced) return false;

  // The list is newest purchase first and in key order within a day, as worked out in full.
  const QString& shop = std::get<0>(now);
  // Finds by binary search the first place whose phone does not come before the given day and id.
  // That is where a listed phone stands, or where a new one belongs: with days 9, 9, 5 and ids a,
  // c, b, both day 9 id c and day 9 id b give place 1. The list is read afresh at each call
  // because the loop below inserts and erases.
  const auto placeOf = [&](const DateTime& bought, const QString& id) {
    const Records<PhoneRecord>& listed = available_->phones();
    const auto before = [&](const Shared<PhoneRecord>& phone) {
      return phone->buyDate > bought || (phone->buyDate == bought && phone->clientId < id);
    };
    return size_t(std::ranges::partition_point(listed, before) - listed.begin());
  };
  for (const QString& id : std::as_const(ids)) {
    // Null when the id is no longer in the box; the phone is then only taken out of the list.
    Shared<PhoneRecord> fresh = phones.get(id);
    const Records<PhoneRecord>& listed = available_->phones();
    // A change leaves the purchase day as it was but for a mistake mended: the phone is sought there first.
    std::optional<size_t> at;
    if (fresh) {
      const size_t place = placeOf(fresh->buyDate, id);
      if (place < listed.size() && listed[place]->clientId == id) at = place;
    }
    // The binary search misses when the purchase day was changed or the record is gone, as the
    // listed copy then stands under a day not known here. The whole list is searched by id
    // instead.
    if (!at) {
      const auto found =
          std::ranges::find_if(listed, [&](const Shared<PhoneRecord>& phone) { return phone->clientId == id; });
      if (found != listed.end()) at = size_t(found - listed.begin());
    }
    // The very same record is already listed, so neither its place nor the tally can have changed.
    if (at && fresh && listed[*at] == fresh) continue;
    if (at) {
      // Holds on to the record, because erase drops the list's own hold on it and tally still
      // reads its brand. tally runs after the erase so that its search for the newest spelling no
      // longer meets this phone.
      const Shared<PhoneRecord> gone = listed[*at];
      available_->erase(*at);
      tally(*gone, -1);
    }
    // The same tests as in the full walk, and they must stay the same. A phone just sold or
    // deleted ends here, already erased above; one that still belongs is put in at the place its
    // present day gives it.
    if (!fresh || fresh->isDeleted || fresh->sellDate || !ofShop(fresh->shopId, shop)) continue;
    if (branch && !PhoneLocation::isAt(stockFrom_.locations, *fresh, *branch)) continue;
    const size_t place = placeOf(fresh->buyDate, id);
    available_->insert(place, fresh);
    tally(*fresh, 1);
  }
  // Moved on only once all changes are placed, so that the next patch starts where this one ended.
  stockFrom_.phonesAt = phones.changeJournal().end();
  return true;
}

const Records<PhoneRecord>& PosController::availablePhones() const {
  return stockList().phones();
}

// Gives the places of the matching phones in the list from stockList, in that list's order. They
// are indexes, so they are worth nothing once that list changes, which is why its key is part of
// this cache's key.
const std::vector<quint32>& PosController::filteredPlaces() const {
  const PhoneSearchList& available = stockList();
  // The grid asks for its page, its count and whether there is more after every keystroke: one search serves all.
  // It keeps the places of the matches, not the phones, so that a keystroke copies only the page it shows.
  FilterKey key{searchQuery_, brandFilter_, conditionFilter_, availableAt_};
  if (filteredAt_ && *filteredAt_ == key) return filteredPlaces_;
  // A query of nothing but spaces is handed on as empty; any other goes to the search as typed.
  std::vector<quint32> places = available.placesOf(searchQuery_.trimmed().isEmpty() ? QString() : searchQuery_);
  if (brandFilter_ != all || conditionFilter_ != all) {
    std::erase_if(places, [&](quint32 at) {
      const PhoneRecord& phone = *available.phones()[at];
      return (brandFilter_ != all && phone.brand != brandFilter_) ||
             (conditionFilter_ != all && phone.condition != conditionFilter_);
    });
  }
  filteredPlaces_ = std::move(places);
  filteredAt_ = std::move(key);
  // The phones copied out for the former places no longer fit; filteredPhones gathers them again
  // when next asked.
  filtered_.reset();
  return filteredPlaces_;
}

const Records<PhoneRecord>& PosController::filteredPhones() const {
  const std::vector<quint32>& places = filteredPlaces();
  if (!filtered_) {
    // available_ can be read directly, as filteredPlaces has just run stockList and so made sure
    // that it is filled and current.
    const Records<PhoneRecord>& phones = available_->phones();
    filtered_.emplace();
    filtered_->reserve(places.size());
    for (const quint32 at : places) filtered_->push_back(phones[at]);
  }
  return *filtered_;
}

Records<PhoneRecord> PosController::visibleStock() const {
  const std::vector<quint32>& places = filteredPlaces();
  const Records<PhoneRecord>& phones = available_->phones();
  Records<PhoneRecord> visible;
  // visibleCount_ may run past the matches: with 12 matches and room for more, 12 are shown.
  const auto shown = std::min(qsizetype(places.size()), visibleCount_);
  visible.reserve(size_t(shown));
  for (qsizetype n = 0; n < shown; ++n) visible.push_back(phones[places[size_t(n)]]);
  return visible;
}

bool PosController::hasMore() const {
  return phoneMatchCount() > visibleCount_;
}

qsizetype PosController::phoneMatchCount() const {
  return qsizetype(filteredPlaces().size());
}

qsizetype PosController::loadMore() {
  // Grows without an upper limit; visibleStock cuts it to the number of matches.
  visibleCount_ += pageSize;
  notifyCatalogue();
  return visibleCount_;
}

// Keeps the brand counts in step with one phone added (1) or taken out (-1), and must be called
// after the list itself has changed, since it may look there for the spelling to show. With no
// tally yet it does nothing: brands() counts the whole list when asked.
void PosController::tally(const PhoneRecord& phone, int by) const {
  if (!brandTally_ || phone.brand.trimmed().isEmpty()) return;
  // Spellings that differ only in case count as one brand: "Abc" and "abc" give one entry with a
  // count of 2.
  const QString lower = phone.brand.toLower();
  auto counted = brandTally_->find(lower);
  if (counted == brandTally_->end()) {
    if (by > 0) brandTally_->insert(lower, {.count = by, .shown = phone.brand});
    return;
  }
  counted->count += by;
  if (counted->count <= 0) {
    brandTally_->erase(counted);
    return;
  }
  // The brand is shown as the newest phone of it writes it: the one that wrote it may have gone, or a newer come.
  if (by < 0 ? counted->shown != phone.brand : counted->shown == phone.brand) return;
  // The list runs newest first, so the first match carries the newest spelling.
  for (const Shared<PhoneRecord>& listed : available_->phones()) {
    // The case-insensitive compare drops other brands without building a string for each; toLower
    // then decides, because the tally's keys were made with it.
    if (listed->brand.compare(lower, Qt::CaseInsensitive) == 0 && listed->brand.toLower() == lower) {
      counted->shown = listed->brand;
      return;
    }
  }
}

QStringList PosController::brands() const {
  // Must come first even when the brands are cached: it refreshes availableAt_, and a patch inside
  // it updates the tally used below.
  const PhoneSearchList& available = stockList();
  if (brandsAt_ && brandsAt_ == availableAt_) return brands_;
  if (!brandTally_) {
    QHash<QString, BrandTally> counted;
    for (const Shared<PhoneRecord>& phone : available.phones()) {
      if (phone->brand.trimmed().isEmpty()) continue;
      BrandTally& brand = counted[phone->brand.toLower()];
      // The first phone met of a brand is its newest, so its spelling is the one shown.
      if (brand.count++ == 0) brand.shown = phone->brand;
    }
    brandTally_ = std::move(counted);
  }
  QStringList found;
  found.reserve(brandTally_->size());
  for (const BrandTally& brand : std::as_const(*brandTally_)) found.append(brand.shown);
  // A hash gives no fixed order, so the names are sorted. The comparison goes by character code,
  // which puts "Zip" before "cable".
  stableSort(found, [](const QString& a, const QString& b) { return a < b; });
  brands_ = std::move(found);
  brandsAt_ = availableAt_;
  return brands_;
}

QStringList PosController::accessoryCategories() const {
  QSet<QString> seen;
  QStringList found;
  const QString shop = shopId();
  for (const Product& product : store_.box(boxes::products).values()) {
    if (product.isDeleted || !ofShop(product.shopId, shop) || seen.contains(product.category)) continue;
    seen.insert(product.category);
    found.append(product.category);
  }
  stableSort(found, [](const QString& a, const QString& b) { return a < b; });
  return found;
}

Records<Product> PosController::accessoryCatalogue() const {
  const QString q = searchQuery_.trimmed().toLower();
  const QString shop = shopId();
  Records<Product> found;
  for (Shared<Product>& product : store_.box(boxes::products).records()) {
    if (product->isDeleted || !product->isOffered() || !ofShop(product->shopId, shop)) continue;
    if (accessoryCategory_ != all && product->category != accessoryCategory_) continue;
    // Names and categories match on any part, a barcode only as a whole: "123" does not find the
    // barcode "12345".
    if (!q.isEmpty() && !product->name.toLower().contains(q) && orEmpty(product->barcode).toLower() != q &&
        !product->category.toLower().contains(q)) {
      continue;
    }
    found.push_back(std::move(product));
  }
  stableSort(found,
             [](const Shared<Product>& a, const Shared<Product>& b) { return a->name.toLower() < b->name.toLower(); });
  return found;
}

qint64 PosController::stockOfProduct(const Product& product) const {
  return stock_.stockOf(product.clientId);
}

QStringList PosController::salesmanCandidates() const {
  const std::shared_ptr<const UserModel> user = session_.currentUser().value();
  // With nobody logged in, the candidates are asked for without a user's name.
  return Salesmen(store_, shopId(), sync_).candidates(user ? OptionalText(user->name) : std::nullopt);
}

// The name chosen on the bill wins, then the logged-in user, then the first candidate, else an
// empty text. A name of only spaces counts as none in the first two.
QString PosController::shownSalesman(const QStringList& candidates) const {
  if (bill_.soldBy && !bill_.soldBy->trimmed().isEmpty()) return *bill_.soldBy;
  const std::shared_ptr<const UserModel> user = session_.currentUser().value();
  if (user && !user->name.trimmed().isEmpty()) return user->name;
  return candidates.isEmpty() ? QString() : candidates.front();
}

std::optional<Rupees> PosController::priceFor(const PhoneRecord& phone) const {
  return chosenPrice(phone, bill_.wholesale);
}

std::optional<Rupees> PosController::priceFor(const Product& product) const {
  return chosenPrice(product, bill_.wholesale);
}

// The bill.

bool PosController::inCart(const QString& phoneId) const {
  return std::ranges::any_of(bill_.cart, [&](const PosCartItem& line) { return line.id() == phoneId; });
}

// Null when the phone is not on the bill. The pointer leads into the cart itself, so it must not
// be kept across an added or removed line; accessoryLine works the same way.
PosCartItem* PosController::cartLine(const QString& phoneId) {
  const auto found = std::ranges::find_if(bill_.cart, [&](const PosCartItem& line) { return line.id() == phoneId; });
  return found == bill_.cart.end() ? nullptr : &*found;
}

PosAccessoryLine* PosController::accessoryLine(const QString& productId) {
  const auto found =
      std::ranges::find_if(bill_.accessories, [&](const PosAccessoryLine& line) { return line.id() == productId; });
  return found == bill_.accessories.end() ? nullptr : &*found;
}

PosCartItem PosController::cartLineFor(const Shared<PhoneRecord>& phone, bool wholesale) const {
  PosCartItem line{.phone = phone, .priceText = {}};
  // With no usable price the text stays empty, to be typed in.
  if (const std::optional<Rupees> price = chosenPrice(*phone, wholesale)) line.priceText = QString::number(*price);
  return line;
}

PosAccessoryLine PosController::accessoryLineFor(const Shared<Product>& product, bool wholesale) const {
  PosAccessoryLine line{.product = product};
  if (const std::optional<Rupees> price = chosenPrice(*product, wholesale)) line.priceText = QString::number(*price);
  return line;
}

// Neither looks for a duplicate nor notifies: callers check inCart first, and call syncQist and
// notifyBill afterwards.
void PosController::putOnBill(const Shared<PhoneRecord>& phone) {
  bill_.cart.push_back(cartLineFor(phone, bill_.wholesale));
  if (phone->isReturned) {
    prompts_.warning("Returned phone"_tr,
                     "This phone came back from a customer. Check it before you sell it again."_tr);
  }
}

// Called after lines come or go. Without it, taking off the last line would leave the instalment
// choice standing for whatever is put on next.
void PosController::syncQist() {
  if (bill_.isEmpty()) bill_.isInstallment = false;
}

void PosController::toggleCart(const PhoneRecord& phone) {
  if (inCart(phone.clientId)) {
    std::erase_if(bill_.cart, [&](const PosCartItem& line) { return line.id() == phone.clientId; });
  } else {
    // The bill keeps the record as stored, shared with the box; one handed in that is not stored is kept as given.
    Shared<PhoneRecord> stored = store_.box(boxes::phones).get(phone.clientId);
    putOnBill(stored ? stored : std::make_shared<const PhoneRecord>(phone));
  }
  syncQist();
  notifyBill();
}

void PosController::removeFromCart(const QString& phoneId) {
  std::erase_if(bill_.cart, [&](const PosCartItem& line) { return line.id() == phoneId; });
  syncQist();
  notifyBill();
}

// A product already on the bill gets one more instead of a second line, so 2 becomes 3. Stock is
// not checked here; stockShortages reports what is lacking.
void PosController::addAccessory(const Product& product) {
  if (PosAccessoryLine* line = accessoryLine(product.clientId)) {
    line->qtyText = QString::number(line->qty() + 1);
  } else {
    Shared<Product> stored = store_.box(boxes::products).get(product.clientId);
    bill_.accessories.push_back(
        accessoryLineFor(stored ? stored : std::make_shared<const Product>(product), bill_.wholesale));
  }
  syncQist();
  notifyBill();
}

void PosController::removeAccessory(const QString& productId) {
  std::erase_if(bill_.accessories, [&](const PosAccessoryLine& line) { return line.id() == productId; });
  syncQist();
  notifyBill();
}

// Returns which kind of item the code led to, or none when nothing was found. Product barcodes are
// tried before phones, and a product that is not offered falls through to the phone search.
OptionalText PosController::scan(const QString& code) {
  const QString trimmed = code.trimmed();
  if (trimmed.isEmpty()) return std::nullopt;
  if (const Shared<Product> product = stock_.byBarcode(shopId(), trimmed); product && product->isOffered()) {
    addAccessory(*product);
    return u"accessory"_s;
  }
  // Scanning the same phone again changes nothing but still reports it as found, whereas an
  // accessory scanned twice counts up.
  if (const Shared<PhoneRecord> phone = stockList().single(trimmed)) {
    if (!inCart(phone->clientId)) {
      putOnBill(phone);
      syncQist();
      notifyBill();
    }
    return u"phone"_s;
  }
  return std::nullopt;
}

// Writes over typed prices too: with retail 1000, wholesale 900 and 950 typed, switching on gives
// 900 and switching off gives 1000. A line with no price above 0 for the chosen mode keeps its
// text.
void PosController::setWholesale(bool on) {
  bill_.wholesale = on;
  for (PosCartItem& line : bill_.cart) {
    if (const std::optional<Rupees> price = chosenPrice(*line.phone, on)) line.priceText = QString::number(*price);
  }
  for (PosAccessoryLine& line : bill_.accessories) {
    if (const std::optional<Rupees> price = chosenPrice(*line.product, on)) line.priceText = QString::number(*price);
  }
  notifyBill();
}

// Stores the text exactly as typed, even when it is no number; the methods that compute read it as
// a number when they need it.
void PosController::setText(PosInput input, const QString& text) {
  switch (input) {
    case PosInput::buyerName:
      bill_.buyerName = text;
      break;
    case PosInput::buyerPhone:
      bill_.buyerPhone = text;
      break;
    case PosInput::guarantorName:
      bill_.guarantorName = text;
      break;
    case PosInput::guarantorPhone:
      bill_.guarantorPhone = text;
      break;
    case PosInput::guarantorCnic:
      bill_.guarantorCnic = text;
      break;
    case PosInput::guarantorAddress:
      bill_.guarantorAddress = text;
      break;
    case PosInput::downPayment:
      bill_.downPaymentText = text;
      break;
    case PosInput::installmentCount:
      bill_.installmentCountText = text;
      break;
    case PosInput::dayOfMonth:
      bill_.dayOfMonthText = text;
      break;
    case PosInput::discountValue:
      bill_.discountValueText = text;
      break;
    case PosInput::taxPercent:
      bill_.taxPercentText = text;
      break;
    case PosInput::shipping:
      bill_.shippingText = text;
      break;
  }
  notifyBill();
}

void PosController::setPhonePrice(const QString& phoneId, const QString& text) {
  // An id that is not on the bill is ignored, without a notice.
  if (PosCartItem* line = cartLine(phoneId)) {
    line->priceText = text;
    notifyBill();
  }
}

void PosController::setAccessoryQty(const QString& productId, const QString& text) {
  if (PosAccessoryLine* line = accessoryLine(productId)) {
    line->qtyText = text;
    notifyBill();
  }
}

void PosController::setAccessoryPrice(const QString& productId, const QString& text) {
  if (PosAccessoryLine* line = accessoryLine(productId)) {
    line->priceText = text;
    notifyBill();
  }
}

void PosController::setPaymentMethod(const QString& token) {
  bill_.paymentMethod = token;
  notifyBill();
}

void PosController::setDiscountType(const QString& type) {
  bill_.discountType = type;
  notifyBill();
}

void PosController::setWarrantyDays(qint64 days) {
  bill_.warrantyDays = days;
  notifyBill();
}

// None hands the choice back to shownSalesman, which then falls back to the logged-in user.
void PosController::setSoldBy(const OptionalText& name) {
  bill_.soldBy = name;
  notifyBill();
}

void PosController::setInstallment(bool on) {
  // Switching on takes effect only if canSellOnQist allows it at this moment; switching off always
  // does.
  bill_.isInstallment = on && canSellOnQist();
  notifyBill();
}

QStringList PosController::stockShortages() const {
  QStringList shortages;
  for (const PosAccessoryLine& line : bill_.accessories) {
    const qint64 onHand = stockOfProduct(*line.product);
    if (onHand >= line.qty()) continue;
    // The count on hand can be below zero, for which 0 is shown: with -2 on hand and 1 on the
    // bill, the text says "only 0 in stock". The upper bound merely keeps the number short.
    shortages.append(line.product->name + u" (only "_s +
                     QString::number(std::clamp<qint64>(onHand, 0, qint64(1) << 30)) + u" in stock)"_s);
  }
  return shortages;
}

std::vector<LedgerPerson> PosController::buyerSuggestionsFor(const QString& text) const {
  const QString q = text.trimmed().toLower();
  // The shared pointer keeps this directory alive for the whole loop, even if the notifier moves
  // on to a new one.
  const std::shared_ptr<const LedgerDirectory> directory = directory_.directory();
  std::vector<LedgerPerson> found;
  for (const LedgerPerson& person : directory->customers()) {
    // Stops at the first eight matches in the directory's order; an empty text matches everyone.
    if (found.size() == 8) break;
    if (q.isEmpty() || person.name().toLower().contains(q) || orEmpty(person.phone()).contains(q))
      found.push_back(person);
  }
  return found;
}

void PosController::applyBuyerSuggestion(const LedgerPerson& person) {
  bill_.buyerName = person.name();
  // A person without a phone number empties the field, so that no number typed for someone else
  // stays behind.
  bill_.buyerPhone = orEmpty(person.phone());
  notifyBill();
}

void PosController::reset() {
  clearBill();
  notifyBill();
}

// Starts a new bill but carries over the payment method and discount type. It does not notify, so
// the caller has to.
void PosController::clearBill() {
  PosBill cleared;
  cleared.paymentMethod = bill_.paymentMethod;
  cleared.discountType = bill_.discountType;
  bill_ = std::move(cleared);
}

// Totals and payments.

SaleTotalsResult PosController::totals() const {
  std::vector<Rupees> lines;
  lines.reserve(bill_.cart.size() + bill_.accessories.size());
  // Phones go in before accessories. qistSalePrice and belowCostItems find their amounts by
  // position and depend on this order.
  for (const PosCartItem& line : bill_.cart) lines.push_back(line.price());
  for (const PosAccessoryLine& line : bill_.accessories) lines.push_back(line.lineTotal());
  // A discount or tax text that cannot be read counts as a default TypedDecimal, so half-typed
  // input does not stop the totals.
  return SaleTotals::compute(bill_.discountType, lines, shippingValue(bill_.shippingText),
                             parseDecimal(bill_.discountValueText).value_or(TypedDecimal{}),
                             parseDecimal(bill_.taxPercentText).value_or(TypedDecimal{}));
}

Rupees PosController::tradeInValue() const {
  return bill_.tradeIn ? bill_.tradeIn->value : 0;
}

Rupees PosController::payable() const {
  // A trade-in worth more than the bill gives 0, not a negative sum: a total of 5000 against a
  // trade-in of 7000 leaves 0 to pay.
  return std::max<Rupees>(totals().total - tradeInValue(), 0);
}

Rupees PosController::tenderedTotal() const {
  Rupees sum = 0;
  for (const PosTender& tender : bill_.tenders) sum += tender.amount();
  return sum;
}

// At most one of amountDue and changeDue is above 0: for 1000 payable, 700 tendered leaves 300
// due, and 1200 gives 200 change. Without split payment both are 0.
Rupees PosController::amountDue() const {
  return bill_.splitPayment ? std::max<Rupees>(payable() - tenderedTotal(), 0) : 0;
}

Rupees PosController::changeDue() const {
  return bill_.splitPayment ? std::max<Rupees>(tenderedTotal() - payable(), 0) : 0;
}

// The first tender starts out covering the whole payable sum. Switching off discards the tenders,
// while switching on again with tenders present leaves them as they are.
void PosController::setSplit(bool on) {
  bill_.splitPayment = on;
  if (on && bill_.tenders.empty()) {
    bill_.tenders.push_back({.method = bill_.paymentMethod, .amountText = QString::number(payable())});
  } else if (!on) {
    bill_.tenders.clear();
  }
  notifyBill();
}

void PosController::addTender() {
  // The new tender is offered what the others leave open; when nothing is due its amount starts
  // empty.
  const Rupees due = amountDue();
  bill_.tenders.push_back({.method = u"bank"_s, .amountText = due >= 1 ? QString::number(due) : QString()});
  notifyBill();
}

void PosController::removeTender(qsizetype index) {
  // An index outside the list is ignored, as in the two setters below.
  if (index < 0 || index >= qsizetype(bill_.tenders.size())) return;
  bill_.tenders.erase(bill_.tenders.begin() + index);
  notifyBill();
}

void PosController::setTenderMethod(qsizetype index, const QString& token) {
  if (index < 0 || index >= qsizetype(bill_.tenders.size())) return;
  // A tender always has a method: an empty token becomes cash.
  bill_.tenders[size_t(index)].method = token.isEmpty() ? u"cash"_s : token;
  notifyBill();
}

void PosController::setTenderAmount(qsizetype index, const QString& text) {
  if (index < 0 || index >= qsizetype(bill_.tenders.size())) return;
  bill_.tenders[size_t(index)].amountText = text;
  notifyBill();
}

void PosController::setTradeIn(const std::optional<PosTradeIn>& tradeIn) {
  bill_.tradeIn = tradeIn;
  // A single tender stands for the whole sum, so it follows the new payable, which already counts
  // the trade-in stored above. With several tenders the split is the user's and is left alone.
  if (bill_.splitPayment && bill_.tenders.size() == 1) bill_.tenders.front().amountText = QString::number(payable());
  notifyBill();
}

// None means no objection was found, which includes an IMEI with nothing left after normalizing.
OptionalText PosController::tradeInProblem(const QString& imei) const {
  const QString digits = ImeiLedger::normalize(imei);
  if (digits.isEmpty()) return std::nullopt;
  // The phone being sold is still in stock until checkout, so the bill decides first.
  for (const PosCartItem& line : bill_.cart) {
    if (ImeiLedger::carries(*line.phone, digits)) return "That IMEI is the phone being sold on this bill."_tr;
  }
  const ImeiVerdict verdict = ImeiLedger::checkIn(store_.box(boxes::phones), digits, shopId());
  // The record is needed as well as the state, since the message names the phone already in stock.
  if (verdict.state == ImeiState::inStock && verdict.record) {
    return "IMEI @imei is already in your stock (@phone). It cannot be taken in again."_tr.trParams(
        {{"imei", verdict.imei}, {"phone", verdict.record->brand + u' ' + verdict.record->model}});
  }
  return std::nullopt;
}

Rupees PosController::qistSalePrice() const {
  if (bill_.isEmpty()) return 0;
  if (qistOnPhone()) {
    const SaleTotalsResult figures = totals();
    // Phones come first in the line amounts, so the front one is the phone's.
    return figures.lineAmounts.empty() ? 0 : figures.lineAmounts.front();
  }
  return payable();
}

// Splits what is left after the down payment over the instalments. An unreadable count is taken as
// 1, and a count of 0 or less returns 0 before it can reach the division.
Rupees PosController::perInstallmentAmount() const {
  const Rupees down = digitsValue(bill_.downPaymentText);
  const qint64 count = parseInteger(bill_.installmentCountText).value_or(1);
  if (count <= 0) return 0;
  const Rupees rest = qistSalePrice() - down;
  // Rounded up, as a qist buyer never pays less than the price.
  return rest > 0 ? (rest + count - 1) / count : -((-rest) / count);
}

// None means the text is accepted, as is any text while the sale is not on instalments. A down
// payment equal to the price is refused, for nothing would be left to pay in instalments.
OptionalText PosController::validateDownPayment(const QString& text) const {
  if (!bill_.isInstallment) return std::nullopt;
  if (text.trimmed().isEmpty()) return "validatorFieldRequired"_tr.trParams({{"field", "downPayment"_tr}});
  if (digitsValue(text) >= qistSalePrice()) return "validatorLessThanSellPrice"_tr;
  return std::nullopt;
}

bool PosController::allPriced() const {
  // The empty bill needs its own test, since all_of is true for an empty list.
  return !bill_.isEmpty() && std::ranges::all_of(bill_.cart, &PosCartItem::hasPrice) &&
         std::ranges::all_of(bill_.accessories, &PosAccessoryLine::isValid);
}

QStringList PosController::belowCostItems() const {
  const SaleTotalsResult figures = totals();
  QStringList found;
  const size_t phones = bill_.cart.size();
  // The second bound guards the index should the totals hold fewer amounts than the bill has
  // lines.
  for (size_t i = 0; i < phones && i < figures.lineAmounts.size(); ++i) {
    const PhoneRecord& phone = *bill_.cart[i].phone;
    if (figures.lineAmounts[i] < phone.buyPrice) found.append(phone.brand + u' ' + phone.model);
  }
  for (size_t j = 0; j < bill_.accessories.size() && phones + j < figures.lineAmounts.size(); ++j) {
    const PosAccessoryLine& line = bill_.accessories[j];
    // costPrice is for one piece, so it is multiplied by the quantity, in 128 bits against
    // overflow: 3 pieces at a cost of 400 make 1200, and a line amount of 1100 is reported. An
    // amount equal to the cost is not.
    if (__int128(figures.lineAmounts[phones + j]) < __int128(line.product->costPrice) * line.qty()) {
      found.append(line.product->name);
    }
  }
  return found;
}

}  // namespace kelvaro
