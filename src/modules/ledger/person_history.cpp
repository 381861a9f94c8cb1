#include "modules/ledger/person_history.h"

#include <algorithm>

#include "core/format/pkr_formatter.h"
#include "l10n/app_trans.h"
#include "modules/ledger/ledger_directory.h"
#include "modules/ledger/supplier_account.h"
#include "modules/ledger/supplier_statement.h"
#include "platform/stable_sort.h"

namespace kelvaro {

std::vector<PersonHistoryTab> personHistoryTabs(const LedgerPerson& person) {
  const LedgerPersonRecords& records = person.records();
  std::vector<PersonHistoryTab> tabs;
  if (person.isSupplier()) {
    tabs.push_back({person_tab::main, "statementHeading"_tr, qsizetype(SupplierStatement::build(person).size())});
  } else {
    tabs.push_back({person_tab::main, "purchaseHistory"_tr, qsizetype(records.phones.size())});
  }
  tabs.push_back(
      {person_tab::payments, "Payments"_tr, qsizetype(records.payments.size() + records.collections.size())});
  if (person.isCustomer()) {
    if (!records.reversals.empty())
      tabs.push_back({person_tab::returns, "Returns"_tr, qsizetype(records.reversals.size())});
    if (!records.invoices.empty())
      tabs.push_back({person_tab::invoices, "Invoices"_tr, qsizetype(records.invoices.size())});
    if (!records.repairs.empty())
      tabs.push_back({person_tab::repairs, "Repairs"_tr, qsizetype(records.repairs.size())});
  }
  return tabs;
}

QString effectiveTab(const std::vector<PersonHistoryTab>& tabs, const QString& selected) {
  return std::ranges::any_of(tabs, [&](const PersonHistoryTab& tab) { return tab.key == selected; }) ? selected
                                                                                                     : person_tab::main;
}

PurchaseLine purchaseLineOf(const LedgerPerson& person, const PhoneRecord& phone) {
  if (phone.sellDate) return {.date = *phone.sellDate, .amount = phone.sellPrice.value_or(0)};
  // Only a phone that is not sold now came back; of several returns of it, the latest tells.
  const SaleReversal* latest = nullptr;
  for (const auto& reversal : person.records().reversals) {
    if (reversal->phoneClientId != phone.clientId) continue;
    if (!latest || reversal->reversedAt >= latest->reversedAt) latest = reversal.get();
  }
  if (!latest) return {.date = phone.buyDate, .amount = phone.sellPrice.value_or(0)};
  return {.date = latest->reversedAt, .amount = phone.sellPrice.value_or(latest->salePrice), .returned = true};
}

Records<PhoneRecord> purchaseHistoryOf(const LedgerPerson& person) {
  Records<PhoneRecord> phones = person.records().phones;
  const auto dateOf = [](const Shared<PhoneRecord>& phone) { return phone->sellDate.value_or(phone->buyDate); };
  stableSort(phones, [&](const auto& a, const auto& b) { return dateOf(a) > dateOf(b); });
  return phones;
}

QString settlementLineOf(const SaleReversal& reversal) {
  // A sale not on qist records nothing paid by instalments: its settlement tells what happened to the money.
  if (reversal.wasInstallment && reversal.installmentPaid < 1) return "noPaymentsMade"_tr;
  const QString amount = PkrFormatter::format(reversal.settlementAmount);
  if (reversal.settlement == settlement_kind::refund) return "refundedAmount"_tr.trParams({{"amount", amount}});
  if (reversal.settlement == settlement_kind::credit) return "creditedAmount"_tr.trParams({{"amount", amount}});
  return "settledOutsideApp"_tr;
}

Rupees owedOnPurchase(const LedgerPerson& supplier, const PhoneRecord& phone) {
  const Rupees owed = SupplierAccount::owedOn(phone);
  if (owed == 0) return 0;
  return owed - supplier.allocation().value(phone.clientId, 0);
}

std::shared_ptr<const LedgerPerson> PersonLookup::find(std::shared_ptr<const LedgerDirectory> directory) {
  if (!directory) return last_;
  const LedgerPerson* found =
      type_ == LedgerPersonType::customer ? directory->customer(key_) : directory->supplier(key_);
  if (!found && contactId_) {
    for (const auto* side : {&directory->customers(), &directory->suppliers()}) {
      const auto match = std::ranges::find_if(
          *side, [&](const LedgerPerson& person) { return person.records().contactClientId == contactId_; });
      if (match != side->end()) {
        found = &*match;
        break;
      }
    }
  }
  if (!found) return last_;
  type_ = found->type();
  key_ = found->key();
  if (found->records().contactClientId) contactId_ = found->records().contactClientId;
  last_ = std::shared_ptr<const LedgerPerson>(std::move(directory), found);
  return last_;
}

}  // namespace kelvaro
