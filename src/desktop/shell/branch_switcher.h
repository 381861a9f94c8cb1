#pragma once

#include <QAbstractButton>

#include "platform/signal.h"

namespace kelvaro {

class CurrentShop;

/// The head of the sidebar: the shop's logo, its name and, below it, the branch worked in (or the shop's city while
/// there is one branch to see). Pressed, it opens the branch menu: all branches for a user who may see them, each
/// branch the user may see, and the management dialog.
class BranchHeader final : public QAbstractButton {
public:
  /// The shop must outlive the header.
  explicit BranchHeader(const CurrentShop& shop, QWidget* parent = nullptr);

  void setCompact(bool compact);
  /// The two lines shown: the shop's name (or the product's) and the branch or city.
  QString title() const;
  QString subtitle() const;

  QSize sizeHint() const override;

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  void openMenu();

  const CurrentShop& shop_;
  bool compact_ = false;
  std::vector<Connection> connections_;
};

/// The dialog that lists the shop's branches, renames them and adds new ones; both need "settings.edit".
void showManageBranches(QWidget* over);

}  // namespace kelvaro
