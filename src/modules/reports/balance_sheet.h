#pragma once

#include <optional>
#include <vector>

#include "data/models/phone_record.h"
#include "data/records.h"
#include "modules/products/stock_level.h"
#include "modules/reports/profit_by_category.h"

namespace kelvaro {

class LedgerPerson;

/// The stock group of a phone.
enum class BalanceGroup : quint8 { fresh, key, old };

struct BalanceLine {
  /// How many items or people make up the line; none for cash and bank.
  std::optional<qint64> count;
  Rupees amount = 0;
  friend bool operator==(const BalanceLine&, const BalanceLine&) = default;
};

/// The owner's plain balance sheet: money in hand, stock and the udhaar to collect as assets; what the shop owes
/// its customers and suppliers; and the capital that follows. A person counts in each line where what he owes or is
/// owed is above 0.
class BalanceSheet {
public:
  struct Books {
    Rupees cash = 0;
    Rupees bank = 0;
    /// The customers and suppliers of the ledger directory.
    const std::vector<LedgerPerson>* customers = nullptr;
    const std::vector<LedgerPerson>* suppliers = nullptr;
    Rupees profitToDate = 0;
    /// The phones in stock.
    Records<PhoneRecord> phones;
    std::vector<StockLevel> levels;
    /// None for a day in the past.
    std::optional<ProfitByCategory> today;
  };
  /// Each person reduced to one amount per line: a customer's unpaid qist, invoice due and credit, a supplier's due.
  static BalanceSheet fromBooks(const Books& books);

  struct Figures {
    Rupees cash = 0;
    Rupees bank = 0;
    qint64 accessoryUnits = 0;
    Rupees accessoryValue = 0;
    Records<PhoneRecord> phones;
    /// One per person.
    std::vector<Rupees> instalmentBalances;
    std::vector<Rupees> invoiceDues;
    std::vector<Rupees> customerCredits;
    std::vector<Rupees> supplierDues;
    Rupees profitToDate = 0;
    std::optional<ProfitByCategory> today;
  };
  static BalanceSheet build(const Figures& figures);

  /// "Keypad Phones" in any case is `key`; else a used phone is `old`, any other `fresh`.
  static BalanceGroup groupOf(const PhoneRecord& phone);

  const BalanceLine& cash() const { return cash_; }
  const BalanceLine& bank() const { return bank_; }
  const BalanceLine& accessories() const { return accessories_; }
  const BalanceLine& newPhones() const { return newPhones_; }
  const BalanceLine& keypadPhones() const { return keypadPhones_; }
  const BalanceLine& usedPhones() const { return usedPhones_; }
  const BalanceLine& phoneUdhaar() const { return phoneUdhaar_; }
  const BalanceLine& accessoryUdhaar() const { return accessoryUdhaar_; }
  const BalanceLine& customerCredit() const { return customerCredit_; }
  const BalanceLine& supplierDues() const { return supplierDues_; }
  Rupees profitToDate() const { return profitToDate_; }
  const std::optional<ProfitByCategory>& today() const { return today_; }

  Rupees totalAssets() const;
  /// Assets less what is owed.
  Rupees capital() const { return totalAssets() - customerCredit_.amount - supplierDues_.amount; }
  /// Capital less the profit to date; below 0 when the profit is more than the capital.
  Rupees otherCapital() const { return capital() - profitToDate_; }

private:
  BalanceSheet() = default;

  BalanceLine cash_;
  BalanceLine bank_;
  BalanceLine accessories_{0, 0};
  BalanceLine newPhones_{0, 0};
  BalanceLine keypadPhones_{0, 0};
  BalanceLine usedPhones_{0, 0};
  BalanceLine phoneUdhaar_{0, 0};
  BalanceLine accessoryUdhaar_{0, 0};
  BalanceLine customerCredit_{0, 0};
  BalanceLine supplierDues_{0, 0};
  Rupees profitToDate_ = 0;
  std::optional<ProfitByCategory> today_;
};

}  // namespace kelvaro
