#include "desktop/sales/till_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QResizeEvent>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidgetAction>
#include <algorithm>

#include <QCoro/QCoroTask>

#include "core/format/pkr_formatter.h"
#include "core/interaction/user_prompts.h"
#include "core/services/dovra_service.h"
#include "core/services/store_boxes.h"
#include "desktop/app/app_documents.h"
#include "desktop/sales/sale_complete_dialog.h"
#include "desktop/sales/trade_in_dialog.h"
#include "l10n/app_localizer.h"
#include "l10n/app_trans.h"
#include "modules/khata/pos_controller.h"
#include "ui/documents/document_openers.h"
#include "ui/feedback/dialog_frame.h"
#include "ui/fields/guarantor_fields.h"
#include "ui/fields/qist_block.h"
#include "ui/kit/button.h"
#include "ui/kit/card.h"
#include "ui/kit/cash_change.h"
#include "ui/kit/field.h"
#include "ui/kit/layout.h"
#include "ui/kit/text.h"
#include "ui/theme/theme.h"

namespace kelvaro {

using namespace Qt::StringLiterals;
using namespace ui;

namespace {

/// The first width of the page at which the bill stands beside the stock.
constexpr int wideFrom = 900;
constexpr auto noticeTime = std::chrono::seconds(2);

/// Writes `text` into `edit` unless the cashier is typing in that very input.
void follow(QLineEdit* edit, const QString& text) {
  if (!edit->hasFocus() && edit->text() != text) edit->setText(text);
}

QLineEdit* amountEdit(const QString& hint) {
  auto* edit = bareLineEdit();
  edit->setPlaceholderText(hint);
  return edit;
}

QString phoneName(const PhoneRecord& phone) {
  return (phone.brand + u' ' + phone.model).trimmed();
}

enum class StockKind { phone, accessory };

}  // namespace

/// The inputs of one bill line and the row that holds them.
struct DesktopPosPage::LineInputs {
  QWidget* row = nullptr;
  QLabel* name = nullptr;
  QLineEdit* qty = nullptr;
  QLineEdit* price = nullptr;
};

DesktopPosPage::DesktopPosPage(std::unique_ptr<PosController> till, DovraService& dovra, const InvoiceBook& invoices,
                               UserPrompts& prompts, PaymentAccountField::Sources accounts, QWidget* parent)
    : QWidget(parent),
      till_(std::move(till)),
      dovra_(dovra),
      invoices_(invoices),
      prompts_(prompts),
      accounts_(std::move(accounts)) {
  auto* top = topBar();
  work_ = new QHBoxLayout;
  work_->setContentsMargins(16, 0, 16, 0);
  work_->setSpacing(16);
  catalogue_ = catalogue();
  work_->addWidget(catalogue_, 1);
  work_->addWidget(billPanel(), 0);
  billSummary_ = Text{.text = {}, .size = 15, .weight = Weight::semiBold}.build();
  billBar_ = Row{
      billSummary_, Stretch{},
      Button{.label = "Open bill"_tr, .icon = Icon::cart, .onPress = [this] {
               openBillSheet();
             }}}.build();
  billBar_->setContentsMargins(16, 0, 16, 0);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 16);
  layout->setSpacing(12);
  layout->addWidget(top);
  layout->addLayout(work_, 1);
  layout->addWidget(billBar_);

  connections_.push_back(till_->billChanged().connect([this] { refreshBill(); }));
  connections_.push_back(till_->catalogueChanged().connect([this] { refreshCatalogue(); }));
  refreshCatalogue();
  refreshBill();
  QTimer::singleShot(0, scan_, [edit = scan_] { edit->setFocus(); });
}

DesktopPosPage::~DesktopPosPage() {
  *alive_ = false;
}

