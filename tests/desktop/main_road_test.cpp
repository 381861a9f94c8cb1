#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>

#include <gtest/gtest.h>

#include "core/interaction/system_actions.h"
#include "core/navigation/routes.h"
#include "core/services/auth_service.h"
#include "core/services/dovra_service.h"
#include "core/services/store_boxes.h"
#include "data/automatic_voucher_id.h"
#include "desktop/app/app_cash_book.h"
#include "desktop/app/app_documents.h"
#include "desktop/auth/sign_in_pages.h"
#include "desktop/desktop_fixture.h"
#include "desktop/khata/add_purchase_page.h"
#include "desktop/products/product_pages.h"
#include "desktop/sales/invoices_compact_view.h"
#include "desktop/sales/invoices_page.h"
#include "desktop/sales/sales_pages.h"
#include "desktop/sales/till_page.h"
#include "modules/accounting/accounting_notifier.h"
#include "modules/books/shop_books.h"
#include "modules/installments/invoice_plans.h"
#include "modules/khata/pos_controller.h"
#include "modules/khata/till_shop.h"
#include "modules/ledger/ledger_directory_notifier.h"
#include "modules/products/stock_book.h"
#include "modules/sales/invoice_book.h"
#include "support/no_programs.h"
#include "support/widget_search.h"
#include "ui/documents/document_sheet.h"
#include "ui/documents/window_document_views.h"
#include "ui/feedback/dialog_frame.h"
#include "ui/fields/qist_block.h"
#include "ui/kit/button.h"
#include "ui/kit/card_grid.h"
#include "ui/kit/field.h"
#include "ui/kit/register_page.h"
#include "ui/kit/suggest_field.h"
#include "ui/kit/table.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;

using test::NoPrograms;

/// The whole program, from the sign-in page on, driven through its widgets as a cashier drives it.
class MainRoad : public test::DesktopFixture {
public:
  using test::DesktopFixture::type;

  // A sheet still open is closed, and the events let its waiting opener run to its end.
  ~MainRoad() override {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (auto* sheet = dynamic_cast<ui::DocumentSheet*>(widget); sheet && sheet->isVisible()) sheet->reject();
    }
    QTest::qWait(1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  void signIn() {
    const auto owner = server.createOwner(u"owner@example.com"_s);
    auto* login = waitFor<LoginPage>();
    ASSERT_TRUE(login);
    type(login->email()->edit(), owner.email);
    type(login->password()->edit(), owner.password);
    QTest::mouseClick(login->submit(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return path() == route::dashboard && app->currentPage(); }));
  }
  QString shopId() const { return Services::find<AuthService>().shopId().value(); }
  DovraService& dovra() const { return Services::find<DovraService>(); }

  /// A product of the shop with ten in stock.
  void accessory(const QString& name, const QString& barcode, Rupees retail, Rupees cost) {
    Product product;
    product.clientId = StockBook::newId(u"pr");
    product.shopId = shopId();
    product.name = name;
    product.barcode = barcode;
    product.retailPrice = retail;
    product.costPrice = cost;
    dovra().box(boxes::products).put(product.clientId, product);
    ShopBooks::get().stock().move(*dovra().box(boxes::products).get(product.clientId), movement_kind::purchase, 10);
  }

