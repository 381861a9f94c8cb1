#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "data/models/phone_record.h"
#include "data/models/product.h"
#include "data/records.h"
#include "platform/text.h"
#include "ui/khata/till_cards.h"

class QScrollArea;

namespace kelvaro {

class PosController;

namespace ui {
class CardGrid;
class ChipView;
class PartHolder;
class PushButton;
}  // namespace ui

/// The stock beside the till's bill: the phones in stock and the shop's products as cards, a tab for each, the
/// search of the top bar and the filter pills narrowing them. A press on a card puts the item on the bill (or takes a
/// phone off it). Every list and count is the controller's; only the chosen tab is the catalogue's own.
class TillCatalogue final : public QWidget {
public:
  enum class Tab { phones, accessories };

  /// `till` must outlive the catalogue; `afterPress` runs after every press on a card or a pill.
  TillCatalogue(PosController& till, std::function<void()> afterPress, QWidget* parent = nullptr);
  ~TillCatalogue() override;

  Tab tab() const { return tab_; }
  /// Shows the tab; where the keyboard was in the catalogue it stays there, on the tab's cards.
  void selectTab(Tab tab);
  /// Takes the keyboard into the cards of what the search found: those of the tab shown, else those of the other
  /// tab, which it then shows. False when neither has any.
  bool focusCards();
  /// What a press of Enter in the search adds when the search finds one item alone, on either tab: "phone",
  /// "accessory", or none when it finds more or none. A phone already on the bill stays on it.
  OptionalText addSingleMatch();
  /// The parts of the catalogue in the order Tab walks them: the tabs, the cards, then the filters.
  std::vector<QWidget*> tabParts() const;
  /// Runs `handler` when Up leaves the first line of cards.
  void onUpFromCards(std::function<void()> handler);
  /// Reads the controller again; the page calls it whenever the controller tells of a change.
  void refresh();
  /// Paints the cards again, for a change of the bill: what is on it, and at which prices.
  void repaintCards();

  ui::CardGrid* phoneGrid() const { return phoneGrid_; }
  ui::CardGrid* productGrid() const { return productGrid_; }
  ui::PushButton* loadMoreButton() const { return loadMore_; }
  /// What the card of each shown phone or product reads.
  ui::TillPhoneCard phoneCard(int row) const;
  ui::TillProductCard productCard(int row) const;

private:
  class Rows;
  struct PillLine;
  /// What of a card follows the bill: whether it is on it, how many, and at which price.
  struct OnBill {
    qint64 quantity = 0;
    std::optional<Rupees> price;
    bool operator==(const OnBill&) const = default;
  };
  OnBill phoneOnBill(int row) const;
  OnBill productOnBill(int row) const;

  void refreshHead();
  void refreshFilters();
  QWidget* phoneFilters() const;
  QWidget* accessoryFilters() const;
  void pressPhone(int row);
  void pressProduct(int row);

  PosController& till_;
  std::function<void()> afterPress_;
  Tab tab_ = Tab::phones;
  bool seeCost_ = false;

  Records<PhoneRecord> phones_;
  Records<Product> products_;
  std::unique_ptr<Rows> phoneRows_;
  std::unique_ptr<Rows> productRows_;
  /// How each card stood towards the bill when it was last painted.
  std::vector<OnBill> phonesOnBill_;
  std::vector<OnBill> productsOnBill_;

  ui::PartHolder* head_ = nullptr;
  ui::PartHolder* filters_ = nullptr;
  /// What the pill row was last made for, so that a keystroke in the search does not make it again.
  QStringList filtersFor_;
  QStringList headFor_;
  QPointer<ui::ChipView> phonesTab_;
  QPointer<ui::ChipView> productsTab_;
  QWidget* phonePane_ = nullptr;
  QWidget* productPane_ = nullptr;
  ui::CardGrid* phoneGrid_ = nullptr;
  ui::CardGrid* productGrid_ = nullptr;
  ui::PushButton* loadMore_ = nullptr;
  QWidget* noPhones_ = nullptr;
  QWidget* noProducts_ = nullptr;
  QScrollArea* scroll_ = nullptr;
};

}  // namespace kelvaro
