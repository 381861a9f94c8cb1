#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include <QCoro/QCoroTask>

#include "data/money.h"
#include "modules/khata/sale_totals.h"
#include "modules/ledger/ledger_person.h"
#include "platform/date_time.h"
#include "platform/observable.h"
#include "platform/signal.h"
#include "ui/fields/payment_account_field.h"
#include "ui/kit/text.h"

class QAbstractButton;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QTimer;
class QToolButton;
class QVBoxLayout;

namespace kelvaro {

class DovraService;
class InvoiceBook;
class PosController;
class TillCatalogue;
class UserPrompts;

namespace ui {
class BottomSheet;
class CashChangeCalculator;
class FieldBox;
class PartHolder;
class PaymentAccountField;
class PushButton;
class QistBlock;
}  // namespace ui

/// The shop counter at "/pos": a scan-and-search field across the top, the stock to pick from, and the bill with its
/// lines, discount, totals, payment and the buttons that hold it or take the money. Every figure is the
/// controller's; the page only shows it and hands typed texts back.
class DesktopPosPage final : public QWidget {
public:
  /// Every argument must outlive the page; the page owns `till`.
  DesktopPosPage(std::unique_ptr<PosController> till, DovraService& dovra, const InvoiceBook& invoices,
                 UserPrompts& prompts, ui::PaymentAccountField::Sources accounts, QWidget* parent = nullptr);
  ~DesktopPosPage() override;

  PosController& till() { return *till_; }
  QLineEdit* scanField() const { return scan_; }
  TillCatalogue* catalogue() const { return catalogue_; }
  ui::PushButton* payButton() const { return pay_; }
  QWidget* billCard() const { return billPanel_; }

  /// Enter in the scan field: puts what the code names on the bill and takes the focus back for the next one.
  void submitScan();
  /// Pay Now: asks for the owner's approval of a sale below cost, records the sale and shows what was sold.
  void pay();
  /// Enter in an amount of the payment: Pay Now, when it may be pressed.
  void payByKey();

private:
  struct LineInputs;
  /// The inputs of one line of a split payment.
  struct TenderInputs {
    QWidget* row = nullptr;
    ui::PaymentAccountField* method = nullptr;
    QLineEdit* amount = nullptr;
    ui::PushButton* remove = nullptr;
  };

  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

  QWidget* topBar();
  /// The buyer's name and phone fields, bound to the bill: in the top bar when the page is wide, in the bill's sheet
  /// when it is narrow.
  struct BuyerFields {
    QWidget* name;
    QWidget* phone;
  };
  /// Each takes its share of a row's room whatever its own wish, name to phone as 3 to 2.
  BuyerFields buyerFields();
  /// A place for the wholesale pill, made anew when the switch changes.
  QWidget* wholesalePill();
  /// The scan field ends in the notice of the last scan while it shows, else in a clear button while it holds text.
  void showScanSuffix();
  ui::PushButton* clearButton();
  /// The warranty and sold-by chips, made anew for what the bill holds now.
  QWidget* saleChips(bool oneLine);
  /// The choices of how the bill is paid: split, a trade-in, qist.
  QWidget* payChips();
  void chooseWarranty(QWidget* chip);
  void chooseSalesman(QWidget* chip, const QStringList& candidates, const QString& shown);
  /// F2 takes the cashier to the scan, F4 to the bill and F9 pays, as the tooltips of the scan field, "Open bill"
  /// and Pay Now say, while the focus is in `within`.
  void addShortcuts(QWidget* within);
  /// The bill's first input, or its sheet where the page is narrow.
  void goToBill();
  /// The narrow page's bill, in a sheet risen over the stock until it is dismissed or a sale is recorded from it.
  void openBillSheet();
  void closeBillSheet();
  /// The sheet has closed: the bill goes back to its place on the page.
  void putBillBack();
  /// Shows the parts of the page that its width and the open sheet call for.
  void arrange();
  QWidget* billPanel();
  void refreshBill();
  void refreshLines();
  void refreshAdjustments();
  void refreshFigures(const SaleTotalsResult& totals);
  /// The inputs of the line of `id`, moved into `kept`: those it had, or new ones.
  LineInputs* lineInputsFor(const QString& id, bool product, std::map<QString, std::unique_ptr<LineInputs>>& kept);
  void refreshPayment();
  void refreshTenders();
  void showNotice(const QString& text);
  /// Puts the page's Tab stops in the order a sale goes, once the present changes are made: what is made anew would
  /// otherwise come last, after the shell.
  void queueTabOrder();
  /// The parts of the page in the order a cashier goes through them: the scan, the bill's lines and prices, the
  /// buyer, the adjustments, the payment and Pay Now, then the rest of the bill; the stock and the top bar's other
  /// controls come after them.
  std::vector<QWidget*> tabParts() const;
  /// Chains the stops under `root`, those of `tabParts()` first, unless they are those of `shown` already.
  void orderTabs(QWidget* root, std::vector<QPointer<QWidget>>& shown) const;
  QCoro::Task<> checkoutFlow();
  void finishPaying();
  /// The held bills, oldest first, each taken up again by a press or deleted by its button.
  void showHolds();
  static QString heldAt(DateTime time);
  void saveQuotation();

