/*
 * Runs HrmController against a development server that is stalled, made to fail or stopped, and
 * checks that the shown lists, the caches and the outbox agree. Calls on the controller return
 * tasks that start running at once, so a test can hold one unfinished, change the month or stop
 * the server, and finish it afterwards. Work done offline gets a negative id until the server has
 * given a real one.
 */
#include "modules/staff/hrm_controller.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include "core/access/access.h"
#include "core/services/api_service.h"
#include "core/services/auth_service.h"
#include "core/sync/offline_outbox.h"
#include "platform/clock.h"
#include "support/dev_server.h"
#include "support/finish.h"
#include "support/recording_prompts.h"
#include "support/shop_fixture.h"
#include "support/signed_in.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

/// The owner of a shop on the development server, on the HR page.
class Payroll : public testing::Test {
protected:
  // The controller is a member with its own initialiser, so it already exists when the body saves
  // the session. It is declared last because it needs prompts, and the ApiService is registered
  // before it.
  Payroll()
      : api(Services::put(std::make_unique<ApiService>(ApiService::Options{.baseUrl = server.baseUrl()}))),
        owner(server.createOwner(u"owner@example.com"_s)) {
    test::sessionOf(shop).saveSession(
        {.token = owner.token, .userId = owner.userId, .shopId = owner.shopId, .role = user_role::owner});
  }
  ~Payroll() override { Services::clear(); }

  /// A working employee on the server, listed here.
  Employee hire(const QString& name, qint64 salary) {
    // The newest employee is taken to be the last in the list, which the callers rely on for the
    // id.
    EXPECT_TRUE(test::finish(hrm->saveEmployee({.name = name, .monthlySalary = salary})));
    return hrm->allEmployees().back();
  }
  // For work that the controller starts without handing back a task. It gives up after 5 seconds
  // without failing, so the checks after it must catch a condition that never came true.
  static void waitUntil(const std::function<bool()>& done) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  // Asks the server directly with the owner's token, so the answer does not depend on the
  // controller's lists or caches.
  std::vector<Json> serverList(const std::string& path, const char* key) {
    const auto [status, body] = server.call("GET", path, Json::object(), owner.token);
    EXPECT_EQ(status, 200);
    return body[key].get<std::vector<Json>>();
  }

  test::ShopFixture shop;
  test::DevServer server;
  ApiService& api;
  test::DevServer::Account owner;
  test::RecordingPrompts prompts;
  std::shared_ptr<HrmController> hrm = std::make_shared<HrmController>(prompts);
};

