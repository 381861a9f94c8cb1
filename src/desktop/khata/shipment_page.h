#pragma once

#include <QWidget>

#include "desktop/khata/khata_forms.h"

class QBoxLayout;
class QScrollArea;
class QVBoxLayout;

namespace kelvaro {

class ImeiChipCard;
class ShipmentTable;

/// The add page in shipment mode: what the phones have in common, their IMEIs, the purchase, the supplier
/// instalments and the optional details as one column of cards, with the table of phones beside it in an equal
/// column from 1100 px of width, or under the cards at a fixed height when narrower. Everything it shows is the
/// page's form; saving and cancelling are the page's.
class ShipmentPage final : public QWidget {
public:
  /// What `inputs` names must outlive the view.
  explicit ShipmentPage(const ShipmentViewInputs& inputs, QWidget* parent = nullptr);

  ImeiChipCard* chipCard() const { return chips_; }
  ShipmentTable* table() const { return table_; }
  bool isSideBySide() const { return sideBySide_; }

  static constexpr int sideBySideFrom = 1100;

protected:
  void resizeEvent(QResizeEvent* event) override;

private:
  void arrange();

  ImeiChipCard* chips_;
  ShipmentTable* table_;
  QScrollArea* scroll_;
  QBoxLayout* side_;
  QVBoxLayout* below_;
  bool sideBySide_ = false;
};

}  // namespace kelvaro
