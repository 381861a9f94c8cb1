/*
 * Loads a stored phone into a form model, shows it on cards and writes the whole form back on
 * save. Fields are bound to the model, so typing changes only the model until save() passes its
 * draft to the purchase service. When the phone is missing or deleted, no form is made and the
 * page shows just a line of text. After a successful save the page navigates away, which may
 * delete it, so what the message needs is gathered beforehand.
 */
#include "desktop/khata/edit_phone_page.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QPointer>
#include <QScrollArea>

#include "core/access/access.h"
#include "core/access/permission_keys.h"
#include "core/interaction/user_prompts.h"
#include "core/navigation/routes.h"
#include "core/routing/app_navigator.h"
#include "core/services/dovra_service.h"
#include "desktop/khata/khata_forms.h"
#include "l10n/app_trans.h"
#include "modules/khata/phone_form_model.h"
#include "modules/payables/payables.h"
#include "modules/products/form_fields.h"
#include "ui/kit/bound_fields.h"
#include "ui/kit/button.h"
#include "ui/kit/card.h"
#include "ui/kit/date_field.h"
#include "ui/kit/dropdown.h"
#include "ui/kit/field.h"
#include "ui/kit/layout.h"
#include "ui/kit/responsive_row.h"
#include "ui/kit/text.h"
#include "ui/theme/theme.h"