QWidget* DesktopPosPage::topBar() {
  auto* input =
      TextField{.hint = "Scan a barcode or IMEI — or search phones and accessories"_tr, .leadingIcon = Icon::search}
          .build();
  scan_ = input->edit();
  scan_->setObjectName(u"tillScan"_s);
  QObject::connect(scan_, &QLineEdit::textEdited, this, [this](const QString& text) { till_->setSearch(text); });
  QObject::connect(scan_, &QLineEdit::returnPressed, this, [this] { submitScan(); });
  notice_ = Text{.text = {}, .weight = Weight::semiBold, .colour = colour::success}.build();
  notice_->hide();

  topExtras_ = extras();
  holds_ = Button{.label = {},
                  .icon = Icon::inbox,
                  .onPress = [this] { showHolds(); },
                  .type = ButtonType::outlined,
                  .height = 44}
               .build();
  holds_->setToolTip("Held sales"_tr);
  auto* bar = Row{input, notice_, topExtras_, holds_}.gap(14).stretch(0, 4).stretch(2, 6).build();
  bar->setContentsMargins(16, 12, 16, 0);
  return bar;
}

QWidget* DesktopPosPage::extras() {
  auto* buyer = TextField{.hint = "Buyer name (optional)"_tr}.build();
  auto* phone = TextField{.hint = "Phone"_tr}.build();
  QObject::connect(buyer->edit(), &QLineEdit::textEdited, this,
                   [this](const QString& text) { till_->setText(PosInput::buyerName, text); });
  QObject::connect(phone->edit(), &QLineEdit::textEdited, this,
                   [this](const QString& text) { till_->setText(PosInput::buyerPhone, text); });
  connections_.push_back(till_->billChanged().connect([this, name = buyer->edit(), number = phone->edit()] {
    follow(name, till_->bill().buyerName);
    follow(number, till_->bill().buyerPhone);
  }));
  auto* wholesale = Button{.label = "Wholesale"_tr,
                           .onPress = [this] { till_->setWholesale(!till_->bill().wholesale); },
                           .type = ButtonType::outlined,
                           .height = 44}
                        .build();
  wholesale->setCheckable(true);
  connections_.push_back(
      till_->billChanged().connect([this, wholesale] { wholesale->setChecked(till_->bill().wholesale); }));
  auto* clear = Button{.label = "Clear"_tr,
                       .icon = Icon::close,
                       .onPress =
                           [this] {
                             till_->reset();
                             scan_->setFocus();
                           },
                       .type = ButtonType::text,
                       .height = 44}
                    .build();
  return Row{buyer, phone, wholesale, clear}.gap(8).stretch(0, 3).stretch(1, 2).build();
}

void DesktopPosPage::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  const bool narrow = event->size().width() < wideFrom;
  if (narrow != narrow_ || !laidOut_) {
    narrow_ = narrow;
    laidOut_ = true;
    if (!narrow) sheetOpen_ = false;
    arrange();
  }
  arrange();
}

void DesktopPosPage::arrange() {
  const int width = this->width();
  topExtras_->setVisible(!narrow_);
  billExtras_->setVisible(narrow_);
  billBar_->setVisible(narrow_ && !sheetOpen_);
  catalogue_->setVisible(!narrow_ || !sheetOpen_);
  billPanel_->setVisible(!narrow_ || sheetOpen_);
  // Narrow, the open bill takes the page's width, as a sheet over the stock.
  billPanel_->setFixedWidth(narrow_ ? std::max(width - 32, 0) : std::clamp(width * 34 / 100, 380, 470));
  closeSheet_->setVisible(narrow_ && sheetOpen_);
}

void DesktopPosPage::openBillSheet() {
  sheetOpen_ = true;
  // A sale recorded from the sheet closes it.
  afterCheckout_ = [this] { closeBillSheet(); };
  arrange();
}

void DesktopPosPage::closeBillSheet() {
  sheetOpen_ = false;
  afterCheckout_ = nullptr;
  arrange();
  scan_->setFocus();
}

