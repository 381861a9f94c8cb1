/*
 * Edits an instalment sale after it was made: customer, guarantor and plan terms in one form, the
 * received payments in a list below. EditQistBody reads the phone and its payments through its
 * notifier and writes back through it; an update answers with a problem text or with nothing,
 * which decides whether an error is shown. refresh() builds and fills the form the first time a
 * phone is there, and later redraws just the paid note, the payments and the change log, so that
 * typed plan values stay. One payment at most is open in a PaymentEditor, the one named by
 * editing_.
 */
#include "desktop/installments/edit_qist_page.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpressionValidator>

#include <QCoro/QCoroTask>

#include "core/format/date_formatter.h"
#include "core/format/labels.h"
#include "core/format/pkr_formatter.h"
#include "core/interaction/user_prompts.h"
#include "core/services/dovra_service.h"
#include "desktop/installments/qist_payment_rows.h"
#include "l10n/app_trans.h"
#include "modules/accounting/payment_accounts.h"
#include "ui/fields/guarantor_fields.h"
#include "ui/kit/button.h"
#include "ui/kit/card.h"
#include "ui/kit/date_field.h"
#include "ui/kit/field.h"
#include "ui/kit/layout.h"
#include "ui/kit/refresh_on_changes.h"
#include "ui/kit/text.h"
#include "ui/theme/theme.h"

namespace kelvaro {

using namespace Qt::StringLiterals;

namespace {

// Not translated, unlike the labels, because it is compared with the stored note and written back
// to it.
const QString downPayment = u"Down payment"_s;

/// A field that takes at most `digits` digits and nothing else.
ui::TextInput* digitsField(const QString& label, const QString& text, int digits, QLineEdit*& edit) {
  auto* field = ui::TextField{.label = label, .text = text}.build();
  edit = field->edit();
  // The validator matches the whole text, so with digits at 13 the pattern [0-9]{0,13} refuses a
  // 14th digit as well as a letter. The lower bound of 0 lets the field be emptied.
  edit->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9]{0,%1}"_s.arg(digits)), field->edit()));
  edit->setInputMethodHints(Qt::ImhDigitsOnly);
  return field;
}

// Text without a number gives 0, the same as a typed 0. Where blank has a meaning of its own, as
// with the due day, the caller must test for it first.
Rupees numberIn(const QString& text) {
  return parseInteger(digitsOf(text)).value_or(0);
}

// A cleared field goes on as an empty text, not as an absent one.
OptionalText typed(const QLineEdit* edit) {
  return edit->text();
}

/// The editor of one payment: its day, amount, account and note, until saved or cancelled.
class PaymentEditor final : public QWidget {
public:
  // Day and account are copied into date_ and method_, and the pickers change these copies; the
  // entry itself is only read here. Holding it as Shared keeps it alive while the list around the
  // editor is rebuilt.
  PaymentEditor(InstallmentsNotifier& notifier, QistPageSources& sources, Shared<InstallmentEntry> payment,
                ui::DateBounds bounds, std::function<void()> close)
      : notifier_(notifier), prompts_(sources.prompts), payment_(std::move(payment)), close_(std::move(close)) {
    using namespace ui;
    date_ = payment_->paymentDate;
    method_ = payment_->paymentMethod;
    auto* day = DateField{.label = "paymentDate"_tr,
                          .date = date_.date(),
                          .onChange =
                              [this](QDate picked) {
                                // Only the day changes: a payment of 5 March, 14:30, moved to 7
                                // March stays at 14:30.
                                date_ = DateTime::local(picked.year(), picked.month(), picked.day(), date_.hour(),
                                                        date_.minute(), date_.second());
                              },
                          .bounds = bounds}
                    .build();
    auto* amount = digitsField("amount"_tr, QString::number(payment_->amount), 12, amount_);
    auto* account =
        new PaymentAccountField(sources.accounts, method_, [this](const QString& token) { method_ = token; });
    const QString note = orEmpty(payment_->note);
    // The down payment's note is a marker rather than something the user typed, so the field shows
    // it as blank; save() puts it back.
    auto* noteField = TextField{.label = "note"_tr, .text = note == downPayment ? QString() : note}.build();
    note_ = noteField->edit();
    message_ = Text{.text = {}, .size = 12.5, .colour = colour::error}.build();
    message_->hide();
    auto* cancel = Button{.label = "Cancel"_tr, .onPress = [this] { close_(); }, .type = ButtonType::outlined}.build();
    auto* saving =
        Button{.label = "Save"_tr, .onPress = [this] { save(); }, .background = QColor(colour::warning)}.build();
    auto* panel =
        Card{Column{day, amount, account, noteField, message_, Row{Stretch{}, cancel, saving}.gap(10)}.gap(12), 14}
            .build();
    panel->setTint(colour::withOpacity(colour::warning, 0.06));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->addWidget(panel);
  }

private:
  void save() {
    const QString typedNote = note_->text();
    // Blank on a down payment means the hidden marker was left alone, so it is kept. Typing "by
    // cheque" there replaces the marker, and clearing an ordinary note saves it as empty.
    const OptionalText note =
        payment_->note == downPayment && typedNote.trimmed().isEmpty() ? OptionalText(downPayment) : typedNote;
    const OptionalText problem =
        notifier_.updatePayment(payment_->clientId, numberIn(amount_->text()), date_, method_, note);
    if (!problem) {
      // Nothing of the editor is used after this call: it ends the editing and refreshes the body,
      // which redraws the list without this editor.
      close_();
      return;
    }
    // The editor stays open with what was typed, and the reason stays in the panel after the
    // prompt is gone.
    message_->setText(*problem);
    message_->show();
    prompts_.error("error"_tr, *problem);
  }

