/*
 * Loads a shop's employees, designations and monthly salaries through the offline outbox, and
 * sends changes the same way. Each change gives the outbox a `keep` callback, which builds the
 * records as they stand after the change and writes them to the cache; once the send returns, the
 * coroutine puts them into the fields shown. The coroutines hold `shared_from_this()` and note the
 * shop before they wait, and show nothing of their result if the shop has changed by then.
 * `allEmployees_` has everyone, and `applyFilter` derives the visible `employees_` from it.
 */
#include "modules/staff/hrm_controller.h"

#include <algorithm>
#include <exception>

#include "core/access/access.h"
#include "core/access/permission_keys.h"
#include "core/interaction/user_prompts.h"
#include "core/services/api_service.h"
#include "core/services/auth_service.h"
#include "core/services/refusal_message.h"
#include "core/sync/offline_outbox.h"
#include "l10n/app_trans.h"
#include "platform/clock.h"

namespace kelvaro {

using namespace Qt::StringLiterals;

namespace {

const QString employeesKey = u"hrm_employees"_s;
const QString designationsKey = u"hrm_designations"_s;
const QString accountsKey = u"hrm_salary_accounts"_s;
const QString employeeKind = u"employee"_s;
const QString designationKind = u"designation"_s;
const QString salaryKind = u"salary"_s;

// The coroutines compare this value from before and after a wait to notice that another shop has
// taken over.
QString sessionShop() {
  const auto* session = Services::maybeFind<AuthService>();
  return session ? session->shopId().value() : QString();
}

/// The records of a list member, each read with `read`; a missing list is empty, one bad element fails them all.
template <class Record>
std::vector<Record> recordsOf(const Json& answer, std::string_view key) {
  const Json& list = json::member(answer, key);
  std::vector<Record> records;
  if (list.is_null()) return records;
  // The throw comes before the caller sets the list it asked for, so that list keeps what it
  // showed.
  if (!list.is_array()) throw JsonTypeError("\"" + std::string(key) + "\" should be a list");
  for (const Json& each : list) records.push_back(Record::fromJson(each));
  return records;
}

// Blank texts and unset options are left out of the body: a phone of two spaces gives no "phone"
// member. The name and the employment type are always sent.
Json employeeBody(const EmployeeForm& form) {
  Json body = {{"name", form.name.trimmed().toStdString()}};
  if (!form.phone.trimmed().isEmpty()) body["phone"] = form.phone.trimmed().toStdString();
  if (!form.cnic.trimmed().isEmpty()) body["cnic"] = form.cnic.trimmed().toStdString();
  body["employment_type"] = form.employmentType.toStdString();
  if (form.designationId) body["designation_id"] = *form.designationId;
  if (form.joiningDate) body["joining_date"] = json::dateOnly(*form.joiningDate);
  if (form.monthlySalary) body["monthly_salary"] = *form.monthlySalary;
  if (!form.note.trimmed().isEmpty()) body["note"] = form.note.trimmed().toStdString();
  return body;
}

OptionalText trimmedText(const QString& text) {
  return text.trimmed();
}

}  // namespace

// The screen starts on the active employees and on today's month and year. Nothing is loaded until
// `open`.
HrmController::HrmController(UserPrompts& prompts)
    : prompts_(prompts),
      designations_(list<Designation>()),
      employees_(list<Employee>()),
      activeCount_(field(qint64(0))),
      employeeFilter_(field(activeFilter)),
      salaryAccounts_(list<SalaryAccount>()),
      salaryHistory_(list<SalaryPayment>()),
      paidEmployeeIds_(set<qint64>()),
      salaryMonth_(field(Clock::today().month())),
      salaryYear_(field(Clock::today().year())),
      monthTotal_(field(qint64(0))),
      isLoading_(field(false)) {}

// The month is not padded: March 2025 gives "hrm_salaries_2025_3". `loadSalaries` and `paySalary`
// must both build the key here, or a payment would be cached where the load does not look.
QString HrmController::salaryKey(int year, int month) {
  return u"hrm_salaries_%1_%2"_s.arg(year).arg(month);
}

bool HrmController::isSelected(int year, int month) const {
  return salaryYear_.value() == year && salaryMonth_.value() == month;
}

// An `ApiError` is shown with the text that `refusalMessage` makes from it. Any other exception
// shows only the fallback, so its own wording does not reach the user.
void HrmController::error(const std::exception& failure, const QString& fallback) {
  if (const auto* refused = dynamic_cast<const ApiError*>(&failure)) {
    prompts_.info("Error"_tr, refusalMessage(*refused, fallback));
  } else {
    // Neither sent nor queued: the store failed.
    prompts_.error("Error"_tr, fallback);
  }
}

// The three loads start in this order and none is awaited, so a slow or failing one does not hold
// up the others. Each reports its own failure.
void HrmController::open() {
  loadDesignations();
  loadEmployees();
  loadSalaries();
}

QCoro::Task<> HrmController::loadEmployees() {
  // Keeps the controller alive while the coroutine waits, even if the page lets go of it. The
  // controller must therefore be owned by a `std::shared_ptr`; otherwise this throws
  // `std::bad_weak_ptr`.
  const auto self = shared_from_this();
  const QString shopId = sessionShop();
  try {
    // Asks for everyone, active or not, because `applyFilter` chooses locally; a change of filter
    // then needs no fetch.
    const std::optional<Json> answer =
        co_await OfflineOutbox::fetch(u"/hrm/employees"_s, employeesKey, {{u"show"_s, u"all"_s}});
    // Without an answer the employees already listed stay. After a change of shop the answer is
    // dropped, so that one shop's staff is not listed under another.
    if (!answer || sessionShop() != shopId) co_return;
    allEmployees_ = recordsOf<Employee>(*answer, "employees");
    applyFilter();
  } catch (const std::exception& failure) {
    error(failure, "Could not load employees."_tr);
  }
}

QCoro::Task<> HrmController::loadDesignations() {
  const auto self = shared_from_this();
  const QString shopId = sessionShop();
  try {
    const std::optional<Json> answer = co_await OfflineOutbox::fetch(u"/hrm/designations"_s, designationsKey);
    if (!answer || sessionShop() != shopId) co_return;
    designations_.setValue(recordsOf<Designation>(*answer, "designations"));
  } catch (const std::exception& failure) {
    error(failure, "Could not load designations."_tr);
  }
}

QCoro::Task<> HrmController::loadSalaries() {
  const auto self = shared_from_this();
  const QString shopId = sessionShop();
  // The period is copied before the wait, because `setSalaryPeriod` can change both fields while
  // the fetch is under way.
  const int year = salaryYear_.value();
  const int month = salaryMonth_.value();
  try {
    const std::optional<Json> answer =
        co_await OfflineOutbox::fetch(u"/hrm/salaries"_s, salaryKey(year, month),
                                      {{u"year"_s, QString::number(year)}, {u"month"_s, QString::number(month)}});
    // The fetch has cached the answer under its own month; another month chosen meanwhile stays as it is.
    if (sessionShop() != shopId || !isSelected(year, month)) co_return;
    // One branch of the conditional is a temporary, so the result is a value of its own, not a
    // view into `answer`. The reference keeps it alive to the end of the block.
    const Json& accounts = answer ? json::member(*answer, "accounts") : Json();
    if (accounts.is_array()) {
      salaryAccounts_.setValue(recordsOf<SalaryAccount>(*answer, "accounts"));
      // The accounts are also cached under a key without a month. A month that has no answer can
      // then still offer the accounts last received with any other month.
      OfflineOutbox::writeCache(accountsKey, accounts);
    } else {
      const Json cached = OfflineOutbox::readCache(accountsKey);
      std::vector<SalaryAccount> kept;
      if (cached.is_array()) {
        for (const Json& each : cached) kept.push_back(SalaryAccount::fromJson(each));
      }
      salaryAccounts_.setValue(std::move(kept));
    }
    // Without an answer the month is shown as empty: no history, nobody paid and a total of 0.
    // These three fields describe one month and have to change together.
    salaryHistory_.setValue(answer ? recordsOf<SalaryPayment>(*answer, "history") : std::vector<SalaryPayment>());
    paidEmployeeIds_.clear();
    if (answer) {
      for (const qint64 id : json::integerList(*answer, "paid_employee_ids")) paidEmployeeIds_.add(id);
    }
    // A missing total counts as 0.
    monthTotal_.set(answer ? json::number(*answer, "month_total", 0).value_or(0) : 0);
  } catch (const std::exception& failure) {
    error(failure, "Could not load salaries."_tr);
  }
}

void HrmController::setEmployeeFilter(const QString& filter) {
  employeeFilter_.set(filter);
  applyFilter();
}

// Takes the month first, while `isSelected` and `salaryKey` take the year first.
void HrmController::setSalaryPeriod(int month, int year) {
  salaryMonth_.set(month);
  salaryYear_.set(year);
  // Nothing of the month shown before may stand under this one, even while its load is slow or fails.
  salaryHistory_.clear();
  paidEmployeeIds_.clear();
  monthTotal_.set(0);
  // `loadSalaries` reads the period from the two fields, so it has to start after they are set.
  loadSalaries();
}

// Must run after each change to `allEmployees_` or to the filter, or the visible list falls
// behind. The active count covers everyone, whatever the filter: with two active employees and one
// inactive it is 2, while the list holds 2 under `activeFilter`, 1 under `inactiveFilter` and 3
// under any other text.
void HrmController::applyFilter() {
  std::vector<Employee> shown;
  qint64 active = 0;
  for (const Employee& employee : allEmployees_) {
    if (employee.isActive) ++active;
    const QString& filter = employeeFilter_.value();
    if ((filter == activeFilter && !employee.isActive) || (filter == inactiveFilter && employee.isActive)) continue;
    shown.push_back(employee);
  }
  employees_.setValue(std::move(shown));
  activeCount_.set(active);
}

// Writes the document under the key that `loadEmployees` fetches with, so "employees" must remain
// a list that `recordsOf` can read. It takes everyone, not the filtered list, or the hidden
// employees would be missing from the cache.
void HrmController::cacheEmployees(const std::vector<Employee>& all) {
  Json list = Json::array();
  for (const Employee& employee : all) list.push_back(employee.toJson());
  const auto active = qint64(std::ranges::count_if(all, &Employee::isActive));
  OfflineOutbox::writeCache(employeesKey, Json{{"employees", std::move(list)}, {"active_count", active}});
}

void HrmController::cacheDesignations(const std::vector<Designation>& designations) {
  Json list = Json::array();
  for (const Designation& designation : designations) list.push_back(designation.toJson());
  OfflineOutbox::writeCache(designationsKey, Json{{"designations", std::move(list)}});
}

// Builds a month's document from the fields on screen plus the new payment, so it is right only
// while `key` belongs to the month shown; `paySalary` checks that first. The fields themselves do
// not change here. The new payment goes to the front, and its net joins the total: 50,000 shown
// and 18,000 added are cached as 68,000.
void HrmController::cacheSalaries(const QString& key, const SalaryPayment& added) const {
  Json accounts = Json::array();
  for (const SalaryAccount& account : salaryAccounts_) accounts.push_back(account.toJson());
  Json history = Json::array({added.toJson()});
  for (const SalaryPayment& payment : salaryHistory_) history.push_back(payment.toJson());
  Json paid = Json::array();
  for (const qint64 id : paidEmployeeIds_) paid.push_back(id);
  // Keeps an employee already among the paid from being listed twice.
  if (!paidEmployeeIds_.contains(added.employeeId)) paid.push_back(added.employeeId);
  OfflineOutbox::writeCache(key, Json{{"accounts", std::move(accounts)},
                                      {"history", std::move(history)},
                                      {"paid_employee_ids", std::move(paid)},
                                      {"month_total", monthTotal_.value() + added.net}});
}

QString HrmController::employeeName(qint64 id, const QString& otherwise) const {
  for (const Employee& employee : allEmployees_) {
    if (employee.id == id) return employee.name;
  }
  return otherwise;
}

QCoro::Task<bool> HrmController::saveEmployee(EmployeeForm form) {
  // A form with an id is an edit and needs another permission than a new employee does.
  if (Access::deny(form.id ? permission::hrmEdit : permission::hrmCreate, prompts_)) co_return false;
  const auto self = shared_from_this();
  const QString shopId = sessionShop();
  isLoading_.set(true);
  try {
    // Stands for the new employee's id until the server has given one; `idPath` below names where
    // the answer carries it. An edit keeps the id from its form and leaves this one unused.
    const qint64 tempId = OfflineOutbox::newTempId();
    // What is listed once the change is made, cached in one commit with it when it is queued.
    std::optional<std::vector<Employee>> listed;
    // The callback starts from `allEmployees_` as it is when the change is made, so a list loaded
    // since the save began is kept. It borrows locals of this coroutine by reference, so it may be
    // called only until the awaited send ends.
    const auto keep = [&](const std::optional<Json>& answer) {
      if (sessionShop() != shopId) return;
      listed = withSaved(form, answer, tempId);
      cacheEmployees(*listed);
    };
    if (form.id) {
      co_await OfflineOutbox::send(u"put"_s, u"/hrm/employees/"_s + QString::number(*form.id), employeeKind,
                                   {.data = employeeBody(form), .alongside = keep});
    } else {
      co_await OfflineOutbox::send(
          u"post"_s, u"/hrm/employees"_s, employeeKind,
          {.data = employeeBody(form), .tempId = tempId, .idPath = u"employee.id"_s, .alongside = keep});
    }
    // Cleared on success and in the handler alike. Any further way out after the flag is set must
    // clear it too, or the screen stays busy.
    isLoading_.set(false);
    // Still true: the change was accepted, and only showing it is left out, because another shop
    // is signed in or `keep` listed nothing.
    if (sessionShop() != shopId || !listed) co_return true;
    allEmployees_ = std::move(*listed);
    applyFilter();
    co_return true;
  } catch (const std::exception& failure) {
    isLoading_.set(false);
    error(failure, "Could not save employee."_tr);
    co_return false;
  }
}

std::vector<Employee> HrmController::withSaved(const EmployeeForm& form, const std::optional<Json>& answer,
                                               qint64 tempId) const {
  // Works on a copy, so `allEmployees_` stays as it was if the send fails after this.
  std::vector<Employee> all = allEmployees_;
  const Json& answered = answer ? json::member(*answer, "employee") : Json();
  Employee saved;
  // The server's own record wins; the form fills in only when the answer brings no employee
  // object.
  if (answered.is_object()) {
    saved = Employee::fromJson(answered);
  } else {
    // The projection gives an optional, so a form without an id matches nobody and the new
    // employee counts as active. An edit keeps the active state the employee has, which the form
    // does not carry.
    const auto current =
        std::ranges::find(allEmployees_, form.id, [](const Employee& e) -> std::optional<qint64> { return e.id; });
    // The form holds only the designation's id, so its name is looked up here. It stays empty when
    // the id is not among the loaded designations.
    OptionalText designationName;
    for (const Designation& designation : designations_) {
      if (form.designationId && designation.id == *form.designationId) {
        designationName = designation.name;
        break;
      }
    }
    saved = Employee{.id = form.id.value_or(tempId),
                     .designationId = form.designationId,
                     .designationName = designationName,
                     .name = form.name.trimmed(),
                     .phone = trimmedText(form.phone),
                     .cnic = trimmedText(form.cnic),
                     .employmentType = form.employmentType,
                     .joiningDate = form.joiningDate,
                     .monthlySalary = form.monthlySalary,
                     .note = trimmedText(form.note),
                     .isActive = current == allEmployees_.end() || current->isActive};
  }
  // An edit replaces the employee with the same id and adds nothing when that id is no longer
  // listed. A new employee goes to the end.
  if (form.id) {
    for (Employee& employee : all) {
      if (employee.id == *form.id) employee = saved;
    }
  } else {
    all.push_back(saved);
  }
  return all;
}

QCoro::Task<> HrmController::deactivateEmployee(Employee employee) {
  if (Access::deny(permission::hrmDelete, prompts_)) co_return;
  const auto self = shared_from_this();
  const QString shopId = sessionShop();
  try {
    // What is listed once the change is made, taken when it is made; cached in one commit with it when it is queued.
    std::optional<std::vector<Employee>> listed;
    const auto keep = [&](const std::optional<Json>&) {
      if (sessionShop() != shopId) return;
      listed = allEmployees_;
      for (Employee& each : *listed) {
        // The employee is marked, not erased, so `inactiveFilter` still lists them and
        // `employeeName` still finds their name for salary payments.
        if (each.id == employee.id) each.isActive = false;
      }
      cacheEmployees(*listed);
    };
    co_await OfflineOutbox::send(u"delete"_s, u"/hrm/employees/"_s + QString::number(employee.id), employeeKind,
                                 {.alongside = keep});
    if (sessionShop() != shopId || !listed) co_return;
    allEmployees_ = std::move(*listed);
    applyFilter();
    prompts_.info("Removed"_tr, "@v1 marked as no longer working here."_tr.trParams({{"v1", employee.name}}));
  } catch (const std::exception& failure) {
    error(failure, "Could not remove employee."_tr);
  }
}

QCoro::Task<bool> HrmController::addDesignation(QString name, QString description) {
  if (Access::deny(permission::hrmCreate, prompts_)) co_return false;
  const auto self = shared_from_this();
  const QString shopId = sessionShop();
  isLoading_.set(true);
  try {
    const qint64 tempId = OfflineOutbox::newTempId();
    Json body = {{"name", name.trimmed().toStdString()}};
    if (!description.trimmed().isEmpty()) body["description"] = description.trimmed().toStdString();
    std::optional<std::vector<Designation>> listed;
    const auto keep = [&](const std::optional<Json>& answer) {
      if (sessionShop() != shopId) return;
      const Json& answered = answer ? json::member(*answer, "designation") : Json();
      listed = designations_.value();
      // Without a designation object in the answer, the entry is made from the typed texts and
      // carries the temporary id.
      listed->push_back(answered.is_object()
                            ? Designation::fromJson(answered)
                            : Designation{.id = tempId, .name = name.trimmed(), .description = description.trimmed()});
      cacheDesignations(*listed);
    };
    co_await OfflineOutbox::send(
        u"post"_s, u"/hrm/designations"_s, designationKind,
        {.data = std::move(body), .tempId = tempId, .idPath = u"designation.id"_s, .alongside = keep});
    isLoading_.set(false);
    if (sessionShop() != shopId || !listed) co_return true;
    designations_.setValue(std::move(*listed));
    prompts_.info("Added"_tr, "@v1 added."_tr.trParams({{"v1", name}}));
    co_return true;
  } catch (const std::exception& failure) {
    isLoading_.set(false);
    error(failure, "Could not add designation."_tr);
    co_return false;
  }
}

QCoro::Task<> HrmController::deleteDesignation(Designation designation) {
  if (Access::deny(permission::hrmDelete, prompts_)) co_return;
  const auto self = shared_from_this();
  const QString shopId = sessionShop();
  try {
    // Removing a designation also changes the employees who had it, so both lists are built
    // together and shown together.
    std::optional<std::pair<std::vector<Designation>, std::vector<Employee>>> listed;
    const auto keep = [&](const std::optional<Json>&) {
      if (sessionShop() != shopId) return;
      // The bindings refer to the pair inside `listed`, so the edits below change what is shown
      // later, not the fields on screen.
      auto& [designations, employees] = listed.emplace(designations_.value(), allEmployees_);
      std::erase_if(designations, [&](const Designation& each) { return each.id == designation.id; });
      for (Employee& employee : employees) {
        // An employee without a designation also compares as different and is passed over.
        if (employee.designationId != designation.id) continue;
        employee.designationId.reset();
        employee.designationName.reset();
      }
      cacheDesignations(designations);
      cacheEmployees(employees);
    };
    co_await OfflineOutbox::send(u"delete"_s, u"/hrm/designations/"_s + QString::number(designation.id),
                                 designationKind, {.alongside = keep});
    if (sessionShop() != shopId || !listed) co_return;
    designations_.setValue(std::move(listed->first));
    allEmployees_ = std::move(listed->second);
    applyFilter();
  } catch (const std::exception& failure) {
    error(failure, "Could not remove designation."_tr);
  }
}

QCoro::Task<bool> HrmController::paySalary(SalaryForm form) {
  if (Access::deny(permission::hrmPaySalary, prompts_)) co_return false;
  // Read before any wait, so the payment stays with the month it was made for even if the user
  // moves to another one meanwhile.
  const int year = salaryYear_.value();
  const int month = salaryMonth_.value();
  const std::tuple<qint64, int, int> payment{form.employeeId, year, month};
  // A second press while the first is on its way would pay the month twice.
  if (paying_.contains(payment)) co_return false;
  // The paid ids belong to the month shown, which is still the month of this payment, as nothing
  // has waited yet.
  if (paidEmployeeIds_.contains(form.employeeId)) {
    prompts_.info("Error"_tr, "@v1 has already been paid for this month."_tr.trParams(
                                  {{"v1", employeeName(form.employeeId, "This employee"_tr)}}));
    co_return false;
  }
  const auto self = shared_from_this();
  const QString shopId = sessionShop();
  // The entry names the employee and the month, so payments to different employees can be under
  // way together.
  paying_.insert(payment);
  isLoading_.set(true);
  try {
    const qint64 tempId = OfflineOutbox::newTempId();
    Json body = {{"employee_id", form.employeeId},
                 {"month", month},
                 {"year", year},
                 {"gross", form.gross},
                 {"deductions", form.deductions},
                 {"paid_on", json::dateOnly(form.paidOn)},
                 {"account_id", form.accountId}};
    if (!form.note.trimmed().isEmpty()) body["note"] = form.note.trimmed().toStdString();
    // The payment joins the cache of its month in one commit with it when it is queued; the month shown lists it.
    std::optional<SalaryPayment> listed;
    const auto keep = [&](const std::optional<Json>& answer) {
      if (sessionShop() != shopId) return;
      const SalaryPayment paid = paymentOf(form, answer, tempId, year, month);
      const QString key = salaryKey(year, month);
      if (isSelected(year, month)) {
        cacheSalaries(key, paid);
        listed = paid;
        return;
      }
      // Another month is shown now: the payment joins its own month's cached document.
      Json cached = OfflineOutbox::readCache(key);
      // A month without a cached document starts from an empty object, and the steps below then
      // give it a history of this one payment and one paid id.
      if (!cached.is_object()) cached = Json::object();
      Json history = json::member(cached, "history").is_array() ? cached["history"] : Json::array();
      // Placed first, the same order as `cacheSalaries` writes and the visible history uses.
      history.insert(history.begin(), paid.toJson());
      Json ids = json::member(cached, "paid_employee_ids").is_array() ? cached["paid_employee_ids"] : Json::array();
      ids.push_back(form.employeeId);
      cached["history"] = std::move(history);
      cached["paid_employee_ids"] = std::move(ids);
      cached["month_total"] = json::lenientInteger(cached, "month_total") + paid.net;
      OfflineOutbox::writeCache(key, cached);
    };
    co_await OfflineOutbox::send(
        u"post"_s, u"/hrm/salaries"_s, salaryKind,
        {.data = std::move(body), .tempId = tempId, .idPath = u"payment.id"_s, .alongside = keep});
    paying_.erase(payment);
    // The flag stays on until the last payment ends: with two under way, the first to finish
    // leaves it on.
    isLoading_.set(!paying_.empty());
    // `listed` is set only if the payment's month was shown when `keep` ran. The month is checked
    // again because the user may have left it before the send returned.
    if (sessionShop() != shopId || !listed || !isSelected(year, month)) co_return true;
    // History, paid ids and total move together and match what `cacheSalaries` wrote for this
    // month.
    salaryHistory_.insert(0, *listed);
    paidEmployeeIds_.add(form.employeeId);
    monthTotal_.set(monthTotal_.value() + listed->net);
    co_return true;
  } catch (const std::exception& failure) {
    // Without this, a later try for the same employee and month would be turned away as still
    // under way.
    paying_.erase(payment);
    isLoading_.set(!paying_.empty());
    error(failure, "Could not record the payment."_tr);
    co_return false;
  }
}

// Takes the server's payment when the answer has one, else builds it from the form under the
// temporary id. The net is then worked out here: a gross of 50,000 with deductions of 2,000 gives
// 48,000, the amount added to the month's total.
SalaryPayment HrmController::paymentOf(const SalaryForm& form, const std::optional<Json>& answer, qint64 tempId,
                                       int year, int month) const {
  const Json& answered = answer ? json::member(*answer, "payment") : Json();
  return answered.is_object() ? SalaryPayment::fromJson(answered)
                              : SalaryPayment{.id = tempId,
                                              .employeeId = form.employeeId,
                                              .employeeName = employeeName(form.employeeId, u"Employee"_s),
                                              .month = month,
                                              .year = year,
                                              .gross = form.gross,
                                              .deductions = form.deductions,
                                              .net = form.gross - form.deductions,
                                              .paidOn = form.paidOn,
                                              .note = trimmedText(form.note)};
}

}  // namespace kelvaro
