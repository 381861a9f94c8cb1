/*
 * Checks that a voucher shows in the branch of the record it was made from. The test stores
 * sources and vouchers while it collects the expected place of each, then lists the vouchers under
 * each branch and with no selection and compares. A voucher's place is worked out when it is
 * listed, so a phone that moves takes its purchase voucher along, while a refund stays with the
 * branch that sold.
 */
#include "modules/accounting/voucher_branch.h"

#include <gtest/gtest.h>

#include "modules/accounting/cash_book.h"
#include "modules/branches/expense_branch.h"
#include "modules/branches/phone_location.h"
#include "modules/branches/record_branch.h"
#include "support/recording_sync.h"
#include "support/shop_records.h"
#include "support/stored_invoice_returns.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;

class VouchersByBranch : public testing::Test {
protected:
  test::ShopFixture shop;
  test::RecordingSync sync;
  test::ShopRecords records{shop};
  test::StoredInvoiceReturns invoiceReturns{shop.dovra};
  // Both branches exist before a test body starts, so main is not the only branch when records are
  // tagged.
  QString saddar = Branches::add(shop.dovra, u"Saddar"_s)->id;
  QString clifton = Branches::add(shop.dovra, u"Clifton"_s)->id;
  /// Where each voucher should show, by id: a branch, or "all".
  std::vector<std::pair<QString, QString>> expected;

  // Stores the voucher and its expected place together. Vouchers that carry a phone, or whose
  // place is settled later, are stored directly and added to expected by hand.
  void expect(const QString& id, const QString& shownIn) {
    records.voucher({.id = id, .amount = 100});
    expected.emplace_back(id, shownIn);
  }
  // The amount is part of the id, so the 100 here matches the amount that expect stores.
  QString autoId(const QString& kind, const QString& source) { return CashBook::idOf(kind, source, 100, u"cash"); }
  void placePhone(const QString& phone, const QString& branch) {
    PhoneLocation::set(shop.dovra, sync, test::testShopId, phone, branch);
  }
  // stamp tags with the current selection, so the branch is selected first, and it stays selected
  // afterwards.
  void tag(const RecordBranch& kind, const QString& id, const QString& branch) {
    Branches::select(shop.dovra, branch);
    kind.stamp(shop.dovra, sync, test::testShopId, id);
  }
  // Leaves its branch selected too. Callers that compare whole lists sort them first, so the order
  // of the result is not checked.
  QStringList shownIn(const OptionalText& branch) {
    Branches::select(shop.dovra, branch);
    QStringList ids;
    for (const auto& voucher : VoucherBranch(shop.dovra, invoiceReturns).scoped(recordsOf(shop.box(boxes::vouchers)))) {
      ids.push_back(voucher->clientId);
    }
    return ids;
  }
};

