#include "ui/theme/kit_style.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QBackingStore>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QFrame>
#include <QImage>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QStyleOptionMenuItem>
#include <QStyleOptionSlider>

#include "ui/theme/icon.h"
#include "ui/theme/kept_picture.h"
#include "ui/theme/theme.h"

namespace kelvaro::ui {

using namespace Qt::StringLiterals;

namespace {

constexpr int menuRowHeight = 40;
constexpr int menuSeparatorHeight = 9;
constexpr int menuPadding = 14;
constexpr int menuCheckRoom = 24;

/// The shade laid over a window under its dialog; it follows the window's size.
///
/// It is painted as a shaded copy of what the window showed when the dialog opened, and so as opaque: a see-through
/// shade would have every widget of the window painted again beneath it, which on a full page costs the dialog its
/// first frame. What changes beneath it meanwhile shows once the dialog is gone. Where the window's pixels cannot be
/// read, or once the window changes its size, the shade is see-through again.
class Scrim final : public QWidget {
public:
  Scrim(QWidget* window, QDialog* dialog) : QWidget(window), dialog_(dialog) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(window->rect());
    backdrop_ = shadedCopyOf(*window);
    setAttribute(Qt::WA_OpaquePaintEvent, !backdrop_.isNull());
    window->installEventFilter(this);
    // A dialog deleted while open takes its shade with it.
    QObject::connect(dialog, &QObject::destroyed, this, [this] {
      hide();
      deleteLater();
    });
    show();
    raise();
  }
  QDialog* dialog() const { return dialog_; }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == parent() && event->type() == QEvent::Resize) {
      backdrop_ = QImage();
      setAttribute(Qt::WA_OpaquePaintEvent, false);
      setGeometry(parentWidget()->rect());
    }
    return false;
  }
  void paintEvent(QPaintEvent* event) override {
    QPainter painter(this);
    if (backdrop_.isNull()) {
      painter.fillRect(rect(), shade());
      return;
    }
    const QRect area = event->rect();
    const qreal ratio = backdrop_.devicePixelRatio();
    painter.drawImage(area, backdrop_,
                      QRectF(area.x() * ratio, area.y() * ratio, area.width() * ratio, area.height() * ratio));
  }

private:
  static QColor shade() { return colour::withOpacity(colour::ink, 0.35); }

  /// The window's last frame as its backing store holds it, shaded; null where that is no image of the window's
  /// size.
  static QImage shadedCopyOf(QWidget& window) {
    QBackingStore* store = window.backingStore();
    QPaintDevice* device = store ? store->paintDevice() : nullptr;
    if (!device || device->devType() != QInternal::Image) return {};
    const auto& held = *static_cast<const QImage*>(device);
    // Read pixel for pixel, whatever ratio the store's image declares.
    const QImage frame(held.constBits(), held.width(), held.height(), held.bytesPerLine(), held.format());
    const qreal ratio = window.devicePixelRatioF();
    const QSize size = (QSizeF(window.size()) * ratio).toSize();
    if (size.isEmpty() || frame.width() < size.width() || frame.height() < size.height()) return {};
    QImage shaded(size, QImage::Format_RGB32);
    QPainter painter(&shaded);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QPoint(0, 0), frame, QRect(QPoint(0, 0), size));
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.fillRect(shaded.rect(), shade());
    painter.end();
    shaded.setDevicePixelRatio(ratio);
    return shaded;
  }

  QPointer<QDialog> dialog_;
  QImage backdrop_;
};

Scrim* scrimOf(QWidget* window, const QDialog* dialog) {
  // The shade declares no meta-object of its own, so it is told apart by its C++ type.
  for (QWidget* child : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (auto* scrim = dynamic_cast<Scrim*>(child); scrim && scrim->dialog() == dialog) return scrim;
  }
  return nullptr;
}

}  // namespace

KitStyle::KitStyle(QStyle* base) : QProxyStyle(base) {}

int KitStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                        QStyleHintReturn* returned) const {
  // A drop-down's list opens under its field, in a border of its own.
  if (hint == SH_ComboBox_Popup) return 0;
  if (hint == SH_ComboBox_PopupFrameStyle) return QFrame::NoFrame;
  if (hint == SH_Menu_FlashTriggeredItem) return 0;
  return QProxyStyle::styleHint(hint, option, widget, returned);
}

int KitStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const {
  switch (metric) {
    case PM_MenuPanelWidth:
      return 1;
    case PM_MenuVMargin:
      return 6;
    case PM_MenuHMargin:
      return 0;
    default:
      return QProxyStyle::pixelMetric(metric, option, widget);
  }
}

QSize KitStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                 const QWidget* widget) const {
  if (type != CT_MenuItem) return QProxyStyle::sizeFromContents(type, option, size, widget);
  const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
  if (item && item->menuItemType == QStyleOptionMenuItem::Separator) return {size.width(), menuSeparatorHeight};
  const QFontMetrics metrics(textFont(13.5));
  QString text = item ? item->text : QString();
  const qsizetype tab = text.indexOf(u'\t');
  int width = metrics.horizontalAdvance(text.left(tab));
  if (tab >= 0) width += menuPadding + metrics.horizontalAdvance(text.mid(tab + 1));
  const bool room = item && (item->checkType != QStyleOptionMenuItem::NotCheckable || !item->icon.isNull());
  return {2 * menuPadding + width + (room ? menuCheckRoom : 0) + 24, menuRowHeight};
}

void KitStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                             const QWidget* widget) const {
  if (element == PE_PanelMenu || element == PE_FrameMenu) {
    painter->save();
    if (element == PE_PanelMenu) painter->fillRect(option->rect, QColor(colour::surface));
    painter->setPen(QColor(colour::inputBorder));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
    painter->restore();
    return;
  }
  QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void KitStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                           const QWidget* widget) const {
  const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
  if (element != CE_MenuItem || !item) {
    QProxyStyle::drawControl(element, option, painter, widget);
    return;
  }
  painter->save();
  const QRect box = item->rect;
  if (item->menuItemType == QStyleOptionMenuItem::Separator) {
    painter->setPen(QColor(colour::hairline));
    const int y = box.center().y();
    painter->drawLine(box.left(), y, box.right(), y);
    painter->restore();
    return;
  }
  const bool enabled = item->state.testFlag(State_Enabled);
  if (enabled && item->state.testFlag(State_Selected))
    painter->fillRect(box, colour::withOpacity(colour::primary, 0.08));
  const bool mirrored = item->direction == Qt::RightToLeft;
  const bool checked = item->checkType != QStyleOptionMenuItem::NotCheckable && item->checked;
  const bool room = item->checkType != QStyleOptionMenuItem::NotCheckable || !item->icon.isNull();
  QRect text = box.adjusted(menuPadding, 0, -menuPadding, 0);
  if (room) {
    const QRect mark = mirrored ? QRect(text.right() - menuCheckRoom + 1, box.top(), menuCheckRoom, box.height())
                                : QRect(text.left(), box.top(), menuCheckRoom, box.height());
    if (checked) {
      paintIcon(*painter, mark, Icon::check, QColor(colour::primary), 18);
    } else if (!item->icon.isNull()) {
      item->icon.paint(painter, mark.adjusted(2, 0, -2, 0), Qt::AlignCenter, enabled ? QIcon::Normal : QIcon::Disabled);
    }
    text = mirrored ? text.adjusted(0, 0, -menuCheckRoom, 0) : text.adjusted(menuCheckRoom, 0, 0, 0);
  }
  QFont font = textFont(13.5, checked ? Weight::semiBold : Weight::regular);
  painter->setFont(font);
  const qsizetype tab = item->text.indexOf(u'\t');
  const QString label = item->text.left(tab);
  if (tab >= 0) {
    painter->setPen(QColor(colour::slate));
    painter->drawText(text, Qt::AlignVCenter | (mirrored ? Qt::AlignLeft : Qt::AlignRight), item->text.mid(tab + 1));
  }
  painter->setPen(QColor(!enabled ? colour::hint : checked ? colour::primary : colour::ink));
  const int flags = Qt::AlignVCenter | (mirrored ? Qt::AlignRight : Qt::AlignLeft) | Qt::TextShowMnemonic;
  painter->drawText(text, flags, painter->fontMetrics().elidedText(label, Qt::ElideRight, text.width()));
  painter->restore();
}

void KitStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                  const QWidget* widget) const {
  const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
  if (control != CC_ScrollBar || !bar || bar->rect.isEmpty()) {
    QProxyStyle::drawComplexControl(control, option, painter, widget);
    return;
  }
  // Fusion's bar is gradients and rounded shapes, drawn again with every frame of the page under it; its pixels
  // depend on nothing but what the key names.
  QStyleOptionSlider placed = *bar;
  placed.rect.moveTo(0, 0);
  const QString key = u"scrollBar|%1|%2|%3|%4|%5|%6|%7|%8|%9"_s.arg(int(bar->orientation))
                          .arg(bar->minimum)
                          .arg(bar->maximum)
                          .arg(bar->sliderPosition)
                          .arg(bar->pageStep)
                          .arg(int(bar->state))
                          .arg(int(bar->activeSubControls))
                          .arg(int(bar->subControls))
                          .arg(int(bar->direction)) +
                      u'|' + QString::number(bar->palette.cacheKey()) + (bar->upsideDown ? u"|up"_s : QString());
  paintKept(*painter, bar->rect.topLeft(), bar->rect.size(), key,
            [&](QPainter& into) { QProxyStyle::drawComplexControl(control, &placed, &into, widget); });
}

bool DialogScrims::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::Show && type != QEvent::Hide) return false;
  auto* dialog = qobject_cast<QDialog*>(watched);
  if (!dialog || !dialog->isWindow() || !dialog->parentWidget()) return false;
  QWidget* window = dialog->parentWidget()->window();
  if (type == QEvent::Show && dialog->isModal() && !scrimOf(window, dialog)) {
    new Scrim(window, dialog);
  } else if (type == QEvent::Hide) {
    delete scrimOf(window, dialog);
  }
  return false;
}

namespace {

/// The drop-down or spin field that `widget` is, or is a part of (the line of a spin field), up to its window.
QWidget* wheelTaker(QWidget* widget) {
  for (int depth = 0; widget && depth < 3 && !widget->isWindow(); ++depth, widget = widget->parentWidget()) {
    if (qobject_cast<QComboBox*>(widget) || qobject_cast<QAbstractSpinBox*>(widget)) return widget;
  }
  return nullptr;
}

}  // namespace

bool KitInput::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress: {
      auto* key = static_cast<QKeyEvent*>(event);
      if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
      if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
      auto* button = qobject_cast<QAbstractButton*>(watched);
      // Qt's own push buttons keep a dialog's default-button rules.
      if (!button || qobject_cast<QPushButton*>(button) || !button->hasFocus()) return false;
      if (!key->isAutoRepeat() && button->isEnabled()) button->click();
      event->accept();
      return true;
    }
    case QEvent::Polish: {
      // The wheel gives no focus: one passing over the field on its way down the page would take it, and then the
      // value with it.
      auto* widget = qobject_cast<QWidget*>(watched);
      if (widget && (qobject_cast<QComboBox*>(widget) || qobject_cast<QAbstractSpinBox*>(widget)) &&
          widget->focusPolicy() == Qt::WheelFocus)
        widget->setFocusPolicy(Qt::StrongFocus);
      return false;
    }
    case QEvent::Wheel: {
      auto* widget = qobject_cast<QWidget*>(watched);
      QWidget* taker = widget ? wheelTaker(widget) : nullptr;
      if (!taker || taker->hasFocus()) return false;
      // Left to the parents, which scroll; the value stays as it was.
      event->ignore();
      return true;
    }
    default:
      return false;
  }
}

void paintFocusRing(QPainter& painter, const QRectF& box, qreal radius) {
  painter.save();
  painter.setBrush(Qt::NoBrush);
  // A dark ring shows on white, a light one inside it on the program's blue: together they show on both.
  painter.setPen(QPen(QColor(colour::deepBlue), 2));
  painter.drawRoundedRect(box.adjusted(1, 1, -1, -1), qMax<qreal>(0, radius - 1), qMax<qreal>(0, radius - 1));
  painter.setPen(QPen(QColor(colour::surface), 1.5));
  painter.drawRoundedRect(box.adjusted(2.75, 2.75, -2.75, -2.75), qMax<qreal>(0, radius - 2.75),
                          qMax<qreal>(0, radius - 2.75));
  painter.restore();
}

}  // namespace kelvaro::ui
