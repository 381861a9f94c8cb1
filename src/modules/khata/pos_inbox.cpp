/*
 * Gathers lines for the till in one pending list and gives them up in one go. `addPhone` and
 * `load` extend a copy of the list and swap it in through `replace`, which signals once however
 * many lines came. The buyer is kept apart from the lines and survives `take`, so the taker can
 * still read it before calling `forgetBuyer`.
 */
#include "modules/khata/pos_inbox.h"

#include <utility>

#include "core/services/auth_service.h"

namespace kelvaro {

void PosInbox::addPhone(const PhoneRecord& phone) {
  std::vector<SavedQuotationItem> lines = pending_;
  lines.push_back({.kind = quotation_item_kind::phone,
                   .id = phone.clientId,
                   .brand = phone.brand,
                   .model = phone.model,
                   .imei = phone.imei,
                   .price = phone.retailPrice.value_or(0) >= 1 ? *phone.retailPrice : 0,
                   .qty = 1});
  replace(std::move(lines));
}

void PosInbox::load(const SavedQuotation& quotation) {
  // Set before `replace` signals, so that a listener taking the lines at once finds their
  // customer. A second quotation overwrites the customer but adds to the lines.
  buyerName_ = quotation.customerName;
  buyerPhone_ = quotation.customerPhone;
  std::vector<SavedQuotationItem> lines = pending_;
  for (SavedQuotationItem& item : quotation.items()) {
    if (item.kind != quotation_item_kind::adjust) lines.push_back(std::move(item));
  }
  replace(std::move(lines));
}

std::vector<SavedQuotationItem> PosInbox::take() {
  std::vector<SavedQuotationItem> taken = std::move(pending_);
  // A moved-from vector has no guaranteed content; it must be empty before the listeners look at
  // it.
  pending_.clear();
  if (!taken.empty()) changed_.notify();
  return taken;
}

void PosInbox::forgetBuyer() {
  buyerName_.reset();
  buyerPhone_.reset();
}

void PosInbox::clear() {
  forgetBuyer();
  take();
}

PosInbox& PosInbox::shared() {
  if (auto* inbox = Services::maybeFind<PosInbox>()) return *inbox;
  return Services::put(std::make_unique<PosInbox>());
}

void PosInbox::onInit() {
  AppService::onInit();
  if (const auto* session = Services::maybeFind<AuthService>()) {
    sessionChanged_.push_back(session->shopId().changed().connect([this] { clear(); }));
    sessionChanged_.push_back(session->isLoggedIn().changed().connect([this, session] {
      if (!session->isLoggedIn().value()) clear();
    }));
  }
}

void PosInbox::replace(std::vector<SavedQuotationItem> lines) {
  pending_ = std::move(lines);
  changed_.notify();
}

}  // namespace kelvaro
