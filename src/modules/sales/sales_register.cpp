/*
 * Builds the sales page from two sources: phones that carry a sale date, and the records of sales
 * taken back. compute narrows the phones by shop, branch, search and filter, sums the figures from
 * what is left, then mixes in the rows from reversals by date. The register keeps no results
 * between calls, so each compute reads the boxes again. saleReturns makes a separate list of the
 * taken-back sales with totals by settlement, using the same shop and day tests.
 */
#include "modules/sales/sales_register.h"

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

// An empty shop id stands for every shop.
bool ofShop(const QString& recordShop, const QString& shopId) {
  return shopId.isEmpty() || recordShop == shopId;
}

// Sorting and row building in compute dereference sellDate unchecked and rely on this test having
// passed.
bool isSold(const PhoneRecord& phone, const QString& shopId) {
  return !phone.isDeleted && phone.sellDate && ofShop(phone.shopId, shopId);
}

QString trimmed(const OptionalText& text) {
  return text ? text->trimmed() : QString();
}

}  // namespace

// A search of blanks does not count as a filter, and neither does the sort, which clear leaves as
// it is too.
bool SalesFilter::active() const {
  return !search.trimmed().isEmpty() || from || to || payment != all || status != all || result != all ||
         brand != all || warranty != all;
}

void SalesFilter::clear() {
  search.clear();
  from.reset();
  to.reset();
  payment = status = result = brand = warranty = all;
}

// Both end days are included, and either may be missing: with only a from date, that local day and
// everything later passes. A record without a date passes only while neither is set.
bool SalesFilter::takesDay(const std::optional<DateTime>& when) const {
  if (!from && !to) return true;
  if (!when) return false;
  const QDate day = when->toLocal().date();
  return !(from && day < *from) && !(to && day > *to);
}

SalesRegister::SalesRegister(DovraService& dovra, const InvoiceBook& invoices) : dovra_(dovra), invoices_(invoices) {}

// The instalment flag wins over the stored method. A missing method counts as cash, and one other
// than cash or bank as wallet.
QString SalesRegister::paymentKind(const PhoneRecord& phone) {
  if (phone.isInstallment) return u"qist"_s;
  const QString method = phone.paymentMethod.value_or(u"cash"_s).toLower();
  if (method == u"cash" || method == u"bank") return method;
  return u"wallet"_s;
}

// Absence from the owed map is what makes a phone paid, so the map must come from owedByPhone and
// not be narrowed first.
QString SalesRegister::paidState(const PhoneRecord& phone, const QHash<QString, PhoneOwed>& owed) {
  const auto found = owed.constFind(phone.clientId);
  if (found == owed.cend()) return u"paid"_s;
  return found->partial ? u"partial"_s : u"unpaid"_s;
}

// Without a sell price the profit is 0 and not a loss of the whole buy price. Sold at 45000 and
// bought at 48000 gives -3000.
Rupees SalesRegister::profit(const PhoneRecord& phone) {
  return phone.sellPrice ? *phone.sellPrice - phone.buyPrice : 0;
}

QString SalesRegister::label(const PhoneRecord& phone) {
  return phone.brand + u' ' + phone.model;
}

SalesRegisterView SalesRegister::compute(const SalesFilter& filter, const QString& shopId) const {
  SalesRegisterView view;
  view.owed = PaymentHistory(dovra_, invoices_).owedByPhone();

  Records<PhoneRecord> sales;
  const Records<PhoneRecord> all = dovra_.box(boxes::phones).records();
  const OptionalText branch = Branches::currentId(dovra_);
  // The location map is built only when a branch is selected; without one, phones are taken
  // wherever they are.
  const QHash<QString, QString> locations = branch ? PhoneLocation::map(dovra_) : QHash<QString, QString>();
  for (const Shared<PhoneRecord>& phone : all) {
    if (!isSold(*phone, shopId)) continue;
    if (branch && !PhoneLocation::isAt(locations, *phone, *branch)) continue;
    sales.push_back(phone);
  }
  stableSort(sales,
             [](const Shared<PhoneRecord>& a, const Shared<PhoneRecord>& b) { return *a->sellDate > *b->sellDate; });
  if (!filter.search.trimmed().isEmpty()) sales = PhoneSearch::filter(sales, filter.search);

  std::erase_if(sales, [&](const Shared<PhoneRecord>& phone) {
    if (!filter.takesDay(phone->sellDate)) return true;
    if (filter.payment != SalesFilter::all && paymentKind(*phone) != filter.payment) return true;
    // Only these three states are compared here. "returned" passes through, and its sales are
    // dropped further down.
    if ((filter.status == u"paid" || filter.status == u"partial" || filter.status == u"unpaid") &&
        paidState(*phone, view.owed) != filter.status)
      return true;
    // A sale at exactly the buy price, or without a sell price, has a profit of 0 and belongs to
    // "profit", not to "loss".
    if (filter.result == u"profit" && profit(*phone) < 0) return true;
    if (filter.result == u"loss" && profit(*phone) >= 0) return true;
    if (filter.brand != SalesFilter::all && phone->brand != filter.brand) return true;
    // A sale with no warranty recorded is treated as 0 days, so it falls under "without".
    const qint64 warranty = phone->warrantyDays.value_or(0);
    if (filter.warranty == u"with" && warranty <= 0) return true;
    if (filter.warranty == u"without" && warranty >= 1) return true;
    return false;
  });
  // This order is for view.sales. The rows are sorted by date again below, where it only decides
  // between sales of the same moment.
  if (filter.sort != ListSort::dateNewest) {
    sales = filter.sort.apply(
        sales,
        [](const Shared<PhoneRecord>& phone) {
          // A sale without a buyer name is sorted by the phone's brand and model instead.
          const QString buyer = trimmed(phone->buyerName);
          return buyer.isEmpty() ? label(*phone) : buyer;
        },
        [](const Shared<PhoneRecord>& phone) { return phone->sellDate; });
  }
  // Must come before the figures are summed, so that they read 0 when only returns are listed.
  if (filter.status == u"returned") sales.clear();

  for (const Shared<PhoneRecord>& phone : sales) {
    // The figures count only sales that still stand; the reversal rows added afterwards change
    // none of them.
    ++view.figures.sales;
    view.figures.revenue += phone->sellPrice.value_or(0);
    view.figures.profit += profit(*phone);
    if (phone->isInstallment) ++view.figures.onQist;
    view.rows.push_back({.sale = phone, .date = *phone->sellDate});
  }
  std::vector<SalesRow> returned = reversals(filter, shopId);
  view.rows.insert(view.rows.end(), std::make_move_iterator(returned.begin()), std::make_move_iterator(returned.end()));
  // Newest first. The sort is stable and the sales were put in first, so a sale stands above a
  // reversal of the same moment.
  stableSort(view.rows, [](const SalesRow& a, const SalesRow& b) { return a.date > b.date; });
  // Moved only now, because the loop above still reads the list.
  view.sales = std::move(sales);
  return view;
}

