/*
 * Lists a person's instalments and lets the open ones be settled in place. `refresh` reads the
 * plan rows, keeps those of the person's side in `rows_` and builds one line per entry, so a
 * button's index and the list stay in step. A button leads to `settle`, which hands a due row to
 * `settleDue` and refreshes once a voucher has been saved. Changes in the watched data and showing
 * the widget lead to `refresh` as well.
 */
#include "ui/payables/party_plan_section.h"

#include <QBoxLayout>
#include <QLabel>

#include "core/format/date_formatter.h"
#include "core/format/pkr_formatter.h"
#include "core/navigation/routes.h"
#include "core/routing/app_navigator.h"
#include "core/services/dovra_service.h"
#include "data/models/party_type.h"
#include "l10n/app_trans.h"
#include "modules/ledger/ledger_directory.h"
#include "modules/ledger/ledger_directory_notifier.h"
#include "platform/clock.h"
#include "ui/kit/button.h"
#include "ui/kit/card.h"
#include "ui/kit/layout.h"
#include "ui/kit/refresh_on_changes.h"
#include "ui/kit/text.h"
#include "ui/theme/theme.h"

namespace kelvaro {

using namespace Qt::StringLiterals;

PartyPlanSection::PartyPlanSection(SettleSources sources, LedgerDirectoryNotifier& directory, QWidget* parent)
    : QWidget(parent), sources_(std::move(sources)), directory_(directory), body_(new ui::PartHolder) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins({});
  layout->addWidget(body_);
  DovraService& dovra = sources_.dovra;
  // The plan rows are one source among several: the accounts and the directory are watched too,
  // because the card also depends on what the person owes.
  new ui::RefreshOnChanges(*this,
                           {&dovra.box(boxes::payPlans), &dovra.box(boxes::phones), &dovra.box(boxes::vouchers),
                            &dovra.box(boxes::accounts)},
                           [this] { refresh(); });
  new ui::RefreshOnChanges(*this, directory_.changed(), [this] { refresh(); });
}

void PartyPlanSection::setPerson(const LedgerPerson& person) {
  // `outstanding` is only a starting figure: `refresh` replaces it whenever the directory is there
  // to ask.
  person_ = Shown{.key = person.key(),
                  .name = person.name(),
                  .phone = person.phone(),
                  .supplier = person.isSupplier(),
                  .outstanding = person.outstanding()};
  refresh();
}

void PartyPlanSection::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  refresh();
}

