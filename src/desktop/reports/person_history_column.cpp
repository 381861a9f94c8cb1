/*
 * Builds the body for one history tab at a time and keeps a function, fill_, that puts the
 * person's current data into it. setPerson stores the person and the tabs first; when the same tab
 * is still shown it only runs fill_ again, otherwise showBody makes a new body. choose goes
 * through showBody too. The fillers read person_ when they run, not when they are made, and they
 * write phones_ and invoices_ in the order of the rows on screen, which is how the row handlers
 * find the record for an index.
 */
#include "desktop/reports/person_history_column.h"

#include <QLabel>
#include <algorithm>

#include "core/format/date_formatter.h"
#include "core/format/pkr_formatter.h"
#include "core/navigation/routes.h"
#include "core/routing/app_navigator.h"
#include "desktop/reports/payment_history_panel.h"
#include "desktop/reports/person_rows.h"
#include "desktop/reports/supplier_statement_panel.h"
#include "desktop/sales/collect_invoice_dialog.h"
#include "desktop/sales/invoice_plan_dialog.h"
#include "l10n/app_trans.h"
#include "modules/installments/invoice_plan_status.h"
#include "modules/installments/invoice_plans.h"
#include "modules/sales/sales_messages.h"
#include "modules/settings/message_templates.h"
#include "platform/clock.h"
#include "platform/stable_sort.h"
#include "ui/documents/document_openers.h"
#include "ui/kit/button.h"
#include "ui/kit/card.h"
#include "ui/kit/chip.h"
#include "ui/kit/controls.h"
#include "ui/kit/empty_state.h"
#include "ui/kit/layout.h"
#include "ui/kit/table.h"
#include "ui/kit/text.h"
#include "ui/products/product_label_options.h"
#include "ui/theme/theme.h"

