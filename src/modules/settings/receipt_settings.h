#pragma once

#include <QString>
#include <array>
#include <map>
#include <memory>

#include "core/result.h"
#include "core/settings/settings.h"
#include "core/state/screen_controller.h"
#include "data/models/invoice.h"

namespace kelvaro {

class DovraService;

/// What receipts and invoices print, the style of the formal invoice and its accent colour. They belong to the
/// machine, not to a shop: every shop signed in here prints alike. Documents read them each time they are built.
class ReceiptSettings {
public:
  /// The accent colours offered, as 32-bit ARGB; the first is the default.
  static constexpr std::array<qint64, 7> accents = {0xFF1565C0, 0xFF059669, 0xFF7C3AED, 0xFFEA580C,
                                                    0xFFE11D48, 0xFF0F766E, 0xFF334155};

  explicit ReceiptSettings(Settings settings) : settings_(settings) {}

  /// Whether the field (one of `setting::receiptFields`) is printed; true until switched off.
  bool shows(const QString& field) const;
  void setShown(const QString& field, bool shown);

  bool showBrand() const { return shows(u"brand"_s); }
  bool showModel() const { return shows(u"model"_s); }
  bool showImei() const { return shows(u"imei"_s); }
  bool showCondition() const { return shows(u"condition"_s); }
  bool showAccessories() const { return shows(u"accessories"_s); }
  bool showBuyPrice() const { return shows(u"buy_price"_s); }
  bool showSellPrice() const { return shows(u"sell_price"_s); }
  bool showSellerInfo() const { return shows(u"seller_info"_s); }
  bool showBuyerInfo() const { return shows(u"buyer_info"_s); }
  bool showPaymentMethod() const { return shows(u"payment_method"_s); }
  bool showQrCode() const { return shows(u"qr_code"_s); }

  /// "classic", "modern", "bold" or "minimal"; any other stored text reads as "classic".
  QString invoiceStyle() const;
  /// Throws `std::invalid_argument`, writing nothing, for another style.
  void setInvoiceStyle(const QString& style);
  /// Any stored integer, used as it is; 0xFF1565C0 when none is stored.
  qint64 invoiceAccent() const;
  void setInvoiceAccent(qint64 argb);

  /// What the style picker's preview shows: the newest invoice of `shopId` that is not cancelled; else a sample bill
  /// for the shop's first phone that is not deleted, paid half in cash. Refused when there is neither. Another
  /// shop's records on this machine are never shown under this shop's header.
  static Result<Invoice> previewInvoice(const DovraService& dovra, const QString& shopId);

private:
  Settings settings_;
};

/// The switches of the receipt settings screen, one per field, each starting from what is stored. A switch moves
/// once its choice is written.
class ReceiptSettingsController : public ScreenController {
public:
  explicit ReceiptSettingsController(Settings settings);

  /// The switch of a field of `setting::receiptFields`.
  const FieldValue<bool>& shown(const QString& field) const;
  /// Writes the choice, then moves the field's switch; a failed write throws with the switch where it was.
  void toggle(const QString& field, bool shown);

private:
  ReceiptSettings settings_;
  std::map<QString, FieldValue<bool>*> switches_;
};

}  // namespace kelvaro
