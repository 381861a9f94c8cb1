#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <optional>
#include <tuple>
#include <vector>

#include <QCoro/QCoroTask>

#include "data/box_revisions.h"
#include "data/models/invoice.h"
#include "data/models/saved_quotation.h"
#include "data/records.h"
#include "modules/khata/phone_search.h"
#include "modules/khata/pos_hold.h"
#include "modules/khata/pos_lines.h"
#include "modules/khata/sale_totals.h"
#include "modules/ledger/ledger_person.h"
#include "platform/signal.h"

namespace kelvaro {

class AuthService;
class DovraService;
class InvoiceBook;
class LedgerDirectoryNotifier;
class PosInbox;
class QuotationService;
class StockBook;
class SyncTrigger;
class UserPrompts;

/// What the till works with. Everything must outlive the controller; `quotations` may be null, and the till then
/// saves no quotations.
struct TillServices {
  DovraService& store;
  AuthService& session;
  UserPrompts& prompts;
  SyncTrigger& sync;
  StockBook& stock;
  InvoiceBook& invoices;
  const LedgerDirectoryNotifier& directory;
  PosInbox& inbox;
  QuotationService* quotations = nullptr;
};

/// The warranties the till offers, in days; 0 for none.
inline constexpr std::array<qint64, 7> warrantyChoices = {0, 7, 15, 30, 90, 180, 365};

/// A warranty of `days` as the till names it: none, whole years, one month, whole months, or days.
QString warrantyLabel(qint64 days);

/// How a checkout ended.
enum class CheckoutOutcome {
  /// The sale is stored, the bill cleared.
  recorded,
  /// Nothing was written; `message` says why.
  refused,
  /// The cashier declined the over-limit question: nothing was written and there is nothing more to say.
  declined,
};

struct CheckoutResult {
  CheckoutOutcome outcome = CheckoutOutcome::recorded;
  /// Translated; empty unless refused.
  QString message;

  bool recorded() const { return outcome == CheckoutOutcome::recorded; }
};

/// The till: a stock browser over the phones in stock and the accessory catalogue, and the bill being made, with
/// its totals, payments, trade-in and qist figures, its checkout, its held carts and its quotation. It holds plain
/// texts and numbers; the page writes them through the setters and reads them back.
///
/// `billChanged` tells of every change of the bill and its inputs; `catalogueChanged` of every change of what the
/// browser shows (search, filters, paging, and the phones, products and movements in the store). The bill is
/// cleared when the user signs out and when the shop changes. A new controller starts with an empty bill; only the
/// held carts outlive it.
class PosController {
public:
  /// The phones the grid shows at first, and how many more each `loadMore` shows.
  static constexpr qsizetype pageSize = 24;
  /// The most instalments a qist sale may have.
  static constexpr qint64 maxInstallments = 99;
  static inline const QString all = u"all"_s;

  /// Loads the held carts and takes what waits in the inbox.
  explicit PosController(const TillServices& services);
  PosController(const PosController&) = delete;
  PosController& operator=(const PosController&) = delete;
  ~PosController();

  const Signal<>& billChanged() const { return billChanged_; }
  const Signal<>& catalogueChanged() const { return catalogueChanged_; }

  // Stock browser.

  const QString& searchQuery() const { return searchQuery_; }
  const QString& brandFilter() const { return brandFilter_; }
  const QString& conditionFilter() const { return conditionFilter_; }
  const QString& accessoryCategory() const { return accessoryCategory_; }
  qsizetype visibleCount() const { return visibleCount_; }
  /// Each puts the grid back to its first page.
  void setSearch(const QString& text);
  void setBrand(const QString& brand);
  void setCondition(const QString& condition);
  void setAccessoryCategory(const QString& category);

  /// The phones in stock of the shop (every shop's when no shop is chosen) that stand in the branch chosen (in any
  /// branch while all are shown), newest purchase first. Valid until the next change of the phones, their
  /// locations, the branch or the shop.
  const Records<PhoneRecord>& availablePhones() const;
  /// The available phones matching the search (best match first), then the brand and condition filters. Valid
  /// until the next change of the search, the filters, the phones or the shop.
  const Records<PhoneRecord>& filteredPhones() const;
  /// The first `visibleCount` of the filtered phones.
  Records<PhoneRecord> visibleStock() const;
  bool hasMore() const;
  qsizetype phoneMatchCount() const;
  /// Shows another page; returns the new count.
  qsizetype loadMore();
  /// The brands of the available phones, each once in any letter case (as first met, so as on the latest
  /// purchase), blanks left out, in text order.
  QStringList brands() const;
  /// The categories of the shop's live products, active or not, each once, in text order.
  QStringList accessoryCategories() const;
  /// The shop's live, active products of the category that match the search by name, barcode or category, by name.
  Records<Product> accessoryCatalogue() const;
  /// On hand in the current branch; may be below 0.
  qint64 stockOfProduct(const Product& product) const;
  /// The price the phone or product goes on the bill at now: wholesale while the switch is on and it has one, else
  /// retail; none when that is not above 0.
  std::optional<Rupees> priceFor(const PhoneRecord& phone) const;
  std::optional<Rupees> priceFor(const Product& product) const;

