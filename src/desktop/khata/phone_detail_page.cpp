/*
 * Shows one phone of the khata: its facts and actions on the left, and on the right either the
 * ways out of stock or the form that reverses its sale. The page keeps the phone's id rather than
 * a record; refresh() reads the record again through phone() and builds the body anew when that
 * record or the paid sum changes. The side column is the exception: it is carried from one body to
 * the next so that typed text survives, and settlement_ and reverse_ point into it. Changes go
 * through actions_, and the resulting box events lead back to refresh(). The reversing_ flag keeps
 * the side column in place while a reversal runs.
 */
#include "desktop/khata/phone_detail_page.h"

#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>
#include <algorithm>

#include <QCoro/QCoroTask>

#include "core/access/access.h"
#include "core/access/permission_keys.h"
#include "core/format/phone_attributes.h"
#include "core/format/pkr_formatter.h"
#include "core/interaction/user_prompts.h"
#include "core/navigation/routes.h"
#include "core/routing/app_navigator.h"
#include "core/services/dovra_service.h"
#include "core/services/services.h"
#include "data/models/sale_reversal.h"
#include "desktop/app/app_documents.h"
#include "l10n/app_localizer.h"
#include "l10n/app_trans.h"
#include "modules/khata/imei_prompt.h"
#include "modules/khata/khata_session.h"
#include "modules/khata/pos_inbox.h"
#include "modules/sales/invoice_book.h"
#include "ui/documents/document_openers.h"
#include "ui/khata/imei_history_card.h"
#include "ui/khata/return_to_supplier_dialog.h"
#include "ui/khata/reverse_sale_dialog.h"
#include "ui/khata/settlement_form.h"
#include "ui/kit/alert_card.h"
#include "ui/kit/button.h"
#include "ui/kit/card.h"
#include "ui/kit/controls.h"
#include "ui/kit/fact_grid.h"
#include "ui/kit/layout.h"
#include "ui/kit/pill.h"
#include "ui/kit/responsive_row.h"
#include "ui/kit/text.h"
#include "ui/theme/theme.h"

