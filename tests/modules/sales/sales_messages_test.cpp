/*
 * Checks the texts sent to customers and suppliers, and the choice of products to restock.
 * Invoices come from ShopRecords, while products and movements are built by hand and passed
 * straight to lowStock, whose result feeds reorderMessage. Reminders read their wording from
 * MessageTemplates, so a save() changes what the following calls return.
 */
#include "modules/sales/sales_messages.h"

#include <gmock/gmock.h>

#include "modules/settings/message_templates.h"
#include "support/recording_sync.h"
#include "support/shop_records.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;
using test::ShopFixture;

class SalesMessagesTest : public testing::Test {
protected:
  ShopFixture shop;
  test::ShopRecords records{shop};
  test::RecordingSync sync;
  MessageTemplates templates{shop.dovra, sync, test::testShopId};
};

TEST_F(SalesMessagesTest, AnInvoiceInShort) {
  // The figures follow from each other: 10'000 less the trade-in of 3'000 is a total of 7K, and
  // less the 4'000 paid it leaves 3K due.
  const auto invoice =
      records.invoice({.number = u"INV-2026-0007"_s, .total = 10'000, .paid = {4'000}, .tradeIn = 3'000});
  EXPECT_EQ(invoiceMessage(*invoice, u"City Mobiles"_s, {{10'000, u"Samsung A15"_s}}, 3'000,
                           {u"Qist plan: 3 instalments of PKR 1K, due on day 9 of each month"_s}),
            u"City Mobiles — Invoice INV-2026-0007\n09/03/2026\n\n• Samsung A15 — PKR 10K\n\n"
            "Trade-in: -PKR 3K\nTotal: PKR 7K\nPaid: PKR 4K\n"
            "Qist plan: 3 instalments of PKR 1K, due on day 9 of each month\nBalance due: PKR 3K"_s);

  const auto paid = records.invoice({.number = u"INV-2026-0008"_s, .total = 500, .paid = {500}});
  const QString message = invoiceMessage(*paid, u"City Mobiles"_s, {}, 0);
  EXPECT_FALSE(message.contains(u"Trade-in"_s));
  EXPECT_FALSE(message.contains(u"Discount"_s));
  EXPECT_TRUE(message.endsWith(u"\nPaid in full — thank you!"_s));
  // The same fully paid invoice now shows a balance, so the closing line follows the amount passed
  // in and not the payments on the invoice.
  EXPECT_TRUE(invoiceMessage(*paid, u"City Mobiles"_s, {}, 1).endsWith(u"\nBalance due: PKR 1"_s));
}

TEST_F(SalesMessagesTest, RemindersUseTheShopsOwnWording) {
  EXPECT_EQ(invoiceDueReminder(templates, u"Ziv"_s, u"City Mobiles"_s, 2'500),
            u"Assalam o Alaikum Ziv, this is a reminder from City Mobiles: a balance of PKR 2.5K is pending. Please "
            "pay when you can. Thank you."_s);
  templates.save(MessageKind::invoiceDue, u"@name, pay @amount for @no to @shop"_s);
  // A due reminder has no value for @no, which becomes empty text and leaves the two spaces
  // between "for" and "to".
  EXPECT_EQ(invoiceDueReminder(templates, u"Ziv"_s, u"City Mobiles"_s, 2'500),
            u"Ziv, pay PKR 2.5K for  to City Mobiles"_s);
}

TEST_F(SalesMessagesTest, AWarrantyEndsOnADayEndsTodayOrHasEnded) {
  templates.save(MessageKind::warranty, u"@what @state"_s);
  const DateTime expiry = DateTime::local(2026, 3, 12);
  // The expiry stays the same in the three calls; the count of days alone picks the wording: 3 is
  // still running, 0 ends today, -1 has ended.
  EXPECT_EQ(warrantyReminder(templates, u"Ziv"_s, u"Shop"_s, u"Samsung A15"_s, expiry, 3),
            u"Samsung A15 ends on 12/03/2026 (3 days left)"_s);
  EXPECT_EQ(warrantyReminder(templates, u"Ziv"_s, u"Shop"_s, u"Samsung A15"_s, expiry, 0), u"Samsung A15 ends today"_s);
  EXPECT_EQ(warrantyReminder(templates, u"Ziv"_s, u"Shop"_s, u"Samsung A15"_s, expiry, -1),
            u"Samsung A15 ended on 12/03/2026"_s);
}

TEST_F(SalesMessagesTest, WhatToRestockAndHowToAskForIt) {
  Records<Product> products;
  Records<StockMovement> movements;
  // Each tuple is id, reorder level and stock on hand. Case is low with 4 against a level of 5,
  // glass with 6 is not. With a level of 0 a product is listed once nothing is left, so cable at 0
  // and charger at -2 are in and pouch at 3 is out.
  for (const auto& [id, reorderLevel, onHand] :
       {std::tuple(u"cable"_s, 0, 0), std::tuple(u"case"_s, 5, 4), std::tuple(u"glass"_s, 5, 6),
        std::tuple(u"charger"_s, 0, -2), std::tuple(u"pouch"_s, 0, 3)}) {
    auto product = std::make_shared<Product>();
    product->clientId = id;
    product->name = id.at(0).toUpper() + id.mid(1);
    product->reorderLevel = reorderLevel;
    products.push_back(product);
    // A single movement per product makes its quantity the whole stock.
    auto movement = std::make_shared<StockMovement>();
    movement->productId = id;
    movement->quantity = onHand;
    movements.push_back(movement);
  }

  const std::vector<StockLevel> low = lowStock(products, movements);
  ASSERT_EQ(low.size(), 3u);
  // The lowest stock comes first: -2, 0, then 4. A negative count reads as out of stock, like
  // zero.
  EXPECT_EQ(low[0].product->name, u"Charger"_s);
  EXPECT_EQ(reorderMessage(u"City Mobiles"_s, low),
            u"Assalam o Alaikum, City Mobiles needs:\n\n• Charger — out of stock\n• Cable — out of stock\n"
            "• Case — 4 left (we keep 10+)\n\nPlease share rates and availability."_s);
}

}  // namespace
}  // namespace kelvaro
