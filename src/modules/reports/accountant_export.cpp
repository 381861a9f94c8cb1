/*
 * Builds a dated journal of debits and credits from phones, expenses, cash book vouchers and
 * invoices, and writes it as CSV. rowsOf() narrows the stored records to one shop and hands them
 * to rows(), whose result toCsv() turns into text. The main concern of rows() is to count money
 * once: a phone sale can also appear as an invoice and as an automatic voucher, so vouchers
 * repeating another record are skipped. Accessories sold along with phones are then added back
 * from the invoice.
 */
#include "modules/reports/accountant_export.h"

#include <QSet>

#include "core/expenses/expense_list.h"
#include "core/services/dovra_service.h"
#include "core/services/store_boxes.h"
#include "modules/accounting/cash_book.h"
#include "modules/reports/csv_field.h"
#include "platform/stable_sort.h"

namespace kelvaro {

using namespace Qt::StringLiterals;

namespace {

QString phoneReference(const PhoneRecord& phone) {
  QString reference = phone.brand + u' ' + phone.model;
  if (!phone.imei.isEmpty()) reference += u" IMEI "_s + phone.imei;
  return reference;
}

// A zero becomes an empty field, so a row that has only a debit leaves its credit column blank,
// and the other way round.
QString amountField(Rupees amount) {
  return amount == 0 ? QString() : QString::number(amount);
}

/// The cash book's kinds whose money the journal already has from the records they come from.
bool countedElsewhere(QStringView kind) {
  return kind == cash_book_kind::sale || kind == cash_book_kind::purchase || kind == cash_book_kind::expense ||
         kind == cash_book_kind::qist || kind == cash_book_kind::refund || kind == cash_book_kind::supplierReturn;
}

template <class Shop>
bool ofShop(const Shop& record, const QString& shopId) {
  // An empty shop id takes the records of every shop.
  return shopId.isEmpty() || record.shopId == shopId;
}

}  // namespace

std::vector<AccountantExportRow> AccountantExport::rows(const Sources& sources, DateTime from, DateTime to) {
  // Both ends belong to the range: a record dated exactly at from or at to is included.
  const auto inRange = [&](DateTime date) { return !(date < from) && !(to < date); };
  std::vector<AccountantExportRow> rows;

  for (const auto& phone : sources.phones) {
    if (phone->isDeleted) continue;
    // One phone can give two rows, each judged by its own date. Bought on 3 March for 40000 and
    // sold on 9 March for 52000, it gives a debit and a credit for the whole of March, but only
    // the credit when the range starts on 5 March. An instalment sale is credited with its full
    // price here, and the vouchers of the qist kind are left out below.
    if (phone->sellDate && inRange(*phone->sellDate)) {
      rows.push_back({.date = *phone->sellDate,
                      .type = u"Sale"_s,
                      .reference = phoneReference(*phone),
                      .partyName = phone->buyerName.value_or(QString()),
                      .partyPhone = phone->buyerPhone.value_or(QString()),
                      .credit = phone->sellPrice.value_or(0),
                      .notes = phone->isInstallment ? u"Qist sale"_s : QString()});
    }
    if (inRange(phone->buyDate)) {
      rows.push_back({.date = phone->buyDate,
                      .type = u"Purchase"_s,
                      .reference = phoneReference(*phone),
                      .partyName = phone->sellerName,
                      .partyPhone = phone->sellerPhone.value_or(QString()),
                      .debit = phone->buyPrice,
                      .notes = phone->purchaseCreditAmount ? u"Bought on credit"_s : QString()});
    }
  }

  for (const ExpenseEntry* expense : sources.expenses) {
    if (!inRange(expense->date)) continue;
    rows.push_back({.date = expense->date,
                    .type = u"Expense"_s,
                    .reference = expense->category,
                    .debit = expense->amount,
                    .notes = expense->description.value_or(QString())});
  }

  // Finds the invoice behind an automatic voucher by its client id without a search through the
  // list for each voucher. The pointers are borrowed from the sources, which must stay alive
  // during the call.
  QHash<QString, const Invoice*> invoices;
  invoices.reserve(qsizetype(sources.invoices.size()));
  for (const auto& invoice : sources.invoices) invoices.insert(invoice->clientId, invoice.get());
  // The invoices with phones whose payments the cash book posted: their phones are in the journal already.
  QSet<QString> phoneInvoices;
  for (const auto& voucher : sources.vouchers) {
    if (voucher->isDeleted || !inRange(voucher->date)) continue;
    // A voucher whose id does not parse as automatic skips these checks and always gets a row.
    if (const auto automatic = CashBook::parse(voucher->clientId)) {
      if (countedElsewhere(automatic->kind)) continue;
      if (automatic->kind == cash_book_kind::invoice) {
        const Invoice* invoice = invoices.value(automatic->source);
        // An invoice without phones, or one not found among the sources, has no other row in the
        // journal, so its voucher is kept and carries the money.
        if (invoice && !invoice->phoneIds.isEmpty()) {
          phoneInvoices.insert(invoice->clientId);
          continue;
        }
      }
    }
    // The type picks the side: a receipt fills the credit and leaves the debit at zero, and any
    // other type does the reverse.
    const bool receipt = voucher->type == voucher_type::receive;
    const QString account = voucher->accountName.value_or(QString());
    rows.push_back({.date = voucher->date,
                    .type = receipt ? u"Voucher (Receive)"_s : u"Voucher (Payment)"_s,
                    .reference = voucher->accountName ? voucher->number + u" — "_s + account : voucher->number,
                    .partyName = voucher->partyName.value_or(QString()),
                    .partyPhone = voucher->partyPhone.value_or(QString()),
                    .debit = receipt ? 0 : voucher->amount,
                    .credit = receipt ? voucher->amount : 0,
                    .notes = voucher->description.value_or(QString())});
  }
  // Their accessories, which no phone carries, as one sale each.
  for (const auto& invoice : sources.invoices) {
    // Only invoices whose voucher was skipped above qualify, so this loop must run after the
    // voucher loop. The invoice's own date is tested again because it may differ from the
    // voucher's.
    if (!phoneInvoices.contains(invoice->clientId) || invoice->isCancelled || !inRange(invoice->date)) continue;
    // For an invoice with a phone at 50000 and accessories at 1500, the phone's row holds the
    // 50000 and this one adds the 1500.
    const Rupees accessories = invoice->accessoriesTotal.value_or(0);
    if (accessories < 1) continue;
    rows.push_back({.date = invoice->date,
                    .type = u"Sale"_s,
                    .reference = invoice->number,
                    .partyName = invoice->customerName.value_or(QString()),
                    .partyPhone = invoice->customerPhone.value_or(QString()),
                    .credit = accessories});
  }

  // Being stable, the sort keeps rows of equal date in the order they were added: phones,
  // expenses, vouchers, accessories.
  stableSort(rows, [](const AccountantExportRow& a, const AccountantExportRow& b) { return a.date < b.date; });
  return rows;
}

std::vector<AccountantExportRow> AccountantExport::rowsOf(DovraService& dovra, const ExpenseList& expenses,
                                                          const QString& shopId, DateTime from, DateTime to) {
  Records<PhoneRecord> phones;
  for (Shared<PhoneRecord> phone : dovra.box(boxes::phones).records()) {
    if (ofShop(*phone, shopId)) phones.push_back(std::move(phone));
  }
  Records<Voucher> vouchers;
  for (Shared<Voucher> voucher : dovra.box(boxes::vouchers).records()) {
    if (ofShop(*voucher, shopId)) vouchers.push_back(std::move(voucher));
  }
  Records<Invoice> invoices;
  for (Shared<Invoice> invoice : dovra.box(boxes::invoices).records()) {
    if (ofShop(*invoice, shopId)) invoices.push_back(std::move(invoice));
  }
  // The entries are borrowed pointers. rows() copies what it needs out of them, so the result does
  // not depend on them afterwards.
  const std::vector<const ExpenseEntry*> entries = expenses.ofShop(shopId);
  return rows({.phones = phones, .expenses = entries, .vouchers = vouchers, .invoices = invoices}, from, to);
}

QString AccountantExport::toCsv(const std::vector<AccountantExportRow>& rows) {
  QString csv = u"Date,Type,Reference,Party Name,Party Phone,Debit (PKR),Credit (PKR),Notes\n"_s;
  // Only a size estimate to spare repeated growth; longer rows still fit.
  csv.reserve(qsizetype(rows.size()) * 96 + csv.size());
  for (const AccountantExportRow& row : rows) {
    csv += row.date.toIsoDate();
    csv += u',';
    // The type is one of the fixed words set in rows(), so it goes through plain(). The reference,
    // names, phone and notes come from stored records and go through text().
    csv += csv_field::plain(row.type);
    csv += u',';
    csv += csv_field::text(row.reference);
    csv += u',';
    csv += csv_field::text(row.partyName);
    csv += u',';
    csv += csv_field::text(row.partyPhone);
    csv += u',';
    csv += amountField(row.debit);
    csv += u',';
    csv += amountField(row.credit);
    csv += u',';
    // The fields must follow the order of the header line above; a new column needs a change in
    // both places.
    csv += csv_field::text(row.notes);
    csv += u'\n';
  }
  return csv;
}

QString AccountantExport::fileName(DateTime now) {
  return u"kelvaro-accountant-"_s + now.toIsoDate() + u".csv"_s;
}

}  // namespace kelvaro
