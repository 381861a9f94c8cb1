#include "desktop/sales/till_page.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>
#include <algorithm>

#include <gtest/gtest.h>

#include "desktop/sales/till_catalogue.h"
#include "l10n/app_localizer.h"
#include "modules/khata/till_shop.h"
#include "support/faulty_file_system.h"
#include "support/widget_search.h"
#include "ui/fields/guarantor_fields.h"
#include "ui/kit/button.h"
#include "ui/kit/card_grid.h"
#include "ui/kit/layout.h"
#include "ui/kit/shell_scope.h"
#include "ui/theme/theme.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;

/// The till page over the test shop, shown in a window of its own.
class TillPage : public testing::Test {
protected:
  explicit TillPage(FileSystem& files = FileSystem::system()) : shop(files) {}

  /// In a window of its own, or inside `shell` as the program's shell holds it.
  void open(QWidget* shell = nullptr) {
    page = std::make_unique<DesktopPosPage>(std::make_unique<PosController>(shop.services), shop.shop.dovra,
                                            shop.invoices, shop.shop.prompts,
                                            ui::PaymentAccountField::sourcesFor(accounts, u"shop1"_s, nullptr), shell);
    if (shell) return;
    page->resize(1400, 860);
    page->show();
    QApplication::setActiveWindow(page.get());
    QCoreApplication::processEvents();
  }
  /// Inside `shell`, below the width at which the bill stands beside the stock.
  void openNarrow(QWidget& shell) {
    shell.resize(780, 600);
    open(&shell);
    page->setGeometry(0, 0, 780, 600);
    shell.show();
    QApplication::setActiveWindow(&shell);
  }
  void scan(const QString& code) {
    page->scanField()->setFocus();
    QTest::keyClicks(page->scanField(), code);
    QTest::keyClick(page->scanField(), Qt::Key_Return);
  }
  /// Every modal dialog that opens is closed as soon as it shows; its texts are kept, one entry per dialog.
  void closeDialogs() {
    auto* timer = new QTimer(page.get());
    QObject::connect(timer, &QTimer::timeout, [this] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      // The bill's own sheet is the page, not a question to answer.
      if (!dialog || dialog->objectName() == u"tillBillSheet"_s) return;
      QStringList texts;
      for (auto* label : dialog->findChildren<QLabel*>()) texts << label->text();
      dialogs << texts.join(u'|');
      dialog->accept();
    });
    timer->start(10);
  }
  /// Whether the dialog of a finished sale has been shown, and answered by `closeDialogs`.
  bool saleShown() const { return dialogs.join(u'\n').contains(u"Sale completed"_s); }
  QLineEdit* priceOf(const QString& holding) const {
    for (auto* edit : page->findChildren<QLineEdit*>())
      if (edit != page->scanField() && edit->text() == holding && edit->isVisible()) return edit;
    return nullptr;
  }

  test::TillShop shop;
  PaymentAccounts accounts{shop.shop.dovra};
  std::unique_ptr<DesktopPosPage> page;
  QStringList dialogs;
};

