#pragma once

#include <QString>
#include <QWidget>

#include "modules/products/catalog_lists.h"

class QLineEdit;
class QVBoxLayout;

namespace kelvaro {
class SyncTrigger;
class UserPrompts;
}  // namespace kelvaro

namespace kelvaro::ui {

/// The panel that edits one pick list of the shop: a field that adds a name of the shop's own, the built-in names as
/// locked chips and the shop's own as chips that rename when tapped and leave the list by their close mark, and the
/// count of each. A refusal shows as an error toast; the typed name then stays in the field.
class CatalogListPanel final : public QWidget {
public:
  /// Every argument must outlive the panel.
  CatalogListPanel(DovraService& store, SyncTrigger& sync, UserPrompts& prompts, QString shopId, CatalogKind kind,
                   QWidget* parent = nullptr);

  QLineEdit* addField() const { return typed_; }
  /// Adds the typed name, as the button and Enter do.
  void add();
  /// Renames or removes the shop's own item, after its dialog.
  void rename(const CatalogItem& item);
  void remove(const CatalogItem& item);

private:
  void refresh();

  DovraService& store_;
  SyncTrigger& sync_;
  UserPrompts& prompts_;
  QString shopId_;
  CatalogKind kind_;
  QLineEdit* typed_ = nullptr;
  QVBoxLayout* chips_ = nullptr;
};

}  // namespace kelvaro::ui
