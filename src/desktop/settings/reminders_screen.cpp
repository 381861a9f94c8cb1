/*
 * Shows the reminders as cards and edits one reminder in a bottom sheet. `settings_` is the only
 * source of what is shown: handlers never alter a card but pass a change to `store()`, and the
 * cards are then built anew from the settings. Both the changed signal and a failed write end in
 * `queueRebuild()`, which puts the work off to the next turn of the event loop. `edit()` is a
 * coroutine that waits for `askReminder()` to give a finished map and then stores it like any
 * other change.
 */
#include "desktop/settings/reminders_screen.h"

#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include "core/interaction/failed_writes.h"
#include "core/interaction/user_prompts.h"
#include "core/services/dovra_service.h"
#include "l10n/app_trans.h"
#include "platform/clock.h"
#include "ui/feedback/bottom_sheet.h"
#include "ui/feedback/dialog_frame.h"
#include "ui/kit/button.h"
#include "ui/kit/card.h"
#include "ui/kit/chip.h"
#include "ui/kit/controls.h"
#include "ui/kit/date_field.h"
#include "ui/kit/empty_state.h"
#include "ui/kit/field.h"
#include "ui/kit/header.h"
#include "ui/kit/layout.h"
#include "ui/kit/pill.h"
#include "ui/kit/text.h"
#include "ui/kit/time_field.h"
#include "ui/theme/theme.h"

namespace kelvaro {

using namespace Qt::StringLiterals;

namespace {

// The order is that of the labels given to the sheet's segmented choice, whose index is looked up
// here in both directions. Reordering one list without the other would store the wrong frequency.
const QStringList frequencies{u"daily"_s, u"weekly"_s, u"monthly"_s, u"once"_s};
// Every month has a day 28, so a monthly reminder never names a day that some month lacks.
constexpr int lastMonthDay = 28;
// Days from today to the last date on offer: with today 1 January 2025 that is 31 December 2029.
constexpr qint64 onceWithinDays = 1825;

QString frequencyLabel(const QString& frequency) {
  if (frequency == u"daily") return "freqDaily"_tr;
  if (frequency == u"weekly") return "freqWeekly"_tr;
  if (frequency == u"monthly") return "freqMonthly"_tr;
  if (frequency == u"once") return "freqOnce"_tr;
  // A frequency outside the four known ones is shown as it was stored, so its card still appears.
  return frequency;
}

/// A member as the cards and the sheet read it: what is missing or of another kind reads as `fallback`.
qint64 numberIn(const Json& reminder, std::string_view key, qint64 fallback) {
  try {
    // `value_or` covers a missing number and the catch a throw, so one malformed member cannot
    // keep the whole page from being built.
    return json::number(reminder, key, fallback).value_or(fallback);
  } catch (const std::exception&) {
    return fallback;
  }
}

// Counts as on unless a readable "enabled" says otherwise.
bool isOn(const Json& reminder) {
  try {
    return json::boolean(reminder, "enabled", true);
  } catch (const std::exception&) {
    return true;
  }
}

/// The "once" date as the sheet shows it: day/month/year without leading zeros, "15/1/2027".
QString onceDateText(QDate date) {
  return u"%1/%2/%3"_s.arg(date.day()).arg(date.month()).arg(date.year());
}

/// The sheet's fields, scrolling once they are taller than the room the sheet has: asks for the whole height of
/// its content, where a plain scroll area asks for a few lines.
class SheetScroll final : public QScrollArea {
public:
  explicit SheetScroll(QWidget* content) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // On the sheet's white: a see-through content would leave the scrolled area unpainted.
    content->setAttribute(Qt::WA_TranslucentBackground, false);
    content->setAttribute(Qt::WA_NoSystemBackground, false);
    // Only the Window colour is changed in a copy of the palette, so text and controls keep
    // theirs. The viewport gets the same palette because it shows wherever the content does not
    // reach.
    QPalette white = content->palette();
    white.setColor(QPalette::Window, QColor(ui::colour::surface));
    content->setPalette(white);
    viewport()->setPalette(white);
    setWidget(content);
  }
  QSize sizeHint() const override {
    QSize hint = widget()->sizeHint();
    // Wrapped labels, as the Urdu ones are, take their height from the width they are given.
    if (widget()->hasHeightForWidth()) {
      // The viewport may have no width before the first layout; the content's own preferred width
      // stands in then.
      const int width = viewport()->width() > 0 ? viewport()->width() : hint.width();
      // The larger height wins: a hint of 600 with labels that wrap to 640 asks for 640.
      hint.setHeight(std::max(hint.height(), widget()->heightForWidth(width)));
    }
    // Room for the scroll bar is added to the width, so that its appearing does not squeeze the
    // fields. A content of 400 with a bar of 12 asks for 412.
    return hint + QSize(verticalScrollBar()->sizeHint().width(), 0);
  }
  // A minimum height of 0 lets the sheet's layout make this area shorter than its content, which
  // is when it scrolls. The width keeps its minimum, as there is no horizontal scroll bar.
  QSize minimumSizeHint() const override { return {widget()->minimumSizeHint().width(), 0}; }
};

QLabel* sectionTitle(const QString& text) {
  return ui::Text{.text = text, .size = 15, .weight = ui::Weight::bold}.build();
}

}  // namespace

