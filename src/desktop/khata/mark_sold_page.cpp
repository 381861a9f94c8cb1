/*
 * Ties a sale form's widgets to one MarkSoldForm and turns a confirmed form into a recorded sale.
 * build() makes the widgets once, and each later change goes into form_ first, after which a
 * refresh method redraws what depends on it. Changes of price, credit, payment method and qist
 * plan all end in refreshPayment(), because each can alter the cash due now. confirming() then
 * runs in a fixed order: validate, check the customer, pass the checks, record, show the result,
 * leave. saving_ bars a second run, and alive_ tells the coroutine whether the page still exists.
 */
#include "desktop/khata/mark_sold_page.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "core/access/access.h"
#include "core/access/permission_keys.h"
#include "core/format/date_formatter.h"
#include "core/format/pkr_formatter.h"
#include "core/interaction/user_prompts.h"
#include "core/navigation/routes.h"
#include "core/routing/app_navigator.h"
#include "core/services/dovra_service.h"
#include "desktop/sales/sale_complete_dialog.h"
#include "l10n/app_trans.h"
#include "modules/khata/khata_session.h"
#include "platform/clock.h"
#include "ui/fields/guarantor_fields.h"
#include "ui/fields/qist_block.h"
#include "ui/kit/bound_fields.h"
#include "ui/kit/button.h"
#include "ui/kit/card.h"
#include "ui/kit/cash_change.h"
#include "ui/kit/controls.h"
#include "ui/kit/date_field.h"
#include "ui/kit/field.h"
#include "ui/kit/field_row.h"
#include "ui/kit/layout.h"
#include "ui/kit/refresh_on_changes.h"
#include "ui/kit/text.h"
#include "ui/theme/theme.h"

namespace kelvaro {

using namespace Qt::StringLiterals;

namespace {

// A card's title label, found by the text it was built with.
QLabel* titleOf(QWidget* card, const QString& title) {
  // The comparison is on the exact text, so the lookup has to come before anything retitles the
  // card, as refreshQist() later does. The first match wins, and refreshQist() tolerates null.
  for (auto* label : card->findChildren<QLabel*>())
    if (label->text() == title) return label;
  return nullptr;
}

// A title and the line under it beside a switch, as a row that reads as one choice.
QWidget* switchRow(const QString& title, const QString& subtitle, ui::Switch* toggle) {
  using namespace ui;
  return Row{Column{Text{.text = title, .weight = Weight::semiBold},
                    Text{.text = subtitle, .size = 12.5, .colour = colour::slate}}
                 .gap(2),
             Stretch{}, toggle}
      .gap(12)
      .build();
}

// What one of the qist block's inputs holds goes into the form, also when a picked guarantor fills it.
void bindEdit(QLineEdit* edit, Observable<QString>& model, std::function<void()> after = {}) {
  // The text is set before the connection is made, so filling in the starting value neither writes
  // back to the model nor runs `after`. textChanged, unlike textEdited, also fires when code sets
  // the text. The model is captured by reference and must outlive the connection.
  edit->setText(model.value());
  QObject::connect(edit, &QLineEdit::textChanged, edit, [&model, after](const QString& text) {
    model.set(text);
    if (after) after();
  });
}

}  // namespace

// form_ is built from the sources_ member because the parameter has already been moved from. This
// relies on sources_ being declared before form_ in the class.
DesktopMarkSoldPage::DesktopMarkSoldPage(MarkSoldSources sources, QString phoneId, QWidget* parent)
    : QWidget(parent),
      sources_(std::move(sources)),
      form_(sources_.dovra, sources_.sync, std::move(phoneId), Clock::now()) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins({});
  missing_ = ui::Text{.text = "No phone selected"_tr, .colour = ui::colour::slate}.build();
  missing_->setAlignment(Qt::AlignCenter);
  layout->addWidget(missing_);
  const Shared<PhoneRecord> phone = form_.phone();
  // The form is built here or not at all: without a phone at this moment body_ stays null,
  // refreshPhone() returns early and confirmSale() does nothing.
  if (phone) build(*phone);
  missing_->setVisible(!body_);
  // A change of the phone elsewhere (its price, a sale at the till) shows here.
  new ui::RefreshOnChanges(*this, {&sources_.dovra.box(boxes::phones)}, [this] { refreshPhone(); });
}

