#pragma once

#include <QString>
#include <QStringList>

#include "data/records.h"
#include "modules/khata/sale_editor.h"

namespace kelvaro {

class DovraService;
class UserPrompts;

/// What the edit-sale form holds: the sale's figures as typed, filled from the phone once, and the last refusal.
class EditSaleForm {
public:
  /// All must outlive the form. Fills the inputs from the phone when it is in the box.
  EditSaleForm(DovraService& dovra, SaleEditor& editor, UserPrompts& prompts, QString phoneId);

  /// The phone as stored now; null when it is missing.
  Shared<PhoneRecord> phone() const;
  bool isLoaded() const { return loaded_; }

  QString priceText;
  QString buyerName;
  QString buyerPhone;
  QString buyerCnic;
  DateTime saleDate;
  /// A payment token; "cash" in place of none or "qist".
  QString paymentMethod = u"cash"_s;

  /// The earliest and latest day the date picker offers: the buy day, and tomorrow.
  DateTime earliestDate() const;
  DateTime latestDate() const;
  /// The non-blank lines of the phone's log, newest first, their parts joined by "  ·  ".
  QStringList changeLog() const;

  bool isSaving() const { return saving_; }
  /// The refusal of the last save; empty after a successful one.
  const QString& error() const { return error_; }

  /// Saves; true on success, after the toast "Sale updated". A failing disk throws.
  bool save();

private:
  void fill(const PhoneRecord& phone);

  DovraService& dovra_;
  SaleEditor& editor_;
  UserPrompts& prompts_;
  QString phoneId_;
  bool loaded_ = false;
  bool saving_ = false;
  QString error_;
};

}  // namespace kelvaro
