#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace kelvaro::test {

/// A `"..."_tr` of the source, as the compiler sees it: escapes read and adjacent literals joined.
struct MarkedText {
  QString text;
  /// "file:line" of its last literal.
  QString where;
};

/// The marked texts of one C++ source, in order. A literal that cannot be read is described in `problems`.
std::vector<MarkedText> markedTextsOf(QByteArrayView source, const QString& file, QStringList& problems);

/// The marked texts of every .h and .cpp below `folder`; `where` names each file relative to `folder`.
std::vector<MarkedText> markedTextsBelow(const QString& folder, QStringList& problems);

}  // namespace kelvaro::test
