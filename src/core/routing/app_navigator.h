#pragma once

#include <QString>
#include <any>

#include <QCoro/QCoroTask>

namespace kelvaro {

/// How pages move between pages. The running program installs one over its router; pages reach it through
/// `AppNavigator::current`.
class AppNavigator {
public:
  virtual ~AppNavigator() = default;

  /// Opens the page over the current one; completes with what that page hands back when it closes, or nothing.
  virtual QCoro::Task<std::any> push(QString path, std::any args = {}) = 0;
  /// Puts the page in place of the current one.
  virtual void replace(const QString& path, std::any args = {}) = 0;
  /// Goes to the page, and the pages opened before are no longer behind it.
  virtual void resetTo(const QString& path) = 0;
  /// Closes the current page when a page lies under it, and says whether it did; otherwise nothing changes.
  virtual bool pop() = 0;

  /// The installed navigator. Throws `std::logic_error` when none is: the program's start installs it.
  static AppNavigator& current();
  /// The installed navigator, or null outside the running program (the kit's gallery).
  static AppNavigator* maybeCurrent();
  /// Makes `navigator` the current one until the returned guard ends.
  class Installed {
  public:
    explicit Installed(AppNavigator& navigator);
    ~Installed();
    Installed(const Installed&) = delete;
    Installed& operator=(const Installed&) = delete;

  private:
    AppNavigator* previous_;
  };
};

}  // namespace kelvaro
