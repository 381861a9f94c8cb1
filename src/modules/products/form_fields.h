#pragma once

#include <QString>
#include <QStringList>
#include <span>

#include "core/services/dovra_service.h"
#include "l10n/app_trans.h"

namespace kelvaro {

class SyncTrigger;

/// A field of an entry form that the shop may switch off.
struct FormField {
  QString key;
  AppTrans label;
  bool alwaysShown = false;
};

/// Which optional fields each shop has switched off on its two entry forms, the phone purchase form ("phone") and
/// the accessory form ("product", and any other name). One row of "shop_extras" per shop and form holds the hidden
/// keys; an empty set marks the row deleted. Fields that are always shown can never be hidden.
class FormFields {
public:
  static inline const QString phoneForm = u"phone"_s;
  static inline const QString productForm = u"product"_s;

  /// The form's fields in the order the settings list them.
  static std::span<const FormField> fieldsOf(const QString& form);
  /// "ff:", the shop id, ":" and the form.
  static QString rowId(const QString& shopId, const QString& form);

  /// The keys hidden on the form, each once, in their stored order; never one that is always shown.
  static QStringList hidden(DovraService& store, const QString& shopId, const QString& form);
  /// Whether the form shows the field for the signed-in shop; every field while the store is not up. Read afresh at
  /// each call.
  static bool shows(const QString& form, const QString& key);
  /// Stores the hidden set, without the fields that are always shown, and asks for a sync.
  static void setHidden(DovraService& store, SyncTrigger& sync, const QString& shopId, const QString& form,
                        const QStringList& keys);
};

/// What the field settings of one form are while the user switches fields on and off: a copy of the hidden set,
/// stored only by `save`.
class FormFieldSettings {
public:
  FormFieldSettings(DovraService& store, SyncTrigger& sync, QString shopId, QString form);

  /// "Fields on the phone form" or "Fields on the accessory form".
  QString title() const;
  std::span<const FormField> fields() const { return FormFields::fieldsOf(form_); }
  bool isOn(const QString& key) const;
  /// Does nothing for a field that is always shown.
  void setOn(const QString& key, bool on);
  void showEverything() { hidden_.clear(); }
  void save();

private:
  DovraService& store_;
  SyncTrigger& sync_;
  QString shopId_;
  QString form_;
  QStringList hidden_;
};

}  // namespace kelvaro
