#include "ui/kit/report_view.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/kit/card.h"
#include "ui/kit/header.h"
#include "ui/kit/layout.h"
#include "ui/kit/page_scaffold.h"
#include "ui/kit/table.h"
#include "ui/kit/text.h"

namespace kelvaro::ui {

using namespace Qt::StringLiterals;

namespace {

/// What a report of one table keeps of the page's height for it, at the least: its header, four rows of the
/// usual height and its totals, with the gap above it and the page's margin.
constexpr int roomForRows =
    TableView::headerHeight + 4 * 46 + TableView::footerHeight + metric::sectionGap + metric::pagePadding + 8;

/// The heading of a table's card: the heading and its line, the controls at the end.
QWidget* headingOf(const QString& heading, QLabel*& line, const std::vector<QWidget*>& controls) {
  auto* block = new QWidget;
  auto* stack = new QVBoxLayout(block);
  stack->setContentsMargins({});
  stack->setSpacing(2);
  stack->addWidget(atLineStart(Text{.text = heading, .size = 15, .weight = Weight::semiBold}.build()));
  line = atLineStart(Text{.colour = colour::slate}.build());
  line->setWordWrap(true);
  line->setVisible(false);
  stack->addWidget(line);

  auto* bar = new QWidget;
  auto* flow = new FlowLayout(bar);
  flow->setContentsMargins({});
  flow->setGap(metric::rowGap);
  flow->setAlignment(Qt::AlignVCenter | Qt::AlignLeading);
  flow->addWidget(block);
  for (QWidget* control : controls) flow->addWidget(control);
  return bar;
}

}  // namespace

ReportView::ReportView(Parts parts, QWidget* parent) : QWidget(parent) {
  figures_ = new PartHolder;
  figures_->setObjectName(u"reportFigures"_s);

  std::vector<Item> children;
  if (parts.tabs) children.emplace_back(parts.tabs);
  children.emplace_back(figures_);

  auto* bar = new QWidget;
  bar->setObjectName(u"reportFilters"_s);
  auto* flow = new FlowLayout(bar);
  flow->setContentsMargins({});
  flow->setGap(metric::rowGap);
  flow->setAlignment(Qt::AlignBottom | Qt::AlignLeading);
  if (!parts.search.hint.isEmpty()) {
    FieldBox* search = parts.search.build();
    search->setFixedWidth(280);
    search_ = search->findChild<QLineEdit*>();
    flow->addWidget(search);
  }
  for (QWidget* filter : parts.filters) flow->addWidget(filter);
  if (flow->count() > 0 || parts.chips) {
    auto* filterCard = new QWidget;
    auto* stack = new QVBoxLayout(filterCard);
    stack->setContentsMargins({});
    stack->setSpacing(metric::rowGap);
    if (flow->count() > 0) {
      stack->addWidget(bar);
    } else {
      delete bar;
    }
    if (parts.chips) stack->addWidget(parts.chips);
    children.emplace_back(Card{filterCard, 16}.build());
  } else {
    delete bar;
  }

  for (Panel& panel : parts.panels) {
    Shown shown;
    if (!panel.heading.isEmpty()) {
      QWidget* heading = headingOf(panel.heading, shown.line, panel.controls);
      panel.table.toolbar = heading;
    }
    shown.empty = new PartHolder;
    panel.table.emptyState = shown.empty;
    shown.card = panel.table.build();
    shown.card->table()->setPinnedEdges(true);
    children.emplace_back(shown.card);
    panels_.push_back(shown);
  }
  for (QWidget* note : parts.notes) children.emplace_back(note);

  std::vector<Item> actions(parts.actions.begin(), parts.actions.end());
  PageScaffold scaffold{.title = parts.title,
                        .subtitle = parts.subtitle,
                        .icon = parts.icon,
                        .colour = parts.colour,
                        .children = std::move(children),
                        .actions = std::move(actions)};
  // One table takes the room: the header, the figures and the filters stand above it, and scroll on their own once
  // they would leave it less than a few rows; its rows scroll under its header, above its totals.
  if (panels_.size() == 1) {
    const auto& all = scaffold.children;
    const auto card =
        std::ranges::find_if(all, [this](const Item& child) { return child.widget() == panels_.front().card; });
    scaffold.rowsFrom = std::size_t(card - all.begin());
    scaffold.roomForRows = roomForRows;
  }
  scaffold.attachTo(this, true);
}

ReportView* ReportView::fill(QWidget& page, Parts parts) {
  auto* view = new ReportView(std::move(parts), &page);
  auto* layout = new QVBoxLayout(&page);
  layout->setContentsMargins({});
  layout->addWidget(view);
  return view;
}

void ReportView::setFigures(std::vector<KpiItem> figures) {
  if (shownFigures_ && *shownFigures_ == figures) return;
  shownFigures_ = figures;
  figures_->setPart(KpiStrip{.items = std::move(figures)}.build());
}

void ReportView::setSubtitle(const QString& subtitle) {
  if (auto* label = findChild<QLabel*>(QLatin1StringView(PageHeader::subtitleName))) label->setText(subtitle);
}

void ReportView::setTitles(const QString& title, const QString& subtitle, QColor colour) {
  // The header has no meta-object of its own, so it is told from the other widgets by its type.
  for (QWidget* widget : findChildren<QWidget*>()) {
    if (auto* header = dynamic_cast<PageHeader*>(widget)) {
      header->setTitles(title, subtitle, colour);
      return;
    }
  }
}

void ReportView::setHeadingLine(const QString& line, int panel) {
  QLabel* label = panels_.at(size_t(panel)).line;
  if (!label) return;
  label->setText(line);
  label->setVisible(!line.isEmpty());
}

void ReportView::setEmptyState(const EmptyState& state, int panel) {
  panels_.at(size_t(panel)).empty->setPart(state.build());
}

void ReportView::setEmptyText(const QString& text, int panel) {
  QLabel* label = Text{.text = text, .colour = colour::hint}.build();
  label->setAlignment(Qt::AlignCenter);
  label->setWordWrap(true);
  label->setContentsMargins(16, 28, 16, 28);
  panels_.at(size_t(panel)).empty->setPart(label);
}

void ReportView::setFooter(std::vector<QString> cells, int panel) {
  panels_.at(size_t(panel)).card->table()->setFooter(std::move(cells));
}

const std::vector<QString>& ReportView::footer(int panel) const {
  return panels_.at(size_t(panel)).card->table()->footer();
}

}  // namespace kelvaro::ui