namespace kelvaro {

using namespace Qt::StringLiterals;

namespace {

const QString dash = u"—"_s;

// Passed to openDocument() as a plain int; label has no case of its own there and takes the
// default branch.
enum DocumentKind { receipt, invoice, label };

// "05 Jan 2025", the month's short name in the language shown.
QString dayText(const DateTime& moment) {
  const QDate day = moment.date();
  return QString::number(day.day()).rightJustified(2, u'0') + u' ' + AppLocalizer::monthShort(day.month()) + u' ' +
         QString::number(day.year());
}

QString pkr(Rupees amount) {
  return "PKR @v1"_tr.trParams({{"v1", PkrFormatter::grouped(amount)}});
}

// Text made up of spaces alone counts as missing too, and whatever is shown comes back trimmed.
QString orDash(const OptionalText& text) {
  const QString shown = orEmpty(text).trimmed();
  return shown.isEmpty() ? dash : shown;
}

// Raises the first letter and leaves the rest as it is, so "used" becomes "Used" and "bank
// transfer" becomes "Bank transfer".
QString capitalised(const QString& text) {
  return text.isEmpty() ? text : text.left(1).toUpper() + text.mid(1);
}

// The page's own pill: unlike the shared one it does not ask whether a qist plan is paid off.
ui::StatusPill pillOf(const PhoneRecord& phone) {
  // The sale date decides before the returned flag does: a phone that came back and was sold again
  // reads "Sold" or "Qist", and "Returned" is left for one that is back in stock.
  if (phone.isReturned && !phone.sellDate) return {.text = u"Returned"_s, .tone = ui::PillTone::neutral};
  if (!phone.sellDate) return {.text = u"In Stock"_s, .tone = ui::PillTone::info};
  if (phone.isInstallment) return {.text = u"Qist"_s, .tone = ui::PillTone::warning};
  return {.text = u"Sold"_s, .tone = ui::PillTone::success};
}

// The first five facts are always listed, with a dash for a blank RAM, storage or colour. The
// optional ones after them are left out when they have no value, so the length of the list varies
// from phone to phone.
std::vector<std::pair<QString, QString>> purchaseFacts(const PhoneRecord& phone) {
  std::vector<std::pair<QString, QString>> facts{
      {u"Category"_s, AppTrans::translate(phone.categoryName())},
      {u"Condition"_s, capitalised(phone.condition)},
      {u"RAM"_s, orDash(phone.ram)},
      {u"Storage"_s, orDash(phone.storage)},
      {u"Color"_s, orDash(phone.color)},
  };
  // A text that is not empty also proves that the optional holds a value, which makes the
  // dereference in the next line valid.
  if (!orEmpty(phone.ptaStatus).isEmpty())
    facts.emplace_back(u"PTA / network"_s, PhoneAttributes::ptaLabel(*phone.ptaStatus));
  if (!orEmpty(phone.grade).isEmpty()) facts.emplace_back(u"Grade"_s, PhoneAttributes::gradeLabel(*phone.grade));
  if (phone.batteryHealth) facts.emplace_back(u"Battery health"_s, QString::number(*phone.batteryHealth) + u'%');
  if (phone.inspection && !phone.inspection->isEmpty()) {
    facts.emplace_back(u"Checked"_s, PhoneAttributes::inspectionNames(*phone.inspection).join(u", "_s));
  }
  if (phone.retailPrice) facts.emplace_back(u"Retail price"_s, pkr(*phone.retailPrice));
  if (phone.wholesalePrice) facts.emplace_back(u"Wholesale price"_s, pkr(*phone.wholesalePrice));
  facts.emplace_back(u"Bought on"_s, dayText(phone.buyDate));
  // Without the right to see costs the row is missing altogether, not dashed; saleFacts() treats
  // the profit the same way, since price and profit together would give the cost away.
  if (Access::canSeeCost()) facts.emplace_back(u"Cost"_s, pkr(phone.buyPrice));
  facts.emplace_back(u"Supplier"_s, phone.sellerName.trimmed().isEmpty() ? dash : phone.sellerName);
  return facts;
}

// Needs a phone with a sale date, which is dereferenced without a test; summary() calls it under
// that condition.
std::vector<std::pair<QString, QString>> saleFacts(const PhoneRecord& phone) {
  const Rupees price = phone.sellPrice.value_or(0);
  std::vector<std::pair<QString, QString>> facts{
      {u"Sold on"_s, dayText(*phone.sellDate)},
      {u"Sale price"_s, pkr(price)},
  };
  if (Access::canSeeCost()) {
    // A sale without a recorded price counts as zero profit, not as a loss of the whole cost. With
    // a price of 50000 and a cost of 42000 the profit is 8000 and gets a leading plus; a negative
    // profit gets no sign added here.
    const Rupees profit = phone.sellPrice ? price - phone.buyPrice : 0;
    facts.emplace_back(u"Profit"_s, (profit >= 0 ? u"+"_s : QString()) + pkr(profit));
  }
  facts.emplace_back(u"Buyer"_s, orDash(phone.buyerName));
  facts.emplace_back(u"Buyer phone"_s, orDash(phone.buyerPhone));
  facts.emplace_back(u"Payment"_s,
                     phone.paymentMethod && !phone.paymentMethod->isEmpty() ? capitalised(*phone.paymentMethod) : dash);
  if (phone.hasGuarantor()) {
    QStringList parts{orEmpty(phone.guarantorName).trimmed()};
    // The phone and CNIC join the name when they are not blank, so a missing one leaves no empty
    // place between the dots.
    for (const OptionalText& part : {phone.guarantorPhone, phone.guarantorCnic}) {
      if (!orEmpty(part).trimmed().isEmpty()) parts << orEmpty(part).trimmed();
    }
    facts.emplace_back(u"Guarantor (Zamin)"_s, parts.join(u" · "_s));
  }
  return facts;
}

QWidget* divider() {
  auto* line = new QFrame;
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Plain);
  QPalette palette = line->palette();
  palette.setColor(QPalette::WindowText, QColor(ui::colour::hairline));
  line->setPalette(palette);
  return line;
}

// Takes a widget off the page at once but deletes it later, from the event loop. A refresh can be
// set off by a click on a button inside that very widget, and deleting it on the spot would
// destroy the button while its handler still runs. Detaching it also hides it from the search in
// factOf(). Null is accepted.
void dispose(QWidget* widget) {
  if (!widget) return;
  widget->hide();
  widget->setParent(nullptr);
  widget->deleteLater();
}

}  // namespace

