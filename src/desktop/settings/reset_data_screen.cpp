/*
 * Lets the shop owner choose tables in a grid and clear them on the server and on this computer.
 * `chosen_` holds the selection; the cells and both buttons are only brought in line with it by
 * `follow()`, which must run after every change of `chosen_` or `busy_`. `clearChosen()` passes
 * through two confirmations and then runs the reset, which ends in success, in a refusal, or
 * cleared on the server only. The last leads to a toast whose action calls `finishHere()`, which
 * repeats the local part until it succeeds.
 */
#include "desktop/settings/reset_data_screen.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

#include "core/interaction/user_prompts.h"
#include "core/services/auth_service.h"
#include "core/services/dovra_service.h"
#include "ui/feedback/dialog_frame.h"
#include "ui/kit/alert_card.h"
#include "ui/kit/button.h"
#include "ui/kit/field.h"
#include "ui/kit/layout.h"
#include "ui/kit/pill.h"
#include "ui/theme/icon.h"
#include "ui/theme/theme.h"

namespace kelvaro {

using namespace Qt::StringLiterals;

namespace {

constexpr int cellHeight = 52;
constexpr int cellGap = 10;

/// A table of the grid: the tick, the label and the count, tinted red while chosen.
class ResetCell final : public QAbstractButton {
public:
  ResetCell(const QString& label, QString count) : count_(std::move(count)) {
    setText(label);
    setCheckable(true);
    setAccessibleName(label);
    // A long label is cut short in a narrow cell.
    setToolTip(label);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  }
  QSize sizeHint() const override { return {260, cellHeight}; }
  void setCount(QString count) {
    count_ = std::move(count);
    update();
  }

protected:
  void paintEvent(QPaintEvent* /*event*/) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool chosen = isChecked();
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // Moved in by half a pixel, so that an outline one pixel wide lies wholly inside the widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(QColor(chosen       ? ui::colour::error
                               : hasFocus() ? ui::colour::primary
                                            : ui::colour::inputBorder),
                        chosen || hasFocus() ? 1.5 : 1));
    painter.setBrush(chosen ? ui::colour::withOpacity(ui::colour::error, 0.08) : QColor(ui::colour::surface));
    painter.drawRoundedRect(box, ui::metric::controlRadius, ui::metric::controlRadius);

    const QRectF tick(rtl ? width() - 34 : 14, (height() - 20) / 2.0, 20, 20);
    painter.setOpacity(isEnabled() ? 1 : 0.5);
    painter.setPen(QPen(QColor(chosen ? ui::colour::error : ui::colour::slate), 1.5));
    painter.setBrush(chosen ? QColor(ui::colour::error) : QColor(Qt::transparent));
    painter.drawRoundedRect(tick.adjusted(1, 1, -1, -1), 4, 4);
    if (chosen) ui::paintIcon(painter, tick, ui::Icon::check, QColor(ui::colour::surface), 16);

    // The count is measured first, since the label gets what is left. At a width of 260 and a chip
    // of 40, read left to right, the tick ends at 34 and the chip starts at 210. The label then
    // runs from 44 to 202, 158 wide: 10 clear of the tick and 8 of the chip. Right to left mirrors
    // this.
    const qreal chip = ui::pillWidth(count_) + 4;
    const QRectF countBox(rtl ? 10 : width() - chip - 10, 0, chip, height());
    ui::paintPill(painter, countBox, count_, chosen ? ui::PillTone::danger : ui::PillTone::neutral, rtl);
    painter.setPen(QColor(ui::colour::ink));
    painter.setFont(ui::textFont(13, ui::Weight::medium));
    const QRectF line = rtl ? QRectF(countBox.right() + 8, 0, tick.left() - countBox.right() - 18, height())
                            : QRectF(tick.right() + 10, 0, countBox.left() - tick.right() - 18, height());
    // The sides are already chosen by `rtl`; AlignAbsolute keeps Qt from mirroring them a second
    // time.
    painter.drawText(line, Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute,
                     painter.fontMetrics().elidedText(text(), Qt::ElideRight, int(line.width())));
  }

private:
  QString count_;
};

// A table kept only on the server has no local count, so it gets a dash and is not looked up in
// `counts`.
QString countText(const ResetTableInfo& table, const DataReset::Counts& counts) {
  return table.serverOnly ? u"—"_s : QString::number(counts.at(table.table));
}

