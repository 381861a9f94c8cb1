/*
 * Builds the purchases page in one pass from the store. compute() first limits the phones to the
 * shop and the current branch, and takes the figures and the brand and supplier choices from that
 * full list. Only then does it narrow a separate list of rows by the filter and put it in the
 * chosen order, so the filter does not change the figures or the choices offered.
 */
#include "modules/khata/purchases_register.h"

#include <QSet>
#include <algorithm>

#include "core/services/dovra_service.h"
#include "core/services/store_boxes.h"
#include "modules/branches/phone_location.h"
#include "modules/khata/phone_search.h"
#include "platform/stable_sort.h"

namespace kelvaro {

using namespace Qt::StringLiterals;

namespace {

QString sellerOf(const PhoneRecord& phone) {
  return phone.sellerName.trimmed();
}

// "paid" means bought without credit, while "settled" means bought on credit that is now cleared.
// With a credit of 5000, an outstanding 2000 makes the phone "owing" and an outstanding 0 makes it
// "settled"; neither makes it "paid". A phone missing from `outstanding` owes 0, and a token not
// listed here lets every phone through.
bool takesPayment(const QString& payment, const PhoneRecord& phone, const QHash<QString, Rupees>& outstanding) {
  const Rupees credit = phone.purchaseCreditAmount.value_or(0);
  const Rupees owed = outstanding.value(phone.clientId, 0);
  if (payment == u"paid") return credit < 1;
  if (payment == u"owing") return owed > 0;
  if (payment == u"settled") return credit > 0 && owed < 1;
  return true;
}

// Stock and sold split on the sell date alone. "returned" looks only at its own flag, so a
// returned phone also falls under one of the other two.
bool takesStatus(const QString& status, const PhoneRecord& phone) {
  if (status == u"stock") return !phone.sellDate;
  if (status == u"sold") return phone.sellDate.has_value();
  if (status == u"returned") return phone.isReturned;
  return true;
}

// The buy date is turned into a local calendar day before comparing, so the time of day does not
// matter; both ends are included.
bool takesDay(const PurchaseFilter& filter, const PhoneRecord& phone) {
  if (!filter.from && !filter.to) return true;
  const QDate day = phone.buyDate.toLocal().date();
  return !(filter.from && day < *filter.from) && !(filter.to && day > *filter.to);
}

}  // namespace

bool PurchaseFilter::active() const {
  return !search.trimmed().isEmpty() || from || to || !brand.isEmpty() || !condition.isEmpty() || !supplier.isEmpty() ||
         status != all || payment != all || !priceFrom.trimmed().isEmpty() || !priceTo.trimmed().isEmpty();
}

void PurchaseFilter::clear() {
  search.clear();
  from.reset();
  to.reset();
  brand.clear();
  condition.clear();
  supplier.clear();
  status = payment = all;
  priceFrom.clear();
  priceTo.clear();
}

// Everything but 0 to 9 is dropped, so "Rs 25,000" gives 25000. The conversion fails on an empty
// text and on a number too large for 64 bits, and both then set no bound.
std::optional<Rupees> PurchasesRegister::bound(const QString& typed) {
  QString digits;
  for (const QChar c : typed) {
    if (c >= u'0' && c <= u'9') digits += c;
  }
  bool ok = false;
  const Rupees value = digits.toLongLong(&ok);
  return ok ? std::optional<Rupees>(value) : std::nullopt;
}

PurchasesView PurchasesRegister::compute(const PurchaseFilter& filter, const QString& shopId,
                                         const QHash<QString, Rupees>& outstanding, bool seeCost) const {
  PurchasesView view;
  Records<PhoneRecord> all;
  // Without a current branch the location map is not built and phones of every location stay in.
  const OptionalText branch = Branches::currentId(dovra_);
  const QHash<QString, QString> locations = branch ? PhoneLocation::map(dovra_) : QHash<QString, QString>();
  for (const Shared<PhoneRecord>& phone : dovra_.box(boxes::phones).records()) {
    if (phone->isDeleted || (!shopId.isEmpty() && phone->shopId != shopId)) continue;
    if (branch && !PhoneLocation::isAt(locations, *phone, *branch)) continue;
    all.push_back(phone);
  }
  // Newest first, so that rows the chosen order cannot tell apart stand newest first too.
  stableSort(all, [](const Shared<PhoneRecord>& a, const Shared<PhoneRecord>& b) { return a->buyDate > b->buyDate; });

  // Collected before filtering, so that choosing one brand or supplier leaves the others on offer.
  QSet<QString> brands;
  QSet<QString> suppliers;
  for (const Shared<PhoneRecord>& phone : all) {
    ++view.figures.purchases;
    if (!phone->sellDate) ++view.figures.inStock;
    view.figures.spent += phone->buyPrice;
    // Trimming only decides whether there is a brand at all. It goes in as stored because the
    // filter below compares it exactly.
    if (!phone->brand.trimmed().isEmpty()) brands.insert(phone->brand);
    const QString seller = sellerOf(*phone);
    if (!seller.isEmpty()) suppliers.insert(seller);
  }
  for (const Rupees owed : outstanding) view.figures.owedToSuppliers += owed;
  view.brands = QStringList(brands.begin(), brands.end());
  std::ranges::sort(view.brands);
  view.suppliers = QStringList(suppliers.begin(), suppliers.end());
  // The set tells upper from lower case, so two spellings of one name both stay in the list and
  // this order brings them together.
  std::ranges::sort(view.suppliers,
                    [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });

  Records<PhoneRecord> rows = filter.search.trimmed().isEmpty() ? all : PhoneSearch::filter(all, filter.search);
  const std::optional<Rupees> lowest = seeCost ? bound(filter.priceFrom) : std::nullopt;
  const std::optional<Rupees> highest = seeCost ? bound(filter.priceTo) : std::nullopt;
  // True removes the row, hence the negated helpers. The price bounds are included in the range:
  // 25000 to 30000 keeps a phone bought at either figure.
  std::erase_if(rows, [&](const Shared<PhoneRecord>& phone) {
    if (!filter.brand.isEmpty() && phone->brand != filter.brand) return true;
    if (!filter.condition.isEmpty() && phone->condition != filter.condition) return true;
    if (!filter.supplier.isEmpty() && sellerOf(*phone) != filter.supplier) return true;
    if (!takesPayment(filter.payment, *phone, outstanding)) return true;
    if (lowest && phone->buyPrice < *lowest) return true;
    if (highest && phone->buyPrice > *highest) return true;
    return !takesDay(filter, *phone) || !takesStatus(filter.status, *phone);
  });
  view.rows = filter.sort.apply(
      rows, [](const Shared<PhoneRecord>& phone) { return phone->brand + u' ' + phone->model; },
      [](const Shared<PhoneRecord>& phone) { return std::optional<DateTime>(phone->buyDate); });
  return view;
}

}  // namespace kelvaro
