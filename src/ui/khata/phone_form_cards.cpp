/*
 * Builds the cards and fields of the phone form and ties them to one PhoneFormModel. Input is
 * written to the model's observables, and fields that others can change listen to those
 * observables and redraw, so the model is the meeting point and widgets seldom talk to each other
 * directly. Closures keep references to the form, and some to the purchases or payables services,
 * so these must outlive the widgets. Optional fields are asked for by key and stay null when
 * switched off, and the card helper leaves null rows out. The brand and model inputs are handed
 * back to the caller so that they can be checked for content.
 */
#include "ui/khata/phone_form_cards.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include "core/format/phone_attributes.h"
#include "l10n/app_trans.h"
#include "modules/khata/phone_form_model.h"
#include "modules/khata/phone_purchases.h"
#include "modules/products/form_fields.h"
#include "platform/clock.h"
#include "ui/kit/bound_fields.h"
#include "ui/kit/card.h"
#include "ui/kit/chip.h"
#include "ui/kit/date_field.h"
#include "ui/kit/dropdown.h"
#include "ui/kit/field.h"
#include "ui/kit/field_row.h"
#include "ui/kit/layout.h"
#include "ui/kit/number_input.h"
#include "ui/kit/suggest_field.h"
#include "ui/kit/text.h"
#include "ui/theme/theme.h"

