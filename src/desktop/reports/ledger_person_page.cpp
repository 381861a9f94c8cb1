/*
 * Lays out one person's ledger account and keeps it in step with the stored data. The constructor
 * builds a fixed frame of empty holders and sets up the watchers; refresh() then finds the person,
 * has makeParts() fill the frame when the side or key differs from the one shown, and hands the
 * person to each part. The head and the payables card are built anew on every refresh, while the
 * history and the other cards are kept and updated, so their state survives. The remind, print and
 * pay actions work on the person found last and do nothing without one.
 */
#include "desktop/reports/ledger_person_page.h"

#include <QLabel>

#include "core/access/access.h"
#include "core/access/permission_keys.h"
#include "core/format/pkr_formatter.h"
#include "core/interaction/user_prompts.h"
#include "core/services/dovra_service.h"
#include "core/util/whatsapp.h"
#include "desktop/reports/person_cards.h"
#include "desktop/reports/person_history_column.h"
#include "l10n/app_trans.h"
#include "modules/ledger/ledger_directory_notifier.h"
#include "modules/ledger/person_balance.h"
#include "modules/settings/message_templates.h"
#include "ui/accounting/voucher_form_dialog.h"
#include "ui/kit/button.h"
#include "ui/kit/card.h"
#include "ui/kit/header.h"
#include "ui/kit/kpi_strip.h"
#include "ui/kit/layout.h"
#include "ui/kit/refresh_on_changes.h"
#include "ui/kit/responsive_row.h"
#include "ui/kit/text.h"
#include "ui/loans/person_loans_card.h"
#include "ui/payables/party_plan_section.h"
#include "ui/products/product_label_options.h"
#include "ui/theme/theme.h"

namespace kelvaro {

using namespace Qt::StringLiterals;

namespace {

constexpr int sideWidth = 360;

/// A line cut to its room takes what its row leaves.
QLabel* widest(QLabel* label) {
  label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  return label;
}

// Joins the side, the phone and the CNIC, leaving out whichever of the last two is null or empty,
// so a person with neither gets the side alone with no trailing dot.
QString subtitleOf(const LedgerPerson& person) {
  QStringList parts{person.isSupplier() ? QString("Supplier"_tr) : QString("Customer"_tr)};
  // Numbers read left to right in Urdu too.
  const auto leftToRight = [](const QString& text) { return u'\u2066' + text + u'\u2069'; };
  // The Unicode isolate marks around the number keep its digits and signs in order without
  // affecting the direction of the text beside it.
  if (const QString phone = orEmpty(person.phone()); !phone.isEmpty()) parts << leftToRight(phone);
  if (const QString cnic = orEmpty(person.records().cnic); !cnic.isEmpty()) {
    parts << QString("cnicColumn"_tr) + u": "_s + leftToRight(cnic);
  }
  return parts.join(u"  ·  "_s);
}

}  // namespace

// An unset function, an empty name and a name of nothing but spaces all lead to the fallback; a
// real name comes back without its outer spaces.
QString LedgerPersonSources::reminderShop() const {
  const QString name = shopName ? shopName().trimmed() : QString();
  return name.isEmpty() ? u"Kelvaro"_s : name;
}

// Makes the frame without calling refresh() itself, so history(), contactCard() and the like
// return null until a refresh has found a person. The body reads sources_, since the parameter has
// been moved from.
DesktopLedgerPersonDetailPage::DesktopLedgerPersonDetailPage(LedgerPersonSources sources,
                                                             std::optional<LedgerPersonKey> chosen, QWidget* parent)
    : QWidget(parent), sources_(std::move(sources)) {
  using namespace ui;
  // Without a chosen person there is no lookup, so person_ stays null and each refresh shows only
  // the "none" text.
  if (chosen) lookup_.emplace(chosen->type, chosen->key);
  // Shared by the credit limit and contact cards, which makeParts() gives this same object, so it
  // has to be in place before the first refresh.
  saves_.emplace(sources_.dovra, sources_.prompts, sources_.sync, sources_.shopId);
  auto* none = Text{.text = "No customer or supplier selected"_tr, .colour = colour::hint}.build();
  none->setAlignment(Qt::AlignCenter);
  none->setMinimumHeight(240);
  none_ = none;
  head_ = new PartHolder;
  historyHolder_ = new PartHolder;
  cards_ = new PartHolder;
  cards_->setSpacing(20);
  auto* side = new QWidget;
  Column{cards_}.attachTo(side);
  body_ = new ResponsiveRowView(historyHolder_, side, 901, sideWidth);
  shown_ = Column{head_, body_}.gap(20).build();
  Page{none_, shown_}.attachTo(this);

  const auto& dovra = sources_.dovra;
  // These two watchers cover the same sources as stamp(): the directory and four boxes. A box
  // added here belongs there too, or a change to it while the page is hidden would not be noticed
  // in showEvent().
  new RefreshOnChanges(*this, sources_.directory.changed(), [this] { refresh(); });
  new RefreshOnChanges(*this,
                       {&dovra.box(boxes::installments), &dovra.box(boxes::customerProfiles), &dovra.box(boxes::shops),
                        &dovra.box(boxes::loans)},
                       [this] { refresh(); });
}

DesktopLedgerPersonDetailPage::~DesktopLedgerPersonDetailPage() = default;

// On the first show shownAt_ is still a default Stamp with a null directory, so any real directory
// makes the two differ and the page is filled.
void DesktopLedgerPersonDetailPage::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // What changed while the page was hidden; nothing is worked out again when nothing did.
  if (stamp() != shownAt_) refresh();
}

