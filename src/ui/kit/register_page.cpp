#include "ui/kit/register_page.h"

#include <QAbstractItemModel>
#include <QLabel>
#include <QLayoutItem>
#include <QVBoxLayout>

#include "l10n/app_trans.h"
#include "ui/kit/button.h"
#include "ui/kit/card.h"
#include "ui/kit/date_field.h"
#include "ui/kit/dropdown.h"
#include "ui/kit/header.h"
#include "ui/kit/layout.h"
#include "ui/kit/page_scaffold.h"
#include "ui/kit/responsive_row.h"
#include "ui/kit/text.h"

namespace kelvaro::ui {

using namespace Qt::StringLiterals;

namespace {

/// The width of a date, a drop-down or a typed bound in the filter bar: four stand beside the search on a wide
/// page, three on a narrow one.
constexpr int filterWidth = 200;
/// What a register keeps of the page's height for its rows, at the least: the table's header, four rows of the
/// usual height and the count under them, with the gap above them and the page's margin.
constexpr int roomForRows = TableView::headerHeight + 5 * 46 + metric::sectionGap + metric::pagePadding + 8;

/// Gives the bar's fields their width; other controls (chips, the sort pill) keep their own.
void fitFilter(QWidget* control) {
  if (dynamic_cast<DateInput*>(control) || dynamic_cast<DropdownInput*>(control) || dynamic_cast<TextInput*>(control))
    control->setFixedWidth(filterWidth);
}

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

PushButton* filtersToggle(bool& open, std::function<void()> refresh) {
  return Button{.label = "Filters"_tr,
                .icon = Icon::tune,
                .onPress =
                    [&open, refresh = std::move(refresh)] {
                      open = !open;
                      refresh();
                    },
                .type = ButtonType::outlined}
      .build();
}

SearchField RegisterView::searchInto(QString hint, QString& text, std::function<void()> refresh) {
  return {.hint = std::move(hint), .onChange = [&text, refresh = std::move(refresh)](const QString& typed) {
            text = typed;
            refresh();
          }};
}

RegisterView::Days RegisterView::daysInto(QString fromLabel, QString toLabel, std::optional<QDate>& from,
                                          std::optional<QDate>& to, std::function<void()> refresh) {
  return {
      .fromLabel = std::move(fromLabel),
      .toLabel = std::move(toLabel),
      .onChange = [&from, &to, refresh = std::move(refresh)](std::optional<QDate> first, std::optional<QDate> last) {
        from = first;
        to = last;
        refresh();
      }};
}

RegisterView::Sort RegisterView::sortInto(ListSort& sort, std::function<void()> refresh, SortLook look) {
  return {.onChange =
              [&sort, refresh = std::move(refresh)](const ListSort& chosen) {
                sort = chosen;
                refresh();
              },
          .current = sort,
          .look = look};
}

RegisterView::RegisterView(Parts parts, QWidget* parent) : QWidget(parent) {
  QWidget* figures = holder(figures_);
  figures->setObjectName(u"registerFigures"_s);
  // A register without figures leaves no gap for them between its header and its filters.
  figures->hide();

  auto* bar = new QWidget;
  bar->setObjectName(u"registerFilters"_s);
  auto* flow = new FlowLayout(bar);
  flow->setContentsMargins({});
  flow->setGap(metric::rowGap);
  flow->setAlignment(Qt::AlignBottom | Qt::AlignLeading);
  if (!parts.search.hint.isEmpty()) {
    FieldBox* search = parts.search.build();
    search_ = search->findChild<QLineEdit*>();
    flow->addWidget(search);
  }
  // Many days and drop-downs fold behind "Filters", so that the rows stand near the top of a short window; they
  // open by themselves while one of them holds a choice.
  const auto foldable = (parts.days.fromLabel.isEmpty() ? 0 : 2) + parts.filters.size();
  if (foldable >= 3) {
    more_ = filtersToggle(filtersOpen_, [this] { showFolded(); });
    flow->addWidget(more_);
  }
  if (!parts.days.fromLabel.isEmpty()) {
    // Each field reports the pair as it now stands, so the page needs no copy of either day.
    const auto report = [this, onChange = parts.days.onChange] {
      if (onChange) onChange(from_->date(), to_->date());
    };
    from_ = DateField{.label = parts.days.fromLabel, .onChange = [report](QDate) { report(); }}.build();
    to_ = DateField{.label = parts.days.toLabel, .onChange = [report](QDate) { report(); }}.build();
    flow->addWidget(from_);
    flow->addWidget(to_);
    folded_.insert(folded_.end(), {from_, to_});
  }
  for (QWidget* filter : parts.filters) flow->addWidget(filter);
  folded_.insert(folded_.end(), parts.filters.begin(), parts.filters.end());
  if (parts.sort.onChange)
    flow->addWidget(standardSort(parts.sort.current, parts.sort.onChange, parts.sort.look).build());
  for (int index = 0; index < flow->count(); ++index) fitFilter(flow->itemAt(index)->widget());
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
  QWidget* rows = nullptr;
  if (parts.list) {
    rows = Column{parts.list, empty, count_}.gap(metric::rowGap).build();
    if (QAbstractItemModel* model = parts.listModel) {
      const auto follow = [list = parts.list, empty, model] {
        list->setVisible(model->rowCount() > 0);
        empty->setVisible(model->rowCount() == 0);
      };
      connect(model, &QAbstractItemModel::modelReset, empty, follow);
      connect(model, &QAbstractItemModel::rowsInserted, empty, follow);
      connect(model, &QAbstractItemModel::rowsRemoved, empty, follow);
      follow();
    }
  } else {
    parts.table.emptyState = empty;
    parts.table.footer = count_;
    table_ = parts.table.build();
    // Its header stays in sight while its rows scroll with the page.
    table_->table()->setPinnedEdges(true);
    rows = table_;
  }

  QWidget* list = rows;
  std::vector<Item> main{rows};
  main.insert(main.end(), parts.belowTable.begin(), parts.belowTable.end());
  if (parts.side) {
    sideBySide_ = TwoCol{.main = std::move(main),
                         .side = {parts.side},
                         .sideWidth = parts.sideWidth,
                         .breakpoint = parts.sideBreakpoint,
                         .sideAbove = parts.sideAbove}
                      .build();
    list = sideBySide_;
  } else if (!parts.belowTable.empty()) {
    list = Column(std::move(main)).gap(metric::sectionGap).build();
  }
  std::vector<Item> actions(parts.actions.begin(), parts.actions.end());
  QWidget* filterCard = bar;
  if (parts.underFilters) {
    filterCard = new QWidget;
    auto* stack = new QVBoxLayout(filterCard);
    stack->setContentsMargins({});
    stack->setSpacing(metric::rowGap);
    stack->addWidget(bar);
    stack->addWidget(parts.underFilters);
  }
  std::vector<Item> children{figures};
  if (parts.aboveFilters) children.emplace_back(parts.aboveFilters);
  children.emplace_back(Card{filterCard, 16}.build());
  // The header, the figures and the filters stand above the rows, and scroll on their own once they would leave
  // the rows too little of a short window.
  const std::size_t rowsFrom = children.size();
  children.emplace_back(list);
  PageScaffold{.title = parts.title,
               .subtitle = parts.subtitle,
               .icon = parts.icon,
               .children = std::move(children),
               .actions = std::move(actions),
               .rowsFrom = parts.oneColumn ? std::nullopt : std::optional(rowsFrom),
               .roomForRows = roomForRows}
      .attachTo(this, true);
  showFolded();
}

QWidget* RegisterView::printAction(std::function<void()> print) {
  return Button::action("pdfActions"_tr, Icon::print, std::move(print)).build();
}

RegisterView* RegisterView::fill(QWidget& page, Parts parts) {
  auto* view = new RegisterView(std::move(parts), &page);
  auto* layout = new QVBoxLayout(&page);
  layout->setContentsMargins({});
  layout->addWidget(view);
  return view;
}

void RegisterView::setFigures(std::vector<KpiItem> figures) {
  // A key typed in the search leaves the figures as they were: the tiles stay rather than being made again.
  if (shownFigures_ && *shownFigures_ == figures) return;
  shownFigures_ = figures;
  figures_->parentWidget()->setVisible(!figures.empty());
  // New figures of the same kind go on the tiles there are.
  KpiStrip strip{.items = std::move(figures)};
  if (figures_->count() == 1 && strip.showOn(figures_->itemAt(0)->widget())) return;
  replaceContent(figures_, strip.build());
}

void RegisterView::setSubtitle(const QString& subtitle) {
  if (auto* label = findChild<QLabel*>(QLatin1StringView(PageHeader::subtitleName))) label->setText(subtitle);
}

void RegisterView::setSideShown(bool shown) {
  if (sideBySide_) sideBySide_->setSideShown(shown);
}

void RegisterView::setCount(const QString& text) {
  count_->setText(text);
  count_->setVisible(!text.isEmpty());
}

void RegisterView::setEmptyState(const EmptyState& state) {
  replaceContent(empty_, state.build());
}

void RegisterView::setFiltered(bool filtered) {
  clear_->setVisible(filtered);
  filtered_ = filtered;
  showFolded();
}

void RegisterView::showFolded() {
  if (!more_) return;
  for (QWidget* part : folded_) part->setVisible(filtersOpen_ || filtered_);
  more_->setVisible(!filtered_);
}

void RegisterView::resetFilters() {
  if (search_) search_->clear();
  if (from_) from_->setDate(std::nullopt);
  if (to_) to_->setDate(std::nullopt);
}

}  // namespace kelvaro::ui