  static QLineEdit* byPlaceholder(const QWidget* page, const QString& placeholder) {
    QCoreApplication::processEvents();
    for (QLineEdit* edit : page->findChildren<QLineEdit*>()) {
      if (edit->placeholderText() == placeholder && edit->isVisible()) return edit;
    }
    return nullptr;
  }
  static QLineEdit* byLabel(const QWidget* within, const QString& label) {
    QCoreApplication::processEvents();
    for (auto* input : test::widgetsOf<ui::TextInput>(within)) {
      for (const QLabel* caption : input->findChildren<QLabel*>()) {
        if (caption->text().compare(label, Qt::CaseInsensitive) == 0 && input->isVisible()) return input->edit();
      }
    }
    for (QLineEdit* edit : within->findChildren<QLineEdit*>()) {
      if (edit->accessibleName() == label && edit->isVisible()) return edit;
    }
    return nullptr;
  }
  static void press(const QWidget* within, const QString& label) {
    QCoreApplication::processEvents();
    QAbstractButton* button = test::buttonOf(within, label);
    ASSERT_NE(button, nullptr) << label.toStdString();
    // A page lays itself out over a few turns as it opens: a button of no size yet takes no click.
    ASSERT_TRUE(QTest::qWaitFor([button] { return !button->size().isEmpty(); }, 5000)) << label.toStdString();
    QTest::mouseClick(button, Qt::LeftButton);
  }
  /// Runs `handle` on the next modal dialog that opens, once it shows.
  static void whenDialogOpens(std::function<void(QDialog&)> handle) {
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, timer, [timer, handle = std::move(handle)] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (!dialog || !dialog->isVisible()) return;
      timer->stop();
      timer->deleteLater();
      handle(*dialog);
    });
    timer->start(20);
  }
  /// Clicks the row action of the invoices table named `tooltip` on the first row.
  static void clickRowAction(DesktopInvoicesPage& page, const QString& tooltip) {
    auto tables = test::widgetsOf<ui::TableView>(&page);
    ASSERT_EQ(tables.size(), 1U);
    ui::TableView& table = *tables.front();
    const auto& actions = table.rowActions();
    const auto found = std::ranges::find_if(actions, [&](const ui::RowAction& a) { return a.tooltip == tooltip; });
    ASSERT_NE(found, actions.end());
    ASSERT_TRUE(found->isShownOn(table.modelRow(0))) << tooltip.toStdString();
    const QRectF where = table.actionRect(int(found - actions.begin()), 0);
    if (!where.isEmpty()) {
      QTest::mouseClick(&table, Qt::LeftButton, {}, where.center().toPoint());
      return;
    }
    // Where the actions do not all fit, the rest are under "More".
    QTimer::singleShot(0, &table, [tooltip] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (!menu) return;
      for (QAction* action : menu->actions()) {
        if (action->text() == tooltip) action->trigger();
      }
      menu->close();
    });
    const QRectF more = table.actionRect(static_cast<int>(actions.size()), 0);
    ASSERT_FALSE(more.isEmpty()) << tooltip.toStdString();
    QTest::mouseClick(&table, Qt::LeftButton, {}, more.center().toPoint());
  }
  /// The shop's live vouchers, each as its kind ("collection" for one typed by hand), account and signed amount, in
  /// order.
  std::vector<std::string> postings() const {
    std::vector<std::string> found;
    for (const Voucher& voucher : dovra().box(boxes::vouchers).values()) {
      if (voucher.isDeleted || voucher.shopId != shopId()) continue;
      const auto automatic = AutomaticVoucherId::parse(voucher.clientId);
      found.push_back((automatic ? automatic->kind : u"collection"_s).toStdString() + ' ' +
                      voucher.accountName.value_or(QString()).toStdString() + ' ' +
                      std::to_string(voucher.signedAmount()));
    }
    std::ranges::sort(found);
    return found;
  }
  static ui::DialogFrame* shownDialog(const QString& name) {
    QCoreApplication::processEvents();
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (widget->objectName() == name && widget->isVisible()) return dynamic_cast<ui::DialogFrame*>(widget);
    }
    return nullptr;
  }
};

