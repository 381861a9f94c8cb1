#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>
#include <memory>
#include <vector>

#include "modules/products/model_catalog.h"
#include "platform/observable.h"
#include "ui/kit/table_rows.h"

namespace kelvaro {

class ShopBooks;
class SyncTrigger;
class UserPrompts;

namespace ui {
class DropdownInput;
class PartHolder;
class TableCardView;
class TextInput;
}  // namespace ui

/// The listed catalogue entries as table rows, the most bought first.
class ModelRows final : public ui::TableRows<std::shared_ptr<const PhoneModelEntry>> {
public:
  enum Column { brand, model, rate, specs, bought, active, actions, columnCount_ };

  ModelRows() : TableRows(columnCount_) {}
  const PhoneModelEntry& entryAt(int row) const { return *rowAt(row); }
  QVariant data(const QModelIndex& index, int role) const override;
};

/// The page of "/khata/models": the shop's catalogue of phone models with their usual rates, which the purchase
/// forms offer and fill in from, and beside it the editors of every pick list those forms and the expenses choose
/// from. Follows the catalogue box; the search text, the tab and the add form last as long as the page.
class DesktopModelsPage final : public QWidget {
public:
  enum Tab { models, brands, phoneCategories, accessoryCategories, units, colours, expenseCategories, tabCount };

  /// Every argument must outlive the page. The shop is read from `shopId` at each use; an empty one shows the
  /// entries of every shop. The expense categories are those of `books`.
  DesktopModelsPage(DovraService& dovra, const Observable<QString>& shopId, ShopBooks& books, UserPrompts& prompts,
                    SyncTrigger& sync, QWidget* parent = nullptr);
  ~DesktopModelsPage() override;

  Tab tab() const { return tab_; }
  void chooseTab(Tab tab);
  const ModelRows& rows() const { return rows_; }
  /// The figure of a key figure as it reads now, by its label; empty when there is none.
  QString figureOf(const QString& label) const;

  /// Adds the model described by the add form, as "Add Model" does: a blank brand or model writes nothing, a pair
  /// the catalogue holds is refused with a toast and the form kept, an added one empties the form.
  void addModel();
  /// Opens the editor of the row's entry, as a click on the row does.
  void edit(int row);

protected:
  void showEvent(QShowEvent* event) override;

private:
  ModelCatalog catalog() const;
  void refresh();
  void refreshHead();
  QWidget* modelsTab();
  QWidget* tabPanel(Tab tab);
  void setSearch(const QString& text);

  DovraService& dovra_;
  const Observable<QString>& shopId_;
  UserPrompts& prompts_;
  ShopBooks& books_;
  SyncTrigger& sync_;
  ModelRows rows_;
  QString search_;
  Tab tab_ = models;
  bool inShell_ = true;

  ui::PartHolder* head_ = nullptr;
  ui::PartHolder* chips_ = nullptr;
  ui::PartHolder* figures_ = nullptr;
  ui::PartHolder* panel_ = nullptr;
  QWidget* modelsTab_ = nullptr;
  ui::PartHolder* brandHolder_ = nullptr;
  ui::DropdownInput* brand_ = nullptr;
  QStringList brandNames_;
  ui::TextInput* model_ = nullptr;
  ui::TextInput* rate_ = nullptr;
  ui::TextInput* ram_ = nullptr;
  ui::TextInput* storage_ = nullptr;
  ui::TableCardView* table_ = nullptr;
};

}  // namespace kelvaro
