/*
 * Turns a `type_info` into a readable name, demangled where the C++ ABI header exists and then
 * stripped of its qualifiers.
 */
#include "store/registry/type_name.h"

#include <QRegularExpression>
#include <cstdlib>
#include <memory>

#if __has_include(<cxxabi.h>)
#include <cxxabi.h>
#endif

namespace kelvaro {

QString typeNameOf(const std::type_info& type) {
  QString name = QString::fromLatin1(type.name());
#if __has_include(<cxxabi.h>)
  int status = 0;
  // The demangled buffer comes from `malloc`, hence `std::free`; on failure the raw name stays.
  const std::unique_ptr<char, decltype(&std::free)> demangled(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
  if (status == 0 && demangled) name = QString::fromLatin1(demangled.get());
#endif
  // Namespaces, and the "class " or "struct " that some compilers put in front.
  static const QRegularExpression qualifiers(
      QStringLiteral(R"(\b(?:class |struct )|(?:\(anonymous namespace\)|\w+)::)"));
  // Removes every match, also inside template arguments: `a::Box<b::Item>` becomes `Box<Item>`.
  return name.remove(qualifiers);
}

}  // namespace kelvaro