QWidget* DesktopPosPage::catalogue() {
  stock_ = new QListWidget;
  stock_->setObjectName(u"tillStock"_s);
  stock_->setFrameShape(QFrame::NoFrame);
  QObject::connect(stock_, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
    const QString id = item->data(Qt::UserRole).toString();
    if (item->data(Qt::UserRole + 1).toInt() == int(StockKind::phone)) {
      for (const auto& phone : till_->visibleStock())
        if (phone->clientId == id) till_->toggleCart(*phone);
    } else {
      for (const auto& product : till_->accessoryCatalogue())
        if (product->clientId == id) till_->addAccessory(*product);
    }
    scan_->setFocus();
  });
  auto* more =
      Button{.label = "Show more"_tr, .onPress = [this] { till_->loadMore(); }, .type = ButtonType::text}.build();
  connections_.push_back(till_->catalogueChanged().connect([this, more] { more->setVisible(till_->hasMore()); }));
  return SectionCard{.title = "Stock"_tr, .content = Column{stock_, more}.gap(8)}.build();
}

void DesktopPosPage::refreshCatalogue() {
  stock_->clear();
  for (const auto& phone : till_->visibleStock()) {
    auto* item = new QListWidgetItem(phoneName(*phone) + u"  ·  "_s + phone->imei + u"  ·  "_s +
                                         PkrFormatter::format(phone->retailPrice.value_or(0)) +
                                         (till_->inCart(phone->clientId) ? u"  ✓"_s : QString()),
                                     stock_);
    item->setData(Qt::UserRole, phone->clientId);
    item->setData(Qt::UserRole + 1, int(StockKind::phone));
  }
  for (const auto& product : till_->accessoryCatalogue()) {
    auto* item =
        new QListWidgetItem(product->name + u"  ·  "_s + PkrFormatter::format(product->retailPrice) + u"  ·  "_s +
                                "@n in stock"_tr.trParams({{"n", till_->stockOfProduct(*product)}}),
                            stock_);
    item->setData(Qt::UserRole, product->clientId);
    item->setData(Qt::UserRole + 1, int(StockKind::accessory));
  }
}