namespace kelvaro {

using namespace Qt::StringLiterals;
using ui::Weight;
namespace colour = ui::colour;
namespace metric = ui::metric;

namespace {

// Fields side by side once the card is wider than `breakpoint`, else one under the other.
QWidget* sideBySide(std::vector<QWidget*> fields, int breakpoint) {
  // Hidden fields arrive as null. They go before the count is taken, so that brand and model
  // without a category share two columns and leave no gap for a third.
  std::erase(fields, nullptr);
  auto* row = new QWidget;
  auto* layout = new ui::FlowLayout(row);
  layout->setContentsMargins({});
  layout->setGap(metric::rowGap);
  const int count = static_cast<int>(fields.size());
  // With a breakpoint of 700, a width of 701 gives one column per field and 700 itself gives a
  // single column. Both values are captured by copy, as the layout asks long after this function
  // has returned.
  layout->setColumns([count, breakpoint](int width) { return width > breakpoint ? count : 1; });
  layout->setAlignment(Qt::AlignTop | Qt::AlignLeading);
  for (QWidget* field : fields) {
    layout->addWidget(field);
    // A line is as tall as its tallest field; the others keep their height at its top.
    layout->itemAt(layout->count() - 1)->setAlignment(Qt::AlignTop);
  }
  return row;
}

// The field keeps a pointer to `model`, which must outlive it. The default limit of 12 digits
// suits the amounts here; the IMEI fields pass 15.
ui::TextInput* digits(const QString& label, const QString& hint, Observable<QString>& model, int most = 12) {
  return ui::BoundText{.label = label,
                       .hint = hint,
                       .model = &model,
                       .keyboard = Qt::ImhDigitsOnly,
                       .digitsOnly = true,
                       .maxLength = most,
                       .leftToRight = true}
      .build();
}

// The title and rows stack in the order given, and the card takes the column as its content.
QWidget* titledCard(const QString& title, std::initializer_list<ui::Item> rows) {
  auto* body = new QWidget;
  auto* layout = new QVBoxLayout(body);
  layout->setContentsMargins({});
  layout->setSpacing(14);
  layout->addWidget(ui::Text{.text = title, .size = 16, .weight = Weight::bold}.build());
  for (const ui::Item& row : rows) row.addTo(*layout);
  return ui::Card{.content = body, .padding = 20}.build();
}

}  // namespace

DesktopEditPhonePage::DesktopEditPhonePage(const QString& phoneId, KhataForms& forms, QWidget* parent)
    : QWidget(parent), forms_(forms) {
  const Shared<PhoneRecord> stored = forms_.dovra().box(boxes::phones).get(phoneId);
  // A record marked deleted is treated like one that is not there.
  if (stored && !stored->isDeleted) {
    phone_ = stored;
    // The form is a working copy to type in, while phone_ remains the record as loaded and
    // supplies the id and the title.
    form_ = PhoneFormModel::of(*stored);
    payables_ = forms_.payables();
  }
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins({});
  if (!form_) {
    auto* none = ui::Text{.text = "No phone selected"_tr, .size = 15, .colour = ui::colour::slate}.build();
    none->setAlignment(Qt::AlignCenter);
    layout->addWidget(none);
    return;
  }
  auto* scroll = new QScrollArea;
  scroll->setFrameShape(QFrame::NoFrame);
  // Lets the content follow the width of the page, which is what makes the rows switch between one
  // and several columns.
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* holder = new QWidget;
  auto* centred = new QHBoxLayout(holder);
  centred->setContentsMargins(metric::pagePadding, metric::pagePadding, metric::pagePadding, metric::pagePadding);
  // content() reads form_, payables_ and phone_, so it may run only past the return above.
  body_ = content();
  // On a wide window the cards stop at 1000 and stay centred.
  body_->setMaximumWidth(1000);
  centred->addWidget(body_, 1, Qt::AlignTop | Qt::AlignHCenter);
  scroll->setWidget(holder);
  layout->addWidget(scroll);
}

// Members are destroyed before the QWidget base deletes its children, so leaving body_ to the base
// would let the fields outlive the form.
DesktopEditPhonePage::~DesktopEditPhonePage() {
  // The fields read the form until they go; they go first.
  delete body_;
}

QWidget* DesktopEditPhonePage::content() {
  using namespace ui;
  // The callbacks below capture this reference, so the form must stay the same object for as long
  // as the widgets live.
  PhoneFormModel& form = *form_;
  auto* buyDate = DateField{
      .label = "buyDate"_tr, .date = form.buyDate.value().date(), .onChange = [&form](QDate day) {
        // The picker knows days only; a newly picked day replaces the whole moment held in the
        // form, time included.
        form.buyDate.set(DateTime::fromDate(day));
      }}.build();
  auto* brand = BoundText{.label = "brand"_tr, .model = &form.brand}.build();
  auto* model = BoundText{.label = "model"_tr, .model = &form.model}.build();
  // Null when the settings hide the field; sideBySide() then drops it.
  QWidget* category = FormFields::shows(FormFields::phoneForm, u"category"_s) ? new PhoneCategoryField(form) : nullptr;
  auto* imei1 = digits("imei1RequiredLabel"_tr, QString(), form.imei, 15);
  auto* imei2 = digits("imei2OptionalLabel"_tr, QString(), form.imei2, 15);

  // A condition that came from elsewhere keeps its own entry, so that saving untouched keeps it.
  std::vector<DropdownEntry> conditions{{"conditionGood"_tr, phone_condition::good},
                                        {"conditionAverage"_tr, phone_condition::average},
                                        {"conditionPoor"_tr, phone_condition::poor}};
  // A stored "mint" would add a fourth entry labelled with the code itself, and an empty condition
  // adds a blank one; one of the three known codes adds nothing.
  const QString stored = form.condition.value();
  if (std::ranges::none_of(conditions, [&](const DropdownEntry& entry) { return entry.value.toString() == stored; }))
    conditions.push_back({stored, stored});
  auto* condition = Dropdown{
      .label = "condition"_tr,
      .entries = std::move(conditions),
      .current = stored,
      .onChange = [&form](const QVariant& value) {
        // An invalid value means that nothing is selected, and must not overwrite the condition
        // with an empty text.
        if (value.isValid()) form.condition.set(value.toString());
      }}.build();

  const auto check = [](const QString& label, Observable<bool>& flag) {
    return CheckOption{.label = label, .model = &flag}.build();
  };
  QWidget* phoneCard = titledCard(
      "phoneDetails"_tr,
      {buyDate, sideBySide({brand, model, category}, 700),
       digits("RETAIL PRICE (PKR)"_tr, "Price shown on the label and price list"_tr, form.retailPrice),
       sideBySide({imei1, imei2}, 700),
       sideBySide({condition, new PhoneUsedField(form), digits("buyPrice"_tr, u"0"_s, form.buyPrice)}, 700),
       sideBySide({BoundText{.label = "ram"_tr, .hint = "e.g. 8GB"_tr, .model = &form.ram}.build(),
                   BoundText{.label = "storage"_tr, .hint = "e.g. 128GB"_tr, .model = &form.storage}.build()},
                  700),
       Column{fieldLabel("INCLUDED"_tr), Row{check("Charger"_tr, form.charger), check("Box"_tr, form.box),
                                             check("Earphones"_tr, form.earphones), Stretch{}}
                                             .gap(20)}
           .gap(metric::labelGap)});

  const PhoneFormSources sources = forms_.sources(*payables_);
  QWidget* sellerCard = titledCard(
      "sellerInfo"_tr,
      {sellerRow(form, sources, {.name = "sellerName"_tr, .phone = "sellerPhone"_tr, .cnic = "sellerCnic"_tr}),
       creditBlock(form, *payables_,
                   {.check = "boughtOnCredit"_tr,
                    .owed = "amountOwedToSeller"_tr,
                    .due = "payByDate"_tr,
                    .owedDigitsOnly = true})});

  save_ = Button{.label = "saveChanges"_tr, .onPress = [this] { save(); }, .fullWidth = true}.build();
  cancel_ = Button{.label = "cancel"_tr, .onPress = [this] { backToDetail(); }, .type = ButtonType::text}.build();
  auto* actions = new QWidget;
  auto* row = new QHBoxLayout(actions);
  row->setContentsMargins({});
  row->setSpacing(metric::rowGap);
  row->addWidget(save_, 1);
  row->addWidget(cancel_);

  // The title is read from the loaded record, so it does not change while brand and model are
  // being typed.
  return Column{Text{.text = "editPhoneTitle"_tr + u" — "_s + phone_->brand + u' ' + phone_->model,
                     .size = 20,
                     .weight = Weight::bold},
                phoneCard, new PhoneDetailsCard(form), sellerCard, actions}
      .gap(metric::sectionGap)
      .build();
}

// The flag on the form is what save() checks to refuse a second run; the button only shows it.
void DesktopEditPhonePage::setSaving(bool saving) {
  form_->saving.set(saving);
  save_->setLoading(saving);
}

// Runs without suspending and returns true only when the update was written. Both failure paths
// lift the saving state and stay on the page, so that the user can correct the form and try again.
bool DesktopEditPhonePage::save() {
  // form_ is null when no phone was found, so this test has to come first.
  if (!form_ || form_->saving.value()) return false;
  UserPrompts& prompts = forms_.prompts();
  if (Access::deny(permission::khataEdit, prompts)) return false;
  setSaving(true);
  // A default std::expected holds success. That is never mistaken for a save, because the catch
  // below returns before it is read.
  std::expected<void, PhoneUpdateRefusal> written;
  try {
    written = forms_.purchases().update(phone_->clientId, form_->draft());
  } catch (const std::exception&) {
    setSaving(false);
    prompts.error("error"_tr, "somethingWentWrong"_tr);
    return false;
  }
  if (!written) {
    setSaving(false);
    const PhoneUpdateRefusal& refusal = written.error();
    // Two kinds of refusal: an IMEI that is already taken is named in the message, and anything
    // else brings its own text, with a general title if it has none.
    if (refusal.duplicateImei) {
      prompts.error("duplicateImei"_tr, "imeiAlreadyRegistered"_tr.trParams({{"imei", *refusal.duplicateImei}}));
    } else {
      // A locked day or a phone deleted meanwhile: said, never passed over as a save.
      prompts.error(refusal.refusal.title.isEmpty() ? "error"_tr.tr() : refusal.refusal.title, refusal.refusal.message);
    }
    return false;
  }
  // Read again so that the message names the phone as now stored. This must happen before
  // backToDetail(), since phone_ belongs to a page that may not survive it; a record no longer
  // found gives an empty name.
  const Shared<PhoneRecord> saved = forms_.dovra().box(boxes::phones).get(phone_->clientId);
  const QString item = saved ? saved->brand + u' ' + saved->model : QString();
  // Tells after the navigation whether the page still exists. `prompts` and `item` are locals that
  // do not depend on it, so the message can be shown either way.
  QPointer<DesktopEditPhonePage> page = this;
  backToDetail();
  prompts.success("updatedTitle"_tr, "updatedSuccessMsg"_tr.trParams({{"item", item}}));
  if (page) setSaving(false);
  return true;
}

void DesktopEditPhonePage::backToDetail() {
  // Popping returns to whatever opened this page. Only with nothing to go back to is the page
  // replaced by the detail.
  if (AppNavigator::current().pop()) return;
  // Fetched afresh so that the detail shows the saved values; if the record is gone, the copy
  // loaded at the start stands in.
  const Shared<PhoneRecord> now = forms_.dovra().box(boxes::phones).get(phone_->clientId);
  AppNavigator::current().replace(route::khataDetail, now ? *now : *phone_);
}

}  // namespace kelvaro
