/*
 * Lists accounts as tiles in a dialog and suspends until the dialog finishes. A pressed tile
 * writes its index into a shared cell and accepts the dialog; the coroutine then turns the index
 * into an account.
 */
#include "ui/fields/pick_account.h"

#include <QBoxLayout>
#include <QPointer>
#include <QScrollArea>

#include <QCoro/QCoroSignal>

#include "ui/feedback/dialog_frame.h"
#include "ui/kit/button.h"
#include "ui/kit/filter_sheet.h"
#include "ui/theme/theme.h"

namespace kelvaro::ui {

QCoro::Task<std::optional<std::shared_ptr<const Account>>> pickAccount(
    QWidget* parent, std::vector<std::shared_ptr<const Account>> accounts, QString subtitle, QString title) {
  QPointer dialog = new DialogFrame({.title = title, .message = subtitle}, parent);
  dialog->confirmButton()->hide();
  auto* list = new QWidget;
  auto* rows = new QVBoxLayout(list);
  rows->setContentsMargins({});
  rows->setSpacing(8);
  // Shared with the tiles' handlers; -1 means that no tile was pressed.
  auto chosen = std::make_shared<int>(-1);
  for (int i = 0; i < static_cast<int>(accounts.size()); ++i) {
    rows->addWidget(filterTile(accounts[static_cast<std::size_t>(i)]->name, Icon::wallet, false, [dialog, chosen, i] {
      *chosen = i;
      if (dialog) dialog->accept();
    }));
  }
  rows->addStretch();
  auto* scroll = new QScrollArea;
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setWidget(list);
  // At most seven tenths of the window's height; longer lists scroll.
  const int window = parent ? parent->window()->height() : 800;
  scroll->setMaximumHeight(qMax(160, window * 7 / 10 - 160));
  // In a window 1000 high the maximum is 540: three accounts ask for 168 and get it, twelve ask
  // for 672 and are held to 540.
  scroll->setMinimumHeight(qMin(static_cast<int>(accounts.size()) * 56, scroll->maximumHeight()));
  dialog->setBody(scroll);
  dialog->open();
  const int result = co_await qCoro(dialog.data(), &QDialog::finished);
  if (dialog) dialog->deleteLater();
  if (result != QDialog::Accepted || *chosen < 0) co_return std::nullopt;
  // accounts was taken by value and lives in the coroutine's frame, so the index still fits after
  // the wait.
  co_return accounts[static_cast<std::size_t>(*chosen)];
}

}  // namespace kelvaro::ui
