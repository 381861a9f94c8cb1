#pragma once

#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "modules/products/product_form.h"
#include "platform/observable.h"
#include "platform/signal.h"
#include "ui/fields/party_name_field.h"

class QLineEdit;
class QVBoxLayout;

namespace kelvaro {

class DovraService;
class SyncTrigger;
class UserPrompts;

namespace ui {
class PushButton;
class TextInput;
}  // namespace ui

/// The page on which an accessory is added or edited: the cards of its fields, as many as the shop shows, beside a
/// summary that checks the draft at every keystroke and holds the save buttons. Hosted by the add page for a new
/// product (`embedded`, without a header of its own), or alone for a stored one.
class DesktopProductFormPage final : public QWidget {
public:
  struct Services {
    ProductCatalog& catalog;
    StockBook& stock;
    UserPrompts& prompts;
    SyncTrigger& sync;
    /// The suppliers offered for the usual supplier.
    std::function<std::vector<ui::PartyOption>(const QString&)> suppliers;
    /// Opens the label dialog for the product.
    std::function<void(QWidget* over, const Product& product)> labels;
    /// Leaves the page: back where the user came from, else to the accessories.
    std::function<void()> back;
  };

  /// Every service must outlive the page; `productId` none or empty adds a product.
  DesktopProductFormPage(Services services, QString shopId, OptionalText productId, bool embedded,
                         QWidget* parent = nullptr);
  ~DesktopProductFormPage() override;

  const ProductForm& form() const { return *form_; }
  /// The input of a text, as the user types into it; null while its card is hidden.
  QLineEdit* input(ProductInput input) const;
  ui::PushButton* saveButton() const { return save_; }
  ui::PushButton* saveAnotherButton() const { return saveAnother_; }
  /// Saves as "Save product" (or "Save changes") does, or "Save & add another".
  void save(bool addAnother);

private:
  void rebuild();
  void refreshLive();
  QWidget* cards();
  QWidget* summaryPanel();
  ui::TextInput* textInput(ProductInput input, const QString& label, const QString& hint, bool number);
  /// The input shows what the form holds after the form changed it.
  void showText(ProductInput input);

  Services services_;
  QString shopId_;
  bool embedded_;
  std::unique_ptr<ProductForm> form_;
  QVBoxLayout* body_ = nullptr;
  QVBoxLayout* summary_ = nullptr;
  QVBoxLayout* priceChips_ = nullptr;
  QVBoxLayout* warrantyChips_ = nullptr;
  std::array<QLineEdit*, productInputCount> inputs_{};
  ui::PushButton* save_ = nullptr;
  ui::PushButton* saveAnother_ = nullptr;
  bool addingCategory_ = false;
  std::vector<Connection> watches_;
};

}  // namespace kelvaro
