/*
 * Turns the typed fields into a draft and writes it in one coroutine. An edit is written as soon
 * as the party is completed; a new voucher first passes the overpayment question, then the loan
 * offer, and only what the loans leave is recorded. `stored_` is cleared at the start, so after a
 * save that stays open, or an edit, `stored` is null.
 */
#include "modules/accounting/voucher_form.h"

#include "core/format/pkr_formatter.h"
#include "core/interaction/loan_offer.h"
#include "core/interaction/user_prompts.h"
#include "data/models/party_type.h"
#include "l10n/app_trans.h"
#include "modules/accounting/accounting_notifier.h"
#include "modules/ledger/ledger_directory.h"
#include "modules/ledger/ledger_directory_notifier.h"
#include "modules/ledger/ledger_person.h"

namespace kelvaro {

using namespace Qt::StringLiterals;

namespace {

OptionalText orNone(const QString& text) {
  const QString trimmed = text.trimmed();
  return trimmed.isEmpty() ? OptionalText() : OptionalText(trimmed);
}

}  // namespace

VoucherForm::VoucherForm(Parts parts, const QString& type, Shared<Voucher> existing)
    : parts_(parts), type_(type), receipt_(type == voucher_type::receive), existing_(std::move(existing)) {}

void VoucherForm::link(VoucherFormFields& fields, Shared<PhoneRecord> purchase, Rupees outstanding) {
  fields.purchase = std::move(purchase);
  // A null purchase only removes the link; party and amount filled in from an earlier purchase
  // stay in the fields.
  if (!fields.purchase) return;
  if (fields.partyName.trimmed().isEmpty()) fields.partyName = fields.purchase->sellerName;
  if (fields.partyPhone.trimmed().isEmpty()) fields.partyPhone = fields.purchase->sellerPhone.value_or(QString());
  if (!fields.partyType) fields.partyType = party_type::supplier;
  // Written without grouping marks because `save` parses the text with `toLongLong`, which rejects
  // "1,250".
  if (fields.amountText.trimmed().isEmpty()) fields.amountText = QString::number(outstanding);
}

QCoro::Task<VoucherSave> VoucherForm::save(VoucherFormFields fields, std::function<bool()> stillOpen) {
  stored_ = nullptr;
  bool isNumber = false;
  const QString amountText = fields.amountText.trimmed();
  // Twelve characters hold at most 999999999999, far inside 64 bits. A longer text leaves
  // `isNumber` false and is refused like one that is no number.
  const Rupees amount = amountText.size() <= 12 ? amountText.toLongLong(&isNumber) : 0;
  if (!fields.account || !isNumber || amount <= 0) {
    parts_.prompts.info("Error"_tr, "Account and a valid amount are required."_tr);
    co_return VoucherSave::stays;
  }

  const std::shared_ptr<const LedgerDirectory> ledgers = parts_.ledgers.directory();
  const QString name = fields.partyName.trimmed();
  QString phone = fields.partyPhone.trimmed();
  // A typed phone wins. This comes before the party type and supplier lookups because both use the
  // completed phone.
  if (phone.isEmpty()) phone = ledgers->uniquePhoneFor(name).value_or(QString());
  OptionalText partyType = fields.partyType;
  if (!partyType) partyType = ledgers->partyTypeFor(receipt_, orNone(name), orNone(phone));

  VoucherDraft draft{.account = fields.account,
                     .amount = amount,
                     .date = fields.date,
                     .description = fields.description,
                     .partyType = partyType,
                     .type = type_,
                     .partyName = orNone(name),
                     .partyPhone = orNone(phone)};

  if (existing_) {
    // The draft starts without a phone, so the stored link is carried over; a purchase in the
    // fields is not used for an edit.
    draft.phoneClientId = existing_->phoneClientId;
    if (!parts_.accounting.editVoucher(existing_->clientId, draft)) co_return VoucherSave::stays;
    parts_.prompts.success("Voucher updated"_tr, existing_->number);
    co_return VoucherSave::closes;
  }

  if (!receipt_ && partyType == party_type::supplier) {
    // Starting at the full amount means that no question is asked when neither a linked purchase
    // nor a known supplier gives a debt to compare with.
    Rupees owed = amount;
    if (fields.purchase) {
      owed = AccountingNotifier::purchaseOutstanding(*fields.purchase, *ledgers);
    } else if (const LedgerPerson* supplier = AccountingNotifier::supplierFor(name, phone, *ledgers)) {
      owed = supplier->outstanding();
    }
    // Paying 10000 on a debt of 8000 asks about an extra 2000; an exact payment passes without a
    // question.
    if (owed < amount) {
      const bool advance = co_await parts_.prompts.confirm(
          {.title = "overpayTitle"_tr,
           .message = "overpayMsg"_tr.trParams({{"extra", u"PKR "_s + PkrFormatter::grouped(amount - owed)}}),
           .confirmLabel = "saveAsAdvance"_tr});
      if (!advance || !stillOpen()) co_return VoucherSave::stays;
    }
  }

  Rupees rest = amount;
  // A linked purchase skips the loan offer, so the whole amount goes to that purchase.
  if (!fields.purchase) {
    const Rupees applied = co_await parts_.loans.offer({.account = fields.account,
                                                        .amount = amount,
                                                        .date = fields.date,
                                                        .partyName = name,
                                                        .partyPhone = phone,
                                                        .type = type_});
    if (!stillOpen()) co_return VoucherSave::stays;
    // With 5000 paid and 3000 applied to loans, 2000 is left for the voucher.
    rest = amount - applied;
    // All of it went to the loans: there is nothing left to record here.
    if (rest < 1) co_return VoucherSave::closes;
  }

  // Replaces the full amount set when the draft was built, so the part that went to loans is not
  // recorded twice.
  draft.amount = rest;
  draft.phoneClientId = fields.purchase ? OptionalText(fields.purchase->clientId) : OptionalText();
  // A refusal (the role, the date lock) has shown its own toast; the form is done either way.
  stored_ = parts_.accounting.addVoucher(draft);
  co_return VoucherSave::closes;
}

}  // namespace kelvaro
