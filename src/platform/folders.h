#pragma once

#include <QString>

namespace kelvaro {

/// The folders of this user that the program works in. Each exists when it is returned; a folder that cannot be
/// made throws `FileError`.
class Folders {
public:
  /// The user's real folders. The data of the shop lives in a folder "Kelvaro" of the per-user application data.
  static Folders& system();

  virtual ~Folders() = default;

  /// Where the shop's data lives: per user, on this machine, kept across restarts and updates.
  virtual QString applicationSupport() = 0;
  /// Where the user keeps files: documents and exports are suggested there.
  virtual QString documents() = 0;
  /// For files that nobody needs after this run.
  virtual QString temporary() = 0;
};

}  // namespace kelvaro