namespace kelvaro {

using namespace Qt::StringLiterals;

namespace {

QString phoneName(const PhoneRecord& phone) {
  return (phone.brand + u' ' + phone.model).trimmed();
}

/// A line cut to its room takes what its row leaves.
QLabel* widest(QLabel* label) {
  label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  return label;
}

QWidget* title(const QString& text) {
  return ui::Text{.text = text, .size = 16, .weight = ui::Weight::bold}.build();
}

}  // namespace

// The two holders stay for the life of the column; showTabs and showBody only swap what is inside
// them. Nothing is filled in until setPerson has run.
PersonHistoryColumn::PersonHistoryColumn(const LedgerPersonSources& sources, QWidget* parent)
    : QWidget(parent), sources_(sources) {
  using namespace ui;
  bar_ = new PartHolder;
  body_ = new PartHolder;
  Column{bar_, body_}.gap(16).attachTo(this);
}

PersonHistoryColumn::~PersonHistoryColumn() = default;

void PersonHistoryColumn::setPerson(const LedgerPerson& person) {
  person_ = person;
  tabs_ = personHistoryTabs(person);
  showTabs();
  // fill_ is tested as well as the key: a tab chosen before there was a person leaves bodyKey_ set
  // but no filler, and the body must then be built even though the key matches.
  if (bodyKey_ == shownTab() && fill_) {
    fill_();
  } else {
    showBody();
  }
}

void PersonHistoryColumn::choose(const QString& key) {
  // Copied before the chips are rebuilt, as `key` can refer to the copy held by the pressed chip's
  // own handler.
  selected_ = key;
  showTabs();
  showBody();
}

void PersonHistoryColumn::showTabs() {
  using namespace ui;
  auto* bar = new QWidget;
  auto* flow = Flow{}.gap(8).build();
  for (const PersonHistoryTab& tab : tabs_) {
    flow->layout()->addWidget(
        Chip::filter(tab.label, tab.count, tab.key == selected_, [this, key = tab.key] { choose(key); }).build());
  }
  Column{flow}.attachTo(bar);
  bar_->setPart(bar);
}

// Drops every pointer into the old body before a new one is made, so the accessors give null for
// parts of a tab that is not shown and the filler of the old tab cannot run on the new body.
void PersonHistoryColumn::showBody() {
  statement_ = nullptr;
  payments_ = nullptr;
  plans_ = nullptr;
  table_ = nullptr;
  rows_ = nullptr;
  invoiceHead_ = nullptr;
  fill_ = nullptr;
  bodyKey_ = shownTab();
  if (!person_) {
    body_->setPart(nullptr);
    return;
  }
  QWidget* body = nullptr;
  if (bodyKey_ == person_tab::payments) {
    payments_ = new PaymentHistoryPanel(sources_);
    fill_ = [this] { payments_->setPerson(*person_); };
    body = payments_;
  } else if (bodyKey_ == person_tab::returns) {
    body = returnsTab();
  } else if (bodyKey_ == person_tab::invoices) {
    body = invoicesTab();
  } else if (bodyKey_ == person_tab::repairs) {
    body = repairsTab();
  } else {
    body = mainTab();
  }
  body_->setPart(body);
  // Runs last, when the body is in its holder and the pointers that the filler uses are set.
  if (fill_) fill_();
}

// Makes the table shared by the purchase, return and repair tabs and leaves it in table_ and rows_
// for their fillers. The cells of a row are matched to these columns by position.
ui::TableCardView* PersonHistoryColumn::tableOf(std::vector<ui::TableColumn> columns, QWidget* toolbar,
                                                int minimumWidth, std::function<void(int row)> activate) {
  using namespace ui;
  // The columns are counted here, before the next statement moves them away.
  rows_ = new PersonRows(int(columns.size()));
  table_ = TableCard{.columns = std::move(columns),
                     .model = rows_,
                     .minimumWidth = minimumWidth,
                     .onActivate = std::move(activate),
                     .emptyState = EmptyState{.icon = Icon::inbox, .title = "noData"_tr}.build(),
                     .toolbar = toolbar}
               .build();
  // Makes the model a child of the table, so Qt deletes it along with the table.
  rows_->setParent(table_);
  return table_;
}

// A supplier gets the statement panel alone, with table_ and rows_ left null; a customer gets the
// active plans above the phones bought.
QWidget* PersonHistoryColumn::mainTab() {
  using namespace ui;
  if (person_->isSupplier()) {
    statement_ = new SupplierStatementPanel(sources_);
    fill_ = [this] { statement_->setPerson(*person_); };
    return statement_;
  }
  plans_ = new PartHolder;
  auto* table = tableOf({{.title = "Phone"_tr, .flex = 1, .kind = CellKind::twoLines, .sortable = false},
                         {.title = "Amount"_tr, .flex = 0, .width = 130, .kind = CellKind::amount, .sortable = false}},
                        title("purchaseHistory"_tr), 420, [this](int row) {
                          // Sorting is off in these columns, so row n on screen is phones_[n]; the
                          // bounds test ignores an index outside the list.
                          if (row >= 0 && size_t(row) < phones_.size()) {
                            AppNavigator::current().push(route::khataDetail, *phones_[size_t(row)]);
                          }
                        });
  fill_ = [this] {
    plans_->setPart(activePlans());
    phones_ = purchaseHistoryOf(*person_);
    std::vector<std::vector<PersonCell>> rows;
    rows.reserve(phones_.size());
    for (const auto& phone : phones_) {
      const PurchaseLine line = purchaseLineOf(*person_, *phone);
      const QString date = DateFormatter::toDisplay(line.date);
      rows.push_back(
          {{.text = phoneName(*phone),
            .second = line.returned ? date + u" · "_s + QString("returnedBadge"_tr) : date,
            .tone = line.returned ? std::optional(PillTone::warning) : std::nullopt},
           {.text = PkrFormatter::format(line.amount), .colour = line.returned ? colour::hint : colour::ink}});
    }
    rows_->showRows(std::move(rows));
  };
  return Column{plans_, table}.gap(20).build();
}

// Lists the running plans in one card, or gives null when there are none so that no empty card
// appears.
QWidget* PersonHistoryColumn::activePlans() const {
  using namespace ui;
  const Records<PhoneRecord>& plans = person_->activePlans();
  if (plans.empty()) return nullptr;
  auto* list = Column{}.gap(16).build();
  auto* head = Row{title("activeQistPlans"_tr), Stretch{}}.build();
  if (const auto next = person_->nextDueDate()) {
    head->layout()->addWidget(Text{.text = "nextDuePrefix"_tr.trParams({{"date", DateFormatter::toDisplay(*next)}}),
                                   .colour = colour::warning}
                                  .build());
  }
  list->layout()->addWidget(head);
  for (const auto& phone : plans) {
    // A missing price counts as 0. With a price of 60,000 and 45,000 paid, 15,000 is left; a
    // record that is not an installment or has no price shows 0 left.
    const Rupees price = phone->sellPrice.value_or(0);
    const Rupees left = phone->isInstallment && phone->sellPrice ? price - phone->installmentPaid : 0;
    auto* bar = new ProgressBar;
    bar->setColour(colour::warning);
    // The share in the same example is 0.75. A price of 0 would divide by zero, so it gives an
    // empty bar, and the clamp keeps a payment above the price at a full bar.
    bar->setShare(price > 0 ? std::clamp(double(phone->installmentPaid) / double(price), 0.0, 1.0) : 0.0);
    bar->setFixedHeight(6);
    // The button holds the record itself, so it can open the plan without going back to person_,
    // which setPerson overwrites.
    const Shared<PhoneRecord> record = phone;
    list->layout()->addWidget(Column{
        Row{widest(Text{.text = phoneName(*phone), .weight = Weight::bold, .oneLine = true}.build()),
            Text{.text = PkrFormatter::format(left), .weight = Weight::bold, .colour = colour::warning}.build()},
        bar,
        Row{Text{.text = "planProgressLine"_tr.trParams(
                     {{"paid", PkrFormatter::format(phone->installmentPaid)}, {"total", PkrFormatter::format(price)}}),
                 .size = 12,
                 .colour = colour::slate}
                .build(),
            Stretch{},
            Button{.label = "addPayment"_tr,
                   .icon = Icon::money,
                   .onPress = [record] { AppNavigator::current().push(route::installmentsDetail, *record); },
                   .type = ButtonType::outlined,
                   .text = QColor(colour::warning),
                   .border = QColor(colour::warning),
                   .height = 34}
                .build()}}.gap(8)
                                  .build());
  }
  return Card{list}.build();
}

QWidget* PersonHistoryColumn::returnsTab() {
  using namespace ui;
  auto* table = tableOf({{.title = "dateColumn"_tr, .flex = 1, .kind = CellKind::twoLines, .sortable = false},
                         {.title = "Amount"_tr, .flex = 0, .width = 130, .kind = CellKind::amount, .sortable = false}},
                        title("returnsAndCredits"_tr), 380);
  fill_ = [this] {
    std::vector<std::vector<PersonCell>> rows;
    for (const auto& reversal : person_->records().reversals) {
      const QString what = orEmpty(reversal->phoneLabel);
      // The phone's label is joined to the date only when there is one, so a return without a
      // label ends at the date with no loose dot.
      rows.push_back(
          {{.text = DateFormatter::toDisplay(reversal->reversedAt) + (what.isEmpty() ? QString() : u"  ·  "_s + what),
            .second = settlementLineOf(*reversal)},
           {.text = PkrFormatter::format(reversal->salePrice)}});
    }
    rows_->showRows(std::move(rows));
  };
  return table;
}

// Builds its table directly instead of through tableOf, as it needs row actions and a head that
// changes with the amount owed. The five columns, the PersonRows(5) and the five cells made in the
// filler have to stay in step.
QWidget* PersonHistoryColumn::invoicesTab() {
  using namespace ui;
  invoiceHead_ = new PartHolder;
  auto* table =
      TableCard{
          .columns = {{.title = "Invoice"_tr, .flex = 1, .kind = CellKind::twoLines, .sortable = false},
                      {.title = "Qist plan"_tr, .flex = 0, .width = 120, .kind = CellKind::pill, .sortable = false},
                      {.title = "Total"_tr, .flex = 0, .width = 100, .kind = CellKind::amount, .sortable = false},
                      {.title = "outstanding"_tr, .flex = 0, .width = 100, .kind = CellKind::amount, .sortable = false},
                      {.title = {},
                       .flex = 0,
                       .width = TableView::actionsWidth(3),
                       .kind = CellKind::actions,
                       .sortable = false}},
          .model = rows_ = new PersonRows(5),
          .minimumWidth = 600,
          .rowActions = {{.icon = Icon::print,
                          .tooltip = "View / download invoice"_tr,
                          .run =
                              [this](int row) {
                                // The handlers read invoices_ at the moment of the press; at()
                                // throws for a row outside the list instead of reading past it.
                                ui::openInvoicePdf(sources_.placeOf(this), sources_.dovra, sources_.invoices,
                                                   *invoices_.at(size_t(row)));
                              }},
                         {.icon = Icon::receipt,
                          .tooltip = "Till receipt"_tr,
                          .run =
                              [this](int row) {
                                ui::openInvoiceReceipt(sources_.placeOf(this), sources_.dovra, sources_.invoices,
                                                       *invoices_.at(size_t(row)));
                              }},
                         {.icon = Icon::money,
                          .tooltip = "Collect payment"_tr,
                          .colour = colour::success,
                          .run = [this](int row) { collect(row); },
                          .shownFor =
                              [this](int row) {
                                return person_->invoiceDues().contains(invoices_.at(size_t(row))->clientId);
                              }}},
          // A row opens its qist plan, where it has one.
          .onActivate = [this](int row) { openPlan(row); },
          .emptyState = EmptyState{.icon = Icon::receipt, .title = "noData"_tr}.build(),
          .toolbar = invoiceHead_}
          .build();
  rows_->setParent(table);
  table_ = table;
  fill_ = [this] {
    // A copy, so that the sorting leaves the person's own records in their order.
    invoices_ = person_->records().invoices;
    // Newest first; invoices of the same date keep the order they had in the records, so rows do
    // not swap places between fills.
    stableSort(invoices_, [](const auto& a, const auto& b) { return a->date > b->date; });
    const DueMap& dues = person_->invoiceDues();
    const Rupees owed = person_->invoiceDue();
    auto* head = Row{title("Invoices"_tr), Stretch{}}.gap(12).build();
    // The reminder needs both a debt and a phone number that is more than spaces; the amount owed
    // below is shown without a number too.
    if (owed > 0 && !orEmpty(person_->phone()).trimmed().isEmpty()) {
      PushButton* remind = Button{.label = {},
                                  .icon = Icon::chat,
                                  .onPress = [this] { remindInvoices(); },
                                  .type = ButtonType::text,
                                  .text = QColor(colour::success)}
                               .build();
      remind->setToolTip("Remind on WhatsApp"_tr);
      remind->setAccessibleName("Remind on WhatsApp"_tr);
      head->layout()->addWidget(remind);
    }
    if (owed > 0) {
      head->layout()->addWidget(Text{.text = "Owes @v1"_tr.trParams({{"v1", PkrFormatter::format(owed)}}),
                                     .weight = Weight::bold,
                                     .colour = colour::error}
                                    .build());
    }
    invoiceHead_->setPart(head);
    // Read once, so that the plans of all rows are judged against the same day.
    const DateTime today = Clock::today();
    std::vector<std::vector<PersonCell>> rows;
    rows.reserve(invoices_.size());
    for (const auto& invoice : invoices_) {
      const auto due = dues.find(invoice->clientId);
      PersonCell plan;
      if (const auto stored = InvoicePlans::forInvoice(sources_.dovra, invoice->clientId)) {
        const PlanChipLine line = InvoicePlanStatus(*stored, due == dues.end() ? 0 : *due, today).chip();
        plan = {.text = line.text, .tone = toneOf(line.state)};
      }
      // An invoice totalling 30,000 with 12,000 due shows 12,000 in the error colour; one absent
      // from the dues shows the paid word instead. The last, empty cell stands under the row
      // actions.
      rows.push_back({{.text = invoice->number, .second = DateFormatter::toDisplay(invoice->date)},
                      plan,
                      {.text = PkrFormatter::format(invoice->total)},
                      due == dues.end() ? PersonCell{.text = "Paid"_tr, .colour = colour::success}
                                        : PersonCell{.text = PkrFormatter::format(*due), .colour = colour::error},
                      {}});
    }
    rows_->showRows(std::move(rows));
  };
  return table;
}

QWidget* PersonHistoryColumn::repairsTab() {
  using namespace ui;
  auto* table = tableOf({{.title = "Device"_tr, .flex = 1, .sortable = false},
                         {.title = "Status"_tr, .flex = 0, .width = 140, .sortable = false}},
                        title("repairTickets"_tr), 360);
  fill_ = [this] {
    std::vector<std::vector<PersonCell>> rows;
    for (const auto& ticket : person_->records().repairs) {
      QStringList device;
      // Brand and model are both optional. Joining only the parts that have text avoids a stray
      // space when one of them is missing.
      for (const OptionalText& part : {ticket->deviceBrand, ticket->deviceModel}) {
        if (part && !part->isEmpty()) device << *part;
      }
      rows.push_back({{.text = device.join(u' ')}, {.text = ticket->status, .colour = colour::slate}});
    }
    rows_->showRows(std::move(rows));
  };
  return table;
}

// Also called from the plan dialog, so it checks the row and looks up the due for itself. With no
// due there is nothing to collect and no dialog opens.
void PersonHistoryColumn::collect(int row) {
  if (!person_ || row < 0 || size_t(row) >= invoices_.size()) return;
  const Invoice& invoice = *invoices_[size_t(row)];
  const auto due = person_->invoiceDues().find(invoice.clientId);
  if (due == person_->invoiceDues().end()) return;
  CollectInvoiceDialog::open(this,
                             {.accounting = sources_.accounting,
                              .prompts = sources_.prompts,
                              .openDocument = ui::documentOpenerAt(sources_.placeOf(this))},
                             invoice, *due, [](bool) {});
}

void PersonHistoryColumn::openPlan(int row) {
  if (!person_ || row < 0 || size_t(row) >= invoices_.size()) return;
  const Invoice& invoice = *invoices_[size_t(row)];
  if (const auto plan = InvoicePlans::forInvoice(sources_.dovra, invoice.clientId)) {
    // A settled invoice has no entry in the dues and is passed as 0 owed; the dialog is still
    // shown, for its plan.
    const Rupees owed = person_->invoiceDues().value(invoice.clientId, 0);
    showInvoicePlanDialog(this, invoice, *plan, owed, [this, row] { collect(row); });
  }
}

void PersonHistoryColumn::remindInvoices() {
  if (!person_) return;
  const QString text = invoiceDueReminder(MessageTemplates(sources_.dovra, sources_.sync, sources_.shopId),
                                          person_->name(), sources_.reminderShop(), person_->invoiceDue());
  // The sender is optional: where none is set, nothing is sent.
  if (sources_.sendWhatsApp) sources_.sendWhatsApp(person_->phone(), text);
}

}  // namespace kelvaro