// `content_` stays for the life of the page and only its parts are replaced, so the header is not
// touched by a rebuild.
RemindersScreen::RemindersScreen(UserPrompts& prompts)
    : prompts_(prompts),
      settings_(Settings(Services::find<DovraService>().box(boxes::settings))),
      content_(new ui::PartHolder) {
  content_->setSpacing(ui::metric::rowGap);
  ui::Page{ui::Header{"reminders"_tr, "manageNotifications"_tr, ui::Icon::notifications}, content_}.attachTo(this);
  changed_ = settings_.changed().connect([this] { queueRebuild(); });
  rebuild();
}

// Requests made before the timer fires are merged: the first sets the flag and starts the timer,
// the second finds the flag set and returns, so three changes in a row give one rebuild.
void RemindersScreen::queueRebuild() {
  // Not from inside the handler of a switch that the rebuild replaces.
  if (std::exchange(rebuildQueued_, true)) return;
  // With `this` as its context the timer call is dropped if the page is destroyed first.
  QTimer::singleShot(0, this, [this] {
    // Reset before the rebuild, so that a change raised during it can queue another one.
    rebuildQueued_ = false;
    rebuild();
  });
}

// `change` runs before this returns, which is why callers may capture their locals by reference.
// After a success nothing is queued here, since the settings' changed signal does it. After a
// failure the flipped switch would otherwise keep showing a value that was not stored.
void RemindersScreen::store(const std::function<void()>& change) {
  if (!tellingFailure(prompts_, change)) queueRebuild();
}

void RemindersScreen::rebuild() {
  content_->clearParts();
  content_->addPart(sectionTitle("expenseReminder"_tr));
  content_->addPart(expenseCard());
  content_->addPart(ui::Row{sectionTitle("customReminders"_tr), ui::Stretch{},
                            ui::Button{.label = "add"_tr,
                                       .icon = ui::Icon::add,
                                       .onPress = [this] { edit(std::nullopt); },
                                       .type = ui::ButtonType::outlined}}
                        .build());
  const std::vector<Json>& reminders = settings_.customReminders();
  if (reminders.empty()) {
    content_->addPart(ui::Card{ui::EmptyState{.icon = ui::Icon::notifications, .title = "noReminders"_tr}, 20}.build());
  }
  // The position in the stored list is a card's only identity, and its switch and buttons hold on
  // to it. Deleting the first of three moves the others from 1 and 2 to 0 and 1, so the cards must
  // be built again after a change to the list.
  for (size_t i = 0; i < reminders.size(); ++i) content_->addPart(reminderCard(i, reminders[i]));
}

QWidget* RemindersScreen::expenseCard() {
  const bool on = settings_.expenseReminderEnabled();
  auto* toggle = new ui::Switch("dailyExpenseReminder"_tr, on,
                                [this](bool enabled) { store([&] { settings_.toggleExpenseReminder(enabled); }); });
  auto* column = new QVBoxLayout;
  column->setSpacing(12);
  column->addWidget(ui::Row{
      ui::iconLabel(ui::Icon::notifications, 22, on ? ui::colour::primary : ui::colour::hint),
      ui::Column{ui::Text{.text = "dailyExpenseReminder"_tr, .weight = ui::Weight::semiBold, .oneLine = true}.build(),
                 ui::Text{.text = "remindedToLog"_tr, .size = 12.5, .colour = ui::colour::slate}.build()}
          .gap(2),
      ui::Stretch{}, toggle}
                        .stretch(1, 1)
                        .build());
  // The time field exists only while the reminder is on. Flipping the switch adds or removes it
  // through the rebuild that follows.
  if (on) {
    column->addWidget(ui::TimeField{
        .label = "reminderTime"_tr,
        .hour = settings_.expenseReminderHour(),
        .minute = settings_.expenseReminderMinute(),
        .onChange = [this](int hour, int minute) {
          store([&] { settings_.setExpenseReminderTime(hour, minute); });
        }}.build());
  }
  return ui::Card{column, 16}.build();
}