  InstallmentsNotifier& notifier_;
  UserPrompts& prompts_;
  Shared<InstallmentEntry> payment_;
  std::function<void()> close_;
  DateTime date_;
  QString method_;
  QLineEdit* amount_ = nullptr;
  QLineEdit* note_ = nullptr;
  QLabel* message_ = nullptr;
};

}  // namespace

EditQistBody::EditQistBody(QistPageSources& sources, std::function<std::vector<ui::PartyOption>(const QString&)> people,
                           QString phoneId, QWidget* parent)
    : QWidget(parent),
      sources_(sources),
      notifier_(sources.dovra, std::move(phoneId), sources.prompts, sources.sync),
      people_(std::move(people)) {
  // The layout must exist before refresh(), since build() adds the form to it.
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins({});
  new ui::RefreshOnChanges(*this, {&sources_.dovra.box(boxes::phones), &sources_.dovra.box(boxes::installments)},
                           [this] { refresh(); });
  refresh();
}

void EditQistBody::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // What changed while the page was hidden.
  refresh();
}

// Runs once per body, from the first refresh() that finds a phone. The inputs are made empty and
// fill() gives them their values; the note, payments and changes are left to refresh().
void EditQistBody::build(const PhoneRecord& phone) {
  using namespace ui;
  auto* name = TextField{.label = "Customer name"_tr}.build();
  buyerName_ = name->edit();
  auto* number = TextField{.label = "Phone"_tr}.build();
  buyerPhone_ = number->edit();
  buyerPhone_->setInputMethodHints(Qt::ImhDialableCharactersOnly);
  auto* cnic = digitsField("CNIC"_tr, {}, 13, buyerCnic_);
  guarantor_ = new GuarantorFields(people_, false);
  auto* total = digitsField("Total price"_tr, {}, 12, total_);
  auto* count = digitsField("Number of instalments"_tr, {}, 4, count_);
  auto* dueDay = digitsField("Due day of the month (optional)"_tr, {}, 4, dueDay_);
  paidNote_ = Text{.text = {}, .size = 12.5, .colour = colour::slate}.build();
  paidNote_->setWordWrap(true);
  error_ = Text{.text = {}, .colour = colour::error}.build();
  error_->hide();
  save_ = Button{.label = "Save changes"_tr,
                 .icon = Icon::check,
                 .onPress = [this] { savePlan(); },
                 .fullWidth = true,
                 .background = QColor(colour::warning)}
              .build();
  payments_ = new PartHolder;
  payments_->setSpacing(10);
  changes_ = new PartHolder;
  static_cast<QVBoxLayout*>(layout())->addWidget(Column{
      Text{.text = phone.brand + u' ' + phone.model, .size = 16, .weight = Weight::bold},
      FormCard{.title = "Customer"_tr, .icon = Icon::person, .content = Column{name, number, cnic}},
      // The guarantor's block carries its own title.
      Card{guarantor_, 18},
      FormCard{.title = "Plan terms"_tr, .icon = Icon::money, .content = Column{total, count, dueDay, paidNote_}},
      error_,
      save_,
      SectionCard{.title = "Payments received"_tr, .content = payments_},
      changes_,
  }
                                                     .gap(20)
                                                     .build());
}

