#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <array>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

#include "data/box_revisions.h"
#include "data/models/account.h"
#include "data/models/contact_entry.h"
#include "data/models/expense_entry.h"
#include "data/models/installment_entry.h"
#include "data/models/invoice.h"
#include "data/models/invoice_plan.h"
#include "data/models/phone_record.h"
#include "data/models/product.h"
#include "data/models/purchase_return_entry.h"
#include "data/models/sale_reversal.h"
#include "data/models/shop_extra.h"
#include "data/models/stock_movement.h"
#include "data/models/voucher.h"
#include "data/records.h"
#include "modules/installments/invoice_plans.h"
#include "modules/installments/qist_day.h"
#include "modules/sales/invoice_book.h"
#include "modules/sales/sales_returns.h"
#include "platform/date_time.h"
#include "platform/observable.h"
#include "platform/text.h"

namespace kelvaro {

class DovraService;
class ExpenseList;
class HubMoneyRule;
class LedgerDirectory;
class LedgerDirectoryNotifier;

/// What one run of a report is asked for, from the report page's controls.
struct HubQuery {
  /// The first and the last day of the range; none leaves that end open.
  std::optional<DateTime> from;
  std::optional<DateTime> to;
  /// The day of a point-in-time report; none, or a day not before today, is now.
  std::optional<DateTime> asOf;
  /// The party of the party reports: "customer" or "supplier", ":" and the party's key.
  OptionalText party;
  /// None or empty: every category.
  OptionalText category;
  bool inStockOnly = false;
  /// "brand" groups best sellers by brand; anything else by model.
  QString grouping = u"model"_s;
  /// Whether the user may see buying prices, asked on the UI thread before a run that goes off it; none asks
  /// `Access` where the builder reads it.
  std::optional<bool> seeCost;

  /// `seeCost`, else what `Access::canSeeCost` says now.
  bool canSeeCost() const;
  /// Whether the calendar day of `time` lies within the range, both ends included whatever their time of day.
  bool inRange(DateTime time) const;
  /// "All dates", "05/03/2026 - 09/03/2026", "From 05/03/2026" or "Until 09/03/2026", translated.
  QString rangeText() const;
};

/// The shop's records as the reports read them, at one moment: shared with the boxes (no copies), never changed and
/// never written. Phones, expenses and stock movements are the current branch's; vouchers and products every
/// branch's; all of the snapshot's shop, or of every shop when its id is empty, and none deleted. Beside them it
/// holds, as the boxes hold them (every shop's, deleted ones too), the invoices and their qist plans, instalments,
/// sale reversals, returns to suppliers, contacts, accounts, and every phone and product, for the builders that
/// look past the branch or the live records. The lists keep the boxes' order. Its ledger directory is the shop's
/// shared one, which is never changed once made.
///
/// It reads the store only while it is loaded. Then it may be read from any thread: what it works out from its
/// lists is made at first use, once, under a lock.
class HubData {
public:
  /// A list read from a few boxes, with where those boxes stood then: the next snapshot shares it while they stand
  /// there still, so that a snapshot after one change reads again only the boxes that changed.
  template <class T>
  struct Part {
    std::shared_ptr<const T> list = std::make_shared<const T>();
    BoxRevisions readAt;
  };
  /// The records of a box of every branch and shop, deleted ones too, and those of them the snapshot shows.
  template <class T>
  struct Shown {
    Records<T> every;
    Records<T> shown;
  };
  struct PhoneLists {
    Shown<PhoneRecord> phones;
    /// Where each phone is (`PhoneLocation::map`), with a branch shown.
    QHash<QString, QString> locations;
  };

  struct Lists {
    QString shopId;
    QString shopName;
    std::shared_ptr<const LedgerDirectory> directory;
    /// The branch shown when it was read.
    OptionalText branch;

    Part<PhoneLists> phones;
    Part<std::vector<ExpenseEntry>> expenses;
    Part<Records<Voucher>> vouchers;
    Part<Shown<StockMovement>> movements;
    Part<Shown<Product>> products;
    Part<Records<Invoice>> invoices;
    Part<Records<InvoicePlan>> invoicePlans;
    Part<Records<InstallmentEntry>> installments;
    Part<Records<SaleReversal>> reversals;
    Part<Records<PurchaseReturnEntry>> purchaseReturns;
    Part<Records<ContactEntry>> contacts;
    Part<Records<Account>> accounts;
    Part<Records<ShopExtra>> extras;
  };