// A whole sale by keys alone, as a cashier without a mouse makes it: the goods are scanned, Tab walks the till in
// the order it shows without leaving it, Enter in the cash takes the money, the receipt opens from the finished sale,
// and the scan field is ready for the next customer; Ctrl+K from there finds a page, and Enter opens it.
TEST_F(MainRoad, ASaleGoesByKeyboardAloneFromTheScanToTheReceiptAndTheNextScan) {
  signIn();
  NoPrograms programs;
  ui::WindowDocumentViews views(app->currentPage()->window(), prompts);
  AppDocumentsInstalled installed(programs, views);
  accessory(u"Cable"_s, u"CAB-1"_s, 500, 200);
  accessory(u"Cover"_s, u"COV-1"_s, 800, 300);
  navigator->push(route::pos);
  auto* till = waitFor<DesktopPosPage>();
  ASSERT_TRUE(till);
  ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == till->scanField(); }));
  // Keys go where the focus is, as a keyboard's do.
  const auto keys = [](const QString& text) {
    ASSERT_NE(QApplication::focusWidget(), nullptr) << text.toStdString();
    QTest::keyClicks(QApplication::focusWidget(), text);
  };
  const auto key = [](Qt::Key pressed, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    ASSERT_NE(QApplication::focusWidget(), nullptr) << "no focus for key " << pressed;
    QTest::keyClick(QApplication::focusWidget(), pressed, modifiers);
    QCoreApplication::processEvents();
  };
  for (const QString& code : {u"CAB-1"_s, u"COV-1"_s}) {
    keys(code);
    key(Qt::Key_Return);
  }
  ASSERT_EQ(till->till().bill().accessories.size(), 2U);
  QTest::qWait(20);

  // Forward from the scan field, as a sale goes: every stop is the till's, the lines come first in the bill's order,
  // then the buyer, then the cash; the stock waits until after the buttons.
  const auto placeholder = [](QWidget* widget) {
    auto* edit = qobject_cast<QLineEdit*>(widget);
    return edit ? edit->placeholderText() : QString();
  };
  QStringList walked;
  QWidget* cash = nullptr;
  for (int step = 0; step < 80 && !cash; ++step) {
    key(Qt::Key_Tab);
    QWidget* focus = QApplication::focusWidget();
    ASSERT_TRUE(focus && till->isAncestorOf(focus)) << "left the till after " << walked.join(u", "_s).toStdString();
    walked << (placeholder(focus).isEmpty() ? focus->accessibleName() : placeholder(focus));
    if (placeholder(focus).startsWith(u"PKR"_s)) cash = focus;
  }
  ASSERT_NE(cash, nullptr) << walked.join(u", "_s).toStdString();
  const std::string order = walked.join(u", "_s).toStdString();
  EXPECT_EQ(walked.count(u"Qty"_s), 2) << "each line's quantity, once: " << order;
  EXPECT_EQ(walked.indexOf(u"Qty"_s), 0) << "the first line's quantity comes first: " << order;
  EXPECT_LT(walked.lastIndexOf(u"Qty"_s), walked.indexOf(u"Price"_s, walked.lastIndexOf(u"Qty"_s)));
  EXPECT_LT(walked.lastIndexOf(u"Price"_s), walked.indexOf(u"Buyer name (optional)"_s)) << order;
  EXPECT_LT(walked.size(), 20) << "the cash is a few stops from the scan: " << order;

  // On from the cash through its pills to Pay Now, which shows that it has the focus, and back.
  int steps = 0;
  while (QApplication::focusWidget() != till->payButton() && steps < 12) {
    key(Qt::Key_Tab);
    ++steps;
    ASSERT_TRUE(till->isAncestorOf(QApplication::focusWidget())) << "the quick-cash pills lead on to the buttons";
  }
  ASSERT_EQ(QApplication::focusWidget(), till->payButton());
  const QImage focused = till->payButton()->grab().toImage();
  for (int back = 0; back < steps; ++back) key(Qt::Key_Tab, Qt::ShiftModifier);
  ASSERT_EQ(QApplication::focusWidget(), cash);
  EXPECT_NE(till->payButton()->grab().toImage(), focused) << "the focus is drawn on Pay Now";

  // The cash counted, Enter takes the money; the receipt and the next sale by keys too.
  keys(u"2000"_s);
  bool receiptShown = false;
  bool closed = false;
  whenDialogOpens([&](QDialog& complete) {
    const auto focusOn = [&](const std::function<bool(QWidget*)>& wanted) {
      for (int tab = 0; tab < 10 && !wanted(QApplication::focusWidget()); ++tab) key(Qt::Key_Tab);
      return wanted(QApplication::focusWidget());
    };
    ASSERT_TRUE(focusOn([](QWidget* widget) {
      auto* button = qobject_cast<QAbstractButton*>(widget);
      return button && button->text() == u"Till receipt"_s;
    }));
    key(Qt::Key_Return);
    receiptShown = waitUntil(
        [&] {
          for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* sheet = dynamic_cast<ui::DocumentSheet*>(widget); sheet && sheet->isVisible()) {
              QTest::keyClick(sheet, Qt::Key_Escape);
              return true;
            }
          }
          return false;
        },
        10000);
    ASSERT_TRUE(waitUntil([&] { return QApplication::activeModalWidget() == &complete; }));
    // A window system gives the dialog its activation back when the receipt closes; the test's has none to do so.
    QApplication::setActiveWindow(&complete);
    auto* frame = dynamic_cast<ui::DialogFrame*>(&complete);
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(focusOn([frame](QWidget* widget) { return widget == frame->confirmButton(); }));
    key(Qt::Key_Return);
    closed = !complete.isVisible();
  });
  key(Qt::Key_Return);
  ASSERT_TRUE(waitUntil([&] { return dovra().box(boxes::invoices).length() == 1; }));
  ASSERT_TRUE(waitUntil([&] { return closed; }, 15000)) << "the sale's dialog closed by Enter";
  EXPECT_TRUE(receiptShown) << "the receipt opened by the keys";
  const Shared<Invoice> invoice = dovra().box(boxes::invoices).records().front();
  EXPECT_EQ(invoice->total, 1'300);
  EXPECT_EQ(invoice->due(), 0);

  // The window system, again, hands the activation back to the window under the closed dialog.
  QApplication::setActiveWindow(till->window());
  ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == till->scanField(); }));
  keys(u"CAB-1"_s);
  key(Qt::Key_Return);
  EXPECT_EQ(till->till().bill().accessories.size(), 1U) << "the next sale starts with the next scan";

  // Ctrl+K from the scan field reaches the sidebar's search, and Enter opens the one page it finds.
  key(Qt::Key_K, Qt::ControlModifier);
  ASSERT_NE(qobject_cast<QLineEdit*>(QApplication::focusWidget()), nullptr);
  EXPECT_FALSE(till->isAncestorOf(QApplication::focusWidget()));
  keys(u"Dashboard"_s);
  key(Qt::Key_Return);
  EXPECT_TRUE(waitUntil([&] { return path() == route::dashboard; }));
}

