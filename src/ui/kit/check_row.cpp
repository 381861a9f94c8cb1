#include "ui/kit/check_row.h"

#include <QCheckBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QStyle>
#include <QVBoxLayout>

#include "ui/kit/layout.h"
#include "ui/kit/text.h"
#include "ui/theme/theme.h"

namespace kelvaro::ui {

CheckRowView::CheckRowView(QCheckBox* box, QWidget* subtitle) : box_(box) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(box);
  if (subtitle) {
    // Under the title, past the mark.
    const int mark = box->style()->pixelMetric(QStyle::PM_IndicatorWidth) +
                     box->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing);
    subtitle->setContentsMargins(startEndMargins(this, mark, 0, 0, 0));
    layout->addWidget(subtitle);
  }
  setFocusProxy(box);
}

void CheckRowView::setChecked(bool checked) {
  const QSignalBlocker quiet(box_);
  box_->setChecked(checked);
}

void CheckRowView::setMixed(bool mixed) {
  const QSignalBlocker quiet(box_);
  if (mixed) {
    box_->setCheckState(Qt::PartiallyChecked);
  } else {
    box_->setTristate(false);
  }
}

CheckRowView* CheckRow::build() const {
  // A check box reads "&" as the mark of its shortcut key.
  auto* box = new QCheckBox(QString(title).replace(u'&', QStringLiteral("&&")));
  box->setFont(textFont(13.5, Weight::medium));
  box->setChecked(checked);
  // The dash makes the box one of three states; a click then moves it on to ticked.
  if (mixed) box->setCheckState(Qt::PartiallyChecked);
  box->setEnabled(enabled);
  box->setAccessibleName(title);
  QLabel* line = nullptr;
  if (!subtitle.isEmpty()) {
    box->setAccessibleDescription(subtitle);
    line = Text{.text = subtitle, .size = 12, .colour = enabled ? colour::slate : colour::hint}.build();
    line->setWordWrap(true);
  }
  if (onToggle) QObject::connect(box, &QCheckBox::clicked, box, onToggle);
  return new CheckRowView(box, line);
}

}  // namespace kelvaro::ui
