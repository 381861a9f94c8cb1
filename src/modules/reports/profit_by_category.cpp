/*
 * Splits phone sales and accessory movements into six lines of count, revenue and cost.
 * `forPeriod` works out how much of each stock bill is unpaid, keeps what is dated in the period
 * and hands both to `build`, which does the adding. A phone lands whole in one line, while an
 * accessory sale may be divided between the credit and cash lines.
 */
#include "modules/reports/profit_by_category.h"

#include <algorithm>
#include <cmath>

#include "l10n/app_trans.h"
#include "modules/reports/balance_sheet.h"

namespace kelvaro {

// `of` and `build` index `lines_` by the enum's value, so the array's size and order must follow
// `ProfitCategory`.
ProfitByCategory::ProfitByCategory() {
  for (std::size_t at = 0; at < lines_.size(); ++at) lines_[at].category = static_cast<ProfitCategory>(at);
}

ProfitByCategory ProfitByCategory::forPeriod(const std::function<bool(DateTime)>& inPeriod,
                                             const Records<Invoice>& invoices, const Records<StockMovement>& movements,
                                             const Records<PhoneRecord>& phones, const QString& shopId) {
  QHash<QString, double> unpaidShare;
  for (const auto& invoice : invoices) {
    // A bill left out here has no share, and its sales later count as cash. The check on the total
    // also keeps the division below from dividing by zero.
    if (invoice->isCancelled || !invoice->stockBillId || invoice->total <= 0) continue;
    if (!shopId.isEmpty() && invoice->shopId != shopId) continue;
    // A trade-in counts as payment, and an overpaid invoice owes 0. A total of 10,000 with a
    // trade-in of 2,000 and 3,000 paid leaves 5,000, a share of 0.5.
    const Rupees unpaid = std::max<Rupees>(0, invoice->total - invoice->tradeInValue - invoice->paid());
    unpaidShare.insert(*invoice->stockBillId, static_cast<double>(unpaid) / static_cast<double>(invoice->total));
  }
  Records<PhoneRecord> sold;
  for (const auto& phone : phones) {
    if (phone->sellDate && inPeriod(*phone->sellDate)) sold.push_back(phone);
  }
  Records<StockMovement> dated;
  for (const auto& movement : movements) {
    if (inPeriod(movement->date)) dated.push_back(movement);
  }
  return build(unpaidShare, dated, sold);
}

ProfitByCategory ProfitByCategory::build(const QHash<QString, double>& unpaidShare,
                                         const Records<StockMovement>& movements, const Records<PhoneRecord>& phones) {
  ProfitByCategory figures;
  const auto add = [&](ProfitCategory category, qint64 count, Rupees revenue, Rupees cost) {
    ProfitLine& line = figures.lines_[static_cast<std::size_t>(category)];
    line.count += count;
    line.revenue += revenue;
    line.cost += cost;
  };
  for (const auto& phone : phones) {
    // Instalment goes before the phone's group: a key phone sold on instalments counts here and
    // not under key mobiles.
    ProfitCategory category = ProfitCategory::installment;
    if (!phone->isInstallment) {
      switch (BalanceSheet::groupOf(*phone)) {
        case BalanceGroup::key:
          category = ProfitCategory::keyMobile;
          break;
        case BalanceGroup::old:
          category = ProfitCategory::oldMobile;
          break;
        case BalanceGroup::fresh:
          category = ProfitCategory::newMobile;
          break;
      }
    }
    // Without a sell price the phone still brings its full buy price as cost, which lowers the
    // line's profit.
    add(category, 1, phone->sellPrice.value_or(0), phone->buyPrice);
  }
  for (const auto& movement : movements) {
    const bool sale = movement->kind == movement_kind::sale;
    if (!sale && movement->kind != movement_kind::returnIn) continue;
    const qint64 units = std::abs(movement->quantity);
    const Rupees amount = movement->total();
    const Rupees cost = units * movement->unitCost;
    const qint64 sign = sale ? 1 : -1;
    // Returns, sales without a bill and bills without an entry get 0, so they go wholly to cash.
    const double share =
        sale && movement->billId ? std::clamp(unpaidShare.value(*movement->billId, 0.0), 0.0, 1.0) : 0.0;
    // Only the credit part is rounded; cash takes the remainder, so the two add up to the amount.
    // At a share of 0.5, 1,001 gives 501 on credit and 500 in cash.
    const auto onCredit = static_cast<Rupees>(std::round(static_cast<double>(amount) * share));
    const auto costOnCredit = static_cast<Rupees>(std::round(static_cast<double>(cost) * share));
    if (onCredit > 0) add(ProfitCategory::accessoryCredit, units, sign * onCredit, sign * costOnCredit);
    add(ProfitCategory::accessoryCash, sign * units, sign * (amount - onCredit), sign * (cost - costOnCredit));
  }
  return figures;
}

// The sum's `category` keeps its default and means nothing. Units of a partly paid sale stand in
// both accessory lines, so 4 such units add 8 to the count.
ProfitLine ProfitByCategory::total() const {
  ProfitLine sum;
  for (const ProfitLine& line : lines_) {
    sum.count += line.count;
    sum.revenue += line.revenue;
    sum.cost += line.cost;
  }
  return sum;
}

QString ProfitByCategory::labelOf(ProfitCategory category) {
  switch (category) {
    case ProfitCategory::accessoryCash:
      return "Accessories sold for cash"_tr;
    case ProfitCategory::accessoryCredit:
      return "Accessories sold on udhaar"_tr;
    case ProfitCategory::installment:
      return "Qist (instalment) sales"_tr;
    case ProfitCategory::keyMobile:
      return "Key mobile sales"_tr;
    case ProfitCategory::newMobile:
      return "New mobile sales"_tr;
    case ProfitCategory::oldMobile:
      return "Old mobile sales"_tr;
  }
  // Reached only by a value outside the enum.
  return {};
}

}  // namespace kelvaro