// The sidebar's search by keys: arrows choose among what it found and Enter opens the one chosen, the first until
// an arrow moves; the till, opened so a second time, has its scan field ready for the next code.
TEST_F(MainRoad, TheSidebarSearchGoesByArrowsAndTheTillComesBackReadyToScan) {
  signIn();
  navigator->push(route::pos);
  auto* till = waitFor<DesktopPosPage>();
  ASSERT_TRUE(till);
  ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == till->scanField(); }));
  const auto key = [](Qt::Key pressed, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    ASSERT_NE(QApplication::focusWidget(), nullptr) << "no focus for key " << pressed;
    QTest::keyClick(QApplication::focusWidget(), pressed, modifiers);
    QCoreApplication::processEvents();
  };
  const auto search = [&](const QString& text) {
    key(Qt::Key_K, Qt::ControlModifier);
    auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(field, nullptr);
    field->clear();
    QTest::keyClicks(field, text);
    QTest::qWait(1);
  };

  search(u"day"_s);
  key(Qt::Key_Return);
  ASSERT_TRUE(waitUntil([&] { return path() == route::today; })) << "\"day\" finds Today, first";
  search(u"re"_s);
  key(Qt::Key_Return);
  ASSERT_TRUE(waitUntil([&] { return path() != route::today; })) << "Enter opens the first of many";
  const QString first = path();
  search(u"re"_s);
  key(Qt::Key_Down);
  key(Qt::Key_Up);
  key(Qt::Key_Down);
  key(Qt::Key_Return);
  EXPECT_TRUE(waitUntil([&] { return path() != first; })) << "Down chose the next entry";

  search(u"point"_s);
  key(Qt::Key_Return);
  ASSERT_TRUE(waitUntil([&] { return path() == route::pos; }));
  EXPECT_TRUE(waitUntil([&] { return QApplication::focusWidget() == till->scanField(); }))
      << "the next scan goes into the till, not the sidebar";
}