QWidget* DesktopPosPage::billPanel() {
  auto* linesHost = new QWidget;
  lines_ = new QVBoxLayout(linesHost);
  lines_->setContentsMargins({});
  lines_->setSpacing(8);
  emptyBill_ =
      Text{.text = "The bill is empty. Scan a code or pick from the stock."_tr, .colour = colour::slate}.build();
  emptyBill_->setWordWrap(true);
  lines_->addWidget(emptyBill_);

  discount_ = amountEdit("Discount"_tr);
  tax_ = amountEdit("Tax %"_tr);
  shipping_ = amountEdit("Shipping"_tr);
  QObject::connect(discount_, &QLineEdit::textEdited, this,
                   [this](const QString& text) { till_->setText(PosInput::discountValue, text); });
  QObject::connect(tax_, &QLineEdit::textEdited, this,
                   [this](const QString& text) { till_->setText(PosInput::taxPercent, text); });
  QObject::connect(shipping_, &QLineEdit::textEdited, this,
                   [this](const QString& text) { till_->setText(PosInput::shipping, text); });
  // Three to a line where the bill is wide enough, else one under the other, so that none runs past the panel.
  auto* adjustments = new QWidget;
  auto* adjustmentsLayout = new FlowLayout(adjustments);
  adjustmentsLayout->setContentsMargins({});
  adjustmentsLayout->setGap(8);
  adjustmentsLayout->setColumns([](int width) { return width >= 330 ? 3 : 1; });
  for (auto* input : {new TextInput("Discount"_tr, discount_, Icon::none), new TextInput("Tax %"_tr, tax_, Icon::none),
                      new TextInput("Shipping"_tr, shipping_, Icon::none)}) {
    input->setMinimumWidth(0);
    adjustmentsLayout->addWidget(input);
  }

  figures_ = Text{.text = {}, .size = 14}.build();
  figures_->setObjectName(u"tillFigures"_s);

  payment_ = new QWidget;
  paymentLayout_ = new QVBoxLayout(payment_);
  paymentLayout_->setContentsMargins({});
  method_ = new PaymentAccountField(
      accounts_, till_->bill().paymentMethod, [this](const QString& token) { till_->setPaymentMethod(token); },
      "Payment method"_tr);
  split_ = Button{.label = "Split"_tr,
                  .icon = Icon::layers,
                  .onPress = [this] { till_->setSplit(!till_->bill().splitPayment); },
                  .type = ButtonType::outlined,
                  .height = 44}
               .build();
  split_->setCheckable(true);
  tradeIn_ = Button{.label = "Trade-in"_tr,
                    .icon = Icon::swapVertical,
                    .onPress =
                        [this] {
                          if (auto taken =
                                  askTradeIn(this, [this](const QString& imei) { return till_->tradeInProblem(imei); }))
                            till_->setTradeIn(*taken);
                          scan_->setFocus();
                        },
                    .type = ButtonType::outlined,
                    .height = 44}
                 .build();
  dropTradeIn_ = Button{.icon = Icon::close,
                        .onPress = [this] { till_->setTradeIn(std::nullopt); },
                        .type = ButtonType::text,
                        .height = 44}
                     .build();
  dropTradeIn_->setToolTip("Remove trade-in"_tr);
  qist_ = Button{.label = "Qist"_tr,
                 .icon = Icon::calendar,
                 .onPress = [this] { till_->setInstallment(!till_->bill().isInstallment); },
                 .type = ButtonType::outlined,
                 .height = 44}
              .build();
  qist_->setCheckable(true);
  qistBlock_ = new QistBlock([this](const QString& typed) {
    std::vector<PartyOption> people;
    for (const LedgerPerson& person : till_->buyerSuggestionsFor(typed))
      people.push_back({.name = person.name(), .phone = person.phone(), .tag = PartyTag::customer});
    return people;
  });
  const auto bind = [this](QLineEdit* edit, PosInput input) {
    QObject::connect(edit, &QLineEdit::textEdited, this,
                     [this, input](const QString& text) { till_->setText(input, text); });
  };
  bind(qistBlock_->downPayment(), PosInput::downPayment);
  bind(qistBlock_->installments(), PosInput::installmentCount);
  bind(qistBlock_->dueDay(), PosInput::dayOfMonth);
  bind(qistBlock_->guarantor()->name(), PosInput::guarantorName);
  bind(qistBlock_->guarantor()->phone(), PosInput::guarantorPhone);
  bind(qistBlock_->guarantor()->cnic(), PosInput::guarantorCnic);
  bind(qistBlock_->guarantor()->address(), PosInput::guarantorAddress);
  paymentLayout_->addWidget(qistBlock_);
  auto* methods = Column{method_, Row{split_, tradeIn_, dropTradeIn_, qist_, Stretch{}}.gap(8)}.gap(8).build();
  tenders_ = new QVBoxLayout;
  tenders_->setContentsMargins({});
  tenders_->setSpacing(6);
  addTender_ = Button{.label = "Add payment"_tr,
                      .icon = Icon::add,
                      .onPress = [this] { till_->addTender(); },
                      .type = ButtonType::text}
                   .build();
  due_ = Text{.text = {}, .weight = Weight::semiBold}.build();
  paymentLayout_->addLayout(tenders_);
  paymentLayout_->addWidget(addTender_);
  paymentLayout_->addWidget(due_);

  quote_ = Button{.label = "Quotation"_tr,
                  .icon = Icon::document,
                  .onPress = [this] { saveQuotation(); },
                  .type = ButtonType::outlined,
                  .fullWidth = true}
               .build();
  hold_ = Button{.label = "Hold"_tr,
                 .icon = Icon::inbox,
                 .onPress =
                     [this] {
                       till_->holdCart();
                       scan_->setFocus();
                     },
                 .type = ButtonType::outlined,
                 .fullWidth = true}
              .build();
  pay_ = Button{.label = "Pay Now"_tr,
                .icon = Icon::cart,
                .onPress = [this] { pay(); },
                .fullWidth = true,
                .background = QColor(colour::success),
                .height = 52}
             .build();
  pay_->setObjectName(u"tillPay"_s);

  billExtras_ = extras();
  // The bill's lines and payment scroll; its buttons stay in sight under them.
  auto* scroll = new QScrollArea;
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The kit's rows and columns are see-through: the card's face shows behind them.
  QPalette face = scroll->viewport()->palette();
  face.setColor(QPalette::Window, QColor(colour::surface));
  scroll->viewport()->setPalette(face);
  scroll->viewport()->setBackgroundRole(QPalette::Window);
  scroll->viewport()->setAutoFillBackground(true);
  QWidget* content =
      Column{billExtras_, linesHost, adjustments, figures_, methods, payment_, Stretch{}}.gap(10).build();
  content->setAttribute(Qt::WA_TranslucentBackground, false);
  content->setPalette(face);
  content->setAutoFillBackground(true);
  scroll->setWidget(content);
  closeSheet_ = Button{.label = "Back to stock"_tr,
                       .icon = Icon::chevronLeft,
                       .onPress = [this] { closeBillSheet(); },
                       .type = ButtonType::text}
                    .build();
  billPanel_ =
      SectionCard{
          .title = "Bill"_tr,
          .content = Column{closeSheet_, scroll, Row{hold_, quote_}.gap(8).stretch(0, 1).stretch(1, 1), pay_}.gap(10)}
          .build();
  return billPanel_;
}

