#pragma once

#include <QString>
#include <QWidget>

#include "modules/settings/message_templates.h"

class QPlainTextEdit;

namespace kelvaro {

class UserPrompts;

/// The editor of one kind of reminder: its wording, the placeholders to put into it, a sample filled with made-up
/// values, "Save" and "Use the standard wording", both of which need "settings.edit". The wording is the session's
/// shop's.
class MessageTemplateEditor final : public QWidget {
public:
  MessageTemplateEditor(MessageKind kind, QString shopName, UserPrompts& prompts);

  QPlainTextEdit* edit() const { return edit_; }
  /// Whether "Your wording" stands beside the title: the shop has a wording of its own of this kind.
  bool showsOwnTag() const;
  /// Stores the typed wording as the shop's (the standard one again for an empty text), then shows the wording in
  /// force and says "Saved".
  void save();
  /// Goes back to the standard wording.
  void useStandard();

private:
  MessageTemplates templates() const;
  void insert(const QString& placeholder);
  void follow();

  MessageKind kind_;
  QString shopName_;
  UserPrompts& prompts_;
  QPlainTextEdit* edit_ = nullptr;
  QWidget* ownTag_ = nullptr;
  class QLabel* sample_ = nullptr;
  QWidget* saveButton_ = nullptr;
  QWidget* standardButton_ = nullptr;
};

/// The card "WhatsApp reminder messages": one editor per kind of reminder, for the session's shop.
QWidget* messageTemplatesPanel(UserPrompts& prompts);

}  // namespace kelvaro
