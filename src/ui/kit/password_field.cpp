/*
 * Builds an obscured text field with a checkable eye, whose toggled signal sets the echo mode of
 * that field and of the others it governs. The eye is found again by its object name, so a
 * governed field's own eye can be hidden.
 */
#include "ui/kit/password_field.h"

#include <QLineEdit>
#include <QToolButton>

#include "l10n/app_trans.h"
#include "ui/kit/field.h"
#include "ui/theme/icon.h"
#include "ui/theme/theme.h"

namespace kelvaro::ui {

namespace {

/// Open while the text shows, struck through while it is hidden.
class Eye final : public FieldButton {
public:
  Eye() : FieldButton(Icon::visibility) {
    setObjectName(QStringLiteral("passwordEye"));
    setCheckable(true);
    // toggled fires only on a change, so the first mark, tooltip and accessible name are set by
    // hand.
    follow();
    connect(this, &QToolButton::toggled, this, [this] { follow(); });
  }

private:
  void follow() {
    setMark(isChecked() ? Icon::visibilityOff : Icon::visibility);
    const QString tip = isChecked() ? QString("Hide password"_tr) : QString("Show password"_tr);
    setToolTip(tip);
    setAccessibleName(tip);
  }
};

}  // namespace

TextInput* PasswordField::build() const {
  TextInput* field = TextField{.label = label, .hint = hint, .obscured = true}.build();
  auto* eye = new Eye;
  field->box()->addTrailingWidget(eye);
  std::vector<QLineEdit*> edits{field->edit()};
  for (TextInput* other : alsoShows) {
    edits.push_back(other->edit());
    // The follower's own eye, if it has one, gives way to this one.
    if (QAbstractButton* own = eyeOf(other)) own->hide();
  }
  // The edits are captured as plain pointers. The connection ends with `field`, but the fields in
  // `alsoShows` must be non-null and still exist whenever the eye is toggled.
  QObject::connect(eye, &QToolButton::toggled, field, [edits](bool shown) {
    for (QLineEdit* edit : edits) edit->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
  });
  return field;
}

QAbstractButton* eyeOf(const TextInput* field) {
  return field ? field->findChild<QToolButton*>(QStringLiteral("passwordEye")) : nullptr;
}

}  // namespace kelvaro::ui
