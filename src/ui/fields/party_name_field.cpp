/*
 * Joins a name input to a popup of candidates that are asked for again at each query. Typing runs
 * offer(), which fills offered_ and rebuilds the completer's model from it, one row per option in
 * the same order. Choosing a row leads to pick(), which uses the row number as an index into
 * offered_, so the two must change together. The contacts button takes another path: it fills the
 * inputs directly and leaves the candidates alone.
 */
#include "ui/fields/party_name_field.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QBoxLayout>
#include <QCompleter>
#include <QLineEdit>
#include <QPointer>
#include <QStandardItemModel>

#include "l10n/app_trans.h"
#include "platform/contact_picker.h"
#include "ui/kit/dropdown.h"
#include "ui/kit/field.h"
#include "ui/kit/table.h"
#include "ui/theme/theme.h"

namespace kelvaro::ui {

QString partyTagLabel(PartyTag tag) {
  switch (tag) {
    case PartyTag::customer:
      return "Customer"_tr;
    case PartyTag::supplier:
      return "Supplier"_tr;
    case PartyTag::loan:
      break;
  }
  // The switch has no default, so a compiler can warn when a new tag is left out; loan ends up
  // here.
  return "Loan"_tr;
}

QRgb partyTagColour(PartyTag tag) {
  switch (tag) {
    case PartyTag::customer:
      return colour::primary;
    case PartyTag::supplier:
      return colour::secondary;
    case PartyTag::loan:
      break;
  }
  return colour::warning;
}

PartyNameField::Options PartyNameField::supplier(QString label,
                                                 std::function<std::vector<PartyOption>(const QString&)> suppliers,
                                                 QLineEdit* phone) {
  return {.label = std::move(label),
          .hint = "Choose a supplier or type a new one"_tr,
          .icon = Icon::store,
          .candidates = std::move(suppliers),
          .phone = phone,
          .showAllWhenEmpty = true,
          .offerContacts = true};
}

PartyNameField::PartyNameField(Options options, QWidget* parent)
    : QWidget(parent), options_(std::move(options)), model_(std::make_unique<QStandardItemModel>()) {
  auto* edit = bareLineEdit();
  edit->setPlaceholderText(options_.hint);
  field_ = new TextInput(options_.label, edit, options_.icon);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins({});
  layout->addWidget(field_);
  setFocusProxy(edit);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

  completer_ = attachTwoLineCompleter(edit, model_.get(), [this](int row) { pick(row); });
  // The source has filtered already; the completer shows what it is given.
  completer_->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
  // textEdited is raised by the user's edits and not by setText(), so pick() and fromContacts()
  // can fill the name without opening the list again.
  QObject::connect(edit, &QLineEdit::textEdited, this, [this](const QString& text) {
    offer();
    if (options_.onChanged) options_.onChanged(text);
  });
  if (options_.showAllWhenEmpty) onFocusIn(edit, [this] { offer(); });
  if (options_.offerContacts && ContactPicker::current().exists()) {
    contacts_ = field_->box()->addTrailing(Icon::contacts, "pickFromContacts"_tr, [this] { fromContacts(); });
  }
}

PartyNameField::~PartyNameField() {
  // The completer reads the model; it goes first.
  delete completer_;
}

QLineEdit* PartyNameField::edit() const {
  return field_->edit();
}

void PartyNameField::offer() {
  const QString typed = edit()->text().trimmed();
  offered_.clear();
  // An input of blanks only counts as empty here: it asks the source just when showAllWhenEmpty is
  // set, and otherwise the list is closed below.
  if (options_.candidates && (!typed.isEmpty() || options_.showAllWhenEmpty)) offered_ = options_.candidates(typed);
  model_->clear();
  for (const auto& option : offered_) {
    auto* item = new QStandardItem(option.name);
    QStringList detail;
    if (option.phone && !option.phone->isEmpty()) detail += *option.phone;
    detail += partyTagLabel(option.tag);
    item->setData(detail.join(QStringLiteral(" · ")), TableRole::secondLine);
    item->setEditable(false);
    model_->appendRow(item);
  }
  if (offered_.empty()) {
    completer_->popup()->hide();
    return;
  }
  // Without focus the rows are renewed but no popup opens, so a call from code does not throw a
  // list over the form.
  if (edit()->hasFocus()) completer_->complete();
}

void PartyNameField::fromContacts() {
  ContactPicker::current().pick([field = QPointer<PartyNameField>(this)](std::optional<PickedContact> contact) {
    // Nothing chosen, or the form closed meanwhile: nothing changes.
    if (!field || !contact) return;
    // A blank name or phone in the contact leaves that input as it was. onChanged is called by
    // hand below, since setText() raises no textEdited.
    if (!contact->name.trimmed().isEmpty()) field->edit()->setText(contact->name.trimmed());
    if (field->options_.phone && !contact->phone.trimmed().isEmpty()) {
      field->options_.phone->setText(contact->phone.trimmed());
    }
    if (field->options_.onChanged) field->options_.onChanged(field->edit()->text());
  });
}

void PartyNameField::pick(int index) {
  if (index < 0 || index >= static_cast<int>(offered_.size())) return;
  // A copy, because a handler in onPicked may call offer(), which clears offered_ and would leave
  // a reference dangling.
  const PartyOption option = offered_[static_cast<std::size_t>(index)];
  edit()->setText(option.name);
  // A missing value leaves the form's input untouched, while one that is present but empty clears
  // it.
  auto fill = [](QLineEdit* input, const std::optional<QString>& value) {
    if (input && value) input->setText(*value);
  };
  fill(options_.phone, option.phone);
  fill(options_.cnic, option.cnic);
  fill(options_.address, option.address);
  completer_->popup()->hide();
  if (options_.onPicked) options_.onPicked(option);
}

}  // namespace kelvaro::ui
