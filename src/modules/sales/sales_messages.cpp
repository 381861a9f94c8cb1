/*
 * Builds the texts for customers and suppliers, and picks the stock that a reorder text is about.
 * The invoice and reorder messages are put together here line by line, while the two reminders
 * only prepare their values and hand them to MessageTemplates for the wording. lowStock gives its
 * levels in the order that reorderMessage prints them. The functions share no state.
 */
#include "modules/sales/sales_messages.h"

#include <ranges>

#include "core/format/date_formatter.h"
#include "core/format/pkr_formatter.h"
#include "l10n/app_trans.h"
#include "modules/settings/message_templates.h"
#include "platform/stable_sort.h"

namespace kelvaro {

QString invoiceMessage(const Invoice& invoice, const QString& shopName, const std::vector<InvoiceLine>& lines,
                       Rupees balance, const QStringList& planLines) {
  QStringList text;
  text << "@shop — Invoice @no"_tr.trParams({{"shop", shopName}, {"no", invoice.number}})
       << DateFormatter::toDisplay(invoice.date) << QString();
  for (const InvoiceLine& line : lines) text << u"• "_s + line.title + u" — "_s + PkrFormatter::format(line.amount);
  text << QString();
  // The discount and trade-in lines appear only when there is something to show.
  if (invoice.discount > 0) text << "Discount: -@x"_tr.trParams({{"x", PkrFormatter::format(invoice.discount)}});
  if (invoice.tradeInValue > 0) {
    text << "Trade-in: -@x"_tr.trParams({{"x", PkrFormatter::format(invoice.tradeInValue)}});
  }
  // Only the trade-in is subtracted here: a total of 50000 with 8000 traded in prints 42000. The
  // plan lines follow the paid line, and an empty list adds none.
  text << "Total: @x"_tr.trParams({{"x", PkrFormatter::format(invoice.total - invoice.tradeInValue)}})
       << "Paid: @x"_tr.trParams({{"x", PkrFormatter::format(invoice.paid())}}) << planLines
       << (balance < 1 ? QString("Paid in full — thank you!"_tr)
                       : "Balance due: @x"_tr.trParams({{"x", PkrFormatter::format(balance)}}));
  return text.join(u'\n');
}

QString invoiceDueReminder(const MessageTemplates& templates, const QString& customerName, const QString& shopName,
                           Rupees amount) {
  // A shop's own wording may name the invoice; this reminder is of the whole balance.
  return templates.build(MessageKind::invoiceDue, {{u"name"_s, customerName},
                                                   {u"shop"_s, shopName},
                                                   {u"amount"_s, PkrFormatter::format(amount)},
                                                   {u"no"_s, QString()}});
}

QString warrantyReminder(const MessageTemplates& templates, const QString& customerName, const QString& shopName,
                         const QString& item, DateTime expiry, qint64 daysLeft) {
  const QString when = DateFormatter::toDisplay(expiry);
  // The wording follows daysLeft alone, which is not checked against expiry, so the caller must
  // pass a matching pair. With -2 it says the warranty ended on the date, with 0 that it ends
  // today, without a date, and with 5 it gives the date and the 5 days left.
  const QString state = daysLeft < 0    ? "ended on @when"_tr.trParams({{"when", when}})
                        : daysLeft == 0 ? QString("ends today"_tr)
                                        : "ends on @when (@n days left)"_tr.trParams({{"when", when}, {"n", daysLeft}});
  return templates.build(MessageKind::warranty,
                         {{u"name"_s, customerName}, {u"shop"_s, shopName}, {u"what"_s, item}, {u"state"_s, state}});
}

QString reorderMessage(const QString& shopName, const std::vector<StockLevel>& levels) {
  QStringList text;
  text << "Assalam o Alaikum, @shop needs:"_tr.trParams({{"shop", shopName}, {"supplier", QString()}}) << QString();
  for (const StockLevel& level : levels) {
    // A quantity below 0 reads as out of stock too, so no negative count reaches the supplier.
    const QString stock = level.quantity > 0 ? "@n left"_tr.trParams({{"n", level.quantity}}) : "out of stock"_tr;
    const qint64 reorderLevel = level.product->reorderLevel;
    // A reorder level of 5 prints "we keep 10+"; a product without a level gets no such note.
    const QString keep =
        reorderLevel >= 1 ? u" "_s + "(we keep @n+)"_tr.trParams({{"n", 2 * reorderLevel}}) : QString();
    text << u"• "_s + level.product->name + u" — "_s + stock + keep;
  }
  text << QString() << "Please share rates and availability."_tr;
  return text.join(u'\n');
}

std::vector<StockLevel> lowStock(const Records<Product>& products, const Records<StockMovement>& movements) {
  std::vector<StockLevel> low;
  // Lets the stock count read the movements through their shared pointers without copying them, so
  // no pointer in the list may be null.
  const auto movementsOf =
      movements | std::views::transform([](const Shared<StockMovement>& m) -> const StockMovement& { return *m; });
  for (StockLevel& level : stockLevelsOf(products, movementsOf)) {
    const qint64 reorderLevel = level.product->reorderLevel;
    // With a reorder level of 3, a quantity of 3 is low and 4 is not. With a level of 0 only the
    // first test can apply, so 0 on hand is low and 1 is not.
    if (level.quantity < 1 || (reorderLevel > 0 && level.quantity <= reorderLevel)) low.push_back(std::move(level));
  }
  // Products with the same quantity keep the order in which the stock levels came.
  stableSort(low, [](const StockLevel& a, const StockLevel& b) { return a.quantity < b.quantity; });
  return low;
}

}  // namespace kelvaro
