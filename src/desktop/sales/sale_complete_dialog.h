#pragma once

#include <vector>

#include "data/models/invoice.h"
#include "data/models/phone_record.h"
#include "data/records.h"

class QWidget;

namespace kelvaro {

namespace ui {
class DialogFrame;
}  // namespace ui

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
/// That dialog made, styled and laid out, but not open, as a child of `over`: made on one turn of the event loop and
/// opened on the next, it keeps the window from turning for half as long as on one. The caller opens and deletes it.
ui::DialogFrame* makeSaleCompleteDialog(QWidget* over, DovraService& dovra, const InvoiceBook& invoices,
                                        UserPrompts& prompts, std::vector<PhoneRecord> phones,
                                        const Shared<Invoice>& invoice, std::vector<SoldAccessory> accessories = {});

}  // namespace kelvaro