// The flag is shared with any running confirming(), which holds its own reference, so it can still
// be read after the page's members are gone.
DesktopMarkSoldPage::~DesktopMarkSoldPage() {
  *alive_ = false;
}

void DesktopMarkSoldPage::build(const PhoneRecord& phone) {
  using namespace ui;
  title_ = Text{.text = {}, .size = 18, .weight = Weight::extraBold}.build();
  title_->setWordWrap(true);
  auto* imei = Text{.text = "imeiColonValue"_tr.trParams({{"imei", phone.imei}})}.build();
  imei->setLayoutDirection(Qt::LeftToRight);
  bought_ = Text{.text = {}, .colour = colour::slate}.build();
  CardFrame* facts = Card{Row{imei, Stretch{}, bought_}.gap(12), 14}.build();
  facts->setTint(colour::withOpacity(colour::primary, 0.07));

  // Sale details.
  price_ = BoundText{.label = "Sell Price (PKR)"_tr,
                     .hint = u"0"_s,
                     .model = &form_.price,
                     .keyboard = Qt::ImhDigitsOnly,
                     .digitsOnly = true,
                     .maxLength = 12,
                     .leftToRight = true}
               .build();
  profit_ = new PartHolder;
  auto* day = DateField{
      .label = "Sell Date"_tr, .date = form_.sellDate.date(), .onChange = [this](QDate picked) {
        // An invalid date, such as from a cleared field, leaves the earlier day in the form.
        if (!picked.isValid()) return;
        // The day changes; the time of day the page was opened stays.
        const DateTime was = form_.sellDate;
        // With sellDate at the 3rd, 14:05:30, picking the 1st gives the 1st, 14:05:30.
        form_.sellDate =
            DateTime::local(picked.year(), picked.month(), picked.day(), was.hour(), was.minute(), was.second());
      }}.build();
  auto* method = new PaymentAccountField(
      sources_.accounts, form_.paymentMethod,
      [this](const QString& token) {
        form_.paymentMethod = token;
        refreshPayment();
      },
      "Payment Method"_tr);
  // Starts empty; refreshPayment() puts the change calculator in it for cash and takes it out for
  // other methods.
  payment_ = new PartHolder;
  reference_ = BoundText{.label = "Payment Reference"_tr, .model = &form_.paymentRef}.build();
  auto* returnWindow = BoundText{.label = "Return Window (days)"_tr,
                                 .hint = "e.g. 7"_tr,
                                 .model = &form_.returnWindow,
                                 .keyboard = Qt::ImhDigitsOnly,
                                 .digitsOnly = true,
                                 .maxLength = 3,
                                 .leftToRight = true}
                           .build();
  auto* warranty = BoundText{.label = "Warranty (days)"_tr,
                             .hint = "e.g. 30"_tr,
                             .model = &form_.warranty,
                             .keyboard = Qt::ImhDigitsOnly,
                             .digitsOnly = true,
                             .maxLength = 4,
                             .leftToRight = true}
                       .build();
  auto* soldBy = new SoldByField(sources_.salesmen, form_.soldBy, sessionUserName(),
                                 [this](const QString& name) { form_.soldBy = name; });
  const QString saleTitle = "Sale Details"_tr;
  CardFrame* sale =
      FormCard{
          .title = saleTitle,
          .icon = Icon::money,
          .content = Column{fieldRow({day, Column{price_, profit_}.gap(6).build()}, 700), method, payment_, reference_,
                            Column{returnWindow, Text{.text = "Optional — days the buyer may return the phone"_tr,
                                                      .size = 12,
                                                      .colour = colour::slate}}
                                .gap(4),
                            warranty, soldBy}
                         .gap(metric::rowGap)}
          .build();

  // The buyer.
  problem_ = Text{.text = {}, .colour = colour::error}.build();
  problem_->setWordWrap(true);
  problem_->hide();
  buyerPhone_ = BoundText{.label = "Buyer Phone (optional)"_tr,
                          .model = &form_.buyerPhone,
                          .keyboard = Qt::ImhDialableCharactersOnly,
                          .leftToRight = true}
                    .build();
  auto* cnic = BoundText{.label = "Buyer CNIC (optional)"_tr,
                         .model = &form_.buyerCnic,
                         .keyboard = Qt::ImhDigitsOnly,
                         .digitsOnly = true,
                         .maxLength = 13,
                         .leftToRight = true}
                   .build();
  // The phone and CNIC inputs are made before this field because it is handed both of them, to
  // work with when a saved customer is picked.
  buyerName_ = new PartyNameField({.label = "Buyer Name"_tr,
                                   .candidates = sources_.customers,
                                   .phone = buyerPhone_->edit(),
                                   .cnic = cnic->edit(),
                                   .onPicked =
                                       [this, cnic](const PartyOption& party) {
                                         form_.buyerName.set(party.name);
                                         // Phone and CNIC are read back from the inputs, so the
                                         // form holds what the buyer's row shows. Setting the name
                                         // and the phone each asks for the credit again through
                                         // the connections made at the end of build().
                                         form_.buyerPhone.set(buyerPhone_->edit()->text());
                                         form_.buyerCnic.set(cnic->edit()->text());
                                       },
                                   .onChanged = [this](const QString& text) { form_.buyerName.set(text); }});
  credit_ = new PartHolder;
  const QString buyerTitle = "Buyer Info (Optional)"_tr;
  CardFrame* buyer =
      FormCard{.title = buyerTitle,
               .icon = Icon::person,
               .content = Column{problem_, fieldRow({buyerName_, buyerPhone_, cnic}, 900), credit_}.gap(metric::rowGap)}
          .build();
  // Looked up now, while the label still bears the optional wording.
  buyerTitle_ = titleOf(buyer, buyerTitle);

  // The qist plan.
  auto* qistSwitch = new Switch("Sold on Qist?"_tr, form_.qist, [this](bool on) {
    form_.qist = on;
    refreshQist();
  });
  qistBlock_ = new QistBlock(sources_.customers, QistBlock::Form::markSold);
  // The down payment and the number of installments alter both the cash due now and the amount per
  // installment. The due day and the guarantor alter neither, so they are bound without this.
  const auto rebuild = [this] {
    refreshPayment();
    refreshQist();
  };
  bindEdit(qistBlock_->downPayment(), form_.downPayment, rebuild);
  bindEdit(qistBlock_->installments(), form_.installments, rebuild);
  bindEdit(qistBlock_->dueDay(), form_.dueDay);
  bindEdit(qistBlock_->guarantor()->name(), form_.guarantorName);
  bindEdit(qistBlock_->guarantor()->phone(), form_.guarantorPhone);
  bindEdit(qistBlock_->guarantor()->cnic(), form_.guarantorCnic);
  bindEdit(qistBlock_->guarantor()->address(), form_.guarantorAddress);
  CardFrame* qist =
      FormCard{
          .title = "Setup Qist Plan"_tr,
          .icon = Icon::calendar,
          .content =
              Column{switchRow("Sold on Qist?"_tr, "Buyer will pay in installments"_tr, qistSwitch), qistBlock_}.gap(
                  metric::rowGap)}
          .build();

  confirm_ = Button{.label = "Confirm Sale"_tr, .icon = Icon::check, .onPress = [this] { confirmSale(); }}.build();
  auto* cancelButton = Button{.label = "Cancel"_tr, .onPress = [this] { cancel(); }, .type = ButtonType::text}.build();

  // The widgets go into a body of their own, so that refreshPhone() can hide the whole form at
  // once and show the missing-phone text in its place.
  body_ = new QWidget;
  Page{title_, facts, sale, buyer, qist, Row{confirm_, cancelButton, Stretch{}}.gap(12)}.attachTo(body_);
  layout()->addWidget(body_);

  // The price feeds three things: the profit badge, the credit amounts on show, and the
  // installment with the cash due. Connecting after the widgets exist means that no handler meets
  // a half-built page.
  form_.price.changed().connect(this, [this] {
    refreshPhone();
    showCredit();
    refreshQist();
  });
  form_.buyerName.changed().connect(this, [this] { refreshCredit(); });
  form_.buyerPhone.changed().connect(this, [this] { refreshCredit(); });

  // The first fill. refreshCredit() draws nothing if the credit did not change, so it is
  // refreshQist(), through refreshPayment(), that surely gives the payment part its first content.
  refreshPhone();
  refreshCredit();
  refreshQist();
}

