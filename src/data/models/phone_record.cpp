/*
 * Turns a phone into its stored form and its server JSON and back, and works out the figures of
 * its sale. One table of fields serves both the store and the reading of JSON, while `toJson`
 * builds the outgoing object by hand, so a JSON key has to be changed in both places. A phone read
 * by `fromJson` may lack details that the local copy holds; `keepLocalOnlyDetailsFrom` has to run
 * on it before it takes that copy's place, or they are lost. The methods at the end compute their
 * answers from the members at each call and store nothing.
 */
#include "data/models/phone_record.h"

#include "data/models/record_schema.h"

namespace kelvaro {
namespace {

using schema::field;
using schema::Read;
using Phone = PhoneRecord;

/// The nested object of the phone's JSON that holds its details.
constexpr std::string_view accessories = "accessories";

/// The payment method of a sale paid into one of the shop's accounts.
const QString accountPaymentPrefix = u"acct:"_s;

// Fits `imeisOf` to the table, which hands over the whole phone rather than one member. It reads
// `imei`, so that member must be filled before this runs, or the list comes out empty.
QStringList derivedImeis(const Phone& phone) {
  return PhoneRecord::imeisOf(phone.imei);
}

// Fields in the order they are stored, which is not that of their numbers. The JSON form that `toJson` writes has
// an order and nesting of its own.
/// Made at its first use rather than as the program loads, after any constant of another file that it holds: the
/// Windows build may make those after this file's values.
const auto& fields() {
  // `hasPhoto` names no JSON key because `fromJson` sets it from the image's URL. `isSynced` has
  // an empty key and a fixed value, so a phone read from JSON counts as synced. The IMEI list has
  // three sources in turn: "imeis", the same key inside "accessories", then the main IMEI. With
  // "imei" as "A" and neither list present, it becomes ["A"].
  static const auto table = schema::table<Phone>(
      field(0, &Phone::clientId).jsonReadOnly("client_id", Read::strictText),
      field(1, &Phone::serverId).jsonReadOnly("id", Read::textOrAbsent),
      field(2, &Phone::shopId).jsonReadOnly("shop_id", Read::textOrEmpty),
      field(3, &Phone::buyDate).jsonReadOnly("buy_date", Read::lenientDate).orNow(),
      field(4, &Phone::brand).jsonReadOnly("brand", Read::strictText).orJson(QString()),
      field(5, &Phone::model).jsonReadOnly("model", Read::strictText).orJson(QString()),
      field(6, &Phone::imei).jsonReadOnly("imei", Read::strictText).orJson(QString()),
      field(35, &Phone::imeis)
          .jsonReadOnly("imeis", Read::stringElements)
          .orKey("imeis", accessories)
          .orDerived(derivedImeis),
      field(7, &Phone::condition).jsonReadOnly("condition", Read::strictText).orJson(phone_condition::good),
      field(8, &Phone::buyPrice).jsonReadOnly("buy_price", Read::strictInteger).orJson(0),
      field(9, &Phone::sellerName).jsonReadOnly("seller_name", Read::strictText).orJson(QString()),
      field(10, &Phone::sellerPhone).jsonReadOnly("seller_phone", Read::strictText),
      field(11, &Phone::sellerCnic).jsonReadOnly("seller_cnic", Read::strictText), field(12, &Phone::hasPhoto),
      field(13, &Phone::imageUrl).jsonReadOnly("photo_url", Read::strictText).orKey("image_url"),
      field(14, &Phone::hasCharger).jsonReadOnly("charger", Read::boolean).in(accessories).orKey("has_charger"),
      field(15, &Phone::hasBox).jsonReadOnly("box", Read::boolean).in(accessories).orKey("has_box"),
      field(16, &Phone::hasEarphones).jsonReadOnly("earphones", Read::boolean).in(accessories).orKey("has_earphones"),
      field(17, &Phone::accessoriesNote)
          .jsonReadOnly("note", Read::strictText)
          .in(accessories)
          .orKey("accessories_note"),
      field(36, &Phone::ram).jsonReadOnly("ram", Read::strictText).in(accessories).orKey("ram"),
      field(37, &Phone::storage).jsonReadOnly("storage", Read::strictText).in(accessories).orKey("storage"),
      field(45, &Phone::color).jsonReadOnly("color", Read::strictText).in(accessories).orKey("color"),
      field(38, &Phone::returnWindowDays)
          .jsonReadOnly("return_window_days", Read::strictInteger)
          .in(accessories)
          .orKey("return_window_days"),
      field(39, &Phone::isReturned)
          .jsonReadOnly("is_returned", Read::boolean)
          .in(accessories)
          .orKey("is_returned")
          .orStored(false),
      field(40, &Phone::returnDate)
          .jsonReadOnly("return_date", Read::textFormDate)
          .in(accessories)
          .orKey("return_date"),
      field(41, &Phone::returnReason)
          .jsonReadOnly("return_reason", Read::strictText)
          .in(accessories)
          .orKey("return_reason"),
      field(42, &Phone::creditApplied)
          .jsonReadOnly("credit_applied", Read::strictInteger)
          .in(accessories)
          .orKey("credit_applied")
          .orDefault(0),
      field(43, &Phone::purchaseCreditAmount).jsonReadOnly("purchase_credit_amount", Read::strictInteger),
      field(44, &Phone::purchaseDueDate).jsonReadOnly("purchase_due_date", Read::dateOrAbsent),
      field(18, &Phone::sellDate).jsonReadOnly("sell_date", Read::dateOrAbsent),
      field(19, &Phone::sellPrice).jsonReadOnly("sell_price", Read::strictInteger),
      field(20, &Phone::buyerName).jsonReadOnly("buyer_name", Read::strictText),
      field(21, &Phone::buyerPhone).jsonReadOnly("buyer_phone", Read::strictText),
      field(22, &Phone::buyerCnic).jsonReadOnly("buyer_cnic", Read::strictText),
      field(23, &Phone::paymentMethod).jsonReadOnly("payment_method", Read::strictText),
      field(24, &Phone::paymentRef).jsonReadOnly("payment_ref", Read::strictText),
      field(25, &Phone::isInstallment).jsonReadOnly("is_installment", Read::boolean),
      field(26, &Phone::installmentPaid).jsonReadOnly("installment_paid", Read::strictInteger).orJson(0),
      field(27, &Phone::installmentTotal).jsonReadOnly("installment_total", Read::strictInteger),
      field(28, &Phone::installmentPerMonth).jsonReadOnly("installment_per_month", Read::strictInteger),
      field(29, &Phone::installmentCount).jsonReadOnly("num_installments", Read::strictInteger),
      field(30, &Phone::installmentDayOfMonth).jsonReadOnly("installment_day_of_month", Read::strictInteger),
      field(31, &Phone::isSynced).jsonReadOnly({}, Read::fixed).orJson(true),
      field(32, &Phone::isDeleted).jsonReadOnly("is_deleted", Read::trueOrOne),
      field(33, &Phone::updatedAt).jsonReadOnly("updated_at", Read::lenientDate).orNow(),
      field(34, &Phone::createdAt).jsonReadOnly("created_at", Read::lenientDate).orNow(),
      field(46, &Phone::retailPrice)
          .jsonReadOnly("retail_price", Read::strictInteger)
          .in(accessories)
          .orKey("retail_price"),
      field(47, &Phone::tradeInInvoiceId).jsonReadOnly("trade_in_invoice_id", Read::textOrAbsent).in(accessories),
      field(48, &Phone::ptaStatus).jsonReadOnly("pta_status", Read::textOrAbsent).in(accessories),
      field(49, &Phone::batteryHealth).jsonReadOnly("battery_health", Read::number).in(accessories),
      field(50, &Phone::grade).jsonReadOnly("grade", Read::textOrAbsent).in(accessories),
      field(51, &Phone::inspection).jsonReadOnly("inspection", Read::textList).in(accessories),
      field(52, &Phone::wholesalePrice).jsonReadOnly("wholesale_price", Read::strictInteger).in(accessories),
      field(53, &Phone::warrantyDays).jsonReadOnly("warranty_days", Read::number).in(accessories),
      field(54, &Phone::category).jsonReadOnly("category", Read::textOrAbsent).in(accessories),
      field(55, &Phone::guarantorName).jsonReadOnly("guarantor_name", Read::textOrAbsent).in(accessories),
      field(56, &Phone::guarantorPhone).jsonReadOnly("guarantor_phone", Read::textOrAbsent).in(accessories),
      field(57, &Phone::guarantorCnic).jsonReadOnly("guarantor_cnic", Read::textOrAbsent).in(accessories),
      field(58, &Phone::guarantorAddress).jsonReadOnly("guarantor_address", Read::textOrAbsent).in(accessories),
      field(59, &Phone::qistLog).jsonReadOnly("qist_log", Read::textOrAbsent).in(accessories),
      field(60, &Phone::isUsed).jsonReadOnly("is_used", Read::trueOnly).in(accessories).orStored(false));
  return table;
}

// Numbers 0 to 60 make 61 fields. A new field takes the next free number, 61, and raises this
// count to 62. `decltype` does not call `fields`, so the check builds no table; the reference is
// stripped because a static member cannot be named through a reference type.
static_assert(std::remove_cvref_t<decltype(fields())>::count == 61);

// Used by `toJson` for texts, lists and optional values. Plain amounts and flags go into the
// object directly, and dates go through `dateOnly`.
template <class T>
Json valueOf(const T& value) {
  return schema::toJson(value, schema::Write::value);
}

// Tests for presence, not for content: a price of 0 or an empty text that is present here wins
// over the local value. With 0 here and 50000 in the local copy the result stays 0; with nothing
// here it becomes 50000.
template <class T>
void keepIfAbsent(std::optional<T>& here, const std::optional<T>& local) {
  if (!here) here = local;
}

}  // namespace

// Hands over the same table that `fromJson` reads with. The table is a function's static, so it
// outlives the adapter's users for the length of the program's normal run.
std::shared_ptr<const TypeAdapter> PhoneRecord::adapter() {
  return schema::adapterOf<PhoneRecord>(fields());
}

// An empty IMEI gives an empty list, not a list of one empty text, so the size of the list is the
// number of IMEIs known. The text is not trimmed.
QStringList PhoneRecord::imeisOf(const QString& imei) {
  return imei.isEmpty() ? QStringList() : QStringList{imei};
}

// A value of the wrong kind leaves by an exception from the table, so no half-read phone is
// returned.
PhoneRecord PhoneRecord::fromJson(const Json& json) {
  PhoneRecord phone = fields().fromJson(json);
  // The image's URL is read only from a member that holds a value, so it is there exactly when one was.
  phone.hasPhoto = phone.imageUrl.has_value();
  return phone;
}

// Leaves out the server id, the shop, the synced flag and the created and updated times, which are
// read from the server but not sent. The IMEI list goes out twice, at the top and inside
// "accessories", the two places the table reads it from. "is_sold" is derived from `sellDate` and
// has no entry in the table. Dates lose their time of day: a sale made at 14:30 goes out with its
// day alone.
Json PhoneRecord::toJson() const {
  using json::dateOnly;
  return Json{
      {"client_id", valueOf(clientId)},
      {"brand", valueOf(brand)},
      {"model", valueOf(model)},
      {"imei", valueOf(imei)},
      {"imeis", valueOf(imeis)},
      {"condition", valueOf(condition)},
      {"buy_price", buyPrice},
      {"buy_date", dateOnly(buyDate)},
      {"seller_name", valueOf(sellerName)},
      {"seller_phone", valueOf(sellerPhone)},
      {"seller_cnic", valueOf(sellerCnic)},
      {"photo_url", valueOf(imageUrl)},
      {"accessories",
       Json{
           {"charger", hasCharger},
           {"box", hasBox},
           {"earphones", hasEarphones},
           {"note", valueOf(accessoriesNote)},
           {"ram", valueOf(ram)},
           {"storage", valueOf(storage)},
           {"color", valueOf(color)},
           {"return_window_days", valueOf(returnWindowDays)},
           {"warranty_days", valueOf(warrantyDays)},
           {"retail_price", valueOf(retailPrice)},
           {"imeis", valueOf(imeis)},
           {"wholesale_price", valueOf(wholesalePrice)},
           {"pta_status", valueOf(ptaStatus)},
           {"battery_health", valueOf(batteryHealth)},
           {"grade", valueOf(grade)},
           {"category", valueOf(category)},
           {"is_used", isUsed},
           {"guarantor_name", valueOf(guarantorName)},
           {"guarantor_phone", valueOf(guarantorPhone)},
           {"guarantor_cnic", valueOf(guarantorCnic)},
           {"guarantor_address", valueOf(guarantorAddress)},
           {"qist_log", valueOf(qistLog)},
           {"inspection", valueOf(inspection)},
           {"trade_in_invoice_id", valueOf(tradeInInvoiceId)},
           {"is_returned", isReturned},
           {"return_date", dateOnly(returnDate)},
           {"return_reason", valueOf(returnReason)},
           {"credit_applied", creditApplied},
       }},
      {"is_sold", sellDate.has_value()},
      {"sell_date", dateOnly(sellDate)},
      {"sell_price", valueOf(sellPrice)},
      {"buyer_name", valueOf(buyerName)},
      {"buyer_phone", valueOf(buyerPhone)},
      {"buyer_cnic", valueOf(buyerCnic)},
      {"payment_method", valueOf(paymentMethod)},
      {"payment_ref", valueOf(paymentRef)},
      {"is_installment", isInstallment},
      // The server knows a qist sale's total as its sell price, which the two always are.
      {"installment_total", isInstallment ? valueOf(sellPrice) : Json()},
      {"installment_paid", installmentPaid},
      {"num_installments", valueOf(installmentCount)},
      {"installment_per_month", valueOf(installmentPerMonth)},
      {"installment_day_of_month", valueOf(installmentDayOfMonth)},
      {"purchase_credit_amount", valueOf(purchaseCreditAmount)},
      {"purchase_due_date", dateOnly(purchaseDueDate)},
      {"is_deleted", isDeleted},
  };
}

// Changes this copy and leaves `local` as it is. Details not handled below, such as the colour,
// the RAM or the return reason, stay as the server sent them, even when absent.
void PhoneRecord::keepLocalOnlyDetailsFrom(const PhoneRecord& local) {
  // This case must come first: with no IMEI here, the test below would look for an empty text in
  // the local list. The number and the list are taken together so that the list still includes the
  // main IMEI.
  if (imei.isEmpty() && !local.imei.isEmpty()) {
    imei = local.imei;
    // A shorter list is completed only if the local one knows this phone's main IMEI. With ["A"]
    // here and ["A", "B"] locally, the second number comes back. If the main IMEI was changed to
    // "C", the local list lacks it and belongs to the old number, so the server's list stands.
    imeis = local.imeis;
  } else if (imeis.size() < local.imeis.size() && local.imeis.contains(imei)) {
    imeis = local.imeis;
  }

  keepIfAbsent(retailPrice, local.retailPrice);
  keepIfAbsent(wholesalePrice, local.wholesalePrice);
  keepIfAbsent(warrantyDays, local.warrantyDays);
  keepIfAbsent(ptaStatus, local.ptaStatus);
  keepIfAbsent(batteryHealth, local.batteryHealth);
  keepIfAbsent(grade, local.grade);
  keepIfAbsent(inspection, local.inspection);
  keepIfAbsent(tradeInInvoiceId, local.tradeInInvoiceId);
  keepIfAbsent(category, local.category);
  // A plain flag cannot tell "not sent" from false, so true in either copy wins. A false from the
  // server therefore does not clear a local true.
  isUsed = isUsed || local.isUsed;
  keepIfAbsent(guarantorName, local.guarantorName);
  keepIfAbsent(guarantorPhone, local.guarantorPhone);
  keepIfAbsent(guarantorCnic, local.guarantorCnic);
  keepIfAbsent(guarantorAddress, local.guarantorAddress);
  keepIfAbsent(qistLog, local.qistLog);

  // The server does not know the shop's own accounts, so it cannot send back a sale paid into one.
  if (sellDate && !paymentMethod && orEmpty(local.paymentMethod).startsWith(accountPaymentPrefix)) {
    // Asked for only while this copy is sold, so a phone back in stock does not take on the
    // payment method of its former sale. A local method without the account prefix is not copied,
    // and a method the server did send is never replaced.
    paymentMethod = local.paymentMethod;
  }
}

// A category of spaces alone counts as none. The member itself keeps its spaces: " Tablets " is
// answered as "Tablets" but stays stored as it was.
QString PhoneRecord::categoryName() const {
  const QString trimmed = orEmpty(category).trimmed();
  return trimmed.isEmpty() ? u"General"_s : trimmed;
}

// Depends on the sell price being present, not on `sellDate`. Bought at 40000 and sold at 45000
// gives 5000; sold at 38000 gives -2000. On a qist sale the whole price counts, however little has
// been received, so this is not cash in hand.
Rupees PhoneRecord::profit() const {
  return sellPrice ? *sellPrice - buyPrice : 0;
}

// With a price of 60000 and 25000 received, 35000 is owed. As `installmentPaid` includes the down
// payment, that must not be subtracted again.
Rupees PhoneRecord::installmentOutstanding() const {
  return isInstallment && sellPrice ? *sellPrice - installmentPaid : 0;
}

// The name alone decides: a guarantor's phone, CNIC or address without a name does not count, nor
// does a name of spaces.
bool PhoneRecord::hasGuarantor() const {
  return !orEmpty(guarantorName).trimmed().isEmpty();
}

bool PhoneRecord::isFullyPaid() const {
  // Needed because a sale that is not on qist owes 0 by the sum below and would otherwise pass for
  // a paid-off qist sale.
  if (!isInstallment) return false;
  // Overpayment counts as paid: 61000 received on a price of 60000 leaves -1000. A qist sale
  // without a price yields 0 and so counts as paid too.
  return (sellPrice ? *sellPrice - installmentPaid : 0) <= 0;
}

}  // namespace kelvaro
