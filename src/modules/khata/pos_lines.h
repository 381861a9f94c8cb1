#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "data/models/phone_record.h"
#include "data/models/product.h"
#include "data/records.h"
#include "modules/khata/till_numbers.h"
#include "platform/text.h"

namespace kelvaro {

/// A phone on the till's bill. `phone` is the record as it stood when it went on the bill, for showing it;
/// checkout reads it again.
struct PosCartItem {
  Shared<PhoneRecord> phone;
  /// The sale price as typed.
  QString priceText;

  const QString& id() const { return phone->clientId; }
  Rupees price() const { return digitsValue(priceText); }
  bool hasPrice() const { return price() > 0; }
};

/// A product line of the till's bill.
struct PosAccessoryLine {
  Shared<Product> product;
  QString qtyText = u"1"_s;
  /// The unit price as typed.
  QString priceText;

  const QString& id() const { return product->clientId; }
  qint64 qty() const { return digitsValue(qtyText); }
  Rupees unitPrice() const { return digitsValue(priceText); }
  /// Quantity × unit price, held at the largest amount there is.
  Rupees lineTotal() const;
  bool isValid() const { return qty() >= 1 && unitPrice() >= 1; }
};

/// One payment line of a split payment.
struct PosTender {
  /// A payment token.
  QString method = u"cash"_s;
  QString amountText;

  Rupees amount() const { return digitsValue(amountText); }
};

/// A phone the customer hands in towards the bill.
struct PosTradeIn {
  QString brand;
  QString model;
  /// As typed; may be empty or hold no digits.
  QString imei;
  QString condition = phone_condition::good;
  Rupees value = 0;
};

/// How many digits the page's instalment count takes: a barcode scanned into it must not become a plan of
/// millions of instalments.
inline constexpr int installmentCountDigits = 2;

/// The inputs of the bill that the page writes as texts.
enum class PosInput {
  buyerName,
  buyerPhone,
  guarantorName,
  guarantorPhone,
  guarantorCnic,
  guarantorAddress,
  downPayment,
  /// The page takes `installmentCountDigits` digits here, as the sale form does; checkout refuses more than 99.
  installmentCount,
  dayOfMonth,
  discountValue,
  taxPercent,
  shipping,
};

/// Everything a bill at the till holds, as plain texts and numbers.
struct PosBill {
  std::vector<PosCartItem> cart;
  std::vector<PosAccessoryLine> accessories;

  QString buyerName;
  QString buyerPhone;
  QString guarantorName;
  QString guarantorPhone;
  QString guarantorCnic;
  QString guarantorAddress;
  QString downPaymentText;
  QString installmentCountText = u"3"_s;
  QString dayOfMonthText;

  /// The payment token of a single payment.
  QString paymentMethod = u"cash"_s;
  /// A `discount_type`.
  QString discountType = u"fixed"_s;
  QString discountValueText = u"0"_s;
  QString taxPercentText = u"0"_s;
  QString shippingText = u"0"_s;

  bool splitPayment = false;
  bool wholesale = false;
  /// 0 for none.
  qint64 warrantyDays = 0;
  /// None: the signed-in user.
  OptionalText soldBy;
  std::vector<PosTender> tenders;
  std::optional<PosTradeIn> tradeIn;
  bool isInstallment = false;

  bool isEmpty() const { return cart.empty() && accessories.empty(); }
};

}  // namespace kelvaro
