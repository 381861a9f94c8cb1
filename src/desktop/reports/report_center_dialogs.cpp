/*
 * Builds the report list and the dialogs that ask for hidden columns, a column's filter, a party
 * or a sort column. Nothing here changes a report: a dialog keeps its answer in a member and
 * closes through accept(), and the caller reads that answer once the wait ends with an accepted
 * result. ReportTile paints itself, and reportList puts it under its group's heading and hands a
 * click on as the report's id. PartyRows filters the people that PartyPickerDialog lists, so a row
 * number there means a place in the filtered list. The people are borrowed pointers and must
 * outlive the picker.
 */
#include "desktop/reports/report_center_dialogs.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <array>

#include "l10n/app_trans.h"
#include "modules/ledger/ledger_person.h"
#include "modules/reports/report_center.h"
#include "ui/feedback/bottom_sheet.h"
#include "ui/kit/button.h"
#include "ui/kit/check_row.h"
#include "ui/kit/field.h"
#include "ui/kit/layout.h"
#include "ui/kit/table.h"
#include "ui/kit/text.h"
#include "ui/theme/kept_picture.h"
#include "ui/theme/theme.h"

namespace kelvaro {

using namespace Qt::StringLiterals;

namespace {

// Just holds the second description line: the text starts at 10.5 (half a pixel plus the inset of
// 10), that line ends 38 + 17 = 55 below it, at 65.5, which is also where the lower inset begins
// (76 - 10.5).
constexpr int tileHeight = 76;

// Has no default case, so a compiler that checks switches can point at a group added without a
// heading. The empty string is for a value outside the enum.
QString groupHeading(HubGroup group) {
  switch (group) {
    case HubGroup::transactions:
      return "Transaction reports"_tr;
    case HubGroup::qist:
      return "Qist reports"_tr;
    case HubGroup::parties:
      return "Party reports"_tr;
    case HubGroup::stock:
      return "Stock reports"_tr;
    case HubGroup::expenses:
      return "Expense reports"_tr;
  }
  return {};
}

}  // namespace

// The texts are translated once, here, and never change afterwards. That is what lets paintEvent
// keep its cut lines for as long as the width stays the same.
ReportTile::ReportTile(const HubReport& report, bool selected, QWidget* parent)
    : QAbstractButton(parent),
      id_(report.id),
      title_(AppTrans::translate(report.title)),
      description_(AppTrans::translate(report.description)),
      icon_(report.icon),
      selected_(selected) {
  setAccessibleName(title_);
  setToolTip(description_);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setFixedHeight(tileHeight);
}

QSize ReportTile::sizeHint() const {
  return {240, tileHeight};
}

void ReportTile::paintEvent(QPaintEvent* /*event*/) {
  using namespace ui;
  QPainter painter(this);
  // Half a pixel inwards, so that the border, which is drawn centred on the edge of the box, is
  // not clipped by the widget's own edge.
  const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  // Selection wins over focus and hover below: a selected tile looks the same with the mouse over
  // it, so three kept pictures are enough.
  const bool lit = selected_ || hasFocus() || underMouse();
  // The list is painted whole on every change beside it: each tile's face is drawn once per size and state.
  paintKept(painter, {}, size(), selected_ ? u"reportTile|selected"_s : (lit ? u"reportTile|lit"_s : u"reportTile"_s),
            [&](QPainter& into) {
              into.setRenderHint(QPainter::Antialiasing);
              into.setPen(QPen(QColor(selected_ ? colour::primary : colour::inputBorder), selected_ ? 1.5 : 1));
              into.setBrush(selected_ ? QColor(colour::lightBlue)
                                      : (lit ? colour::withOpacity(colour::primary, 0.04) : QColor(colour::surface)));
              into.drawRoundedRect(box, metric::tileRadius, metric::tileRadius);
            });
  painter.setRenderHint(QPainter::Antialiasing);
  const bool mirrored = layoutDirection() == Qt::RightToLeft;
  const QRectF inner = box.adjusted(12, 10, -12, -10);
  const QRectF iconBox(mirrored ? inner.right() - 24 : inner.left(), inner.top(), 24, 24);
  const Qt::LayoutDirection direction = layoutDirection();
  painter.setFont(iconFont(22));
  painter.setPen(QColor(selected_ ? colour::primary : colour::slate));
  paintTextLine(painter, iconBox, Qt::AlignCenter, icon_, direction);
  const QRectF chevron(mirrored ? inner.left() : inner.right() - 18, inner.center().y() - 9, 18, 18);
  paintIcon(painter, chevron, facing(Icon::chevronRight, layoutDirection()), QColor(colour::hint), 18);
  // The 34 is the icon's 24 and a gap of 10, the 22 the chevron's 18 and a gap of 4; they change
  // sides in a right-to-left layout. A tile 240 wide has a box of 239, an inner width of 215 and
  // 159 left for the text.
  QRectF text = inner.adjusted(mirrored ? 22 : 34, 0, mirrored ? -34 : -22, 0);
  const auto align = QStyle::visualAlignment(layoutDirection(), Qt::AlignLeading);
  const QFont titleFont = textFont(13.5, Weight::bold);
  const QFont descriptionFont = textFont(11.5);
  if (text.width() != cutFor_) {
    // Cut once for a width: a list of tiles is painted whole on every change beside it.
    cutFor_ = text.width();
    cutTitle_ = QFontMetrics(titleFont, this).elidedText(title_, Qt::ElideRight, qRound(text.width()));
    // Two lines of the description at most, the second cut with an ellipsis.
    std::tie(firstLine_, secondLine_) = twoLinesOf(QFontMetrics(descriptionFont, this), description_, text.width());
  }
  painter.setFont(titleFont);
  painter.setPen(QColor(selected_ ? colour::primary : colour::ink));
  paintTextLine(painter, QRectF(text.left(), text.top(), text.width(), 20), align | Qt::AlignVCenter, cutTitle_,
                direction);
  painter.setFont(descriptionFont);
  painter.setPen(QColor(colour::slate));
  paintTextLine(painter, QRectF(text.left(), text.top() + 22, text.width(), 17), align | Qt::AlignVCenter, firstLine_,
                direction);
  paintTextLine(painter, QRectF(text.left(), text.top() + 38, text.width(), 17), align | Qt::AlignVCenter, secondLine_,
                direction);
}

// Walks the reports once per group, so the headings follow the order of `groups` while the reports
// inside a group keep the caller's order. A group missing from that array would not be listed at
// all. The widget comes back without a parent, and the caller has to place it.
QWidget* reportList(const std::vector<const HubReport*>& reports, const QString& selectedId, bool showHeader,
                    std::function<void(const QString& id)> onSelect) {
  using namespace ui;
  auto* content = new QWidget;
  auto* layout = new QVBoxLayout(content);
  layout->setContentsMargins(0, 0, 8, 8);
  layout->setSpacing(8);
  if (showHeader) layout->addWidget(Text{.text = "Reports"_tr, .size = 20, .weight = Weight::bold}.build());
  static constexpr std::array groups{HubGroup::transactions, HubGroup::qist, HubGroup::parties, HubGroup::stock,
                                     HubGroup::expenses};
  for (const HubGroup group : groups) {
    bool headed = false;
    for (const HubReport* report : reports) {
      if (report->group != group) continue;
      if (!headed) {
        QLabel* heading =
            Text{.text = groupHeading(group).toUpper(), .size = 11, .weight = Weight::bold, .colour = colour::hint}
                .build();
        heading->setContentsMargins(0, 8, 0, 0);
        layout->addWidget(heading);
        headed = true;
      }
      auto* tile = new ReportTile(*report, report->id == selectedId);
      // Captures the id and a copy of the callback instead of the report pointer, so the vector of
      // pointers is needed only during the call.
      QObject::connect(tile, &QAbstractButton::clicked, tile, [onSelect, id = report->id] { onSelect(id); });
      layout->addWidget(tile);
    }
  }
  // Takes up the spare height, so that a short list stays at the top instead of spreading its
  // tiles.
  layout->addStretch();
  auto* scroll = new QScrollArea;
  scroll->setWidget(content);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  ui::fillWithPageBackground(content);
  return scroll;
}

// `hidden_` is a working copy that changes with each tick, and closing the dialog without
// accepting does not restore it. A caller may therefore use hidden() only after an accepted close.
ReportColumnsDialog::ReportColumnsDialog(const std::vector<HubColumn>& columns, std::vector<int> hidden,
                                         QWidget* parent)
    : DialogFrame({.title = "Columns"_tr, .confirmLabel = "Done"_tr}, parent), hidden_(std::move(hidden)) {
  using namespace ui;
  setMinimumWidth(360);
  setMaximumWidth(360);
  auto* body = new QWidget;
  auto* layout = new QVBoxLayout(body);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(4);
  const int count = static_cast<int>(columns.size());
  for (int column = 0; column < count; ++column) {
    CheckRowView* row = CheckRow{
        .title = columns[static_cast<std::size_t>(column)].label,
        .checked = !(std::ranges::find(hidden_, column) != hidden_.end()),
        .onToggle = [this, column, count](bool shown) {
          hidden_ = ReportCenter::toggledHidden(hidden_, column, shown, count);
          // An untick that would leave no column is taken back.
          rows_.at(static_cast<std::size_t>(column))
              ->setChecked(!(std::ranges::find(hidden_, column) != hidden_.end()));
        }}.build();
    // Pushed in column order, so the index in `rows_` is the column number. The toggle handler and
    // row() both look rows up that way.
    rows_.push_back(row);
    layout->addWidget(row);
  }
  setScrollingBody(body);
  // Closes at once with an empty set, without going through the ticks, which are left as they
  // stand.
  showAll_ = addButton("Show all"_tr, [this] {
    hidden_.clear();
    accept();
  });
}

ReportFilterColumnDialog::ReportFilterColumnDialog(const HubColumn& column, const QString& current, QWidget* parent)
    : DialogFrame({.title = "Filter"_tr + u": "_s + column.label, .confirmLabel = "Apply"_tr}, parent) {
  using namespace ui;
  setMinimumWidth(320);
  setMaximumWidth(420);
  TextInput* field = TextField{.label = column.label.toUpper(),
                               .hint = column.isNumeric() ? u"> 500   <= 2000   100-300"_s : QString("Contains…"_tr),
                               .text = current}
                         .build();
  edit_ = field->edit();
  setBody(field);
  // Goes through accept() like "Apply" does, so the caller sees an accepted dialog and takes the
  // empty text as the new filter.
  clear_ = addButton("Clear"_tr, [this] {
    cleared_ = true;
    accept();
  });
  focusOncePlaced(edit_);
}

// The flag wins over the box: "Clear" leaves the typed text in the field, and reading the field
// would bring the old filter back.
QString ReportFilterColumnDialog::text() const {
  return cleared_ ? QString() : edit_->text();
}

// `shown_` is copied from the member, not from the parameter, which has been moved from by then.
// This needs `parties_` to stay declared before `shown_`.
PartyRows::PartyRows(std::vector<const LedgerPerson*> parties) : parties_(std::move(parties)), shown_(parties_) {}

// Starts from the full list each time, so deleting a letter brings people back. The reset tells
// the view that its former row numbers no longer hold.
void PartyRows::search(const QString& text) {
  beginResetModel();
  shown_.clear();
  for (const LedgerPerson* person : parties_) {
    if (ReportCenter::partyMatches(*person, text)) shown_.push_back(person);
  }
  endResetModel();
}

int PartyRows::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(shown_.size());
}