// Directories are compared by pointer, so a new one counts as a change even when its content is
// equal. Holding the shared pointer also keeps the old directory alive, so a new one cannot turn
// up at the same address and pass for it. Revisions are compared by position.
DesktopLedgerPersonDetailPage::Stamp DesktopLedgerPersonDetailPage::stamp() const {
  const DovraService& dovra = sources_.dovra;
  return {sources_.directory.directory(),
          {dovra.box(boxes::installments).revision(), dovra.box(boxes::customerProfiles).revision(),
           dovra.box(boxes::shops).revision(), dovra.box(boxes::loans).revision()}};
}

void DesktopLedgerPersonDetailPage::refresh() {
  // Taken before anything is worked out, and the lookup below reads the directory held in it. What
  // is shown therefore matches the stamp, and a change that comes in during the refresh still
  // differs from it at the next show.
  shownAt_ = stamp();
  if (lookup_) person_ = lookup_->find(shownAt_.directory);
  none_->setVisible(!person_);
  shown_->setVisible(bool(person_));
  if (!person_) return;
  const LedgerPerson& person = *person_;
  // The prefix tells apart a customer and a supplier with the same key: "12" becomes "c:12" or
  // "s:12". It also means the key is never empty, so the first person found differs from the
  // initial shownKey_ and gets parts.
  const QString key = QString(person.isSupplier() ? u"s:"_s : u"c:"_s) + person.key();
  if (key != shownKey_) {
    shownKey_ = key;
    // Has to come before the lines below, which use the part pointers that makeParts() sets.
    makeParts();
  }
  head_->setPart(header(person));
  // Null for a customer or a settled supplier; the holder is then hidden as well, so that it takes
  // no gap in the column.
  QWidget* payables = payablesCard(person);
  payables_->setPart(payables);
  payables_->setVisible(payables != nullptr);
  history_->setPerson(person);
  // Comes before the visibility line, which asks for the loans of the person set here.
  loans_->setPerson(person);
  // An empty card would leave a double gap; the page follows the loans to show it again.
  loans_->setVisible(!loans_->loans().empty());
  plan_->setPerson(person);
  if (creditLimit_) creditLimit_->setPerson(person);
  contact_->setPerson(person);
}

// Makes the history and every card afresh for person_, which must not be null. Only refresh()
// calls it, and refresh() then fills the parts with setPerson() and the payables holder with
// setPart().
void DesktopLedgerPersonDetailPage::makeParts() {
  using namespace ui;
  const LedgerPerson& person = *person_;
  history_ = new PersonHistoryColumn(sources_);
  historyHolder_->setPart(history_);
  payables_ = new PartHolder;
  loans_ = new PersonLoansCard({.dovra = sources_.dovra,
                                .sync = sources_.sync,
                                .prompts = sources_.prompts,
                                .directory = sources_.directory,
                                .shopId = sources_.shopId});
  plan_ = new PartyPlanSection({.dovra = sources_.dovra,
                                .sync = sources_.sync,
                                .prompts = sources_.prompts,
                                .accounting = sources_.accounting,
                                .shopId = sources_.shopId,
                                .openDocument =
                                    [this](documents::DocumentRequest request) {
                                      // The place is asked for when a document is opened, not when
                                      // the card is made.
                                      return documentOpenerAt(sources_.placeOf(this))(std::move(request));
                                    }},
                               sources_.directory);
  // Null for a supplier, and assigned each time, so that no pointer to an earlier customer's card
  // is left for refresh() to use. The checks on creditLimit_ here and in refresh() rest on this.
  creditLimit_ = person.isCustomer() ? new CreditLimitCard(*saves_, person) : nullptr;
  contact_ = new ContactCard(*saves_, sources_.directory, person);
  // The old cards leave before the new ones go in; the order of the calls below is the order on
  // the page.
  cards_->clearParts();
  cards_->addPart(payables_);
  cards_->addPart(loans_);
  cards_->addPart(plan_);
  if (creditLimit_) cards_->addPart(creditLimit_);
  cards_->addPart(contact_);
}