void DesktopPosPage::refreshBill() {
  refreshLines();
  const PosBill& bill = till_->bill();
  follow(discount_, bill.discountValueText);
  follow(tax_, bill.taxPercentText);
  follow(shipping_, bill.shippingText);
  const SaleTotalsResult totals = till_->totals();
  QStringList figures{"Subtotal: @v1"_tr.trParams({{"v1", PkrFormatter::format(totals.subtotal)}}),
                      "Discount: @v1"_tr.trParams({{"v1", PkrFormatter::format(totals.discount)}})};
  if (totals.tax > 0) figures << "Tax: @v1"_tr.trParams({{"v1", PkrFormatter::format(totals.tax)}});
  if (totals.shipping > 0) figures << "Shipping: @v1"_tr.trParams({{"v1", PkrFormatter::format(totals.shipping)}});
  if (const auto& taken = till_->bill().tradeIn)
    figures << "Trade-in: @name"_tr.trParams({{"name", (taken->brand + u' ' + taken->model).trimmed()}}) + u"  −"_s +
                   PkrFormatter::format(taken->value);
  figures << "Total: @v1"_tr.trParams({{"v1", PkrFormatter::formatFull(till_->payable())}});
  figures_->setText(figures.join(u'\n'));
  billSummary_->setText("@n items · @v1"_tr.trParams(
      {{"n", qint64(bill.cart.size() + bill.accessories.size())}, {"v1", PkrFormatter::format(till_->payable())}}));
  hold_->setEnabled(!bill.isEmpty());
  quote_->setEnabled(!bill.isEmpty());
  const auto held = qint64(till_->holds().size());
  holds_->setText(held > 0 ? QString::number(held) : QString());
  const bool busy = till_->isCheckingOut() || paying_;
  pay_->setLoading(busy);
  pay_->setEnabled(!bill.isEmpty() && till_->allPriced() && !busy);
  pay_->setText(busy             ? "Please wait…"_tr.tr()
                : bill.isEmpty() ? "Pay Now"_tr.tr()
                                 : "Pay Now"_tr.tr() + u" · PKR "_s + PkrFormatter::grouped(till_->payable()));
  refreshPayment();
}