  explicit HubData(Lists lists);
  ~HubData();
  HubData(const HubData&) = delete;
  HubData& operator=(const HubData&) = delete;

  /// Reads the boxes now: for the snapshot that `HubSnapshots` keeps, and for a tool that wants one of its own.
  /// What the invoices still owe is worked out from the snapshot's own records, as the invoice book works it out. A
  /// `previous` snapshot of the same shop and branch lends the lists of every box that has not changed since.
  static std::shared_ptr<const HubData> load(DovraService& store, const QString& shopId, const ExpenseList& expenses,
                                             LedgerDirectoryNotifier& directory, const HubData* previous = nullptr);

  const QString& shopId() const { return lists_.shopId; }
  /// The shop's name, or "Kelvaro" when its record is missing.
  const QString& shopName() const { return lists_.shopName; }
  const Records<PhoneRecord>& phones() const { return lists_.phones.list->phones.shown; }
  const std::vector<ExpenseEntry>& expenses() const { return *lists_.expenses.list; }
  const Records<Voucher>& vouchers() const { return *lists_.vouchers.list; }
  const Records<StockMovement>& movements() const { return lists_.movements.list->shown; }
  const Records<Product>& products() const { return lists_.products.list->shown; }
  const LedgerDirectory& directory() const { return *lists_.directory; }

  /// The boxes' records as stored: of every shop, deleted ones too.
  const Records<Invoice>& invoiceRecords() const { return *lists_.invoices.list; }
  const Records<InvoicePlan>& invoicePlans() const { return *lists_.invoicePlans.list; }
  const Records<InstallmentEntry>& installments() const { return *lists_.installments.list; }
  const Records<SaleReversal>& reversals() const { return *lists_.reversals.list; }
  const Records<PurchaseReturnEntry>& purchaseReturns() const { return *lists_.purchaseReturns.list; }
  const Records<ContactEntry>& contacts() const { return *lists_.contacts.list; }
  const Records<Account>& accounts() const { return *lists_.accounts.list; }
  const Records<Product>& everyProduct() const { return lists_.products.list->every; }
  /// The branch shown when the snapshot was read; none for every branch.
  const OptionalText& branch() const { return lists_.branch; }
  /// Where each phone was then, by `PhoneLocation::map`; empty with no branch shown.
  const QHash<QString, QString>& locations() const { return lists_.phones.list->locations; }

  /// The phone of that id as the box holds it, deleted or of another branch or shop; null when there is none. The
  /// map behind it is made at first use.
  const PhoneRecord* storedPhone(const QString& id) const;
  /// The sale reversal of that id, deleted or not; null when there is none. Made at first use.
  const SaleReversal* reversal(const QString& id) const;
  /// The sale reversals and bill lines as `InvoiceBook::returns` finds them, over the snapshot's records; made at
  /// first use.
  const SalesReturns& returns() const;
  /// The salesman named for the sale (a phone's id or an invoice's), as `Salesmen::salesmanOf` finds him; the
  /// map behind it is made at first use.
  OptionalText salesmanOf(const QString& saleId) const;
  /// The live instalments of each phone, in the box's order; made at first use.
  const QHash<QString, std::vector<const InstallmentEntry*>>& installmentsByPhone() const;
  /// The instalments paid on the calendar day (`DateTime::dayNumber`), deleted and reversed ones too; made at first
  /// use.
  const std::vector<const InstallmentEntry*>& installmentsOn(qint64 dayNumber) const;
  /// The name of the stored account of that id, deleted or not; none when there is none. Made at first use.
  OptionalText accountName(const QString& id) const;
  /// The stored invoice of that id, cancelled or of another shop; null when there is none. Made at first use.
  const Invoice* storedInvoice(const QString& id) const;
  /// `InvoiceBook::dueAll` and `collectionsAll` of the snapshot's shop over its records; made at first use.
  const DueMap& due() const;
  const CollectionsMap& collections() const;
  /// The shop's live invoice plans of the branch shown with what each still owes, as
  /// `InvoicePlans::withBalances` gives them.
  std::vector<PlanBalance> planBalances() const;
  /// `QistDay::of` the day of `moment` over the snapshot.
  QistDay qistDay(DateTime moment) const;

  /// What each invoiced phone and bill line brought in, as `HubMoneyRule` works it out; made at first use.
  const HubMoneyRule& moneyRule() const;

