#pragma once

#include <functional>

#include "core/interaction/user_prompts.h"

class QWidget;

namespace kelvaro::ui {

class ToastHost;

/// The prompts of a window: toasts at its foot, questions as dialogs above it, file dialogs of the system.
class WindowPrompts final : public UserPrompts {
public:
  /// Whether the shop has set an owner PIN, and whether a typed PIN is it. Without these, approval is granted.
  /// How the owner's PIN is checked. The tries are counted where `verify` counts them; `lockedSeconds` tells how
  /// long a lock after too many wrong ones still lasts, and `approved` hears of each approval with its reason.
  struct OwnerPin {
    std::function<bool()> isEnabled;
    std::function<bool(const QString&)> verify;
    std::function<int()> lockedSeconds;
    std::function<void(const QString& reason)> approved;
  };

  WindowPrompts(QWidget* window, OwnerPin ownerPin = {});

  void show(Toast toast) override;
  QCoro::Task<bool> confirm(Confirmation question) override;
  QCoro::Task<bool> confirmOverLimit(OverLimitQuestion question) override;
  QCoro::Task<bool> askOwnerApproval(QString reason) override;
  QCoro::Task<std::optional<QString>> chooseFileToSave(FileRequest request) override;
  QCoro::Task<std::optional<QString>> chooseFileToOpen(FileRequest request) override;

  ToastHost& toasts() { return *toasts_; }

private:
  QWidget* window_;
  ToastHost* toasts_;
  OwnerPin ownerPin_;
};

}  // namespace kelvaro::ui
