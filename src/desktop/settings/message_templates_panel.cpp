/*
 * Edits the wording of the shop's reminder messages, with one editor for each kind stacked in a
 * single card. Every change of the text runs follow(), which compares what is typed with what the
 * shop has stored and from that sets the tag, the sample and the two buttons. Saving and going
 * back to the standard wording both check the permission, write, and only then replace the text in
 * the box. The templates object is made anew for each operation, so it works on the shop of the
 * session at that moment.
 */
#include "desktop/settings/message_templates_panel.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextCursor>

#include "core/access/access.h"
#include "core/access/permission_keys.h"
#include "core/interaction/failed_writes.h"
#include "core/interaction/user_prompts.h"
#include "core/services/auth_service.h"
#include "core/services/dovra_service.h"
#include "data/models/shop_model.h"
#include "desktop/app/app_sync.h"
#include "ui/kit/button.h"
#include "ui/kit/card.h"
#include "ui/kit/field.h"
#include "ui/kit/layout.h"
#include "ui/kit/pill.h"
#include "ui/kit/text.h"
#include "ui/theme/theme.h"

namespace kelvaro {

using namespace Qt::StringLiterals;

namespace {

QString sessionShop() {
  return Services::find<AuthService>().shopId().value();
}

/// The bubble a sent message stands in.
QWidget* bubble(QLabel* text) {
  ui::CardFrame* card = ui::Card{text, 12}.build();
  card->setTint(QColor(ui::colour::chatBubble));
  return card;
}

}  // namespace

MessageTemplateEditor::MessageTemplateEditor(MessageKind kind, QString shopName, UserPrompts& prompts)
    : kind_(kind), shopName_(std::move(shopName)), prompts_(prompts) {
  QWidget* area =
      ui::TextArea{
          .hint = MessageTemplates::titleOf(kind_), .text = templates().text(kind_), .minLines = 3, .maxLines = 7}
          .build();
  edit_ = area->findChild<QPlainTextEdit*>();
  // Tab moves on to the next control instead of typing a tab character into the message.
  edit_->setTabChangesFocus(true);

  ownTag_ = ui::StatusPill{.text = "Your wording"_tr, .tone = ui::PillTone::info}.build();
  auto* placeholders = new QWidget;
  auto* flow = new ui::FlowLayout(placeholders);
  flow->setGap(6);
  for (const MessagePlaceholder& each : MessageTemplates::placeholdersOf(kind_)) {
    // The key is copied into the handler because the loop's reference to the placeholder ends long
    // before the button is pressed.
    ui::PushButton* button = ui::Button{.label = each.label,
                                        .icon = ui::Icon::add,
                                        .onPress = [this, key = each.key] { insert(u"@"_s + key); },
                                        .type = ui::ButtonType::outlined,
                                        .iconSize = 14,
                                        .height = 32}
                                 .build();
    button->setToolTip(u"@"_s + each.key);
    flow->addWidget(button);
  }
  sample_ = ui::Text{.text = {}, .size = 13}.build();
  sample_->setWordWrap(true);
  // Without this the label could take typed text that looks like markup for rich text, and the
  // sample would differ from the message.
  sample_->setTextFormat(Qt::PlainText);

  auto* save = ui::Button{.label = "Save"_tr, .onPress = [this] { this->save(); }}.build();
  auto* standard =
      ui::Button{
          .label = "Use the standard wording"_tr, .onPress = [this] { useStandard(); }, .type = ui::ButtonType::text}
          .build();
  saveButton_ = save;
  standardButton_ = standard;

  ui::Column{
      ui::Row{
          ui::Text{.text = MessageTemplates::titleOf(kind_), .size = 14, .weight = ui::Weight::bold, .oneLine = true}
              .build(),
          ownTag_, ui::Stretch{}}
          .gap(8),
      area, placeholders, bubble(sample_), ui::Row{save, standard, ui::Stretch{}}.gap(8)}
      .gap(10)
      .attachTo(this);

  // The first text was set before this connection existed, so follow() is called once by hand to
  // give the tag, sample and buttons their starting state.
  QObject::connect(edit_, &QPlainTextEdit::textChanged, this, [this] { follow(); });
  follow();
}

bool MessageTemplateEditor::showsOwnTag() const {
  // Uses isHidden() because isVisible() is also false while the page around the tag is not on
  // screen.
  return !ownTag_->isHidden();
}

MessageTemplates MessageTemplateEditor::templates() const {
  return MessageTemplates(Services::find<DovraService>(), appSync(), sessionShop());
}

// Replaces the selected text if there is a selection; otherwise adds at the end, wherever the
// caret stands. The cursor is a copy, so it has to be set back on the editor for the caret to
// move.
void MessageTemplateEditor::insert(const QString& placeholder) {
  QTextCursor cursor = edit_->textCursor();
  if (!cursor.hasSelection()) cursor.movePosition(QTextCursor::End);
  cursor.insertText(placeholder);
  edit_->setTextCursor(cursor);
  edit_->setFocus();
}

void MessageTemplateEditor::follow() {
  const MessageTemplates shop = templates();
  const QString typed = edit_->toPlainText();
  const QString inForce = shop.text(kind_);
  const bool own = shop.custom(kind_).has_value();
  ownTag_->setVisible(own);
  sample_->setText(MessageTemplates::fill(typed, MessageTemplates::sampleValues(shopName_)));
  // The two comparisons differ on purpose of effect: Save ignores blanks at the ends, the other
  // button does not. With "Pay now" in force and "Pay now " typed, Save stays off, while the
  // standard button is on, even for a shop without its own wording.
  saveButton_->setEnabled(typed.trimmed() != inForce.trimmed());
  standardButton_->setEnabled(own || typed != inForce);
}

void MessageTemplateEditor::save() {
  if (Access::deny(permission::settingsEdit, prompts_)) return;
  const MessageTemplates shop = templates();
  // A failed write returns here, so the typed text stays in the box and can be saved again.
  if (!tellingFailure(prompts_, [&] { shop.save(kind_, edit_->toPlainText()); })) return;
  // Read back from the store, not from the box: after an empty text was saved, this brings up the
  // standard wording.
  edit_->setPlainText(shop.text(kind_));
  follow();
  prompts_.info(MessageTemplates::titleOf(kind_), "Saved"_tr);
}

void MessageTemplateEditor::useStandard() {
  if (Access::deny(permission::settingsEdit, prompts_)) return;
  if (!tellingFailure(prompts_, [&] { templates().reset(kind_); })) return;
  // Setting the text comes after the reset, so that follow(), run by the text change, already
  // finds the shop without its own wording.
  edit_->setPlainText(MessageTemplates::defaultText(kind_));
  follow();
}

QWidget* messageTemplatesPanel(UserPrompts& prompts) {
  const auto shop = Services::find<DovraService>().box(boxes::shops).get(sessionShop());
  // A shop that is not found and a shop with an empty name both get the fixed name. It is only
  // used to fill the samples.
  const QString shopName = shop && !shop->name.isEmpty() ? shop->name : u"Kelvaro"_s;
  auto* editors = new QWidget;
  auto* column = new QVBoxLayout(editors);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(ui::metric::sectionGap);
  for (const MessageKind kind : MessageTemplates::kinds) {
    // A divider goes before each editor but the first, so three kinds would give two dividers.
    if (kind != MessageTemplates::kinds.front()) column->addWidget(ui::Divider{}.build());
    column->addWidget(new MessageTemplateEditor(kind, shopName, prompts));
  }
  QLabel* hint = ui::Text{.text =
                              "Write the reminders in your own words. Tap a button below the box to put the "
                              "customer's name, the amount and so on into the message."_tr,
                          .size = 13,
                          .colour = ui::colour::slate}
                     .build();
  hint->setWordWrap(true);
  QLabel* mark = ui::iconLabel(ui::Icon::chat, 22, ui::colour::whatsApp);
  return ui::Card{
      ui::Column{
          ui::Row{mark,
                  ui::Text{.text = "WhatsApp reminder messages"_tr, .size = 15, .weight = ui::Weight::bold}.build(),
                  ui::Stretch{}}
              .gap(10),
          hint, editors}
          .gap(14),
      16}
      .build();
}

}  // namespace kelvaro
