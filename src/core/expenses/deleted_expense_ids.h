#pragma once

#include <QString>
#include <QStringList>

namespace kelvaro {

class DovraService;

/// The expenses deleted on this machine whose deletion the shop's server has not confirmed yet, one list per shop in
/// the "settings" box under "deleted_expense_ids_" and the shop's id. A list kept by older versions under
/// "deleted_expense_ids" alone counts as the shop's until the shop's own list is first written, which takes its place.
class DeletedExpenseIds {
public:
  /// Reaches the "settings" box through `dovra`, which must have it open.
  DeletedExpenseIds(DovraService& dovra, QString shopId) : dovra_(dovra), shopId_(std::move(shopId)) {}

  static QString keyFor(const QString& shopId);

  /// In the order they were deleted; each element as its text. Empty when nothing is stored, or no list.
  QStringList ids() const;

  /// Adds the id at the end unless it is listed already. A failed write throws and leaves the list as it was.
  void add(const QString& id);

  /// Takes the ids whose deletion the server confirmed off the list; ids added meanwhile stay.
  void remove(const QStringList& confirmed);

private:
  void write(const QStringList& ids);

  DovraService& dovra_;
  QString shopId_;
};

}  // namespace kelvaro