  std::unique_ptr<PosController> till_;
  DovraService& dovra_;
  const InvoiceBook& invoices_;
  UserPrompts& prompts_;
  ui::PaymentAccountField::Sources accounts_;

  /// The page's own head, shown only where the shell does not name the page.
  ui::PartHolder* head_ = nullptr;
  QLineEdit* scan_ = nullptr;
  ui::FieldBox* scanBox_ = nullptr;
  QWidget* notice_ = nullptr;
  QLabel* noticeText_ = nullptr;
  QToolButton* clearScan_ = nullptr;
  QTimer* noticeTimer_ = nullptr;
  TillCatalogue* catalogue_ = nullptr;
  /// The buyer's name as the two buyer fields show it; the bill's own is the controller's.
  Observable<QString> buyerName_;
  /// Where the warranty and sold-by chips stand: the top bar of a page wide enough, else the bill.
  ui::PartHolder* topChips_ = nullptr;
  ui::PartHolder* billChips_ = nullptr;
  std::vector<ui::PushButton*> clearButtons_;
  std::vector<ui::PartHolder*> wholesalePills_;
  /// Rows of figures as shown in a holder, so that new amounts under the same labels change in place.
  struct ShownRows {
    std::vector<ui::TotalsRow> rows;
    std::vector<QWidget*> built;
  };
  /// Shows `rows` in `holder`, in place of those shown in it.
  static void showRows(ui::PartHolder& holder, std::vector<ui::TotalsRow> rows, ShownRows& shown);

  /// What the figures, the wholesale pills and the sale chips were last made for.
  QStringList shownFigures_;
  ShownRows figureRows_;
  ShownRows tradeInFigureRows_;
  QStringList shownWholesale_;
  QStringList shownChips_;
  ui::PushButton* topClear_ = nullptr;
  /// The salesmen the sold-by chip offers, read when the page opens.
  QStringList salesmen_;
  QVBoxLayout* lines_ = nullptr;
  QWidget* emptyBill_ = nullptr;
  QWidget* unpriced_ = nullptr;
  QWidget* billHead_ = nullptr;
  QAbstractButton* billCount_ = nullptr;
  ui::PushButton* adjustHead_ = nullptr;
  QWidget* adjustBody_ = nullptr;
  ui::PartHolder* discountTypes_ = nullptr;
  ui::PartHolder* tradeInRows_ = nullptr;
  /// Each line's inputs, keyed by the phone's or the product's id, so that a line keeps its own inputs however the
  /// bill is reordered.
  std::map<QString, std::unique_ptr<LineInputs>> lineInputs_;
  QLineEdit* discount_ = nullptr;
  QLineEdit* tax_ = nullptr;
  QLineEdit* shipping_ = nullptr;
  ui::PartHolder* figures_ = nullptr;
  QWidget* payment_ = nullptr;
  QVBoxLayout* paymentLayout_ = nullptr;
  ui::PaymentAccountField* method_ = nullptr;
  /// "Split", "Trade-in" and "Qist", built again when one of them changes.
  ui::PartHolder* payChips_ = nullptr;
  QStringList shownPayChips_;
  /// The qist pill of the chips, shown whenever the bill holds a line.
  QPointer<QWidget> qistPill_;
  ui::QistBlock* qistBlock_ = nullptr;
  QVBoxLayout* tenders_ = nullptr;
  std::vector<TenderInputs> tenderInputs_;
  ui::PushButton* addTender_ = nullptr;
  ui::PartHolder* due_ = nullptr;
  ui::CashChangeCalculator* change_ = nullptr;
  Rupees changeFor_ = -1;
  ui::PushButton* pay_ = nullptr;
  ui::PushButton* hold_ = nullptr;
  ui::PushButton* quote_ = nullptr;
  ui::PushButton* holds_ = nullptr;
  QHBoxLayout* work_ = nullptr;
  /// What the top bar holds only while the page is wide.
  std::vector<QWidget*> topExtras_;
  /// The room between the scan field and the held bills while the page is narrow.
  QWidget* topNarrowRoom_ = nullptr;
  QWidget* billExtras_ = nullptr;
  /// The buyer's fields of the top bar, and the parts of the bill that the tab order names.
  std::vector<QWidget*> topBuyer_;
  QWidget* linesHost_ = nullptr;
  QWidget* adjustments_ = nullptr;
  QWidget* methods_ = nullptr;
  QWidget* keep_ = nullptr;
  QWidget* billPanel_ = nullptr;
  QWidget* billBar_ = nullptr;
  QLabel* billSummary_ = nullptr;
  QLabel* billPayable_ = nullptr;
  /// The wholesale pill and the clear button at the head of the bill, in its sheet form only.
  QWidget* sheetTools_ = nullptr;
  ui::BottomSheet* sheet_ = nullptr;
  std::function<void()> afterCheckout_;
  std::vector<QPointer<QWidget>> tabStops_;
  std::vector<QPointer<QWidget>> sheetTabStops_;
  bool tabOrderQueued_ = false;
  bool narrow_ = false;
  bool laidOut_ = false;
  /// Set from the press of Pay Now to the end of its checkout, so that a second press records nothing.
  bool paying_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  std::vector<Connection> connections_;
};

}  // namespace kelvaro
