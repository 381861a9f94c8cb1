#pragma once

#include <vector>

#include "data/models/invoice.h"
#include "data/models/phone_record.h"
#include "data/records.h"

class QWidget;

namespace kelvaro {

class DovraService;
class InvoiceBook;
class UserPrompts;

/// A product line of a finished bill: what was sold, how many, and what the line came to.
struct SoldAccessory {
  QString name;
  qint64 quantity = 0;
  Rupees amount = 0;
};

/// What a finished sale shows: its total and buyer, the invoice with what is left on account and its two documents,
/// each phone sold with its receipt and invoice, and the bill's product lines. `invoice` is null for a sale kept on
/// one phone alone. Every amount is written in full. Returns when the cashier closes it.
void showSaleCompleteDialog(QWidget* over, DovraService& dovra, const InvoiceBook& invoices, UserPrompts& prompts,
                            std::vector<PhoneRecord> phones, const Shared<Invoice>& invoice,
                            std::vector<SoldAccessory> accessories = {});

}  // namespace kelvaro