  /// From product id to product, a later one of the same id winning; made at first use, then shared.
  QHash<QString, Shared<Product>> productById() const;

  /// The phones sold or bought, the stock movements and the expenses dated from `from` until before `until` (none
  /// leaves that end open), in the lists' order: the rows of a few days without a pass over the whole history. The
  /// first lookup of each list is one pass over it; the indexes by date are made at the second, and every later one
  /// reads them. So a snapshot read once, as for today's figures after each change, costs no sort of the history.
  std::vector<const PhoneRecord*> phonesSoldOrBought(std::optional<DateTime> from, std::optional<DateTime> until) const;
  std::vector<const StockMovement*> movementsDated(std::optional<DateTime> from, std::optional<DateTime> until) const;
  std::vector<const ExpenseEntry*> expensesDated(std::optional<DateTime> from, std::optional<DateTime> until) const;

  /// The snapshot's vouchers entered by hand (not the cash book's automatic ones, which stand for the sales and
  /// purchases that the other lists hold) dated from `from` until before `until`, and the instalments (deleted and
  /// reversed ones too) paid then, in the lists' order; the indexes by date behind them are made at first use, each
  /// when first asked for.
  std::vector<const Voucher*> manualVouchersDated(std::optional<DateTime> from, std::optional<DateTime> until) const;
  std::vector<Shared<InstallmentEntry>> installmentsDated(std::optional<DateTime> from,
                                                          std::optional<DateTime> until) const;
  /// The snapshot's phone of that id; null for one it does not show. The map behind it is made at first use.
  const PhoneRecord* shownPhone(const QString& id) const;

  /// From stock bill id to the id of the live invoice that carries it, of every shop and branch, a later invoice
  /// of the same bill winning; made at first use.
  const QHash<QString, QString>& invoiceOfBill() const;

  /// The snapshot's sale lines of one stock bill and the customers' returns of its lines, in the list's order.
  struct BillLines {
    std::vector<const StockMovement*> sales;
    std::vector<const StockMovement*> returns;
  };
  struct LinesByBill {
    QHash<QString, BillLines> of;
    /// The bills with a sale line, in the order of their first, with its date: their lines in `of`, so that a pass
    /// over them looks no bill up by its id and reads the lines only of the bills of its dates.
    struct Sold {
      DateTime firstSale;
      const BillLines* lines = nullptr;
    };
    std::vector<Sold> sold;
  };
  /// The snapshot's movements by the stock bill they carry; made at first use.
  const LinesByBill& linesByBill() const;
  /// The live invoices of the snapshot's shop, and what they carry whatever their dates: the snapshot's phones on an
  /// invoice of the branch shown that were not returned after it, and the bills (of `linesByBill`) on an invoice of
  /// any branch. What a sale outside an invoice is told apart by; made at first use.
  struct Invoiced {
    QSet<const PhoneRecord*> phones;
    QSet<const BillLines*> bills;
    /// A phone of a live invoice of the branch shown, one of the snapshot's, and whether it was returned after it.
    struct Phone {
      const PhoneRecord* phone = nullptr;
      bool returned = false;
    };
    /// The live invoices of the shop, in the list's order, with their dates, their bills' lines (null for none) and
    /// their phones (at `firstPhone` in `onInvoices`, in the invoice's order; none for another branch's invoice): a
    /// pass over the invoices of a few dates reads no other invoice and looks nothing up by its id.
    struct Live {
      DateTime date;
      const Invoice* invoice = nullptr;
      const BillLines* bill = nullptr;
      std::size_t firstPhone = 0;
      std::size_t phoneCount = 0;
      /// What came back from it, as `InvoiceBook::isFullyReturned` and `returnedValue` find it over the snapshot's
      /// records.
      bool fullyReturned = false;
      Rupees returnedValue = 0;
      /// Its phones that were not returned and its bill's sale lines less its customers' return lines: how many, at
      /// their prices and at their cost.
      qint64 items = 0;
      Rupees amount = 0;
      Rupees cost = 0;
    };
    std::vector<Live> live;
    std::vector<Phone> onInvoices;
    /// A record with the date it is looked up by.
    template <class T>
    struct Dated {
      DateTime date;
      const T* record = nullptr;
    };
    /// The sales outside every live invoice, in the lists' order: the snapshot's phones sold (by their sell dates),
    /// its sale lines without a bill and customers' returns of a bill on no invoice (by their dates), and the bills
    /// of `LinesByBill::sold` on no invoice. A pass over those of a few dates reads no other record.
    std::vector<Dated<PhoneRecord>> phonesOutside;
    std::vector<Dated<StockMovement>> linesOutside;
    std::vector<LinesByBill::Sold> billsOutside;

