#pragma once

#include "platform/text.h"

namespace kelvaro::party_type {

/// Who the other side of a voucher, cheque or contact is.
inline const QString customer = u"customer"_s;
inline const QString supplier = u"supplier"_s;
inline const QString other = u"other"_s;

}  // namespace kelvaro::party_type
