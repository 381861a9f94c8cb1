#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

#include "core/settings/settings.h"
#include "data/models/phone_record.h"
#include "documents/stock/label_size.h"
#include "store/value.h"

namespace kelvaro::documents {

/// What goes on a phone label. Immutable in use: a change is made on a copy.
struct PhoneLabelOptions {
  static constexpr qint64 maxCopies = maxLabelCopies;

  bool shopName = false;
  bool brandModel = true;
  bool condition = true;
  bool specs = true;
  bool color = false;
  bool battery = false;
  bool grade = false;
  bool price = true;
  bool imeiNumber = true;
  bool barcode = true;
  LabelSize size = LabelSize::standard;
  qint64 copies = 1;

  /// The stored form: the ten flags as booleans, "size" as the size's name and "copies" as an integer.
  ValueMap toMap() const;
  /// Reads the stored form field by field: a flag that is not a boolean, a size that is none of the three names
  /// or copies that are not an integer take the default; copies are then kept within 1..200.
  static PhoneLabelOptions fromMap(const ValueMap& map);

  /// The options stored under "phone_label_options", shared by every shop here; the defaults when nothing readable
  /// is stored. Never fails.
  static PhoneLabelOptions load(const Settings& settings);
  /// Stores the options for next time; a failed write throws, with nothing stored.
  void save(Settings& settings) const;

  friend bool operator==(const PhoneLabelOptions&, const PhoneLabelOptions&) = default;
};

/// One page the size of the label for every copy of every phone, in list order (A, A, B, B, ...). The price is
/// the sell price of a sold phone, else the retail price; a phone without an IMEI has neither bars nor digits.
/// Returns the PDF bytes, or empty bytes for an empty list.
QByteArray buildPhoneLabelsPdf(const std::vector<PhoneRecord>& phones, const PhoneLabelOptions& options,
                               const QString& shopName);

/// "Label_Samsung_Galaxy_A15.pdf" for one phone, "Labels_3.pdf" for three.
QString phoneLabelsFileName(const std::vector<PhoneRecord>& phones);

}  // namespace kelvaro::documents