QVariant PartyRows::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const LedgerPerson& person = personAt(index.row());
  if (role == Qt::DisplayRole) return person.name();
  if (role == ui::TableRole::secondLine) {
    QString line = person.isSupplier() ? "Supplier"_tr : "Customer"_tr;
    // The phone is optional and may also be an empty text; both leave the kind alone on the line.
    // A customer with the phone 555 reads "Customer · 555".
    if (person.phone() && !person.phone()->isEmpty()) line += u" · "_s + *person.phone();
    return line;
  }
  return {};
}

// The list reads `rows_` directly, so a search changes what is on show without touching the list.
// The search handler uses `none_`, which is made further down; it has to exist before the first
// change of text.
PartyPickerDialog::PartyPickerDialog(std::vector<const LedgerPerson*> parties, QWidget* parent)
    : DialogFrame({.title = "Choose customer or supplier"_tr}, parent), rows_(std::move(parties)) {
  using namespace ui;
  setFixedWidth(420);
  FieldBox* search = SearchField{
      .hint = "Name or phone"_tr, .onChange = [this](const QString& text) {
        rows_.search(text);
        none_->setVisible(rows_.rowCount() == 0);
      }}.build();
  search_ = qobject_cast<QLineEdit*>(search->input());
  list_ = new TableView({{.title = "Name"_tr, .kind = CellKind::twoLines, .sortable = false}});
  list_->setModel(&rows_);
  list_->onActivate([this](int row) {
    // The row counts within the filtered list, hence personAt() and not the original vector. The
    // key is stored instead of the pointer.
    chosen_ = ReportCenter::partyKey(rows_.personAt(row));
    accept();
  });
  auto* scroll = new QScrollArea;
  scroll->setWidget(list_);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setFixedHeight(300);
  none_ = Text{.text = "Nothing matches"_tr, .colour = colour::slate}.build();
  none_->setAlignment(Qt::AlignCenter);
  none_->setVisible(rows_.rowCount() == 0);
  setBody(Column{search, scroll, none_}.gap(10).build());
  // A tap on a row is the answer and closes the dialog, so there is nothing left to confirm.
  confirmButton()->hide();
  focusOncePlaced(search_);
}