// Reads the map leniently: without its members the card shows the word for a reminder as title, a
// daily frequency and the time for 9:00.
QWidget* RemindersScreen::reminderCard(size_t index, const Json& reminder) {
  const bool on = isOn(reminder);
  const QString title = json::textOrAbsent(reminder, "title").value_or("Reminder"_tr);
  const QString frequency = json::textOrAbsent(reminder, "frequency").value_or(u"daily"_s);
  const QString time =
      ReminderSettings::timeText(int(numberIn(reminder, "hour", 9)), int(numberIn(reminder, "minute", 0)));
  auto* toggle = new ui::Switch(
      title, on, [this, index](bool enabled) { store([&] { settings_.toggleCustomReminder(index, enabled); }); });
  QLabel* name = ui::Text{.text = title, .weight = ui::Weight::semiBold, .oneLine = true}.build();
  // The title is typed by the user. A label left to detect the format itself would render markup
  // such as <b> instead of showing it.
  name->setTextFormat(Qt::PlainText);
  ui::CardFrame* card =
      ui::Card{
          ui::Row{ui::iconLabel(ui::Icon::notifications, 22, on ? ui::colour::primary : ui::colour::hint),
                  ui::Column{name, ui::Row{ui::StatusPill{.text = frequencyLabel(frequency),
                                                          .tone = on ? ui::PillTone::info : ui::PillTone::neutral},
                                           ui::Text{.text = time, .size = 12.5, .colour = ui::colour::slate}.build(),
                                           ui::Stretch{}}
                                       .gap(8)}
                      .gap(4),
                  ui::Button{.label = "edit"_tr,
                             .icon = ui::Icon::edit,
                             .onPress = [this, index] { edit(index); },
                             .type = ui::ButtonType::text},
                  ui::Button{.label = "delete"_tr,
                             .icon = ui::Icon::trash,
                             .onPress = [this, index] { store([&] { settings_.deleteCustomReminder(index); }); },
                             .type = ui::ButtonType::text,
                             .text = QColor(ui::colour::error)},
                  toggle}
              .stretch(1, 1),
          14}
          .build();
  card->setTint(on ? QColor(ui::colour::surface) : QColor(ui::colour::background));
  return card;
}

QCoro::Task<> RemindersScreen::edit(std::optional<size_t> index) {
  // The page can be closed while the sheet is open, and the coroutine would then resume with a
  // dangling `this`. The pointer turns null in that case.
  const QPointer<RemindersScreen> self(this);
  const std::vector<Json>& reminders = settings_.customReminders();
  // The list may have become shorter since the card that holds this index was built.
  if (index && *index >= reminders.size()) co_return;
  // A copy, because the reference into the settings' list need not stay valid across the wait.
  const Json start = index ? reminders[*index] : Json::object();
  const std::optional<Json> given = co_await askReminder(this, &prompts_, start, !index);
  // Nothing of the page may be used before `self` has been checked. An empty `given` means that
  // the sheet was closed without submitting, and nothing is stored.
  if (!self || !given) co_return;
  store([&] {
    if (index) {
      settings_.updateCustomReminder(*index, *given);
    } else {
      settings_.addCustomReminder(*given);
    }
  });
}

