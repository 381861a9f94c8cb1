/*
 * Lists the shop's recorded events and narrows them as the user types. The work is split in two:
 * reload() reads the log and prepares one lower-case search text per event, and narrow() picks the
 * matching events from that memory and hands them to the model. A key press therefore costs no
 * read of the store, while a change to the log or showing the page runs both steps. The search
 * text survives a reload, so the list stays narrowed when a new event arrives.
 */
#include "desktop/accounting/audit_log_page.h"

#include <QShowEvent>

#include "core/services/audit_log.h"
#include "core/services/auth_service.h"
#include "core/services/dovra_service.h"
#include "core/services/services.h"
#include "core/services/store_boxes.h"
#include "l10n/app_trans.h"
#include "ui/kit/refresh_on_changes.h"
#include "ui/kit/register_page.h"

namespace kelvaro {

using namespace Qt::StringLiterals;

// Takes over the list; the events are shared pointers, so narrowing copies pointers and not
// events.
void AuditRows::show(std::vector<std::shared_ptr<const AuditEvent>> events) {
  beginResetModel();
  events_ = std::move(events);
  endResetModel();
}

int AuditRows::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(events_.size());
}

int AuditRows::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : columnCount_;
}

// Converts to local time first and takes the date from the result, since near midnight the day can
// differ between UTC and local time.
QString AuditRows::whenText(DateTime at) {
  const DateTime local = at.toLocal();
  const QDate day = local.date();
  // Day, month, hour and minute are padded to two digits with zeros, so the 7th of March at 9:05
  // gives "07/03" and "09:05".
  return u"%1/%2/%3  %4:%5"_s.arg(day.day(), 2, 10, QChar(u'0'))
      .arg(day.month(), 2, 10, QChar(u'0'))
      .arg(day.year())
      .arg(local.hour(), 2, 10, QChar(u'0'))
      .arg(local.minute(), 2, 10, QChar(u'0'));
}

QVariant AuditRows::data(const QModelIndex& index, int role) const {
  // Text is all that this table offers; any other role gets the empty value and so the view's
  // default look.
  if (!index.isValid() || index.row() >= rowCount() || role != Qt::DisplayRole) return {};
  const AuditEvent& event = eventAt(index.row());
  switch (index.column()) {
    case Column::when:
      return whenText(event.at);
    case Column::who: {
      // An event without a user and one with an empty name look the same: both show a dash.
      const QString name = event.userName.value_or(QString());
      return name.isEmpty() ? u"—"_s : name;
    }
    case Column::action:
      return event.action;
    case Column::details:
      return event.summary;
    default:
      return {};
  }
}

DesktopAuditLogPage::DesktopAuditLogPage(DovraService& dovra, QWidget* parent) : QWidget(parent), dovra_(dovra) {
  using namespace ui;
  view_ = RegisterView::fill(*this, {.title = "Activity log"_tr,
                                     .subtitle = "Cancellations, deletions and day-end counts, with who did them."_tr,
                                     .icon = Icon::event,
                                     .search = {.hint = "Search the log"_tr,
                                                .onChange =
                                                    [this](const QString& text) {
                                                      // The text is kept as typed; narrow() trims and
                                                      // lowers it.
                                                      search_ = text;
                                                      narrow();
                                                    }},
                                     .table = TableCard{.columns = {{.title = "WHEN"_tr, .flex = 3},
                                                                    {.title = "WHO"_tr, .flex = 2},
                                                                    {.title = "ACTION"_tr, .flex = 2},
                                                                    {.title = "DETAILS"_tr, .flex = 4}},
                                                        .model = &rows_,
                                                        .minimumWidth = 680}});
  view_->setEmptyState({.icon = Icon::event,
                        .title = "Nothing recorded yet"_tr,
                        .message = "Sensitive actions will appear here as they happen."_tr});
  new RefreshOnChanges(*this, {&dovra_.box(boxes::auditEvents)}, [this] { reload(); });
}

void DesktopAuditLogPage::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  reload();
}

void DesktopAuditLogPage::reload() {
  const auto* session = Services::maybeFind<AuthService>();
  // With no auth service registered the shop id is empty, and the log is asked for with that.
  events_ = AuditLog::recent(dovra_, session ? session->shopId().value() : QString());
  // texts_ must match events_ index by index, as narrow() finds an event's text by its position,
  // so both are rebuilt here together.
  texts_.clear();
  texts_.reserve(events_.size());
  for (const auto& event : events_) {
    // One text per event; the separator keeps a search from matching across two fields.
    texts_.push_back(
        (event->summary + u'\x1f' + event->action + u'\x1f' + event->userName.value_or(QString())).toLower());
  }
  narrow();
}

void DesktopAuditLogPage::narrow() {
  // Blanks around the search are dropped, so a search of spaces alone shows the whole list. Both
  // sides are lower case, which makes "CANCEL" find "Cancelled".
  const QString needle = search_.trimmed().toLower();
  std::vector<std::shared_ptr<const AuditEvent>> shown;
  for (size_t i = 0; i < events_.size(); ++i) {
    if (needle.isEmpty() || texts_[i].contains(needle)) shown.push_back(events_[i]);
  }
  // Matches keep the order in which the log gave them.
  rows_.show(std::move(shown));
}

}  // namespace kelvaro