    std::span<const Phone> phonesOf(const Live& invoice) const {
      return std::span(onInvoices).subspan(invoice.firstPhone, invoice.phoneCount);
    }
  };
  const Invoiced& invoiced() const;
  /// The snapshot's phones by id, as `shownPhone` finds them; made at first use.
  const QHash<QString, const PhoneRecord*>& shownPhones() const;

private:
  /// Positions in a list, by the date of the record there; a record may be there under more than one date.
  using DateIndex = std::vector<std::pair<DateTime, std::size_t>>;
  struct DateIndexes {
    DateIndex phones;
    DateIndex movements;
    DateIndex expenses;
  };
  const DateIndexes& dateIndexes() const;
  enum class Dated { phones, movements, expenses };
  /// Whether this lookup of `list` is the first, with no index made yet, and so goes by a pass over the list.
  bool passesOver(Dated list) const;
  /// Make what their names say, when not made yet. The caller holds `making_`; each reads the lists alone and writes
  /// its own member, so that several may run on other threads while the caller holds it and waits for them.
  void makeManualVouchersByDate() const;
  void makeReturns() const;
  void makeLinesByBill() const;
  void makeInstallmentsByDate() const;
  void makeInstallmentsByPhone() const;
  void makeShownPhones() const;
  void makeInvoiced() const;
  /// Both at once: the reports that read one read the other.
  void makeDueAndCollections() const;

  Lists lists_;
  // Made at first use, also by a report that runs on another thread; one may be made of another. Not
  // std::call_once: the Windows build's runtime lacks what it needs.
  mutable std::recursive_mutex making_;
  mutable std::optional<QHash<QString, QString>> invoiceOfBill_;
  mutable std::optional<QHash<QString, const PhoneRecord*>> phoneById_;
  mutable std::optional<QHash<QString, const SaleReversal*>> reversalById_;
  mutable std::optional<QHash<QStringView, const QString*>> salesmanOf_;
  mutable std::unique_ptr<ReturnsInRecords> returns_;
  mutable std::optional<QHash<QString, std::vector<const InstallmentEntry*>>> installmentsByPhone_;
  mutable std::optional<QHash<qint64, std::vector<const InstallmentEntry*>>> installmentsByDay_;
  mutable std::optional<QHash<QString, const Invoice*>> invoiceById_;
  mutable std::optional<QHash<QString, QString>> accountNameById_;
  mutable std::optional<DueMap> due_;
  mutable std::optional<CollectionsMap> collections_;
  mutable std::optional<DateIndexes> dateIndexes_;
  mutable std::array<int, 3> datedLookups_{};
  mutable std::optional<DateIndex> manualVouchersByDate_;
  mutable std::optional<DateIndex> installmentsByDate_;
  mutable std::optional<QHash<QString, const PhoneRecord*>> shownPhoneById_;
  mutable std::unique_ptr<const HubMoneyRule> moneyRule_;
  mutable std::optional<LinesByBill> linesByBill_;
  mutable std::optional<Invoiced> invoiced_;
  mutable std::optional<QHash<QString, Shared<Product>>> productById_;
};

/// The one snapshot of the signed-in shop: the same one is handed to every caller until a box it reads, the shop,
/// the current branch or the ledger directory changes; then the next call loads a new one. It lives with the shop's
/// books, so it goes at sign-out and on a change of shop.
class HubSnapshots {
public:
  /// Every argument must outlive it.
  HubSnapshots(DovraService& store, const Observable<QString>& shopId, const ExpenseList& expenses,
               LedgerDirectoryNotifier& directory);

  std::shared_ptr<const HubData> load();
  /// How many snapshots it has read from the boxes.
  int loads() const { return loads_; }

private:
  BoxRevisions revisionsNow() const;

  DovraService& store_;
  const Observable<QString>& shopId_;
  const ExpenseList& expenses_;
  LedgerDirectoryNotifier& directory_;

  std::shared_ptr<const HubData> current_;
  QString shopOfCurrent_;
  OptionalText branchOfCurrent_;
  BoxRevisions revisions_;
  int loads_ = 0;
};

}  // namespace kelvaro
