// The ways a bill outlives the moment: held carts, the inbox from other pages, and the quotation.

#include <algorithm>
#include <utility>

#include "core/format/phone_specs.h"
#include "core/services/dovra_service.h"
#include "core/settings/settings.h"
#include "core/settings/settings_keys.h"
#include "l10n/app_trans.h"
#include "modules/khata/pos_controller.h"
#include "modules/khata/pos_inbox.h"
#include "modules/quotation/quotation_service.h"
#include "platform/clock.h"

namespace kelvaro {

namespace {

Settings settingsOf(DovraService& store) {
  return Settings(store.box(boxes::settings));
}

bool sellable(const Shared<PhoneRecord>& phone) {
  return phone && !phone->isDeleted && !phone->sellDate;
}

}  // namespace

// The value is read raw, so one that is not text is passed over like a missing or empty one. The
// list loads whole or not at all: a single entry that `listFromJson` rejects ends in the catch
// below.
void PosController::loadHolds() {
  const std::optional<Value> stored = store_.box(boxes::settings).get(setting::posHolds.name);
  const QString* text = stored ? stored->getIf<QString>() : nullptr;
  if (!text || text->isEmpty()) return;
  try {
    holds_ = PosHold::listFromJson(Json::parse(text->toStdString()));
  } catch (const std::exception&) {
    // A damaged list is forgotten here; the next hold writes a sound one over it.
    holds_.clear();
  }
}

// Writes the whole list each time and lets a failed write throw; `holdCart` and `deleteHold` then
// put the old list back.
void PosController::saveHolds() {
  settingsOf(store_).put(setting::posHolds, PosHold::toJson(holds_));
}

void PosController::holdCart() {
  if (!canSellOnQist()) return;
  const DateTime now = Clock::now();
  // Two holds within one millisecond, or under a clock that stands still, must still be told apart.
  qint64 id = now.microsecondsSinceEpoch() / 1000;
  // Each pass lifts the id above the one compared, so it ends above them all, even after the clock
  // was set back. With 1000 and 1001 held and the clock at 1000, it goes to 1001, then 1002.
  for (const PosHold& other : holds_) id = std::max(id, other.id + 1);
  PosHold hold{.id = id,
               .at = now,
               .buyerName = bill_.buyerName,
               .buyerPhone = bill_.buyerPhone,
               .paymentMethod = bill_.paymentMethod,
               .discountType = bill_.discountType,
               .discountValue = bill_.discountValueText,
               .taxPercent = bill_.taxPercentText,
               .shipping = bill_.shippingText};
  for (const PosCartItem& line : bill_.cart) hold.items.push_back({.clientId = line.id(), .price = line.priceText});
  for (const PosAccessoryLine& line : bill_.accessories) {
    hold.accessories.push_back({.price = line.priceText, .productId = line.id(), .qty = line.qtyText});
  }
  std::vector<PosHold> holds = holds_;
  holds.push_back(std::move(hold));
  const std::vector<PosHold> before = std::exchange(holds_, std::move(holds));
  try {
    // Stored before the till is cleared: when this throws, the bill has not been touched.
    saveHolds();
  } catch (...) {
    holds_ = before;
    throw;
  }
  reset();
}

void PosController::resumeHold(const PosHold& hold) {
  // A copy: the hold may be one of `holds_`, which changes below.
  const PosHold held = hold;
  // Taken off the list first: a failed write leaves both the bill and the hold as they were.
  deleteHold(held.id);
  reset();
  bill_.buyerName = held.buyerName;
  bill_.buyerPhone = held.buyerPhone;
  bill_.paymentMethod = held.paymentMethod;
  bill_.discountType = held.discountType;
  bill_.discountValueText = held.discountValue;
  bill_.taxPercentText = held.taxPercent;
  bill_.shippingText = held.shipping;
  for (const PosHold::Phone& entry : held.items) {
    const Shared<PhoneRecord> phone = store_.box(boxes::phones).get(entry.clientId);
    if (!sellable(phone)) continue;
    PosCartItem line = cartLineFor(phone, false);
    // The price typed when the bill was held wins over the phone's present one, so the wholesale
    // flag passed above does not matter for the price.
    line.priceText = entry.price;
    bill_.cart.push_back(std::move(line));
  }
  for (const PosHold::Accessory& entry : held.accessories) {
    const Shared<Product> product = store_.box(boxes::products).get(entry.productId);
    // Unlike `takeFromInbox`, this does not ask about shop, stock or whether the product is still
    // offered: the line returns with its held quantity even if the branch now has fewer.
    if (!product || product->isDeleted) continue;
    PosAccessoryLine line = accessoryLineFor(product, false);
    line.qtyText = entry.qty;
    line.priceText = entry.price;
    bill_.accessories.push_back(std::move(line));
  }
  // `deleteHold` has already notified once, while the old bill was still in place; this tells of
  // the finished one.
  notifyBill();
}

void PosController::deleteHold(qint64 id) {
  std::vector<PosHold> holds = holds_;
  std::erase_if(holds, [&](const PosHold& hold) { return hold.id == id; });
  const std::vector<PosHold> before = std::exchange(holds_, std::move(holds));
  try {
    saveHolds();
  } catch (...) {
    holds_ = before;
    throw;
  }
  notifyBill();
}

void PosController::takeFromInbox() {
  const std::vector<SavedQuotationItem> lines = inbox_.take();
  // The inbox has given up its lines by now, so one skipped below does not come back. Without
  // lines, the remembered buyer stays in the inbox for a later batch.
  if (lines.empty()) return;
  // Lines were handed over by another page, maybe before a change of shop or branch, and the records may have
  // changed since: only what this till offers now goes on the bill.
  const QString shop = shopId();
  for (const SavedQuotationItem& item : lines) {
    if (item.kind == quotation_item_kind::phone) {
      const Records<PhoneRecord>& offered = availablePhones();
      const auto found = std::ranges::find(offered, item.id, [](const Shared<PhoneRecord>& p) { return p->clientId; });
      if (found == offered.end()) continue;
      const Shared<PhoneRecord> phone = *found;
      // A phone already on the bill gets no second line, just the new price. A price of 0, which
      // `addPhone` gives a phone without a retail price, leaves the line's price alone.
      if (!inCart(phone->clientId)) putOnBill(phone);
      if (item.price >= 1) cartLine(phone->clientId)->priceText = QString::number(item.price);
    } else if (item.kind == quotation_item_kind::product) {
      const Shared<Product> product = store_.box(boxes::products).get(item.id);
      if (!product || product->isDeleted || !product->isOffered()) continue;
      // With no shop chosen, a product of any shop may pass. One piece in stock is enough whatever
      // the quantity asked: 5 go on the bill as 5 where the branch holds 2.
      if ((!shop.isEmpty() && product->shopId != shop) || stockOfProduct(*product) < 1) continue;
      if (!accessoryLine(product->clientId)) bill_.accessories.push_back(accessoryLineFor(product, bill_.wholesale));
      // Looked up after the insertion, because `push_back` may move the lines and the pointer must
      // lead to the one in the bill. The quantity is replaced, not added: a line of 3 that meets
      // an item of 2 ends at 2.
      PosAccessoryLine* line = accessoryLine(product->clientId);
      line->qtyText = QString::number(item.qty);
      if (item.price >= 1) line->priceText = QString::number(item.price);
    }
  }
  // What is already typed on the bill stays. Name and phone are settled separately, so a bill with
  // just a name still takes the phone.
  if (inbox_.pendingBuyerName() && !inbox_.pendingBuyerName()->isEmpty() && bill_.buyerName.trimmed().isEmpty()) {
    bill_.buyerName = *inbox_.pendingBuyerName();
  }
  if (inbox_.pendingBuyerPhone() && !inbox_.pendingBuyerPhone()->isEmpty() && bill_.buyerPhone.trimmed().isEmpty()) {
    bill_.buyerPhone = *inbox_.pendingBuyerPhone();
  }
  inbox_.forgetBuyer();
  syncQist();
  notifyBill();
}

OptionalText PosController::quotationProblem() const {
  // Asked first because `allPriced` is false for an empty bill too, which would then get the
  // message about prices.
  if (bill_.isEmpty()) return "Add something to the bill first."_tr;
  if (!allPriced()) return "Every item needs a price (and a quantity) before it can be quoted."_tr;
  return std::nullopt;
}

Shared<SavedQuotation> PosController::saveAsQuotation() {
  if (quotationProblem() || !quotations_) return nullptr;
  std::vector<SavedQuotationItem> lines;
  for (const PosCartItem& line : bill_.cart) {
    const PhoneRecord& phone = *line.phone;
    lines.push_back({.kind = quotation_item_kind::phone,
                     .id = phone.clientId,
                     .brand = phone.brand,
                     .model = phone.model,
                     .imei = phone.imei,
                     .detail = phoneSpecLine(phone),
                     .price = line.price(),
                     .qty = 1});
  }
  for (const PosAccessoryLine& line : bill_.accessories) {
    lines.push_back({.kind = quotation_item_kind::product,
                     .id = line.id(),
                     .model = line.product->name,
                     .price = line.unitPrice(),
                     .qty = line.qty()});
  }
  const SaleTotalsResult figures = totals();
  // Discount, tax and shipping become lines of their own, so that the lines carry the whole sum:
  // 50000 with a discount of 2000 and shipping of 500 is stored as 50000, -2000 and 500, together
  // 48500. `PosInbox::load` leaves these lines out again.
  const auto adjust = [&](const QString& label, Rupees price) {
    lines.push_back({.kind = quotation_item_kind::adjust, .model = label, .price = price, .qty = 1});
  };
  if (figures.discount > 0) adjust("Discount"_tr, -figures.discount);
  if (figures.tax > 0) adjust("Tax"_tr, figures.tax);
  if (figures.shipping > 0) adjust("Shipping"_tr, figures.shipping);

  Shared<SavedQuotation> saved = quotations_->saveLines(lines, bill_.buyerName, bill_.buyerPhone, std::nullopt, 7);
  if (saved) reset();
  return saved;
}

}  // namespace kelvaro