void DesktopPosPage::refreshLines() {
  const PosBill& bill = till_->bill();
  std::map<QString, std::unique_ptr<LineInputs>> kept;
  int position = 0;
  const auto place = [&](const QString& id, bool product, const QString& name, const QString& qty,
                         const QString& price) {
    auto found = lineInputs_.find(id);
    std::unique_ptr<LineInputs> inputs;
    if (found != lineInputs_.end()) {
      inputs = std::move(found->second);
      lineInputs_.erase(found);
    } else {
      inputs = std::make_unique<LineInputs>();
      inputs->name = Text{.text = name, .weight = Weight::semiBold}.build();
      inputs->price = amountEdit("Price"_tr);
      QObject::connect(inputs->price, &QLineEdit::textEdited, this, [this, id, product](const QString& text) {
        product ? till_->setAccessoryPrice(id, text) : till_->setPhonePrice(id, text);
      });
      auto* remove = Button{.icon = Icon::close,
                            .onPress =
                                [this, id, product] {
                                  product ? till_->removeAccessory(id) : till_->removeFromCart(id);
                                  scan_->setFocus();
                                },
                            .type = ButtonType::text}
                         .build();
      if (product) {
        inputs->qty = amountEdit("Qty"_tr);
        inputs->qty->setMaximumWidth(56);
        QObject::connect(inputs->qty, &QLineEdit::textEdited, this,
                         [this, id](const QString& text) { till_->setAccessoryQty(id, text); });
        inputs->row =
            Row{inputs->name, new FieldBox(inputs->qty, Icon::none), new FieldBox(inputs->price, Icon::none), remove}
                .gap(6)
                .stretch(0, 1)
                .build();
      } else {
        inputs->row = Row{inputs->name, new FieldBox(inputs->price, Icon::none), remove}.gap(6).stretch(0, 1).build();
      }
    }
    follow(inputs->price, price);
    if (inputs->qty) follow(inputs->qty, qty);
    lines_->insertWidget(position++, inputs->row);
    inputs->row->show();
    kept.emplace(id, std::move(inputs));
  };
  for (const PosCartItem& line : bill.cart)
    place(line.id(), false, phoneName(*line.phone) + u'\n' + line.phone->imei, {}, line.priceText);
  for (const PosAccessoryLine& line : bill.accessories)
    place(line.id(), true, line.product->name, line.qtyText, line.priceText);
  for (auto& [id, gone] : lineInputs_) {
    gone->row->hide();
    gone->row->deleteLater();
  }
  lineInputs_ = std::move(kept);
  emptyBill_->setVisible(bill.isEmpty());
}

void DesktopPosPage::refreshTenders() {
  const PosBill& bill = till_->bill();
  const auto count = qsizetype(bill.tenders.size());
  while (qsizetype(tenderInputs_.size()) > count) {
    tenderInputs_.back().row->hide();
    tenderInputs_.back().row->deleteLater();
    tenderInputs_.pop_back();
  }
  while (qsizetype(tenderInputs_.size()) < count) {
    const qsizetype index = qsizetype(tenderInputs_.size());
    TenderInputs inputs;
    inputs.method =
        new PaymentAccountField(accounts_, bill.tenders[size_t(index)].method,
                                [this, index](const QString& token) { till_->setTenderMethod(index, token); });
    inputs.amount = amountEdit("Amount"_tr);
    QObject::connect(inputs.amount, &QLineEdit::textEdited, this,
                     [this, index](const QString& text) { till_->setTenderAmount(index, text); });
    auto* remove =
        Button{.icon = Icon::close, .onPress = [this, index] { till_->removeTender(index); }, .type = ButtonType::text}
            .build();
    inputs.row =
        Row{inputs.method, new FieldBox(inputs.amount, Icon::none), remove}.gap(6).stretch(0, 3).stretch(1, 2).build();
    tenders_->addWidget(inputs.row);
    inputs.row->show();
    tenderInputs_.push_back(inputs);
  }
  for (qsizetype i = 0; i < count; ++i) {
    const PosTender& tender = bill.tenders[size_t(i)];
    tenderInputs_[size_t(i)].method->setValue(tender.method);
    follow(tenderInputs_[size_t(i)].amount, tender.amountText);
  }
  addTender_->setVisible(bill.splitPayment);
  due_->setVisible(bill.splitPayment);
  if (bill.splitPayment) {
    const Rupees change = till_->changeDue();
    due_->setText(change > 0 ? "Change due: @v1"_tr.trParams({{"v1", PkrFormatter::formatFull(change)}})
                             : "Still due: @v1"_tr.trParams({{"v1", PkrFormatter::formatFull(till_->amountDue())}}));
  }
}

