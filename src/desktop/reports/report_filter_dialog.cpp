/*
 * Builds the dialog that adds one filter to a report: the field decides which conditions are
 * offered, and field and condition together decide which value inputs stand. The choice is kept in
 * chosen_ and op_, which are written first; the drop-downs and inputs are then brought in line
 * with them. On confirm, filter() turns what the inputs hold into stored strings, and
 * askReportFilter closes the dialog only if that worked.
 */
#include "desktop/reports/report_filter_dialog.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QStandardItemModel>

#include "l10n/app_trans.h"
#include "modules/reports/custom/report_engine.h"
#include "ui/kit/date_field.h"
#include "ui/kit/dropdown.h"
#include "ui/kit/field.h"
#include "ui/kit/layout.h"
#include "ui/kit/window_size.h"

namespace kelvaro {

using namespace Qt::StringLiterals;
using namespace ui;

namespace {

// The two emptiness conditions compare with nothing, so showValues makes no input for them and
// filter() leaves their values unset.
bool hasValue(ReportFilterOp op) {
  return op != ReportFilterOp::isEmpty && op != ReportFilterOp::isNotEmpty;
}

bool isNumeric(ReportFieldType type) {
  return type == ReportFieldType::money || type == ReportFieldType::number;
}

}  // namespace

QString reportOpLabel(ReportFilterOp op) {
  switch (op) {
    case ReportFilterOp::equals:
      return u"is"_s;
    case ReportFilterOp::notEquals:
      return u"is not"_s;
    case ReportFilterOp::contains:
      return u"contains"_s;
    case ReportFilterOp::greaterOrEqual:
      return u">="_s;
    case ReportFilterOp::lessOrEqual:
      return u"<="_s;
    case ReportFilterOp::between:
      return u"between"_s;
    case ReportFilterOp::isEmpty:
      return u"is empty"_s;
    case ReportFilterOp::isNotEmpty:
      return u"is not empty"_s;
  }
  return {};
}

ReportFilterDialog::ReportFilterDialog(ReportSource source, bool seeCost, QWidget* parent)
    : DialogFrame({.title = "Add filter"_tr, .confirmLabel = "Add"_tr, .cancelLabel = "Cancel"_tr}, parent),
      fields_(ReportFieldCatalog::fieldsFor(source, seeCost)) {
  setObjectName(u"reportFilter"_s);
  std::vector<DropdownEntry> entries;
  // The entry carries the field's key, which onChange hands to chooseField to find the field
  // again.
  for (const ReportField* field : fields_) entries.push_back({field->label.tr(), field->key});
  field_ = Dropdown{
      .label = "Field"_tr,
      .entries = std::move(entries),
      .current = fields_.empty() ? QVariant() : QVariant(fields_.front()->key),
      .onChange = [this](const QVariant& value) {
        chooseField(value.toString());
      }}.build();
  condition_ = new DropdownInput("Condition"_tr, {}, new QStandardItemModel(this), false);
  condition_->onChange([this](const QVariant& value) { chooseOp(static_cast<ReportFilterOp>(value.toInt())); });
  values_ = new PartHolder;
  auto* body = Column{field_, condition_, values_}.gap(12).build();
  body->setFixedWidth(window_size::dialogContentWidth(parent, 360));
  setBody(body);
  // op_ has to be set before the two calls below, because showConditions marks it in the list and
  // showValues picks the inputs by it. With no fields both return early, since chosenField() would
  // throw on an empty list.
  if (!fields_.empty()) op_ = ReportFieldCatalog::opsFor(fields_.front()->type).front();
  showConditions();
  showValues();
}

void ReportFilterDialog::chooseField(const QString& key) {
  for (size_t i = 0; i < fields_.size(); ++i) {
    if (fields_[i]->key != key) continue;
    // Choosing the field already chosen keeps its condition and whatever was typed.
    if (static_cast<int>(i) == chosen_) return;
    chosen_ = static_cast<int>(i);
    field_->setValue(key);
    // The old condition may not be offered for the new field's type, so the choice falls back to
    // the first one that is.
    op_ = ReportFieldCatalog::opsFor(fields_[i]->type).front();
    showConditions();
    showValues();
    return;
  }
}

void ReportFilterDialog::chooseOp(ReportFilterOp op) {
  if (op == op_) return;
  const bool hadSecond = op_ == ReportFilterOp::between;
  const bool hadValue = hasValue(op_);
  op_ = op;
  condition_->setValue(static_cast<int>(op));
  // Inputs are made anew only when their number changes, so typed text survives where it can: "is"
  // to ">=" keeps the one input, "is" to "between" goes from one to two, and "is" to "is empty"
  // goes to none.
  if (hadSecond != (op == ReportFilterOp::between) || hadValue != hasValue(op)) showValues();
}

void ReportFilterDialog::showConditions() {
  auto* model = static_cast<QStandardItemModel*>(condition_->combo()->model());
  model->clear();
  if (fields_.empty()) return;
  for (const ReportFilterOp op : ReportFieldCatalog::opsFor(chosenField().type)) {
    auto* item = new QStandardItem(reportOpLabel(op));
    // The condition travels as an int in the user role; the drop-down's onChange casts it back for
    // chooseOp.
    item->setData(static_cast<int>(op), Qt::UserRole);
    model->appendRow(item);
  }
  condition_->setValue(static_cast<int>(op_));
}

QWidget* ReportFilterDialog::valueInputFor(const ReportField& field, const QString& label) {
  switch (field.type) {
    case ReportFieldType::date:
      return DateField{.label = label}.build();
    case ReportFieldType::option: {
      std::vector<DropdownEntry> entries;
      for (const QString& option : field.options) entries.push_back({ReportEngine::optionLabel(option), option});
      // value(0) gives an empty string for a field without options, where front() would be
      // undefined.
      return Dropdown{.label = label, .entries = std::move(entries), .current = field.options.value(0)}.build();
    }
    case ReportFieldType::boolean:
      return Dropdown{.label = label, .entries = {{"yes"_tr, u"true"_s}, {"no"_tr, u"false"_s}}, .current = u"true"_s}
          .build();
    case ReportFieldType::money:
    case ReportFieldType::number: {
      auto* input = TextField{.label = label, .hint = u"0"_s, .maxLength = 20}.build();
      input->edit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
      return input;
    }
    case ReportFieldType::text:
      break;
  }
  return TextField{.label = label}.build();
}

void ReportFilterDialog::showValues() {
  // Cleared before the part is replaced, so neither pointer is left on an input of the old part.
  // filter() takes null to mean that there is no such value.
  value_ = nullptr;
  value2_ = nullptr;
  if (fields_.empty() || !hasValue(op_)) {
    values_->setPart(nullptr);
    return;
  }
  if (op_ != ReportFilterOp::between) {
    value_ = valueInputFor(chosenField(), "Value"_tr);
    values_->setPart(value_);
    return;
  }
  value_ = valueInputFor(chosenField(), "FROM"_tr);
  value2_ = valueInputFor(chosenField(), "TO"_tr);
  values_->setPart(Column{value_, value2_}.gap(12).build());
}

// An empty string and no value mean different things here: a blank input or a date not set gives
// "", which filter() accepts, while nullopt is kept for text that is not a whole number. For a
// money field "1,500" becomes "1500", "-20" stays as it is, and "12.5" gives nullopt.
std::optional<QString> ReportFilterDialog::storedValue(QWidget* input) const {
  if (auto* date = dynamic_cast<DateInput*>(input)) {
    return date->date() ? date->date()->toString(Qt::ISODate) : QString();
  }
  if (auto* choice = dynamic_cast<DropdownInput*>(input)) return choice->value().toString();
  auto* text = dynamic_cast<TextInput*>(input);
  if (!text) return QString();
  QString typed = text->edit()->text().trimmed();
  if (!isNumeric(chosenField().type)) return typed;
  // Amounts are written with grouping commas everywhere else; the engine reads plain digits.
  typed.remove(u',').remove(u' ');
  static const QRegularExpression whole(u"^[+-]?[0-9]+$"_s);
  if (!typed.isEmpty() && !whole.match(typed).hasMatch()) return std::nullopt;
  return typed;
}

std::optional<ReportFilter> ReportFilterDialog::filter() {
  if (fields_.empty()) return std::nullopt;
  ReportFilter filter{.field = chosenField().key, .op = op_};
  if (value_) {
    filter.value = storedValue(value_);
    if (!filter.value) {
      setError("Enter a whole number, such as 1,500"_tr);
      return std::nullopt;
    }
  }
  // Only "between" has a second input. A failure here also gives up the first value already read,
  // so the caller gets a whole filter or none.
  if (value2_) {
    filter.value2 = storedValue(value2_);
    if (!filter.value2) {
      setError("Enter a whole number, such as 1,500"_tr);
      return std::nullopt;
    }
  }
  return filter;
}

std::optional<ReportFilter> askReportFilter(QWidget* over, ReportSource source, bool seeCost) {
  ReportFilterDialog dialog(source, seeCost, over);
  std::optional<ReportFilter> result;
  dialog.onConfirm([&] {
    // When a value cannot be read, the dialog stays open with the error that filter() has set.
    // Cancelling never reaches this line, so result stays empty.
    result = dialog.filter();
    if (result) dialog.accept();
  });
  // exec() returns only after the dialog has closed, so the locals captured by reference above
  // outlive the callback's use of them.
  dialog.exec();
  return result;
}

}  // namespace kelvaro