  // The bill.

  const PosBill& bill() const { return bill_; }
  bool inCart(const QString& phoneId) const;
  /// Takes the phone off the bill when it is on it; else puts it on at its price, warning of a returned phone.
  void toggleCart(const PhoneRecord& phone);
  void removeFromCart(const QString& phoneId);
  /// One more of the product: a new line of 1, or one more on its line.
  void addAccessory(const Product& product);
  void removeAccessory(const QString& productId);
  /// A product's barcode first, then a phone's IMEI: "accessory", "phone" or none when the code names neither.
  OptionalText scan(const QString& code);
  /// Prices every line afresh at wholesale (where a line has such a price) or retail.
  void setWholesale(bool on);

  void setText(PosInput input, const QString& text);
  void setPhonePrice(const QString& phoneId, const QString& text);
  void setAccessoryQty(const QString& productId, const QString& text);
  void setAccessoryPrice(const QString& productId, const QString& text);
  void setPaymentMethod(const QString& token);
  void setDiscountType(const QString& type);
  void setWarrantyDays(qint64 days);
  void setSoldBy(const OptionalText& name);
  /// The names the bill may be sold by: the shop's salesmen as offered for the signed-in user's name.
  QStringList salesmanCandidates() const;
  /// Who the bill is sold by as the till shows it: the one chosen, else the signed-in user, else the first of
  /// `candidates`.
  QString shownSalesman(const QStringList& candidates) const;
  /// Has no effect on an empty bill.
  void setInstallment(bool on);

  /// The bill holds a line. Qist, holding, quotations and checkout need one.
  bool canSellOnQist() const { return !bill_.isEmpty(); }
  /// "Name (only 3 in stock)" for each product line asking for more than the current branch holds.
  QStringList stockShortages() const;
  /// Up to 8 customers of the ledger whose name (in any case) or phone holds the text; the first 8 for a blank one.
  std::vector<LedgerPerson> buyerSuggestionsFor(const QString& text) const;
  void applyBuyerSuggestion(const LedgerPerson& person);
  /// Clears the bill; the payment method, discount type, browser and held carts stay.
  void reset();

  // Totals and payments.

  /// The bill's figures: the phones' prices in bill order, then the product lines' totals.
  SaleTotalsResult totals() const;
  Rupees tradeInValue() const;
  /// The total less the trade-in, at least 0.
  Rupees payable() const;
  Rupees tenderedTotal() const;
  /// Only while the payment is split: what the lines leave unpaid, and what they pay beyond the payable.
  Rupees amountDue() const;
  Rupees changeDue() const;
  /// Turning it on starts one line of the payment method for the payable; off drops every line.
  void setSplit(bool on);
  /// A "bank" line for what is still due.
  void addTender();
  void removeTender(qsizetype index);
  void setTenderMethod(qsizetype index, const QString& token);
  void setTenderAmount(qsizetype index, const QString& text);
  /// Sets or clears the trade-in; a single payment line follows the new payable.
  void setTradeIn(const std::optional<PosTradeIn>& tradeIn);
  /// Why a phone with this IMEI may not be taken in, or none: in stock already, or on this bill. A blank IMEI or
  /// one without digits is fine.
  OptionalText tradeInProblem(const QString& imei) const;
  /// One phone and no product line: such a qist sale is kept on the phone alone.
  bool qistOnPhone() const { return bill_.cart.size() == 1 && bill_.accessories.empty(); }
  /// What is sold on qist: the one phone's share of the total, else the payable; 0 for an empty bill.
  Rupees qistSalePrice() const;
  /// (qist price − down payment) ÷ instalments, rounded up; 0 for no instalments.
  Rupees perInstallmentAmount() const;
  /// Only while qist is on: a missing down payment, or one not below the qist price.
  OptionalText validateDownPayment(const QString& text) const;
  /// Every line priced (and every product line with a quantity), on a bill that is not empty.
  bool allPriced() const;
  /// The lines whose share of the total is below their cost.
  QStringList belowCostItems() const;

  // Checkout.

  /// Records the bill as a sale: checks it, asks about an over-limit qist sale, then stores every record of the sale
  /// in one commit, or none of them. Afterwards the audit events and one sync follow, and the bill is cleared. On
  /// failure the store and the bill are as before and the message says what happened.
  QCoro::Task<CheckoutResult> checkout();
  bool isCheckingOut() const { return checkingOut_; }
  /// The invoice of the last checkout that wrote one; null after a one-phone qist sale.
  const Shared<Invoice>& lastInvoice() const { return lastInvoice_; }

