#pragma once

#include <QWidget>
#include <vector>

#include "modules/settings/receipt_settings.h"
#include "platform/signal.h"

namespace kelvaro {

class UserPrompts;

namespace ui {
class Switch;
}

/// The page of "/settings/receipt": the invoice style picker, the shop's WhatsApp reminder wordings, and a switch
/// for each of the eleven fields that receipts and invoices print, in four groups. The switches belong to this
/// machine; the wordings to the session's shop.
class ReceiptSettingsScreen final : public QWidget {
public:
  explicit ReceiptSettingsScreen(UserPrompts& prompts);
  ~ReceiptSettingsScreen() override;

  /// The switch of a field of `setting::receiptFields`.
  ui::Switch* switchOf(const QString& field) const;

private:
  void follow();

  ReceiptSettingsController controller_;
  std::vector<std::pair<QString, ui::Switch*>> switches_;
  std::vector<Connection> connections_;
};

}  // namespace kelvaro