std::vector<SalesRow> SalesRegister::reversals(const SalesFilter& filter, const QString& shopId) const {
  std::vector<SalesRow> rows;
  // A filter on payment, result or warranty leaves out all reversals, as does a status other than
  // "returned". So "returned" together with payment "cash" gives an empty page: the sales are
  // cleared in compute and nothing is added here.
  if (filter.payment != SalesFilter::all || filter.result != SalesFilter::all || filter.warranty != SalesFilter::all ||
      (filter.status != SalesFilter::all && filter.status != u"returned"))
    return rows;
  const Box<PhoneRecord>& phones = dovra_.box(boxes::phones);
  const QString search = filter.search.trimmed().toLower();
  for (const Shared<SaleReversal>& reversal : dovra_.box(boxes::saleReversals).records()) {
    if (reversal->isDeleted || !ofShop(reversal->shopId, shopId)) continue;
    if (!filter.takesDay(reversal->reversedAt)) continue;
    // The phone may no longer be found. The reversal is still listed then, from its own buyer and
    // label, unless a brand is asked for, since the brand is known only from the phone.
    const Shared<PhoneRecord> phone = phones.get(reversal->phoneClientId);
    if (filter.brand != SalesFilter::all && (!phone || phone->brand != filter.brand)) continue;
    if (!search.isEmpty()) {
      const QString text =
          QStringList{reversal->buyerName.value_or(QString()), reversal->buyerPhone.value_or(QString()),
                      reversal->phoneLabel.value_or(QString()), phone ? phone->brand : QString(),
                      phone ? phone->model : QString()}
              .join(u' ');
      if (!PhoneSearch::textMatches(text, search, phone ? PhoneSearch::imeisOf(*phone) : QStringList())) continue;
    }
    rows.push_back({.reversal = reversal, .reversedPhone = phone, .date = reversal->reversedAt});
  }
  return rows;
}

// Offers the brands as they are spelled on sold phones, because compute compares them exactly.
// "Abc" and "abc" are therefore two entries, which the case-blind sort places side by side.
QStringList SalesRegister::brands(const QString& shopId) const {
  QStringList brands;
  QSet<QString> seen;
  for (const Shared<PhoneRecord>& phone : dovra_.box(boxes::phones).records()) {
    if (!isSold(*phone, shopId) || phone->brand.trimmed().isEmpty()) continue;
    if (!seen.contains(phone->brand)) {
      seen.insert(phone->brand);
      brands.push_back(phone->brand);
    }
  }
  stableSort(brands, [](const QString& a, const QString& b) { return a.toLower() < b.toLower(); });
  return brands;
}

}  // namespace kelvaro

namespace kelvaro {

// Of the filter only the search and the dates are used; brand, payment, status, result, warranty
// and sort have no effect on this list.
SaleReturnsView saleReturns(DovraService& dovra, const SalesFilter& filter, const QString& shopId) {
  SaleReturnsView view;
  const Box<PhoneRecord>& phones = dovra.box(boxes::phones);
  const QString search = filter.search.trimmed();
  for (const Shared<SaleReversal>& reversal : dovra.box(boxes::saleReversals).records()) {
    if (reversal->isDeleted || !ofShop(reversal->shopId, shopId) || !filter.takesDay(reversal->reversedAt)) continue;
    if (!search.isEmpty()) {
      // The phone is needed only for its IMEIs, so it is looked up only during a search; without
      // it the buyer and label can still match.
      const Shared<PhoneRecord> phone = phones.get(reversal->phoneClientId);
      const QString text =
          QStringList{reversal->buyerName.value_or(QString()), reversal->phoneLabel.value_or(QString()),
                      reversal->buyerPhone.value_or(QString())}
              .join(u' ');
      if (!PhoneSearch::textMatches(text, search, phone ? PhoneSearch::imeisOf(*phone) : QStringList())) continue;
    }
    view.rows.push_back(reversal);
    // The totals cover the rows listed, after the filter. A reversal with another kind of
    // settlement is listed but adds to neither sum.
    if (reversal->settlement == settlement_kind::refund) view.refunded += reversal->settlementAmount;
    if (reversal->settlement == settlement_kind::credit) view.credited += reversal->settlementAmount;
  }
  stableSort(view.rows, [](const Shared<SaleReversal>& a, const Shared<SaleReversal>& b) {
    return a->reversedAt > b->reversedAt;
  });
  return view;
}

}  // namespace kelvaro
