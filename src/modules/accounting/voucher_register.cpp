#include "modules/accounting/voucher_register.h"

#include "modules/accounting/accounting_notifier.h"

namespace kelvaro {

using namespace Qt::StringLiterals;

VoucherRegister::VoucherRegister(const AccountingNotifier& accounting)
    : accounting_(accounting), following_(accounting.changed().connect([this] { stale_ = true; })) {}

void VoucherRegister::take() const {
  const AccountingState& state = accounting_.state();
  listed_ = state.filteredVouchers();
  texts_.clear();
  texts_.reserve(listed_.size());
  received_ = 0;
  paid_ = 0;
  for (const Shared<Voucher>& voucher : listed_) {
    (voucher->type == voucher_type::receive ? received_ : paid_) += voucher->amount;
    // One text per voucher; the separator keeps a search from matching across two fields.
    texts_.push_back((voucher->number + u'\x1f' + voucher->accountName.value_or(QString()) + u'\x1f' +
                      voucher->partyName.value_or(QString()) + u'\x1f' + voucher->partyPhone.value_or(QString()) +
                      u'\x1f' + voucher->description.value_or(QString()))
                         .toLower());
  }
  stale_ = false;
  takenFrom_ = state.vouchers().data();
}

VoucherRegisterView VoucherRegister::compute(const QString& search) const {
  // The books tell most changes; a state built anew from records they do not watch shows by its new list.
  if (stale_ || takenFrom_ != accounting_.state().vouchers().data()) take();
  VoucherRegisterView view{.received = received_, .paid = paid_};
  const QString needle = search.trimmed().toLower();
  if (needle.isEmpty()) {
    view.shown = listed_;
    return view;
  }
  for (size_t i = 0; i < listed_.size(); ++i) {
    if (texts_[i].contains(needle)) view.shown.push_back(listed_[i]);
  }
  return view;
}

}  // namespace kelvaro
