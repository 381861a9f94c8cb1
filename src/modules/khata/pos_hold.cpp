/*
 * Turns the list of held carts into JSON and back. Both directions spell out the same keys, so a
 * key renamed on one side must be renamed on the other, and carts stored under the old key would
 * then read as if it were missing. Prices, quantities and rates travel as the typed text and are
 * not parsed here. A wrong shape or a missing id throws and yields no holds at all, while other
 * missing members fall back to defaults.
 */
#include "modules/khata/pos_hold.h"

#include "platform/clock.h"

namespace kelvaro {

namespace {

std::string utf8(const QString& text) {
  return text.toStdString();
}

QString textOr(const Json& object, std::string_view key, const QString& fallback) {
  return json::textOrAbsent(object, key).value_or(fallback);
}

}  // namespace

Json PosHold::toJson(const std::vector<PosHold>& holds) {
  Json list = Json::array();
  for (const PosHold& hold : holds) {
    Json items = Json::array();
    for (const Phone& phone : hold.items)
      items.push_back({{"client_id", utf8(phone.clientId)}, {"price", utf8(phone.price)}});
    Json accessories = Json::array();
    for (const Accessory& line : hold.accessories) {
      accessories.push_back(
          {{"product_id", utf8(line.productId)}, {"qty", utf8(line.qty)}, {"price", utf8(line.price)}});
    }
    list.push_back({
        {"id", hold.id},
        {"at", utf8(hold.at.toLocal().toIso8601String())},
        {"buyer_name", utf8(hold.buyerName)},
        {"buyer_phone", utf8(hold.buyerPhone)},
        {"payment_method", utf8(hold.paymentMethod)},
        {"discount_type", utf8(hold.discountType)},
        {"discount_value", utf8(hold.discountValue)},
        {"tax_percent", utf8(hold.taxPercent)},
        {"shipping", utf8(hold.shipping)},
        {"items", std::move(items)},
        {"accessories", std::move(accessories)},
    });
  }
  return list;
}

std::vector<PosHold> PosHold::listFromJson(const Json& json) {
  if (!json.is_array()) throw JsonTypeError("The held carts are not a list.");
  std::vector<PosHold> holds;
  for (const Json& entry : json) {
    if (!entry.is_object()) throw JsonTypeError("A held cart is not an object.");
    const std::optional<qint64> id = json::strictInteger(entry, "id");
    // No id is made up here: `deleteHold` removes by id, and an invented one could match another
    // hold and take it away too.
    if (!id) throw JsonTypeError("A held cart has no id.");
    PosHold hold;
    hold.id = *id;
    hold.at = json::textFormDate(entry, "at").value_or(Clock::now());
    hold.buyerName = textOr(entry, "buyer_name", {});
    hold.buyerPhone = textOr(entry, "buyer_phone", {});
    // These fallbacks repeat the member defaults of `PosHold` and replace them on assignment, so a
    // default changed in the struct has to be changed here as well.
    hold.paymentMethod = textOr(entry, "payment_method", u"cash"_s);
    hold.discountType = textOr(entry, "discount_type", u"fixed"_s);
    hold.discountValue = textOr(entry, "discount_value", u"0"_s);
    hold.taxPercent = textOr(entry, "tax_percent", u"0"_s);
    hold.shipping = textOr(entry, "shipping", u"0"_s);
    for (const Json& item : json::member(entry, "items")) {
      hold.items.push_back(
          {.clientId = json::textOrEmpty(item, "client_id"), .price = json::textOrEmpty(item, "price")});
    }
    for (const Json& line : json::member(entry, "accessories")) {
      hold.accessories.push_back({.price = json::textOrEmpty(line, "price"),
                                  .productId = json::textOrEmpty(line, "product_id"),
                                  .qty = textOr(line, "qty", u"1"_s)});
    }
    holds.push_back(std::move(hold));
  }
  return holds;
}

}  // namespace kelvaro