/// "Clear the selected data?", answered only once "RESET" is typed.
QCoro::Task<bool> typedConfirmation(QWidget* over) {
  auto* dialog = new ui::DialogFrame({.title = "Clear the selected data?"_tr,
                                      .message = "This cannot be undone. Type RESET to continue."_tr,
                                      .confirmLabel = "Clear data"_tr,
                                      .cancelLabel = "Cancel"_tr,
                                      .destructive = true},
                                     over->window());
  ui::TextInput* field = ui::TextField{.hint = u"RESET"_s}.build();
  QLineEdit* edit = field->edit();
  // Listens to `textEdited`, which `setText` does not emit, so the handler does not call itself.
  // `setText` also moves the cursor to the end, hence the position is put back: an "s" typed in
  // the middle of a word leaves the cursor right after it.
  QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& typed) {
    const int at = edit->cursorPosition();
    edit->setText(typed.toUpper());
    edit->setCursorPosition(at);
  });
  const auto follow = [dialog, edit] {
    dialog->confirmButton()->setEnabled(edit->text().trimmed().toUpper() == u"RESET");
  };
  QObject::connect(edit, &QLineEdit::textChanged, dialog, follow);
  // Run once at the start, so the confirm button is disabled before anything has been typed.
  follow();
  dialog->setBody(field);
  ui::focusOncePlaced(edit);
  co_return co_await ui::openAndWait(dialog);
}

}  // namespace

ResetDataScreen::ResetDataScreen(UserPrompts& prompts)
    : ResetDataScreen(Services::find<DovraService>(), Services::find<AuthService>().shopId().value(),
                      Services::find<AuthService>().isOwner(), prompts) {}

ResetDataScreen::ResetDataScreen(DovraService& dovra, QString shopId, bool owner, UserPrompts& prompts)
    : dovra_(dovra), shopId_(std::move(shopId)), prompts_(prompts), owner_(owner) {
  counts_ = DataReset::counts(dovra_, shopId_);

  QWidget* warning = ui::AlertCard{
      {.colour = QColor(ui::colour::error),
       .icon = ui::Icon::warning,
       .title = owner_ ? QString("This cannot be undone"_tr) : QString(),
       .message = owner_ ? QString("What you choose is cleared on this computer and on the shop's server. The shop, "
                                   "its staff, roles and PINs stay."_tr)
                         : QString("Only the shop owner can clear the data."_tr),
       .closable =
           false}}.build();

  all_ = ui::Button{.label = "Select all"_tr, .onPress = [this] { toggleAll(); }, .type = ui::ButtonType::text}.build();
  all_->setEnabled(owner_);

  auto* grid = new QWidget;
  auto* flow = new ui::FlowLayout(grid);
  flow->setGap(cellGap);
  flow->setColumns([](int width) { return width >= 900 ? 3 : width >= 560 ? 2 : 1; });
  for (const ResetTableInfo& table : DataReset::tables()) {
    auto* cell = new ResetCell(table.label, countText(table, counts_));
    cell->setEnabled(owner_);
    // Connected to `clicked`, which `setChecked` does not emit, so `follow()` can set the cells
    // without toggling `chosen_` again.
    QObject::connect(cell, &QAbstractButton::clicked, this, [this, which = table.table] { toggle(which); });
    // Cells are added in the order of `DataReset::tables()` but read by the number of their
    // `ResetTable`, so that list must keep the order of the enum.
    cells_.push_back(cell);
    flow->addWidget(cell);
  }

  clear_ = ui::Button{.label = "Clear selected data"_tr,
                      .icon = ui::Icon::trash,
                      .onPress = [this] { clearChosen(); },
                      .background = QColor(ui::colour::error)}
               .build();

  ui::Column{warning, ui::Row{ui::Stretch{}, all_}, grid, ui::Row{clear_, ui::Stretch{}}}.gap(14).attachTo(this);
  follow();
}

QWidget* ResetDataScreen::cellOf(ResetTable table) const {
  return cells_[size_t(table)];
}

void ResetDataScreen::toggle(ResetTable table) {
  if (!owner_ || busy_) return;
  const auto found = std::ranges::find(chosen_, table);
  if (found == chosen_.end()) {
    chosen_.push_back(table);
  } else {
    chosen_.erase(found);
  }
  follow();
}