namespace {

/// The sort sheet: a dense entry per column, the sorted one with its arrow.
class SortSheet final : public ui::BottomSheet {
public:
  SortSheet(const std::vector<HubColumn>& columns, std::optional<int> sorted, bool ascending, QWidget* parent)
      : BottomSheet(parent) {
    using namespace ui;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, handleRoom, 20, 16);
    layout->setSpacing(2);
    layout->addWidget(Text{.text = "Sort by"_tr, .size = 16, .weight = Weight::bold}.build());
    for (int column = 0; column < static_cast<int>(columns.size()); ++column) {
      // False for each column when nothing is sorted, because an empty optional equals no number.
      const bool current = sorted == column;
      PushButton* entry = Button{.label = columns[static_cast<std::size_t>(column)].label,
                                 .onPress =
                                     [this, column] {
                                       chosen = column;
                                       accept();
                                     },
                                 .type = ButtonType::text,
                                 .text = QColor(current ? colour::primary : colour::ink),
                                 .height = 36,
                                 .trailingIcon = current ? (ascending ? Icon::arrowUp : Icon::arrowDown) : Icon::none}
                              .build();
      layout->addWidget(entry);
    }
  }
  // Stays -1 until an entry is pressed, the same value askSortColumn gives for a dismissed sheet.
  int chosen = -1;
};

}  // namespace

QCoro::Task<int> askSortColumn(QWidget* over, std::vector<HubColumn> columns, std::optional<int> sorted,
                               bool ascending) {
  // The sheet belongs to `over` and can be destroyed with it during the wait. The guarded pointer
  // then turns null, and the answer is -1 instead of a read from a deleted sheet.
  QPointer<SortSheet> sheet = new SortSheet(columns, sorted, ascending, over);
  sheet->open();
  const int result = co_await ui::untilFinished(QPointer<QDialog>(sheet.data()));
  co_return result == QDialog::Accepted&& sheet ? sheet->chosen : -1;
}

}  // namespace kelvaro
