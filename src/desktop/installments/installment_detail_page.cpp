#include "desktop/installments/installment_detail_page.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>

#include "core/access/access.h"
#include "core/access/permission_keys.h"
#include "core/format/pkr_formatter.h"
#include "core/interaction/user_prompts.h"
#include "core/navigation/routes.h"
#include "core/routing/app_navigator.h"
#include "core/services/dovra_service.h"
#include "desktop/installments/qist_parties_card.h"
#include "desktop/installments/qist_payment_rows.h"
#include "documents/ledger/payment_announcements.h"
#include "l10n/app_trans.h"
#include "modules/accounting/payment_accounts.h"
#include "platform/clock.h"
#include "ui/kit/button.h"
#include "ui/kit/card.h"
#include "ui/kit/controls.h"
#include "ui/kit/date_field.h"
#include "ui/kit/empty_state.h"
#include "ui/kit/field.h"
#include "ui/kit/layout.h"
#include "ui/kit/number_input.h"
#include "ui/kit/refresh_on_changes.h"
#include "ui/kit/responsive_row.h"
#include "ui/kit/table.h"
#include "ui/kit/text.h"
#include "ui/theme/theme.h"

namespace kelvaro {

using namespace Qt::StringLiterals;

DesktopInstallmentDetailPage::DesktopInstallmentDetailPage(QistPageSources sources, QString phoneId, QWidget* parent)
    : QWidget(parent),
      sources_(std::move(sources)),
      notifier_(sources_.dovra, std::move(phoneId), sources_.prompts, sources_.sync),
      form_(Clock::now()),
      rows_(new QistPaymentRows(PaymentAccounts(sources_.dovra).accountNames())) {
  using namespace ui;
  rows_->setParent(this);
  none_ = Text{.text = "No phone selected"_tr, .colour = colour::hint}.build();
  none_->setAlignment(Qt::AlignCenter);
  none_->setMinimumHeight(240);

  title_ = Text{.text = {}, .size = 22, .weight = Weight::extraBold}.build();
  editQist_ = Button{.label = "Edit qist"_tr,
                     .icon = Icon::edit,
                     .onPress =
                         [this] {
                           if (const auto phone = notifier_.state().phone)
                             AppNavigator::current().push(route::installmentsEdit, *phone);
                         },
                     .type = ButtonType::outlined}
                  .build();
  figures_ = new PartHolder;
  figures_->setSpacing(20);
  count_ = Text{.text = {}, .size = 12.5, .colour = colour::slate}.build();
  history_ = TableCard{.columns = {{.title = "AMOUNT"_tr, .flex = 3},
                                   {.title = "DATE & NOTE"_tr, .flex = 4, .kind = CellKind::twoLines},
                                   {.title = "METHOD"_tr, .flex = 0, .width = 96, .kind = CellKind::pill}},
                       .model = rows_,
                       .minimumWidth = 420,
                       .emptyState = EmptyState{.icon = Icon::receipt, .title = "noPaymentsYet"_tr}.build(),
                       .toolbar = Row{Text{.text = "paymentHistory"_tr, .size = 16, .weight = Weight::bold}.build(),
                                      Stretch{}, count_}
                                      .build()}
                 .build();
  auto* left = Column{figures_, history_}.gap(20).build();
  body_ = new ResponsiveRowView(left, panel(), 901, 0);
  body_->setShares(2, 1);
  shown_ = Column{Row{title_, Stretch{}, editQist_}, body_}.gap(20).build();
  Page{none_, shown_}.attachTo(this);

  new RefreshOnChanges(*this, {&sources_.dovra.box(boxes::phones), &sources_.dovra.box(boxes::installments)},
                       [this] { refresh(); });
  watching_.push_back(form_.changed().connect([this] { followForm(); }));
  refresh();
}

DesktopInstallmentDetailPage::~DesktopInstallmentDetailPage() = default;

void DesktopInstallmentDetailPage::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // What changed while the page was hidden.
  refresh();
}

void DesktopInstallmentDetailPage::refresh() {
  const InstallmentView view(notifier_, form_);
  const Shared<PhoneRecord>& phone = view.state().phone;
  none_->setVisible(!phone);
  shown_->setVisible(bool(phone));
  if (!phone) {
    figures_->setPart(nullptr);
    rows_->showRows({});
    return;
  }
  title_->setText(phone->brand + u' ' + phone->model);
  editQist_->setVisible(Access::can(permission::installmentsEdit));
  figures_->clearParts();
  figures_->addPart(summary(view));
  figures_->addPart(QistPartiesCard{*phone}.build());
  const Records<InstallmentEntry>& payments = view.state().payments;
  rows_->showRows({payments.begin(), payments.end()});
  history_->table()->setVisible(!payments.empty());
  count_->setVisible(!payments.empty());
  count_->setText(payments.size() == 1 ? QString("1 payment"_tr)
                                       : "@v1 payments"_tr.trParams({{"v1", QString::number(payments.size())}}));
  const bool paidOff = view.isFullyPaid();
  paidOff_->setVisible(paidOff);
  collect_->setVisible(!paidOff);
  owed_->setText("outstandingPrefix"_tr.trParams({{"amount", PkrFormatter::format(view.outstanding())}}));
  date_->setBounds(paymentDayBounds(*phone));
  date_->setDate(form_.date.value().date());
}

