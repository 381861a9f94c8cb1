#pragma once

#include <QWidget>
#include <memory>

#include "core/interaction/user_prompts.h"

namespace kelvaro {

namespace ui {
class ToastHost;
}

/// The prompts of the program's window: toasts at its foot, questions as small dialogs over it.
class WindowPrompts final : public UserPrompts {
public:
  /// The window must outlive the prompts.
  explicit WindowPrompts(QWidget& window);
  ~WindowPrompts() override;

  void show(Toast toast) override;
  QCoro::Task<bool> confirm(Confirmation question) override;
  /// Asks for the owner's PIN when the shop has one; five wrong tries lock it for a while.
  QCoro::Task<bool> askOwnerApproval(QString reason) override;
  QCoro::Task<std::optional<QString>> chooseFileToSave(FileRequest request) override;
  QCoro::Task<std::optional<QString>> chooseFileToOpen(FileRequest request) override;

  ui::ToastHost& toasts() const { return *toasts_; }

  /// The prompts of the window that is open. Throws `std::logic_error` before the window is made.
  static WindowPrompts& current();

private:
  QWidget& window_;
  std::unique_ptr<ui::ToastHost> toasts_;
};

}  // namespace kelvaro
