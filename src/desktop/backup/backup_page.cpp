/*
 * Shows the state of backup, sync and safety copies, and starts backups and restores. The page
 * never patches a widget in place: rebuild() throws the content away and makes it anew from what
 * the services report at that moment. Changes signalled by the backup service, the controller or
 * the sync service queue one rebuild for the next turn of the event loop, while actions on safety
 * copies, which have no signal here, call rebuild() themselves. Questions to the user are
 * coroutines that check the page still exists before they go on.
 */
#include "desktop/backup/backup_page.h"

#include <QDialog>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

#include "core/format/date_formatter.h"
#include "core/interaction/failed_writes.h"
#include "core/services/dovra_service.h"
#include "core/sync/sync_service.h"
#include "desktop/app/app_prompts.h"
#include "l10n/app_trans.h"
#include "ui/feedback/dialog_frame.h"
#include "ui/kit/alert_card.h"
#include "ui/kit/button.h"
#include "ui/kit/card.h"
#include "ui/kit/controls.h"
#include "ui/kit/gradient_header.h"
#include "ui/kit/hero_close_button.h"
#include "ui/kit/layout.h"
#include "ui/kit/shell_scope.h"
#include "ui/theme/icon.h"
#include "ui/theme/theme.h"

namespace kelvaro {

using namespace Qt::StringLiterals;

namespace {

// Plain text format shows each value as typed, without reading markup in it. One palette role is
// changed on a copy, which leaves the label's other colours alone.
QLabel* text(const QString& value, qreal size, ui::Weight weight, QRgb colour) {
  auto* line = new QLabel(value);
  line->setTextFormat(Qt::PlainText);
  line->setWordWrap(true);
  line->setFont(ui::textFont(size, weight));
  QPalette palette = line->palette();
  palette.setColor(QPalette::WindowText, QColor(colour));
  line->setPalette(palette);
  return line;
}

QLabel* sectionHeader(const QString& title) {
  auto* header = text(title, 12.5, ui::Weight::bold, ui::colour::primary);
  // Starts from the font text() has just set and adds only the spacing between letters, so size
  // and weight have one source.
  QFont font = header->font();
  font.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
  header->setFont(font);
  header->setContentsMargins(4, 8, 0, 0);
  return header;
}

// The snapshot's time as the list shows it: the date as the program writes dates, and the 24-hour time.
QString whenText(const DateTime& moment) {
  // The moment is stored as milliseconds since the epoch and turned into this computer's local
  // time, so the same copy reads differently in another time zone.
  const QDateTime local = QDateTime::fromMSecsSinceEpoch(moment.millisecondsSinceEpoch());
  return DateFormatter::toDisplay(moment) + u' ' + local.toString(u"HH:mm"_s);
}

// A row of a settings card: a tinted icon tile, the title over a grey subtitle, and a chevron; pressable only
// with an action.
class SettingsRow final : public QAbstractButton {
public:
  // The title is kept as the button's own text and the subtitle in a field, since a button has
  // room for one text. An empty `action` disables the row, and with it the clicks, and gives it
  // the plain arrow cursor.
  SettingsRow(ui::Icon icon, const QString& title, const QString& subtitle, std::function<void()> action)
      : icon_(icon), subtitle_(subtitle) {
    setText(title);
    setAccessibleName(title);
    setEnabled(static_cast<bool>(action));
    setCursor(action ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    if (action) connect(this, &QAbstractButton::clicked, this, std::move(action));
  }
  QSize sizeHint() const override { return {400, 64}; }

protected:
  void paintEvent(QPaintEvent* /*event*/) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // A 40-pixel tile centred 36 pixels from the leading edge. In a row 400 wide it covers 16 to
    // 56 from left to right, and 344 to 384 in a right-to-left layout.
    QRectF tile(0, 0, 40, 40);
    tile.moveCenter({rtl ? width() - 36.0 : 36.0, height() / 2.0});
    QPainterPath box;
    box.addRoundedRect(tile, ui::metric::tileRadius - 2, ui::metric::tileRadius - 2);
    painter.fillPath(box, QColor(ui::colour::lightBlue));
    ui::paintIcon(painter, tile, icon_, QColor(ui::colour::primary), 20);
    // The room between tile and chevron, with 12 pixels beside the tile and 40 at the far end. At
    // a width of 400 this is 68 to 360 one way and 40 to 332 the other, so both directions get 292
    // pixels.
    const QRectF lines = rtl ? QRectF(40, 8, tile.left() - 52, height() - 16)
                             : QRectF(tile.right() + 12, 8, width() - tile.right() - 52, height() - 16);
    // AlignAbsolute stops Qt from mirroring left and right by itself; the side has already been
    // chosen from the layout direction, and a second swap would undo it.
    const auto align = (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute | Qt::AlignVCenter;
    painter.setPen(QColor(isEnabled() ? ui::colour::ink : ui::colour::hint));
    painter.setFont(ui::textFont(14.5, ui::Weight::semiBold));
    painter.drawText(lines.adjusted(0, 0, 0, -lines.height() / 2), align, text());
    painter.setPen(QColor(ui::colour::slate));
    painter.setFont(ui::textFont(12.5));
    // A long subtitle is cut with an ellipsis to the width of its area, so it cannot run under the
    // chevron.
    painter.drawText(lines.adjusted(0, lines.height() / 2, 0, 0), align,
                     painter.fontMetrics().elidedText(subtitle_, Qt::ElideRight, int(lines.width())));
    const QRectF chevron(rtl ? 12 : width() - 32, 0, 20, height());
    ui::paintIcon(painter, chevron, rtl ? ui::Icon::chevronLeft : ui::Icon::chevronRight, QColor(ui::colour::hint), 20);
  }

private:
  ui::Icon icon_;
  QString subtitle_;
};

// Without a default case, a compiler that checks enum switches can point out a frequency added
// later. The empty text at the end answers a value outside the enum.
QString frequencyLabel(BackupFrequency frequency) {
  switch (frequency) {
    case BackupFrequency::manual:
      return "backupFreqManual"_tr;
    case BackupFrequency::daily:
      return "backupFreqDaily"_tr;
    case BackupFrequency::weekly:
      return "backupFreqWeekly"_tr;
    case BackupFrequency::monthly:
      return "backupFreqMonthly"_tr;
  }
  return {};
}

}  // namespace

// Kilobytes are rounded up, so a small file never reads as 0 KB: 1 byte gives 1 KB and 1,025 bytes
// give 2 KB, while 0 stays 0. From 1,048,576 bytes on it shows megabytes with one decimal, so
// 1,572,864 gives 1.5 MB.
QString BackupPage::sizeText(qint64 bytes) {
  constexpr qint64 megabyte = 1'048'576;
  if (bytes < megabyte) return QString::number((bytes + 1023) / 1024) + u" KB"_s;
  return QString::number(double(bytes) / double(megabyte), 'f', 1) + u" MB"_s;
}

// Goes by the start of the reason, so a suffix after it does not matter. A reason with neither
// prefix, an empty one included, is labelled as a copy made before an update.
QString BackupPage::kindText(const QString& reason) {
  if (reason.startsWith(u"manual")) return "snapshotManual"_tr;
  if (reason.startsWith(u"before_restore")) return "snapshotBeforeRestore"_tr;
  return "snapshotBeforeUpdate"_tr;
}

// Sets up the scrolling frame once; only what is in `content_` changes later. The first rebuild()
// comes last, when the layout it fills and the connections are in place.
BackupPage::BackupPage(QWidget* parent) : QWidget(parent), controller_(appPrompts()), content_(new QVBoxLayout) {
  auto* holder = new QWidget;
  holder->setLayout(content_);
  content_->setContentsMargins(0, ui::metric::pagePadding, 0, ui::metric::pagePadding);
  content_->setSpacing(ui::metric::rowGap);
  auto* scroll = new QScrollArea;
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setWidget(holder);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(scroll);

  // One action can change several values in a row, such as busy and the last backup's time. The
  // flag lets the first of them queue a rebuild and the rest join it, and the delay lets the
  // rebuild see them all.
  const auto later = [this] {
    if (std::exchange(rebuildQueued_, true)) return;
    QTimer::singleShot(0, this, [this] {
      // Cleared before rebuilding, so a change that arrives during the rebuild queues another one
      // instead of being lost.
      rebuildQueued_ = false;
      rebuild();
    });
  };
  BackupService& backup = BackupController::backup();
  connections_.push_back(backup.busy().changed().connect(later));
  connections_.push_back(backup.lastError().changed().connect(later));
  connections_.push_back(backup.lastBackupAt().changed().connect(later));
  connections_.push_back(backup.frequency().changed().connect(later));
  connections_.push_back(controller_.isRunning().changed().connect(later));
  // The sync service may not be registered; the page then works without it, and errorBanner()
  // makes the same check.
  if (const auto* sync = Services::maybeFind<SyncService>()) {
    connections_.push_back(sync->lastError().changed().connect(later));
    connections_.push_back(sync->failedCount().changed().connect(later));
  }
  rebuild();
}

BackupPage::~BackupPage() = default;

void BackupPage::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The page listens to no signal about safety copies, so it reads them again whenever the program
  // shows it. A spontaneous event comes from the window system, such as a restored window, and
  // needs no rebuild.
  if (!event->spontaneous()) rebuild();
}

void BackupPage::rebuild() {
  while (QLayoutItem* item = content_->takeAt(0)) {
    // A rebuild can start inside the click handler of a button that is being removed, so the
    // widget is deleted later, once that handler has returned. The layout item is not running any
    // code and goes at once; for the stretch at the end it is all there is.
    if (QWidget* widget = item->widget()) widget->deleteLater();
    delete item;
  }
  // The banner and the safety section are null when they have nothing to show, and are then left
  // out.
  for (QWidget* part : {errorBanner(), backupNowCard(), safetySection()}) {
    if (part) content_->addWidget(part);
  }
  content_->addWidget(sectionHeader("automaticBackup"_tr));
  content_->addWidget(frequencyCard());
  content_->addWidget(sectionHeader("restoreSect"_tr));
  content_->addWidget(restoreCard());
  content_->addWidget(text("backupIncludesDesc"_tr, 12, ui::Weight::regular, ui::colour::slate));
  content_->addStretch();
}

QWidget* BackupPage::errorBanner() {
  const BackupService& backup = BackupController::backup();
  const auto* sync = Services::maybeFind<SyncService>();
  // One message at a time, in order of rank: the backup's error, then the sync's, then the count
  // of rejected writes. With a backup error and 3 rejected writes only the error shows; the count
  // appears once both errors are gone.
  OptionalText message = backup.lastError().value();
  if (!message && sync) message = sync->lastError().value();
  if (!message && sync && sync->failedCount().value() >= 1) {
    message = "syncRejectedCount"_tr.trParams({{"count", sync->failedCount().value()}});
  }
  if (!message) return nullptr;
  return ui::AlertCard{{.colour = QColor(ui::colour::error),
                        .icon = ui::Icon::error,
                        .title = "backupSyncIssue"_tr,
                        .message = *message,
                        .actionLabel = "retry"_tr.tr(),
                        .onAction = [this] { controller_.manualBackupAndSync(); },
                        .onDismiss = [this] { controller_.dismissError(); }}}
      .build();
}

QWidget* BackupPage::backupNowCard() {
  const BackupService& backup = BackupController::backup();
  // Either source counts as busy: the controller runs backup and sync together, and the service
  // may be at work on a backup of its own.
  const bool busy = controller_.isRunning().value() || backup.busy().value();
  QString status;
  // Work in progress goes before the last backup's time, which is about to be out of date.
  if (busy) {
    status = "syncingBackingUp"_tr;
  } else if (const auto& last = backup.lastBackupAt().value(); !last) {
    status = "neverBackedUpTapNow"_tr;
  } else {
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(last->millisecondsSinceEpoch());
    status = "lastBackup"_tr.tr() + u": "_s + local.toString(u"yyyy-MM-dd HH:mm"_s);
  }
  auto* run = ui::Button{.label = "syncBackupNow"_tr,
                         .icon = ui::Icon::refresh,
                         .onPress = [this] { controller_.manualBackupAndSync(); },
                         .fullWidth = true,
                         .loading = busy}
                  .build();
  // Opened on its own, above the shell, the card's close button leads back; inside the shell the back button does.
  std::vector<QWidget*> actions;
  // Asked on each rebuild, so the answer follows where the page stands at that time.
  if (!ui::DesktopShellScope::isIn(this)) actions.push_back(new ui::HeroCloseButton);
  auto* card = new ui::GradientHeaderView(
      {.title = "backupNow"_tr, .subtitle = status, .icon = ui::Icon::upload, .actions = std::move(actions)});
  return ui::Column{card, run}.gap(10).build();
}

// Null without the service or its data safety, so the whole section disappears instead of showing
// an empty list.
QWidget* BackupPage::safetySection() {
  auto* dovra = Services::maybeFind<DovraService>();
  DataSafety* safety = dovra ? dovra->dataSafety() : nullptr;
  if (!safety) return nullptr;
  const SafetyReport& report = dovra->safetyReport();
  // Read again on each rebuild; this is why the actions below end by calling rebuild().
  const std::vector<SnapshotInfo> snapshots = safety->listSnapshots();
  const std::optional<QString> pending = safety->pendingRestore();

  auto* section = new QWidget;
  auto* column = new QVBoxLayout(section);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(ui::metric::rowGap);
  if (!report.warnings.isEmpty()) {
    column->addWidget(
        ui::AlertCard{{.colour = QColor(ui::colour::error),
                       .icon = ui::Icon::warning,
                       .title = "safetyWarningTitle"_tr,
                       .message = "safetyWarningMsg"_tr.trParams({{"details", report.warnings.join(u", ")}})}}
            .build());
  }
  if (pending) {
    column->addWidget(ui::AlertCard{
        {.colour = QColor(ui::colour::warning),
         .icon = ui::Icon::refresh,
         .title = "restorePendingTitle"_tr,
         .message = "restoreNeedsRestart"_tr,
         .actionLabel = "cancelRestore"_tr.tr(),
         .onAction = [this, safety] {
           // The rebuild follows whether or not the cancelling worked, so the notice goes or stays
           // by what pendingRestore() then says.
           tellingFailure(appPrompts(), [safety] { safety->cancelRestore(); });
           rebuild();
         }}}.build());
  }
  column->addWidget(sectionHeader("safetyCopiesTitle"_tr));

  auto* save = ui::Button{.label = "saveSafetyCopy"_tr,
                          .icon = ui::Icon::lock,
                          .onPress = [this] { saveSafetyCopy(); },
                          .type = ui::ButtonType::outlined,
                          .loading = saving_}
                   .build();
  auto* list = new QWidget;
  auto* rows = new QVBoxLayout(list);
  rows->setContentsMargins(0, 0, 0, 0);
  rows->addWidget(text("safetyCopiesDesc"_tr, 13, ui::Weight::regular, ui::colour::slate));
  rows->addWidget(save, 0, Qt::AlignLeading);
  if (snapshots.empty()) rows->addWidget(text("noSafetyCopies"_tr, 13, ui::Weight::regular, ui::colour::hint));
  for (const SnapshotInfo& snapshot : snapshots) {
    // The handler holds its own copy of the snapshot, since the list it comes from ends with this
    // method. While a restore is pending the buttons are disabled, so another copy can be chosen
    // only after cancelling.
    auto* restore = ui::Button{.label = "restoreThisCopy"_tr,
                               .onPress = [this, snapshot] { restoreSnapshot(snapshot); },
                               .type = ui::ButtonType::text,
                               .enabled = !pending}
                        .build();
    rows->addWidget(ui::Row{ui::Column{text(whenText(snapshot.createdAt), 14, ui::Weight::bold, ui::colour::ink),
                                       text(kindText(snapshot.reason) + u" · "_s + sizeText(snapshot.sizeBytes), 12.5,
                                            ui::Weight::regular, ui::colour::slate)}
                                .gap(2),
                            restore}
                        .stretch(0, 1)
                        .build());
  }
  column->addWidget(ui::Card{list}.build());
  return section;
}

QWidget* BackupPage::frequencyCard() {
  const BackupFrequency current = BackupController::backup().frequency().value();
  // The row keeps the frequency it was built with. That stays right because a change of frequency
  // is signalled and rebuilds the row.
  auto* row = new SettingsRow(ui::Icon::calendar, "backupFrequency"_tr, frequencyLabel(current), [this, current] {
    auto* sheet = new ui::DialogFrame({.title = "backupFrequency"_tr, .cancelLabel = "cancel"_tr}, window());
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    // A tile's position is its place in this list, both for the mark on the current choice and for
    // reading the chosen one back: with weekly stored the index is 2, and a press on the last tile
    // gives 3, which is monthly.
    const std::vector order{BackupFrequency::manual, BackupFrequency::daily, BackupFrequency::weekly,
                            BackupFrequency::monthly};
    std::vector<ui::RadioTiles::Option> options;
    for (const BackupFrequency each : order) options.push_back({.title = frequencyLabel(each), .detail = {}});
    const int index = int(std::ranges::find(order, current) - order.begin());
    // The handler belongs to the body inside the sheet, so it watches the sheet through a QPointer
    // instead of counting on it.
    QPointer<QDialog> closing = sheet;
    sheet->setBody(new ui::RadioTiles(options, index, [this, order, closing](int chosen) {
      // A choice that could not be stored is told, and the sheet stays for another.
      if (!tellingFailure(appPrompts(), [&] { controller_.setFrequency(order.at(size_t(chosen))); })) return;
      if (closing) closing->accept();
    }));
    // Choosing a tile stores it straight away, so there is nothing left to confirm; the cancel
    // button stays for leaving without a change.
    sheet->confirmButton()->hide();
    sheet->open();
  });
  return ui::Card{row, 8}.build();
}

QWidget* BackupPage::restoreCard() {
  const bool busy = BackupController::backup().busy().value();
  // Left empty while a backup runs, which makes the row unpressable. The end of the backup is
  // signalled and rebuilds the row with its action.
  std::function<void()> action;
  if (!busy) {
    action = [this] {
      // The page is a parameter and not a capture, because the lambda object may be gone when the
      // user answers, while the coroutine keeps its parameters.
      [](QPointer<BackupPage> page) -> QCoro::Task<> {
        const bool confirmed = co_await appPrompts().confirm(
            {.title = "restoreFromFile"_tr, .message = "restoreFromFileConfirmMsg"_tr, .confirmLabel = "restore"_tr});
        // Both conditions are needed: the user may refuse, and the page may have been closed while
        // the question was open.
        if (confirmed && page) co_await page->controller_.restoreFromFile();
      }(this);
    };
  }
  return ui::Card{new SettingsRow(ui::Icon::download, "restoreFromFile"_tr, "restoreFromFileDesc"_tr, action), 8}
      .build();
}

// Nothing signals the start or the end of a safety copy, so `saving_` carries that state into
// safetySection(), with a rebuild after each change.
void BackupPage::saveSafetyCopy() {
  saving_ = true;
  rebuild();
  // Drawn busy first: the copy itself holds the window for as long as the disk takes.
  QTimer::singleShot(0, this, [this] {
    try {
      // No copy and no exception gives no message; the rebuilt list then simply looks as before.
      if (const auto copy = Services::find<DovraService>().snapshotNow()) {
        appPrompts().success("safetyCopySaved"_tr, whenText(copy->createdAt));
      }
    } catch (const std::exception& error) {
      appPrompts().error("error"_tr, QString::fromUtf8(error.what()));
    }
    // Stands after the catch, so a failed copy also frees the button from its loading state.
    saving_ = false;
    rebuild();
  });
}

// Asks first, then only requests the restore: the closing message tells the user that a restart is
// needed. The snapshot is copied into the coroutine, because the button whose handler lent it may
// be deleted by a rebuild while the question is open.
void BackupPage::restoreSnapshot(const SnapshotInfo& snapshot) {
  [](QPointer<BackupPage> page, SnapshotInfo chosen) -> QCoro::Task<> {
    const bool confirmed = co_await appPrompts().confirm(
        {.title = "restoreConfirmTitle"_tr,
         .message = "restoreConfirmMsg"_tr.trParams({{"date", whenText(chosen.createdAt)}}),
         .confirmLabel = "restoreThisCopy"_tr,
         .destructive = true});
    // Nothing has been changed up to this point, so refusing or leaving the page needs no undoing.
    if (!confirmed || !page) co_return;
    DataSafety* safety = Services::find<DovraService>().dataSafety();
    if (auto scheduled = safety ? refusingFailure([&] { return safety->requestRestore(chosen.id); }) : Result<>{};
        !scheduled) {
      // A failed request is told and ends here, so the list keeps its buttons for another try.
      appPrompts().error("error"_tr, scheduled.error().message);
      co_return;
    }
    // Brings up the notice about the pending restore, with its cancel button, and disables the
    // restore buttons of the list.
    page->rebuild();
    appPrompts().success("restoreScheduled"_tr, "restoreNeedsRestart"_tr);
  }(this, snapshot);
}

}  // namespace kelvaro
