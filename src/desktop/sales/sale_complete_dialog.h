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

/// What a finished sale shows: its total and buyer, the invoice with what is left on account and its two documents,
/// and each phone sold with its receipt and invoice. `invoice` is null for a sale kept on one phone alone. Returns
/// when the cashier closes it.
void showSaleCompleteDialog(QWidget* over, DovraService& dovra, const InvoiceBook& invoices, UserPrompts& prompts,
                            std::vector<PhoneRecord> phones, const Shared<Invoice>& invoice);

}  // namespace kelvaro
