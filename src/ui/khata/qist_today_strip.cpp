/*
 * Shows two money tiles built once from a day's figures and turns a left click on them into a
 * callback. The figures are not kept, so newer ones need a new strip.
 */
#include "ui/khata/qist_today_strip.h"

#include <QMouseEvent>
#include <QVBoxLayout>

#include "core/format/pkr_formatter.h"
#include "l10n/app_trans.h"
#include "ui/kit/stat_tile.h"
#include "ui/theme/theme.h"

namespace kelvaro {

using namespace Qt::StringLiterals;

QistTodayStrip::QistTodayStrip(const QistDay& day, std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), onTap_(std::move(onTap)) {
  using namespace ui;
  // With 3000 due today and 2000 late the first tile shows 5000 and this hint splits it; the
  // accessible name repeats both.
  const QString toCollect = "Due today"_tr + u": "_s + PkrFormatter::format(day.dueToday) + u"  ·  "_s + "Late"_tr +
                            u": "_s + PkrFormatter::format(day.overdue);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins({});
  layout->addWidget(StatRow{{{.label = "To collect today"_tr,
                              .amount = day.dueToday + day.overdue,
                              .colour = QColor(colour::warning),
                              .hint = toCollect},
                             {.label = "Collected today"_tr,
                              .amount = day.collected,
                              .colour = QColor(colour::success),
                              .hint = QString::number(day.payments) + u' ' + "payments"_tr}}}
                        .build());
  setCursor(Qt::PointingHandCursor);
  setAccessibleName("To collect today"_tr + u": "_s + PkrFormatter::format(day.dueToday + day.overdue) + u", "_s +
                    toCollect);
}

void QistTodayStrip::mouseReleaseEvent(QMouseEvent* event) {
  QWidget::mouseReleaseEvent(event);
  // A widget that took the press also gets the release when the pointer has left it, so the
  // position check drops a press dragged off the strip. An empty callback is skipped, as calling
  // it would throw.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap_) onTap_();
}

}  // namespace kelvaro
