#pragma once

#include <QString>
#include <memory>
#include <vector>

#include "store/box_key.h"

namespace kelvaro {

/// A list value that refers to records of one box by their keys.
class DovraList {
public:
  const QString& boxName() const;
  /// The keys of the records that the list holds now, in order.
  std::vector<BoxKey> keys() const;

  /// The list as it was stored, not yet resolved against its box.
  static std::shared_ptr<DovraList> fromStored(QString boxName, std::vector<BoxKey> keys);

private:
  QString boxName_;
  std::vector<BoxKey> keys_;
};

}  // namespace kelvaro