  // Held carts, inbox and quotation.

  const std::vector<PosHold>& holds() const { return holds_; }
  /// Parks the bill and clears the till; nothing for an empty bill.
  void holdCart();
  /// Drops the hold, then clears the till and brings the held bill back, without the lines whose phone was sold or
  /// deleted or whose product was deleted since. A failed write throws with both the bill and the hold as they were.
  void resumeHold(const PosHold& hold);
  void deleteHold(qint64 id);
  /// Puts the inbox's lines on the bill.
  void takeFromInbox();
  OptionalText quotationProblem() const;
  /// Saves the bill as a quotation valid for 7 days and clears the till; null, with the bill kept, when refused.
  Shared<SavedQuotation> saveAsQuotation();

private:
  struct Recording;

  void notifyBill() { billChanged_.notify(); }
  void notifyCatalogue() { catalogueChanged_.notify(); }
  /// `reset` without telling of it.
  void clearBill();
  QString shopId() const;
  /// The phones in stock with their search keys, made again after a change of the phones or of the shop.
  const PhoneSearchList& stockList() const;
  /// Turns qist off once the bill is empty.
  void syncQist();
  PosCartItem cartLineFor(const Shared<PhoneRecord>& phone, bool wholesale) const;
  PosAccessoryLine accessoryLineFor(const Shared<Product>& product, bool wholesale) const;
  void putOnBill(const Shared<PhoneRecord>& phone);
  PosCartItem* cartLine(const QString& phoneId);
  PosAccessoryLine* accessoryLine(const QString& productId);

  void loadHolds();
  void saveHolds();

  OptionalText checkBill() const;
  QCoro::Task<bool> passesCreditLimit();
  void record(Recording& sale);
  /// The activity log's entries of what `record` wrote, in the same commit.
  static void audit(const Recording& sale);

  DovraService& store_;
  AuthService& session_;
  UserPrompts& prompts_;
  SyncTrigger& sync_;
  StockBook& stock_;
  InvoiceBook& invoices_;
  const LedgerDirectoryNotifier& directory_;
  PosInbox& inbox_;
  QuotationService* quotations_;

  QString searchQuery_;
  QString brandFilter_ = all;
  QString conditionFilter_ = all;
  QString accessoryCategory_ = all;
  qsizetype visibleCount_ = pageSize;

  PosBill bill_;
  bool checkingOut_ = false;
  Shared<Invoice> lastInvoice_;
  std::vector<PosHold> holds_;

  /// The shop, the branch chosen, and where the phones and their locations stood.
  using AvailableKey = std::tuple<QString, OptionalText, BoxRevisions>;
  /// The search, brand and condition, and the available phones they were applied to.
  using FilterKey = std::tuple<QString, QString, QString, std::optional<AvailableKey>>;
  /// Where the journals of the phones and their locations stood when the available phones were last worked out, and
  /// the locations then.
  struct StockFrom {
    const BoxBase* phones = nullptr;
    quint64 phonesAt = 0;
    const BoxBase* extras = nullptr;
    quint64 extrasAt = 0;
    QHash<QString, QString> locations;
  };
  /// Brings the available phones up to the changes since `stockFrom_`, at the cost of those changes; false, with
  /// nothing changed, where only working them out again will do.
  bool patchStock(const AvailableKey& now) const;
  mutable std::optional<PhoneSearchList> available_;
  mutable std::optional<AvailableKey> availableAt_;
  mutable StockFrom stockFrom_;
  /// The places in the available phones of those that match the search and the filters, in their order; the
  /// phones themselves only once asked for.
  const std::vector<quint32>& filteredPlaces() const;
  mutable std::vector<quint32> filteredPlaces_;
  mutable std::optional<Records<PhoneRecord>> filtered_;
  mutable std::optional<FilterKey> filteredAt_;
  /// The brands of the available phones, asked for by the grid at every keystroke.
  mutable QStringList brands_;
  mutable std::optional<AvailableKey> brandsAt_;
  /// How many available phones carry each brand in lower case, and the brand as shown: kept along with the
  /// available phones once counted, so that a sale does not count them all again.
  struct BrandTally {
    qsizetype count = 0;
    QString shown;
  };
  mutable std::optional<QHash<QString, BrandTally>> brandTally_;
  /// The phone is counted in, or out after it left the list.
  void tally(const PhoneRecord& phone, int by) const;

  /// Lets a checkout that waits on a question know that the till has gone meanwhile.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  Signal<> billChanged_;
  Signal<> catalogueChanged_;
  std::vector<Connection> connections_;
};

}  // namespace kelvaro
