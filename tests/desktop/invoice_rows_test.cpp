#include <gtest/gtest.h>

#include "core/format/pkr_formatter.h"
#include "desktop/sales/invoices_page.h"
#include "modules/sales/invoice_book.h"
#include "support/shop_fixture.h"
#include "support/shop_records.h"
#include "ui/kit/table.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;

// What came back of a bill stands under its net total, in the warning tone, so that in a narrow window the total
// is not cut to make room for it; a bill that came back whole keeps its one struck-through line.
TEST(InvoiceRows, WhatCameBackOfABillStandsUnderItsNetTotal) {
  test::ShopFixture shop;
  test::ShopRecords records{shop};
  InvoiceBook book{shop.dovra};
  const auto partly = records.invoice({.id = u"partly"_s, .total = 6'000, .phones = {u"p1"_s, u"p2"_s}});
  const auto whole = records.invoice({.id = u"whole"_s, .total = 2'000, .phones = {u"p3"_s}});
  records.reversal({.id = u"r1"_s, .phone = u"p1"_s, .salePrice = 1'000});
  records.reversal({.id = u"r3"_s, .phone = u"p3"_s, .salePrice = 2'000});
  InvoiceRows rows(shop.dovra, book);
  rows.show(std::make_shared<const Records<Invoice>>(Records<Invoice>{partly, whole}), {0, 1}, {});

  const QModelIndex net = rows.index(0, InvoiceRows::total);
  EXPECT_EQ(net.data().toString(), PkrFormatter::format(5'000));
  EXPECT_EQ(net.data(ui::TableRole::secondLine).toString(), u"Returned "_s + PkrFormatter::format(1'000));
  EXPECT_EQ(net.data(ui::TableRole::pillTone).toInt(), static_cast<int>(ui::PillTone::warning));
  EXPECT_EQ(net.data(Qt::ToolTipRole), net.data(ui::TableRole::secondLine)) << "whole under the pointer where cut";

  const QModelIndex returned = rows.index(1, InvoiceRows::total);
  EXPECT_EQ(returned.data().toString(), u"Returned  "_s + PkrFormatter::format(2'000));
  EXPECT_FALSE(returned.data(ui::TableRole::secondLine).isValid());
}

}  // namespace
}  // namespace kelvaro
