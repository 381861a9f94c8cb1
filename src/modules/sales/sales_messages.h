#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "data/models/invoice.h"
#include "data/models/product.h"
#include "data/models/stock_movement.h"
#include "data/records.h"
#include "modules/products/stock_level.h"

namespace kelvaro {

class MessageTemplates;

/// One printed line of an invoice, as the invoice document lists them.
struct InvoiceLine {
  Rupees amount = 0;
  QString title;
};

/// The plain texts the shop sends to customers and suppliers on WhatsApp or through the share sheet. Each is made in
/// the user's language; amounts as the shop's amount format writes them, dates as dd/MM/yyyy, lines joined by a
/// line feed. Nothing is written.

/// The invoice in short: its lines, discount and trade-in, total, what was paid, the lines of its qist plan
/// (`InvoicePlans::summaryLines`), and the balance still owed (its entry in the due map, 0 for none).
QString invoiceMessage(const Invoice& invoice, const QString& shopName, const std::vector<InvoiceLine>& lines,
                       Rupees balance, const QStringList& planLines = {});

/// A reminder of a customer's pending balance, in the shop's own wording of it when it has one.
QString invoiceDueReminder(const MessageTemplates& templates, const QString& customerName, const QString& shopName,
                           Rupees amount);

/// A reminder of when the warranty on `item` ends (`daysLeft` below 0 once it has ended), in the shop's own wording
/// when it has one.
QString warrantyReminder(const MessageTemplates& templates, const QString& customerName, const QString& shopName,
                         const QString& item, DateTime expiry, qint64 daysLeft);

/// The list of what to restock, for a supplier: each level's stock, and twice its reorder level as what the shop
/// keeps.
QString reorderMessage(const QString& shopName, const std::vector<StockLevel>& levels);

/// The levels that need restocking, fewest on hand first: out of stock, or at or below a reorder level above 0.
std::vector<StockLevel> lowStock(const Records<Product>& products, const Records<StockMovement>& movements);

}  // namespace kelvaro