TEST_F(MainRoad, ASaleFromPurchaseToReturnLeavesTheBooksAgreeing) {
  signIn();
  NoPrograms programs;
  ui::WindowDocumentViews views(app->currentPage()->window(), prompts);
  AppDocumentsInstalled installed(programs, views);

  // Buy a phone.
  navigator->push(route::khataAdd);
  auto* purchase = waitFor<DesktopAddPhonePage>();
  ASSERT_TRUE(purchase);
  type(purchase->brandField()->edit(), u"Samsung"_s);
  type(purchase->modelField()->edit(), u"A15"_s);
  type(byLabel(purchase, u"IMEI"_s), u"356938035643809"_s);
  type(byLabel(purchase, u"BUY PRICE (PKR) *"_s), u"30000"_s);
  QTest::mouseClick(purchase->saveButton(), Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] { return dovra().box(boxes::phones).length() == 1; }));
  accessory(u"Cable"_s, u"CAB-1"_s, 500, 200);
  accessory(u"Cover"_s, u"COV-1"_s, 800, 300);

  // At the till: the phone and two accessories, a discount, a trade-in, and the money in two parts.
  navigator->push(route::pos);
  auto* till = waitFor<DesktopPosPage>();
  ASSERT_TRUE(till);
  // The shop turns its cash book on where the till offers it: what was bought today counts from now on.
  CashBookRunner* cashBook = appCashBook();
  ASSERT_NE(cashBook, nullptr);
  press(till, u"Turn on"_s);
  ASSERT_TRUE(cashBook->isEnabled());
  for (const QString& code : {u"3809"_s, u"CAB-1"_s, u"COV-1"_s}) {
    till->scanField()->setFocus();
    QTest::keyClicks(till->scanField(), code);
    QTest::keyClick(till->scanField(), Qt::Key_Return);
  }
  ASSERT_EQ(till->till().bill().cart.size(), 1U);
  ASSERT_EQ(till->till().bill().accessories.size(), 2U);
  type(byPlaceholder(till, u"Set price"_s), u"40000"_s);
  type(byPlaceholder(till, u"Buyer name (optional)"_s), u"Bilal"_s);
  type(byPlaceholder(till, u"Phone"_s), u"0300-1234567"_s);
  // The discount sits in the folded box of adjustments.
  for (QAbstractButton* button : till->findChildren<QAbstractButton*>()) {
    if (button->text().startsWith(u"Discount, tax & shipping"_s)) QTest::mouseClick(button, Qt::LeftButton);
  }
  type(byLabel(till, u"Discount"_s), u"300"_s);
  whenDialogOpens([](QDialog& dialog) {
    type(byLabel(&dialog, u"Brand"_s), u"Nokia"_s);
    type(byLabel(&dialog, u"Model"_s), u"105"_s);
    type(byLabel(&dialog, u"Value allowed"_s), u"3000"_s);
    press(&dialog, u"Add trade-in"_s);
  });
  press(till, u"Trade-in"_s);
  ASSERT_TRUE(till->till().bill().tradeIn);
  // 40,000 + 500 + 800 − 300 − 3,000 = 38,000: 30,000 in cash and 5,000 by bank now, 3,000 left on account.
  ASSERT_EQ(till->till().payable(), 38'000);
  press(till, u"Split"_s);
  press(till, u"Add payment"_s);
  QList<QLineEdit*> amounts;
  for (QLineEdit* edit : till->findChildren<QLineEdit*>()) {
    if (edit->placeholderText() == u"Amount"_s && edit->isVisible()) amounts.push_back(edit);
  }
  ASSERT_EQ(amounts.size(), 2);
  type(amounts[0], u"30000"_s);
  type(amounts[1], u"5000"_s);

  bool receiptShown = false;
  whenDialogOpens([&](QDialog& complete) {
    press(&complete, u"Till receipt"_s);
    receiptShown = waitUntil(
        [&] {
          for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* sheet = dynamic_cast<ui::DocumentSheet*>(widget); sheet && sheet->isVisible()) {
              sheet->reject();
              return true;
            }
          }
          return false;
        },
        10000);
    complete.accept();
  });
  QTest::mouseClick(till->payButton(), Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] { return dovra().box(boxes::invoices).length() == 1; }));
  ASSERT_TRUE(waitUntil([&] { return receiptShown; }, 15000)) << "the receipt opened from the finished sale";
  const Shared<Invoice> invoice = dovra().box(boxes::invoices).records().front();
  EXPECT_EQ(invoice->total, 41'000);
  EXPECT_EQ(invoice->due(), 3'000);

  // On the invoices page: collect the rest, then take one cable back for cash.
  navigator->push(route::salesInvoices);
  auto* invoices = waitFor<DesktopInvoicesPage>();
  ASSERT_TRUE(invoices);
  QCoreApplication::processEvents();
  ASSERT_EQ(invoices->rows().rowCount(), 1);
  EXPECT_EQ(invoices->rows().owedAt(0), 3'000);
  clickRowAction(*invoices, u"Collect payment"_s);
  ui::DialogFrame* collect = shownDialog(u"collectInvoice"_s);
  ASSERT_NE(collect, nullptr);
  QTest::mouseClick(collect->confirmButton(), Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] { return !invoices->rows().owedAt(0).has_value(); }));

  clickRowAction(*invoices, u"Return accessories"_s);
  ui::DialogFrame* back = shownDialog(u"returnItems"_s);
  ASSERT_NE(back, nullptr);
  type(byLabel(back, u"QTY"_s), u"1"_s);
  // The cable's price on the bill, after its share of the discount (500 of 41,300 before the 300 off); nothing is
  // owed any more, so all of it goes back.
  EXPECT_EQ(byLabel(back, u"REFUND TO THE CUSTOMER (PKR)"_s)->text(), u"496"_s);
  QTest::mouseClick(back->confirmButton(), Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] { return !back->isVisible(); }));

  // The invoice, the stock, the cash book and the ledger tell one story.
  const InvoiceBook& book = ShopBooks::get().invoices();
  EXPECT_EQ(InvoiceBook::returnedValue(*invoice, book.returns()), 496);
  EXPECT_FALSE(book.dueAll(shopId()).contains(invoice->clientId));
  // The phone bought is sold to Bilal; the one taken in trade is in stock.
  const auto phones = dovra().box(boxes::phones).records();
  ASSERT_EQ(phones.size(), 2U);
  for (const Shared<PhoneRecord>& phone : phones) {
    if (phone->imei == u"356938035643809"_s) {
      EXPECT_TRUE(phone->sellDate.has_value());
      EXPECT_EQ(phone->buyerName, u"Bilal"_s);
    } else {
      EXPECT_EQ(phone->brand + u' ' + phone->model, u"Nokia 105"_s);
      EXPECT_FALSE(phone->sellDate.has_value());
    }
  }
  StockBook& stock = ShopBooks::get().stock();
  for (const Shared<Product>& product : dovra().box(boxes::products).records()) {
    EXPECT_EQ(stock.stockOf(product->clientId), product->name == u"Cable"_s ? 10 : 9) << product->name.toStdString();
  }
  // The cash book holds the collection, a receipt from the customer towards the invoice.
  std::vector<Voucher> receipts;
  for (const Voucher& voucher : dovra().box(boxes::vouchers).values()) {
    if (InvoiceBook::isCollection(voucher) && voucher.shopId == shopId()) receipts.push_back(voucher);
  }
  ASSERT_EQ(receipts.size(), 1U);
  EXPECT_EQ(receipts.front().amount, 3'000);
  EXPECT_EQ(receipts.front().partyName, u"Bilal"_s);
  EXPECT_EQ(receipts.front().description, u"Payment towards "_s + invoice->number);
  EXPECT_EQ(book.collectedOn(*invoice).size(), 1U);
  LedgerDirectoryNotifier ledgers(dovra(), Services::find<AuthService>().shopId());
  const LedgerPerson* bilal = ledgers.directory()->customer(u"0300-1234567"_s);
  ASSERT_NE(bilal, nullptr);
  EXPECT_EQ(bilal->outstanding(), 0);

  // The running program posted the rest by itself, once the records had been quiet for a moment: the phone bought,
  // the sale's two payments and the cable's refund, each once (the trade-in moved no money); a pass now finds
  // nothing left to do.
  ASSERT_TRUE(waitUntil([&] { return postings().size() == 5U; }, 5000)) << testing::PrintToString(postings());
  EXPECT_EQ(cashBook->runNow(), CashBookResult{});
  EXPECT_EQ(postings(),
            (std::vector<std::string>{"accrefund Cash Drawer -496", "collection Bank 3000", "invoice Bank 5000",
                                      "invoice Cash Drawer 30000", "purchase Cash Drawer -30000"}));
  Rupees cash = 0;
  Rupees bank = 0;
  const AccountingState& books = ShopBooks::get().accounting().state();
  for (const Shared<Account>& account : books.accounts()) {
    (account->type == account_type::cash ? cash : bank) += books.balanceOf(*account);
  }
  EXPECT_EQ(cash, -30'000 + 30'000 - 496);
  EXPECT_EQ(bank, 5'000 + 3'000);
}

