#pragma once

#include <QStandardItemModel>
#include <QWidget>
#include <memory>

#include "platform/signal.h"

class QVBoxLayout;

namespace kelvaro {

class StockImport;
class UserPrompts;

namespace ui {
class PushButton;
}

/// The page of "/khata/import": a file is chosen and shown as the phones it will add and the rows it will skip
/// with their reasons; only the import button writes. The page closes itself after an import.
class ImportScreen final : public QWidget {
public:
  /// Both must outlive the page.
  ImportScreen(StockImport& import, UserPrompts& prompts, QWidget* parent = nullptr);
  ~ImportScreen() override;

  /// Keeps `import` for as long as the page lives.
  void own(std::unique_ptr<StockImport> import);

  ui::PushButton* fileButton() const { return file_; }
  /// Null without ready rows.
  ui::PushButton* importButton() const { return import_; }
  const QStandardItemModel& readyRows() const { return ready_; }
  const QStandardItemModel& skippedRows() const { return skipped_; }
  /// The error shown in red; empty when none is.
  QString error() const;

private:
  void refresh();
  void commit();

  StockImport& importer_;
  UserPrompts& prompts_;
  QStandardItemModel ready_;
  QStandardItemModel skipped_;
  QVBoxLayout* parts_;
  ui::PushButton* file_ = nullptr;
  ui::PushButton* import_ = nullptr;
  QString error_;
  Connection changed_;
  Connection finished_;
  std::unique_ptr<StockImport> owned_;
};

}  // namespace kelvaro