void PartyPlanSection::refresh() {
  using namespace ui;
  rows_.clear();
  if (!person_) {
    body_->setPart(nullptr);
    return;
  }
  // Not const, because the outstanding figure is brought up to date in place.
  Shown& person = *person_;
  if (const auto directory = directory_.directory()) {
    const LedgerPerson* now = person.supplier ? directory->supplier(person.key) : directory->customer(person.key);
    // A person the directory no longer lists owes nothing. While there is no directory at all, the
    // figure from `setPerson` stands.
    person.outstanding = now ? now->outstanding() : 0;
  }
  const Payables payables(sources_.dovra, sources_.sync, sources_.shopId);
  const QString side = person.supplier ? party_type::supplier : party_type::customer;
  // One key may be a supplier and a customer: each side settles only its own rows.
  for (auto& row : payables.instalmentsFor(person.key)) {
    if (row->partyType == side) rows_.push_back(std::move(row));
  }
  // Credit days are looked up for suppliers alone; a customer's card never has that line.
  const std::optional<qint64> creditDays = person.supplier ? payables.creditDays(person.key) : std::nullopt;
  // An open balance is enough to show the card: a person who owes 5,000 and has no instalments
  // sees "No instalments scheduled." and "Set up". A balance of 0 or below doesn't count.
  if (rows_.empty() && !creditDays && person.outstanding < 1) {
    // The section stays in place, empty, so that it still follows what would fill it.
    body_->setPart(nullptr);
    return;
  }

  const DateTime now = Clock::now();
  auto* lines = new QWidget;
  auto* column = new QVBoxLayout(lines);
  column->setContentsMargins({});
  column->setSpacing(8);
  if (creditDays) {
    column->addWidget(
        Text{.text = "Credit days"_tr + u": "_s + QString::number(*creditDays), .colour = colour::slate}.build());
  }
  if (rows_.empty()) column->addWidget(Text{.text = "No instalments scheduled."_tr, .colour = colour::slate}.build());
  for (int i = 0; i < int(rows_.size()); ++i) {
    const PayPlanItem& row = *rows_[size_t(i)];
    const bool paid = row.paidAt.has_value();
    // Paid wins over overdue: a row paid after its due date shows the green check, not the error
    // mark.
    const bool overdue = !paid && row.isOverdue(now);
    const Icon mark = paid ? Icon::checkCircle : overdue ? Icon::error : Icon::hourglass;
    const QRgb tone = paid ? colour::success : overdue ? colour::error : colour::warning;
    // A row without a due date shows a dash after its number, as in "2. —".
    auto* when = Text{.text = QString::number(row.seq) + u". "_s +
                              (row.dueDate ? DateFormatter::toDisplay(*row.dueDate) : u"\u2014"_s),
                      .oneLine = true}
                     .build();
    auto* amount =
        Text{.text = u"PKR "_s + PkrFormatter::formatNoPrefix(row.amount), .weight = Weight::semiBold}.build();
    amount->setLayoutDirection(Qt::LeftToRight);
    // Paid rows keep this empty widget where the button would be, since the row below takes a
    // fifth part either way.
    QWidget* action = new QWidget;
    if (!paid) {
      // The button holds the row's index, not the row. That works because `rows_` and the buttons
      // are rebuilt in the same refresh.
      action = Button{.label = person.supplier ? "Pay"_tr : "Collect"_tr,
                      .onPress = [this, i] { settle(i); },
                      .type = ButtonType::text,
                      .height = 30}
                   .build();
    }
    column->addWidget(Row{iconLabel(mark, 18, tone), when, Stretch{}, amount, action}.gap(8).build());
  }

  auto* manage = Button{.label = rows_.empty() ? "Set up"_tr : "Manage"_tr,
                        .onPress = [] { AppNavigator::current().push(route::accountsPayables); },
                        .type = ButtonType::text,
                        .height = 32}
                     .build();
  body_->setPart(
      Card{Column{Row{iconLabel(Icon::repeat, 20, colour::primary),
                      Text{.text = "Payment plan"_tr, .size = 15, .weight = Weight::bold}.build(), Stretch{}, manage}
                      .gap(8),
                  lines}
               .gap(10),
           16}
          .build());
}

void PartyPlanSection::settle(int index) {
  // `settle` is public, so the index may come from elsewhere than a button. One out of range does
  // nothing, and neither does a row already paid.
  if (!person_ || index < 0 || index >= int(rows_.size())) return;
  const auto& plan = rows_[size_t(index)];
  if (plan->paidAt) return;
  const Shown& person = *person_;
  // The due row takes its own copies of the person's details and a share in the plan row, so a
  // refresh that empties `rows_` during the wait leaves it intact. Without a due date it counts as
  // due now.
  DueRow row{.partyKey = person.key,
             .name = person.name,
             .phone = person.phone,
             .partyType = person.supplier ? party_type::supplier : party_type::customer,
             .amount = plan->amount,
             .dueDate = plan->dueDate.value_or(Clock::now()),
             .plan = plan};
  // The lambda captures nothing and takes all it needs by value. Parameters live in the
  // coroutine's frame, while captures would go with the lambda object at the end of this
  // statement. The `QPointer` tells afterwards whether the section still exists.
  [](QPointer<PartyPlanSection> section, SettleSources sources, DueRow row) -> QCoro::Task<> {
    const bool settled = co_await settleDue(section.data(), sources, std::move(row));
    if (settled && section) section->refresh();
  }(this, sources_, std::move(row));
}

}  // namespace kelvaro