void ResetDataScreen::toggleAll() {
  if (!owner_ || busy_) return;
  // `chosen_` never holds a table twice, so its size alone tells whether all are chosen. A partial
  // selection is completed, and only a full one is emptied.
  if (chosen_.size() == DataReset::tableCount) {
    chosen_.clear();
  } else {
    for (const ResetTableInfo& table : DataReset::tables()) {
      if (std::ranges::find(chosen_, table.table) == chosen_.end()) chosen_.push_back(table.table);
    }
  }
  follow();
}

void ResetDataScreen::follow() {
  for (const ResetTableInfo& table : DataReset::tables()) {
    auto* cell = static_cast<ResetCell*>(cells_[size_t(table.table)]);
    const bool chosen = std::ranges::find(chosen_, table.table) != chosen_.end();
    if (cell->isChecked() != chosen) cell->setChecked(chosen);
  }
  all_->setText(chosen_.size() == DataReset::tableCount ? "Clear selection"_tr : "Select all"_tr);
  all_->updateGeometry();
  clear_->setEnabled(owner_ && !chosen_.empty());
  clear_->setLoading(busy_);
}

void ResetDataScreen::recount() {
  counts_ = DataReset::counts(dovra_, shopId_);
  for (const ResetTableInfo& table : DataReset::tables()) {
    static_cast<ResetCell*>(cells_[size_t(table.table)])->setCount(countText(table, counts_));
  }
}

// A coroutine that may outlive the screen: `self` is checked after each wait before a member is
// touched. The owner's approval comes first and the typed word second, and declining either leaves
// the selection as it was.
QCoro::Task<> ResetDataScreen::clearChosen() {
  if (chosen_.empty() || busy_ || !owner_) co_return;
  const QPointer<ResetDataScreen> self(this);
  UserPrompts* prompts = &prompts_;
  if (!co_await prompts->askOwnerApproval("Clear shop data."_tr) || !self) co_return;
  if (!co_await typedConfirmation(this) || !self) co_return;

  // Set only once both confirmations are given. From here the selection cannot be changed, so
  // `chosen_` after the wait is still what the reset was run with.
  busy_ = true;
  follow();
  // Empty means success; otherwise it holds the reason, in a form that is translated when it is
  // shown.
  std::optional<QString> refused;
  bool clearedOnServerOnly = false;
  try {
    refused = co_await DataReset::run(&dovra_, shopId_, chosen_);
  } catch (const DataReset::ClearedOnServerOnly&) {
    clearedOnServerOnly = true;
  } catch (const std::exception&) {
    refused = u"Something went wrong. Please try again."_s;
  }
  // Checked before `busy_` is written, since the screen may have been closed while the server was
  // working.
  if (!self) co_return;
  busy_ = false;
  if (clearedOnServerOnly) {
    follow();
    offerToFinish(chosen_);
  } else if (!refused) {
    cleared();
  } else {
    follow();
    prompts->error("Nothing was cleared"_tr, AppTrans::translate(*refused));
  }
}

void ResetDataScreen::cleared() {
  chosen_.clear();
  recount();
  follow();
  prompts_.success("Data cleared"_tr, "The selected data was removed."_tr);
}

// The tables are passed along by value because the toast has no time limit, and the user may
// change the selection before taking the offer. The toast can also outlast the screen, in which
// case its action does nothing.
void ResetDataScreen::offerToFinish(std::vector<ResetTable> tables) {
  const QPointer<ResetDataScreen> self(this);
  prompts_.show(
      {.kind = ToastKind::error,
       .title = "Cleared on the server only"_tr,
       .message = "The server has cleared the selected data, but this computer could not clear its own copy."_tr,
       // The offer stays until it is taken or closed.
       .duration = std::chrono::milliseconds(0),
       .action = ToastAction{.label = "Finish clearing here"_tr, .handler = [self, tables] {
                               if (self) self->finishHere(tables);
                             }}});
}

// Clears only this computer's copy, for tables that the server has already cleared, so no
// confirmation is asked again.
QCoro::Task<> ResetDataScreen::finishHere(std::vector<ResetTable> tables) {
  if (busy_ || !owner_) co_return;
  const QPointer<ResetDataScreen> self(this);
  busy_ = true;
  follow();
  bool failed = false;
  try {
    co_await DataReset::clearHereAside(&dovra_, shopId_, tables);
  } catch (const std::exception&) {
    failed = true;
  }
  if (!self) co_return;
  busy_ = false;
  if (failed) {
    follow();
    // Another failure makes the same offer with the same tables, so the local copy can be tried
    // again as often as needed.
    offerToFinish(std::move(tables));
  } else {
    cleared();
  }
}

}  // namespace kelvaro
