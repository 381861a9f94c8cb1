/*
 * Builds one of three widget trees into a host. On its own, a page gets a gradient header above a
 * scrolling body. In the shell it gets the plain header, which scrolls along with the body, unless
 * rowsFrom is set and attachAboveRows splits the children between head and rows. Each path
 * installs the host's layout itself, so the host must come without one, and adds the bottom bar
 * there, outside the scrolling part.
 */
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
  // Without AlignHCenter only the trailing stretch is added, and the column keeps to the leading
  // edge. The column's factor of 100 against the stretches' 0 gives it the width first, up to its
  // maximum: 2000 px with a limit of 1500 leaves 250 on either side.
  if (align.testFlag(Qt::AlignHCenter)) row->addStretch();
  row->addWidget(column, 100);
  row->addStretch();
  return holder;
}

/// The widest a page inside the shell grows, centred in a wider window.
constexpr int widestPage = 1500;

}  // namespace

void PageScaffold::attachTo(QWidget* host, bool insideShell, std::function<void()> onClose) const {
  // This must come before the host gets a layout, because attachAboveRows makes its own and a
  // widget holds only one. Outside the shell rowsFrom is ignored and the children share one
  // column.
  if (insideShell && rowsFrom) {
    attachAboveRows(host);
    return;
  }
  auto* hostLayout = new QVBoxLayout(host);
  hostLayout->setContentsMargins({});
  hostLayout->setSpacing(0);

  auto* column = new QWidget;
  auto* columnLayout = new QVBoxLayout(column);
  columnLayout->setContentsMargins({});
  columnLayout->setSpacing(metric::sectionGap);
  for (const auto& child : children) child.addTo(*columnLayout);
  // Takes up spare height, so that short pages stay at the top.
  columnLayout->addStretch();

  auto* content = new QWidget;
  auto* contentLayout = new QVBoxLayout(content);
  contentLayout->setSpacing(metric::sectionGap);
  if (insideShell) {
    contentLayout->setContentsMargins(metric::pagePadding, metric::pagePadding, metric::pagePadding,
                                      metric::pagePadding);
    QVBoxLayout* pageLayout = nullptr;
    QWidget* page = headed(pageLayout);
    // The limit applies to the children alone; the header above them may still grow to widestPage.
    pageLayout->addWidget(contentMaxWidth ? centred(column, *contentMaxWidth, Qt::AlignLeading) : column);
    contentLayout->addWidget(centred(page, widestPage, Qt::AlignHCenter));
    hostLayout->addWidget(pageScroll(content), 1);
    if (bottomBar) hostLayout->addWidget(bottomBar);
    return;
  }

  std::vector<QWidget*> actionWidgets;
  for (const auto& action : actions) actionWidgets.push_back(action.widget());
  auto* headerHolder = new QWidget;
  headerHolder->setBackgroundRole(QPalette::Window);
  // The background role is painted only with this switched on.
  headerHolder->setAutoFillBackground(true);
  auto* headerLayout = new QVBoxLayout(headerHolder);
  headerLayout->setContentsMargins(16, 16, 16, 0);
  // Without `onClose` the button closes the window that holds the host. The window is looked up at
  // the click, so the host may be placed in it later.
  headerLayout->addWidget(new GradientHeaderView({.title = title,
                                                  .subtitle = subtitle,
                                                  .icon = icon,
                                                  .actions = std::move(actionWidgets),
                                                  .onClose = onClose ? onClose : [host] { host->window()->close(); }}));
  hostLayout->addWidget(headerHolder);
  contentLayout->setContentsMargins(16, 20, 16, 24);
  contentLayout->addWidget(centred(column, maxWidth, Qt::AlignHCenter));
  hostLayout->addWidget(pageScroll(content), 1);
  if (bottomBar) hostLayout->addWidget(bottomBar);
}

// The returned column has no parent yet; the caller places it in a layout, which then takes it
// over. `layout` is set here and may be null before the call.
QWidget* PageScaffold::headed(QVBoxLayout*& layout) const {
  auto header = Header{title, subtitle, icon};
  header.colour = colour;
  header.actions = actions;
  auto* column = new QWidget;
  layout = new QVBoxLayout(column);
  layout->setContentsMargins({});
  layout->setSpacing(metric::sectionGap);
  layout->addWidget(header.build());
  return column;
}

void PageScaffold::attachAboveRows(QWidget* host) const {
  QVBoxLayout* headLayout = nullptr;
  QWidget* headColumn = headed(headLayout);
  auto* body = new QWidget;
  auto* bodyLayout = new QVBoxLayout(body);
  bodyLayout->setContentsMargins({});
  bodyLayout->setSpacing(metric::sectionGap);
  // With rowsFrom at 2 and five children, 0 and 1 join the header and 2 to 4 go to the body. At 0
  // the head holds the header alone. rowsFrom must have a value here, which attachTo checks.
  for (std::size_t index = 0; index < children.size(); ++index)
    children[index].addTo(index < *rowsFrom ? *headLayout : *bodyLayout);
  bodyLayout->addStretch();

  auto* hostLayout = new QVBoxLayout(host);
  hostLayout->setContentsMargins({});
  hostLayout->setSpacing(0);
  hostLayout->addWidget(centred(headAboveRows(host, headColumn, body, roomForRows), widestPage, Qt::AlignHCenter), 1);
  if (bottomBar) hostLayout->addWidget(bottomBar);
}

}  // namespace kelvaro::ui
