#pragma once

#include <QString>
#include <typeinfo>

namespace kelvaro {

/// A C++ type's name as the store's messages show it: "PhoneRecord", without namespaces.
QString typeNameOf(const std::type_info& type);

}  // namespace kelvaro
