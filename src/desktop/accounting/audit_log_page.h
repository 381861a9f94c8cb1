#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <QWidget>
#include <memory>
#include <vector>

#include "data/models/audit_event.h"

namespace kelvaro {

class DovraService;

namespace ui {
class RegisterView;
}

/// The events shown, as table rows.
class AuditRows final : public QAbstractTableModel {
public:
  enum Column { when, who, action, details, columnCount_ };

  void show(std::vector<std::shared_ptr<const AuditEvent>> events);
  const AuditEvent& eventAt(int row) const { return *events_.at(static_cast<size_t>(row)); }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

  /// "07/03/2025  18:05", in local time.
  static QString whenText(DateTime at);

private:
  std::vector<std::shared_ptr<const AuditEvent>> events_;
};

/// The page of "/accounts/audit-log": the shop's newest 300 events at the branch shown, with who did them, searched
/// by their summary, action and user in any case. It reads the log when shown and when the log changes while it is
/// shown; a key only narrows what was read.
class DesktopAuditLogPage final : public QWidget {
public:
  /// Must outlive the page.
  explicit DesktopAuditLogPage(DovraService& dovra, QWidget* parent = nullptr);

  ui::RegisterView* view() const { return view_; }
  const AuditRows& rows() const { return rows_; }
  /// Reads the log again.
  void reload();

protected:
  void showEvent(QShowEvent* event) override;

private:
  void narrow();

  DovraService& dovra_;
  QString search_;
  std::vector<std::shared_ptr<const AuditEvent>> events_;
  std::vector<QString> texts_;
  AuditRows rows_;
  ui::RegisterView* view_ = nullptr;
};

}  // namespace kelvaro
