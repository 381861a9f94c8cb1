/*
 * Builds drop-downs over an item model, optionally with typing to filter, and a two-line completer
 * for a plain line edit. `Dropdown::build` turns entries into a model where none is given, sets
 * the current value and only then attaches the callback. A pick changes the combo box's row, and
 * that change is what reports the value; picks from a completer are first mapped from the filtered
 * list back to the model's row. The pop-ups share one list class, row delegates that fix the row
 * height, and an event filter that holds them against the field.
 */
#include "ui/kit/dropdown.h"

#include <QAbstractProxyModel>
#include <QBoxLayout>
#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QWheelEvent>
#include <algorithm>
#include <functional>

#include "ui/kit/field.h"
#include "ui/kit/table.h"
#include "ui/theme/theme.h"

namespace kelvaro::ui {

namespace {

/// Rows of the pop-up, 40 px high, in the kit's face.
class EntryDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    return {QStyledItemDelegate::sizeHint(option, index).width(), 40};
  }
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    // Hover and selection get the same tint, so moving by mouse or by keyboard looks alike.
    const bool selected =
        option.state.testFlag(QStyle::State_Selected) || option.state.testFlag(QStyle::State_MouseOver);
    if (selected) painter->fillRect(option.rect, colour::withOpacity(colour::primary, 0.08));
    painter->setFont(textFont(13.5));
    painter->setPen(QColor(colour::ink));
    const QString text = index.data().toString();
    painter->save();
    painter->setLayoutDirection(text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    const auto align = QStyle::visualAlignment(option.direction, Qt::AlignLeading);
    // The text keeps 14 px free at both sides: in a row 200 px wide it is elided at 172 px.
    painter->drawText(option.rect.adjusted(14, 0, -14, 0), align | Qt::AlignVCenter,
                      painter->fontMetrics().elidedText(text, Qt::ElideRight, option.rect.width() - 28));
    painter->restore();
  }
};

/// Two lines per row: the text, and its detail in slate.
class TwoLineDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    return {QStyledItemDelegate::sizeHint(option, index).width(), 52};
  }
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const bool selected =
        option.state.testFlag(QStyle::State_Selected) || option.state.testFlag(QStyle::State_MouseOver);
    if (selected) painter->fillRect(option.rect, colour::withOpacity(colour::primary, 0.08));
    const QRect box = option.rect.adjusted(14, 0, -14, 0);
    const auto align = QStyle::visualAlignment(option.direction, Qt::AlignLeading);
    painter->save();
    const QString detail = index.data(TableRole::secondLine).toString();
    if (detail.isEmpty()) {
      // A row of one line, as the note that nothing matches, takes both lines where it is long.
      painter->setFont(textFont(13.5, Weight::medium));
      painter->setPen(QColor(index.flags() & Qt::ItemIsEnabled ? colour::ink : colour::slate));
      painter->drawText(box, align | Qt::AlignVCenter | Qt::TextWordWrap, index.data().toString());
      painter->restore();
      return;
    }
    painter->setFont(textFont(13.5, Weight::medium));
    painter->setPen(QColor(colour::ink));
    // Within the 52 px of `sizeHint` the title takes 7 to 27 and the detail 27 to 45, which leaves
    // 7 px below. Changing one of these numbers means changing the others.
    painter->drawText(QRect(box.left(), box.top() + 7, box.width(), 20), align | Qt::AlignVCenter,
                      painter->fontMetrics().elidedText(index.data().toString(), Qt::ElideRight, box.width()));
    painter->setFont(textFont(12));
    painter->setPen(QColor(colour::slate));
    painter->drawText(
        QRect(box.left(), box.top() + 27, box.width(), 18), align | Qt::AlignVCenter,
        painter->fontMetrics().elidedText(index.data(TableRole::secondLine).toString(), Qt::ElideRight, box.width()));
    painter->restore();
  }
};

