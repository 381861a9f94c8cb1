#include "ui/kit/register_page.h"

#include <QLabel>
#include <QLayoutItem>
#include <QVBoxLayout>

#include "l10n/app_trans.h"
#include "ui/kit/button.h"
#include "ui/kit/card.h"
#include "ui/kit/layout.h"
#include "ui/kit/page_scaffold.h"
#include "ui/kit/text.h"

namespace kelvaro::ui {

using namespace Qt::StringLiterals;

namespace {

QWidget* holder(QVBoxLayout*& layout) {
  auto* widget = new QWidget;
  layout = new QVBoxLayout(widget);
  layout->setContentsMargins({});
  layout->setSpacing(0);
  return widget;
}

void replaceContent(QVBoxLayout* layout, QWidget* content) {
  while (QLayoutItem* item = layout->takeAt(0)) {
    if (QWidget* old = item->widget()) old->deleteLater();
    delete item;
  }
  layout->addWidget(content);
}

}  // namespace

RegisterView::RegisterView(Parts parts, QWidget* parent) : QWidget(parent) {
  QWidget* figures = holder(figures_);
  figures->setObjectName(u"registerFigures"_s);

  auto* bar = new QWidget;
  bar->setObjectName(u"registerFilters"_s);
  auto* flow = new FlowLayout(bar);
  flow->setContentsMargins({});
  flow->setGap(metric::rowGap);
  flow->setAlignment(Qt::AlignBottom | Qt::AlignLeading);
  for (QWidget* filter : parts.filters) flow->addWidget(filter);
  clear_ = Button{.label = "Clear"_tr,
                  .icon = Icon::close,
                  .onPress =
                      [onClear = parts.onClear] {
                        if (onClear) onClear();
                      },
                  .type = ButtonType::text}
               .build();
  clear_->setObjectName(u"registerClear"_s);
  clear_->setVisible(false);
  flow->addWidget(clear_);

  count_ = Text{.colour = colour::slate}.build();
  count_->setObjectName(u"registerCount"_s);
  count_->setContentsMargins(TableView::sidePadding, metric::labelGap, TableView::sidePadding, metric::labelGap);
  QWidget* empty = holder(empty_);
  parts.table.emptyState = empty;
  parts.table.footer = count_;
  table_ = parts.table.build();

  std::vector<Item> actions(parts.actions.begin(), parts.actions.end());
  PageScaffold{.title = parts.title,
               .subtitle = parts.subtitle,
               .icon = parts.icon,
               .children = {figures, Card{bar, 16}.build(), table_},
               .actions = std::move(actions)}
      .attachTo(this, true);
}

void RegisterView::setFigures(std::vector<KpiItem> figures) {
  replaceContent(figures_, KpiStrip{.items = std::move(figures)}.build());
}

void RegisterView::setCount(const QString& text) {
  count_->setText(text);
}

void RegisterView::setEmptyState(const EmptyState& state) {
  replaceContent(empty_, state.build());
}

void RegisterView::setFiltered(bool filtered) {
  clear_->setVisible(filtered);
}

}  // namespace kelvaro::ui