namespace kelvaro::ui {

using namespace Qt::StringLiterals;

namespace {

// Tells whether the phone form shows the optional field `key`; each key in this code is asked
// through here, so the form's name stands in one place.
bool shows(const QString& key) {
  return FormFields::shows(FormFields::phoneForm, key);
}

QVBoxLayout* columnLayout(QWidget* host, int gap = metric::rowGap) {
  auto* layout = new QVBoxLayout(host);
  layout->setContentsMargins({});
  layout->setSpacing(gap);
  return layout;
}

// Null rows are skipped, so callers can list a switched-off field as nullptr and still keep the
// order of the rest.
QWidget* card(const QString& title, Icon icon, const std::vector<QWidget*>& rows) {
  auto* body = new QWidget;
  auto* layout = columnLayout(body, 14);
  for (QWidget* row : rows) {
    if (row) layout->addWidget(row);
  }
  return FormCard{.title = title, .icon = icon, .content = body}.build();
}

// Drops the time of day and keeps "no date" as no date, so the caller decides what to show then.
std::optional<QDate> dayOf(const std::optional<DateTime>& moment) {
  return moment ? std::optional<QDate>(moment->date()) : std::nullopt;
}

// Due dates may lie a few years ahead; no supplier gives longer.
DateBounds aheadBounds() {
  return {.last = Clock::today().date().addYears(5)};
}

// Keeps a date input showing `moment`, or today while it has none.
void follow(DateInput* input, const Observable<std::optional<DateTime>>& moment) {
  // Today is only displayed when the model has no date; this helper does not write it to the
  // model. The closure refers to the observable itself, which therefore has to outlive the input.
  const auto show = [input, &moment] { input->setDate(dayOf(moment.value()).value_or(Clock::today().date())); };
  show();
  moment.changed().connect(input, show);
}

// Sets the state once by hand, because the signal reports only later changes.
void showWhile(QWidget* widget, const Observable<bool>& flag) {
  widget->setVisible(flag.value());
  flag.changed().connect(widget, [widget, &flag] { widget->setVisible(flag.value()); });
}

QWidget* captionedCheck(const QString& label, Observable<bool>& flag, std::function<void(bool)> onToggle = {}) {
  return CheckOption{.label = label, .model = &flag, .onToggle = std::move(onToggle)}.build();
}

}  // namespace

QWidget* phoneConditionField(PhoneFormModel& form, const QString& label) {
  const QStringList labels = PhoneFormModel::conditionLabels();
  // The labels are matched to the codes by position, so conditionLabels() must list good, average
  // and poor in that order and have at least three entries.
  return Dropdown{.label = label,
                  .entries = {{labels[0], phone_condition::good},
                              {labels[1], phone_condition::average},
                              {labels[2], phone_condition::poor}},
                  .current = form.condition.value(),
                  .onChange =
                      [&form](const QVariant& value) {
                        // An empty selection is ignored, so this field never clears the condition
                        // already in the form.
                        if (value.isValid()) form.condition.set(value.toString());
                      }}
      .build();
}

PhoneCategoryField::PhoneCategoryField(PhoneFormModel& form, QWidget* parent) : QWidget(parent), form_(form) {
  // The layout must exist before refresh(), which adds the dropdown to it.
  columnLayout(this);
  refresh();
  // Rebuilds only when the dropdown shows something else than the form. A category set from
  // elsewhere may be missing from the entries, so a full rebuild is used rather than only a new
  // value.
  form_.category.changed().connect(this, [this] {
    if (dropdown_->value().toString() != form_.category.value()) refresh();
  });
}

// Builds a new dropdown from the current options and swaps it for the old one, so the entries
// always include the form's category.
void PhoneCategoryField::refresh() {
  std::vector<DropdownEntry> entries;
  const QStringList options = PhonePurchases::categoryOptions();
  // The label is translated but the value stays the untranslated option, so the form holds the
  // same category in each language.
  for (const QString& option : options) entries.push_back({AppTrans::translate(option), option});
  const QString current = form_.category.value();
  // A category outside the options is added as it stands, so opening the form neither hides nor
  // changes it. With the options A and B and the form at C, the list becomes A, B, C.
  if (!current.isEmpty() && !options.contains(current)) entries.push_back({current, current});
  auto* next = Dropdown{
      .label = "CATEGORY"_tr,
      .entries = std::move(entries),
      .current = current,
      .onChange = [this](const QVariant& value) {
        // The form always gets a category: a cleared selection becomes "General".
        form_.category.set(value.isValid() ? value.toString() : u"General"_s);
      }}.build();
  if (dropdown_) {
    // replaceWidget returns the old layout item, which the caller owns and deletes, but it leaves
    // the old widget alive. That one is deleted later, as its own handler may still be running. On
    // the first call there is nothing to replace.
    delete layout()->replaceWidget(dropdown_, next);
    dropdown_->deleteLater();
  } else {
    layout()->addWidget(next);
  }
  dropdown_ = next;
}

// A two-way choice over a boolean: false is new, true is used. A selection without a value counts
// as new.
PhoneUsedField::PhoneUsedField(PhoneFormModel& form, QWidget* parent) : QWidget(parent) {
  dropdown_ = Dropdown{
      .label = "New or used"_tr,
      .entries = {{"New"_tr, false}, {"Used"_tr, true}},
      .current = form.isUsed.value(),
      .onChange = [&form](const QVariant& value) {
        form.isUsed.set(value.isValid() && value.toBool());
      }}.build();
  columnLayout(this)->addWidget(dropdown_);
  // Brings changes made to the model elsewhere back into the dropdown.
  form.isUsed.changed().connect(this, [this, &form] { dropdown_->setValue(form.isUsed.value()); });
}

PhoneDetailsCard::PhoneDetailsCard(PhoneFormModel& form, QWidget* parent) : QWidget(parent), form_(form) {
  // Puts an entry with an empty code first, so a shop can go back to "not recorded" after choosing
  // a status or grade.
  const auto choices = [](const QString& none, const auto& table) {
    std::vector<DropdownEntry> entries{{none, QString()}};
    for (const PhoneAttribute& attribute : table) entries.push_back({attribute.label, QString(attribute.code)});
    return entries;
  };
  auto* pta = Dropdown{
      .label = "PTA / NETWORK STATUS"_tr,
      .entries = choices("Not recorded"_tr, PhoneAttributes::ptaStatuses),
      .current = form.ptaStatus.value(),
      .onChange = [&form](const QVariant& value) {
        // An invalid value turns into an empty string, which is the same as the first entry.
        form.ptaStatus.set(value.toString());
      }}.build();
  auto* grade = Dropdown{
      .label = "CONDITION GRADE"_tr,
      .entries = choices("Not graded"_tr, PhoneAttributes::grades),
      .current = form.grade.value(),
      .onChange = [&form](const QVariant& value) {
        form.grade.set(value.toString());
      }}.build();
  battery_ = BoundText{.label = "BATTERY HEALTH %"_tr,
                       .hint = "e.g. 87"_tr,
                       .model = &form.battery,
                       .keyboard = Qt::ImhDigitsOnly,
                       .digitsOnly = true,
                       .maxLength = 3,
                       .leftToRight = true}
                 .build();
  auto* wholesale = BoundText{.label = "WHOLESALE PRICE (PKR)"_tr,
                              .hint = "For trade buyers"_tr,
                              .model = &form.wholesalePrice,
                              .keyboard = Qt::ImhDigitsOnly,
                              .digitsOnly = true,
                              .maxLength = 12,
                              .leftToRight = true}
                        .build();
  pta->setFixedWidth(260);
  grade->setFixedWidth(260);
  battery_->setFixedWidth(160);
  wholesale->setFixedWidth(200);
  // The 75 in this text is written out, while showing the warning depends on batteryBand(), so the
  // two have to be changed together.
  warning_ = Text{.text = "Battery under 75% — needs service"_tr,
                  .size = 12.5,
                  .weight = Weight::medium,
                  .colour = colour::error}
                 .build();
  // An empty host with a layout; refreshChecks() fills it and refills it on each change, while the
  // host keeps its place in the card.
  checks_ = new QWidget;
  columnLayout(checks_);

  auto* body =
      Column{
          Text{.text = "Optional — shown to your staff and on the phone's record."_tr,
               .size = 12.5,
               .colour = colour::slate},
          Flow{pta, grade, battery_, wholesale}.align(Qt::AlignTop | Qt::AlignLeading),
          warning_,
          fieldLabel("Checked at intake"_tr),
          checks_,
      }
          .build();
  columnLayout(this)->addWidget(
      FormCard{.title = "Condition & details"_tr, .icon = Icon::checkCircle, .content = body}.build());

  // These come after the card is put together because they use `battery_`, `warning_` and
  // `checks_`. They set the first state, and the connections below handle later changes.
  refreshBattery();
  refreshChecks();
  form.battery.changed().connect(this, [this] { refreshBattery(); });
  form.inspection.changed().connect(this, [this] { refreshChecks(); });
  // `pta` and `grade` are local pointers captured by value; no other method needs them, unlike the
  // battery input, which is kept as a member.
  form.ptaStatus.changed().connect(this, [pta, &form] { pta->setValue(form.ptaStatus.value()); });
  form.grade.changed().connect(this, [grade, &form] { grade->setValue(form.grade.value()); });
}

bool PhoneDetailsCard::warnsOfBattery() const {
  // Asks isHidden() rather than isVisible(), because a widget is not visible until its window is
  // shown. This way the answer depends only on what refreshBattery() last set.
  return !warning_->isHidden();
}

// Turns the typed percentage into a band, then uses that band for both the tint of the box and the
// warning, so the two cannot disagree.
void PhoneDetailsCard::refreshBattery() {
  const auto band = PhoneAttributes::batteryBand(form_.battery.value());
  // Stays an invalid colour when none of the three bands applies, so no band's colour is left over
  // from an earlier value.
  QColor tint;
  if (band == BatteryBand::good) tint = QColor(colour::success);
  if (band == BatteryBand::fair) tint = QColor(colour::caution);
  if (band == BatteryBand::service) tint = QColor(colour::error);
  battery_->box()->setTint(tint);
  warning_->setVisible(band == BatteryBand::service);
}

// Rebuilds the chips from the form's list of passed checks rather than switching single chips, so
// changes from outside and from a tap take the same path.
void PhoneDetailsCard::refreshChecks() {
  auto* layout = checks_->layout();
  while (QLayoutItem* item = layout->takeAt(0)) {
    if (QWidget* widget = item->widget()) {
      widget->hide();
      // A tap on a chip changes `inspection`, which leads back here while that chip may still be
      // handling the tap; deleting it at once would pull it away from under its own handler.
      widget->deleteLater();
    }
    delete item;
  }
  auto* flow = new QWidget;
  auto* chips = new FlowLayout(flow);
  chips->setContentsMargins({});
  chips->setGap(8);
  const QStringList passed = form_.inspection.value();
  for (const PhoneAttribute& check : PhoneAttributes::inspectionChecks) {
    const QString code(check.code);
    // The handler reads the list afresh from the form instead of using `passed`, which is only a
    // snapshot from the time of building. Removing the code before adding it keeps each code in
    // the list once: with a and b passed, switching a on again gives b, a.
    chips->addWidget(Chip::choice(check.label, passed.contains(code), [this, code](bool on) {
                       QStringList next = form_.inspection.value();
                       next.removeAll(code);
                       if (on) next.append(code);
                       form_.inspection.set(next);
                     }).build());
  }
  layout->addWidget(flow);
}

// The tick box for credit and, below it, a panel with the amount owed and the due date, which is
// shown only while the box is ticked.
QWidget* creditBlock(PhoneFormModel& form, const Payables& payables, const CreditBlockTexts& texts) {
  auto* block = new QWidget;
  auto* layout = columnLayout(block);
  // The due date is worked out again on each toggle, whether the box is being ticked or cleared.
  layout->addWidget(
      captionedCheck(texts.check, form.onCredit, [&form, &payables](bool) { form.fillDueFromCreditDays(payables); }));
  // An edit by hand sets `owedTouched`, which lets the model tell an amount typed by the user from
  // one it worked out. The limit of 12 characters applies only to the digits-only form of the
  // field.
  auto* owed = BoundText{.label = texts.owed,
                         .hint = u"0"_s,
                         .model = &form.owed,
                         .keyboard = Qt::ImhDigitsOnly,
                         .digitsOnly = texts.owedDigitsOnly,
                         .maxLength = texts.owedDigitsOnly ? 12 : 0,
                         .onEdit = [&form](const QString&) { form.owedTouched = true; },
                         .leftToRight = true}
                   .build();
  // Built without a date; follow() below sets it and keeps it in step with the form.
  auto* due = DateField{.label = texts.due,
                        .onChange = [&form](QDate day) { form.dueDate.set(DateTime::fromDate(day)); },
                        .bounds = aheadBounds()}
                  .build();
  follow(due, form.dueDate);
  auto* panel = Card{.content = fieldRow({owed, due}, 640), .padding = 14}.build();
  panel->setTint(QColor(colour::lightBlue));
  layout->addWidget(panel);
  // Unticking only hides the panel. The amount and the due date stay in the form and are there
  // again when it is ticked once more.
  showWhile(panel, form.onCredit);
  return block;
}

// Suggests the shop's brands that contain the typed text anywhere, ignoring case: "ab" finds
// "Kabo". With nothing typed the whole list is offered. The brands are asked for on each call, so
// a new one can appear without rebuilding the field.
SuggestInput* phoneBrandField(PhoneFormModel& form, PhonePurchases& purchases) {
  return new SuggestInput({.label = "BRAND *"_tr,
                           .hint = "Select or type"_tr,
                           .model = &form.brand,
                           .suggestions =
                               [&purchases](const QString& typed) {
                                 std::vector<Suggestion> found;
                                 const QString needle = typed.toLower();
                                 for (const QString& brand : purchases.shopBrands()) {
                                   if (needle.isEmpty() || brand.toLower().contains(needle))
                                     found.push_back({brand, {}});
                                 }
                                 return found;
                               },
                           .noMatches = "No matches — keep typing to add a new one."_tr,
                           .popupWidth = 300});
}

// Suggests models for the brand now in the form, and a pick hands the whole catalogue entry to the
// form, not just the name.
SuggestInput* phoneModelField(PhoneFormModel& form, PhonePurchases& purchases) {
  // What was offered last, so that a pick finds its catalogue entry.
  auto offered = std::make_shared<std::vector<PhoneModelEntry>>();
  // Both callbacks share `offered`: the first refills it and the second looks the picked index up
  // in it. The suggestions must therefore be built in the same order as the entries, with none
  // left out.
  return new SuggestInput({.label = "MODEL *"_tr,
                           .hint = "Select or type new"_tr,
                           .model = &form.model,
                           .suggestions =
                               [&form, &purchases, offered](const QString&) {
                                 *offered = purchases.suggestionsFor(form.brand.value(), form.model.value(), {});
                                 std::vector<Suggestion> found;
                                 for (const PhoneModelEntry& entry : *offered) {
                                   QStringList parts;
                                   // Only details the entry has are listed. A rate of 48500 with
                                   // 8GB and 128GB reads "PKR 48500 · 8GB RAM · 128GB storage" in
                                   // English, and an entry with none gets an empty second line.
                                   if (entry.defaultRate) parts << u"PKR "_s + QString::number(*entry.defaultRate);
                                   if (entry.ram && !entry.ram->isEmpty())
                                     parts << "@v1 RAM"_tr.trParams({{"v1", *entry.ram}});
                                   if (entry.storage && !entry.storage->isEmpty())
                                     parts << "@v1 storage"_tr.trParams({{"v1", *entry.storage}});
                                   found.push_back({entry.model, parts.join(u" · "_s)});
                                 }
                                 return found;
                               },
                           .onPick =
                               [&form, offered](int index) {
                                 // An index past the end of the last offered list is ignored.
                                 if (index < static_cast<int>(offered->size()))
                                   form.applySuggestion((*offered)[static_cast<size_t>(index)]);
                               },
                           .noMatches = "No matches — keep typing to add a new one."_tr,
                           .popupWidth = 340});
}

// A list of known colours plus "Other", which opens a free text field. The two write to separate
// values, so the form's `color` holds the marker for "Other" and the typed name stands in
// `otherColor`.
QWidget* phoneColorField(PhoneFormModel& form) {
  auto* field = new QWidget;
  auto* layout = columnLayout(field, 8);
  std::vector<DropdownEntry> entries;
  for (const QString& colour : PhonePurchases::colorOptions()) entries.push_back({colour, colour});
  entries.push_back({"Other…"_tr, PhoneFormModel::otherColorChoice});
  // An empty colour is passed as an invalid value, meaning that nothing is selected.
  auto* choice = Dropdown{
      .label = "COLOR"_tr,
      .entries = std::move(entries),
      .current = form.color.value().isEmpty() ? QVariant() : QVariant(form.color.value()),
      .onChange = [&form](const QVariant& value) {
        form.color.set(value.isValid() ? value.toString() : QString());
      }}.build();
  auto* other = BoundText{.hint = "e.g. Midnight Black"_tr, .model = &form.otherColor}.build();
  layout->addWidget(choice);
  layout->addWidget(other);
  // Runs once now and then on each change, so a form opened with "Other" shows the text field
  // straight away. Choosing a listed colour hides that field but does not clear its text.
  const auto refresh = [choice, other, &form] {
    choice->setValue(form.color.value());
    other->setVisible(form.color.value() == PhoneFormModel::otherColorChoice);
  };
  refresh();
  form.color.changed().connect(field, refresh);
  return field;
}

QWidget* includedChips(PhoneFormModel& form) {
  auto* holder = new QWidget;
  auto* layout = columnLayout(holder);
  // A chip gets its selected state and icon when it is built, so a changed flag is shown by
  // building the whole row again.
  const auto rebuild = [holder, layout, &form] {
    while (QLayoutItem* item = layout->takeAt(0)) {
      if (QWidget* widget = item->widget()) {
        widget->hide();
        // The chip that was tapped is among these widgets, and its handler is what set the flag,
        // so deletion waits for the event loop.
        widget->deleteLater();
      }
      delete item;
    }
    // Takes the flag by reference and keeps that reference in the tap handler; it must be one of
    // the form's own observables, not a temporary.
    const auto chip = [](const QString& label, Observable<bool>& flag) {
      return Chip{.label = label,
                  .selected = flag.value(),
                  .onTap = [&flag] { flag.set(!flag.value()); },
                  .icon = flag.value() ? Icon::check : Icon::none}
          .build();
    };
    layout->addWidget(Column{fieldLabel("INCLUDED"_tr), Row{chip("Charger"_tr, form.charger), chip("Box"_tr, form.box),
                                                            chip("Earphones"_tr, form.earphones), Stretch{}}
                                                            .gap(8)}
                          .gap(metric::labelGap)
                          .build());
    (void)holder;
  };
  rebuild();
  // One rebuild serves all three flags, as each chip reads its own flag again.
  for (const Observable<bool>* flag : {&form.charger, &form.box, &form.earphones}) {
    flag->changed().connect(holder, rebuild);
  }
  return holder;
}

// Builds the optional parts first, leaving null those that are switched off, then lists them in
// display order. Brand and model are built whatever the settings are. `sources.purchases` is
// dereferenced here and must not be null.
DeviceCard phoneDeviceCard(PhoneFormModel& form, const PhoneFormSources& sources) {
  QWidget* imei = nullptr;
  if (shows(u"imei"_s)) {
    TextInput* input = BoundText{.label = "IMEI"_tr,
                                 .hint = "15 digits"_tr,
                                 .model = &form.imei,
                                 .keyboard = Qt::ImhDigitsOnly,
                                 .leftToRight = true}
                           .build();
    // A scanner types the IMEI and presses Enter: the cashier goes on with the next field.
    QLineEdit* edit = input->edit();
    // Enter is passed on as a Tab key press, which moves the focus along the normal tab order.
    // sendEvent handles it before returning, so the event can live on the stack.
    QObject::connect(edit, &QLineEdit::returnPressed, edit, [edit] {
      QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
      QCoreApplication::sendEvent(edit, &tab);
    });
    imei = input;
  }
  QWidget* condition = nullptr;
  QWidget* used = nullptr;
  // One setting governs both the condition and the new or used choice.
  if (shows(u"condition"_s)) {
    condition = phoneConditionField(form, "CONDITION *"_tr);
    used = new PhoneUsedField(form);
  }
  QWidget* specs = nullptr;
  if (shows(u"specs"_s)) {
    specs = fieldRow({BoundText{.label = "RAM"_tr, .hint = "e.g. 8GB"_tr, .model = &form.ram}.build(),
                      BoundText{.label = "STORAGE"_tr, .hint = "e.g. 128GB"_tr, .model = &form.storage}.build()},
                     900);
  }
  SuggestInput* brand = phoneBrandField(form, *sources.purchases);
  SuggestInput* model = phoneModelField(form, *sources.purchases);
  QWidget* device =
      card("Device"_tr, Icon::phone,
           {fieldRow({brand, model}, 640),
            shownRow({shows(u"category"_s) ? new PhoneCategoryField(form) : nullptr,
                      shows(u"color"_s) ? phoneColorField(form) : nullptr},
                     640),
            imei, shownRow({condition, used}, 640), specs, shows(u"included"_s) ? includedChips(form) : nullptr});
  // The caller needs the two inputs as well as the card, for instance to pass them to
  // requireBrandAndModel().
  return {.card = device, .brand = brand, .model = model};
}

// Puts together the price, supplier, payment and credit rows. Date, buy price and the paying
// account are always there; the other rows depend on the form's settings.
QWidget* phonePurchaseCard(PhoneFormModel& form, const PhoneFormSources& sources) {
  // Read once while building, so the labels keep the wording of the mode the card was built in.
  const bool shipment = form.shipmentMode.value();
  // Shared by the plain money fields, so they have the same limits: digits only, at most 12 of
  // them. The model is bound by address and must belong to the form.
  const auto amount = [](const QString& label, const QString& hint, Observable<QString>& model) {
    return BoundText{.label = label,
                     .hint = hint,
                     .model = &model,
                     .keyboard = Qt::ImhDigitsOnly,
                     .digitsOnly = true,
                     .maxLength = 12,
                     .leftToRight = true}
        .build();
  };
  auto* buyDate = DateField{
      .label = "BUY DATE *"_tr, .date = form.buyDate.value().date(), .onChange = [&form](QDate day) {
        form.buyDate.set(DateTime::fromDate(day));
      }}.build();
  // Lets the field follow a buy date that is changed in the model from elsewhere.
  form.buyDate.changed().connect(buyDate, [buyDate, &form] { buyDate->setDate(form.buyDate.value().date()); });
  auto* buyPrice = BoundText{.label = shipment ? "BUY PRICE PER PHONE (PKR) *"_tr : "BUY PRICE (PKR) *"_tr,
                             .hint = u"0"_s,
                             .model = &form.buyPrice,
                             .keyboard = Qt::ImhDigitsOnly,
                             .leftToRight = true}
                       .build();

  QWidget* extras = nullptr;
  if (shows(u"extraCosts"_s)) {
    extras = fieldRow({amount("EXTRA COST — FREIGHT / LANDING (PKR)"_tr, u"0"_s, form.extraCost),
                       amount("DISCOUNT FROM SUPPLIER (PKR)"_tr, u"0"_s, form.supplierDiscount)},
                      900);
  }
  QWidget* retail =
      shows(u"retailPrice"_s) ? amount("RETAIL PRICE (PKR)"_tr, "Price on label"_tr, form.retailPrice) : nullptr;
  QWidget* remember =
      shows(u"rememberRate"_s) ? captionedCheck("Remember as usual rate"_tr, form.rememberRate) : nullptr;

  QWidget* supplier = nullptr;
  if (shows(u"supplier"_s)) {
    supplier = sellerRow(form, sources,
                         {.name = "SUPPLIER"_tr,
                          .nameHint = "Select or type new"_tr,
                          .phone = "SUPPLIER PHONE"_tr,
                          .phoneHint = "Not recorded"_tr,
                          .cnic = "SUPPLIER CNIC"_tr,
                          .cnicHint = "13 digits"_tr});
  }
  auto* paidFrom = new PaymentAccountField(
      sources.accounts, form.paidFrom.value(), [&form](const QString& token) { form.paidFrom.set(token); },
      "Paid from"_tr);
  paidFrom->setMaximumWidth(320);
  form.paidFrom.changed().connect(paidFrom, [paidFrom, &form] { paidFrom->setValue(form.paidFrom.value()); });
  // Capped on a line of its own: the card's column would ask the capped field its height at the column's width, and
  // cut the notice under the drop-down that wraps at the field's.
  auto* paidFromLine = new QWidget;
  auto* line = new QHBoxLayout(paidFromLine);
  line->setContentsMargins({});
  // The field has stretch 1 and the spacer 0, so the field grows first, up to its maximum of 320,
  // and the spacer takes what is left.
  line->addWidget(paidFrom, 1);
  line->addStretch(0);

  QWidget* credit = nullptr;
  // `sources.payables` is dereferenced here only when the credit row is shown.
  if (shows(u"credit"_s)) {
    credit = creditBlock(form, *sources.payables,
                         {.check = "Bought on credit"_tr,
                          .owed = shipment ? "AMOUNT OWED FOR THE WHOLE SHIPMENT (PKR)"_tr : "AMOUNT OWED (PKR)"_tr,
                          .due = "DUE DATE"_tr});
  }
  // The order of this list is the order on the card; rows that are null fall out without leaving a
  // gap.
  return card(
      "Purchase"_tr, Icon::cart,
      {fieldRow({buyDate, buyPrice}, 900), extras, shownRow({retail}, 900), remember, supplier, paidFromLine, credit});
}

// Name, phone and CNIC of the seller in one row. Picking a known party fills the form from that
// party, while typing a name changes only the name. The texts come from the caller, so the row can
// serve under other headings.
QWidget* sellerRow(PhoneFormModel& form, const PhoneFormSources& sources, const SellerTexts& texts) {
  auto* phone = BoundText{.label = texts.phone,
                          .hint = texts.phoneHint,
                          .model = &form.sellerPhone,
                          .keyboard = Qt::ImhDialableCharactersOnly,
                          .leftToRight = true}
                    .build();
  auto* cnic = BoundText{.label = texts.cnic,
                         .hint = texts.cnicHint,
                         .model = &form.sellerCnic,
                         .keyboard = Qt::ImhDigitsOnly,
                         .digitsOnly = true,
                         .maxLength = 13,
                         .leftToRight = true}
                   .build();
  // The pointer is copied out because the pick handler runs long after this call, when the
  // `sources` reference may no longer be valid. It is dereferenced on each pick, so it must not be
  // null then.
  const Payables* payables = sources.payables;
  // Gets the phone and CNIC edits so it can work with them on a pick. The handler copies their
  // text to the form only where the party has such a value, and otherwise leaves the form's own.
  // The due date comes last, once the form holds the picked seller.
  auto* name = new PartyNameField({.label = texts.name,
                                   .hint = texts.nameHint,
                                   .candidates = sources.parties,
                                   .phone = phone->edit(),
                                   .cnic = cnic->edit(),
                                   .onPicked =
                                       [&form, payables, phone, cnic](const PartyOption& party) {
                                         form.sellerName.set(party.name);
                                         if (party.phone) form.sellerPhone.set(phone->edit()->text());
                                         if (party.cnic) form.sellerCnic.set(cnic->edit()->text());
                                         form.fillDueFromCreditDays(*payables);
                                       },
                                   .onChanged = [&form](const QString& text) { form.sellerName.set(text); }});
  // The name field is not bound to a model as the other two are, so its text is set here and
  // followed by hand.
  name->edit()->setText(form.sellerName.value());
  form.sellerName.changed().connect(name, [name, &form] {
    // Typing sets the form's name, and that change comes straight back here. Without the
    // comparison, setText would run on each key and move the cursor to the end of the text.
    if (name->edit()->text() != form.sellerName.value()) name->edit()->setText(form.sellerName.value());
  });
  return fieldRow({name, phone, cnic}, 900);
}

// Checks both fields without stopping at the first empty one, so the user sees all that is missing
// at once. Text of spaces only counts as empty: a blank brand with a model filled in marks the
// brand alone and returns false.
bool requireBrandAndModel(SuggestInput* brand, SuggestInput* model) {
  bool whole = true;
  for (SuggestInput* field : {brand, model}) {
    const bool empty = field->edit()->text().trimmed().isEmpty();
    // Shown as written: the form's own short word under the field.
    field->input()->setError(empty ? u"Required"_s : QString());
    whole = whole && !empty;
  }
  return whole;
}

}  // namespace kelvaro::ui