QWidget* DesktopLedgerPersonDetailPage::header(const LedgerPerson& person) {
  using namespace ui;
  const bool supplier = person.isSupplier();
  std::vector<QWidget*> actions;
  // A reminder is offered only to a customer who still owes something; a balance of zero or below
  // leaves the print action alone in the head.
  if (!supplier && person.outstanding() > 0) {
    // The local button has the same name as the method and hides it, so the call needs this->.
    Button remind = Button::action("sendWhatsApp"_tr, Icon::chat, [this] { this->remind(); });
    remind.text = QColor(colour::success);
    actions.push_back(remind.build());
  }
  actions.push_back(Button::action("pdfActions"_tr, Icon::print, [this] { printStatement(); }).build());
  auto* head = new PageHeader(person.name(), subtitleOf(person), supplier ? Icon::shipping : Icon::person,
                              QColor(supplier ? colour::secondary : colour::primary), std::move(actions));
  const PersonBalance balance = PersonBalance::of(person);
  const bool good = balance.tone == PersonBalanceTone::good;
  // The hint under the total counts the person's phone records, not the payments: three phones
  // give "3" before the translated word.
  const qsizetype phones = person.records().phones.size();
  QWidget* strip = KpiStrip{{{.label = supplier ? QString("totalPurchased"_tr) : QString("totalSold"_tr),
                              .value = PkrFormatter::format(person.totalAmount()),
                              .icon = Icon::cart,
                              .colour = QColor(colour::primary),
                              .hint = QString::number(phones) + u' ' + QString("transactions"_tr)},
                             {.label = supplier ? QString("paidColumn"_tr) : QString("received"_tr),
                              .value = PkrFormatter::format(person.totalPaid()),
                              .icon = Icon::money,
                              .colour = QColor(colour::success)},
                             {.label = balance.label,
                              .value = PkrFormatter::format(balance.amount),
                              .icon = good ? Icon::checkCircle : Icon::hourglass,
                              .colour = QColor(good ? colour::success : colour::error),
                              .hint = balance.caption}}}
                       .build();
  return Column{head, strip}.gap(16).build();
}

// Returns null unless the shop owes this supplier more than zero. Otherwise it lists the total,
// one line for each unpaid purchase and the pay button.
QWidget* DesktopLedgerPersonDetailPage::payablesCard(const LedgerPerson& person) {
  using namespace ui;
  if (!person.isSupplier() || person.outstanding() <= 0) return nullptr;
  auto* lines =
      Column{
          Row{Text{.text = "outstanding"_tr, .weight = Weight::bold}.build(), Stretch{},
              Text{.text = PkrFormatter::format(person.outstanding()), .weight = Weight::bold, .colour = colour::error}
                  .build()}}
          .gap(10)
          .build();
  for (const auto& phone : person.unpaidPurchases()) {
    lines->layout()->addWidget(Row{
        // Trimming removes the joining space when the brand or the model is empty.
        widest(Text{.text = (phone->brand + u' ' + phone->model).trimmed(), .colour = colour::slate, .oneLine = true}
                   .build()),
        Text{.text = PkrFormatter::format(owedOnPurchase(person, *phone)), .colour = colour::slate}.build()}
                                   .gap(8)
                                   .build());
  }
  lines->layout()->addWidget(
      Button{.label = "paySupplier"_tr, .icon = Icon::money, .onPress = [this] { paySupplier(); }, .fullWidth = true}
          .build());
  return Card{lines}.build();
}

void DesktopLedgerPersonDetailPage::remind() {
  if (!person_) return;
  // A number that cannot be normalised ends here with a notice, before any message is built.
  if (!WhatsApp::normalise(person_->phone())) {
    sources_.prompts.info("Remind on WhatsApp"_tr, "noPhoneForReminder"_tr);
    return;
  }
  const QString shop = sources_.reminderShop();
  // The amount is the whole outstanding balance, not one instalment, and the days are given as 0.
  const QString text = MessageTemplates(sources_.dovra, sources_.sync, sources_.shopId)
                           .build(MessageKind::qistDue, {{u"name"_s, person_->name()},
                                                         {u"shop"_s, shop},
                                                         {u"amount"_s, PkrFormatter::format(person_->outstanding())},
                                                         {u"days"_s, u"0"_s}});
  // The first test keeps an unset function from being called, which would throw. A missing sender
  // and a failed one end in the same error.
  if (!sources_.sendWhatsApp || !sources_.sendWhatsApp(person_->phone(), text)) {
    sources_.prompts.error("Remind on WhatsApp"_tr, "whatsappFailed"_tr);
  }
}

void DesktopLedgerPersonDetailPage::printStatement() {
  if (!person_) return;
  // The permission is checked when the action runs; header() adds the button whoever is using the
  // page.
  if (Access::deny(permission::reportsExport, sources_.prompts)) return;
  if (sources_.openStatement) sources_.openStatement(this, *person_);
}

// Opens a payment voucher filled in with the supplier's name and phone, and offers the same unpaid
// purchases that payablesCard() lists.
void DesktopLedgerPersonDetailPage::paySupplier() {
  if (!person_ || !person_->isSupplier()) return;
  ui::VoucherFormDialog::open(
      this, {.parts = sources_.voucherParts, .openDocument = ui::documentOpenerAt(sources_.placeOf(this))},
      voucher_type::payment,
      {.partyName = person_->name(),
       .partyPhone = orEmpty(person_->phone()),
       .partyType = u"supplier"_s,
       .payablesOverride = person_->unpaidPurchases()});
}

}  // namespace kelvaro
