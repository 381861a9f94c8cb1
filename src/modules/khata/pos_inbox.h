#pragma once

#include <vector>

#include "core/services/services.h"
#include "data/models/phone_record.h"
#include "data/models/saved_quotation.h"
#include "data/models/saved_quotation_item.h"
#include "platform/signal.h"
#include "platform/text.h"

namespace kelvaro {

/// What other pages hand to the till: phones to sell and the lines of a saved quotation, with its customer. The
/// lines wait here until a till takes them; an open till takes them as soon as they come. Registered, it is emptied
/// when the user signs out and when the shop changes, so that no line reaches another shop's till.
class PosInbox final : public AppService {
public:
  /// The program's one inbox, registered on first use.
  static PosInbox& shared();

  const std::vector<SavedQuotationItem>& pending() const { return pending_; }
  /// Once for each change of `pending`.
  const Signal<>& changed() const { return changed_; }
  /// The customer of the last quotation loaded, until a till takes a batch of lines.
  const OptionalText& pendingBuyerName() const { return buyerName_; }
  const OptionalText& pendingBuyerPhone() const { return buyerPhone_; }

  /// A phone line at the phone's retail price (0 when it has none below 1).
  void addPhone(const PhoneRecord& phone);
  /// The quotation's phone and product lines, in order, and its customer; its adjustments are left out.
  void load(const SavedQuotation& quotation);
  /// The pending lines, which are then no longer pending.
  std::vector<SavedQuotationItem> take();
  /// Forgets the remembered customer.
  void forgetBuyer();
  /// Forgets every pending line and the customer.
  void clear();

protected:
  void onInit() override;

private:
  void replace(std::vector<SavedQuotationItem> lines);

  std::vector<SavedQuotationItem> pending_;
  OptionalText buyerName_;
  OptionalText buyerPhone_;
  Signal<> changed_;
  std::vector<Connection> sessionChanged_;
};

}  // namespace kelvaro