void DesktopMarkSoldPage::refreshPhone() {
  using namespace ui;
  const Shared<PhoneRecord> phone = form_.phone();
  // The stored phone can change at any time, so this runs for a page without a form too.
  if (!body_) return;
  // If the phone goes, the form is hidden rather than destroyed, and what was typed is there again
  // should the phone return.
  body_->setVisible(phone != nullptr);
  missing_->setVisible(!phone);
  if (!phone) return;
  title_->setText("Mark as Sold"_tr.tr() + u" — "_s + phone->brand + u' ' + phone->model);
  const bool seeCost = Access::can(permission::khataSeeBuyPrice);
  bought_->setText(
      "boughtForDateMsg"_tr.trParams({{"price", Access::canSeeCost() ? PkrFormatter::format(phone->buyPrice) : u"—"_s},
                                      {"date", DateFormatter::toDisplay(phone->buyDate)}}));
  QWidget* badge = nullptr;
  // No price typed yet is no loss: the badge waits for one.
  if (seeCost && phone->buyPrice != 0 && form_.priceValue() > 0) {
    // Bought for 40,000 and priced at 45,000, the phone shows +5,000 as profit; priced at 38,000
    // it comes to -2,000 and a loss. An equal price gives 0, which counts as a gain.
    const Rupees profit = form_.priceValue() - phone->buyPrice;
    const bool gain = profit >= 0;
    badge = Row{IconText{.icon = gain ? Icon::trendingUp : Icon::trendingDown,
                         .text = (gain ? u"+"_s : QString()) + PkrFormatter::format(profit) + u"  "_s +
                                 (gain ? "Profit"_tr.tr() : "Loss"_tr.tr()),
                         .size = 12,
                         .weight = Weight::semiBold,
                         .colour = gain ? colour::success : colour::error},
                Stretch{}}
                .build();
  }
  // A null badge empties the holder, so a cleared price also removes the figure shown before.
  profit_->setPart(badge);
}

