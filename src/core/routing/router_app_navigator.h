#pragma once

#include <QSet>

#include "core/routing/app_navigator.h"

namespace kelvaro {

class Router;
class UserPrompts;

/// The navigator over the program's router. A path the user may not open is refused with a "No access" toast and
/// nothing else; the root page of a shell branch is gone to, not pushed; a phone record handed as the argument also
/// travels as "?id=" and its client id, so the page can be reached both ways.
class RouterAppNavigator final : public AppNavigator {
public:
  /// All three must outlive the navigator.
  RouterAppNavigator(Router& router, QSet<QString> branchRoots, UserPrompts& prompts);

  /// Completes with nothing at once for a refused path and for a branch root.
  QCoro::Task<std::any> push(QString path, std::any args = {}) override;
  void replace(const QString& path, std::any args = {}) override;
  /// No access check of its own: the router's gates apply.
  void resetTo(const QString& path) override;
  bool pop() override;

  /// The location pushed for the path and argument.
  static QString locationFor(const QString& path, const std::any& args);

private:
  bool refused(const QString& path);

  Router& router_;
  QSet<QString> branchRoots_;
  UserPrompts& prompts_;
};

}  // namespace kelvaro