TEST_F(Payroll, ADoublePressOfPayRecordsOnePayment) {
  const Employee bilal = hire(u"Bilal"_s, 30'000);
  // The delay keeps the first payment under way long enough for the second press to meet it.
  server.stall("/hrm/salaries", 300ms, 1);
  const SalaryForm form{
      .employeeId = bilal.id, .gross = 30'000, .deductions = 2'500, .accountId = 1, .paidOn = Clock::now()};
  QCoro::Task<bool> first = hrm->paySalary(form);
  EXPECT_TRUE(hrm->isLoading().value());
  EXPECT_FALSE(test::finish(hrm->paySalary(form))) << "refused while the first is on its way";
  EXPECT_TRUE(test::finish(std::move(first)));
  // Refused for another reason than the press before: nothing is loading now, but the month's
  // history already holds Bilal.
  EXPECT_FALSE(test::finish(hrm->paySalary(form)));
  EXPECT_EQ(prompts.toasts.back().message, u"Bilal has already been paid for this month."_s);

  EXPECT_EQ(hrm->salaryHistory().size(), 1);
  // Net, not gross: 30,000 - 2,500 = 27,500, counted once.
  EXPECT_EQ(hrm->monthTotal().value(), 27'500);
  EXPECT_EQ(serverList("/hrm/salaries?year=" + std::to_string(hrm->salaryYear().value()) +
                           "&month=" + std::to_string(hrm->salaryMonth().value()),
                       "history")
                .size(),
            1u);
}

TEST_F(Payroll, TwoQueuedPressesQueueOnePayment) {
  const Employee bilal = hire(u"Bilal"_s, 30'000);
  server.stop();
  const SalaryForm form{.employeeId = bilal.id, .gross = 30'000, .accountId = 1, .paidOn = Clock::now()};
  EXPECT_TRUE(test::finish(hrm->paySalary(form)));
  // No server can object here, so the second press must be refused from the payment that is queued
  // and already listed.
  EXPECT_FALSE(test::finish(hrm->paySalary(form)));
  EXPECT_EQ(OfflineOutbox::pendingCount(), 1);
  EXPECT_LT(hrm->salaryHistory()[0].id, 0);
  EXPECT_EQ(hrm->salaryHistory()[0].net, 30'000);
}

TEST_F(Payroll, AMonthChosenWhileTheLastLoadIsSlowOrFailsShowsAndCachesOnlyItsOwn) {
  const Employee bilal = hire(u"Bilal"_s, 30'000);
  ASSERT_TRUE(
      test::finish(hrm->paySalary({.employeeId = bilal.id, .gross = 30'000, .accountId = 1, .paidOn = Clock::now()})));
  const int month = hrm->salaryMonth().value(), year = hrm->salaryYear().value();
  // Stays within the same year: January goes to February, and any other month to the one before
  // it, such as 7 to 6.
  const int other = month == 1 ? 2 : month - 1;

  // The shown month's load is slow; another month is chosen before it answers.
  server.stall("/hrm/salaries", 300ms, 1);
  // The stall has to be used up by this load before the failure is set for the next one, which is
  // started by choosing another month.
  QCoro::Task<> slow = hrm->loadSalaries();
  server.fail("/hrm/salaries", 500, 1);
  hrm->setSalaryPeriod(other, year);
  // Checked before the slow load has finished: choosing a month must clear the old month's rows,
  // paid ids and total at once.
  EXPECT_TRUE(hrm->salaryHistory().isEmpty());
  EXPECT_TRUE(hrm->paidEmployeeIds().isEmpty());
  EXPECT_EQ(hrm->monthTotal().value(), 0);
  test::finish(std::move(slow));
  // The payment, the slow load and the chosen month's load go to the same path, so the third
  // request is the one that fails. Events are processed once more afterwards to let its answer
  // arrive.
  waitUntil([&] { return server.requests("/hrm/salaries") >= 3; });
  QCoreApplication::processEvents();
  EXPECT_TRUE(hrm->salaryHistory().isEmpty()) << "the slow answer belongs to another month";
  EXPECT_EQ(hrm->monthTotal().value(), 0);
  const Json otherCache = OfflineOutbox::readCache(HrmController::salaryKey(year, other));
  // Either no cache or one with an empty history will do; what must not be there is the other
  // month's payment.
  EXPECT_TRUE(otherCache.is_null() || json::member(otherCache, "history").empty());
  EXPECT_EQ(OfflineOutbox::readCache(HrmController::salaryKey(year, month))["history"].size(), 1u);

  hrm->setSalaryPeriod(month, year);
  waitUntil([&] { return !hrm->salaryHistory().isEmpty(); });
  EXPECT_EQ(hrm->salaryHistory().size(), 1);
  EXPECT_EQ(hrm->monthTotal().value(), 30'000);
}

TEST_F(Payroll, AQueuedPaymentForAMonthNoLongerShownJoinsItsOwnMonth) {
  const Employee bilal = hire(u"Bilal"_s, 30'000);
  server.stall("/hrm/salaries", 300ms, 1);
  const int month = hrm->salaryMonth().value(), year = hrm->salaryYear().value();
  // Started with the server up but stalled, then cut off by the stop below, so the payment turns
  // into a queued one after the month has changed.
  QCoro::Task<bool> paying =
      hrm->paySalary({.employeeId = bilal.id, .gross = 30'000, .accountId = 1, .paidOn = Clock::now()});
  server.stop();
  hrm->setSalaryPeriod(month == 1 ? 2 : month - 1, year);
  EXPECT_TRUE(test::finish(std::move(paying)));
  EXPECT_TRUE(hrm->salaryHistory().isEmpty());
  EXPECT_EQ(hrm->monthTotal().value(), 0);
  // The payment has to be filed under the month it was made for, taken before the switch, with its
  // total of 30,000.
  const Json own = OfflineOutbox::readCache(HrmController::salaryKey(year, month));
  ASSERT_EQ(own["history"].size(), 1u);
  EXPECT_EQ(own["month_total"], 30'000);
}

TEST_F(Payroll, AnEditNeedsTheEditRightAndANewEmployeeTheCreateRight) {
  const Employee bilal = hire(u"Bilal"_s, 30'000);
  // The same user and token with a lesser role: the server would still see the owner, so the
  // refusals come from the rights checked on this side.
  test::sessionOf(shop).saveSession(
      {.token = owner.token, .userId = owner.userId, .shopId = owner.shopId, .role = user_role::cashier});
  Access::remember(owner.userId, QStringList{u"hrm.view"_s, u"hrm.create"_s});
  EXPECT_FALSE(test::finish(hrm->saveEmployee({.id = bilal.id, .name = u"Bilal Ahmed"_s})));
  EXPECT_EQ(hrm->allEmployees().back().name, u"Bilal"_s);
  EXPECT_TRUE(test::finish(hrm->saveEmployee({.name = u"Sana"_s})));

  // Replaces the earlier rights instead of adding to them, which is why creating Omer is refused
  // afterwards.
  Access::remember(owner.userId, QStringList{u"hrm.view"_s, u"hrm.edit"_s});
  EXPECT_TRUE(test::finish(hrm->saveEmployee({.id = bilal.id, .name = u"Bilal Ahmed"_s})));
  EXPECT_EQ(hrm->allEmployees().front().name, u"Bilal Ahmed"_s);
  EXPECT_FALSE(test::finish(hrm->saveEmployee({.name = u"Omer"_s})));
  EXPECT_EQ(hrm->allEmployees().size(), 2u);
}

// The restart is played by a second controller, which has only the cache and the outbox to read
// from while the server is stopped.
TEST_F(Payroll, AnEmployeeAddedOfflineIsListedAfterARestartAndSentOnceOnline) {
  server.stop();
  ASSERT_TRUE(test::finish(
      hrm->saveEmployee({.name = u" Sana "_s, .cnic = u"35202-1234567-1"_s, .monthlySalary = 25'000, .note = u" "_s})));
  ASSERT_EQ(hrm->employees().size(), 1);
  EXPECT_LT(hrm->employees()[0].id, 0);
  EXPECT_EQ(hrm->employees()[0].name, u"Sana"_s);
  EXPECT_EQ(hrm->activeCount().value(), 1);

  auto restarted = std::make_shared<HrmController>(prompts);
  test::finish(restarted->loadEmployees());
  ASSERT_EQ(restarted->employees().size(), 1);
  EXPECT_EQ(restarted->employees()[0].name, u"Sana"_s);

  server.start();
  test::finish(OfflineOutbox::flush());
  // The second flush must find nothing left to send; a repeated upload would show as two employees
  // on the server.
  test::finish(OfflineOutbox::flush());
  const auto listed = serverList("/hrm/employees?show=all", "employees");
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0]["name"], "Sana");
  EXPECT_FALSE(listed[0].contains("note")) << "an empty note is not sent";
  test::finish(restarted->loadEmployees());
  // The reload replaces the temporary negative id with the server's.
  EXPECT_GT(restarted->employees()[0].id, 0);
}

TEST_F(Payroll, DesignationsAndLeaversFollowTheListsAndTheCaches) {
  ASSERT_TRUE(test::finish(hrm->addDesignation(u"Technician"_s, u"  "_s)));
  const Designation technician = hrm->designations()[0];
  ASSERT_TRUE(test::finish(hrm->saveEmployee({.name = u"Bilal"_s, .designationId = technician.id})));
  test::finish(hrm->loadEmployees());
  EXPECT_EQ(hrm->employees()[0].designationName, u"Technician"_s);

  test::finish(hrm->deactivateEmployee(hrm->employees()[0]));
  // The list shown leaves out people who no longer work here; the inactive filter below brings
  // Bilal back into view.
  EXPECT_TRUE(hrm->employees().isEmpty());
  EXPECT_EQ(hrm->activeCount().value(), 0);
  hrm->setEmployeeFilter(HrmController::inactiveFilter);
  ASSERT_EQ(hrm->employees().size(), 1);
  EXPECT_EQ(prompts.toasts.back().message, u"Bilal marked as no longer working here."_s);

  test::finish(hrm->deleteDesignation(technician));
  EXPECT_TRUE(hrm->designations().isEmpty());
  // Deleting a designation must also clear it from the employees who had it, including one who has
  // left.
  EXPECT_FALSE(hrm->employees()[0].designationId);
  const Json cached = OfflineOutbox::readCache(u"hrm_employees"_s);
  // The cache holds the leaver too, whatever the filter shows, and must follow both the lost
  // designation and the count.
  EXPECT_TRUE(cached["employees"][0]["designation"].is_null());
  EXPECT_EQ(cached["active_count"], 0);
}

TEST_F(Payroll, AServerRefusalSaysWhyAndChangesNothing) {
  // One request is answered with status 422 and a message, which has to reach the toast word for
  // word.
  server.answer("/hrm/designations", Json{{"message", "That name is taken."}}, 422, 1);
  EXPECT_FALSE(test::finish(hrm->addDesignation(u"Technician"_s, {})));
  EXPECT_EQ(prompts.toasts.back().title, u"Error"_s);
  EXPECT_EQ(prompts.toasts.back().message, u"That name is taken."_s);
  EXPECT_TRUE(hrm->designations().isEmpty());
  // A refused change must not reach the cache either, or the designation would turn up on the next
  // offline load.
  EXPECT_TRUE(OfflineOutbox::readCache(u"hrm_designations"_s).is_null());
  EXPECT_FALSE(hrm->isLoading().value());
}

}  // namespace
}  // namespace kelvaro