void DesktopMarkSoldPage::refreshCredit() {
  // form_.refreshCredit() answers whether the credit changed. Skipping the redraw otherwise keeps
  // the switch from being replaced at each letter of the buyer's name.
  if (form_.refreshCredit()) showCredit();
}

void DesktopMarkSoldPage::showCredit() {
  using namespace ui;
  if (!credit_) return;
  // Without credit the box goes, and the payment is still worked out again, since credit of an
  // earlier buyer may have lowered the cash due.
  if (form_.creditAvailable() <= 0) {
    credit_->setPart(nullptr);
    refreshPayment();
    return;
  }
  // The switch is made anew on each redraw and takes its state from the form, so a price change
  // does not turn it off.
  auto* use = new Switch("Use customer credit"_tr, form_.useCredit, [this](bool on) {
    form_.useCredit = on;
    refreshPayment();
  });
  CardFrame* box =
      Card{switchRow("Use customer credit"_tr,
                     "applyCreditSubtitle"_tr.trParams({{"available", PkrFormatter::format(form_.creditAvailable())},
                                                        {"amount", PkrFormatter::format(form_.creditApplicable())}}),
                     use),
           14}
          .build();
  box->setTint(colour::withOpacity(colour::success, 0.08));
  credit_->setPart(box);
  refreshPayment();
}

void DesktopMarkSoldPage::refreshPayment() {
  if (!payment_) return;
  // Matches any method token that begins with "cash", not just that one word.
  const bool cash = form_.paymentMethod.startsWith(u"cash"_s);
  reference_->setVisible(!cash);
  // The amount is compared before anything is replaced. If 45,000 was due and still is, the
  // calculator stays with what was typed into it, which matters because many unrelated edits lead
  // here.
  const Rupees amount = form_.cashDueNow();
  // The calculator starts afresh for a new amount, so what was handed over is counted against it.
  if (cash && change_ && changeFor_ == amount) return;
  change_ = cash ? new ui::CashChangeCalculator(amount) : nullptr;
  // -1 marks that no calculator is on show, as in the member's starting value.
  changeFor_ = cash ? amount : -1;
  payment_->setPart(change_);
}

void DesktopMarkSoldPage::refreshQist() {
  if (!qistBlock_) return;
  // The block is hidden, not cleared, when qist is switched off, so its inputs keep their text for
  // switching back.
  qistBlock_->setVisible(form_.qist);
  qistBlock_->setPerInstallment(form_.perInstallmentAmount());
  const QString star = form_.qist ? u" *"_s : QString();
  if (buyerTitle_) buyerTitle_->setText(form_.qist ? "Customer (required for qist)"_tr : "Buyer Info (Optional)"_tr);
  buyerName_->input()->setLabel("Buyer Name"_tr.tr() + star);
  buyerPhone_->setLabel("Buyer Phone (optional)"_tr.tr() + star);
  refreshPayment();
}

