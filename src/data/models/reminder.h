#pragma once

#include <memory>
#include <optional>

#include "platform/date_time.h"
#include "platform/text.h"
#include "store/object/dovra_object.h"
#include "store/registry/type_adapter.h"

namespace kelvaro {

/// A follow-up note of what needs doing, which can be ticked off. Kept on this device only, under the integer key
/// that the box's `add` hands out; `id` is its own id, not its key.
struct Reminder : DovraObject {
  QString id;
  QString title;
  OptionalText details;
  bool isCompleted = false;
  DateTime createdAt;
  std::optional<DateTime> completedAt;  ///< The last time it was marked done; none while open.
  OptionalText customerName;
  OptionalText customerPhone;

  static constexpr int typeId = 15;
  static constexpr const char* typeName = "Reminder";
  static std::shared_ptr<const TypeAdapter> adapter();

  /// The text of a chat with the customer: the title, and the trimmed details on a line of their own when any.
  QString messageText() const;
  /// The digits of the customer's phone, which address the chat; none when it has none.
  OptionalText digits() const;

  /// Opens a done reminder, or marks an open one done now. Does not save.
  void toggleComplete();
};

}  // namespace kelvaro
