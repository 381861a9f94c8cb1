#pragma once

#include <QString>

namespace kelvaro {

/// The five fields of a contact, as typed.
struct ContactFields {
  QString name;
  QString phone;
  QString cnic;
  QString address;
  QString notes;

  bool operator==(const ContactFields&) const = default;
};

}  // namespace kelvaro
