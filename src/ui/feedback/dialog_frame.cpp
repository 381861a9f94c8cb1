/*
 * Lays out dialogs as one column, from an optional icon down to the buttons, and offers coroutines
 * that open one and wait for its result. The main button runs the caller's handler if there is
 * one, which must then close the dialog itself, and accepts otherwise. A scrolling body sets its
 * own least height from its content, and the dialog centres itself again when that resizes it.
 * After the wait the dialog is deleted on a later turn of the event loop, so callers must not hold
 * on to it.
 */
#include "ui/feedback/dialog_frame.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>

#include <QCoro/QCoroSignal>

#include "l10n/app_trans.h"
#include "ui/kit/button.h"
#include "ui/kit/text.h"
#include "ui/kit/window_size.h"
#include "ui/theme/theme.h"

namespace kelvaro::ui {

namespace {

constexpr int questionIconSize = 40;

// As tall as its content at its width, up to what the window under the dialog leaves for a dialog's content; it
// grows and shrinks with it. The dialog's own face shows through.
class FittedScroll final : public QScrollArea {
public:
  FittedScroll(QWidget* content, const QWidget* under) : under_(under) {
    setFrameShape(QFrame::NoFrame);
    // The content takes the viewport's width, so it wraps instead of running off sideways, where
    // there is no scroll bar.
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidget(content);
    // Set after the content is in: taking it in turns its own background on.
    viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    // The filter is how the scroll area learns that the content's layout wants another size.
    content->installEventFilter(this);
  }
  // A least width the content was given counts as much as the one its layout asks: the dialog is never narrower
  // than its content, whose end would be cut.
  QSize sizeHint() const override { return {std::max(widget()->sizeHint().width(), leastWidth()), fittedHeight()}; }
  // The height is zero here because `fit` sets an explicit minimum height, which outranks this
  // hint.
  QSize minimumSizeHint() const override { return {leastWidth(), 0}; }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == widget() && event->type() == QEvent::LayoutRequest) fit();
    return QScrollArea::eventFilter(watched, event);
  }
  void resizeEvent(QResizeEvent* event) override {
    QScrollArea::resizeEvent(event);
    // Another width can wrap the content differently, and so change the height it needs.
    fit();
  }

private:
  int leastWidth() const {
    // With room for the scroll bar, which takes its width from the content once the content is the taller.
    return std::max(widget()->minimumSizeHint().width(), widget()->minimumWidth()) +
           verticalScrollBar()->sizeHint().width();
  }
  int fittedHeight() const {
    const QWidget* content = widget();
    const int across = viewport()->width();
    const int wanted =
        content->hasHeightForWidth() && across > 0 ? content->heightForWidth(across) : content->sizeHint().height();
    // The room the dialog's own title and buttons take.
    constexpr int frame = 200;
    // The frame is added for the question and taken off the answer: content of 500 asks for 700,
    // and if 600 is granted the scroll area gets 400 and the rest scrolls. An answer below 200
    // gives 0, not a negative height.
    return std::max(0, window_size::dialogContentHeight(under_, wanted + frame) - frame);
  }
  void fit() {
    const int height = fittedHeight();
    // Set only when it differs: a new minimum can resize this widget, which calls `fit` again, and
    // the comparison ends that round.
    if (height != minimumHeight()) setMinimumHeight(height);
  }

  const QWidget* under_;
};

}  // namespace

