/*
 * Builds the balance sheet in two steps. `fromBooks` reduces the ledger's people and the stock
 * levels to plain amounts, and `build` turns those amounts and the phones into lines. Dues and
 * credits stay one amount per person until `build`, because `positives` has to judge each person
 * alone before summing.
 */
#include "modules/reports/balance_sheet.h"

#include "modules/ledger/ledger_person.h"

namespace kelvaro {

namespace {

/// The people whose amount is above 0, and what those amounts come to.
BalanceLine positives(const std::vector<Rupees>& amounts) {
  // The count starts at 0 rather than none because the loop dereferences it. Amounts below 0 are
  // skipped, not netted: 500, -200 and 300 give a count of 2 and 800.
  BalanceLine line{0, 0};
  for (const Rupees amount : amounts) {
    if (amount <= 0) continue;
    *line.count += 1;
    line.amount += amount;
  }
  return line;
}

}  // namespace

BalanceSheet BalanceSheet::fromBooks(const Books& books) {
  Figures figures{.cash = books.cash,
                  .bank = books.bank,
                  .phones = books.phones,
                  .profitToDate = books.profitToDate,
                  .today = books.today};
  if (books.customers) {
    for (const LedgerPerson& customer : *books.customers) {
      // One customer's plans are netted before `positives` sees them, so 30,000 unpaid on one and
      // 2,000 overpaid on another come to 28,000.
      Rupees unpaid = 0;
      for (const auto& plan : customer.activePlans()) {
        if (plan->isInstallment && plan->sellPrice) unpaid += *plan->sellPrice - plan->installmentPaid;
      }
      figures.instalmentBalances.push_back(unpaid);
      figures.invoiceDues.push_back(customer.isCustomer() ? customer.invoiceDue() : 0);
      figures.customerCredits.push_back(customer.isSupplier() ? 0 : customer.creditAvailable());
    }
  }
  if (books.suppliers) {
    for (const LedgerPerson& supplier : *books.suppliers) figures.supplierDues.push_back(supplier.outstanding());
  }
  for (const StockLevel& level : books.levels) {
    // A level at or below 0 is passed over, so it cannot lower the units or value of the others.
    if (level.quantity < 1) continue;
    figures.accessoryUnits += level.quantity;
    figures.accessoryValue += level.quantity * (level.product ? level.product->costPrice : 0);
  }
  return build(figures);
}

BalanceSheet BalanceSheet::build(const Figures& figures) {
  BalanceSheet sheet;
  sheet.cash_ = {std::nullopt, figures.cash};
  sheet.bank_ = {std::nullopt, figures.bank};
  sheet.accessories_ = {std::max<qint64>(figures.accessoryUnits, 0), std::max<Rupees>(figures.accessoryValue, 0)};
  for (const auto& phone : figures.phones) {
    // The lambda returns a reference so that the count and the buying price land in the sheet's
    // own line; a copy would lose them.
    BalanceLine& line = [&]() -> BalanceLine& {
      switch (groupOf(*phone)) {
        case BalanceGroup::key:
          return sheet.keypadPhones_;
        case BalanceGroup::old:
          return sheet.usedPhones_;
        case BalanceGroup::fresh:
          break;
      }
      return sheet.newPhones_;
    }();
    *line.count += 1;
    line.amount += phone->buyPrice;
  }
  sheet.phoneUdhaar_ = positives(figures.instalmentBalances);
  sheet.accessoryUdhaar_ = positives(figures.invoiceDues);
  sheet.customerCredit_ = positives(figures.customerCredits);
  sheet.supplierDues_ = positives(figures.supplierDues);
  sheet.profitToDate_ = figures.profitToDate;
  sheet.today_ = figures.today;
  return sheet;
}

BalanceGroup BalanceSheet::groupOf(const PhoneRecord& phone) {
  if (phone.categoryName().toLower() == u"keypad phones"_s) return BalanceGroup::key;
  return phone.isUsed ? BalanceGroup::old : BalanceGroup::fresh;
}

Rupees BalanceSheet::totalAssets() const {
  return cash_.amount + bank_.amount + accessories_.amount + newPhones_.amount + keypadPhones_.amount +
         usedPhones_.amount + phoneUdhaar_.amount + accessoryUdhaar_.amount;
}

}  // namespace kelvaro