TEST_F(TillPage, ScansPutPhonesAndAccessoriesOnTheBillAndKeepTheFocusInTheScanField) {
  shop.phone({.imei = u"356938035643809"_s, .retail = 30'000});
  shop.product(u"Cable"_s, 500, 10, 0, u"CAB-1"_s);
  open();

  scan(u"3809"_s);
  EXPECT_EQ(page->till().bill().cart.size(), 1U);
  EXPECT_TRUE(page->scanField()->text().isEmpty());
  scan(u"cab-1"_s);
  scan(u"CAB-1"_s);
  ASSERT_EQ(page->till().bill().accessories.size(), 1U);
  EXPECT_EQ(page->till().bill().accessories.front().qty(), 2);
  EXPECT_TRUE(page->scanField()->hasFocus());

  // A code that names nothing stays in the field as a search.
  scan(u"nothing"_s);
  EXPECT_EQ(page->scanField()->text(), u"nothing"_s);
  EXPECT_EQ(page->till().searchQuery(), u"nothing"_s);
}

TEST_F(TillPage, EachPhoneLineKeepsItsOwnPriceAndTheOneBeingTypedIsNotOverwritten) {
  const auto first = shop.phone({.imei = u"111111111111111"_s, .retail = 30'000});
  const auto second = shop.phone({.imei = u"222222222222222"_s, .retail = 45'000});
  open();
  page->till().toggleCart(*first);
  page->till().toggleCart(*second);
  QCoreApplication::processEvents();

  QLineEdit* typing = priceOf(u"45000"_s);
  ASSERT_NE(typing, nullptr);
  typing->setFocus();
  typing->selectAll();
  QTest::keyClicks(typing, u"44,5"_s);
  // A change of the bill elsewhere leaves the input being typed in as it is.
  page->till().setText(PosInput::discountValue, u"100"_s);
  EXPECT_EQ(typing->text(), u"445"_s) << "the input shows the price it bills";
  EXPECT_EQ(page->till().bill().cart.back().price(), 445);

  // Taking the first phone off leaves the second phone's input showing the second phone's price.
  page->scanField()->setFocus();
  page->till().removeFromCart(first->clientId);
  QCoreApplication::processEvents();
  EXPECT_EQ(priceOf(u"30000"_s), nullptr);
  EXPECT_EQ(priceOf(u"445"_s), typing);
}

TEST_F(TillPage, PayNowRecordsOneSaleForADoublePressAndShowsIt) {
  const auto phone = shop.phone({.imei = u"356938035643809"_s, .retail = 30'000});
  open();
  page->till().toggleCart(*phone);
  page->till().setText(PosInput::buyerName, u"Ali"_s);
  closeDialogs();

  ui::PushButton* pay = page->payButton();
  EXPECT_TRUE(pay->text().endsWith(u"PKR 30,000"_s));
  QTest::mouseClick(pay, Qt::LeftButton);
  QTest::mouseClick(pay, Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([this] { return !dialogs.isEmpty(); }));
  QCoreApplication::processEvents();

  EXPECT_EQ(shop.shop.box(boxes::invoices).length(), 1);
  ASSERT_EQ(dialogs.size(), 1);
  EXPECT_TRUE(dialogs.front().contains(u"Sale completed"_s));
  EXPECT_TRUE(dialogs.front().contains(u"Ali"_s));
  EXPECT_TRUE(page->till().bill().isEmpty());
  EXPECT_FALSE(pay->isEnabled());
  EXPECT_EQ(page->focusWidget(), page->scanField());
}

// The dialog opens on the turn after the sale's: it still comes up by itself, takes the keyboard, and Enter on it
// goes back to the scan for the next sale.
TEST_F(TillPage, TheFinishedSaleTakesTheKeyboardAndEnterGoesOnToTheNextSale) {
  const auto phone = shop.phone({.imei = u"356938035643809"_s, .retail = 30'000});
  open();
  page->till().toggleCart(*phone);
  QCoreApplication::processEvents();

  QString shown;
  bool keyboardOnIt = false;
  bool closedByEnter = false;
  int looks = 0;
  QTimer watching;
  QObject::connect(&watching, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dialog || !dialog->isVisible() || !shown.isEmpty()) return;
    // The window system hands the focus over once the dialog is active; a second is more than enough.
    keyboardOnIt = dialog->isAncestorOf(QApplication::focusWidget());
    if (!keyboardOnIt && ++looks < 100) return;
    shown = dialog->objectName();
    QTest::keyClick(keyboardOnIt ? QApplication::focusWidget() : dialog, Qt::Key_Return);
    closedByEnter = !dialog->isVisible();
    if (!closedByEnter) dialog->reject();
  });
  watching.start(10);
  page->scanField()->setFocus();
  QTest::keyClick(page->scanField(), Qt::Key_F9);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !shown.isEmpty(); })) << "the sale-complete dialog opened";
  QCoreApplication::processEvents();

  EXPECT_EQ(shop.shop.box(boxes::invoices).length(), 1);
  EXPECT_EQ(shown, u"saleComplete"_s);
  EXPECT_TRUE(closedByEnter);
  EXPECT_TRUE(keyboardOnIt);
  EXPECT_EQ(page->focusWidget(), page->scanField());
}

TEST_F(TillPage, TheSaleChipsNameTheWarrantyAndWhoSells) {
  open();
  const auto shownButtons = [this] {
    QCoreApplication::processEvents();
    QStringList texts;
    for (auto* button : page->findChildren<QAbstractButton*>())
      if (button->isVisible()) texts << button->text();
    return texts;
  };
  EXPECT_TRUE(shownButtons().contains(u"Warranty"_s));
  EXPECT_TRUE(shownButtons().contains(u"Sold by: owner Khan"_s));
  const std::vector<std::pair<qint64, QString>> labels = {
      {7, u"7 days"_s}, {30, u"1 month"_s}, {90, u"3 months"_s}, {365, u"1 year"_s}};
  for (const auto& [days, reads] : labels) {
    page->till().setWarrantyDays(days);
    EXPECT_TRUE(shownButtons().contains(reads)) << reads.toStdString();
  }
}

TEST_F(TillPage, TheBillCountsItsPiecesAndWritesItsFiguresInFull) {
  const auto phone = shop.phone({.imei = u"356938035643809"_s, .retail = 30'000});
  const auto cable = shop.product(u"Cable"_s, 500);
  open();
  page->till().toggleCart(*phone);
  for (int n = 0; n < 3; ++n) page->till().addAccessory(*cable);
  page->till().setDiscountType(u"percentage"_s);
  page->till().setText(PosInput::discountValue, u"10"_s);
  QCoreApplication::processEvents();

  EXPECT_EQ(ui::figureOn(*page, u"Sub total"_s), u"PKR 31,500"_s);
  EXPECT_EQ(ui::figureOn(*page, u"Discount"_s), u"− PKR 3,150"_s);
  EXPECT_EQ(ui::figureOn(*page, u"Total"_s), u"PKR 28,350"_s);
  QStringList shown;
  for (auto* label : page->findChildren<QLabel*>()) shown << label->text();
  for (auto* button : page->findChildren<QAbstractButton*>()) shown << button->text();
  const QString all = shown.join(u'|');
  EXPECT_TRUE(all.contains(u"4 items on the bill"_s)) << all.toStdString();
  EXPECT_TRUE(all.contains(u"Discount 10%"_s)) << all.toStdString();
  EXPECT_TRUE(all.contains(u"= PKR 1,500"_s)) << all.toStdString();
}

TEST_F(TillPage, TheFiguresFollowTheBillInTheirPlacesAndLoseTheRowsItNoLongerHas) {
  const auto phone = shop.phone({.imei = u"356938035643809"_s, .retail = 30'000});
  open();
  page->till().toggleCart(*phone);
  page->till().setDiscountType(discount_type::fixed);
  page->till().setText(PosInput::discountValue, u"1000"_s);
  QCoreApplication::processEvents();
  const auto shownTexts = [this] {
    QStringList texts;
    for (auto* label : page->findChildren<QLabel*>())
      if (label->isVisibleTo(page.get())) texts << label->text();
    return texts;
  };

  page->till().setPhonePrice(phone->clientId, u"35000"_s);
  QCoreApplication::processEvents();
  EXPECT_EQ(ui::figureOn(*page, u"Sub total"_s), u"PKR 35,000"_s);
  EXPECT_EQ(ui::figureOn(*page, u"Total"_s), u"PKR 34,000"_s);
  EXPECT_TRUE(shownTexts().contains(u"PKR 34,000"_s));
  EXPECT_FALSE(shownTexts().contains(u"PKR 29,000"_s));

  page->till().setText(PosInput::discountValue, {});
  QCoreApplication::processEvents();
  EXPECT_EQ(ui::figureOn(*page, u"Discount"_s), QString());
  EXPECT_EQ(ui::figureOn(*page, u"Total"_s), u"PKR 35,000"_s);
  EXPECT_FALSE(shownTexts().contains(u"PKR 34,000"_s));
}

// Made before the shop that writes through it.
struct FailingDisk {
  test::FaultyFileSystem disk;
};

TEST_F(TillPage, SellingBelowCostWaitsForTheOwnerAndARefusalRecordsNothing) {
  const auto phone = shop.phone({.imei = u"356938035643809"_s, .buyPrice = 20'000, .retail = 18'000});
  open();
  page->till().toggleCart(*phone);
  closeDialogs();

  shop.shop.prompts.approvalAnswers.push_back(false);
  QTest::mouseClick(page->payButton(), Qt::LeftButton);
  QCoreApplication::processEvents();
  ASSERT_EQ(shop.shop.prompts.approvalsAsked.size(), 1U);
  EXPECT_TRUE(shop.shop.prompts.approvalsAsked.front().contains(u"Samsung A15"_s));
  EXPECT_EQ(shop.shop.box(boxes::invoices).length(), 0);
  EXPECT_TRUE(page->payButton()->isEnabled());

  shop.shop.prompts.approvalAnswers.push_back(true);
  QTest::mouseClick(page->payButton(), Qt::LeftButton);
  QCoreApplication::processEvents();
  EXPECT_EQ(shop.shop.box(boxes::invoices).length(), 1);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !page->payButton()->isLoading(); })) << "the sale reaches the disk";
  EXPECT_TRUE(QTest::qWaitFor([&] { return saleShown(); })) << "the sale is shown as done";
}

// The change is counted out by what the page says, so it is written in full whatever the amount format.
TEST_F(TillPage, SplitPaymentShowsTheChangeDueInFull) {
  const auto phone = shop.phone({.imei = u"356938035643809"_s, .retail = 30'000});
  open();
  page->till().toggleCart(*phone);
  page->till().setSplit(true);
  page->till().setTenderAmount(0, u"31250"_s);
  QCoreApplication::processEvents();
  QStringList shown;
  for (auto* label : page->findChildren<QLabel*>())
    if (label->isVisible()) shown << label->text();
  EXPECT_TRUE(shown.join(u'|').contains(u"1,250"_s)) << shown.join(u'|').toStdString();
}

// The bill scrolls as one: at the sizes the shell leaves the till at 1366 x 768 and at 1024 x 640, four lines and
// three stand whole in sight above the buttons, and what is typed into the bill moves nothing the pointer may be on.
TEST_F(TillPage, TheBillScrollsAsOneShowsItsLinesAndHoldsStillWhileTyping) {
  std::vector<Shared<PhoneRecord>> phones;
  for (const auto* imei : {"111111111111111", "222222222222222", "333333333333333", "444444444444444"})
    phones.push_back(shop.phone({.imei = QString::fromLatin1(imei), .retail = 30'000}));
  const auto cable = shop.product(u"Cable"_s, 500, 10, 0, u"CAB-1"_s);
  // In the shell, which names the page in its own bar.
  QWidget shell;
  ui::DesktopShellScope::mark(shell);
  open(&shell);
  shell.show();
  QApplication::setActiveWindow(&shell);
  for (const auto& phone : phones) page->till().toggleCart(*phone);
  page->till().addAccessory(*cable);
  auto* lines = page->findChild<QScrollArea*>(u"tillBillLines"_s);
  ASSERT_NE(lines, nullptr);
  const auto wholeInSight = [&] {
    int shown = 0;
    for (QLineEdit* price : page->findChildren<QLineEdit*>()) {
      if (!price->isVisible() || price->placeholderText() != u"Set price"_s) continue;
      const QRect at(price->parentWidget()->mapTo(lines->viewport(), QPoint()), price->parentWidget()->size());
      shown += lines->viewport()->rect().contains(at) ? 1 : 0;
    }
    return shown;
  };
  for (const auto& [size, least] : std::vector<std::pair<QSize, int>>{{{1110, 712}, 4}, {{960, 584}, 3}}) {
    shell.resize(size);
    page->setGeometry(QRect(QPoint(), size));
    QTest::qWait(30);
    EXPECT_GE(wholeInSight(), least) << size.width();
    std::vector<QAbstractScrollArea*> scrolls;
    for (auto* scroll : page->billCard()->findChildren<QAbstractScrollArea*>())
      if (scroll->isVisible()) scrolls.push_back(scroll);
    EXPECT_EQ(scrolls, std::vector<QAbstractScrollArea*>{lines}) << "one scroll in the bill";
  }

  // Typing the cash, then a price, leaves every button and input where it stood.
  QLineEdit* cash = nullptr;
  for (QLineEdit* edit : page->findChildren<QLineEdit*>())
    if (edit->isVisible() && edit->placeholderText().startsWith(u"PKR"_s)) cash = edit;
  ASSERT_NE(cash, nullptr);
  lines->ensureWidgetVisible(cash);
  QTest::qWait(30);
  const auto places = [&] {
    std::vector<QPoint> found;
    for (auto* widget : page->billCard()->findChildren<QWidget*>())
      if (widget->isVisible() && widget->focusPolicy() != Qt::NoFocus)
        found.push_back(widget->mapTo(page.get(), QPoint()));
    return found;
  };
  // What stood before stands where it stood; a clear button may come beside them.
  const auto order = [](QPoint a, QPoint b) { return std::pair(a.y(), a.x()) < std::pair(b.y(), b.x()); };
  const auto stillStands = [&](std::vector<QPoint> stood) {
    std::vector<QPoint> now = places();
    std::ranges::sort(stood, order);
    std::ranges::sort(now, order);
    return std::ranges::includes(now, stood, order);
  };
  const std::vector<QPoint> before = places();
  cash->setFocus();
  QTest::keyClicks(cash, u"150000"_s);
  QTest::qWait(30);
  EXPECT_TRUE(stillStands(before));
  QLineEdit* price = priceOf(u"30000"_s);
  ASSERT_NE(price, nullptr);
  price->setFocus();
  price->selectAll();
  QTest::keyClicks(price, u"2"_s);
  QTest::qWait(30);
  EXPECT_EQ(priceOf(u"2"_s), price) << "below cost now";
  // The cash's field is made anew for the new amount, in the same place.
  EXPECT_TRUE(stillStands(before));
  page.reset();
}

// The qist panel's guarantor box reads whole beside the bill, at the sizes the shell leaves the till at 1366 x 768
// and at 1024 x 640, in every language.
TEST_F(TillPage, TheGuarantorBoxCutsNoText) {
  const auto phone = shop.phone({.imei = u"356938035643809"_s, .retail = 30'000});
  struct BackToEnglish {
    ~BackToEnglish() { AppLocalizer::setLanguage(Language::english); }
  } const backToEnglish;
  for (const Language language : {Language::english, Language::romanUrdu, Language::urdu}) {
    AppLocalizer::setLanguage(language);
    QWidget shell;
    ui::DesktopShellScope::mark(shell);
    open(&shell);
    shell.show();
    page->till().toggleCart(*phone);
    page->till().setText(PosInput::buyerPhone, u"03001234567"_s);
    page->till().setInstallment(true);
    for (const QSize size : {QSize(1110, 712), QSize(960, 584)}) {
      SCOPED_TRACE(AppLocalizer::codeFor(language).toStdString() + ' ' + std::to_string(size.width()));
      shell.resize(size);
      page->setGeometry(QRect(QPoint(), size));
      QTest::qWait(30);
      const auto boxes = test::widgetsOf<ui::GuarantorFields>(page.get());
      ASSERT_EQ(boxes.size(), 1u);
      ASSERT_TRUE(boxes.front()->isVisible());
      EXPECT_EQ(test::cutLabels(boxes.front()), QStringList{});
    }
    page.reset();
  }
}

// The buyer's name and phone share the top bar 3 to 2.
TEST_F(TillPage, TheTopBarSharesItsRoom) {
  const auto phone = shop.phone({.imei = u"356938035643809"_s, .retail = 30'000});
  open();
  page->till().toggleCart(*phone);
  page->show();
  // Name and phone stand 3 to 2, whatever each would ask for.
  const auto field = [&](const QString& hint) -> QLineEdit* {
    for (auto* edit : page->findChildren<QLineEdit*>())
      if (edit->isVisible() && edit->placeholderText() == hint) return edit;
    return nullptr;
  };
  QWidget* name = field(u"Buyer name (optional)"_s);
  QWidget* number = field(u"Phone"_s);
  ASSERT_TRUE(name && number);
  // Up to the two parts of the one bar.
  while (name->parentWidget() && !name->parentWidget()->isAncestorOf(number)) name = name->parentWidget();
  while (number->parentWidget() != name->parentWidget()) number = number->parentWidget();
  EXPECT_NEAR(double(name->width()) / number->width(), 1.5, 0.05) << name->width() << " " << number->width();
}

// In the narrowest bill beside the stock, the ways to pay share one line, and a split payment's account and amount
// stand side by side without running into each other.
TEST_F(TillPage, TheNarrowestBillKeepsItsPaymentChoicesOnOneLineAndItsFieldsApart) {
  const auto phone = shop.phone({.imei = u"356938035643809"_s, .retail = 30'000});
  open();
  page->till().toggleCart(*phone);
  page->setGeometry(0, 0, 1000, 768);
  QTest::qWait(30);
  ASSERT_EQ(page->billCard()->width(), 380);
  const auto placeOf = [&](const QString& label) {
    QAbstractButton* button = test::buttonOf(page.get(), label);
    return button ? QRect(button->mapTo(page.get(), QPoint()), button->size()) : QRect();
  };
  const QRect split = placeOf(u"Split"_s);
  const QRect tradeIn = placeOf(u"Trade-in"_s);
  const QRect qist = placeOf(u"Qist"_s);
  ASSERT_TRUE(split.isValid() && tradeIn.isValid() && qist.isValid());
  EXPECT_EQ(tradeIn.top(), split.top());
  EXPECT_EQ(qist.top(), split.top());

  page->till().setSplit(true);
  QTest::qWait(30);
  QLineEdit* amount = nullptr;
  for (QLineEdit* edit : page->findChildren<QLineEdit*>())
    if (edit->isVisible() && edit->placeholderText() == u"Amount"_s) amount = edit;
  ASSERT_NE(amount, nullptr);
  // The amount's field box, and the account's drop-down beside it in the same row.
  QWidget* amountBox = amount->parentWidget();
  QWidget* row = amountBox->parentWidget();
  QWidget* account = nullptr;
  for (QObject* child : row->children())
    if (auto* widget = qobject_cast<QWidget*>(child); widget && widget != amountBox && widget->isVisible()) {
      if (!account || widget->x() < account->x()) account = widget;
    }
  ASSERT_NE(account, nullptr);
  for (QWidget* inner : account->findChildren<QWidget*>())
    if (inner->isVisible()) EXPECT_LE(inner->mapTo(row, QPoint(inner->width(), 0)).x(), amountBox->x());
}

// Below the wide layout the bill rises as a sheet over the stock, and a sale shuts it.
TEST_F(TillPage, ANarrowWindowOpensTheBillInASheetUntilTheSale) {
  const auto phone = shop.phone({.imei = u"356938035643809"_s, .retail = 30'000});
  QWidget shell;
  openNarrow(shell);
  QCoreApplication::processEvents();
  EXPECT_FALSE(page->payButton()->isVisible());
  page->till().toggleCart(*phone);
  QTest::mouseClick(test::buttonOf(page.get(), u"Open bill"_s), Qt::LeftButton);
  QCoreApplication::processEvents();
  auto* sheet = qobject_cast<QDialog*>(QApplication::activeModalWidget());
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->height(), 576) << "96 % of the window";
  // The footer gives way too, so that the phone on the bill stays in sight above it.
  EXPECT_GE(sheet->findChild<QWidget*>(u"tillBillLines"_s)->height(), 120);
  EXPECT_TRUE(page->payButton()->isVisible());
  EXPECT_EQ(page->payButton()->window(), sheet);
  EXPECT_TRUE(page->catalogue()->isVisible()) << "the stock stays under the sheet";

  // Dismissed, the sheet leaves the bill as it was.
  QTest::keyClick(sheet, Qt::Key_Escape);
  QCoreApplication::processEvents();
  EXPECT_EQ(page->till().bill().cart.size(), 1U);
  EXPECT_FALSE(page->payButton()->isVisible());
  EXPECT_EQ(page->payButton()->window(), &shell);

  QTest::mouseClick(test::buttonOf(page.get(), u"Open bill"_s), Qt::LeftButton);
  QCoreApplication::processEvents();
  closeDialogs();
  QTest::mouseClick(page->payButton(), Qt::LeftButton);
  // The sale reaches the disk on a thread aside; the sheet waits for it.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !page->till().isCheckingOut(); }));
  QCoreApplication::processEvents();
  EXPECT_EQ(shop.shop.box(boxes::invoices).length(), 1);
  EXPECT_FALSE(page->payButton()->isVisible());
  EXPECT_TRUE(QTest::qWaitFor([&] { return saleShown(); })) << "the sale is shown as done";
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_EQ(shell.focusWidget(), page->scanField());
  page.reset();
}

// The search leads by keys into what it found: Down takes the keyboard to the cards, on the other tab where only
// that one has matches, the card shows its focus ring, arrows choose and Enter adds the chosen one; Up goes back to
// the search, and Enter alone adds what a search found alone. A tab changed by keys keeps the keyboard in the stock.
TEST_F(TillPage, TheSearchLeadsIntoItsMatchesByKeys) {
  shop.phone({.imei = u"356938035643809"_s, .retail = 30'000});
  shop.product(u"Car charger"_s, 900);
  shop.product(u"USB charger"_s, 600);
  shop.product(u"Cable"_s, 500);
  open();
  TillCatalogue* catalogue = page->catalogue();
  const auto key = [](Qt::Key pressed) {
    QTest::keyClick(QApplication::focusWidget(), pressed);
    QCoreApplication::processEvents();
  };
  page->scanField()->setFocus();
  QTest::keyClicks(page->scanField(), u"charger"_s);
  ASSERT_EQ(catalogue->tab(), TillCatalogue::Tab::phones);
  ASSERT_NE(test::buttonOf(catalogue, u"2 accessories match →"_s), nullptr);
  key(Qt::Key_Return);
  EXPECT_TRUE(page->till().bill().isEmpty()) << "two matches: Enter chooses none";

  key(Qt::Key_Down);
  ui::CardGrid* products = catalogue->productGrid();
  EXPECT_EQ(catalogue->tab(), TillCatalogue::Tab::accessories);
  ASSERT_EQ(QApplication::focusWidget(), products);
  EXPECT_EQ(products->currentRow(), 0);
  // The kit's ring: dark on the card's white edge.
  const QRect card = products->cardRect(0);
  const QImage face = products->grab(card).toImage();
  int darkest = 255;
  for (int x = 0; x < 5; ++x) darkest = std::min(darkest, face.pixelColor(x, face.height() / 2).lightness());
  EXPECT_LT(darkest, 120);
  key(Qt::Key_Right);
  EXPECT_EQ(products->currentRow(), 1);
  key(Qt::Key_Return);
  ASSERT_EQ(page->till().bill().accessories.size(), 1U);
  EXPECT_EQ(page->till().bill().accessories.front().product->name, u"USB charger"_s);
  EXPECT_EQ(QApplication::focusWidget(), page->scanField());
  key(Qt::Key_Down);
  ASSERT_EQ(QApplication::focusWidget(), products);
  key(Qt::Key_Up);
  EXPECT_EQ(QApplication::focusWidget(), page->scanField());

  page->scanField()->selectAll();
  QTest::keyClicks(page->scanField(), u"cable"_s);
  key(Qt::Key_Return);
  EXPECT_EQ(page->till().bill().accessories.size(), 2U) << "one match alone: Enter adds it";
  EXPECT_TRUE(page->scanField()->text().isEmpty());
  QTest::keyClicks(page->scanField(), u"A15"_s);
  key(Qt::Key_Return);
  EXPECT_EQ(page->till().bill().cart.size(), 1U);

  // The tabs and the way across, pressed by keys.
  QTest::keyClicks(page->scanField(), u"charger"_s);
  catalogue->selectTab(TillCatalogue::Tab::phones);
  QCoreApplication::processEvents();
  QAbstractButton* across = test::buttonOf(catalogue, u"2 accessories match →"_s);
  ASSERT_NE(across, nullptr);
  across->setFocus();
  key(Qt::Key_Return);
  EXPECT_EQ(catalogue->tab(), TillCatalogue::Tab::accessories);
  EXPECT_EQ(QApplication::focusWidget(), products) << "the keyboard stays in the stock";
  QAbstractButton* phonesTab = test::buttonOf(catalogue, u"Phones"_s);
  ASSERT_NE(phonesTab, nullptr);
  phonesTab->setFocus();
  key(Qt::Key_Space);
  EXPECT_EQ(catalogue->tab(), TillCatalogue::Tab::phones);
  EXPECT_TRUE(catalogue->isAncestorOf(QApplication::focusWidget()));

  // Tab from the last of the bill comes to the cards before the long line of filter pills.
  page->scanField()->clear();
  page->till().setSearch({});
  QCoreApplication::processEvents();
  QTest::qWait(1);
  page->scanField()->setFocus();
  QStringList walked;
  for (int step = 0; step < 60 && QApplication::focusWidget() != catalogue->phoneGrid(); ++step) {
    key(Qt::Key_Tab);
    auto* button = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
    if (button) walked << button->text();
  }
  ASSERT_EQ(QApplication::focusWidget(), catalogue->phoneGrid()) << walked.join(u", "_s).toStdString();
  EXPECT_FALSE(walked.contains(u"ALL CONDITIONS"_s)) << walked.join(u", "_s).toStdString();
  page.reset();
}

// Space on Split goes on to the amount it opened; Space on Qist keeps the keyboard on the chip, so that a roll of
// the wheel over the page changes no account on the way; no drop-down takes the wheel without the focus.
TEST_F(TillPage, ThePaymentChipsKeepTheKeyboardWhereTheCashierIsGoing) {
  const auto phone = shop.phone({.imei = u"356938035643809"_s, .retail = 30'000});
  open();
  page->till().toggleCart(*phone);
  QTest::qWait(1);
  const auto press = [&](const QString& chip) {
    QAbstractButton* button = test::buttonOf(page.get(), chip);
    ASSERT_NE(button, nullptr) << chip.toStdString();
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Space);
    QCoreApplication::processEvents();
  };
  press(u"Split"_s);
  ASSERT_TRUE(page->till().bill().splitPayment);
  auto* amount = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  ASSERT_NE(amount, nullptr);
  EXPECT_EQ(amount->placeholderText(), u"Amount"_s);
  press(u"Split"_s);
  ASSERT_FALSE(page->till().bill().splitPayment);
  EXPECT_EQ(qobject_cast<QAbstractButton*>(QApplication::focusWidget()), test::buttonOf(page.get(), u"Split"_s));

  press(u"Qist"_s);
  ASSERT_TRUE(page->till().bill().isInstallment);
  auto* chip = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
  ASSERT_NE(chip, nullptr);
  EXPECT_EQ(chip->text(), u"Qist"_s);
  const QString account = page->till().bill().paymentMethod;
  for (auto* combo : page->findChildren<QComboBox*>()) {
    if (!combo->isVisible()) continue;
    QWheelEvent roll(QPointF(5, 5), combo->mapToGlobal(QPointF(5, 5)), {}, QPoint(0, -120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(combo, &roll);
  }
  EXPECT_EQ(page->till().bill().paymentMethod, account);
  page.reset();
}

// In a window of 1024 x 640 the bill's sheet opens without the list of people over it; the list opens as a name is
// typed, tells in whole when nobody matches, and a click on the phone beside it reaches the phone.
TEST_F(TillPage, TheBuyerListOpensWhenANameIsTypedAndLetsTheNextClickThrough) {
  QWidget shell;
  openNarrow(shell);
  QTest::mouseClick(test::buttonOf(page.get(), u"Open bill"_s), Qt::LeftButton);
  QCoreApplication::processEvents();
  auto* sheet = qobject_cast<QDialog*>(QApplication::activeModalWidget());
  ASSERT_NE(sheet, nullptr);
  // As a window system makes the sheet the window that takes the keys.
  QApplication::setActiveWindow(sheet);
  const auto inSheet = [&](const QString& hint) -> QLineEdit* {
    for (auto* edit : sheet->findChildren<QLineEdit*>())
      if (edit->isVisible() && edit->placeholderText() == hint) return edit;
    return nullptr;
  };
  QLineEdit* buyer = inSheet(u"Buyer name (optional)"_s);
  QLineEdit* number = inSheet(u"Phone"_s);
  ASSERT_TRUE(buyer && number);
  QAbstractItemView* list = buyer->completer()->popup();
  buyer->setFocus(Qt::TabFocusReason);
  QTest::qWait(20);
  EXPECT_FALSE(list->isVisible()) << "passing through the field opens nothing";

  QTest::keyClicks(buyer, u"Zz"_s);
  QTest::qWait(20);
  ASSERT_TRUE(list->isVisible());
  ASSERT_EQ(list->model()->rowCount(), 1);
  const QModelIndex nobody = list->model()->index(0, 0);
  const QString note = nobody.data().toString();
  EXPECT_EQ(note, u"No matches — keep typing to add a new buyer."_s);
  const QRect row = list->visualRect(nobody);
  const QRect needed = QFontMetrics(ui::textFont(13.5, ui::Weight::medium))
                           .boundingRect(QRect(0, 0, row.width() - 28, 1000), Qt::TextWordWrap, note);
  EXPECT_LE(needed.height(), row.height()) << "the note reads whole in its row";

  // Through the window, as the system hands a click over while the list holds the pointer.
  QTest::mouseClick(sheet->windowHandle(), Qt::LeftButton, {}, number->mapTo(sheet, QPoint(10, number->height() / 2)));
  QCoreApplication::processEvents();
  EXPECT_FALSE(list->isVisible());
  ASSERT_EQ(sheet->focusWidget(), number) << "the click went on to the phone";
  QTest::keyClicks(number, u"0300"_s);
  EXPECT_EQ(page->till().bill().buyerPhone, u"0300"_s);
  EXPECT_EQ(page->till().bill().buyerName, u"Zz"_s);
  page.reset();
}

// On a narrow page the bill is one Tab or F4 from the scan, and its sheet starts at the bill's line; F9 pays and
// F2 goes back to the scan.
TEST_F(TillPage, ANarrowTillReachesTheBillAndThePaymentByKeys) {
  const auto phone = shop.phone({.imei = u"356938035643809"_s, .retail = 30'000});
  QWidget shell;
  openNarrow(shell);
  page->till().toggleCart(*phone);
  QTest::qWait(1);
  const auto key = [](Qt::Key pressed) {
    QTest::keyClick(QApplication::focusWidget(), pressed);
    QCoreApplication::processEvents();
  };
  page->scanField()->setFocus();
  key(Qt::Key_Tab);
  auto* openBill = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
  ASSERT_NE(openBill, nullptr);
  EXPECT_EQ(openBill->text(), u"Open bill"_s);

  page->scanField()->setFocus();
  key(Qt::Key_F4);
  auto* sheet = qobject_cast<QDialog*>(QApplication::activeModalWidget());
  ASSERT_NE(sheet, nullptr) << "F4 opens the bill";
  auto* price = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  ASSERT_NE(price, nullptr);
  EXPECT_EQ(price->placeholderText(), u"Set price"_s) << "the sheet opens at the phone's price";
  key(Qt::Key_F2);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  // A window system hands the activation back to the window under the sheet; the test's has none to do so.
  QApplication::setActiveWindow(&shell);
  EXPECT_EQ(shell.focusWidget(), page->scanField());

  page->scanField()->setFocus();
  key(Qt::Key_F4);
  closeDialogs();
  key(Qt::Key_F9);
  static_cast<void>(QTest::qWaitFor([&] { return shop.shop.box(boxes::invoices).length() >= 1; }));
  EXPECT_EQ(shop.shop.box(boxes::invoices).length(), 1) << "F9 takes the payment";
  EXPECT_TRUE(QTest::qWaitFor([&] { return !page->payButton()->isLoading(); })) << "the sale reaches the disk";
  EXPECT_TRUE(QTest::qWaitFor([&] { return saleShown(); })) << "the sale is shown as done";
  page.reset();
}

// The shell names the page in its own bar; a till on its own heads itself.
TEST_F(TillPage, HeadsItselfOnlyOutsideTheShell) {
  const auto heads = [this] {
    QCoreApplication::processEvents();
    for (auto* label : page->findChildren<QLabel*>())
      if (label->isVisible() && label->text() == u"Scan or search, add to the bill and take payment"_s) return true;
    return false;
  };
  open();
  EXPECT_TRUE(heads());

  QWidget shell;
  ui::DesktopShellScope::mark(shell);
  shell.resize(1400, 860);
  open(&shell);
  shell.show();
  EXPECT_FALSE(heads());
  page.reset();
}

// The scan field tells of what a scan added, in place of its clear button, for two seconds after the last scan.
TEST_F(TillPage, TheScanFieldTellsWhatWasAddedThenOffersToClearItsText) {
  shop.phone({.imei = u"356938035643809"_s, .retail = 30'000});
  shop.product(u"Cable"_s, 500, 10, 0, u"CAB-1"_s);
  open();
  QToolButton* clear = nullptr;
  for (auto* button : page->findChildren<QToolButton*>())
    if (button->toolTip() == u"Clear"_s) clear = button;
  ASSERT_NE(clear, nullptr);
  const auto notice = [this] {
    for (auto* label : page->findChildren<QLabel*>())
      if (label->isVisible() && label->text().endsWith(u"added"_s)) return label->text();
    return QString();
  };
  EXPECT_FALSE(clear->isVisible());

  scan(u"3809"_s);
  EXPECT_EQ(notice(), u"Phone added"_s);
  QTest::qWait(1500);
  scan(u"CAB-1"_s);
  QTest::qWait(1000);
  EXPECT_EQ(notice(), u"Accessory added"_s) << "a second scan starts the two seconds again";
  QTest::keyClicks(page->scanField(), u"sam"_s);
  EXPECT_FALSE(clear->isVisible());
  QTest::qWait(1200);
  EXPECT_TRUE(notice().isEmpty());
  ASSERT_TRUE(clear->isVisible());
  EXPECT_EQ(page->till().searchQuery(), u"sam"_s);
  QTest::mouseClick(clear, Qt::LeftButton);
  EXPECT_TRUE(page->scanField()->text().isEmpty());
  EXPECT_TRUE(page->till().searchQuery().isEmpty());
  EXPECT_TRUE(page->scanField()->hasFocus());
}

class TillPageOnAFailingDisk : protected FailingDisk, public TillPage {
protected:
  TillPageOnAFailingDisk() : TillPage(disk) {}
};

TEST_F(TillPageOnAFailingDisk, AFailedWriteSaysSoAndFreesTheButton) {
  const auto phone = shop.phone({.imei = u"356938035643809"_s, .retail = 30'000});
  open();
  page->till().toggleCart(*phone);
  closeDialogs();
  disk.failAt(1);
  QTest::mouseClick(page->payButton(), Qt::LeftButton);
  EXPECT_FALSE(page->payButton()->isEnabled()) << "busy while the sale goes to the disk";
  ASSERT_TRUE(QTest::qWaitFor([&] { return !dialogs.empty(); }));

  ASSERT_EQ(dialogs.size(), 1);
  EXPECT_TRUE(dialogs.front().contains(u"This sale wasn't recorded"_s));
  EXPECT_EQ(page->till().bill().cart.size(), 1U);
  EXPECT_TRUE(page->payButton()->isEnabled());
  EXPECT_FALSE(page->payButton()->isLoading());
}

// A hold is stored before the till takes it or gives it back: a failed write leaves the bill and the holds as they
// were.
TEST_F(TillPageOnAFailingDisk, AHoldThatCannotBeStoredOrTakenBackLeavesTheBillAndTheHolds) {
  const auto phone = shop.phone({.imei = u"356938035643809"_s, .retail = 30'000});
  open();
  page->till().toggleCart(*phone);
  disk.onlyOn(u"settings"_s);
  disk.failAt(1);
  QTest::mouseClick(test::buttonOf(page.get(), u"Hold"_s), Qt::LeftButton);
  ASSERT_FALSE(shop.shop.prompts.toasts.empty());
  EXPECT_EQ(shop.shop.prompts.toasts.back().kind, ToastKind::error);
  EXPECT_EQ(page->till().bill().cart.size(), 1U);
  EXPECT_TRUE(page->till().holds().empty());

  disk.failAt(0);
  QTest::mouseClick(test::buttonOf(page.get(), u"Hold"_s), Qt::LeftButton);
  ASSERT_EQ(page->till().holds().size(), 1U);
  EXPECT_TRUE(page->till().bill().cart.empty());
  disk.failAt(1);
  EXPECT_ANY_THROW(page->till().resumeHold(page->till().holds().front()));
  EXPECT_EQ(page->till().holds().size(), 1U) << "the hold is kept";
  EXPECT_TRUE(page->till().bill().cart.empty()) << "and not also on the bill";
  disk.failAt(0);
}

TEST_F(TillPageOnAFailingDisk, AQuotationThatCannotBeStoredKeepsTheBill) {
  const auto phone = shop.phone({.imei = u"356938035643809"_s, .retail = 30'000});
  open();
  page->till().toggleCart(*phone);
  disk.onlyOn(u"saved_quotations"_s);
  disk.failAt(1);
  QTest::mouseClick(test::buttonOf(page.get(), u"Quotation"_s), Qt::LeftButton);
  ASSERT_FALSE(shop.shop.prompts.toasts.empty());
  EXPECT_EQ(shop.shop.prompts.toasts.back().kind, ToastKind::error);
  EXPECT_EQ(page->till().bill().cart.size(), 1U);
  EXPECT_TRUE(shop.shop.box(boxes::savedQuotations).isEmpty());
  disk.failAt(0);
}

}  // namespace
}  // namespace kelvaro
