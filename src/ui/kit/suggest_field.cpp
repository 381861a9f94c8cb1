#include "ui/kit/suggest_field.h"

#include <QAbstractItemView>
#include <QBoxLayout>
#include <QCompleter>
#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QStandardItemModel>
#include <QTimer>

#include "ui/kit/dropdown.h"
#include "ui/kit/field.h"
#include "ui/kit/table.h"

namespace kelvaro::ui {

SuggestInput::SuggestInput(Options options, QWidget* parent)
    : QWidget(parent), options_(std::move(options)), rows_(std::make_unique<QStandardItemModel>()) {
  auto* edit = bareLineEdit();
  edit->setPlaceholderText(options_.hint);
  field_ = new TextInput(options_.label, edit, Icon::none);
  // The arrow is for the pointer: the keyboard opens the list from the input itself, one Tab stop for the field.
  field_->box()
      ->addTrailing(Icon::arrowDropDown, options_.label,
                    [this, edit] {
                      edit->setFocus(Qt::MouseFocusReason);
                      if (!options_.openOnFocus) offer();
                    })
      ->setFocusPolicy(Qt::NoFocus);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins({});
  layout->addWidget(field_);
  setFocusProxy(edit);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

  completer_ = attachTwoLineCompleter(edit, rows_.get(), [this](int row) { pick(row); });
  // The source has filtered already; the completer shows what it is given.
  completer_->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
  completer_->popup()->setMinimumWidth(options_.popupWidth);
  completer_->popup()->setMaximumHeight(options_.popupMaxHeight);
  // The keyboard's highlight shows its row in the input; the list closed without a choice puts back what is kept, so
  // that the input never shows a name that is not the form's.
  completer_->popup()->installEventFilter(this);

  Observable<QString>* model = options_.model;
  edit->setText(model->value());
  QObject::connect(edit, &QLineEdit::textEdited, this, [this, model](const QString& text) {
    model->set(text);
    offer();
  });
  model->changed().connect(this, [edit, model] {
    if (edit->text() != model->value()) edit->setText(model->value());
  });
  if (options_.openOnFocus) onFocusIn(edit, [this] { offer(); });
  onKey(edit, Qt::Key_Down, [this] {
    if (completer_->popup()->isVisible()) return false;
    offer();
    return true;
  });
}

bool SuggestInput::eventFilter(QObject* watched, QEvent* event) {
  QAbstractItemView* popup = completer_->popup();
  if (event->type() == QEvent::Hide && watched == popup && edit()->text() != options_.model->value())
    edit()->setText(options_.model->value());
  // The list holds the pointer while it is open; a press beside it closes it and goes on to what is under it, so
  // that a click on the next field is not lost.
  if (event->type() == QEvent::MouseButtonPress && watched == popup) {
    const auto* press = static_cast<QMouseEvent*>(event);
    const QPoint global = press->globalPosition().toPoint();
    if (!popup->rect().contains(popup->mapFromGlobal(global))) {
      popup->hide();
      // What lies there in the field's own window; a press beside the window only closes the list.
      QWidget* window = edit()->window();
      const QPoint inWindow = window->mapFromGlobal(global);
      QPointer<QWidget> under = window->rect().contains(inWindow) ? window->childAt(inWindow) : nullptr;
      if (under && under != edit()) {
        // Once the list has handed the focus back, as it does when it closes.
        QTimer::singleShot(
            0, under,
            [under, global = press->globalPosition(), button = press->button(), modifiers = press->modifiers()] {
              if (!under || !under->isVisible()) return;
              const QPointF local = under->mapFromGlobal(global);
              if (under->focusPolicy() & Qt::ClickFocus) under->setFocus(Qt::MouseFocusReason);
              QMouseEvent again(QEvent::MouseButtonPress, local, global, button, button, modifiers);
              QCoreApplication::sendEvent(under, &again);
              QMouseEvent release(QEvent::MouseButtonRelease, local, global, button, Qt::NoButton, modifiers);
              QCoreApplication::sendEvent(under, &release);
            });
      }
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

SuggestInput::~SuggestInput() {
  // The completer reads the rows; it goes first. Its list, hidden as it goes, must no longer reach the filter above,
  // which asks the completer for it.
  completer_->popup()->removeEventFilter(this);
  delete completer_;
}

QLineEdit* SuggestInput::edit() const {
  return field_->edit();
}

void SuggestInput::offer() {
  offered_ = options_.suggestions ? options_.suggestions(edit()->text().trimmed()) : std::vector<Suggestion>{};
  rows_->clear();
  for (const Suggestion& suggestion : offered_) {
    auto* item = new QStandardItem(suggestion.text);
    item->setData(suggestion.detail, TableRole::secondLine);
    item->setEditable(false);
    rows_->appendRow(item);
  }
  if (offered_.empty()) {
    auto* item = new QStandardItem(options_.noMatches);
    item->setFlags(Qt::NoItemFlags);
    rows_->appendRow(item);
  }
  if (edit()->hasFocus()) completer_->complete();
}

void SuggestInput::pick(int index) {
  if (index < 0 || index >= static_cast<int>(offered_.size())) return;
  const Suggestion chosen = offered_[static_cast<size_t>(index)];
  edit()->setText(chosen.text);
  options_.model->set(chosen.text);
  completer_->popup()->hide();
  if (options_.onPick) options_.onPick(index);
}

}  // namespace kelvaro::ui
