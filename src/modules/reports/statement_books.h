#pragma once

#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "data/models/account.h"
#include "data/models/expense_entry.h"
#include "data/models/invoice.h"
#include "data/models/phone_record.h"
#include "data/models/product.h"
#include "data/models/stock_movement.h"
#include "data/models/voucher.h"
#include "data/records.h"
#include "modules/products/stock_level.h"
#include "modules/reports/balance_sheet.h"
#include "modules/reports/financial_statements.h"
#include "platform/date_time.h"
#include "platform/text.h"

namespace kelvaro {

class DovraService;
class ExpenseList;
class LedgerDirectory;

/// The records the trial balance and the balance sheet are worked out from, held by whoever made them. Accounts and
/// invoices are as stored (the shop's live accounts count; invoices are of every shop, deleted ones too); the rest
/// are the live records that the caller means to count.
struct StatementBooks {
  QString shopId;
  const Records<Account>& accounts;
  const Records<Voucher>& vouchers;
  const LedgerDirectory& directory;
  const Records<PhoneRecord>& phones;
  const Records<Product>& products;
  const Records<StockMovement>& movements;
  const std::vector<ExpenseEntry>& expenses;
  const Records<Invoice>& invoices;

  /// Whether the calendar day of `time` is not after `day`; always with no day.
  static bool upTo(DateTime time, std::optional<DateTime> day);

  /// The opening balances of the shop's live cash and bank accounts (or of one type of them) and their vouchers up
  /// to the day; every voucher with no day.
  Rupees cashAndBank(std::optional<DateTime> day, const OptionalText& onlyType = std::nullopt) const;
  /// The phones bought on or before the day and not sold on or before it; with no day, those not sold.
  Records<PhoneRecord> phonesInStock(std::optional<DateTime> day) const;
  /// The level of each product over its movements up to the day, by name.
  std::vector<StockLevel> levels(std::optional<DateTime> day) const;
  /// The eight figures as of the day (now with none). What people owe and are owed is as it stands now. Sales and
  /// their cost are those of every sale and return movement, also of a product removed since.
  FinancialStatements statements(std::optional<DateTime> day) const;
  /// The balance sheet as of the day, with `statements`' net profit as the profit to date; as of now (no day) it
  /// carries today's profit by category.
  BalanceSheet balanceSheet(std::optional<DateTime> day, const FinancialStatements& statements) const;

  /// The statements and the balance sheet as of the day, the same as the two above, out of one walk of each list.
  struct Position {
    FinancialStatements statements;
    BalanceSheet sheet;
  };
  Position position(std::optional<DateTime> day) const;

private:
  /// What the statements and the balance sheet share, each list walked once.
  struct Walked {
    Rupees cash = 0;
    Rupees bank = 0;
    Records<PhoneRecord> inStock;
    std::vector<StockLevel> levels;
  };
  Walked walk(std::optional<DateTime> day) const;
  FinancialStatements statementsOf(std::optional<DateTime> day, const Walked& walked) const;
  BalanceSheet sheetOf(std::optional<DateTime> day, Walked walked, const FinancialStatements& statements) const;
};

/// The whole shop's records for its statements, of every branch: none of its figures depends on the branch shown.
struct ShopStatementRecords {
  QString shopId;
  Records<Account> accounts;
  Records<Voucher> vouchers;
  std::shared_ptr<const LedgerDirectory> directory;
  Records<PhoneRecord> phones;
  Records<Product> products;
  Records<StockMovement> movements;
  std::vector<ExpenseEntry> expenses;
  Records<Invoice> invoices;

  /// Reads the boxes now, for `shopId` (every shop when empty).
  static ShopStatementRecords read(DovraService& store, const QString& shopId, const ExpenseList& expenses,
                                   std::shared_ptr<const LedgerDirectory> directory);
  /// Valid as long as the records.
  StatementBooks books() const;
};

/// Lets go of the records on several cores: each record is touched again as it is let go.
void releaseInParallel(ShopStatementRecords&& records);

}  // namespace kelvaro