/// The till and the invoices page over the test shop, each in a window of its own, for the roads beside the main one.
class TillAndInvoices : public testing::Test {
protected:
  void openTill() {
    till = std::make_unique<DesktopPosPage>(std::make_unique<PosController>(shop.services), shop.shop.dovra,
                                            shop.invoices, shop.shop.prompts,
                                            ui::PaymentAccountField::sourcesFor(accounts, u"shop1"_s, nullptr));
    till->resize(1400, 860);
    till->show();
    QCoreApplication::processEvents();
  }
  void openInvoices() {
    invoicesPage = std::make_unique<DesktopInvoicesPage>(
        shop.shop.dovra, shop.invoices, shop.shop.prompts,
        InvoiceWriters{.stock = shop.stock, .accounting = accounting, .refundAccounts = {}});
    invoicesPage->resize(1300, 840);
    invoicesPage->show();
    QCoreApplication::processEvents();
  }
  void scan(const QString& code) {
    till->scanField()->setFocus();
    QTest::keyClicks(till->scanField(), code);
    QTest::keyClick(till->scanField(), Qt::Key_Return);
  }
  /// Pays and closes the sale-complete dialog once it has opened.
  void pay() {
    bool closed = false;
    MainRoad::whenDialogOpens([&closed](QDialog& complete) {
      complete.accept();
      closed = true;
    });
    QTest::mouseClick(till->payButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&closed] { return closed; })) << "the sale-complete dialog opened";
  }

  test::TillShop shop;
  PaymentAccounts accounts{shop.shop.dovra};
  AccountingNotifier accounting{shop.shop.dovra, test::sessionOf(shop.shop).shopId(), shop.shop.prompts, shop.sync,
                                shop.invoices};
  std::unique_ptr<DesktopPosPage> till;
  std::unique_ptr<DesktopInvoicesPage> invoicesPage;
};