void DesktopPosPage::refreshPayment() {
  const PosBill& bill = till_->bill();
  method_->setValue(bill.paymentMethod);
  method_->setVisible(!bill.splitPayment);
  split_->setChecked(bill.splitPayment);
  const bool qist = bill.isInstallment && !bill.isEmpty();
  split_->setVisible(!qist);
  tradeIn_->setVisible(!qist);
  tradeIn_->setText(bill.tradeIn ? "Change trade-in"_tr : "Trade-in"_tr);
  dropTradeIn_->setVisible(bill.tradeIn.has_value() && !qist);
  qist_->setVisible(!bill.isEmpty());
  qist_->setChecked(qist);
  qistBlock_->setVisible(qist);
  if (qist) {
    follow(qistBlock_->downPayment(), bill.downPaymentText);
    follow(qistBlock_->installments(), bill.installmentCountText);
    follow(qistBlock_->dueDay(), bill.dayOfMonthText);
    follow(qistBlock_->guarantor()->name(), bill.guarantorName);
    follow(qistBlock_->guarantor()->phone(), bill.guarantorPhone);
    follow(qistBlock_->guarantor()->cnic(), bill.guarantorCnic);
    follow(qistBlock_->guarantor()->address(), bill.guarantorAddress);
    qistBlock_->setPerInstallment(till_->perInstallmentAmount());
    qistBlock_->setNote(till_->qistOnPhone()
                            ? QString()
                            : "This bill is paid by instalments: the down payment is taken now and the "
                              "rest stays on the customer's account."_tr);
  }
  refreshTenders();
  const bool cash = (qist || !bill.splitPayment) && bill.paymentMethod.startsWith(u"cash"_s) && !bill.isEmpty();
  const Rupees amount = qist ? digitsValue(bill.downPaymentText) : till_->payable();
  if (cash && change_ && changeFor_ == amount) return;
  if (change_) {
    change_->hide();
    change_->deleteLater();
    change_ = nullptr;
  }
  changeFor_ = -1;
  if (!cash) return;
  change_ = new CashChangeCalculator(amount);
  changeFor_ = amount;
  paymentLayout_->addWidget(change_);
  change_->show();
}

QString DesktopPosPage::heldAt(DateTime time) {
  const DateTime local = time.toLocal();
  const int hour = local.hour() % 12 == 0 ? 12 : local.hour() % 12;
  return u"%1 %2, %3:%4 %5"_s.arg(local.date().day())
      .arg(AppLocalizer::monthShort(local.date().month()))
      .arg(hour)
      .arg(local.minute(), 2, 10, QChar(u'0'))
      .arg(local.hour() < 12 ? u"AM"_s : u"PM"_s);
}

