#include "modules/accounting/payment_changes.h"

#include <gtest/gtest.h>

#include "core/format/pkr_formatter.h"
#include "core/services/audit_log.h"
#include "core/services/owner_approval.h"
#include "data/models/audit_event.h"
#include "modules/accounting/accounting_notifier.h"
#include "modules/accounting/date_lock.h"
#include "support/box_revisions.h"
#include "support/cash_records.h"
#include "support/finish.h"
#include "support/recording_sync.h"
#include "support/shop_fixture.h"
#include "support/signed_in.h"
#include "support/stored_invoice_returns.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;

/// Who asks to reverse a payment of 1,250 to a supplier, made two days ago, and what the shop has set.
struct Row {
  const char* who;
  QString role;
  bool trusted = false;  ///< Holds the expenses permission.
  bool pinSet = false;
  bool pinRight = true;
  bool locked = false;
  // What follows.
  bool pinAsked = false;
  bool reasonAsked = false;
  QString toast;  ///< The last toast's title; empty for none.
  bool reversed = false;
};

/// The reason typed, with blanks around it.
QCoro::Task<std::optional<QString>> answerWhy(bool* asked) {
  *asked = true;
  co_return u"  entered twice "_s;
}

class PaymentChangesTest : public testing::TestWithParam<Row> {
protected:
  test::ShopFixture shop;
  test::CashRecords records{shop, u"shop1"_s};
  test::RecordingSync sync;
  test::StoredInvoiceReturns returns{shop.dovra};
  Observable<QString> shopId{u"shop1"_s};
  AccountingNotifier accounting{shop.dovra, shopId, shop.prompts, sync, returns};
};

TEST_P(PaymentChangesTest, OnlyTheOwnerOrTrustedStaffWithThePinTakeAPaymentBack) {
  const Row& row = GetParam();
  UserModel user = test::userOf(u"u1"_s, row.role);
  user.canManageExpenses = row.trusted;
  test::signIn(shop, user);
  const QString drawer = records.account(u"Cash Drawer"_s);
  const QString paid = records.voucher(drawer, voucher_type::payment, 1'250, u"CPV-000004"_s, Clock::now().addDays(-2));
  if (row.pinSet) ASSERT_TRUE(OwnerApproval(shop.dovra).setPin(u"4321"_s));
  if (row.locked) DateLock(shop.dovra).set(u"shop1"_s, Clock::now().addDays(-1));
  shop.prompts.approvalAnswers = {row.pinRight};
  const auto before = test::revisionsOf(shop);

  bool reasonAsked = false;
  const bool reversed = test::finish(PaymentChanges(shop.dovra, accounting, shop.prompts)
                                         .change(shop.box(boxes::vouchers).get(paid), PaymentChange::reverse,
                                                 [&reasonAsked] { return answerWhy(&reasonAsked); }));

  EXPECT_EQ(reversed, row.reversed);
  EXPECT_EQ(shop.prompts.approvalsAsked,
            row.pinAsked ? std::vector<QString>{u"Reverse payment CPV-000004 (PKR 1250)"_s} : std::vector<QString>{});
  EXPECT_EQ(reasonAsked, row.reasonAsked);
  EXPECT_EQ(shop.prompts.toasts.empty() ? QString() : shop.prompts.toasts.back().title, row.toast);
  EXPECT_EQ(shop.box(boxes::vouchers).get(paid)->isDeleted, row.reversed);
  if (row.reversed) {
    EXPECT_EQ(shop.prompts.toasts.back().message, u"CPV-000004 · "_s + PkrFormatter::format(1'250));
    const auto events = AuditLog::recent(shop.dovra, u"shop1"_s);
    ASSERT_FALSE(events.empty());
    EXPECT_TRUE(events.front()->summary.endsWith(u" — reversed: entered twice"_s))
        << events.front()->summary.toStdString();
  } else {
    EXPECT_EQ(test::revisionsOf(shop), before) << "a refusal writes nothing";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Payments, PaymentChangesTest,
    testing::Values(
        Row{.who = "owner", .role = u"owner"_s, .reasonAsked = true, .toast = u"Payment reversed"_s, .reversed = true},
        Row{.who = "trusted staff with the right PIN",
            .role = u"manager"_s,
            .trusted = true,
            .pinSet = true,
            .pinAsked = true,
            .reasonAsked = true,
            .toast = u"Payment reversed"_s,
            .reversed = true},
        Row{.who = "trusted staff with a wrong PIN",
            .role = u"manager"_s,
            .trusted = true,
            .pinSet = true,
            .pinRight = false,
            .pinAsked = true},
        Row{.who = "trusted staff while no PIN is set",
            .role = u"manager"_s,
            .trusted = true,
            .toast = u"Owner PIN needed"_s},
        Row{.who = "a cashier", .role = u"cashier"_s, .pinSet = true, .toast = u"Not allowed"_s},
        Row{.who = "the owner in a locked period",
            .role = u"owner"_s,
            .locked = true,
            .reasonAsked = true,
            .toast = u"Books locked"_s}),
    [](const testing::TestParamInfo<Row>& info) {
      std::string name;
      for (const char c : std::string(info.param.who)) {
        if (std::isalnum(static_cast<unsigned char>(c))) name += c;
      }
      return name;
    });

}  // namespace
}  // namespace kelvaro
