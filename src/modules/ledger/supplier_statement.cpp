#include "modules/ledger/supplier_statement.h"

#include <QStringList>
#include <algorithm>

#include "l10n/app_trans.h"
#include "platform/stable_sort.h"

namespace kelvaro {

namespace {

QString phoneName(const PhoneRecord& phone) {
  return (phone.brand + u' ' + phone.model).trimmed();
}

QString productName(const LedgerPerson& supplier, const StockMovement& movement) {
  const Shared<Product> product = supplier.records().productsById.value(movement.productId);
  return product ? product->name : u"Accessory"_s;
}

QString joined(const QStringList& parts) {
  QStringList shown = parts;
  shown.removeAll(QString());
  return shown.join(u" · "_s);
}

QString paidAtPurchaseIf(bool partly) {
  return partly ? QString("paidAtCounter"_tr) : QString();
}

struct Row {
  DateTime date;
  int order = 0;  // purchases before returns and payments
  StatementLine line;
  Rupees change = 0;
};

}  // namespace

std::vector<StatementLine> SupplierStatement::build(const LedgerPerson& supplier) {
  const LedgerPersonRecords& records = supplier.records();
  std::vector<Row> rows;

  for (const Shared<PhoneRecord>& phone : records.phones) {
    const Rupees price = phone->buyPrice;
    const Rupees onCredit = std::clamp<Rupees>(phone->purchaseCreditAmount.value_or(0), 0, std::max<Rupees>(price, 0));
    rows.push_back({.date = phone->buyDate,
                    .line = {.title = phoneName(*phone),
                             .detail = joined({phone->imei.isEmpty() ? QString() : u"IMEI "_s + phone->imei,
                                               paidAtPurchaseIf(onCredit > 0 && onCredit < price)}),
                             .debit = price,
                             .credit = price - onCredit,
                             .phone = phone},
                    .change = onCredit});
  }
  for (const Shared<StockMovement>& movement : records.stockPurchases) {
    const Rupees total = movement->total();
    const Rupees onCredit = LedgerPerson::stockCreditOf(*movement);
    rows.push_back({.date = movement->date,
                    .line = {.title = QString::number(movement->quantity) + u" × "_s + productName(supplier, *movement),
                             .detail = joined({u"@ "_s + QString::number(movement->unitPrice),
                                               paidAtPurchaseIf(onCredit > 0 && onCredit < total)}),
                             .debit = total,
                             .credit = total - onCredit},
                    .change = onCredit});
  }
  for (const Shared<StockMovement>& movement : records.stockReturns) {
    const Rupees total = movement->total();
    const Rupees onCredit = LedgerPerson::stockCreditOf(*movement);
    rows.push_back({.date = movement->date,
                    .order = 1,
                    .line = {.title = u"Returned "_s + QString::number(-movement->quantity) + u" × "_s +
                                      productName(supplier, *movement),
                             .detail = onCredit < total ? u"credit "_s + QString::number(onCredit) + u" · refund "_s +
                                                              QString::number(total - onCredit)
                                                        : u"credit note"_s,
                             .credit = onCredit},
                    .change = -onCredit});
  }
  for (const Shared<Voucher>& voucher : records.payments) {
    if (voucher->isDeleted || voucher->type != voucher_type::payment) continue;
    const auto linked = std::ranges::find_if(
        records.phones, [&](const Shared<PhoneRecord>& phone) { return voucher->phoneClientId == phone->clientId; });
    rows.push_back({.date = voucher->date,
                    .order = 1,
                    .line = {.title = QString("paymentToSupplier"_tr) + u' ' + voucher->number,
                             .detail = joined({orEmpty(voucher->accountName),
                                               linked == records.phones.end() ? QString() : phoneName(**linked),
                                               orEmpty(voucher->description)}),
                             .credit = voucher->amount,
                             .voucher = voucher},
                    .change = -voucher->amount});
  }

  stableSort(rows, [](const Row& a, const Row& b) { return a.date != b.date ? a.date < b.date : a.order < b.order; });
  std::vector<StatementLine> lines;
  lines.reserve(rows.size());
  Rupees balance = 0;
  for (Row& row : rows) {
    balance += row.change;
    row.line.date = row.date;
    row.line.balance = balance;
    lines.push_back(std::move(row.line));
  }
  return lines;
}

}  // namespace kelvaro
