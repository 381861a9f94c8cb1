#include "ui/kit/report_view.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QStyle>
#include <QVBoxLayout>
#include <tuple>

#include "ui/kit/card.h"
#include "ui/kit/header.h"
#include "ui/kit/layout.h"
#include "ui/kit/page_scaffold.h"
#include "ui/kit/text.h"

namespace kelvaro::ui {

using namespace Qt::StringLiterals;

namespace {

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

TableFooterRow::TableFooterRow(TableView& table, QWidget* parent) : QWidget(parent), table_(table) {
  setVisible(false);
  // The table moves under the footer as it scrolls sideways.
  table_.installEventFilter(this);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void TableFooterRow::setCells(std::vector<QString> cells) {
  cells_ = std::move(cells);
  setVisible(!cells_.empty());
  update();
}

QSize TableFooterRow::sizeHint() const {
  return {table_.sizeHint().width(), 46};
}

bool TableFooterRow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Move || event->type() == QEvent::Resize) update();
  return QWidget::eventFilter(watched, event);
}

void TableFooterRow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), QColor(colour::tableBand));
  painter.fillRect(QRect(0, 0, width(), 1), QColor(colour::hairline));
  painter.setClipRect(rect());
  painter.translate(table_.mapTo(window(), QPoint()).x() - mapTo(window(), QPoint()).x(), 0);
  painter.setFont(textFont(13.5, Weight::bold));
  painter.setPen(QColor(colour::ink));
  const bool mirrored = layoutDirection() == Qt::RightToLeft;
  // The footer stands under the table, as wide; its columns are the table's.
  const qreal width = table_.width();
  const auto& columns = table_.columns();
  for (size_t column = 0; column < columns.size() && column < cells_.size(); ++column) {
    auto [left, right] = table_.columnSpan(int(column), width);
    if (mirrored) std::tie(left, right) = std::pair(width - right, width - left);
    const QRectF cell(left, 0, right - left, height());
    const bool end = columns[column].kind == CellKind::amount || columns[column].kind == CellKind::pill;
    const Qt::Alignment align = QStyle::visualAlignment(layoutDirection(), end ? Qt::AlignTrailing : Qt::AlignLeading);
    painter.drawText(cell, int(Qt::AlignVCenter | align),
                     painter.fontMetrics().elidedText(cells_[column], Qt::ElideRight, qRound(cell.width())));
  }
}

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
    auto* footerHolder = new QWidget;
    auto* footerLayout = new QVBoxLayout(footerHolder);
    footerLayout->setContentsMargins({});
    panel.table.footer = footerHolder;
    shown.card = panel.table.build();
    shown.footer = new TableFooterRow(*shown.card->table());
    footerLayout->addWidget(shown.footer);
    children.emplace_back(shown.card);
    panels_.push_back(shown);
  }
  for (QWidget* note : parts.notes) children.emplace_back(note);

  std::vector<Item> actions(parts.actions.begin(), parts.actions.end());
  PageScaffold{.title = parts.title,
               .subtitle = parts.subtitle,
               .icon = parts.icon,
               .colour = parts.colour,
               .children = std::move(children),
               .actions = std::move(actions)}
      .attachTo(this, true);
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
  panels_.at(size_t(panel)).footer->setCells(std::move(cells));
}

}  // namespace kelvaro::ui