void DesktopMarkSoldPage::showErrors() {
  // An absent error becomes an empty string, which clears the message left by an earlier attempt.
  price_->setError(form_.priceError().value_or(QString()));
  qistBlock_->setDownPaymentError(form_.downPaymentError().value_or(QString()));
  problem_->setText(form_.problem().value_or(QString()));
  problem_->setVisible(form_.problem().has_value());
}

void DesktopMarkSoldPage::cancel() {
  AppNavigator& navigator = AppNavigator::current();
  // Going back is tried first. With no page to return to, this one is replaced by the phone's
  // details, or by the list when the phone no longer exists.
  if (navigator.pop()) return;
  if (const Shared<PhoneRecord> phone = form_.phone())
    navigator.replace(route::khataDetail, *phone);
  else
    navigator.replace(route::khata);
}

void DesktopMarkSoldPage::confirmSale() {
  // saving_ is set before the first wait in confirming(), and a QCoro task starts running at once,
  // so a second press finds it set already.
  if (saving_ || !body_) return;
  confirming();
}

QCoro::Task<> DesktopMarkSoldPage::confirming() {
  // Every step after a wait first makes sure the page is still there.
  const std::shared_ptr<bool> alive = alive_;
  saving_ = true;
  // Each path that leaves the page open for another try has to run this; with saving_ still true,
  // confirmSale() would ignore every later press.
  const auto finish = [this] {
    saving_ = false;
    confirm_->setLoading(false);
    confirm_->setEnabled(true);
  };
  // The customer is checked only after the fields pass, and errors are shown after both, so that
  // problem() reflects the two steps together.
  const bool valid = form_.validate();
  if (valid) form_.checkCustomer();
  showErrors();
  if (!valid) {
    finish();
    co_return;
  }
  // Valid fields can still come with a problem, which stops the sale here with a prompt as well as
  // the line in the buyer's card.
  if (const OptionalText& problem = form_.problem()) {
    sources_.prompts.error("error"_tr, *problem);
    finish();
    co_return;
  }
  const Shared<PhoneRecord> phone = form_.phone();
  if (!phone) {
    finish();
    co_return;
  }
  // The draft is taken once, before the wait. What the checks pass is therefore exactly what is
  // recorded, even if a field is edited while they run.
  const SaleDraft draft = form_.draft();
  // The coroutine may be suspended here while the page is closed, so the local `alive` is read
  // before any member is touched.
  const bool passed = co_await form_.checks().pass(form_.recorder(), sources_.prompts, draft);
  if (!*alive) co_return;
  if (!passed) {
    finish();
    co_return;
  }
  confirm_->setLoading(true);
  confirm_->setEnabled(false);
  bool done = false;
  try {
    const Result<> recorded = form_.recorder().record(*phone, draft);
    if (!recorded) {
      // A refusal may come without a title, and then the general one is used.
      const Refusal& refusal = recorded.error();
      sources_.prompts.error(refusal.title.isEmpty() ? "error"_tr.tr() : refusal.title, refusal.message);
      finish();
      co_return;
    }
    // The phone is sold: the page has nothing more to confirm.
    done = true;
    // finish() is left out on purpose of the flow here: saving_ stays true, so the same phone
    // cannot be confirmed twice while the dialog is up.
    confirm_->setLoading(false);
    std::vector<PhoneRecord> sold;
    // The phone is read again after recording, so the dialog gets the record as it now stands. If
    // there is none, the list is empty.
    if (const Shared<PhoneRecord> now = form_.phone()) sold.push_back(*now);
    showSaleCompleteDialog(this, sources_.dovra, sources_.invoices, sources_.prompts, std::move(sold), nullptr);
    // A page that went away while the dialog was up must not change the route.
    if (!*alive) co_return;
    AppNavigator::current().push(route::khata);
  } catch (const std::exception&) {
    if (!*alive) co_return;
    sources_.prompts.error("error"_tr, "somethingWentWrong"_tr);
    // A failure before the sale was recorded frees the form for another try. One after it, from
    // the dialog or the navigation, shows the message but keeps confirming barred.
    if (!done) finish();
  }
}

}  // namespace kelvaro
