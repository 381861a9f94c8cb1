/*
 * Fills a new data folder with the history of an invented phone shop by acting out its trade day
 * by day through the program's own modules. Generator opens the store, signs in the owner, sets up
 * accounts, a branch and customers, then run() stocks accessories, trades each day, adds extra
 * pages for the small shop and closes the books. Its steps share lists of ids, such as the phones
 * in stock and the invoices owing, and a cautious count of the cash drawer. Refused deals are
 * counted and trading goes on, while failed setup throws. OpenedShop opens a finished folder for
 * reading.
 */
#include "sample_shop.h"

#include <QStringList>
#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <stdexcept>

#include <QCoro/QCoroTask>

#include "core/branches/branches.h"
#include "core/expenses/expense_list.h"
#include "core/interaction/sync_trigger.h"
#include "core/interaction/user_prompts.h"
#include "core/services/auth_service.h"
#include "core/services/dovra_service.h"
#include "core/services/owner_approval.h"
#include "core/services/services.h"
#include "core/settings/settings.h"
#include "core/settings/settings_keys.h"
#include "core/sync/offline_outbox.h"
#include "data/models/hrm.h"
#include "data/models/party_type.h"
#include "data/models/role.h"
#include "data/models/shop_model.h"
#include "data/models/user_model.h"
#include "data/record_indexes.h"
#include "modules/accounting/account_transfer.h"
#include "modules/accounting/accounting_notifier.h"
#include "modules/accounting/cash_book_runner.h"
#include "modules/accounting/cash_book_settings.h"
#include "modules/accounting/payment_token.h"
#include "modules/branches/phone_location.h"
#include "modules/cheques/cheque_book.h"
#include "modules/expenses/expenses_notifier.h"
#include "modules/installments/installments_notifier.h"
#include "modules/khata/phone_actions.h"
#include "modules/khata/phone_purchases.h"
#include "modules/khata/pos_controller.h"
#include "modules/khata/pos_inbox.h"
#include "modules/ledger/ledger_directory_notifier.h"
#include "modules/loans/loan_book.h"
#include "modules/payables/payables.h"
#include "modules/products/product_catalog.h"
#include "modules/products/stock_book.h"
#include "modules/quotation/quotation_service.h"
#include "modules/reminders/follow_ups.h"
#include "modules/repairs/repairs_notifier.h"
#include "modules/sales/invoice_book.h"
#include "modules/staff/hrm_controller.h"
#include "modules/staff/roles_controller.h"
#include "platform/clock.h"
#include "platform/credential_store.h"
#include "platform/file_system.h"
#include "store/dovra.h"