// paid_ is built from the member phoneId_, because the parameter of nearly the same name has been
// moved from by then. Members are initialised in the order of their declaration, so phoneId_ has
// to stay declared before paid_.
PhoneDetailPage::PhoneDetailPage(DovraService& dovra, PhoneActions& actions, const InvoiceBook& invoices,
                                 UserPrompts& prompts, QString phoneId, QWidget* parent)
    : QWidget(parent),
      dovra_(dovra),
      actions_(actions),
      invoices_(invoices),
      prompts_(prompts),
      phoneId_(std::move(phoneId)),
      paid_(dovra, phoneId_) {
  auto* host = new QWidget;
  holder_ = new QVBoxLayout(host);
  holder_->setContentsMargins({});
  ui::Page{host}.attachTo(this);
  // Events about other phones are ignored, so a busy box does not rebuild this page.
  watching_.push_back(dovra_.box(boxes::phones).changed().connect([this](std::span<const BoxEvent> events) {
    if (std::ranges::any_of(events, [this](const BoxEvent& event) { return event.key.toString() == phoneId_; }))
      refresh();
  }));
  // The paid sum has its own signal, as qistCard() shows it and it is not read from the phone
  // record.
  watching_.push_back(paid_.changed().connect([this] { refresh(); }));
  refresh();
}

// Reads the box at each call, so a caller gets the record as it stands now. One marked deleted
// counts as absent, and the page then shows "No phone selected".
Shared<PhoneRecord> PhoneDetailPage::phone() const {
  auto found = dovra_.box(boxes::phones).get(phoneId_);
  return found && !found->isDeleted ? found : nullptr;
}

// Finds a fact by the accessible name of its widget, which has the form "LABEL: value". For "Qist"
// the prefix is "QIST: " and the answer is the line set in qistCard(). An unknown label gives an
// empty string.
QString PhoneDetailPage::factOf(const QString& label) const {
  const QString prefix = label.toUpper() + u": "_s;
  for (const QWidget* child : findChildren<QWidget*>()) {
    // isHidden() is true for a widget that was hidden explicitly, whereas isVisible() would also
    // be false for all of them while the page itself is not yet on screen.
    if (child->isHidden()) continue;
    const QString name = child->accessibleName();
    if (name.startsWith(prefix)) return name.mid(prefix.size());
  }
  return {};
}

// Swaps the body in the layout for a newly built one. The order matters: the old body is taken out
// first, the new one takes over side_, and the old one is disposed of last.
void PhoneDetailPage::refresh() {
  using namespace ui;
  const Shared<PhoneRecord> shown = phone();
  // Null on the first call, when the layout is still empty. Deleting the item further down frees
  // the layout's wrapper, not the widget in it.
  QLayoutItem* old = holder_->takeAt(0);
  QWidget* oldBody = old ? old->widget() : nullptr;
  delete old;
  if (!shown) {
    // The three pointers are cleared together with the side they point into. reverseSale() and the
    // form's callback test them for null, so none may be left dangling.
    dispose(side_);
    side_ = nullptr;
    settlement_ = nullptr;
    reverse_ = nullptr;
    auto* none = Text{.text = "No phone selected"_tr, .colour = colour::hint}.build();
    none->setAlignment(Qt::AlignCenter);
    none->setMinimumHeight(240);
    holder_->addWidget(none);
    dispose(oldBody);
    return;
  }
  const bool sold = shown->sellDate.has_value();
  // The side keeps what is typed into it, unless the sale it settles changed: an edit of the price, a payment or a
  // collection changes what may go back, and the card then offers that.
  const Rupees refundable = sold ? actions_.refundableFor(*shown) : 0;
  // Editing the colour leaves the refundable sum alone and keeps the side; a sum that goes from
  // 50000 to 45000 builds a new one, and typed text is lost. While reversing_ is set nothing is
  // replaced, because reverseSale() is still working with the form and button when the box reports
  // its change.
  if (!reversing_ && (!side_ || sold != sideForSold_ || refundable != sideRefundable_)) {
    dispose(side_);
    settlement_ = nullptr;
    reverse_ = nullptr;
    side_ = sideColumn(*shown);
    sideForSold_ = sold;
    sideRefundable_ = refundable;
  }
  auto* body = new ResponsiveRowView(summary(*shown), side_, 901, 0);
  body->setShares(2, 1);
  holder_->addWidget(body);
  // Must come after the new row has been given side_, which until then sits inside the old body
  // and would be deleted along with it.
  dispose(oldBody);
}

