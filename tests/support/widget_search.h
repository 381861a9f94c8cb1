#pragma once

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <vector>

#include "ui/kit/text.h"

namespace kelvaro::test {

/// The kit's widgets have no meta-object of their own, so findChildren cannot tell them apart.
template <class Widget>
std::vector<Widget*> widgetsOf(const QWidget* parent) {
  std::vector<Widget*> found;
  for (QWidget* child : parent->findChildren<QWidget*>()) {
    if (auto* typed = dynamic_cast<Widget*>(child)) found.push_back(typed);
  }
  return found;
}

/// The first button under `parent` that is not hidden and reads `label`; null when there is none.
inline QAbstractButton* buttonOf(const QWidget* parent, const QString& label) {
  for (auto* button : parent->findChildren<QAbstractButton*>()) {
    if (button->text() == label && !button->isHidden()) return button;
  }
  return nullptr;
}

/// The first line edit under `parent` that a user can see now, as the only amount field of a form; null when none.
inline QLineEdit* visibleLineEdit(const QWidget* parent) {
  for (auto* edit : parent->findChildren<QLineEdit*>()) {
    if (edit->isVisible()) return edit;
  }
  return nullptr;
}

/// The texts of the labels under `root` that a user sees cut short: a wrapped text taller than its label, a line
/// wider than its label, or a label that stands partly outside its parent. Labels that cut their line with "…"
/// on purpose, and icons, are left out.
inline QStringList cutLabels(const QWidget* root) {
  QStringList cut;
  for (auto* label : root->findChildren<QLabel*>()) {
    if (!label->isVisible() || label->text().trimmed().isEmpty() || label->text().size() == 1) continue;
    const QSize wanted = label->sizeHint();
    const bool tallEnough = label->wordWrap() ? label->heightForWidth(label->width()) <= label->height()
                                              : wanted.height() <= label->height();
    const bool wideEnough = label->wordWrap() || wanted.width() <= label->width() ||
                            label->sizePolicy().horizontalPolicy() == QSizePolicy::Ignored ||
                            ui::cutsWithEllipsis(label);
    const bool inside = !label->parentWidget() || label->parentWidget()->rect().contains(label->geometry());
    if (!tallEnough || !wideEnough || !inside) cut << label->text();
  }
  return cut;
}

/// The texts of the labels under `root` that a user sees laid out narrower than their text: a line narrower than
/// the line, a wrapped text narrower than its longest word, or a line that cuts itself with "…" squeezed so that
/// not even its first letters show. Icons and empty labels are left out.
inline QStringList narrowLabels(const QWidget* root) {
  QStringList narrow;
  for (auto* label : root->findChildren<QLabel*>()) {
    const QString text = label->text().trimmed();
    if (!label->isVisible() || text.size() < 2) continue;
    if (label->textFormat() == Qt::RichText || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text)))
      continue;
    const QFontMetrics metrics = label->fontMetrics();
    int needed = 0;
    if (label->wordWrap()) {
      for (const QString& word : text.split(u' ', Qt::SkipEmptyParts))
        needed = qMax(needed, metrics.horizontalAdvance(word));
    } else if (ui::cutsWithEllipsis(label)) {
      needed = qMin(metrics.horizontalAdvance(text), metrics.horizontalAdvance(text.left(3) + QChar(0x2026)));
    } else {
      needed = metrics.horizontalAdvance(text.section(u'\n', 0, 0));
    }
    const QMargins margins = label->contentsMargins();
    if (label->width() - margins.left() - margins.right() - 2 * label->margin() + 1 < needed) narrow << text;
  }
  return narrow;
}

}  // namespace kelvaro::test