QCoro::Task<std::optional<Json>> RemindersScreen::askReminder(QWidget* over, UserPrompts* prompts, Json start,
                                                              bool isNew) {
  // What the sheet's handlers share. The defaults are those of a new reminder, and `result` stays
  // empty until a valid submit. It is held by a shared pointer because the handlers belong to
  // widgets whose lifetime differs from that of the coroutine.
  struct State {
    QString frequency = u"daily"_s;
    int hour = 9;
    int minute = 0;
    int weekday = 1;
    int monthDay = 1;
    std::optional<QDate> date;
    std::optional<Json> result;
  };
  auto state = std::make_shared<State>();
  // An unknown frequency leaves "daily" in place, so the lookup of its index for the segmented
  // choice always finds one.
  if (const auto frequency = json::textOrAbsent(start, "frequency"); frequency && frequencies.contains(*frequency)) {
    state->frequency = *frequency;
  }
  // The stored numbers are forced into the ranges that the fields work with: an hour of 30 becomes
  // 23, a weekday of 0 becomes 1 and a month day of 31 becomes 28.
  state->hour = int(std::clamp<qint64>(numberIn(start, "hour", 9), 0, 23));
  state->minute = int(std::clamp<qint64>(numberIn(start, "minute", 0), 0, 59));
  state->weekday = int(std::clamp<qint64>(numberIn(start, "weekday", 1), 1, 7));
  state->monthDay = int(std::clamp<qint64>(numberIn(start, "monthDay", 1), 1, lastMonthDay));
  if (const auto stored = json::textOrAbsent(start, "specificDate")) {
    const QDateTime parsed = QDateTime::fromString(*stored, Qt::ISODateWithMs);
    // Text that is not an ISO date leaves the date empty, and a "once" reminder then needs a new
    // choice before it can be submitted.
    if (parsed.isValid()) state->date = parsed.date();
  }

  auto* sheet = new ui::BottomSheet(over->window());
  ui::TextInput* title =
      ui::TextField{
          .label = "title"_tr, .hint = "titleHint"_tr, .text = json::textOrAbsent(start, "title").value_or(QString())}
          .build();
  ui::TextInput* message = ui::TextField{.label = "message"_tr,
                                         .hint = "messageHint"_tr,
                                         .text = json::textOrAbsent(start, "body").value_or(QString())}
                               .build();
  auto* details = new ui::PartHolder;
  details->setSpacing(ui::metric::rowGap);
  const QDate today = Clock::today().date();
  std::function<void()> showDetails;
  // Replaces the fields that depend on the frequency; "daily" has none. The function captures
  // itself by reference so that a chip can call it again. That reference names a local of the
  // coroutine, which lasts until its co_return.
  showDetails = [state, details, today, sheet, &showDetails] {
    details->clearParts();
    if (state->frequency == u"weekly") {
      static const std::array<AppTrans, 7> letters{"dayLetterMon"_tr, "dayLetterTue"_tr, "dayLetterWed"_tr,
                                                   "dayLetterThu"_tr, "dayLetterFri"_tr, "dayLetterSat"_tr,
                                                   "dayLetterSun"_tr};
      // Both lists run from Monday to Sunday and the stored weekday counts from 1, so weekday 3
      // reads entry 2, Wednesday.
      static const std::array<AppTrans, 7> names{"Mon"_tr, "Tue"_tr, "Wed"_tr, "Thu"_tr, "Fri"_tr, "Sat"_tr, "Sun"_tr};
      auto* days = new QWidget;
      auto* flow = new ui::FlowLayout(days);
      flow->setGap(6);
      for (int day = 1; day <= 7; ++day) {
        ui::ChipView* chip = ui::Chip{
            .label = letters[size_t(day - 1)], .selected = state->weekday == day, .onTap = [state, day, &showDetails] {
              state->weekday = day;
              // A chip is told whether it is selected when it is built, so moving the selection
              // means building the row again. The stepper below shows its own value and needs no
              // such call.
              showDetails();
            }}.build();
        chip->setToolTip(names[size_t(day - 1)]);
        chip->setAccessibleName(names[size_t(day - 1)]);
        flow->addWidget(chip);
      }
      details->addPart(ui::Column{ui::fieldLabel("dayOfWeek"_tr), days}.gap(8).build());
    } else if (state->frequency == u"monthly") {
      details->addPart(ui::Column{ui::fieldLabel("dayOfMonth"_tr),
                                  ui::Row{new ui::Stepper(state->monthDay, 1, lastMonthDay,
                                                          [state](qint64 day) { state->monthDay = int(day); }),
                                          ui::Stretch{}}}
                           .gap(8)
                           .build());
    } else if (state->frequency == u"once") {
      // The date handler needs the input that is still being built, so it gets a holder that is
      // filled just afterwards. The pointer inside turns null once another frequency has removed
      // the input.
      auto shown = std::make_shared<QPointer<ui::DateInput>>();
      ui::DateInput* once = ui::DateField{.label = "selectDate"_tr,
                                          .date = state->date,
                                          .onChange =
                                              [state, shown](QDate day) {
                                                state->date = day;
                                                if (*shown) (*shown)->edit()->setText(onceDateText(day));
                                              },
                                          .bounds = {.first = today, .last = today.addDays(onceWithinDays)}}
                                .build();
      *shown = once;
      if (state->date) once->edit()->setText(onceDateText(*state->date));
      details->addPart(once);
    }
    // The sheet grows with its fields, up to the room its window gives it.
    QTimer::singleShot(0, sheet, [sheet] {
      if (!sheet->isVisible()) return;
      // The fields' new height reaches the sheet's layout through their scroll area's size hint.
      if (auto* fields = sheet->findChild<QScrollArea*>()) fields->updateGeometry();
      // The order counts: the changed hint first, then the layout worked out from it, and only
      // then the sheet's place.
      if (QLayout* layout = sheet->layout()) layout->activate();
      sheet->setGeometry(sheet->placement());
    });
  };
  auto* choice = new ui::SegmentedChoice({"freqDaily"_tr, "freqWeekly"_tr, "freqMonthly"_tr, "freqOnce"_tr},
                                         int(frequencies.indexOf(state->frequency)), [state, &showDetails](int index) {
                                           state->frequency = frequencies.value(index);
                                           showDetails();
                                         });
  // Run once by hand, so that the sheet opens with the fields of the frequency it starts with.
  showDetails();
  ui::TimeInput* time = ui::TimeField{
      .label = "time"_tr, .hour = state->hour, .minute = state->minute, .onChange = [state](int hour, int minute) {
        state->hour = hour;
        state->minute = minute;
      }}.build();
  const QPointer<ui::BottomSheet> open(sheet);
  ui::PushButton* submit =
      ui::Button{.label = isNew ? QString("addReminder"_tr) : QString("saveChanges"_tr),
                 .onPress =
                     [state, open, title, message, &prompts] {
                       // Each failed check tells one error and returns with the sheet still open
                       // and `result` empty, so the user can go on with what was entered.
                       const QString name = title->edit()->text().trimmed();
                       if (name.isEmpty()) {
                         prompts->error("missingTitle"_tr, "enterReminderTitle"_tr);
                         return;
                       }
                       if (state->frequency == u"once" && !state->date) {
                         prompts->error("missingDate"_tr, "selectDateMsg"_tr);
                         return;
                       }
                       const QString body = message->edit()->text().trimmed();
                       // Built from nothing: the map holds the members set below and none of the
                       // others that `start` may have had.
                       Json reminder = Json::object();
                       reminder["title"] = name.toStdString();
                       reminder["body"] = (body.isEmpty() ? u"You have a scheduled reminder"_s : body).toStdString();
                       reminder["hour"] = state->hour;
                       reminder["minute"] = state->minute;
                       reminder["frequency"] = state->frequency.toStdString();
                       // Weekday and month day are written whatever the frequency is, so a
                       // reminder changed from weekly to monthly and later back still has its
                       // weekday.
                       reminder["weekday"] = state->weekday;
                       reminder["monthDay"] = state->monthDay;
                       // Midnight of the chosen day in the form that is parsed above: 15 January
                       // 2027 gives "2027-01-15T00:00:00.000". Without a date the member is null.
                       reminder["specificDate"] =
                           state->date
                               ? Json(QDateTime(*state->date, QTime(0, 0)).toString(Qt::ISODateWithMs).toStdString())
                               : Json();
                       reminder["enabled"] = true;
                       // Must be set before `accept()`, because finishing the sheet lets the
                       // coroutine go on and return `result`.
                       state->result = std::move(reminder);
                       if (open) open->accept();
                     },
                 .fullWidth = true}
          .build();
  // The heading stands below the drag handle and the button under the fields, both in sight however far the
  // fields scroll.
  QWidget* heading = ui::Column{ui::Text{.text = isNew ? QString("newReminder"_tr) : QString("editReminder"_tr),
                                         .size = 17,
                                         .weight = ui::Weight::bold}
                                    .build()}
                         .margins({ui::metric::pagePadding, ui::BottomSheet::handleRoom, ui::metric::pagePadding, 0})
                         .build();
  auto* fields = new SheetScroll(
      ui::Column{title, message, ui::Column{ui::fieldLabel("frequency"_tr), choice}.gap(8), details, time}
          .gap(14)
          .margins({ui::metric::pagePadding, 4, ui::metric::pagePadding, 4})
          .build());
  QWidget* foot = ui::Column{submit}
                      .margins({ui::metric::pagePadding, 0, ui::metric::pagePadding, ui::metric::pagePadding})
                      .build();
  auto* layout = new QVBoxLayout(sheet);
  layout->setContentsMargins({});
  layout->setSpacing(10);
  layout->addWidget(heading);
  // The only row with a stretch, so spare height goes to the fields and not to the heading or the
  // button.
  layout->addWidget(fields, 1);
  layout->addWidget(foot);
  ui::focusOncePlaced(title->edit());
  sheet->open();
  // Suspends until the sheet is submitted or dismissed. After a dismissal `result` was never set,
  // which is the empty answer that `edit()` looks for.
  co_await ui::untilFinished(sheet);
  co_return state->result;
}

}  // namespace kelvaro
