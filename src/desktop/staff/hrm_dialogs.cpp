/*
 * Builds the HR page's three dialogs as coroutines that fill a frame with fields, wire its main
 * button and then wait for it to close. Typed text is read from the fields at the moment of
 * confirming, while choices from dropdowns and the date field live in shared values that the
 * change handlers write and the confirm handler reads. Confirming starts a separate coroutine that
 * hands the input to the controller and accepts the dialog only on success. The controller's
 * loading state both marks the frame as busy and blocks a second confirm.
 */
#include "desktop/staff/hrm_dialogs.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>

#include "core/format/date_formatter.h"
#include "core/format/pkr_formatter.h"
#include "l10n/app_trans.h"
#include "modules/staff/hrm_controller.h"
#include "platform/clock.h"
#include "ui/feedback/dialog_frame.h"
#include "ui/kit/date_field.h"
#include "ui/kit/dropdown.h"
#include "ui/kit/field.h"
#include "ui/kit/layout.h"
#include "ui/kit/window_size.h"

namespace kelvaro {

using namespace Qt::StringLiterals;

namespace {

// The frame belongs to the parent's top-level window, or to none when `parent` is null. The fixed
// width is 48 more than the content width, so a content width of 400 makes a dialog of 448. The
// QPointer turns null once the dialog is destroyed, which the callers' coroutines rely on.
QPointer<ui::DialogFrame> frameOf(QWidget* parent, const QString& title, const QString& confirm, int width) {
  QPointer<ui::DialogFrame> dialog = new ui::DialogFrame(
      {.title = title, .confirmLabel = confirm, .cancelLabel = "Cancel"_tr}, parent ? parent->window() : nullptr);
  dialog->setFixedWidth(ui::window_size::dialogContentWidth(parent, width) + 48);
  return dialog;
}

// The hint only steers on-screen keyboards; a hardware keyboard can still enter letters, so the
// text has to be parsed on confirming.
ui::TextInput* amountField(const QString& label, const QString& hint, const QString& text) {
  ui::TextInput* field = ui::TextField{.label = label, .hint = hint, .text = text, .maxLength = 16}.build();
  field->edit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
  return field;
}

/// The text of a two-line note field.
QString textOf(QWidget* area) {
  // `area` is the field's outer widget, so the editor is searched for among its descendants;
  // without one the note counts as empty.
  if (auto* edit = area->findChild<QPlainTextEdit*>()) return edit->toPlainText();
  return {};
}

/// Keeps the dialog's main button busy while the controller is, for as long as the dialog lives.
void followBusy(ui::DialogFrame* dialog, const std::shared_ptr<HrmController>& hrm) {
  // Set once by hand, because the signal tells only of later changes.
  dialog->setBusy(hrm->isLoading().value());
  // The handler is stored with the controller's own signal, so a shared pointer in it would keep
  // the controller alive through itself. Hence the weak one.
  hrm->isLoading().changed().connect(dialog, [dialog, weak = std::weak_ptr(hrm)] {
    if (const auto hrm = weak.lock()) dialog->setBusy(hrm->isLoading().value());
  });
}

}  // namespace

// `hrm` and `existing` are taken by value: a coroutine's parameters are kept in its frame, so they
// last across the wait for the dialog, when a reference might not.
QCoro::Task<> showEmployeeDialog(QWidget* parent, std::shared_ptr<HrmController> hrm,
                                 std::optional<Employee> existing) {
  using namespace ui;
  const bool editing = existing.has_value();
  QPointer<DialogFrame> dialog =
      frameOf(parent, editing ? "Edit @v1"_tr.trParams({{"v1", existing->name}}) : u"New employee"_s,
              editing ? "Save"_tr : "Add"_tr, 400);
  TextInput* name = TextField{.label = "Name"_tr,
                              .hint = "Enter employee name"_tr,
                              .text = editing ? existing->name : QString(),
                              .maxLength = 100}
                        .build();
  TextInput* phone = TextField{.label = "Phone"_tr,
                               .hint = "Enter phone number"_tr,
                               .text = editing ? existing->phone.value_or(QString()) : QString(),
                               .maxLength = 20}
                         .build();
  phone->edit()->setInputMethodHints(Qt::ImhDialableCharactersOnly);
  TextInput* cnic = TextField{.label = "CNIC"_tr,
                              .hint = "Enter CNIC"_tr,
                              .text = editing ? existing->cnic.value_or(QString()) : QString(),
                              .maxLength = 20}
                        .build();

  // Held by shared pointer so that the dropdown's handler and the confirm handler see the same
  // choice. The inner optional is empty for no designation.
  auto designation = std::make_shared<std::optional<qint64>>(editing ? existing->designationId : std::nullopt);
  std::vector<DropdownEntry> designations{{"None"_tr, QVariant()}};
  for (const Designation& each : hrm->designations()) designations.push_back({each.name, each.id});
  DropdownInput* designationInput = Dropdown{
      .label = "Designation"_tr,
      .entries = std::move(designations),
      .current = *designation ? QVariant(**designation) : QVariant(),
      .onChange = [designation](const QVariant& value) {
        *designation = value.isValid() && !value.isNull() ? std::optional(value.toLongLong()) : std::nullopt;
      }}.build();
  // Index 0 is the "None" entry, which therefore has to stay first in the list above.
  if (!*designation) designationInput->combo()->setCurrentIndex(0);

  auto type = std::make_shared<QString>(editing ? existing->employmentType : employment::fullTime);
  std::vector<DropdownEntry> types;
  for (const QString& each : {employment::fullTime, employment::partTime, employment::contract}) {
    types.push_back({employmentTypeLabel(each), each});
  }
  // A stored type outside the three known ones gets an entry of its own, so that opening and
  // saving such an employee does not change it.
  if (!QStringList{employment::fullTime, employment::partTime, employment::contract}.contains(*type)) {
    types.push_back({*type, *type});
  }
  DropdownInput* typeInput = Dropdown{
      .label = "Employment Type"_tr,
      .entries = std::move(types),
      .current = *type,
      .onChange = [type](const QVariant& value) {
        *type = value.isValid() ? value.toString() : employment::fullTime;
        // An empty choice falls back to full time, just as an invalid one does.
        if (type->isEmpty()) *type = employment::fullTime;
      }}.build();

  auto joined = std::make_shared<std::optional<DateTime>>(editing ? existing->joiningDate : std::nullopt);
  DateInput* joining = DateField{.label = "Joining date"_tr,
                                 .date = *joined ? std::optional((*joined)->date()) : std::nullopt,
                                 .bounds = {.first = QDate(2015, 1, 1), .last = Clock::today().date().addDays(3650)}}
                           .build();
  // Written as the page writes dates.
  const auto showJoined = [joining, joined] {
    // Without a date the text is empty, which lets the placeholder "Not set" show through.
    joining->edit()->setText(*joined ? DateFormatter::toDayMonthYear(**joined) : QString());
    joining->edit()->setPlaceholderText(u"Not set"_s);
  };
  joining->setBounds({.first = QDate(2015, 1, 1), .last = Clock::today().date().addDays(3650)});
  // Runs before the handler below is connected, so filling in the stored date does not count as a
  // pick.
  showJoined();
  QObject::connect(joining->edit(), &QLineEdit::textChanged, joining, [joining, joined, showJoined] {
    const std::optional<QDate> day = joining->date();
    const std::optional<DateTime> picked = day ? std::optional(DateTime::fromDate(*day)) : std::nullopt;
    // showJoined() sets the text and so fires this handler again. As `*joined` is stored before
    // that call, the second pass finds both equal and stops here; storing it afterwards would keep
    // the two calling each other.
    if (picked == *joined) return;
    *joined = picked;
    showJoined();
  });

  // The salary is filled in as plain digits, such as 50000, without grouping. A stored salary of 0
  // shows as "0", and only a missing one leaves the field empty.
  TextInput* salary =
      amountField("Monthly Salary"_tr, "Enter salary in PKR"_tr,
                  editing && existing->monthlySalary ? QString::number(*existing->monthlySalary) : QString());
  QWidget* note = TextArea{.label = "Note"_tr,
                           .hint = "Add any notes"_tr,
                           .text = editing ? existing->note.value_or(QString()) : QString(),
                           .minLines = 2,
                           .maxLines = 4}
                      .build();
  dialog->setScrollingBody(
      Column{name, phone, cnic, designationInput, typeInput, joining, salary, note}.gap(12).build());
  followBusy(dialog, hrm);
  dialog->onConfirm(
      [dialog = dialog.data(), hrm, existing, name, phone, cnic, designation, type, joined, salary, note] {
        // The name is trimmed for this check alone; the form carries it as typed. A press while
        // the controller is loading is dropped.
        if (name->edit()->text().trimmed().isEmpty() || hrm->isLoading().value()) return;
        // The id tells the two uses apart: it is empty for a new employee and set when editing.
        EmployeeForm form{.id = existing ? std::optional(existing->id) : std::nullopt,
                          .name = name->edit()->text(),
                          .phone = phone->edit()->text(),
                          .cnic = cnic->edit()->text(),
                          .employmentType = *type,
                          .designationId = *designation,
                          .joiningDate = *joined,
                          .monthlySalary = PkrFormatter::parseTyped(salary->edit()->text()),
                          .note = textOf(note)};
        // This lambda captures nothing and takes all it needs as parameters. The lambda object is
        // a temporary that is gone after the call, and captures would go with it, while parameters
        // are kept in the coroutine's frame until the save ends.
        [](QPointer<DialogFrame> dialog, std::shared_ptr<HrmController> hrm, EmployeeForm form) -> QCoro::Task<> {
          const bool saved = co_await hrm->saveEmployee(std::move(form));
          // The dialog may have been closed and destroyed while the save ran; the QPointer is then
          // null and there is nothing left to accept.
          if (saved && dialog) dialog->accept();
        }(dialog, hrm, std::move(form));
      });
  name->edit()->setFocus();
  co_await openAndWait(dialog);
}

QCoro::Task<> showDesignationDialog(QWidget* parent, std::shared_ptr<HrmController> hrm) {
  using namespace ui;
  QPointer<DialogFrame> dialog = frameOf(parent, "New designation"_tr, "Add"_tr, 340);
  TextInput* name = TextField{.label = "Name"_tr, .hint = "Enter designation name"_tr, .maxLength = 100}.build();
  QWidget* description =
      TextArea{.label = "Description"_tr, .hint = "Enter description"_tr, .minLines = 2, .maxLines = 4}.build();
  dialog->setBody(Column{name, description}.gap(12).build());
  followBusy(dialog, hrm);
  dialog->onConfirm([dialog = dialog.data(), hrm, name, description] {
    if (name->edit()->text().trimmed().isEmpty() || hrm->isLoading().value()) return;
    // The name and description are read as the call is made, so typing during the request does not
    // alter what is sent.
    [](QPointer<DialogFrame> dialog, std::shared_ptr<HrmController> hrm, QString name,
       QString description) -> QCoro::Task<> {
      const bool added = co_await hrm->addDesignation(name, description);
      if (added && dialog) dialog->accept();
    }(dialog, hrm, name->edit()->text(), textOf(description));
  });
  name->edit()->setFocus();
  co_await openAndWait(dialog);
}

QCoro::Task<> showPayDialog(QWidget* parent, std::shared_ptr<HrmController> hrm, Employee employee) {
  using namespace ui;
  // Taken before anything is shown and used as the payment's date. A dialog opened at 23:58 on the
  // 31st and confirmed at 00:03 still pays on the 31st.
  const DateTime opened = Clock::now();
  QPointer<DialogFrame> dialog = frameOf(parent, "Pay @v1"_tr.trParams({{"v1", employee.name}}), "Pay"_tr, 360);
  TextInput* gross = amountField("Gross Salary"_tr, "Enter gross salary in PKR"_tr,
                                 employee.monthlySalary ? QString::number(*employee.monthlySalary) : QString());
  TextInput* deductions = amountField("Deductions"_tr, "Enter deductions in PKR"_tr, u"0"_s);
  // The reference is used only up to the wait at the end, and the entries copy what they need.
  // Accounts that change while the dialog is open do not appear in it.
  const auto& accounts = hrm->salaryAccounts().value();
  // The first account is chosen beforehand. With no accounts this stays empty, and the confirm
  // handler then ignores every press.
  auto account =
      std::make_shared<std::optional<qint64>>(accounts.empty() ? std::nullopt : std::optional(accounts.front().id));
  std::vector<DropdownEntry> entries;
  for (const SalaryAccount& each : accounts) entries.push_back({each.name, each.id});
  DropdownInput* accountInput = Dropdown{
      .label = "Pay From Account"_tr,
      .entries = std::move(entries),
      .current = *account ? QVariant(**account) : QVariant(),
      .onChange = [account](const QVariant& value) {
        // An invalid value keeps the last account, unlike the designation dropdown, where it means
        // none.
        if (value.isValid() && !value.isNull()) *account = value.toLongLong();
      }}.build();
  QWidget* note = TextArea{.label = "Note"_tr, .hint = "Add any notes"_tr, .minLines = 2, .maxLines = 4}.build();
  dialog->setBody(Column{gross, deductions, accountInput, note}.gap(12).build());
  // Busy while a payment is on its way, so that a second press cannot pay the month again.
  followBusy(dialog, hrm);
  dialog->onConfirm([dialog = dialog.data(), hrm, employee, gross, deductions, account, note, opened] {
    const std::optional<qint64> grossAmount = PkrFormatter::parseTyped(gross->edit()->text());
    if (!grossAmount || !*account || hrm->isLoading().value()) return;
    // Gross has to be readable to get this far, but deductions that cannot be read count as 0:
    // "50000" with an empty deductions field is sent as 50000 and 0.
    SalaryForm form{.employeeId = employee.id,
                    .gross = *grossAmount,
                    .deductions = PkrFormatter::parseTyped(deductions->edit()->text()).value_or(0),
                    .accountId = **account,
                    .paidOn = opened,
                    .note = textOf(note)};
    [](QPointer<DialogFrame> dialog, std::shared_ptr<HrmController> hrm, SalaryForm form) -> QCoro::Task<> {
      const bool paid = co_await hrm->paySalary(std::move(form));
      if (paid && dialog) dialog->accept();
    }(dialog, hrm, std::move(form));
  });
  gross->edit()->setFocus();
  co_await openAndWait(dialog);
}

}  // namespace kelvaro
