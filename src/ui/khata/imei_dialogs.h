#pragma once

#include <QString>
#include <functional>

#include <QCoro/QCoroTask>

#include "modules/khata/imei_prompt.h"

class QWidget;

namespace kelvaro {

class DovraService;
class UserPrompts;

/// The duplicate phone dialog over the program's window: the phone on record, its state and the warnings, and what
/// the shop may do: buy a sold phone again, or view or edit one still in stock. Closing it is no choice.
class WindowDuplicatePhoneDialog final : public DuplicatePhoneDialog {
public:
  /// `window` must outlive the dialogs.
  explicit WindowDuplicatePhoneDialog(QWidget* window) : window_(window) {}

  QCoro::Task<std::optional<DuplicatePhoneAction>> ask(DuplicatePhoneQuestion question) override;

private:
  QWidget* window_;
};

/// The banner of a shop that has phones in stock on two records, with "Review", which runs `onReview`; null when
/// every IMEI is in stock once.
QWidget* buildImeiConflictAlert(DovraService& dovra, const QString& shopId, std::function<void()> onReview);

/// Lists, over `over`, every IMEI in stock on more than one record with a "Remove this copy" for each record, read
/// again from the box after each removal. Completes when it closes. Both services must outlive it.
QCoro::Task<> showImeiConflictsDialog(QWidget* over, DovraService& dovra, UserPrompts& prompts, QString shopId);

}  // namespace kelvaro