// Built from the given record alone and thrown away at the next refresh, so nothing the user types
// may live here.
QWidget* PhoneDetailPage::summary(const PhoneRecord& phone) {
  using namespace ui;
  const StatusPill pill = pillOf(phone);
  const auto history = imeiHistoryOf(dovra_, phone, sessionShopId());
  // Puts a space of size zero where a part is absent, since the column's list has a fixed number
  // of places.
  const auto optional = [](QWidget* widget) { return widget ? Item(widget) : Item(Space{0}); };
  QWidget* sale = nullptr;
  if (phone.sellDate) sale = Column{divider(), FactGrid{saleFacts(phone)}}.gap(16).build();
  QWidget* card =
      Card{Column{Text{.text = phone.brand + u' ' + phone.model, .size = 24, .weight = Weight::extraBold},
                  Text{.text = phone.imei.isEmpty() ? u"No IMEI recorded"_s : phone.imei, .colour = colour::slate},
                  Row{new PillView(pill.text, pill.tone), Stretch{}}, actionRow(phone), divider(),
                  FactGrid{purchaseFacts(phone)}, optional(history ? buildImeiHistoryCard(*history) : nullptr),
                  optional(sale)}
               .gap(14)}
          .build();
  // A qist sale gets its plan and a returned phone back in stock gets a notice. An outright sale
  // or an ordinary phone in stock has nothing below the card.
  QWidget* below = nullptr;
  if (phone.sellDate && phone.isInstallment) {
    below = qistCard(phone);
  } else if (phone.isReturned && !phone.sellDate) {
    auto* notice = new AlertCardView({.colour = QColor(colour::slate),
                                      .icon = Icon::info,
                                      .title = "Previously returned"_tr,
                                      .message = u"This phone was returned from a customer and is back in stock."_s,
                                      .closable = false});
    below = notice;
  }
  return Column{card, optional(below)}.gap(16).build();
}

// The handlers hold their own copy of the record, which is sound because the row is rebuilt
// whenever the record changes. The side column lives longer and therefore looks the record up at
// the click.
QWidget* PhoneDetailPage::actionRow(const PhoneRecord& phone) {
  using namespace ui;
  auto* row = new QWidget;
  auto* flow = new FlowLayout(row);
  flow->setContentsMargins({});
  flow->setGap(8);
  const auto add = [flow](const Button& button) { flow->addWidget(button.build()); };
  // Only a phone in stock can go to the till: a sold one would be dropped there.
  if (!phone.sellDate) {
    add(Button{
        .label = "Quote or sell at the till"_tr, .icon = Icon::cart, .onPress = [this, phone] { sendToTill(phone); }});
  }
  add(Button::action("Receipt"_tr, Icon::receipt, [this, phone] { openDocument(phone, receipt); }));
  add(Button::action("Invoice"_tr, Icon::print, [this, phone] { openDocument(phone, invoice); }));
  add(Button::action("Label"_tr, Icon::tag, [this, phone] { openDocument(phone, label); }));
  if (phone.sellDate) {
    const bool qist = phone.isInstallment;
    // The kind of sale picks both the permission and the editor: installmentsEdit for a qist plan,
    // salesCreate for an outright sale. Without the permission the button is not shown at all.
    if (Access::can(qist ? permission::installmentsEdit : permission::salesCreate)) {
      add(Button::action(qist ? "Edit qist"_tr : "Edit sale"_tr, Icon::edit, [phone, qist] {
        AppNavigator::current().push(qist ? route::installmentsEdit : route::khataEditSale, phone);
      }));
    }
  }
  add(Button::action("Edit"_tr, Icon::edit, [phone] { AppNavigator::current().push(route::editPhone, phone); }));
  add(Button{.label = "Delete"_tr,
             .icon = Icon::trash,
             .onPress = [this, phone] { confirmDelete(phone); },
             .type = ButtonType::outlined,
             .background = colour::withOpacity(colour::error, 0.08),
             .text = QColor(colour::error),
             .border = colour::withOpacity(colour::error, 0.3)});
  return row;
}