namespace kelvaro::sample {

using namespace Qt::StringLiterals;

// Names must match exactly, in lower case; "Small" gives nothing. These are the names that
// nameOf() gives back, so a new size needs an entry in both.
std::optional<ShopSize> sizeNamed(QStringView name) {
  if (name == u"small") return ShopSize::small;
  if (name == u"busy") return ShopSize::busy;
  if (name == u"huge") return ShopSize::huge;
  return std::nullopt;
}

QString nameOf(ShopSize size) {
  switch (size) {
    case ShopSize::small:
      return u"small"_s;
    case ShopSize::busy:
      return u"busy"_s;
    case ShopSize::huge:
      return u"huge"_s;
  }
  return {};
}

namespace {

const QString shopId = u"sample-shop"_s;
const QString ownerId = u"sample-owner"_s;

/// How many of each thing a day brings, on average.
struct Plan {
  int days = 0;
  int phonesPerDay = 0;
  int checkoutsPerDay = 0;
  int customers = 0;
  int products = 0;
  /// What the owner put into the cash account to start with.
  Rupees capital = 0;
  /// The phones that the shop keeps in stock at most: it buys no more while it holds as many. None for no limit.
  std::optional<qsizetype> stockLimit;
};

Plan planOf(ShopSize size) {
  switch (size) {
    case ShopSize::small:
      // The daily figures are means that go through about(): a mean of 5 gives pick(2, 7), so two
      // to seven purchases are tried on a day.
      return {.days = 100,
              .phonesPerDay = 5,
              .checkoutsPerDay = 5,
              .customers = 120,
              .products = 24,
              .capital = 10'000'000,
              .stockLimit = 60};
    case ShopSize::busy:
      // No capital and no stock limit here: the drawer starts at 0, so purchases are paid from the
      // bank until cash sales have filled it.
      return {.days = 900, .phonesPerDay = 22, .checkoutsPerDay = 24, .customers = 5'000, .products = 400};
    case ShopSize::huge:
      return {.days = 900, .phonesPerDay = 110, .checkoutsPerDay = 120, .customers = 25'000, .products = 2'000};
  }
  return {};
}

// Invented names, put together at random; any likeness to a real trader is chance.
const QStringList firstNames = {u"Ahmed"_s,   u"Bilal"_s,  u"Usman"_s, u"Hamza"_s,  u"Faisal"_s, u"Imran"_s,
                                u"Zeeshan"_s, u"Kashif"_s, u"Sana"_s,  u"Ayesha"_s, u"Nadia"_s,  u"Rabia"_s,
                                u"Tariq"_s,   u"Asad"_s,   u"Waqas"_s, u"Hina"_s,   u"Saima"_s,  u"Junaid"_s};
const QStringList lastNames = {u"Raza"_s,     u"Qureshi"_s, u"Malik"_s, u"Butt"_s,   u"Chaudhry"_s, u"Sheikh"_s,
                               u"Siddiqui"_s, u"Awan"_s,    u"Mirza"_s, u"Abbasi"_s, u"Rana"_s,     u"Khan"_s};
const QStringList traders = {u"Al-Noor Mobile Traders"_s, u"Madina Cell Point"_s,    u"Hafeez Phone House"_s,
                             u"Karachi Mobile Mart"_s,    u"Shah Jee Electronics"_s, u"Bismillah Telecom"_s,
                             u"Raja Mobile Centre"_s,     u"New Punjab Cellular"_s};

struct PhoneKind {
  QString brand;
  QString model;
  Rupees cost;
};
// The costs are the base from which the generator derives buying prices, asking prices and
// trade-in values. Phones are picked evenly from the list, so a kind entered twice would turn up
// twice as often.
const std::vector<PhoneKind> phoneKinds = {{u"Samsung"_s, u"Galaxy A15"_s, 42'000},
                                           {u"Samsung"_s, u"Galaxy A05"_s, 26'000},
                                           {u"Samsung"_s, u"Galaxy S23"_s, 185'000},
                                           {u"Infinix"_s, u"Hot 40"_s, 31'000},
                                           {u"Infinix"_s, u"Note 30"_s, 44'000},
                                           {u"Tecno"_s, u"Spark 20"_s, 29'000},
                                           {u"Tecno"_s, u"Camon 20"_s, 52'000},
                                           {u"Xiaomi"_s, u"Redmi 13C"_s, 30'000},
                                           {u"Xiaomi"_s, u"Redmi Note 13"_s, 56'000},
                                           {u"Vivo"_s, u"Y17s"_s, 33'000},
                                           {u"Oppo"_s, u"A18"_s, 32'000},
                                           {u"Apple"_s, u"iPhone 11"_s, 98'000},
                                           {u"Apple"_s, u"iPhone 13"_s, 165'000},
                                           {u"Realme"_s, u"C53"_s, 34'000},
                                           {u"Nokia"_s, u"105"_s, 4'500},
                                           {u"itel"_s, u"A70"_s, 19'000}};

struct AccessoryKind {
  QString name;
  QString category;
  Rupees cost;
};
// stockAccessories() walks this list in order and starts again at the top when the plan asks for
// more products than it holds.
const std::vector<AccessoryKind> accessoryKinds = {
    {u"Fast charger 25W"_s, u"Chargers"_s, 900},  {u"Data cable Type-C"_s, u"Cables"_s, 250},
    {u"Hands-free"_s, u"Audio"_s, 350},           {u"Power bank 10000mAh"_s, u"Power banks"_s, 2'600},
    {u"Glass protector"_s, u"Protection"_s, 120}, {u"Back cover"_s, u"Protection"_s, 300},
    {u"Bluetooth earbuds"_s, u"Audio"_s, 2'200},  {u"Car charger"_s, u"Chargers"_s, 650},
    {u"Memory card 64GB"_s, u"Storage"_s, 1'300}, {u"Smart watch"_s, u"Wearables"_s, 4'800}};

const QStringList expenseCategories = {u"Rent"_s,     u"Salary"_s,    u"Electricity"_s,
                                       u"Internet"_s, u"Transport"_s, u"Supplies"_s};

// Pads the number with zeros to seven digits, so 42 becomes "0000042"; a longer number is kept
// whole.
QString phoneNumber(const QString& prefix, int number) {
  return prefix + QString::number(number).rightJustified(7, u'0');
}

/// The disk without waiting for it: a generated shop that a crash cut short is simply made again, so the commits
/// need not each wait for the disk. `flushAll` then makes the whole folder durable at once.
class LazyDisk final : public FileSystem {
public:
  bool exists(const QString& path) override { return disk_.exists(path); }
  qint64 size(const QString& path) override { return disk_.size(path); }
  QByteArray read(const QString& path) override { return disk_.read(path); }
  std::vector<FileInfo> list(const QString& folder) override { return disk_.list(folder); }
  std::unique_ptr<ReadableFile> openForRead(const QString& path) override { return disk_.openForRead(path); }
  std::unique_ptr<WritableFile> openForAppend(const QString& path) override {
    // The file is opened on the real disk and wrapped, so appends and truncations go through while
    // flush() does nothing.
    return std::make_unique<LazyFile>(disk_.openForAppend(path));
  }
  std::unique_ptr<FileLock> tryLock(const QString& path) override { return disk_.tryLock(path); }
  void createFolder(const QString& path) override { disk_.createFolder(path); }
  void rename(const QString& from, const QString& to) override { disk_.rename(from, to); }
  void link(const QString& from, const QString& to) override { disk_.link(from, to); }
  void remove(const QString& path) override { disk_.remove(path); }
  void flushFolder(const QString&) override {}

  /// Every file of `folder`, and the folder's names, on the disk for good.
  void flushAll(const QString& folder) {
    for (const FileInfo& file : disk_.list(folder)) {
      // Opens each file on disk_ itself and not through openForAppend() of this class, whose files
      // ignore flush(). The contents go first and the folder's list of names after them.
      if (!file.isFolder) disk_.openForAppend(joinPath(folder, file.name))->flush();
    }
    disk_.flushFolder(folder);
  }

private:
  class LazyFile final : public WritableFile {
  public:
    explicit LazyFile(std::unique_ptr<WritableFile> file) : file_(std::move(file)) {}
    void append(QByteArrayView bytes) override { file_->append(bytes); }
    void truncate(qint64 length) override { file_->truncate(length); }
    void flush() override {}

  private:
    std::unique_ptr<WritableFile> file_;
  };

  FileSystem& disk_ = FileSystem::system();
};

class NoSync final : public SyncTrigger {
public:
  void triggerSync() override {}
};

/// Says yes to every question: the generator plays a shopkeeper who goes ahead.
class GoAhead final : public UserPrompts {
public:
  void show(Toast) override {}
  // The answer is there at once, so a checkout that asks for confirmation does not wait for a
  // person when sell() runs it to its end.
  QCoro::Task<bool> confirm(Confirmation) override { co_return true; }
  QCoro::Task<bool> askOwnerApproval(QString) override { co_return true; }
  // No file is the answer of a user who closes the dialog, so nothing is written outside the data
  // folder by way of a prompt.
  QCoro::Task<std::optional<QString>> chooseFileToSave(FileRequest) override { co_return std::nullopt; }
  QCoro::Task<std::optional<QString>> chooseFileToOpen(FileRequest) override { co_return std::nullopt; }
};

class Generator {
public:
  // The members are initialised in the order of their declaration, and opened() already uses the
  // request, the credentials, the disk and root_. Those must therefore stay declared above dovra_.
  explicit Generator(const SampleRequest& request)
      : request_(request),
        plan_(planOf(request.size)),
        random_(request.seed),
        clock_(request.start),
        credentials_(fileCredentialStore(request.credentialsFile)),
        dovra_(opened()),
        session_(Services::put(std::make_unique<AuthService>(*credentials_))),
        stock_(dovra_, prompts_, sync_),
        invoices_(dovra_),
        catalog_(stock_, prompts_, sync_),
        expenseList_(dovra_.box(boxes::expenses)) {
    // Has to come before the parts below, which are built with the shop id of the session. That is
    // also why they are optionals filled here and not members set in the initialiser list.
    signInOwner();
    directory_.emplace(dovra_, session_.shopId());
    till_.emplace(TillServices{.store = dovra_,
                               .session = session_,
                               .prompts = prompts_,
                               .sync = sync_,
                               .stock = stock_,
                               .invoices = invoices_,
                               .directory = *directory_,
                               .inbox = inbox_});
    expenses_.emplace(dovra_, expenseList_, session_.shopId(), prompts_, sync_);
    accounting_.emplace(dovra_, session_.shopId(), prompts_, sync_, invoices_);
    cash_ = accounting_->saveAccount(
        std::nullopt, {.name = u"Cash in hand"_s, .type = account_type::cash, .openingBalance = plan_.capital});
    if (!cash_) throw std::runtime_error("The shop's cash account was refused");
    // The drawer's count starts at the same amount as the cash account's opening balance. If the
    // two differed, the checks against drawer_ would no longer keep the account above zero.
    drawer_ = plan_.capital;
    // Where the shop banks its takings and what it pays when the drawer cannot.
    bank_ = accounting_->saveAccount(std::nullopt, {.name = u"Meezan Bank"_s, .type = account_type::bank});
    if (!bank_) throw std::runtime_error("The shop's bank account was refused");
    // A second branch across town, which the main branch stocks with accessories; the till works at the main one.
    const auto branch = Branches::add(dovra_, u"Saddar"_s);
    if (!branch) throw std::runtime_error("The second branch was refused");
    branch_ = branch->id;
    Branches::select(dovra_, u"main"_s);
    // Names may repeat, but the running number keeps phone numbers apart: customer 5 gets
    // something like "0307-1000005". The phone is what tells two customers of the same name from
    // each other.
    for (int i = 0; i < plan_.customers; ++i) {
      customers_.push_back({pickOf(firstNames) + u' ' + pickOf(lastNames),
                            phoneNumber(u"03%1-"_s.arg(pick(0, 49), 2, 10, QChar(u'0')), 1'000'000 + i)});
    }
  }

  Generator(const Generator&) = delete;
  Generator& operator=(const Generator&) = delete;
  // The optional parts work on the store and the session, which were handed over to Services. They
  // are taken down in the reverse order of their making, before Services is cleared; left to the
  // members' own destruction they would go only after it.
  ~Generator() {
    accounting_.reset();
    expenses_.reset();
    till_.reset();
    directory_.reset();
    Services::clear();
  }

  SampleReport run() {
    // Comes before the first day because selling, restocking and stocking the branch all pick from
    // products_, and picking from an empty list has no valid range.
    stockAccessories();
    for (int day = 0; day < plan_.days; ++day) {
      tradeOneDay();
      // Reports on every tenth day and on the last one. The day passed on counts from 1, so a run
      // of 100 days reports 1, 11, 21 and so on up to 91, then 100.
      if (request_.progress && (day % 10 == 0 || day + 1 == plan_.days)) request_.progress(day + 1, plan_.days);
      // Counts from the start and not from the current time, so the minutes added by later()
      // during the day do not pile up from one day to the next.
      clock_.set(request_.start.addDays(day + 1));
    }
    // These steps depend on what trading left behind: customers, phones in stock, money owed and
    // invoices owing. They run before the books are closed, so that the cash book pass comes after
    // their entries too.
    if (request_.size == ShopSize::small) {
      takeInRepairs();
      quote();
      lendAndBorrow();
      planPayments();
      writeCheques();
      noteFollowUps();
    }
    closeTheBooks();
    hireStaff();
    return report_;
  }

private:
  // Both ends are included. The low end must not be above the high end, so a caller that picks
  // from a list first makes sure that it is not empty.
  int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  // chance(40) holds for the draws 1 to 40 out of 100. A call uses up a random number whatever the
  // answer.
  bool chance(int percent) { return pick(1, 100) <= percent; }
  // Returns a reference into the list. With a list written in the call itself, as in
  // writeCheques(), the result must be used within the same statement.
  const QString& pickOf(const QStringList& list) { return list[pick(0, int(list.size()) - 1)]; }
  /// Around `mean`, from none to twice as many.
  int about(int mean) { return pick(mean / 2, mean + mean / 2); }
  // Moves the clock on by at least one minute, so that deals made one after the other get
  // different times.
  void later(int minutes) { clock_.advance(std::chrono::minutes(pick(1, minutes))); }

  // Called while the members are being initialised. The store is opened first and handed to
  // Services only when that worked; dovra_ then refers to the object that Services holds.
  DovraService& opened() {
    auto store = std::make_unique<DovraService>(root_, *credentials_, disk_);
    if (const Result<> open = store->initDovra(request_.dataFolder); !open) {
      throw std::runtime_error("The sample shop's store did not open: " + open.error().message.toStdString());
    }
    return Services::put(std::move(store));
  }

  void signInOwner() {
    ShopModel shop;
    shop.id = shopId;
    shop.name = u"Rehman Mobile Zone"_s;
    shop.ownerName = u"Abdul Rehman"_s;
    shop.phone = u"0300-1234567"_s;
    shop.city = u"Lahore"_s;
    shop.address = u"Shop 14, Hall Road"_s;
    // The shop and the owner are stored before the session names their ids, so the session does
    // not point at records that are not there.
    dovra_.box(boxes::shops).put(shop.id, shop);
    UserModel owner;
    owner.id = ownerId;
    owner.shopId = shopId;
    owner.name = shop.ownerName;
    owner.email = u"owner@sample.invalid"_s;
    owner.role = u"owner"_s;
    owner.canSeeBuyPrice = true;
    dovra_.box(boxes::users).put(owner.id, owner);
    // A "local_" token is an offline session: the program opens the shop without a server and syncs nothing.
    session_.saveSession({.token = u"local_sample"_s, .userId = ownerId, .shopId = shopId, .role = u"owner"_s});
    // Reads the owner back from the box, so the put above has to come first.
    session_.updateCurrentUser(dovra_.box(boxes::users).get(ownerId));
  }

  /// Two cashiers, one on a role and one without, the shop's roles, and its payroll as the server last sent it, in
  /// the read cache: the staff and HR pages then show something without a server.
  void hireStaff() {
    // The member counts are written by hand and must agree with the people hired below: one owner,
    // one cashier on the role, and no manager.
    const Role owner{.id = 1, .name = u"Owner"_s, .isSystem = true, .isOwner = true, .memberCount = 1};
    const QStringList selling{u"khata.view"_s,   u"khata.create"_s,      u"sales.view"_s,
                              u"sales.create"_s, u"installments.view"_s, u"installments.create"_s};
    const Role cashier{.id = 2,
                       .name = u"Cashier"_s,
                       .description = u"Sells at the counter"_s,
                       .isSystem = true,
                       .permissions = selling,
                       .memberCount = 1,
                       .moduleCounts = RolesController::countsOf(selling)};
    // A manager may do all that a cashier may, so the list starts as a copy of the cashier's and
    // the further permissions are added to it.
    QStringList managing = selling;
    managing << u"khata.see_buy_price"_s << u"reports.view"_s << u"reports.export"_s << u"expenses.view"_s
             << u"expenses.create"_s << u"expenses.edit"_s << u"hrm.view"_s;
    const Role manager{.id = 3,
                       .name = u"Manager"_s,
                       .description = u"Runs the shop when the owner is out"_s,
                       .permissions = managing,
                       .moduleCounts = RolesController::countsOf(managing)};
    Json roles = Json::array();
    for (const Role& role : {owner, cashier, manager}) roles.push_back(role.toJson());
    OfflineOutbox::writeCache(u"roles"_s, Json{{"roles", roles}});

    // The role is a pointer so that it can be left out. Somebody with a role gets its id and name;
    // somebody without one gets the permission to see buying prices set directly on the user.
    const auto hire = [&](const QString& id, const QString& name, const QString& email, const Role* role) {
      UserModel user;
      user.id = id;
      user.shopId = shopId;
      user.name = name;
      user.email = email;
      user.role = user_role::cashier;
      user.isActive = true;
      if (role) {
        user.roleId = role->id;
        user.roleName = role->name;
      } else {
        user.canSeeBuyPrice = true;
      }
      // The user and the check value of the PIN go into one commit, since they belong together.
      dovra_.dovra().commit([&] {
        dovra_.box(boxes::users).put(user.id, user);
        Settings(dovra_.box(boxes::settings))
            .put(setting::staffPin(user.id), OptionalText(OwnerApproval::pinCheckValue(u"1234"_s)));
      });
    };
    hire(u"101"_s, u"Bilal Ahmed"_s, u"bilal@sample.invalid"_s, &cashier);
    hire(u"102"_s, u"Sana Iqbal"_s, u"sana@sample.invalid"_s, nullptr);

    // The employee counts follow from the list below: employees 1 and 2 are salesmen, 3 is the
    // technician, and nobody is an accountant. The fourth employee has left and carries no
    // designation.
    const std::vector<Designation> designations{
        {.id = 1, .name = u"Salesman"_s, .description = u"At the counter"_s, .employeesCount = 2},
        {.id = 2, .name = u"Technician"_s, .description = u"Repairs and software"_s, .employeesCount = 1},
        {.id = 3, .name = u"Accountant"_s, .employeesCount = 0}};
    Json designationList = Json::array();
    for (const Designation& designation : designations) designationList.push_back(designation.toJson());
    OfflineOutbox::writeCache(u"hrm_designations"_s, Json{{"designations", designationList}});

    // The dates are counted back from the shop's own clock and not from the computer's, so the
    // larger shops get the same payroll whenever they are made.
    const DateTime today = Clock::today();
    const std::vector<Employee> employees{{.id = 1,
                                           .designationId = 1,
                                           .designationName = u"Salesman"_s,
                                           .name = u"Bilal Ahmed"_s,
                                           .phone = u"0301-2345678"_s,
                                           .cnic = u"35202-1234567-1"_s,
                                           .joiningDate = today.addDays(-700),
                                           .monthlySalary = 35'000},
                                          {.id = 2,
                                           .designationId = 1,
                                           .designationName = u"Salesman"_s,
                                           .name = u"Sana Iqbal"_s,
                                           .phone = u"0321-7654321"_s,
                                           .employmentType = employment::partTime,
                                           .joiningDate = today.addDays(-200),
                                           .monthlySalary = 22'000},
                                          {.id = 3,
                                           .designationId = 2,
                                           .designationName = u"Technician"_s,
                                           .name = u"Usman Tariq"_s,
                                           .employmentType = employment::contract,
                                           .joiningDate = today.addDays(-400),
                                           .monthlySalary = 40'000},
                                          {.id = 4,
                                           .name = u"Kashif Ali"_s,
                                           .joiningDate = today.addDays(-900),
                                           .monthlySalary = 18'000,
                                           .note = u"Left for Dubai"_s,
                                           .isActive = false}};
    Json employeeList = Json::array();
    for (const Employee& employee : employees) employeeList.push_back(employee.toJson());
    // The active count is a number of its own beside the list: four employees less the one who has
    // left makes 3. Change it together with the list.
    OfflineOutbox::writeCache(u"hrm_employees"_s, Json{{"employees", employeeList}, {"active_count", 3}});

    const SalaryAccount cash{.id = 1, .clientId = u"cash"_s, .name = u"Cash"_s};
    // Net is gross less deductions: 40,000 - 2,000 = 38,000 for the technician. Employee 2 is left
    // without a payment, so that the month shows someone still to be paid.
    const std::vector<SalaryPayment> paid{{.id = 2,
                                           .employeeId = 3,
                                           .employeeName = u"Usman Tariq"_s,
                                           .month = today.month(),
                                           .year = today.year(),
                                           .gross = 40'000,
                                           .deductions = 2'000,
                                           .net = 38'000,
                                           .paidOn = today},
                                          {.id = 1,
                                           .employeeId = 1,
                                           .employeeName = u"Bilal Ahmed"_s,
                                           .month = today.month(),
                                           .year = today.year(),
                                           .gross = 35'000,
                                           .net = 35'000,
                                           .paidOn = today.addDays(-1)}};
    Json history = Json::array();
    for (const SalaryPayment& payment : paid) history.push_back(payment.toJson());
    // The key holds the year and month of the payments. The total is the sum of the two net
    // amounts, 38,000 + 35,000 = 73,000, and the list of paid ids names the same two employees;
    // all three must change together.
    OfflineOutbox::writeCache(HrmController::salaryKey(today.year(), today.month()),
                              Json{{"accounts", Json::array({cash.toJson()})},
                                   {"history", history},
                                   {"paid_employee_ids", Json::array({3, 1})},
                                   {"month_total", 73'000}});
    OfflineOutbox::writeCache(u"hrm_salary_accounts"_s, Json::array({cash.toJson()}));
  }

  void stockAccessories() {
    for (int i = 0; i < plan_.products; ++i) {
      // The first ten products take the plain names. After that the kinds repeat with the
      // product's number added to keep the names apart: number 10 is "Fast charger 25W 10".
      const AccessoryKind& kind = accessoryKinds[size_t(i) % accessoryKinds.size()];
      ProductDraft draft;
      draft.name = i < int(accessoryKinds.size()) ? kind.name : kind.name + u" "_s + QString::number(i);
      draft.category = kind.category;
      draft.unit = u"pcs"_s;
      draft.costPrice = kind.cost;
      // The margin is 25 to 60 percent of the cost, in whole rupees: a charger that costs 900
      // sells at 900 + 900 * 40 / 100 = 1,260 with a draw of 40.
      draft.retailPrice = kind.cost + kind.cost * pick(25, 60) / 100;
      draft.openingStock = pick(10, 60);
      draft.supplierName = pickOf(traders);
      // The small shop gives a warranty on every third accessory.
      if (request_.size == ShopSize::small && i % 3 == 0) draft.warrantyDays = i % 2 == 0 ? 30 : 180;
      // A refused accessory ends the whole run, unlike a refused sale: the later steps count on a
      // filled product list.
      const auto saved = catalog_.save(shopId, draft);
      if (!saved) throw std::runtime_error("An accessory was refused: " + saved.error().message.toStdString());
      products_.push_back(*saved);
    }
  }

  // The order of the steps matters. Trade comes first and fills the lists from which returns,
  // payments and collections pick; transfers are closed before the day ends, so sent_ starts empty
  // each morning; the trip to the bank comes last, when the day's cash is known.
  void tradeOneDay() {
    const int purchases = about(plan_.phonesPerDay);
    const int sales = about(plan_.checkoutsPerDay);
    // The number of rounds is fixed, but each round draws its kind again in proportion. With 4
    // purchases and 6 sales there are ten rounds, each a purchase with a chance of 4 in 10, so the
    // day's real split varies.
    for (int i = 0; i < purchases + sales; ++i) {
      // Purchases and sales interleave through the day.
      if (pick(0, purchases + sales - 1) < purchases) {
        buyPhone();
      } else {
        sell();
      }
      later(8);
    }
    if (chance(10)) receiveShipment();
    // The lower bound of 1 keeps this alive in the small shop: 5 / 10 is 0 and about(0) is always
    // 0, while about(1) gives none or one.
    for (int i = about(std::max(1, plan_.checkoutsPerDay / 10)); i > 0; --i) stockTheBranch();
    if (chance(40)) sendPhones();
    for (int i = about(std::max(2, plan_.checkoutsPerDay / 3)); i > 0; --i) restock();
    for (int i = about(std::max(1, plan_.checkoutsPerDay / 3)); i > 0; --i) payQist();
    if (chance(15)) returnSale();
    if (chance(20)) returnAccessories();
    if (chance(10)) returnToSupplier();
    collect();
    for (int i = about(std::max(1, plan_.checkoutsPerDay / 6)); i > 0; --i) payTrader();
    for (int i = about(std::max(1, plan_.checkoutsPerDay / 10)); i > 0; --i) spend();
    // What was sent today arrives by the evening, or is called back.
    closeTransfers();
    bankTheTakings();
  }

  /// What the drawer keeps overnight: enough for a day's buying in cash.
  Rupees drawerFloat() const { return Rupees(60'000) * plan_.checkoutsPerDay; }

  /// Counts `amount` out of the drawer, once the caller has made sure that it holds that much. The drawer's count is
  /// what came in for certain less all that went out, so the cash account never holds less, and never goes below 0.
  void takeFromDrawer(Rupees amount) { drawer_ -= std::max<Rupees>(amount, 0); }

  /// Now and then the owner takes what the drawer holds beyond its float to the bank.
  void bankTheTakings() {
    // For the small shop the float is 60,000 * 5 = 300,000, and nothing happens until the drawer
    // holds more than 600,000. With 745,600 in it, the 445,600 above the float are rounded down to
    // 445,000 and banked.
    const Rupees keep = drawerFloat();
    if (drawer_ <= 2 * keep || !chance(40)) return;
    const Rupees banked = (drawer_ - keep) / 1'000 * 1'000;
    if (AccountTransfer::transfer(dovra_, *accounting_,
                                  {.fromAccountId = cash_->clientId,
                                   .toAccountId = bank_->clientId,
                                   .amount = banked,
                                   .date = Clock::now(),
                                   .note = u"Takings deposited"_s})) {
      // The count changes only after the transfer was accepted, so that it stays in step with the
      // cash account.
      drawer_ -= banked;
    } else {
      ++report_.refusals;
    }
  }

  /// Money drawn from the bank into the drawer, for a payment that only cash can make.
  bool withdraw(Rupees needed) {
    // Rounds up to the next 10,000 beyond the need: 12,500 gives (1 + 1) * 10,000 = 20,000. An
    // exact 10,000 also draws 20,000, so the drawer always ends above what was needed.
    const Rupees drawn = (needed / 10'000 + 1) * 10'000;
    if (!AccountTransfer::transfer(dovra_, *accounting_,
                                   {.fromAccountId = bank_->clientId,
                                    .toAccountId = cash_->clientId,
                                    .amount = drawn,
                                    .date = Clock::now(),
                                    .note = u"Cash drawn for the shop"_s})) {
      // The drawer is left as it was, and the caller gives up the payment.
      ++report_.refusals;
      return false;
    }
    drawer_ += drawn;
    return true;
  }

  // "35" and thirteen random digits make the fifteen digits of an IMEI. Nothing here checks for a
  // repeat; buyPhone() handles the case where the phone is already in stock.
  QString freshImei() {
    QString imei = u"35"_s;
    for (int i = 0; i < 13; ++i) imei += QChar(u'0' + pick(0, 9));
    return imei;
  }

  /// The shop holds as many phones as it means to.
  bool stockIsFull() const { return plan_.stockLimit && qsizetype(inStock_.size()) >= *plan_.stockLimit; }

  void buyPhone() {
    // Leaves before any further draw once the shop is full, so a full day has sales and no
    // purchases.
    if (stockIsFull()) return;
    PhonePurchases purchases(dovra_, session_, prompts_, sync_);
    const PhoneKind& kind = phoneKinds[size_t(pick(0, int(phoneKinds.size()) - 1))];
    PhoneDraft draft;
    draft.buyDate = Clock::now();
    draft.brand = kind.brand;
    draft.model = kind.model;
    draft.imei = freshImei();
    draft.condition = chance(60) ? phone_condition::good : phone_condition::average;
    // Dividing by 100 a second time and multiplying again cuts the price to full hundreds: 42,000
    // * 73 / 100 = 30,660 becomes 30,600. The margin on the next line is cut the same way, so the
    // asking price also ends in two zeros.
    draft.buyPrice = kind.cost * pick(70, 100) / 100 / 100 * 100;
    draft.retailPrice = draft.buyPrice + kind.cost * pick(5, 15) / 100 / 100 * 100;
    // One side is an entry of the list and the other a new value, so the result is a copy that
    // lives as long as this reference.
    const Customer& seller = chance(40) ? customers_[size_t(pick(0, int(customers_.size()) - 1))] : trader();
    draft.sellerName = seller.name;
    draft.sellerPhone = seller.phone;
    draft.hasBox = chance(50);
    draft.hasCharger = chance(60);
    // Half of the price stays owing: for a phone at 30,600 the credit is 15,300, and only the
    // other 15,300 has to be paid now.
    if (chance(10)) {
      draft.purchaseCreditAmount = draft.buyPrice / 2;
      // The small shop gives its credit purchases a day to pay by, so that they fall due on their page.
      if (request_.size == ShopSize::small) draft.purchaseDueDate = Clock::now().addDays(pick(-10, 40));
    }
    draft.paidFrom = chance(80) ? payment_token::cash : payment_token::bank;
    // Only the part paid now counts against the drawer. If the cash does not cover it, the bank
    // pays all of it; a payment is not divided between the two.
    const Rupees paidNow = draft.buyPrice - draft.purchaseCreditAmount.value_or(0);
    if (draft.paidFrom == payment_token::cash && paidNow > drawer_) draft.paidFrom = payment_token::bank;
    try {
      if (const auto bought = purchases.add(draft, false)) {
        // From here on the phone can be sold, sent or returned. The lists, the drawer and the debt
        // change only after a successful add().
        inStock_.push_back(bought->clientId);
        ++report_.phonesBought;
        if (draft.paidFrom == payment_token::cash) takeFromDrawer(paidNow);
        // Debts are kept by name and phone together. Traders always come with the same number, so
        // several credits from one trader add up in one entry.
        if (draft.purchaseCreditAmount) owedTo_[{draft.sellerName, draft.sellerPhone}] += *draft.purchaseCreditAmount;
      }
    } catch (const ImeiInStockException&) {
      // A random IMEI may match a phone in stock. The exception leaves add() before anything was
      // counted, so there is nothing to undo.
      ++report_.refusals;
    }
  }

  /// A trader's delivery of several phones of one model, entered as one shipment.
  void receiveShipment() {
    // The limit is looked at once, before the delivery. With 59 phones in stock and a limit of 60,
    // a shipment of nine still comes in whole and leaves 68.
    if (stockIsFull()) return;
    PhonePurchases purchases(dovra_, session_, prompts_, sync_);
    const PhoneKind& kind = phoneKinds[size_t(pick(0, int(phoneKinds.size()) - 1))];
    const Customer seller = trader();
    const Rupees price = kind.cost * pick(85, 95) / 100 / 100 * 100;
    std::vector<PhoneDraft> drafts;
    // For the small shop the mean is the larger of 6 and 5 / 2, so three to nine phones arrive.
    const int count = about(std::max(6, plan_.phonesPerDay / 2));
    // Decided once for the whole shipment: either the drawer covers every phone or the bank pays
    // for them all.
    const bool inCash = Rupees(count) * price <= drawer_;
    for (int i = count; i > 0; --i) {
      PhoneDraft& draft = drafts.emplace_back();
      draft.buyDate = Clock::now();
      draft.brand = kind.brand;
      draft.model = kind.model;
      draft.imei = freshImei();
      draft.condition = phone_condition::good;
      draft.buyPrice = price;
      // The margin is a tenth of the usual cost, cut to full hundreds: a cost of 4,500 gives 450
      // and so 400.
      draft.retailPrice = price + kind.cost / 10 / 100 * 100;
      draft.sellerName = seller.name;
      draft.sellerPhone = seller.phone;
      draft.hasBox = true;
      draft.hasCharger = true;
      draft.paidFrom = inCash ? payment_token::cash : payment_token::bank;
    }
    // The batch is taken or refused as one, so a refusal counts once and no phone of it enters the
    // list.
    if (!purchases.addBatch(drafts, false)) {
      ++report_.refusals;
      return;
    }
    ++report_.shipments;
    if (inCash) takeFromDrawer(Rupees(drafts.size()) * price);
    // The drafts carry no ids, so the phones just added are found again through the index by IMEI.
    // The other steps need the ids.
    const BoxIndex& byImei = record_index::phonesByImei(dovra_.box(boxes::phones));
    for (const PhoneDraft& draft : drafts) {
      for (const BoxKey& key : byImei.find(draft.imei)) inStock_.push_back(key.toString());
      ++report_.phonesBought;
    }
  }

  /// Accessories for the other branch: handed over at once, or sent to arrive later in the day.
  void stockTheBranch() {
    const auto& product = products_[size_t(pick(0, int(products_.size()) - 1))];
    // At most five units leave at a time, so a product with ten or more keeps at least five.
    if (stock_.stockOf(product->clientId) < 10) return;
    if (chance(30)) {
      // A direct transfer is finished and counted at once. One that is sent is counted only in
      // closeTransfers(), when it is known whether it arrived.
      stock_.transfer(product->clientId, pick(2, 5), branch_) ? ++report_.transfers : ++report_.refusals;
    } else if (stock_.send(product->clientId, pick(2, 5), branch_)) {
      sent_.push_back(justSent());
    } else {
      ++report_.refusals;
    }
  }

  /// A few phones go to the other branch, taken off the counter while they are on the road.
  void sendPhones() {
    for (int i = pick(1, 3); i > 0; --i) {
      const auto id = takeInStock();
      if (!id) return;
      // Phones that reached the branch are put back on the list of stock, so a drawn phone may be
      // there already and cannot be sent again from the main branch.
      if (PhoneLocation::of(dovra_, *id) != u"main" || !stock_.sendPhone(*id, branch_)) {
        ++report_.refusals;
        continue;
      }
      // Must be asked before the next phone is sent: justSent() can name the new transfer only
      // while it is the single one missing from sent_.
      const QString transfer = justSent();
      sent_.push_back(transfer);
      onTheRoad_.emplace(transfer, *id);
    }
  }

  /// The transfer just sent: the one on the road that is not among today's yet. Several sent in one instant have no
  /// order of their own.
  QString justSent() {
    // Every send has to be followed by a push to sent_. If two transfers were missing from it,
    // this would return whichever is listed first, and a phone could be tied to the wrong one.
    for (const auto& transfer : stock_.transfersFor(u"main"_s, shopId)) {
      if (transfer->status == transfer_status::sent && std::ranges::find(sent_, transfer->clientId) == sent_.end()) {
        return transfer->clientId;
      }
    }
    throw std::runtime_error("A transfer sent was not found");
  }

  /// Receives what was sent, but now and then calls a transfer back.
  void closeTransfers() {
    for (const QString& transfer : sent_) {
      // About 15 in 100 are called back, the others received. The draw is made once per transfer
      // and kept, because the counter below depends on it too.
      const bool back = chance(15);
      if (!(back ? stock_.cancelTransfer(transfer) : stock_.receive(transfer))) {
        ++report_.refusals;
        continue;
      }
      ++(back ? report_.cancelledTransfers : report_.transfers);
      // Only phones have an entry here; for accessories the search finds nothing. The phone can be
      // sold again whether it arrived or was called back, and it counts as a phone transfer in
      // both cases.
      if (const auto phone = onTheRoad_.find(transfer); phone != onTheRoad_.end()) {
        ++report_.phoneTransfers;
        inStock_.push_back(phone->second);
        onTheRoad_.erase(phone);
      }
    }
    sent_.clear();
  }

  /// A phone in stock goes back to its seller, who hands back what was paid, keeps it as credit, or settles outside.
  void returnToSupplier() {
    // The id leaves the stock list before the return is tried, so it has to be put back when the
    // return is refused.
    const auto id = takeInStock();
    if (!id) return;
    const auto phone = dovra_.box(boxes::phones).get(*id);
    const Rupees paid = PhoneActions::paidToSupplier(*phone);
    // One draw splits the cases: 1 to 70 is a refund, 71 to 85 a credit and 86 to 100 a settlement
    // outside the books.
    const int how = pick(1, 100);
    const QString kind = how <= 70   ? return_settlement::refund
                         : how <= 85 ? return_settlement::credit
                                     : return_settlement::adjust;
    PhoneActions actions(dovra_, invoices_, prompts_, sync_);
    if (!actions.returnToSupplier(*id, u"Faulty screen"_s, {.kind = kind, .amount = paid}, {})) {
      ++report_.refusals;
      inStock_.push_back(*id);
      return;
    }
    // A refund is not added to drawer_. Leaving money out makes the count too low at worst, which
    // can only send a payment to the bank; counting too much could overdraw the cash account.
    ++report_.supplierReturns;
    // The credit is taken back in full, even if part of it was paid before. With 15,300 owed,
    // 10,000 paid and the phone returned, the entry stands at -10,000; payTrader() and
    // planPayments() pass over such entries.
    if (phone->purchaseCreditAmount) {
      owedTo_[{phone->sellerName, phone->sellerPhone.value_or(QString())}] -= *phone->purchaseCreditAmount;
    }
  }

  /// The shop pays a seller who gave phones on credit part of what it owes them.
  void payTrader() {
    // Entries that are paid off stay in owedTo_ at 0 or below, so the sellers still owed something
    // are gathered first and one is picked among them.
    std::vector<std::pair<QString, QString>> owed;
    for (const auto& [seller, amount] : owedTo_) {
      if (amount > 0) owed.push_back(seller);
    }
    if (owed.empty()) return;
    const auto& [name, phone] = owed[size_t(pick(0, int(owed.size()) - 1))];
    // A reference into the map, so that the subtraction after a successful voucher changes the
    // entry itself.
    Rupees& left = owedTo_[{name, phone}];
    // Between 5,000 and 40,000, but no more than is owed: with 3,200 left, the payment is 3,200
    // and closes the debt.
    const Rupees amount = std::min(left, Rupees(pick(5, 40)) * 1'000);
    const bool inCash = amount <= drawer_;
    const Shared<Voucher> paid = accounting_->addVoucher({.account = inCash ? cash_ : bank_,
                                                          .amount = amount,
                                                          .date = Clock::now(),
                                                          .description = u"Paid to "_s + name,
                                                          .partyType = party_type::supplier,
                                                          .type = voucher_type::payment,
                                                          .partyName = name,
                                                          .partyPhone = phone});
    if (!paid) {
      ++report_.refusals;
      return;
    }
    ++report_.supplierPayments;
    left -= amount;
    if (inCash) takeFromDrawer(amount);
  }

  /// A customer brings back some accessories of a recent bill for their money.
  void returnAccessories() {
    while (!lastBills_.empty()) {
      // The newest bill is tried first. Bills are taken off the list as they are looked at, so
      // cancelled ones drop out and no bill is used for a second return.
      const QString id = lastBills_.back();
      lastBills_.pop_back();
      const auto invoice = dovra_.box(boxes::invoices).get(id);
      if (!invoice || invoice->isCancelled || !invoice->stockBillId) continue;
      const auto lines = stock_.movementsOfBill(*invoice->stockBillId);
      if (lines.empty() || lines.front()->isDeleted) continue;
      const StockMovement& line = *lines.front();
      // Goods sold are a movement with a quantity below zero, so the minus sign gives the units
      // sold. A line of 2 units for 2,520 refunds 1,260 for the single unit brought back.
      const Rupees refund = std::max<Rupees>(line.total() / -line.quantity, 0);
      const bool inCash = refund <= drawer_;
      const Result<> returned =
          stock_.returnFromBill({.invoiceId = id,
                                 .refundMethod = inCash ? payment_token::cash : payment_token::bank,
                                 .quantities = {{line.productId, 1}},
                                 .refund = refund});
      returned ? ++report_.accessoryReturns : ++report_.refusals;
      // The drawer pays only when the return was accepted and cash was chosen, and cash was chosen
      // only if the drawer covers the refund.
      if (returned && inCash) takeFromDrawer(refund);
      return;
    }
  }

  struct Customer {
    QString name;
    QString phone;
  };
  Customer trader() {
    // The number follows from the trader's place in the list: the third one, n = 2, is always
    // "042-37002222". Debts and payments to a trader meet under one name and phone because of
    // this.
    const int n = pick(0, int(traders.size()) - 1);
    return {traders[n], phoneNumber(u"042-3"_s, 7'000'000 + n * 1'111)};
  }

  /// Units bought in from a trader at cost, paid in cash or from the bank, now and then partly on credit.
  void restock() {
    const auto& product = products_[size_t(pick(0, int(products_.size()) - 1))];
    const qint64 units = pick(10, 40);
    const Customer seller = trader();
    // Half of the purchase stays on credit: 20 cables at 250 cost 5,000, of which 2,500 are owed
    // and 2,500 paid now. This credit is not added to owedTo_, which follows phones alone.
    const std::optional<Rupees> credit = chance(15) ? std::optional(product->costPrice * units / 2) : std::nullopt;
    const Rupees paidNow = product->costPrice * units - credit.value_or(0);
    const bool inCash = chance(70) && paidNow <= drawer_;
    stock_.move(*product, movement_kind::purchase, units,
                {.creditAmount = credit,
                 .partyName = seller.name,
                 .partyPhone = seller.phone,
                 .paymentMethod = inCash ? payment_token::cash : payment_token::bank,
                 .unitPrice = product->costPrice});
    if (inCash) takeFromDrawer(paidNow);
  }

  /// The id of a phone in stock, taken off the list; none when there is none.
  std::optional<QString> takeInStock() {
    // Ids that turn out to be gone, deleted or sold are dropped on the way, and the search goes on
    // until one fits or the list is empty. The caller now holds the id and must put it back if its
    // deal falls through.
    while (!inStock_.empty()) {
      const size_t at = size_t(pick(0, int(inStock_.size()) - 1));
      // Swapping with the last entry makes the removal cheap. The list's order changes, which does
      // no harm because phones are drawn at random.
      std::swap(inStock_[at], inStock_.back());
      QString id = inStock_.back();
      inStock_.pop_back();
      const auto phone = dovra_.box(boxes::phones).get(id);
      if (phone && !phone->isDeleted && !phone->sellDate) return id;
    }
    return std::nullopt;
  }

  void sell() {
    PosController& till = *till_;
    // One till serves all sales, so what the last customer left on it is cleared first.
    till.reset();
    std::vector<QString> taken;
    // A quarter of the customers want no phone, 67.5 percent want one and 7.5 percent want two.
    // Fewer are taken if the stock runs out.
    const int phones = chance(75) ? (chance(90) ? 1 : 2) : 0;
    for (int i = 0; i < phones; ++i) {
      const auto id = takeInStock();
      if (!id) break;
      const auto phone = dovra_.box(boxes::phones).get(*id);
      till.toggleCart(*phone);
      // The buyer haggles the price down by up to 1,000: 34,800 with a draw of 5 becomes 34,300. A
      // phone with no retail price starts at 2,000 above what it cost. The till takes the amount
      // as text, as if typed.
      const Rupees asking = phone->retailPrice.value_or(phone->buyPrice + 2'000);
      till.setPhonePrice(*id, QString::number(asking - 100 * pick(0, 10)));
      taken.push_back(*id);
    }
    // A customer without a phone always tries for one to three accessories, so a bill is seldom
    // empty; with a phone it is 70 in 100.
    const int accessories = taken.empty() ? pick(1, 3) : (chance(70) ? pick(1, 3) : 0);
    for (int i = 0; i < accessories; ++i) {
      const auto& product = products_[size_t(pick(0, int(products_.size()) - 1))];
      // Up to two units are sold per line, so a product with fewer than three left is passed over.
      if (stock_.stockOf(product->clientId) < 3 || till.bill().accessories.size() > size_t(i)) continue;
      till.addAccessory(*product);
      till.setAccessoryQty(product->clientId, QString::number(pick(1, 2)));
    }
    // Nothing was found to sell. No phone is lost here, since a taken phone would be on the bill.
    if (till.bill().isEmpty()) return;

    const bool named = chance(70);
    if (named) {
      const Customer& buyer = customers_[size_t(pick(0, int(customers_.size()) - 1))];
      till.setText(PosInput::buyerName, buyer.name);
      till.setText(PosInput::buyerPhone, buyer.phone);
    }
    if (chance(15)) {
      till.setDiscountType(discount_type::fixed);
      till.setText(PosInput::discountValue, QString::number(100 * pick(1, 10)));
    }
    // One draw chooses how the bill is paid. With a named buyer, 1 to 20 is qist, up to 35 a split
    // payment, up to 45 a trade-in, up to 60 a wallet or the bank, and above that the till's
    // default. Without a name the split starts at 1, and without a phone the trade-in's share goes
    // to the wallet or bank.
    const int kind = pick(1, 100);
    if (named && kind <= 20) {
      sellOnQist(till);
    } else if (kind <= 35) {
      till.setSplit(true);
      // Read only after the prices and the discount are set, because both payments are derived
      // from it. For 40,000 and a draw of 60 the first is 24,000; the second is the other 16,000,
      // or 8,000 when a named buyer leaves 8,000 owing.
      const Rupees payable = till.payable();
      const Rupees first = payable / 100 * pick(30, 70);
      till.setTenderAmount(0, QString::number(first));
      till.addTender();
      till.setTenderMethod(1, chance(50) ? payment_token::easypaisa : payment_token::bank);
      // A named buyer may leave part of the bill owing on the invoice.
      till.setTenderAmount(1, QString::number(named && chance(40) ? (payable - first) / 2 : payable - first));
    } else if (kind <= 45 && !taken.empty()) {
      const PhoneKind& old = phoneKinds[size_t(pick(0, int(phoneKinds.size()) - 1))];
      till.setTradeIn(PosTradeIn{
          .brand = old.brand, .model = old.model, .imei = freshImei(), .value = old.cost / 100 * pick(20, 40)});
    } else if (kind <= 60) {
      till.setPaymentMethod(chance(50) ? payment_token::jazzcash : payment_token::bank);
    }
    if (chance(50)) till.setSoldBy(pickOf(firstNames));
    // The small shop sells some phones with a warranty, so that its warranty list has every state.
    if (request_.size == ShopSize::small && !taken.empty() && chance(40)) {
      // The draw starts at index 1, so the first of the choices is not used here.
      till.setWarrantyDays(warrantyChoices[size_t(pick(1, int(warrantyChoices.size()) - 1))]);
    }

    // Noted before the checkout, so that the choice of list at the end does not depend on what the
    // till holds afterwards.
    const bool onQist = till.bill().isInstallment;
    // Blocks until the checkout task has finished; the rest of the generator is plain sequential
    // code.
    const CheckoutResult result = QCoro::waitFor(till.checkout());
    if (!result.recorded()) {
      ++report_.refusals;
      // The phones stay in stock when the sale did not go through.
      for (QString& id : taken) inStock_.push_back(std::move(id));
      return;
    }
    ++report_.checkouts;
    if (const Shared<Invoice> invoice = till.lastInvoice()) {
      ++report_.invoices;
      // Now and then the customer changes their mind at the counter, and the bill is cancelled.
      if (chance(1) && invoices_.voidInvoice(invoice->clientId, prompts_)) {
        ++report_.cancellations;
        for (QString& id : taken) inStock_.push_back(std::move(id));
        return;
      }
      // Methods and amounts are two lists matched by position, and the loop stops at the end of
      // the shorter. Only cash goes into the drawer; wallet and bank payments do not.
      for (qsizetype i = 0; i < invoice->payMethods.size() && size_t(i) < invoice->payAmounts.size(); ++i) {
        if (invoice->payMethods[i] == payment_token::cash) drawer_ += invoice->payAmounts[size_t(i)];
      }
      // An invoice without a customer's phone is left out even if money is owing on it, since
      // collect() books the payment to a known person.
      if (invoice->due() > 0 && invoice->customerPhone) owing_.push_back(invoice->clientId);
      if (invoice->tradeInPhoneId) inStock_.push_back(*invoice->tradeInPhoneId);
      if (invoice->stockBillId) lastBills_.push_back(invoice->clientId);
      // Only the newest 50 bills are kept, so that returns stay close to the sale and the list
      // does not grow with the shop.
      if (lastBills_.size() > 50) lastBills_.erase(lastBills_.begin(), lastBills_.end() - 50);
    }
    // Qist phones go on a list of their own for payQist(), which keeps them until they are paid
    // off. Phones sold otherwise go to lastSold_, the list that returnSale() takes from, and that
    // one is cut to 50.
    auto& kept = onQist ? qistPhones_ : lastSold_;
    kept.insert(kept.end(), taken.begin(), taken.end());
    if (lastSold_.size() > 50) lastSold_.erase(lastSold_.begin(), lastSold_.end() - 50);
  }

  void sellOnQist(PosController& till) {
    till.setInstallment(true);
    // The down payment is 15 to 35 percent of the qist price: 40,000 / 100 * 25 = 10,000. The
    // price is asked for after the till was switched to instalments.
    till.setText(PosInput::downPayment, QString::number(till.qistSalePrice() / 100 * pick(15, 35)));
    till.setText(PosInput::installmentCount, QString::number(pick(3, 12)));
    // Stops at 28 so that the due day exists in every month, February included.
    till.setText(PosInput::dayOfMonth, QString::number(pick(1, 28)));
    const Customer& guarantor = customers_[size_t(pick(0, int(customers_.size()) - 1))];
    till.setText(PosInput::guarantorName, guarantor.name);
    till.setText(PosInput::guarantorPhone, guarantor.phone);
  }

  void payQist() {
    if (qistPhones_.empty()) return;
    const size_t at = size_t(pick(0, int(qistPhones_.size()) - 1));
    const auto phone = dovra_.box(boxes::phones).get(qistPhones_[at]);
    const Rupees left = phone ? phone->installmentOutstanding() : 0;
    // A phone that is paid off, returned or deleted is dropped from the list when it is drawn.
    // That draw then passes without a payment, and no other phone is tried.
    if (!phone || phone->isDeleted || !phone->sellDate || !phone->isInstallment || left < 1) {
      std::swap(qistPhones_[at], qistPhones_.back());
      qistPhones_.pop_back();
      return;
    }
    InstallmentsNotifier payments(dovra_, phone->clientId, prompts_, sync_);
    const Rupees monthly = std::max<Rupees>(phone->installmentPerMonth.value_or(left), 1);
    // Four in five pay one instalment. The others pay 30 to 200 percent of it and 100 more: for
    // 3,000 a month and a draw of 50 that is 30 * 50 + 100 = 1,600. The amount never goes above
    // what is left.
    const Rupees amount = std::min(left, chance(80) ? monthly : monthly / 100 * pick(30, 200) + 100);
    const QString method = chance(70) ? payment_token::cash : payment_token::easypaisa;
    if (payments.addPayment(amount, {}, Clock::now(), method)) {
      ++report_.qistPayments;
      if (method == payment_token::cash) drawer_ += amount;
    } else {
      ++report_.refusals;
    }
  }

  void returnSale() {
    // One of the last phones sold for cash or on an invoice, as returns mostly come soon after the sale.
    while (!lastSold_.empty()) {
      // The latest sale is tried first, and each id is taken off for good. A phone that was
      // returned, deleted or put on qist in the meantime is passed over.
      const QString id = lastSold_.back();
      lastSold_.pop_back();
      const auto phone = dovra_.box(boxes::phones).get(id);
      if (!phone || phone->isDeleted || !phone->sellDate || phone->isInstallment) continue;
      PhoneActions actions(dovra_, invoices_, prompts_, sync_);
      const Rupees refundable = actions.refundableFor(*phone);
      // Credit has to be held for somebody, so it needs a name or a phone on the sale.
      const bool canCredit = phone->buyerName || phone->buyerPhone;
      // One draw serves both tests. A draw of 30 means a refund, but when the drawer is short it
      // falls to the second test and becomes credit for a known buyer; without one, the matter is
      // settled outside with an amount of 0.
      const int how = pick(1, 100);
      // A refund in cash only from a drawer that holds it; else the money is kept as credit or settled outside.
      const Settlement settlement =
          how <= 60 && refundable <= drawer_ ? Settlement{.kind = settlement_kind::refund, .amount = refundable}
          : how <= 80 && canCredit           ? Settlement{.kind = settlement_kind::credit, .amount = refundable}
                                             : Settlement{.kind = settlement_kind::adjust, .amount = 0};
      if (actions.returnSale(id, u"Customer changed mind"_s, settlement, {})) {
        ++report_.returns;
        if (settlement.kind == settlement_kind::refund) takeFromDrawer(std::max<Rupees>(refundable, 0));
        // The phone is on sale again and can be bought by the next customer or sent to the branch.
        inStock_.push_back(id);
      } else {
        ++report_.refusals;
      }
      return;
    }
  }

  /// Some of the customers who left part of a bill owing come in and pay it, or part of it, at the counter.
  void collect() {
    // Leaves early because the dues of the whole shop are worked out next, which is wasted when
    // nobody owes anything.
    if (owing_.empty()) return;
    const DueMap dues = invoices_.dueAll(shopId);
    for (int visits = about(std::max(1, plan_.checkoutsPerDay / 8)); visits > 0 && !owing_.empty(); --visits) {
      const size_t at = size_t(pick(0, int(owing_.size()) - 1));
      const auto invoice = dovra_.box(boxes::invoices).get(owing_[at]);
      const Rupees due = invoice ? dues.value(invoice->clientId) : 0;
      const bool settles = chance(60);
      if (due > 0) {
        // A part payment is 20 to 80 percent: 8,000 / 100 * 50 = 4,000. For a due below 100 the
        // division gives 0, so 1 rupee is the least.
        const Rupees amount = settles ? due : std::max<Rupees>(due / 100 * pick(20, 80), 1);
        const Shared<Voucher> paid = accounting_->addVoucher({.account = cash_,
                                                              .amount = amount,
                                                              .date = Clock::now(),
                                                              .description = u"Received against "_s + invoice->number,
                                                              .partyType = party_type::customer,
                                                              .type = voucher_type::receive,
                                                              .partyName = invoice->customerName,
                                                              .partyPhone = invoice->customerPhone});
        paid ? ++report_.collections : ++report_.refusals;
        if (paid) drawer_ += amount;
        // After a part payment or a refusal the invoice stays on the list for another day. It is
        // taken off when it was settled, or when nothing was due on it to begin with.
        if (!paid || !settles) continue;
      }
      std::swap(owing_[at], owing_.back());
      owing_.pop_back();
    }
  }

  void spend() {
    const QString& category = pickOf(expenseCategories);
    // Other expenses come to 200 to 6,000. For a salary of 25,000 with 12,500 in the drawer,
    // 12,500 are short and withdraw() brings 20,000; the drawer then holds 32,500, and 7,500 after
    // the payment.
    const Rupees amount = category == u"Rent" ? 45'000 : category == u"Salary" ? 25'000 : 100 * pick(2, 60);
    // Expenses are paid from the drawer: when it is short, the owner draws the cash from the bank first.
    if (amount > drawer_ && !withdraw(amount - drawer_)) return;
    if (expenses_->add(QString::number(amount), category, Clock::now(), category + u" for the shop"_s)) {
      ++report_.expenses;
      takeFromDrawer(amount);
    } else {
      ++report_.refusals;
    }
  }

  /// Phones left at the counter for repair over the last days, one or two in every status.
  void takeInRepairs() {
    RepairsNotifier repairs(dovra_, session_, prompts_, sync_);
    const QString statuses[] = {repair_status::received,   repair_status::inProgress, repair_status::completed,
                                repair_status::delivered,  repair_status::cancelled,  repair_status::received,
                                repair_status::inProgress, repair_status::delivered};
    const QString issues[] = {u"Screen cracked, touch not working"_s, u"Battery drains in two hours"_s,
                              u"Charging port loose"_s, u"No sound from the speaker"_s, u"Fell in water"_s};
    const QString brands[] = {u"Samsung"_s, u"Tecno"_s, u"Infinix"_s, u"Vivo"_s, u"Oppo"_s};
    const DateTime now = Clock::now();
    int number = 0;
    for (const QString& status : statuses) {
      // Sets the clock back for each ticket: the first of the eight is dated eight days ago and
      // the last one yesterday. The notifier works by the clock, so this has to happen before the
      // ticket is made.
      clock_.set(now.addDays(number - int(std::size(statuses))));
      const Customer& customer = customers_[size_t(number) % customers_.size()];
      const QString& brand = brands[size_t(number) % std::size(brands)];
      const auto ticket = repairs.createTicket(
          {.customerName = customer.name,
           .customerPhone = number % 4 == 3 ? OptionalText() : OptionalText(customer.phone),
           .deviceBrand = brand,
           .deviceModel = brand == u"Samsung" ? u"Galaxy A15"_s : std::optional<QString>(),
           .deviceImei = u"35%1"_s.arg(pick(100'000'000, 999'999'999)) + u"1234"_s,
           .issueDescription = issues[size_t(number) % std::size(issues)],
           .estimatedCost = number % 3 == 2 ? std::optional<Rupees>() : std::optional<Rupees>(500 * pick(2, 12)),
           .receivedDate = Clock::now(),
           .promisedDate = Clock::now().addDays(3)});
      // These tickets are fixed sample content and not chance trade, so a refusal ends the run.
      if (!ticket) throw std::runtime_error("A repair ticket was refused");
      // Each change of status comes up to two hours after the one before, so a ticket's history
      // has its steps in order.
      const auto move = [&](const QString& to, std::optional<Rupees> cost = std::nullopt) {
        later(120);
        repairs.setStatus(ticket->clientId, to, cost);
      };
      if (status == repair_status::cancelled) move(status);
      // Walks a ticket through the stages up to its goal and does not jump there. Ticket 2 goes to
      // in progress and then completed, with a final cost because its number is even; ticket 3
      // goes on to delivered. Received and cancelled tickets leave the loop at once.
      for (const QString& step : {repair_status::inProgress, repair_status::completed, repair_status::delivered}) {
        if (status == repair_status::received || status == repair_status::cancelled) break;
        move(step, step == repair_status::completed && number % 2 == 0 ? std::optional<Rupees>(500 * pick(2, 12))
                                                                       : std::nullopt);
        if (step == status) break;
      }
      ++number;
    }
    // Puts the clock back to the end of trading, since the steps that follow date their records
    // from it.
    clock_.set(now);
  }

  /// A few of the counter's to-do notes, some for a customer with a phone, the older ones done.
  void noteFollowUps() {
    FollowUps followUps(dovra_.box(boxes::reminders), prompts_);
    const QString notes[][2] = {{u"Call about the second qist"_s, u"Due on the 5th, not paid yet"_s},
                                {u"Tell him his Note 13 has arrived"_s, {}},
                                {u"Order two screen guards for the A15"_s, {}},
                                {u"Ask for the guarantor's CNIC copy"_s, u"Missing from the file"_s},
                                {u"Collect the charger left at the counter"_s, {}}};
    const DateTime now = Clock::now();
    int number = 0;
    for (const auto& [title, details] : notes) {
      // The five notes are dated from five days ago up to yesterday, in the order of the list, so
      // the first two are the oldest.
      clock_.set(now.addDays(number - int(std::size(notes))));
      const bool forCustomer = number % 2 == 0;
      const Customer& customer = customers_[size_t(number) % customers_.size()];
      if (!followUps.add({.title = title,
                          .details = details,
                          .customerName = forCustomer ? customer.name : QString(),
                          .customerPhone = forCustomer ? customer.phone : QString()}))
        throw std::runtime_error("A reminder was refused");
      ++number;
    }
    // The two oldest are done.
    const Records<Reminder> all = followUps.all();
    for (size_t oldest = all.size() - 2; oldest < all.size(); ++oldest) followUps.toggle(*all[oldest]);
    clock_.set(now);
  }

  /// Quotations made at the till and by hand, some of them expired by now.
  void quote() {
    QuotationService quotations(dovra_, session_, prompts_, sync_);
    const DateTime now = Clock::now();
    for (int number = 0; number < 6; ++number) {
      // Every other one was given more than its seven days ago.
      clock_.set(now.addDays(number % 2 == 0 ? -pick(0, 5) : -pick(9, 20)));
      // Numbers 0 to 3 are quotations from the till, with real phones and products from stock; 4
      // and 5 are typed by hand and carry no ids.
      const bool manual = number >= 4;
      std::vector<SavedQuotationItem> lines;
      if (manual) {
        const PhoneKind& kind = phoneKinds[size_t(pick(0, int(phoneKinds.size()) - 1))];
        lines.push_back(
            {.kind = quotation_item_kind::phone, .model = kind.brand + u' ' + kind.model, .price = kind.cost + 3'000});
        lines.push_back({.kind = quotation_item_kind::phone, .model = u"Screen protector"_s, .price = 500, .qty = 2});
      } else {
        for (const QString& id : inStock_) {
          const auto phone = dovra_.box(boxes::phones).get(id);
          if (!phone || phone->sellDate) continue;
          lines.push_back({.kind = quotation_item_kind::phone,
                           .id = id,
                           .brand = phone->brand,
                           .model = phone->model,
                           .imei = phone->imei,
                           .price = phone->retailPrice.value_or(phone->buyPrice + 2'000)});
          // An even number stops after the first phone, since 1 > 0; an odd one goes on until
          // there are two, since 1 > 1 fails and 2 > 1 holds.
          if (lines.size() > size_t(number % 2)) break;
        }
        const auto& product = products_[size_t(number) % products_.size()];
        lines.push_back({.kind = quotation_item_kind::product,
                         .id = product->clientId,
                         .model = product->name,
                         .price = product->retailPrice,
                         .qty = 1});
        // The discount is a line with a price below zero, which lowers the total like any other
        // line.
        if (number == 1) lines.push_back({.kind = quotation_item_kind::adjust, .model = u"Discount"_s, .price = -500});
      }
      const Customer& customer = customers_[size_t(number * 7) % customers_.size()];
      // Quotation 3 is given without a name or phone, so that the list also shows one for an
      // unknown customer. The 7 is the number of days it holds, which the dates chosen above are
      // built around.
      if (!quotations.saveLines(lines, number == 3 ? QString() : customer.name,
                                number == 3 ? QString() : customer.phone, {}, 7, manual)) {
        throw std::runtime_error("A quotation was refused");
      }
    }
    clock_.set(now);
  }

  /// Money lent to a few customers over the last weeks, some of it paid back, one loan late; and two loans the shop
  /// took, one partly repaid.
  void lendAndBorrow() {
    const LoanBook loans(dovra_, sync_, prompts_, shopId, false);
    const DateTime now = Clock::now();
    // Both day counts are taken from now. The late loan is due at -3 and was given at least five
    // days ago, so its due date still comes after its start.
    const auto lend = [&](const QString& direction, const Customer& person, Rupees amount, int daysAgo, int dueIn) {
      // Money lent goes out of the bank: the loans are dated back, to days whose drawer is not counted here.
      const Result<> added = loans.addLoan({.account = direction == loan_direction::given ? bank_ : cash_,
                                            .amount = amount,
                                            .date = now.addDays(-daysAgo),
                                            .direction = direction,
                                            .dueDate = now.addDays(dueIn),
                                            .partyName = person.name,
                                            .partyPhone = person.phone},
                                           *accounting_);
      added ? ++report_.loans : ++report_.refusals;
    };
    // What customers pay back goes into the cash account, and what the shop pays back leaves the
    // bank. Together with lend(), cash only comes in here, so drawer_ stays on the low side though
    // it is not updated.
    const auto repay = [&](const QString& direction, const Customer& person, Rupees amount) {
      const Result<> repaid =
          loans.repayParty(direction, person.phone.trimmed(), direction == loan_direction::taken ? *bank_ : *cash_,
                           amount, now, std::nullopt, *accounting_);
      repaid ? ++report_.loanRepayments : ++report_.refusals;
    };
    for (int i = 0; i < 4 && i < int(customers_.size()); ++i) {
      const Customer& person = customers_[size_t(i)];
      const Rupees amount = Rupees(pick(5, 30)) * 1'000;
      // The first loan is the late one. Amounts start at 5,000, so the 2,000 paid back on the
      // second loan always leaves a rest.
      lend(loan_direction::given, person, amount, pick(5, 60), i == 0 ? -3 : pick(5, 30));
      // One pays part back, one pays it all.
      if (i == 1) repay(loan_direction::given, person, 2'000);
      if (i == 2) repay(loan_direction::given, person, amount);
    }
    for (int i = 0; i < 2; ++i) {
      const Customer lender = trader();
      lend(loan_direction::taken, lender, Rupees(pick(50, 200)) * 1'000, pick(10, 40), pick(10, 60));
      // The smallest loan taken is 50,000, so the 20,000 repaid are a part of it and not the
      // whole.
      if (i == 0) repay(loan_direction::taken, lender, 20'000);
    }
  }

  /// A plan the shop pays one trader in, a plan a customer pays the shop in, and the traders' credit days.
  void planPayments() {
    const Payables payables(dovra_, sync_, shopId);
    const DateTime now = Clock::now();
    for (const auto& [seller, owed] : owedTo_) {
      // Three payments need at least 3 rupees, one for each. This also passes over sellers who are
      // paid off or whose entry is below zero.
      if (owed < 3) continue;
      const auto& [name, phone] = seller;
      const auto key = Payables::keyOf(name, phone);
      if (!key) continue;
      // The payments run from five days ago in steps of 15 days: 5 days ago, in 10 days and in 25
      // days. The first is already late, so the plan shows a late row as well as rows to come.
      const auto rows = payables.createPlan({.partyKey = *key,
                                             .partyName = name,
                                             .partyPhone = phone,
                                             .partyType = party_type::supplier,
                                             .total = owed,
                                             .payments = 3,
                                             .firstDate = now.addDays(-5),
                                             .monthly = false,
                                             .daysBetween = 15});
      rows ? report_.planRows += qsizetype(rows->size()) : ++report_.refusals;
      // One plan is enough: the loop ends after the first seller it tried, even when the plan was
      // refused.
      break;
    }
    for (const QString& id : owing_) {
      const auto invoice = dovra_.box(boxes::invoices).get(id);
      if (!invoice || invoice->isCancelled || !invoice->customerName) continue;
      const auto key = Payables::keyOf(invoice->customerName, invoice->customerPhone);
      if (!key) continue;
      const auto rows = payables.createPlan({.partyKey = *key,
                                             .partyName = invoice->customerName,
                                             .partyPhone = invoice->customerPhone,
                                             .partyType = party_type::customer,
                                             .total = std::max<Rupees>(invoice->total / 4, 3),
                                             .payments = 2,
                                             .firstDate = now.addDays(3)});
      rows ? report_.planRows += qsizetype(rows->size()) : ++report_.refusals;
      break;
    }
    for (int n = 0; n < 2; ++n) {
      const Customer seller = trader();
      // A seller from whom no key can be made is left without credit days.
      if (const auto key = Payables::keyOf(seller.name, seller.phone))
        payables.setCreditDays(*key, n == 0 ? 30 : 15, seller.name, seller.phone);
    }
  }

  /// Cheques received and issued, in every state: waiting, soon, late, cleared, bounced and cancelled.
  void writeCheques() {
    const ChequeBook cheques(dovra_, sync_, shopId);
    const DateTime now = Clock::now();
    int number = 100'200;
    for (int i = 0; i < 8; ++i) {
      // Even numbers are cheques from customers and odd ones are cheques to traders, so both
      // directions occur among those that wait and among those that move on.
      const bool received = i % 2 == 0;
      const Customer party = received ? customers_[size_t(pick(0, int(customers_.size()) - 1))] : trader();
      const auto added = cheques.add({.amount = Rupees(pick(10, 90)) * 1'000,
                                      .bank = pickOf({u"HBL"_s, u"Meezan"_s, u"UBL"_s, u"Allied"_s}),
                                      .chequeDate = now.addDays(pick(-12, 20)),
                                      .direction = received ? cheque_direction::received : cheque_direction::issued,
                                      .number = QString::number(number++),
                                      .partyName = party.name,
                                      .partyPhone = party.phone,
                                      .partyType = received ? party_type::customer : party_type::supplier});
      if (!added) {
        ++report_.refusals;
        // A cheque that was not added has no id, so the steps below are skipped for it.
        continue;
      }
      ++report_.cheques;
      const QString id = (*added)->clientId;
      // The first ones wait; then one clears, one clears and bounces, one is called off.
      if (i >= 4 && i != 7) {
        // Cheques clear through the bank.
        if (!cheques.clear(id, *bank_, *accounting_)) ++report_.refusals;
      }
      // Cheques 4, 5 and 6 have been cleared at this point. Number 5 then bounces, which therefore
      // has to come after the clearing; number 7 was kept out of it and is cancelled while still
      // waiting.
      if (i == 5 && !cheques.bounce(id, *accounting_)) ++report_.refusals;
      if (i == 7 && !cheques.cancel(id, *accounting_)) ++report_.refusals;
    }
  }

  /// One cash book pass over every day the shop traded.
  void closeTheBooks() {
    // The owner looks at all branches at once.
    Branches::select(dovra_, std::nullopt);
    // The cash book is switched on from the first day of trade, and only now: the pass below then
    // covers the whole period at once.
    CashBookSettings(dovra_).enable(shopId, request_.start);
    CashBookRunner runner(dovra_, expenseList_, invoices_, &sync_);
    runner.setShop(shopId);
    runner.runNow();
    // Counted after the pass, so that vouchers it writes are included in the report.
    report_.vouchers = dovra_.box(boxes::vouchers).length();
    report_.stockMovements = dovra_.box(boxes::stockMovements).length();
    // The store is flushed first, because flushAll() can make durable only what has already
    // reached the files.
    dovra_.dovra().flush();
    disk_.flushAll(request_.dataFolder);
  }

  // A reference and not a copy: the request has to live as long as the generator, as it does in
  // makeSampleShop().
  const SampleRequest& request_;
  Plan plan_;
  // All chance comes from this one generator, so a seed gives the same shop only while the draws
  // come in the same order. An extra pick() or chance() anywhere changes all that follows it.
  std::mt19937 random_;
  // The shop's time. Steps that date things back set it to an earlier day and must put it back
  // before they end.
  ManualClock clock_;
  std::unique_ptr<CredentialStore> credentials_;
  LazyDisk disk_;
  NoSync sync_;
  GoAhead prompts_;
  Dovra root_;
  // Refers to the store that opened() handed to Services, and session_ likewise to the service put
  // there. Neither is owned here.
  DovraService& dovra_;
  AuthService& session_;
  StockBook stock_;
  InvoiceBook invoices_;
  ProductCatalog catalog_;
  ExpenseList expenseList_;
  PosInbox inbox_;
  std::optional<LedgerDirectoryNotifier> directory_;
  std::optional<PosController> till_;
  std::optional<ExpensesNotifier> expenses_;
  std::optional<AccountingNotifier> accounting_;
  Shared<Account> cash_;
  Shared<Account> bank_;
  /// What the drawer holds for certain: the owner's money and the cash that came in, less all that went out.
  Rupees drawer_ = 0;
  QString branch_;
  /// Invoices left partly unpaid, whose customers may come back to pay.
  std::vector<QString> owing_;
  std::vector<Customer> customers_;
  Records<Product> products_;
  // Ids of the phones that can be sold, in no fixed order. A phone is off the list while a deal
  // with it is being tried. The length is also what the stock limit is measured against.
  std::vector<QString> inStock_;
  std::vector<QString> qistPhones_;
  /// The phones sold last, not on qist: the ones a customer may bring back.
  std::vector<QString> lastSold_;
  /// The invoices with accessories sold last.
  std::vector<QString> lastBills_;
  /// What the shop owes each seller of phones on credit, as far as the generator keeps count.
  std::map<std::pair<QString, QString>, Rupees> owedTo_;
  /// The transfers sent today, and of those the phones on the road.
  std::vector<QString> sent_;
  // Maps the id of a transfer to the id of the phone it carries; transfers of accessories have no
  // entry.
  std::map<QString, QString> onTheRoad_;
  SampleReport report_;
};

}  // namespace

// The report is copied out before the generator goes and clears Services. Since Services is shared
// by the whole program, nothing else may be using it while a shop is made.
SampleReport makeSampleShop(const SampleRequest& request) {
  Generator generator(request);
  return generator.run();
}

// Builds a store and a session of its own without Services, so it can be used after the generator
// has cleared them. A store that does not open throws, and no half-open object is left.
OpenedShop::OpenedShop(const QString& dataFolder, const QString& credentialsFile)
    : credentials_(fileCredentialStore(credentialsFile)), dovra_(root_, *credentials_), session_(*credentials_) {
  if (const Result<> open = dovra_.initDovra(dataFolder); !open) {
    throw std::runtime_error("The sample shop did not open: " + open.error().message.toStdString());
  }
  // Reads the session that signInOwner() saved, so the credentials file must be the one the shop
  // was made with. It gives the shop id that ledger() needs.
  session_.loadSession();
}

LedgerDirectory OpenedShop::ledger() {
  // Built anew from the store at each call, so a caller who needs it several times does better to
  // keep the result.
  return LedgerDirectory::build(ledgerSourcesOf(dovra_, shopId()));
}

}  // namespace kelvaro::sample