QWidget* DesktopInstallmentDetailPage::summary(const InstallmentView& view) const {
  using namespace ui;
  const Rupees total = view.state().phone->sellPrice.value_or(0);
  const Rupees paid = view.totalPaid();
  const Rupees outstanding = view.outstanding();
  const bool owing = outstanding > 0;
  const QRgb tone = owing ? colour::warning : colour::success;
  auto* bar = new ProgressBar;
  bar->setColour(tone);
  bar->setShare(total >= 1 ? std::clamp(double(paid) / double(total), 0.0, 1.0) : 0.0);
  QWidget* head = nullptr;
  if (owing) {
    head = Column{Text{.text = "outstanding"_tr, .colour = colour::slate}.build(),
                  Text{.text = PkrFormatter::format(outstanding),
                       .size = 26,
                       .weight = Weight::extraBold,
                       .colour = colour::warning}
                      .build()}
               .gap(4)
               .build();
  } else {
    head = IconText{.icon = Icon::checkCircle,
                    .text = "fullyPaid"_tr,
                    .size = 18,
                    .weight = Weight::bold,
                    .colour = colour::success}
               .build();
  }
  head->setAccessibleName(owing ? u"OUTSTANDING: "_s + PkrFormatter::format(outstanding) : u"FULLY PAID"_s);
  return Card{Column{head, bar,
                     Row{Text{.text = "paidColonAmount"_tr.trParams({{"amount", PkrFormatter::format(paid)}}),
                              .colour = colour::slate}
                             .build(),
                         Stretch{},
                         Text{.text = "totalColonAmount"_tr.trParams({{"amount", PkrFormatter::format(total)}}),
                              .colour = colour::slate}
                             .build()}}
                  .gap(12)}
      .build();
}

QWidget* DesktopInstallmentDetailPage::panel() {
  using namespace ui;
  paidOff_ =
      IconText{.icon = Icon::checkCircle, .text = "fullyPaid"_tr, .weight = Weight::bold, .colour = colour::success}
          .build();
  date_ = DateField{
      .label = "paymentDate"_tr, .date = form_.date.value().date(), .onChange = [this](QDate picked) {
        // The day changes; the time of day the form was opened stays.
        const DateTime was = form_.date.value();
        form_.date.set(
            DateTime::local(picked.year(), picked.month(), picked.day(), was.hour(), was.minute(), was.second()));
      }}.build();
  auto* amount = new NumberInput("amount"_tr, form_.amount, {.digits = 12});
  amount->edit()->setPlaceholderText(u"0"_s);
  owed_ = Text{.text = {}, .size = 12, .colour = colour::slate}.build();
  method_ = new PaymentAccountField(
      sources_.accounts, form_.method.value(), [this](const QString& token) { form_.method.set(token); },
      "paymentMethod"_tr);
  note_ = TextField{.label = "note"_tr, .onChange = [this](const QString& text) { form_.note.set(text); }}.build();
  watching_.push_back(form_.note.changed().connect([this] {
    if (note_->edit()->text() != form_.note.value()) note_->edit()->setText(form_.note.value());
  }));
  add_ = Button{.label = "addPayment"_tr,
                .icon = Icon::money,
                .onPress = [this] { addPayment(); },
                .fullWidth = true,
                .background = QColor(colour::warning)}
             .build();
  connect(amount->edit(), &QLineEdit::returnPressed, this, [this] { addPayment(); });
  collect_ = Column{date_, Column{amount, owed_}.gap(4), method_, note_, add_}.gap(14).build();
  return Card{
      Column{Text{.text = "addPayment"_tr, .size = 16, .weight = Weight::bold}.build(), paidOff_, collect_}.gap(16)}
      .build();
}

void DesktopInstallmentDetailPage::followForm() {
  if (date_->date() != form_.date.value().date()) date_->setDate(form_.date.value().date());
  if (method_->shownToken() != form_.method.value()) method_->setValue(form_.method.value());
  add_->setLoading(form_.saving.value());
  add_->setEnabled(!form_.saving.value());
}

void DesktopInstallmentDetailPage::addPayment() {
  InstallmentView view(notifier_, form_);
  if (form_.saving.value()) return;
  if (const OptionalText problem = view.validateAmount(form_.amount.value())) {
    sources_.prompts.error("error"_tr, *problem);
    return;
  }
  QPointer<DesktopInstallmentDetailPage> page(this);
  if (!view.addPayment() || !page) return;
  const auto& added = notifier_.lastAdded();
  const Shared<PhoneRecord> phone = notifier_.state().phone;
  if (!added || !phone || !isVisible()) return;
  const PaymentAccounts accounts(sources_.dovra);
  documents::announceInstallment(sources_.prompts, sources_.openDocument, phone,
                                 std::make_shared<const InstallmentEntry>(*added),
                                 [names = accounts.accountNames()](const QString& id) { return orEmpty(names(id)); });
}

}  // namespace kelvaro
