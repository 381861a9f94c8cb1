/*
 * Times the staff page and the payroll page from construction to first painted frame, at the
 * configured record count and at five times that. One shop is held in a static and filled before
 * the timed loop, partly through its store and partly through JSON written to the outbox cache
 * under the names "roles", "hrm_employees" and the current month's salary key. Both pages run
 * through one template, and the limits at the end compare the huge run with the busy one.
 */
#include <QApplication>
#include <memory>

#include <benchmark/benchmark.h>

#include "core/sync/offline_outbox.h"
#include "data/models/hrm.h"
#include "data/models/role.h"
#include "data/models/user_model.h"
#include "desktop/staff/hrm_page.h"
#include "desktop/staff/staff_page.h"
#include "modules/staff/hrm_controller.h"
#include "modules/staff/roles_controller.h"
#include "modules/staff/staff_controller.h"
#include "platform/clock.h"
#include "support/busy_shop.h"
#include "support/options.h"
#include "support/page_paint.h"
#include "support/ratios.h"
#include "support/sample_shops.h"
#include "support/till_store.h"
#include "ui/kit/shell_scope.h"

namespace kelvaro::bench {
namespace {

using namespace Qt::StringLiterals;

const QString shopId = u"shop-1"_s;

/// The busy shop, or one of `records`, with a dozen cashiers, its roles and a year's payroll of 30 employees in
/// the read cache, as the server last sent them.
struct StaffShop {
  explicit StaffShop(qsizetype records)
      : records(records), store(shopId, [records](DovraService& dovra) {
          fillBusyShop(dovra, shopId, records);
          for (int n = 0; n < 12; ++n) {
            UserModel user;
            user.id = QString::number(100 + n);
            user.shopId = shopId;
            user.name = u"Cashier %1"_s.arg(n);
            user.email = u"cashier%1@example.com"_s.arg(n);
            user.role = user_role::cashier;
            user.isActive = true;
            // Cashiers 0, 3, 6 and 9 keep no role id; the other eight get role 2, which has to be
            // among the ids cached below.
            if (n % 3) user.roleId = 2;
            dovra.box(boxes::users).put(user.id, user);
          }
        }) {
    Json roles = Json::array();
    for (qint64 id = 1; id <= 6; ++id) {
      const QStringList keys{u"sales.view"_s, u"sales.create"_s, u"khata.view"_s};
      roles.push_back(Role{.id = id,
                           .name = u"Role %1"_s.arg(id),
                           .isOwner = id == 1,
                           .permissions = keys,
                           .moduleCounts = RolesController::countsOf(keys)}
                          .toJson());
    }
    OfflineOutbox::writeCache(u"roles"_s, Json{{"roles", roles}});
    Json employees = Json::array();
    for (qint64 id = 1; id <= 30; ++id) {
      // Salaries run from 20,500 for id 1 to 35,000 for id 30, and ids 7, 14, 21 and 28 are
      // inactive, so 26 remain active.
      employees.push_back(Employee{
          .id = id, .name = u"Employee %1"_s.arg(id), .monthlySalary = 20'000 + id * 500, .isActive = id % 7 != 0}
                              .toJson());
    }
    OfflineOutbox::writeCache(u"hrm_employees"_s, Json{{"employees", employees}});
    const DateTime today = Clock::today();
    // Twenty payments of 25,000 make the 500,000 written below as month_total, so a change to the
    // count or the amount must change that figure too. Employees 21 to 30 have no payment.
    Json history = Json::array();
    for (qint64 id = 1; id <= 20; ++id) {
      history.push_back(SalaryPayment{.id = id,
                                      .employeeId = id,
                                      .employeeName = u"Employee %1"_s.arg(id),
                                      .month = today.month(),
                                      .year = today.year(),
                                      .gross = 25'000,
                                      .net = 25'000,
                                      .paidOn = today}
                            .toJson());
    }
    // The key and the rows come from the same `today`, so they agree on the month even if the date
    // turns during the fill.
    OfflineOutbox::writeCache(HrmController::salaryKey(today.year(), today.month()),
                              Json{{"accounts", Json::array({SalaryAccount{.id = 1, .name = u"Cash"_s}.toJson()})},
                                   {"history", history},
                                   {"month_total", 500'000}});
  }
  static StaffShop& get(qsizetype records = recordCount()) {
    static std::unique_ptr<StaffShop> made;
    keepShopsOf(&made, [] { made.reset(); });
    if (!made || made->records != records) {
      // The old shop is destroyed first; assignment alone would build the new one while the old
      // was still alive.
      made.reset();
      made = std::make_unique<StaffShop>(records);
    }
    return *made;
  }

  qsizetype records;
  TillStore store;
};

/// From making the page to its first painting, with what showing it starts.
template <class Page>
void openPage(benchmark::State& state, qsizetype records) {
  // Fetched before the loop, so filling a shop is never timed, and repeated calls with the same
  // size reuse it.
  StaffShop& shop = StaffShop::get(records);
  RolesController& roles = RolesController::get(shop.store.prompts);
  for (auto _ : state) {
    // The page and its own controller are new in each iteration and destroyed inside the timed
    // part; only `roles` is shared.
    std::unique_ptr<QWidget> page;
    if constexpr (std::is_same_v<Page, DesktopHrmPage>) {
      page = std::make_unique<DesktopHrmPage>(std::make_shared<HrmController>(shop.store.prompts), roles,
                                              shop.store.prompts);
    } else {
      page = std::make_unique<DesktopStaffManagementPage>(std::make_shared<StaffController>(shop.store.prompts), roles,
                                                          shop.store.prompts);
    }
    ui::DesktopShellScope::mark(*page);
    showAndGrab(*page);
  }
}

void openStaff(benchmark::State& state) {
  openPage<DesktopStaffManagementPage>(state, recordCount());
}
void openStaffHuge(benchmark::State& state) {
  openPage<DesktopStaffManagementPage>(state, recordCount() * 5);
}
void openHrm(benchmark::State& state) {
  openPage<DesktopHrmPage>(state, recordCount());
}
void openHrmHuge(benchmark::State& state) {
  openPage<DesktopHrmPage>(state, recordCount() * 5);
}

// Busy and huge alternate, so the single kept shop is rebuilt at each change of size.
BENCHMARK(openStaff)->Name("page/staff/busy")->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(openStaffHuge)->Name("page/staff/huge")->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(openHrm)->Name("page/hrm/busy")->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(openHrmHuge)->Name("page/hrm/huge")->Unit(benchmark::kMillisecond)->MinTime(0.5);

// The huge shop has more records but the same cashiers, roles and employees, hence a ratio as low
// as 1.5.
const bool budgets = budgetAtEnd("page/staff/busy", 0.100) && compareAtEnd("page/staff/huge", "page/staff/busy", 1.5) &&
                     budgetAtEnd("page/hrm/busy", 0.100) && compareAtEnd("page/hrm/huge", "page/hrm/busy", 1.5);

}  // namespace
}  // namespace kelvaro::bench
