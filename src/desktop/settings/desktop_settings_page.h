#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "modules/settings/receipt_settings.h"
#include "platform/signal.h"
#include "ui/theme/icon.h"

namespace kelvaro {

class AppPreferences;
class ProfileController;
class UserPrompts;

namespace ui {
class PartHolder;
}

/// The page of "/settings": the sections of what the signed-in user may change, a side list of them from 900 px
/// of room (chips above the heading when narrower), and the chosen one's cards. The owner sees every section; any
/// other role the profile, shop, documents and display sections, without the owner's cards.
class DesktopSettingsPage final : public QWidget {
public:
  struct Section {
    QString id;
    QString label;
    QString hint;
    ui::Icon icon;
  };

  /// Opens on `section` when it is one of the user's, else on the first; a change of language or amount format
  /// made here brings the rebuilt page back on the section it showed.
  DesktopSettingsPage(AppPreferences& preferences, UserPrompts& prompts, QString section = QStringLiteral("profile"));
  ~DesktopSettingsPage() override;

  /// The sections the signed-in user sees, in order.
  static std::vector<Section> sections(bool owner);
  const QString& shownSection() const { return shown_; }
  void select(const QString& section);

protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  void rebuild();
  void follow();
  QWidget* navigation(const std::vector<Section>& sections) const;
  QWidget* heading(const Section& section) const;
  QWidget* body(const QString& section);
  QWidget* profileBody();
  QWidget* passwordBody();
  QWidget* shopBody();
  QWidget* creditLimitBody();
  QWidget* modulesBody();
  QWidget* documentsBody();
  QWidget* remindersBody();
  QWidget* displayBody();
  QWidget* dataBody();
  /// Runs `apply` now and after every change of the profile controller, while the part it keeps in step lives.
  void keep(QWidget* part, std::function<void()> apply);

  AppPreferences& preferences_;
  UserPrompts& prompts_;
  std::shared_ptr<ProfileController> profile_;
  ReceiptSettingsController receipt_;
  QString selected_;
  QString shown_;
  bool wide_ = false;
  /// Whether the parts shown were made for a wide page.
  bool builtWide_ = false;
  bool rebuildQueued_ = false;
  QWidget* side_;
  ui::PartHolder* content_;
  std::vector<std::function<void()>> keepers_;
  std::vector<Connection> connections_;
};

}  // namespace kelvaro
