#include "desktop/sales/sale_complete_dialog.h"

#include <gtest/gtest.h>

#include "core/format/pkr_formatter.h"
#include "modules/sales/invoice_book.h"
#include "support/dialog_closer.h"
#include "support/shop_fixture.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;

TEST(SaleComplete, TheTotalTheCashierReadsOutIsWrittenToTheRupee) {
  ASSERT_TRUE(PkrFormatter::usesLacCrore());
  test::ShopFixture shop;
  const InvoiceBook invoices{shop.dovra};
  PhoneRecord phone;
  phone.clientId = u"p1"_s;
  phone.brand = u"Samsung"_s;
  phone.model = u"A15"_s;
  phone.sellDate = test::ShopFixture::startTime();
  phone.sellPrice = 140'600;
  phone.buyerName = u"Bilal"_s;

  test::DialogCloser dialogs;
  showSaleCompleteDialog(nullptr, shop.dovra, invoices, shop.prompts, {phone}, nullptr);
  ASSERT_EQ(dialogs.seen.size(), 1);
  EXPECT_TRUE(dialogs.seen.front().contains(u"PKR 140,600 · Bilal"_s)) << dialogs.seen.front().toStdString();
}

}  // namespace
}  // namespace kelvaro
