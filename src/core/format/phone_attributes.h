#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

#include "l10n/app_trans.h"

namespace kelvaro {

/// A code that a phone record stores, and what the shop calls it.
struct PhoneAttribute {
  QLatin1StringView code;
  AppTrans label;
};

/// How a battery's health reads: `good` from 85 %, `fair` from 75 %, below that it needs `service`.
enum class BatteryBand { good, fair, service };
/// "BatteryBand.good", "BatteryBand.fair" or "BatteryBand.service".
QString toString(BatteryBand band);

/// The PTA statuses and grades of a phone, in the order the phone pages offer them.
struct PhoneAttributes {
  static constexpr std::array ptaStatuses = {
      PhoneAttribute{QLatin1StringView("pta"), "PTA approved"_tr},
      PhoneAttribute{QLatin1StringView("non_pta"), "Non-PTA / on passport"_tr},
      PhoneAttribute{QLatin1StringView("cpid"), "CPID / patch approved"_tr},
      PhoneAttribute{QLatin1StringView("jv"), "JV / carrier locked"_tr},
      PhoneAttribute{QLatin1StringView("unlocked"), "Factory unlocked"_tr},
  };
  static constexpr std::array grades = {
      PhoneAttribute{QLatin1StringView("new"), "Brand new (box pack)"_tr},
      PhoneAttribute{QLatin1StringView("open_box"), "Open box / A+"_tr},
      PhoneAttribute{QLatin1StringView("a"), "Grade A (clean)"_tr},
      PhoneAttribute{QLatin1StringView("b"), "Grade B (minor wear)"_tr},
      PhoneAttribute{QLatin1StringView("c"), "Grade C (heavy wear)"_tr},
  };

  /// The checks a phone can pass at intake, in the order the forms offer them.
  static constexpr std::array inspectionChecks = {
      PhoneAttribute{QLatin1StringView("face_id"), "Face / Touch ID works"_tr},
      PhoneAttribute{QLatin1StringView("true_tone"), "True Tone present"_tr},
      PhoneAttribute{QLatin1StringView("display_original"), "Display original"_tr},
      PhoneAttribute{QLatin1StringView("cameras"), "All cameras tested"_tr},
      PhoneAttribute{QLatin1StringView("speakers"), "Speaker & mic OK"_tr},
      PhoneAttribute{QLatin1StringView("charging"), "Charging port OK"_tr},
      PhoneAttribute{QLatin1StringView("buttons"), "Buttons OK"_tr},
      PhoneAttribute{QLatin1StringView("wifi_bt"), "Wi-Fi & Bluetooth OK"_tr},
      PhoneAttribute{QLatin1StringView("sim"), "SIM / network OK"_tr},
  };

  /// The translated label of a code, exactly as stored; empty for any other code.
  static QString ptaLabel(QStringView code);
  static QString gradeLabel(QStringView code);

  /// The English names of stored check codes, in their order; a code the table does not know stays as it is.
  static QStringList inspectionNames(const QStringList& codes);

  /// A battery health typed as "87%" or "87": the digits as a percentage, 100 at most; none when there are no
  /// digits, too many, or only 0.
  static std::optional<int> parseBattery(QStringView text);
  /// The band of a typed battery health; none when `parseBattery` reads none.
  static std::optional<BatteryBand> batteryBand(QStringView text);
};

}  // namespace kelvaro
