#include "ui/kit/password_field.h"

#include <QLineEdit>
#include <QPainter>
#include <QToolButton>

#include "l10n/app_trans.h"
#include "ui/kit/field.h"
#include "ui/theme/icon.h"
#include "ui/theme/theme.h"

namespace kelvaro::ui {

namespace {

/// Open while the text shows, struck through while it is hidden.
class Eye final : public QToolButton {
public:
  Eye() {
    setObjectName(QStringLiteral("passwordEye"));
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(28, 28);
    setAutoRaise(true);
    setFocusPolicy(Qt::TabFocus);
    follow();
    connect(this, &QToolButton::toggled, this, [this] { follow(); });
  }

protected:
  void paintEvent(QPaintEvent* /*event*/) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (underMouse()) {
      painter.setPen(Qt::NoPen);
      painter.setBrush(colour::withOpacity(colour::slate, 0.1));
      painter.drawRoundedRect(QRectF(rect()), 8, 8);
    }
    paintIcon(painter, QRectF(rect()), isChecked() ? Icon::visibilityOff : Icon::visibility,
              QColor(hasFocus() ? colour::primary : colour::hint), 18);
  }

private:
  void follow() {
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
  QObject::connect(eye, &QToolButton::toggled, field, [edits](bool shown) {
    for (QLineEdit* edit : edits) edit->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
  });
  return field;
}

QAbstractButton* eyeOf(const TextInput* field) {
  return field ? field->findChild<QToolButton*>(QStringLiteral("passwordEye")) : nullptr;
}

}  // namespace kelvaro::ui
