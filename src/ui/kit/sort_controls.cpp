/*
 * Builds one sort control in one of four looks and reports the index picked. The drop-down and the
 * chips hand the picks to their own widgets, while the pill and the icon button share openMenu and
 * keep the marked index in a shared integer, so that the next opening ticks the latest pick.
 * Mapping an index back to a sort key is left to the caller's onPick.
 */
#include "ui/kit/sort_controls.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QMenu>
#include <QPainter>
#include <memory>

#include "l10n/app_trans.h"
#include "ui/kit/chip.h"
#include "ui/kit/dropdown.h"
#include "ui/kit/layout.h"
#include "ui/theme/icon.h"
#include "ui/theme/theme.h"

namespace kelvaro::ui::detail {

namespace {

/// The menu of the pill and the icon: one 48 px entry per option, the current one ticked.
void openMenu(QWidget* under, const std::vector<QString>& labels, int current, const std::function<void(int)>& onPick) {
  QMenu menu(under);
  menu.setFont(textFont(14));
  for (int i = 0; i < static_cast<int>(labels.size()); ++i) {
    auto* action = menu.addAction(labels[static_cast<std::size_t>(i)]);
    if (i == current) action->setIcon(toQIcon(Icon::check, QColor(colour::primary)));
    // The index is captured by value, since the loop variable has moved on by the time an entry is
    // triggered.
    QObject::connect(action, &QAction::triggered, under, [onPick, i] { onPick(i); });
  }
  // The current entry starts out active, so the arrow keys move from it. With current at -1 no
  // entry is active or ticked.
  if (current >= 0) menu.setActiveAction(menu.actions().value(current));
  // Opens 4 px below the control and blocks until an entry is picked or the menu is dismissed.
  menu.exec(under->mapToGlobal(QPoint(0, under->height() + 4)));
}

// Paints its own pill from the button's text, so changing the text changes both the picture and
// the size hint. The offsets in paintEvent must stay in step with the sum in sizeHint.
class SortPillView : public QAbstractButton {
public:
  SortPillView(const QString& label, std::function<void()> onClick) {
    setText(label);
    setToolTip("SORT BY"_tr);
    setAccessibleName("SORT BY"_tr);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setFont(textFont(14, Weight::semiBold));
    if (onClick) QObject::connect(this, &QAbstractButton::clicked, this, std::move(onClick));
  }
  QSize sizeHint() const override {
    // Padding, icon, gap, text, gap, arrow, padding: a text of 100 px gives 14 + 18 + 8 + 100 + 4
    // + 22 + 14 = 180.
    return {14 + 18 + 8 + QFontMetrics(font()).horizontalAdvance(text()) + 4 + 22 + 14, 42};
  }

protected:
  void paintEvent(QPaintEvent* /*event*/) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half pixel inset puts the 1 px outline on whole pixels and keeps it inside the widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(QColor(hasFocus() ? colour::primary : colour::hairline), hasFocus() ? 1.5 : 1));
    painter.setBrush(underMouse() ? QColor(colour::chip) : QColor(Qt::white));
    painter.drawRoundedRect(box, 20, 20);
    if (hasFocus()) paintFocusRing(painter, box, 20);
    const bool mirrored = layoutDirection() == Qt::RightToLeft;
    // Mirrors an offset for right-to-left layouts: in a 180 px pill the icon at 14, 18 wide, moves
    // to 180 - 14 - 18 = 148.
    auto place = [&](qreal x, qreal w) { return mirrored ? width() - x - w : x; };
    paintIcon(painter, QRectF(place(14, 18), 0, 18, height()), Icon::swapVertical, QColor(colour::slate), 18);
    // The extra pixel guards against clipping; with the 3 added before the arrow it makes up the 4
    // px gap counted in sizeHint.
    const qreal textWidth = QFontMetricsF(font()).horizontalAdvance(text()) + 1;
    painter.setPen(QColor(colour::ink));
    painter.drawText(QRectF(place(40, textWidth), 0, textWidth, height()), Qt::AlignVCenter, text());
    paintIcon(painter, QRectF(place(40 + textWidth + 3, 22), 0, 22, height()), Icon::arrowDropDown,
              QColor(colour::slate), 22);
  }
};