// Runs once, right after build(), whose fields it needs. A missing price shows as 0 and a missing
// count as 1, while a missing due day stays blank, which savePlan() reads back as no due day.
void EditQistBody::fill(const PhoneRecord& phone) {
  buyerName_->setText(orEmpty(phone.buyerName));
  buyerPhone_->setText(orEmpty(phone.buyerPhone));
  buyerCnic_->setText(orEmpty(phone.buyerCnic));
  guarantor_->name()->setText(orEmpty(phone.guarantorName));
  guarantor_->phone()->setText(orEmpty(phone.guarantorPhone));
  guarantor_->cnic()->setText(orEmpty(phone.guarantorCnic));
  guarantor_->address()->setText(orEmpty(phone.guarantorAddress));
  total_->setText(QString::number(phone.sellPrice.value_or(0)));
  count_->setText(QString::number(phone.installmentCount.value_or(1)));
  dueDay_->setText(phone.installmentDayOfMonth ? QString::number(*phone.installmentDayOfMonth) : QString());
  // From here on refresh() leaves the inputs alone and savePlan() is let through.
  loaded_ = true;
}

void EditQistBody::refresh() {
  using namespace ui;
  const InstallmentsState& state = notifier_.state();
  // Without a phone nothing is built, and a later refresh() tries again.
  if (!state.phone) return;
  if (!loaded_) {
    build(*state.phone);
    fill(*state.phone);
  }
  paidNote_->setText("@v1 is already paid. The monthly amount is worked out again from what is left."_tr.trParams(
      {{"v1", PkrFormatter::format(state.totalPaid())}}));

  payments_->clearParts();
  if (state.payments.empty()) {
    payments_->addPart(Text{.text = "noPaymentsYet"_tr, .colour = colour::hint}.build());
  }
  const PhoneRecord& phone = *state.phone;
  const DateBounds bounds = paymentDayBounds(phone);
  for (const Shared<InstallmentEntry>& payment : state.payments) {
    // An empty editing_ equals no id, so each payment is then a plain line. If the payment being
    // edited is gone from the state, its editor goes with it.
    if (payment->clientId == editing_) {
      payments_->addPart(new PaymentEditor(notifier_, sources_, payment, bounds, [this] { edit(std::nullopt); }));
    } else {
      payments_->addPart(paymentLine(payment));
    }
  }

  QStringList lines;
  // Each line of the log is one change, and prepending turns the order round: a log of A, a blank
  // line and B gives B, then A.
  for (const QString& line : orEmpty(phone.qistLog).split(u'\n')) {
    if (!line.trimmed().isEmpty()) lines.prepend(QString(line).replace(u" | "_s, u"  ·  "_s));
  }
  if (lines.isEmpty()) {
    // Takes away the section an earlier refresh may have put there, title included.
    changes_->setPart(nullptr);
    return;
  }
  auto* list = new QWidget;
  auto* layout = new QVBoxLayout(list);
  layout->setContentsMargins({});
  layout->setSpacing(6);
  for (const QString& line : lines) {
    auto* label = Text{.text = line, .size = 12.5, .colour = colour::slate}.build();
    label->setWordWrap(true);
    layout->addWidget(label);
  }
  changes_->setPart(SectionCard{.title = "Changes made after the sale"_tr, .content = list}.build());
}