DialogFrame::DialogFrame(Options options, QWidget* parent) : QDialog(parent) {
  setWindowTitle(options.title);
  setModal(true);
  setMinimumWidth(420);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, QColor(colour::surface));
  setPalette(palette);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(24, 22, 24, 20);
  layout->setSpacing(0);
  // The icon alone decides the look: with one, the title, message and buttons are centred too.
  const bool centred = options.icon != Icon::none;
  if (centred) {
    auto* icon = new QLabel;
    const QColor tint = options.iconColour.isValid() ? options.iconColour : QColor(colour::primary);
    icon->setPixmap(toQIcon(options.icon, tint, questionIconSize).pixmap(questionIconSize));
    icon->setAlignment(Qt::AlignCenter);
    layout->addWidget(icon);
    layout->addSpacing(12);
  }
  auto* title = Text{options.title, 18, Weight::semiBold}.build();
  if (centred) title->setAlignment(Qt::AlignCenter);
  layout->addWidget(title);
  if (!options.message.isEmpty()) {
    layout->addSpacing(8);
    auto* message = Text{options.message, 14, Weight::regular, colour::slate}.build();
    if (centred) message->setAlignment(Qt::AlignCenter);
    layout->addWidget(message);
  }
  content_ = new QVBoxLayout;
  content_->setContentsMargins(0, 16, 0, 0);
  layout->addLayout(content_);
  error_ = Text{{}, 12.5, Weight::regular, colour::error}.build();
  error_->setContentsMargins(0, 12, 0, 0);
  // A hidden label takes no room in the layout, so the line appears only once there is an error.
  error_->hide();
  layout->addWidget(error_);
  layout->addSpacing(20);

  const QString cancelText = options.cancelLabel.isEmpty() ? QString("Cancel"_tr) : options.cancelLabel;
  const QString confirmText = options.confirmLabel.isEmpty() ? QString("Confirm"_tr) : options.confirmLabel;
  cancelButton_ = Button{.label = cancelText, .onPress = [this] { reject(); }, .type = ButtonType::outlined}.build();
  // `confirm_` is looked up at each press, so a handler may be set after the dialog is built. A
  // destructive dialog ignores `confirmColour`.
  confirmButton_ = Button{.label = confirmText,
                          .onPress = [this] { confirm_ ? confirm_() : accept(); },
                          .background = options.destructive ? QColor(colour::error) : options.confirmColour}
                       .build();
  buttons_ = new QHBoxLayout;
  buttons_->setSpacing(10);
  buttons_->addStretch();
  buttons_->addWidget(cancelButton_);
  buttons_->addWidget(confirmButton_);
  // The stretch before the buttons pushes them to the right; a second one after them balances it
  // and centres them.
  if (centred) buttons_->addStretch();
  layout->addLayout(buttons_);
  confirmButton_->setFocus();
}

DialogFrame::~DialogFrame() {
  hide();
}

PushButton* DialogFrame::addButton(const QString& label, std::function<void()> onPress) {
  PushButton* button = Button{.label = label, .onPress = std::move(onPress), .type = ButtonType::outlined}.build();
  // Inserting at the main button's place keeps the order of the calls: adding A, then B gives
  // cancel, A, B, main.
  buttons_->insertWidget(buttons_->indexOf(confirmButton_), button);
  return button;
}

void DialogFrame::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  window_size::centreInWindow(*this, parentWidget());
}

void DialogFrame::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  // Enter on the number pad carries the keypad modifier, which is masked out so that it confirms
  // too. With Shift or Ctrl, or with the main button hidden or disabled, the key goes on to
  // QDialog.
  if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && confirmButton_->isVisible() &&
      confirmButton_->isEnabled()) {
    confirmButton_->click();
    return;
  }
  QDialog::keyPressEvent(event);
}

// Resizes before the dialog is visible are left alone, since `showEvent` centres it then.
void DialogFrame::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  // Grown by its own content, not by the user's hand on its edge.
  if (isVisible() && !event->spontaneous()) window_size::centreInWindow(*this, parentWidget());
}

void DialogFrame::setBody(QWidget* body) {
  content_->addWidget(body);
}

void DialogFrame::setScrollingBody(QWidget* body) {
  auto* scroll = new FittedScroll(body, parentWidget());
  // Gives the dialog a height to open with, as the minimum hint is zero; `fit` corrects it once
  // the real width is known.
  scroll->setMinimumHeight(scroll->sizeHint().height());
  content_->addWidget(scroll);
}

void DialogFrame::setError(const QString& error) {
  error_->setText(error);
  error_->setVisible(!error.isEmpty());
}

QString DialogFrame::error() const {
  return error_->text();
}

void DialogFrame::setBusy(bool busy) {
  confirmButton_->setLoading(busy);
  cancelButton_->setEnabled(!busy);
}

QCoro::Task<int> untilFinished(QPointer<QDialog> dialog) {
  // There is no signal to wait for without a dialog.
  if (!dialog) co_return QDialog::Rejected;
  const int result = co_await qCoro(dialog.data(), &QDialog::finished);
  // Tested again because the dialog may have been deleted while this coroutine was suspended.
  if (!dialog) co_return QDialog::Rejected;
  dialog->deleteLater();
  co_return result;
}

QCoro::Task<bool> openAndWait(QPointer<DialogFrame> dialog) {
  if (!dialog) co_return false;
  dialog->open();
  // `co_await` binds tighter than `==`, so it is the awaited result that is compared.
  co_return co_await untilFinished(dialog.data()) == QDialog::Accepted;
}

}  // namespace kelvaro::ui