QWidget* PhoneDetailPage::qistCard(const PhoneRecord& phone) {
  using namespace ui;
  // The plan's own total comes first, then the sale price, then zero.
  const Rupees total = phone.installmentTotal.value_or(phone.sellPrice.value_or(0));
  const Rupees paid = paid_.value();
  // With a total of 60000 and 15000 paid, 45000 is outstanding and the bar stands at a quarter.
  // With 70000 paid the difference is negative and is held at 0, the bar stays full and the
  // payment button goes away.
  const Rupees outstanding = std::clamp<Rupees>(total - paid, 0, 1'000'000'000'000'000);
  auto* bar = new ProgressBar;
  bar->setColour(colour::warning);
  // The test for a total of at least 1 avoids dividing by zero; such a plan shows an empty bar.
  bar->setShare(total >= 1 ? std::clamp(double(paid) / double(total), 0.0, 1.0) : 0.0);
  const QString line =
      "PKR @v1 paid of PKR @v2 — PKR @v3 outstanding"_tr.trParams({{"v1", PkrFormatter::grouped(paid)},
                                                                   {"v2", PkrFormatter::grouped(total)},
                                                                   {"v3", PkrFormatter::grouped(outstanding)}});
  auto* lineLabel = Text{.text = line}.build();
  // Lets factOf() find this line under the label "Qist".
  lineLabel->setAccessibleName(u"QIST: "_s + line);
  QWidget* pay = nullptr;
  if (outstanding > 0) {
    pay = Button{.label = "Record a payment"_tr,
                 .icon = Icon::money,
                 .onPress = [phone] { AppNavigator::current().push(route::installmentsDetail, phone); },
                 .background = QColor(colour::warning)}
              .build();
  }
  return Card{Column{Text{.text = "Qist plan"_tr, .size = 16, .weight = Weight::bold, .colour = colour::warning},
                     lineLabel, bar, pay ? Item(Row{pay, Stretch{}}.build()) : Item(Space{0})}
                  .gap(12)}
      .build();
}

// refresh() may keep this column through several changes of the record, so its handlers capture
// the page and call phone() when clicked. If the phone has gone by then, the click does nothing.
QWidget* PhoneDetailPage::sideColumn(const PhoneRecord& phone) {
  using namespace ui;
  if (phone.sellDate) return returnCard(phone);
  const QString id = phone.clientId;
  return Card{Column{Button{.label = "Mark as sold"_tr,
                            .icon = Icon::money,
                            .onPress =
                                [this] {
                                  if (auto shown = this->phone())
                                    AppNavigator::current().push(route::khataSell, *shown);
                                },
                            .type = ButtonType::outlined,
                            .fullWidth = true,
                            .background = colour::withOpacity(colour::primary, 0.08),
                            .text = QColor(colour::primary),
                            .border = colour::withOpacity(colour::primary, 0.2)},
                     Button{.label = "returnToSupplier"_tr,
                            .icon = Icon::refresh,
                            .onPress =
                                [this] {
                                  if (auto shown = this->phone()) returnToSupplier(*shown);
                                },
                            .type = ButtonType::outlined,
                            .fullWidth = true,
                            .background = colour::withOpacity(colour::warning, 0.08),
                            .text = QColor(colour::warning),
                            .border = colour::withOpacity(colour::warning, 0.2)}}
                  .gap(10),
              16}
      .build();
}

// Sets settlement_ and reverse_ as well as returning the card; refresh() clears both before it
// calls sideColumn().
QWidget* PhoneDetailPage::returnCard(const PhoneRecord& phone) {
  using namespace ui;
  const Rupees refundable = actions_.refundableFor(phone);
  // The callback tests both pointers because it could run while the form is still being
  // constructed or before the button exists. The button's starting state is therefore taken from
  // isComplete() directly.
  settlement_ = new SettlementForm(refundable, saleReversalTexts(refundable), {}, [this] {
    if (reverse_) reverse_->setEnabled(!reversing_ && settlement_ && settlement_->isComplete());
  });
  reverse_ = Button{.label = "Reverse sale"_tr,
                    .icon = Icon::refresh,
                    .onPress =
                        [this] {
                          if (auto shown = this->phone()) reverseSale(*shown);
                        },
                    .type = ButtonType::outlined,
                    .fullWidth = true,
                    .text = QColor(colour::error),
                    .border = QColor(colour::error),
                    .enabled = settlement_->isComplete()}
                 .build();
  return Card{Column{Text{.text = "Return / refund"_tr, .size = 16, .weight = Weight::bold}, divider(),
                     Text{.text = "This reverses the sale — buyer, price and any qist plan are cleared and the phone "
                                  "returns to stock."_tr,
                          .colour = colour::slate},
                     settlement_, reverse_}
                  .gap(12),
              16}
      .build();
}

void PhoneDetailPage::sendToTill(const PhoneRecord& phone) {
  if (phone.sellDate) return;
  // The inbox is created on first use and registered with Services, so later calls find the same
  // one. The phone goes in before the till is opened, so it is already waiting there when the
  // route is pushed.
  auto* inbox = Services::maybeFind<PosInbox>();
  (inbox ? *inbox : Services::put(std::make_unique<PosInbox>())).addPhone(phone);
  AppNavigator::current().push(route::pos);
  prompts_.success("Sent to the till"_tr, phone.brand + u' ' + phone.model);
}

void PhoneDetailPage::openDocument(const PhoneRecord& phone, int kind) {
  const ui::DocumentPlace place = documentPlace(this, prompts_);
  switch (kind) {
    case receipt:
      ui::openPhoneReceiptPdf(place, dovra_, invoices_, phone);
      break;
    case invoice:
      ui::openPhoneInvoicePdf(place, dovra_, invoices_, phone);
      break;
    default:
      // The label opener takes a list of phones, hence the list of one.
      ui::openPhoneLabelsPdf(place, &dovra_, {phone});
      break;
  }
}

void PhoneDetailPage::confirmDelete(const PhoneRecord& phone) {
  // The lambda captures nothing and takes its values as parameters on purpose: parameters are
  // copied into the coroutine's frame, while captures would die with the temporary lambda at the
  // end of this statement, before the answer arrives. The QPointer turns null if the page is
  // destroyed meanwhile.
  [](QPointer<PhoneDetailPage> page, PhoneRecord phone) -> QCoro::Task<> {
    // Fetched before the wait, so that the prompts can be reached later without going through the
    // page.
    UserPrompts& prompts = page->prompts_;
    const bool confirmed = co_await prompts.confirm(
        {.title = "Delete this phone?"_tr,
         .message = "This removes @v1 @v2 from the khata (and the app) permanently."_tr.trParams(
             {{"v1", phone.brand}, {"v2", phone.model}}),
         .confirmLabel = "Delete"_tr,
         .destructive = true});
    // The page may have been closed while the question was open, so it is tested before anything
    // is read from it.
    if (!page || !confirmed) co_return;
    Result<> done;
    // A failure can come back as a result or as an exception; both end up in `done` and are
    // reported in one place.
    try {
      done = page->actions_.remove(phone.clientId);
    } catch (const std::exception& failure) {
      done = refuse(QString::fromUtf8(failure.what()));
    }
    if (!done) {
      prompts.error("Error"_tr, done.error().message);
      co_return;
    }
    if (page) AppNavigator::current().push(route::khata);
  }(this, phone);
}

void PhoneDetailPage::returnToSupplier(const PhoneRecord& phone) {
  // Takes parameters instead of captures for the same reason as confirmDelete(). The dialog is
  // given the actions and carries out the return itself; what is left here is to leave the page,
  // if it still exists and the dialog answered true.
  [](QPointer<PhoneDetailPage> page, PhoneRecord phone) -> QCoro::Task<> {
    const bool returned = co_await showReturnToSupplierDialog(page->window(), phone, page->actions_, page->prompts_);
    if (returned && page) AppNavigator::current().replace(route::khata);
  }(this, phone);
}

void PhoneDetailPage::reverseSale(const PhoneRecord& phone) {
  // Refuses a second run while one is under way, and also a form that is absent or incomplete, so
  // the lines below can use settlement_ and reverse_ without testing them.
  if (reversing_ || !settlement_ || !settlement_->isComplete()) return;
  // Set before returnSale(), whose change to the phone can call refresh() before it returns; the
  // flag stops that refresh from replacing the form and button in use.
  reversing_ = true;
  reverse_->setEnabled(false);
  reverse_->setText("Reversing…"_tr);
  // When the form offers no choice, the settlement is recorded as adjust.
  const Settlement settlement{.kind = settlement_->choice().value_or(settlement_kind::adjust),
                              .amount = settlement_->amount()};
  Result<> done;
  try {
    done = actions_.returnSale(phone.clientId, settlement_->reason(), settlement, settlement_->note());
  } catch (const std::exception& failure) {
    done = refuse(QString::fromUtf8(failure.what()));
  }
  // Cleared on success and failure alike; left set, it would block later attempts and keep
  // refresh() from renewing the side.
  reversing_ = false;
  if (!done) {
    // What was typed stays for another try.
    if (reverse_) {
      reverse_->setText("Reverse sale"_tr);
      reverse_->setEnabled(settlement_->isComplete());
    }
    prompts_.error("Error"_tr, done.error().message);
    return;
  }
  AppNavigator::current().push(route::khata);
  // The record is still valid here although the sale is undone, because the click handler holds it
  // through its shared pointer until this method returns.
  prompts_.warning("Returned"_tr, "@v1 put back in stock."_tr.trParams({{"v1", phone.brand + u' ' + phone.model}}));
}

}  // namespace kelvaro