QWidget* EditQistBody::paymentLine(const Shared<InstallmentEntry>& payment) {
  using namespace ui;
  // Date and account are always listed, the note only when paymentNoteText() leaves something of
  // it, so no separator dangles at the end.
  QStringList parts{DateFormatter::toDisplay(payment->paymentDate),
                    paymentMethodLabel(payment->paymentMethod, PaymentAccounts(sources_.dovra).accountNames())};
  if (const QString note = paymentNoteText(payment->note); !note.isEmpty()) parts << note;
  auto* editButton =
      Button{.icon = Icon::edit, .onPress = [this, id = payment->clientId] { edit(id); }, .type = ButtonType::text}
          .build();
  // The button has only an icon, so the tooltip and the accessible name are what tell its purpose.
  editButton->setToolTip("Edit"_tr);
  editButton->setAccessibleName("Edit"_tr);
  auto* removeButton = Button{.icon = Icon::trash,
                              .onPress = [this, payment] { confirmDelete(payment); },
                              .type = ButtonType::text,
                              .text = QColor(colour::error)}
                           .build();
  removeButton->setToolTip("Delete"_tr);
  removeButton->setAccessibleName("Delete"_tr);
  return Row{
      Column{Text{.text = PkrFormatter::format(payment->amount), .weight = Weight::bold, .colour = colour::success},
             Text{.text = parts.join(u"  ·  "_s), .size = 12.5, .colour = colour::slate}}
          .gap(2),
      editButton, removeButton}
      .gap(4)
      .stretch(0, 1)
      .build();
}

// With a single id kept, opening one payment closes another that was open; nullopt closes the
// editor.
void EditQistBody::edit(const OptionalText& paymentId) {
  editing_ = paymentId;
  refresh();
}

void EditQistBody::confirmDelete(const Shared<InstallmentEntry>& payment) {
  // The lambda captures nothing and takes its values as parameters, because these are copied into
  // the coroutine and live on while the question is open; captures would end with the lambda
  // object after this statement. The QPointer turns null if the body is destroyed meanwhile.
  [](QPointer<EditQistBody> body, Shared<InstallmentEntry> payment) -> QCoro::Task<> {
    UserPrompts& prompts = body->sources_.prompts;
    const bool confirmed = co_await prompts.confirm(
        {.title = "Delete this payment?"_tr,
         .message = "@v1 of @v2 will be removed from the plan and the balance goes back up."_tr.trParams(
             {{"v1", PkrFormatter::format(payment->amount)}, {"v2", DateFormatter::toDisplay(payment->paymentDate)}}),
         .confirmLabel = "Delete"_tr,
         .destructive = true});
    // The body is tested before anything of it is touched, as it may have gone while the question
    // was open.
    if (!body || !confirmed) co_return;
    // Ends the editing of the payment about to go, so that editing_ does not keep the id of a
    // deleted one.
    if (body->editing_ == payment->clientId) body->editing_.reset();
    body->notifier_.deletePayment(payment->clientId);
  }(this, payment);
}

void EditQistBody::savePlan() {
  // Before the first fill the input pointers have no widgets to read, so loaded_ is checked along
  // with a save already running.
  if (saving_ || !loaded_) return;
  saving_ = true;
  save_->setLoading(true);
  message_.reset();
  const QString day = dueDay_->text();
  message_ =
      notifier_.updatePlan({.buyerName = typed(buyerName_),
                            .buyerPhone = typed(buyerPhone_),
                            .buyerCnic = typed(buyerCnic_),
                            .guarantorName = typed(guarantor_->name()),
                            .guarantorPhone = typed(guarantor_->phone()),
                            .guarantorCnic = typed(guarantor_->cnic()),
                            .guarantorAddress = typed(guarantor_->address()),
                            .total = numberIn(total_->text()),
                            .count = numberIn(count_->text()),
                            .dueDay = day.trimmed().isEmpty() ? std::nullopt : std::optional<qint64>(numberIn(day))});
  saving_ = false;
  save_->setLoading(false);
  // A successful save brings no message, so the same two lines also take away the error of an
  // earlier try.
  error_->setText(orEmpty(message_));
  error_->setVisible(message_.has_value());
}

// The body is given the page's own sources_, since the parameter has been moved from by then.
DesktopEditQistPage::DesktopEditQistPage(QistPageSources sources,
                                         std::function<std::vector<ui::PartyOption>(const QString&)> people,
                                         QString phoneId, QWidget* parent)
    : QWidget(parent),
      sources_(std::move(sources)),
      body_(new EditQistBody(sources_, std::move(people), std::move(phoneId))) {
  using namespace ui;
  Page{
      Text{.text = "pageEditQist"_tr, .size = 18, .weight = Weight::extraBold},
      body_,
  }
      .attachTo(this);
}

}  // namespace kelvaro