class SortIconButton : public QAbstractButton {
public:
  explicit SortIconButton(std::function<void()> onClick) {
    setToolTip("SORT BY"_tr);
    setAccessibleName("SORT BY"_tr);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setFixedSize(40, 40);
    if (onClick) QObject::connect(this, &QAbstractButton::clicked, this, std::move(onClick));
  }

protected:
  void paintEvent(QPaintEvent* /*event*/) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (underMouse() || hasFocus()) {
      painter.setPen(Qt::NoPen);
      painter.setBrush(colour::withOpacity(colour::slate, 0.1));
      painter.drawRoundedRect(QRectF(rect()), 10, 10);
    }
    paintIcon(painter, QRectF(rect()), Icon::sort, QColor(colour::slate), 22);
    if (hasFocus()) paintFocusRing(painter, QRectF(rect()), 10);
  }
};

}  // namespace

// Expects `labels` and `ascending` to have the same length and order, as both are read with one
// index. The widget comes back without a parent, so the caller has to place it. The pill and the
// icon button ignore `ascending`.
QWidget* buildSortControl(SortLook look, const std::vector<QString>& labels, const std::vector<bool>& ascending,
                          int current, std::function<void(int)> onPick) {
  switch (look) {
    case SortLook::dropdown: {
      std::vector<DropdownEntry> entries;
      for (int i = 0; i < static_cast<int>(labels.size()); ++i)
        entries.push_back({labels[static_cast<std::size_t>(i)], i});
      auto* dropdown = Dropdown{
          .label = "SORT BY"_tr, .entries = entries, .current = current, .onChange = [onPick](const QVariant& value) {
            // An invalid value from the drop-down is reported as the first option.
            onPick(value.isValid() ? value.toInt() : 0);
          }}.build();
      // The arrow of each order before its label.
      auto* combo = dropdown->combo();
      // Counts on the combo holding the entries one for one and in order, since the item index
      // picks the arrow.
      for (int i = 0; i < combo->count(); ++i)
        combo->setItemIcon(i, toQIcon(ascending[static_cast<std::size_t>(i)] ? Icon::arrowUp : Icon::arrowDown,
                                      QColor(colour::slate), 15));
      return dropdown;
    }
    case SortLook::pill: {
      const QString shown = current >= 0 ? labels[static_cast<std::size_t>(current)] : QString();
      // Made without a click handler, because the handler needs the pointer to the finished pill;
      // it is connected below.
      auto* pill = new SortPillView(shown, {});
      // The pill names the order chosen last, and its menu ticks it, also where the page keeps the pill.
      auto marked = std::make_shared<int>(current);
      // The index and the text are updated before onPick runs, so the pill already shows the new
      // order when the page reacts.
      const auto pick = [pill, labels, marked, onPick](int index) {
        *marked = index;
        pill->setText(labels[static_cast<std::size_t>(index)]);
        // The new label may be wider or narrower, and the layout asks for the size hint again only
        // when told.
        pill->updateGeometry();
        if (onPick) onPick(index);
      };
      QObject::connect(pill, &QAbstractButton::clicked, pill,
                       [pill, labels, marked, pick] { openMenu(pill, labels, *marked, pick); });
      return pill;
    }
    case SortLook::chips: {
      auto* row = new QWidget;
      auto* flow = new FlowLayout(row);
      flow->setContentsMargins({});
      flow->setGap(8);
      // The selection is fixed here from `current`, with no chip selected for -1. A tap only
      // reports its index; the mark moves when the page builds the control again.
      for (int i = 0; i < static_cast<int>(labels.size()); ++i) {
        flow->addWidget(Chip{.label = labels[static_cast<std::size_t>(i)],
                             .selected = i == current,
                             .onTap = [onPick, i] { onPick(i); },
                             .icon = ascending[static_cast<std::size_t>(i)] ? Icon::arrowUp : Icon::arrowDown}
                            .build());
      }
      return row;
    }
    case SortLook::menuButton: {
      auto* button = new SortIconButton({});
      auto marked = std::make_shared<int>(current);
      // Unlike the pill, the icon shows no label, so a pick only has to move the tick.
      const auto pick = [marked, onPick](int index) {
        *marked = index;
        if (onPick) onPick(index);
      };
      QObject::connect(button, &QAbstractButton::clicked, button,
                       [button, labels, marked, pick] { openMenu(button, labels, *marked, pick); });
      return button;
    }
  }
  // Reached only for a value outside the enum; callers still get a widget.
  return new QWidget;
}

}  // namespace kelvaro::ui::detail