/// A combo box painted in the kit's look: the shown text or the hint, and a rounded arrow at the end. The field
/// box around it draws the frame.
class BareCombo : public QComboBox {
public:
  BareCombo() {
    setFrame(false);
    setCursor(Qt::PointingHandCursor);
    // A wheel that scrolls a form past a drop-down must not take the focus and change its value on the way.
    setFocusPolicy(Qt::StrongFocus);
  }

protected:
  // Ignoring the event hands it on to the parent, so the form scrolls on while the pointer is over
  // an unfocused drop-down.
  void wheelEvent(QWheelEvent* event) override {
    if (hasFocus())
      QComboBox::wheelEvent(event);
    else
      event->ignore();
  }

  void paintEvent(QPaintEvent* /*event*/) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool mirrored = layoutDirection() == Qt::RightToLeft;
    const QRectF arrow(mirrored ? 0 : width() - 24, 0, 24, height());
    paintIcon(painter, arrow, Icon::arrowDropDown, QColor(colour::hint), 22);
    // When typing is allowed, the line edit inside the combo box draws the text and the hint
    // itself; painting them here too would show them twice.
    if (isEditable()) return;
    const bool chosen = currentIndex() >= 0;
    const QString text = chosen ? currentText() : placeholderText();
    painter.setFont(font());
    painter.setPen(QColor(chosen ? colour::ink : colour::hint));
    // Keeps the text 2 px clear of the arrow: at a width of 200 the arrow takes 176 to 200 and the
    // text 2 to 174, or 0 to 24 and 26 to 198 when mirrored.
    const QRectF box(mirrored ? 26 : 2, 0, width() - 28, height());
    painter.setLayoutDirection(text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    painter.drawText(box, Qt::AlignVCenter | (mirrored ? Qt::AlignRight : Qt::AlignLeft),
                     fontMetrics().elidedText(text, Qt::ElideRight, qRound(box.width())));
  }
};

/// The list of a pop-up: white, inside a line of the input border.
class PopupList final : public QListView {
public:
  PopupList() {
    setFrameShape(QFrame::NoFrame);
    // The viewport covers the list and paints the rows, so one pixel is kept free around it for
    // the border drawn in `event`.
    setViewportMargins(1, 1, 1, 1);
  }

protected:
  bool event(QEvent* event) override {
    // The list's own paint, outside its rows: the border.
    if (event->type() == QEvent::Paint) {
      QPainter painter(this);
      painter.fillRect(rect(), QColor(colour::surface));
      painter.setPen(QColor(colour::inputBorder));
      // An outline one pixel wide reaches one pixel past the rectangle's size, so without the −1
      // its right and bottom sides would fall outside the widget.
      painter.drawRect(rect().adjusted(0, 0, -1, -1));
      return true;
    }
    return QListView::event(event);
  }
};

// The view does not take ownership of `delegate`, so the caller must give it a parent that lives
// as long as the list. The delegate must also return one height for all rows, since the list
// measures one and applies it to the rest.
QListView* popupList(QAbstractItemDelegate* delegate) {
  auto* list = new PopupList;
  // Rows of one height let a list of thousands lay out at once.
  list->setUniformItemSizes(true);
  list->setItemDelegate(delegate);
  return list;
}