void DesktopPosPage::showHolds() {
  QMenu menu(this);
  if (till_->holds().empty()) menu.addAction("Nothing on hold."_tr)->setEnabled(false);
  for (const PosHold& hold : till_->holds()) {
    const auto phones = qint64(hold.items.size());
    QString title = (phones == 1 ? "@n item"_tr : "@n items"_tr).trParams({{"n", phones}});
    if (!hold.buyerName.isEmpty()) title += u" — "_s + hold.buyerName;
    auto* entry = new QWidgetAction(&menu);
    auto* remove = Button{.icon = Icon::trash,
                          .onPress =
                              [this, &menu, id = hold.id] {
                                menu.close();
                                till_->deleteHold(id);
                              },
                          .type = ButtonType::text}
                       .build();
    remove->setToolTip("Delete"_tr);
    auto* text = Text{.text = title + u'\n' + heldAt(hold.at)}.build();
    auto* row = Row{text, remove}.stretch(0, 1).build();
    row->setContentsMargins(12, 4, 8, 4);
    row->setMinimumWidth(240);
    entry->setDefaultWidget(row);
    QObject::connect(entry, &QAction::triggered, this, [this, hold] { till_->resumeHold(hold); });
    menu.addAction(entry);
  }
  menu.exec(holds_->mapToGlobal(QPoint(0, holds_->height())));
  scan_->setFocus();
}

void DesktopPosPage::saveQuotation() {
  if (const OptionalText problem = till_->quotationProblem()) {
    prompts_.show({.kind = ToastKind::error, .title = *problem});
    return;
  }
  const Shared<SavedQuotation> saved = till_->saveAsQuotation();
  if (!saved) return;
  prompts_.show(
      {.kind = ToastKind::success, .title = "Quotation saved"_tr, .message = PkrFormatter::format(saved->total)});
  ui::openSavedQuotationPdf(documentPlace(this, prompts_), *saved);
}

void DesktopPosPage::submitScan() {
  const auto found = till_->scan(scan_->text());
  if (found) {
    scan_->clear();
    till_->setSearch({});
    showNotice(*found == u"accessory"_s ? "Accessory added"_tr : "Phone added"_tr);
  }
  scan_->setFocus();
}

void DesktopPosPage::showNotice(const QString& text) {
  notice_->setText(u"✓ "_s + text);
  notice_->show();
  QTimer::singleShot(noticeTime, notice_, [label = notice_, text] {
    if (label->text().endsWith(text)) label->hide();
  });
}

void DesktopPosPage::pay() {
  if (paying_ || till_->isCheckingOut()) return;
  paying_ = true;
  refreshBill();
  checkoutFlow();
}

void DesktopPosPage::finishPaying() {
  paying_ = false;
  refreshBill();
}

QCoro::Task<> DesktopPosPage::checkoutFlow() {
  // Every step after a wait first makes sure the page is still there.
  const std::shared_ptr<bool> alive = alive_;
  const QStringList below = till_->belowCostItems();
  if (!below.isEmpty()) {
    const bool approved =
        co_await prompts_.askOwnerApproval("Selling below cost: @items."_tr.trParams({{"items", below.join(u", "_s)}}));
    if (!*alive) co_return;
    if (!approved) {
      finishPaying();
      co_return;
    }
  }
  // Taken before checkout, which empties the bill; read again afterwards, as sold.
  QStringList phoneIds;
  for (const PosCartItem& line : till_->bill().cart) phoneIds << line.id();
  const CheckoutResult result = co_await till_->checkout();
  if (!*alive) co_return;
  finishPaying();
  if (result.recorded()) {
    if (afterCheckout_) afterCheckout_();
    std::vector<PhoneRecord> phones;
    for (const QString& id : phoneIds)
      if (const Shared<PhoneRecord> sold = dovra_.box(boxes::phones).get(id)) phones.push_back(*sold);
    showSaleCompleteDialog(this, dovra_, invoices_, prompts_, std::move(phones), till_->lastInvoice());
  } else if (result.outcome == CheckoutOutcome::refused) {
    DialogFrame dialog({.title = "This sale wasn't recorded"_tr,
                        .message = result.message,
                        .confirmLabel = "OK"_tr,
                        .icon = Icon::error,
                        .iconColour = QColor(colour::error)},
                       this);
    dialog.cancelButton()->hide();
    dialog.exec();
  }
  if (*alive) scan_->setFocus();
}

}  // namespace kelvaro