TEST_F(VouchersByBranch, EachVoucherShowsWhereItsSourceIs) {
  tag(RecordBranch::vouchers, u"manual-saddar"_s, saddar);
  expect(u"manual-saddar"_s, saddar);
  // Neither tagged nor named after a source, so it falls to main.
  expect(u"manual-main"_s, u"main"_s);

  records.invoice({.id = u"inv-clifton"_s, .branch = clifton});
  expect(autoId(cash_book_kind::invoice, u"inv-clifton"_s), clifton);
  // A missing invoice puts the voucher in main, whereas a missing instalment, movement, bill or
  // reversal further down puts it in all branches.
  expect(autoId(cash_book_kind::invoice, u"inv-gone"_s), u"main"_s);

  placePhone(u"ph-saddar"_s, saddar);
  expect(autoId(cash_book_kind::purchase, u"ph-saddar"_s), saddar);
  // While the phone is in transit its voucher is absent from Saddar's list but present when all
  // branches are shown. It gets its entry in expected only once the phone reaches Clifton below.
  placePhone(u"ph-road"_s, u"transit:xfer:1:1"_s);
  records.voucher({.id = autoId(cash_book_kind::purchase, u"ph-road"_s), .amount = 100});
  EXPECT_FALSE(shownIn(saddar).contains(autoId(cash_book_kind::purchase, u"ph-road"_s))) << "on the road";
  EXPECT_TRUE(shownIn(std::nullopt).contains(autoId(cash_book_kind::purchase, u"ph-road"_s)));
  // The source of a sale is the phone's id and a time in milliseconds; the part before the colon
  // leads to the branch.
  expect(autoId(cash_book_kind::sale, u"ph-saddar:1773050400000"_s), saddar);

  InstallmentEntry qist;
  qist.clientId = u"q1"_s;
  qist.phoneClientId = u"ph-saddar"_s;
  shop.box(boxes::installments).put(qist.clientId, qist);
  // Found in two steps: q1 names ph-saddar, and that phone is placed in Saddar.
  expect(autoId(cash_book_kind::qist, u"q1"_s), saddar);
  expect(autoId(cash_book_kind::qist, u"q-gone"_s), u"all"_s);

  tag(ExpenseBranch::tag, u"e1"_s, clifton);
  expect(autoId(cash_book_kind::expense, u"e1"_s), clifton);
  tag(RecordBranch::repairs, u"r1"_s, saddar);
  expect(autoId(cash_book_kind::repair, u"r1"_s), saddar);

  records.movement({.id = u"m-clifton"_s, .kind = movement_kind::purchase});
  shop.box(boxes::stockMovements).update(u"m-clifton"_s, [&](StockMovement& m) { m.branchId = clifton; });
  expect(autoId(cash_book_kind::accessoryPurchase, u"m-clifton"_s), clifton);
  expect(autoId(cash_book_kind::accessoryRefund, u"m-gone"_s), u"all"_s);

  // An accessory sale follows the first movement of its bill, or its one movement without a bill.
  records.movement({.id = u"m-bill-1"_s, .bill = u"bill:1"_s});
  shop.box(boxes::stockMovements).update(u"m-bill-1"_s, [&](StockMovement& m) { m.branchId = saddar; });
  // This second movement is given no branch by the test, so Saddar can only come from the first
  // one of the bill.
  records.movement({.id = u"m-bill-2"_s, .bill = u"bill:1"_s});
  expect(autoId(cash_book_kind::accessorySale, u"bill:1"_s), saddar);
  expect(autoId(cash_book_kind::accessorySale, u"m-clifton"_s), clifton);
  expect(autoId(cash_book_kind::accessorySale, u"bill:gone"_s), u"all"_s);

  // A refund lowers the cash of the branch that made the sale, though the phone has since moved on.
  records.invoice({.id = u"inv-saddar"_s, .phones = {u"ph-sold"_s}, .branch = saddar});
  records.reversal({.id = u"rev-invoiced"_s, .phone = u"ph-sold"_s});
  // Moved after the sale, so the phone's place now says Clifton while the invoice that lists it
  // says Saddar; the refund must follow the invoice.
  placePhone(u"ph-sold"_s, clifton);
  records.voucher({.id = autoId(cash_book_kind::refund, u"rev-invoiced"_s), .amount = 100, .phone = u"ph-sold"_s});
  expected.emplace_back(autoId(cash_book_kind::refund, u"rev-invoiced"_s), saddar);
  // No invoice lists ph-saddar, so the refund follows the phone's own place.
  records.reversal({.id = u"rev-walk-in"_s, .phone = u"ph-saddar"_s});
  records.voucher({.id = autoId(cash_book_kind::refund, u"rev-walk-in"_s), .amount = 100, .phone = u"ph-saddar"_s});
  expected.emplace_back(autoId(cash_book_kind::refund, u"rev-walk-in"_s), saddar);
  expect(autoId(cash_book_kind::refund, u"rev-gone"_s), u"all"_s);

  PurchaseReturnEntry sentBack;
  sentBack.clientId = u"pret1"_s;
  sentBack.phoneClientId = u"ph-road"_s;
  shop.box(boxes::purchaseReturns).put(sentBack.clientId, sentBack);
  // The purchase voucher was stored while the phone was on the road. Both it and the supplier's
  // refund are now expected in Clifton.
  placePhone(u"ph-road"_s, clifton);
  expected.emplace_back(autoId(cash_book_kind::purchase, u"ph-road"_s), clifton);
  expect(autoId(cash_book_kind::supplierReturn, u"pret1"_s), clifton);
  // A kind that is not known shows in each branch, so its money is not hidden.
  expect(autoId(u"newkind"_s, u"x"_s), u"all"_s);

  for (const QString& branch : {saddar, clifton, u"main"_s}) {
    QStringList wanted;
    for (const auto& [id, where] : expected) {
      // A voucher marked "all" is wanted under each of the three branches, so these lists overlap.
      if (where == branch || where == u"all"_s) wanted.push_back(id);
    }
    wanted.sort();
    QStringList shown = shownIn(branch);
    shown.sort();
    EXPECT_EQ(shown, wanted) << branch.toStdString();
  }
  // Comparing sizes works because each stored voucher has exactly one entry in expected, the one
  // for ph-road included.
  EXPECT_EQ(shownIn(std::nullopt).size(), qsizetype(expected.size())) << "all branches show everything";
}

}  // namespace
}  // namespace kelvaro