/// Keeps a field's pop-up just under the field's box, or just over it when the screen has no room below, and at
/// least as wide as the box.
class UnderField final : public QObject {
public:
  // Being a child of the pop-up, the filter goes when the pop-up does and needs no owner. The
  // field is asked for through a function because a completer's widget may be set or change later.
  UnderField(QWidget* popup, std::function<QWidget*()> field) : QObject(popup), field_(std::move(field)) {
    popup->installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    const auto type = event->type();
    // Qt places and sizes the pop-up itself, so its choice is corrected after each of these
    // events. Returning false lets the pop-up still handle them.
    if (type == QEvent::Show || type == QEvent::Move || type == QEvent::Resize) fit(*static_cast<QWidget*>(watched));
    return false;
  }

private:
  void fit(QWidget& popup) const {
    const QWidget* field = field_();
    if (!field || !field->isVisible()) return;
    // Climbs through all the ancestors, so the outermost FieldBox wins; without one, the field
    // itself is the anchor.
    for (const QWidget* up = field->parentWidget(); up; up = up->parentWidget()) {
      if (const auto* box = dynamic_cast<const FieldBox*>(up)) field = box;
    }
    constexpr int gap = 4;
    const QRect box(field->mapToGlobal(QPoint(0, 0)), field->size());
    QRect wanted = popup.geometry();
    // Qt's own placement tells whether there was room below: a pop-up that starts higher than the
    // box is taken as opening upwards, and only its distance and width are then adjusted.
    const bool above = wanted.top() < box.top();
    wanted.setWidth(std::max(wanted.width(), box.width()));
    if (field->layoutDirection() == Qt::RightToLeft)
      wanted.moveRight(box.right());
    else
      wanted.moveLeft(box.left());
    if (above)
      wanted.moveBottom(box.top() - gap);
    else
      wanted.moveTop(box.bottom() + gap);
    // `setGeometry` raises Move and Resize, which lead back here. The second pass works out the
    // same rectangle and stops at this test; without it the calls would go on repeating.
    if (wanted != popup.geometry()) popup.setGeometry(wanted);
  }

  std::function<QWidget*()> field_;
};

}  // namespace

DropdownInput::DropdownInput(const QString& label, const QString& hint, QAbstractItemModel* model, bool typeable,
                             QWidget* parent)
    : QWidget(parent), combo_(new BareCombo) {
  combo_->setFont(textFont(13.5));
  combo_->setMaxVisibleItems(12);
  auto* list = popupList(new EntryDelegate(combo_));
  combo_->setView(list);
  // `setView` has just put the list into the combo box's own pop-up container. That container is
  // the window to move, so this must come after `setView`.
  new UnderField(list->parentWidget(), [combo = combo_] { return combo; });
  combo_->setModel(model);
  combo_->setPlaceholderText(hint);
  combo_->setAccessibleName(label.isEmpty() ? hint : label);
  if (typeable) {
    // This creates the line edit that the lines below configure, so it has to come first. NoInsert
    // keeps typed text from being added to the model as a new row.
    combo_->setEditable(true);
    combo_->setInsertPolicy(QComboBox::NoInsert);
    combo_->lineEdit()->setPlaceholderText(hint);
    combo_->lineEdit()->setFont(textFont(13.5));
    QPalette editPalette = combo_->lineEdit()->palette();
    // An opaque base would paint the line edit's own background over the field box.
    editPalette.setColor(QPalette::Base, Qt::transparent);
    combo_->lineEdit()->setPalette(editPalette);
    combo_->lineEdit()->setFrame(false);
    auto* completer = new QCompleter(model, combo_);
    completer->setFilterMode(Qt::MatchContains);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setCompletionMode(QCompleter::PopupCompletion);
    completer->setPopup(popupList(new EntryDelegate(completer)));
    combo_->setCompleter(completer);
    new UnderField(completer->popup(), [combo = combo_] { return combo; });
    // A pick from the offered rows chooses that row of the model.
    QObject::connect(completer, qOverload<const QModelIndex&>(&QCompleter::activated), combo_,
                     [this, completer](const QModelIndex& index) {
                       // The index counts rows of the filtered list. If the typed text leaves
                       // model rows 4 and 9, picking the second gives row 1 here, which maps to 9.
                       // Choosing the row then reports through `currentIndexChanged`, so picking
                       // the current row again reports nothing.
                       const auto* proxy = qobject_cast<const QAbstractProxyModel*>(completer->completionModel());
                       const QModelIndex source = proxy ? proxy->mapToSource(index) : index;
                       if (source.isValid()) combo_->setCurrentIndex(source.row());
                     });
  }
  // Setting the model may have selected a row. Clearing it shows the hint, and since the change
  // signal is connected further down, nothing is reported.
  combo_->setCurrentIndex(-1);

  auto* box = new FieldBox(combo_, Icon::none);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins({});
  layout->setSpacing(0);
  if (!label.isEmpty()) {
    layout->addWidget(fieldLabel(label));
    layout->addSpacing(8);
  }
  layout->addWidget(box);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

  // Only a real row chosen outside `setValue` is reported; losing the choice (−1) stays silent.
  QObject::connect(combo_, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int row) {
    if (settingValue_ || row < 0 || !onChange_) return;
    onChange_(valueAt(row));
  });
}

