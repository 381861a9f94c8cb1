#pragma once

#include <QColor>
#include <QSet>
#include <QString>
#include <optional>
#include <vector>

#include "data/money.h"
#include "documents/builder/block.h"

namespace kelvaro {
class LedgerPerson;
}

namespace kelvaro::documents {

/// The look of the documents that show people's balances: red for what is owed to the shop ("Dr"), green for what
/// the shop owes ("Cr"), blue for the shop's own elements and grey for nothing owed and for secondary text. A
/// balance is debit less credit: above 0 the person owes the shop.
namespace person_pdf {

inline const QColor brand{0x15, 0x65, 0xC0};
inline const QColor light{0xF3, 0xF7, 0xFF};
inline const QColor grey{0x61, 0x61, 0x61};
inline const QColor line{0xE0, 0xE0, 0xE0};
inline const QColor debit{0xC6, 0x28, 0x28};
inline const QColor credit{0x2E, 0x7D, 0x32};
inline const QColor debitBg{0xFD, 0xEC, 0xEA};
inline const QColor creditBg{0xE8, 0xF5, 0xE9};
inline const QColor balanceBg{0xE3, 0xF0, 0xFD};

/// One cell of a person table: its text, already formatted and translated, bold or not, and its colour (none for
/// black).
struct Cell {
  QString text;
  bool bold = false;
  std::optional<QColor> color = std::nullopt;
};
Cell cell(QString text, bool bold = false, std::optional<QColor> color = std::nullopt);

struct TableSpec {
  std::vector<QString> headings;
  QSet<int> rightAligned;  ///< Column indexes from 0; also right-aligned when centred.
  std::vector<std::vector<Cell>> rows;
  std::vector<qreal> flex;  ///< One share of the width per column.
  QSet<int> centered = {};
  std::optional<std::vector<Cell>> totals = std::nullopt;  ///< Bold whatever the cells say, on the balance tint.
};
/// A table in 7.5 pt with a blue heading row drawn once, zebra rows and a thin rule under every row.
BlockPtr table(const TableSpec& spec);

/// The three boxes of a balance: what is owed to the shop, what it owes, and the balance with `caption` under it.
BlockPtr strip(Rupees balance, const QString& caption, Rupees credit, Rupees debit);

/// "-" for 0; else the amount of the magnitude and "Dr" above 0 or "Cr" below ("12,500 Dr").
QString balanceText(Rupees balance);
/// Grey for 0, the debit red above 0 and the credit green below.
QColor balanceColor(Rupees balance);
/// What a person's balance means for the shop, in words that tell a customer from a supplier.
QString balanceWords(const LedgerPerson& person);

}  // namespace person_pdf
}  // namespace kelvaro::documents
