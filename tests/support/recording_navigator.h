#pragma once

#include <QString>
#include <any>
#include <vector>

#include "core/routing/app_navigator.h"

namespace kelvaro::test {

/// Records where the pages asked to go, and goes nowhere. Installed while it lives.
class RecordingNavigator final : public AppNavigator {
public:
  struct Step {
    enum Kind { push, replace, resetTo, pop } kind;
    QString path;
    std::any argument;
  };

  std::vector<Step> steps;

  QCoro::Task<std::any> push(QString path, std::any args = {}) override {
    steps.push_back({Step::push, std::move(path), std::move(args)});
    co_return std::any();
  }
  void replace(const QString& path, std::any args = {}) override {
    steps.push_back({Step::replace, path, std::move(args)});
  }
  void resetTo(const QString& path) override { steps.push_back({Step::resetTo, path, {}}); }
  bool pop() override {
    steps.push_back({Step::pop, {}, {}});
    return false;
  }

  /// The paths asked for, in order.
  QStringList paths() const {
    QStringList shown;
    for (const Step& step : steps) shown << step.path;
    return shown;
  }

private:
  Installed installed_{*this};
};

}  // namespace kelvaro::test