// A row without a value under UserRole stands for its own display text, so a plain list of strings
// works as a model. No row gives an invalid QVariant.
QVariant DropdownInput::valueAt(int row) const {
  const auto* model = combo_->model();
  if (!model || row < 0) return {};
  const auto index = model->index(row, combo_->modelColumn());
  const QVariant value = model->data(index, Qt::UserRole);
  return value.isValid() ? value : model->data(index, Qt::DisplayRole);
}

QVariant DropdownInput::value() const {
  return valueAt(combo_->currentIndex());
}

void DropdownInput::setValue(const QVariant& value) {
  // Changing the row emits the same signal as a user's pick; the flag keeps the page's own change
  // from being reported back to it.
  settingValue_ = true;
  int found = -1;
  // An invalid value skips the search and clears the choice. Of several rows with equal values the
  // first is chosen.
  for (int row = 0; value.isValid() && row < combo_->count(); ++row) {
    if (valueAt(row) == value) {
      found = row;
      break;
    }
  }
  combo_->setCurrentIndex(found);
  // Where the row was already −1, setting it again changes nothing and typed text would stay, so
  // it is cleared here.
  if (found < 0 && combo_->isEditable()) combo_->lineEdit()->clear();
  settingValue_ = false;
}

// Keeps a model alive as long as this input, replacing one held before. A model passed only to the
// constructor is not owned and stays the caller's to keep.
void DropdownInput::own(std::unique_ptr<QAbstractItemModel> model) {
  owned_ = std::move(model);
}

DropdownInput* Dropdown::build() const {
  QAbstractItemModel* shown = model;
  std::unique_ptr<QStandardItemModel> made;
  if (!shown) {
    made = std::make_unique<QStandardItemModel>();
    for (const auto& entry : entries) {
      auto* item = new QStandardItem(entry.label);
      item->setData(entry.value, Qt::UserRole);
      item->setEditable(false);
      made->appendRow(item);
    }
    shown = made.get();
  }
  auto* input = new DropdownInput(label, hint, shown, typeable);
  // The combo box only refers to the model, so without this hand-over the rows would be destroyed
  // at the end of `build`.
  if (made) input->own(std::move(made));
  // Set before the callback is attached, so the starting value is not reported as a change.
  input->setValue(current);
  input->onChange(onChange);
  return input;
}

// `onPick` gets the row in `model`, not in the filtered list, and may be empty. The completer is a
// child of `edit` and goes with it.
QCompleter* attachTwoLineCompleter(QLineEdit* edit, QAbstractItemModel* model, std::function<void(int row)> onPick) {
  auto* completer = new QCompleter(model, edit);
  completer->setFilterMode(Qt::MatchContains);
  completer->setCaseSensitivity(Qt::CaseInsensitive);
  completer->setCompletionMode(QCompleter::PopupCompletion);
  completer->setMaxVisibleItems(8);
  completer->setPopup(popupList(new TwoLineDelegate(completer)));
  edit->setCompleter(completer);
  // Taking the popup gives it the completer's own delegate; the kit's two-line rows go in after.
  completer->popup()->setItemDelegate(new TwoLineDelegate(completer));
  // Asked at each placement, since the completer's widget is the line edit it currently serves;
  // while there is none, the pop-up stays where Qt put it.
  new UnderField(completer->popup(), [completer] { return completer->widget(); });
  QObject::connect(completer, qOverload<const QModelIndex&>(&QCompleter::activated), edit,
                   [completer, onPick = std::move(onPick)](const QModelIndex& index) {
                     const auto* proxy = qobject_cast<const QAbstractProxyModel*>(completer->completionModel());
                     const QModelIndex source = proxy ? proxy->mapToSource(index) : index;
                     if (source.isValid() && onPick) onPick(source.row());
                   });
  return completer;
}

}  // namespace kelvaro::ui
