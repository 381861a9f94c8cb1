#include "ui/kit/page_scaffold.h"

#include <QBoxLayout>
#include <QScrollArea>

#include "ui/kit/gradient_header.h"
#include "ui/kit/header.h"
#include "ui/theme/theme.h"

namespace kelvaro::ui {

namespace {

/// A body of at most `maxWidth`, centred: the column sits between two stretches.
QWidget* centred(QWidget* column, int maxWidth, Qt::Alignment align) {
  column->setMaximumWidth(maxWidth);
  auto* holder = new QWidget;
  auto* row = new QHBoxLayout(holder);
  row->setContentsMargins({});
  if (align.testFlag(Qt::AlignHCenter)) row->addStretch();
  row->addWidget(column, 100);
  row->addStretch();
  return holder;
}

QScrollArea* scrollOf(QWidget* content) {
  auto* scroll = new QScrollArea;
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setBackgroundRole(QPalette::Window);
  content->setBackgroundRole(QPalette::Window);
  scroll->setWidget(content);
  return scroll;
}

}  // namespace

void PageScaffold::attachTo(QWidget* host, bool insideShell, std::function<void()> onClose) const {
  auto* hostLayout = new QVBoxLayout(host);
  hostLayout->setContentsMargins({});
  hostLayout->setSpacing(0);

  auto* column = new QWidget;
  auto* columnLayout = new QVBoxLayout(column);
  columnLayout->setContentsMargins({});
  columnLayout->setSpacing(metric::sectionGap);
  for (const auto& child : children) child.addTo(*columnLayout);
  columnLayout->addStretch();

  auto* content = new QWidget;
  auto* contentLayout = new QVBoxLayout(content);
  contentLayout->setSpacing(metric::sectionGap);
  if (insideShell) {
    contentLayout->setContentsMargins(metric::pagePadding, metric::pagePadding, metric::pagePadding,
                                      metric::pagePadding);
    auto header = Header{title, subtitle, icon};
    header.colour = colour;
    header.actions = actions;
    auto* page = new QWidget;
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins({});
    pageLayout->setSpacing(metric::sectionGap);
    pageLayout->addWidget(header.build());
    pageLayout->addWidget(contentMaxWidth ? centred(column, *contentMaxWidth, Qt::AlignLeading) : column);
    contentLayout->addWidget(centred(page, 1500, Qt::AlignHCenter));
    hostLayout->addWidget(scrollOf(content), 1);
    if (bottomBar) hostLayout->addWidget(bottomBar);
    return;
  }

  std::vector<QWidget*> actionWidgets;
  for (const auto& action : actions) actionWidgets.push_back(action.widget());
  auto* headerHolder = new QWidget;
  headerHolder->setBackgroundRole(QPalette::Window);
  headerHolder->setAutoFillBackground(true);
  auto* headerLayout = new QVBoxLayout(headerHolder);
  headerLayout->setContentsMargins(16, 16, 16, 0);
  headerLayout->addWidget(new GradientHeaderView({.title = title,
                                                  .subtitle = subtitle,
                                                  .icon = icon,
                                                  .actions = std::move(actionWidgets),
                                                  .onClose = onClose ? onClose : [host] { host->window()->close(); }}));
  hostLayout->addWidget(headerHolder);
  contentLayout->setContentsMargins(16, 20, 16, 24);
  contentLayout->addWidget(centred(column, maxWidth, Qt::AlignHCenter));
  hostLayout->addWidget(scrollOf(content), 1);
  if (bottomBar) hostLayout->addWidget(bottomBar);
}

}  // namespace kelvaro::ui
