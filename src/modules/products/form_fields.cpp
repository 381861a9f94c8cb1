/*
 * Keeps which form fields a shop has switched off and answers whether a field is to be shown. The
 * hidden keys live as one comma-joined text in a side row per shop and form; `hideable` filters
 * them both on reading and on writing, so a field that is always shown drops out on either path.
 * `FormFieldSettings` loads the set once, changes its own copy and hands it back through `save`,
 * whereas `shows` reads the store at each call.
 */
#include "modules/products/form_fields.h"

#include <algorithm>
#include <array>

#include "core/interaction/sync_trigger.h"
#include "core/services/auth_service.h"
#include "modules/branches/side_rows.h"

namespace kelvaro {
namespace {

// The keys are what the stored row holds, so changing one leaves a shop's earlier choice under the
// old key and the field shows again. A key must hold no comma, as the stored text is split there.
const std::array<FormField, 16> phoneFields = {{
    {u"brand"_s, "Brand"_tr, true},
    {u"model"_s, "Model"_tr, true},
    {u"buyDate"_s, "Buy date"_tr, true},
    {u"buyPrice"_s, "Buy price"_tr, true},
    {u"imei"_s, "IMEI"_tr},
    {u"category"_s, "Category"_tr},
    {u"condition"_s, "Condition"_tr},
    {u"color"_s, "Colour"_tr},
    {u"specs"_s, "RAM and storage"_tr},
    {u"included"_s, "Charger / box / earphones"_tr},
    {u"retailPrice"_s, "Retail (asking) price"_tr},
    {u"extraCosts"_s, "Freight and supplier discount"_tr},
    {u"rememberRate"_s, "\"Remember as usual rate\""_tr},
    {u"supplier"_s, "Supplier name, phone and CNIC"_tr},
    {u"credit"_s, "Bought on credit"_tr},
    {u"details"_s, "Condition & details (PTA, battery, grade, inspection)"_tr},
}};

const std::array<FormField, 14> productFields = {{
    {u"name"_s, "Name"_tr, true},
    {u"retailPrice"_s, "Selling price"_tr, true},
    {u"brand"_s, "Brand"_tr},
    {u"unit"_s, "Unit"_tr},
    {u"category"_s, "Category"_tr},
    {u"fits"_s, "Which phones it fits"_tr},
    {u"cost"_s, "Cost price"_tr},
    {u"wholesale"_s, "Wholesale price"_tr},
    {u"stock"_s, "Opening stock and low-stock warning"_tr},
    {u"location"_s, "Shelf location"_tr},
    {u"supplier"_s, "Usual supplier"_tr},
    {u"codes"_s, "Barcode and item code"_tr},
    {u"warranty"_s, "Warranty"_tr},
    {u"notes"_s, "Notes"_tr},
}};

// A key that the form does not list gives false, so it counts as one that can be hidden.
bool alwaysShown(const QString& form, const QString& key) {
  return std::ranges::any_of(FormFields::fieldsOf(form),
                             [&](const FormField& field) { return field.alwaysShown && field.key == key; });
}

/// The keys that can be hidden, each once, in their order.
QStringList hideable(const QString& form, const QStringList& keys) {
  QStringList kept;
  for (const QString& key : keys) {
    // A repeated key stays at its first place: "unit,name,unit,fits" on the accessory form gives
    // "unit,fits", as the name is always shown.
    if (!key.isEmpty() && !alwaysShown(form, key) && !kept.contains(key)) kept.push_back(key);
  }
  return kept;
}

}  // namespace

std::span<const FormField> FormFields::fieldsOf(const QString& form) {
  if (form == phoneForm) return phoneFields;
  return productFields;
}

QString FormFields::rowId(const QString& shopId, const QString& form) {
  return u"ff:"_s + shopId + u':' + form;
}

QStringList FormFields::hidden(DovraService& store, const QString& shopId, const QString& form) {
  const auto row = SideRows::live(store, rowId(shopId, form));
  if (!row) return {};
  QStringList keys;
  // An empty text splits into one empty part, which `hideable` then drops.
  for (const QStringView part : QStringView(orEmpty(row->text)).split(u',')) keys.push_back(part.trimmed().toString());
  return hideable(form, keys);
}

bool FormFields::shows(const QString& form, const QString& key) {
  auto* store = Services::maybeFind<DovraService>();
  if (!store || !store->isOpen()) return true;
  const auto* session = Services::maybeFind<AuthService>();
  // With no session the empty shop id is used, so the phone form looks up "ff::phone".
  const QString shopId = session ? session->shopId().value() : QString();
  return !hidden(*store, shopId, form).contains(key);
}

void FormFields::setHidden(DovraService& store, SyncTrigger& sync, const QString& shopId, const QString& form,
                           const QStringList& keys) {
  // Filtered before the emptiness test below, so a set of nothing but always-shown fields also
  // marks the row deleted.
  const QStringList kept = hideable(form, keys);
  SideRows::write(store, SideRows::row(rowId(shopId, form), shop_extra_kind::formFields, shopId, form, std::nullopt),
                  [&](ShopExtra& row) {
                    row.text = kept.join(u',');
                    // Showing every field again keeps the row, marked deleted, for a later hide to revive.
                    row.isDeleted = kept.isEmpty();
                  });
  sync.triggerSync();
}

// `hidden_` is declared last and so initialised last; it must read the members, since the
// parameters have been moved from by then.
FormFieldSettings::FormFieldSettings(DovraService& store, SyncTrigger& sync, QString shopId, QString form)
    : store_(store),
      sync_(sync),
      shopId_(std::move(shopId)),
      form_(std::move(form)),
      hidden_(FormFields::hidden(store_, shopId_, form_)) {}

QString FormFieldSettings::title() const {
  return form_ == FormFields::phoneForm ? "Fields on the phone form"_tr : "Fields on the accessory form"_tr;
}

bool FormFieldSettings::isOn(const QString& key) const {
  return alwaysShown(form_, key) || !hidden_.contains(key);
}

void FormFieldSettings::setOn(const QString& key, bool on) {
  if (alwaysShown(form_, key)) return;
  if (on) {
    hidden_.removeAll(key);
  } else if (!hidden_.contains(key)) {
    hidden_.push_back(key);
  }
}

void FormFieldSettings::save() {
  FormFields::setHidden(store_, sync_, shopId_, form_, hidden_);
}

}  // namespace kelvaro
