#pragma once

#include <QString>
#include <QStringView>
#include <optional>

#include "core/result.h"
#include "core/services/services.h"
#include "platform/date_time.h"

namespace kelvaro {

class DovraService;

/// The owner's approval PIN, which risky actions of staff ask for. Only a salted, iterated digest of it is kept, in
/// the "settings" box. Wrong tries are counted in memory, shared by every prompt of the run: the fifth wrong one in
/// a row locks every try for 30 seconds. The program registers one in `Services`, so that every prompt counts into
/// the same tries. Each try computes 2000 digests.
class OwnerApproval final : public AppService {
public:
  /// Reaches the "settings" box through `store`, which must have it open.
  explicit OwnerApproval(DovraService& store) : store_(store) {}

  /// A PIN is stored.
  bool isEnabled() const;

  /// 4 to 8 ASCII digits, nothing else.
  static bool isValidPin(QStringView pin);

  /// Stores a new salt and the digest of `pin` with it, both or neither, and ends any lock. Refused, with nothing
  /// changed, when the PIN is not valid; a failed write throws and leaves the old PIN in force.
  Result<> setPin(QStringView pin);

  /// Turns the PIN off. A failed write throws and leaves it on.
  void clear();

  /// True when no PIN is set or `typed` is the PIN; false while locked, without counting the try. Callers trim
  /// what was typed.
  bool verify(QStringView typed);

  /// The whole seconds, rounded down, until tries are allowed again; 0 when they are.
  int lockedSeconds() const;

  /// Base64url, with padding, of SHA-256 applied 2000 times, first to the UTF-8 of `salt`, ":" and `pin`. The salt
  /// is its text as stored, not the bytes it encodes.
  static QString digest(QStringView salt, QStringView pin);

  /// What a cashier's device PIN is kept as: a fresh salt, ":" and the digest of the trimmed PIN with it, the form
  /// the cashier sign-in checks. Never the PIN itself.
  static QString pinCheckValue(QStringView pin);

private:
  static constexpr int triesBeforeLock = 5;

  DovraService& store_;
  int wrongTries_ = 0;
  std::optional<DateTime> lockedUntil_;
};

}  // namespace kelvaro
