#pragma once

#include <QRgb>
#include <QString>
#include <optional>
#include <vector>

#include "ui/kit/pill.h"
#include "ui/kit/table_rows.h"

namespace kelvaro {

/// One cell of a table of a person's page, already formatted: its text, a second line, a colour and a pill tone.
struct PersonCell {
  QString text;
  QString second = {};
  std::optional<QRgb> colour = std::nullopt;
  std::optional<ui::PillTone> tone = std::nullopt;
};

/// The rows of one table of a person's page, made once per refresh; the table paints only those in sight.
class PersonRows final : public ui::TableRows<std::vector<PersonCell>> {
public:
  explicit PersonRows(int columns) : TableRows(columns) {}

  QVariant data(const QModelIndex& index, int role) const override;
};

}  // namespace kelvaro
