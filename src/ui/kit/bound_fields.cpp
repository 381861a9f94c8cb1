/*
 * Builds input widgets tied both ways to an Observable: the user's edits go into the model, and
 * the model's changes come back to the widget. The model pointer is used at once, so it must not
 * be null.
 */
#include "ui/kit/bound_fields.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRegularExpressionValidator>

#include "ui/kit/field.h"
#include "ui/theme/theme.h"

namespace kelvaro::ui {

TextInput* BoundText::build() const {
  auto* edit = bareLineEdit();
  edit->setPlaceholderText(hint);
  edit->setInputMethodHints(keyboard);
  if (maxLength > 0) edit->setMaxLength(maxLength);
  if (digitsOnly) {
    const QString pattern = maxLength > 0 ? QStringLiteral("[0-9]{0,%1}").arg(maxLength) : QStringLiteral("[0-9]*");
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), edit));
  }
  if (leftToRight) edit->setLayoutDirection(Qt::LeftToRight);
  if (capitaliseWords) capitaliseWordsOf(edit);
  auto* input = new TextInput(label, edit, leadingIcon);
  Observable<QString>* bound = model;
  edit->setText(bound->value());
  // textEdited fires for typing but not for setText, so a change coming from the model is not
  // written back or reported to onEdit.
  QObject::connect(edit, &QLineEdit::textEdited, edit, [bound, onEdit = onEdit](const QString& text) {
    bound->set(text);
    if (onEdit) onEdit(text);
  });
  bound->changed().connect(edit, [edit, bound] {
    // Setting equal text again would throw the cursor to the end while the user types.
    if (edit->text() != bound->value()) edit->setText(bound->value());
  });
  return input;
}

QCheckBox* CheckOption::build() const {
  auto* box = new QCheckBox(label);
  box->setFont(textFont(13.5, Weight::medium));
  box->setChecked(model->value());
  Observable<bool>* bound = model;
  // Unlike toggled, clicked is not emitted by setChecked, so model changes do not run onToggle.
  QObject::connect(box, &QCheckBox::clicked, box, [bound, onToggle = onToggle](bool checked) {
    bound->set(checked);
    if (onToggle) onToggle(checked);
  });
  bound->changed().connect(box, [box, bound] {
    if (box->isChecked() != bound->value()) box->setChecked(bound->value());
  });
  return box;
}

}  // namespace kelvaro::ui