TEST_F(TillAndInvoices, AQistSaleOfTwoItemsKeepsItsPlanAndTheInvoicesPageShowsIt) {
  shop.phone({.imei = u"356938035643809"_s, .retail = 30'000});
  shop.product(u"Cable"_s, 1'000, 10, 0, u"CAB-1"_s);
  openTill();
  scan(u"3809"_s);
  scan(u"CAB-1"_s);
  MainRoad::type(MainRoad::byPlaceholder(till.get(), u"Buyer name (optional)"_s), u"Sana"_s);
  MainRoad::type(MainRoad::byPlaceholder(till.get(), u"Phone"_s), u"0311-7654321"_s);
  MainRoad::press(till.get(), u"Qist"_s);
  auto* qist = test::widgetsOf<ui::QistBlock>(till.get()).front();
  MainRoad::type(qist->downPayment(), u"7000"_s);
  MainRoad::type(qist->installments(), u"3"_s);
  pay();
  ASSERT_EQ(shop.shop.box(boxes::invoices).length(), 1);
  const Shared<Invoice> invoice = shop.shop.box(boxes::invoices).records().front();
  const auto plan = InvoicePlans::forInvoice(shop.shop.dovra, invoice->clientId);
  ASSERT_NE(plan, nullptr);
  EXPECT_EQ(plan->financed, 24'000);
  EXPECT_EQ(plan->perMonth, 8'000);

  openInvoices();
  ASSERT_EQ(invoicesPage->rows().rowCount(), 1);
  EXPECT_EQ(invoicesPage->rows().owedAt(0), 24'000);
  const QModelIndex customer = invoicesPage->rows().index(0, InvoiceRows::customer);
  EXPECT_TRUE(
      invoicesPage->rows().data(customer, ui::TableRole::secondLine).toString().startsWith(u"Qist plan · next"_s));
  MainRoad::clickRowAction(*invoicesPage, u"Qist plan"_s);
  ui::DialogFrame* shown = MainRoad::shownDialog(u"invoicePlan"_s);
  ASSERT_NE(shown, nullptr);
  // The plan hands over to collecting what is owed on the invoice.
  QTest::mouseClick(shown->confirmButton(), Qt::LeftButton);
  QCoreApplication::processEvents();
  EXPECT_NE(MainRoad::shownDialog(u"collectInvoice"_s), nullptr);
  MainRoad::shownDialog(u"collectInvoice"_s)->reject();
}

TEST_F(TillAndInvoices, AHeldBillComesBackWhole) {
  shop.phone({.imei = u"356938035643809"_s, .retail = 30'000});
  shop.product(u"Cable"_s, 500, 10, 0, u"CAB-1"_s);
  openTill();
  scan(u"3809"_s);
  scan(u"CAB-1"_s);
  MainRoad::type(MainRoad::byPlaceholder(till.get(), u"Buyer name (optional)"_s), u"Ali"_s);
  MainRoad::press(till.get(), u"Hold"_s);
  EXPECT_TRUE(till->till().bill().isEmpty());
  ASSERT_EQ(till->till().holds().size(), 1U);

  auto* menuTimer = new QTimer(till.get());
  QObject::connect(menuTimer, &QTimer::timeout, menuTimer, [menuTimer] {
    if (auto* menu = dynamic_cast<QMenu*>(QApplication::activePopupWidget())) {
      menuTimer->stop();
      menu->actions().front()->trigger();
      menu->close();
    }
  });
  menuTimer->start(20);
  QAbstractButton* holds = nullptr;
  for (auto* button : till->findChildren<QAbstractButton*>()) {
    if (button->toolTip() == u"Held sales"_s) holds = button;
  }
  ASSERT_NE(holds, nullptr);
  QTest::mouseClick(holds, Qt::LeftButton);
  QCoreApplication::processEvents();
  EXPECT_EQ(till->till().bill().cart.size(), 1U);
  EXPECT_EQ(till->till().bill().accessories.size(), 1U);
  EXPECT_EQ(till->till().bill().buyerName, u"Ali"_s);
  EXPECT_TRUE(till->till().holds().empty());
  pay();
  EXPECT_EQ(shop.shop.box(boxes::invoices).length(), 1);
}

TEST_F(TillAndInvoices, TodaysInvoiceIsCancelledWithTheOwnersApprovalAndItsGoodsComeBack) {
  const auto phone = shop.phone({.imei = u"356938035643809"_s, .retail = 30'000});
  shop.product(u"Cable"_s, 500, 10, 0, u"CAB-1"_s);
  openTill();
  scan(u"3809"_s);
  scan(u"CAB-1"_s);
  pay();
  ASSERT_EQ(shop.shop.box(boxes::invoices).length(), 1);

  openInvoices();
  // The owner says no first: nothing happens.
  shop.shop.prompts.approvalAnswers = {false, true};
  MainRoad::clickRowAction(*invoicesPage, u"Cancel this invoice"_s);
  QCoreApplication::processEvents();
  EXPECT_FALSE(shop.shop.box(boxes::invoices).records().front()->isCancelled);
  EXPECT_TRUE(shop.shop.prompts.confirmations.empty());

  MainRoad::clickRowAction(*invoicesPage, u"Cancel this invoice"_s);
  QCoreApplication::processEvents();
  ASSERT_EQ(shop.shop.prompts.approvalsAsked.size(), 2U);
  EXPECT_EQ(shop.shop.prompts.approvalsAsked.back(), u"Cancel invoice INV-2026-0001."_s);
  ASSERT_EQ(shop.shop.prompts.confirmations.size(), 1U);
  EXPECT_EQ(shop.shop.prompts.confirmations.front().title, u"Cancel INV-2026-0001?"_s);
  EXPECT_TRUE(shop.shop.box(boxes::invoices).records().front()->isCancelled);
  EXPECT_EQ(shop.shop.prompts.toasts.back().title, u"Invoice cancelled"_s);
  EXPECT_FALSE(shop.shop.box(boxes::phones).get(phone->clientId)->sellDate) << "the phone is back in stock";
  EXPECT_EQ(invoicesPage->rows().rowCount(), 0) << "a cancelled invoice leaves the page";
}

// Outside the shell the page shows a card per bill under status chips, and its other filters in a sheet.
TEST_F(TillAndInvoices, OnItsOwnTheInvoicesPageShowsCardsThatFilterByStatusAndDays) {
  shop.phone({.imei = u"356938035643809"_s, .retail = 30'000});
  shop.product(u"Cable"_s, 1'000, 10, 0, u"CAB-1"_s);
  openTill();
  scan(u"3809"_s);
  MainRoad::type(MainRoad::byPlaceholder(till.get(), u"Buyer name (optional)"_s), u"Sana"_s);
  MainRoad::type(MainRoad::byPlaceholder(till.get(), u"Phone"_s), u"0311-7654321"_s);
  till->till().setSplit(true);
  till->till().setTenderAmount(0, u"10000"_s);
  pay();
  scan(u"CAB-1"_s);
  pay();
  ASSERT_EQ(shop.shop.box(boxes::invoices).length(), 2);

  openInvoices();
  InvoicesCompactView* compact = invoicesPage->compact();
  ASSERT_TRUE(compact->isVisible());
  EXPECT_FALSE(invoicesPage->view()->isVisible());
  QStringList chips;
  for (auto* button : compact->findChildren<QAbstractButton*>())
    if (button->isVisible()) chips << button->text();
  EXPECT_TRUE(chips.contains(u"All (2)"_s) && chips.contains(u"Owed (1)"_s) && chips.contains(u"Paid (1)"_s))
      << chips.join(u", "_s).toStdString();

  MainRoad::press(compact, u"Owed (1)"_s);
  QCoreApplication::processEvents();
  ASSERT_EQ(invoicesPage->rows().rowCount(), 1);
  EXPECT_EQ(compact->activeFilters(), 1);
  const ui::InvoiceCard card = compact->cardAt(0);
  EXPECT_EQ(card.customer, u"Sana · 0311-7654321"_s);
  EXPECT_TRUE(card.status.startsWith(u"Owed"_s)) << card.status.toStdString();
  EXPECT_TRUE(card.canSendOnWhatsApp);
  // The card's wide button collects what the bill still owes.
  ui::CardGrid* cards = compact->cards();
  const QRectF face = cards->faceRect(0);
  const QRectF collect = ui::invoiceCardPartRect(card, face.size(), ui::InvoiceCardPart::collect, false);
  ASSERT_FALSE(collect.isEmpty());
  QTest::mouseClick(cards, Qt::LeftButton, {}, (collect.center() + face.topLeft()).toPoint());
  ui::DialogFrame* collecting = MainRoad::shownDialog(u"collectInvoice"_s);
  ASSERT_NE(collecting, nullptr);
  collecting->reject();
  // The menu key reaches every action of the card.
  QStringList offered;
  auto* menuTimer = new QTimer(invoicesPage.get());
  QObject::connect(menuTimer, &QTimer::timeout, menuTimer, [menuTimer, &offered] {
    if (auto* menu = dynamic_cast<QMenu*>(QApplication::activePopupWidget())) {
      menuTimer->stop();
      for (const QAction* action : menu->actions()) offered << action->text();
      menu->close();
    }
  });
  menuTimer->start(20);
  QContextMenuEvent byKey(QContextMenuEvent::Keyboard, QPoint(), QPoint());
  QCoreApplication::sendEvent(cards, &byKey);
  EXPECT_EQ(offered,
            (QStringList{u"Collect payment"_s, u"View / download invoice"_s, u"Receipt for a roll printer (80 mm)"_s,
                         u"Send on WhatsApp"_s, u"Cancel invoice"_s}));

  // The sheet narrows to this week and clears what it set, but not the order.
  compact->openFilters();
  QCoreApplication::processEvents();
  auto* sheet = qobject_cast<QDialog*>(QApplication::activeModalWidget());
  ASSERT_NE(sheet, nullptr);
  MainRoad::press(sheet, u"This week"_s);
  QCoreApplication::processEvents();
  EXPECT_TRUE(invoicesPage->filter().from.has_value());
  EXPECT_EQ(compact->activeFilters(), 2);
  MainRoad::press(sheet, u"Clear all"_s);
  QCoreApplication::processEvents();
  EXPECT_FALSE(invoicesPage->filter().from.has_value());
  EXPECT_FALSE(invoicesPage->filter().owedOnly);
  EXPECT_EQ(invoicesPage->rows().rowCount(), 2);
  sheet->accept();
}

}  // namespace
}  // namespace kelvaro
