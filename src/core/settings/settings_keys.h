#pragma once

#include <QString>
#include <QStringList>
#include <array>

#include "core/settings/setting_key.h"

/// Every key of the "settings" box, with the form of its value and the default of a read. Keys without a shop or
/// user id hold one value for the whole installation, shared by every shop and user that signs in on the machine.
/// Each key's meaning belongs to the code that keeps it; only what all readers must agree on is fixed here.
namespace kelvaro::setting {

using namespace Qt::StringLiterals;

// The installation's preferences.

/// English, Urdu or Roman Urdu (`AppLocalizer::codeFor`); any other text is English.
inline const ChoiceKey lang{u"lang"_s, {u"en"_s, u"ur"_s, u"rur"_s}};
/// Amounts in the short form of K, Lac and Cr ("lac"), or in full ("full").
inline const ChoiceKey amountFormat{u"amount_format"_s, {u"lac"_s, u"full"_s}};

/// The fields that a receipt or invoice may print, each switched by its `receiptShow` key.
inline const std::array<QString, 11> receiptFields = {
    u"brand"_s,      u"model"_s,       u"imei"_s,       u"condition"_s,      u"accessories"_s, u"buy_price"_s,
    u"sell_price"_s, u"seller_info"_s, u"buyer_info"_s, u"payment_method"_s, u"qr_code"_s,
};
/// Whether a field of `receiptFields` is printed on receipts and invoices.
inline SettingKey<bool> receiptShow(const QString& field) {
  return {u"receipt_show_"_s + field, true};
}
inline const ChoiceKey invoiceStyle{u"invoice_style"_s, {u"classic"_s, u"modern"_s, u"bold"_s, u"minimal"_s}};
/// A 32-bit ARGB colour.
inline const SettingKey<qint64> invoiceAccent{u"invoice_accent"_s, 0xFF1565C0};

/// Base64url of 12 random bytes, and of the iterated digest; the owner PIN is on while the digest is a non-empty text.
inline const SettingKey<OptionalText> ownerPinSalt{u"owner_pin_salt"_s};
inline const SettingKey<OptionalText> ownerPinHash{u"owner_pin_hash"_s};

inline const SettingKey<bool> expenseReminderEnabled{u"expense_reminder_enabled"_s, false};
inline const SettingKey<qint64> expenseReminderHour{u"expense_reminder_hour"_s, 22};
inline const SettingKey<qint64> expenseReminderMinute{u"expense_reminder_minute"_s, 0};
inline const SettingKey<Json> customReminders{u"custom_reminders"_s, Json::array()};
/// An ISO 8601 date and time: every reminder due up to it has been shown.
inline const SettingKey<OptionalText> remindersShownUntil{u"reminders_shown_until"_s};

inline const SettingKey<QStringList> sidebarExpandedGroups{u"sidebar_expanded_groups"_s};
/// {"user": user id, "list": permission keys or null}: the grant remembered for one user.
inline const SettingKey<std::optional<ValueMap>> myPermissions{u"my_permissions"_s};

inline const ChoiceKey backupFrequency{u"backup_frequency"_s, {u"weekly"_s, u"manual"_s, u"daily"_s, u"monthly"_s}};
/// An ISO 8601 date and time.
inline const SettingKey<OptionalText> lastDriveBackupAt{u"last_drive_backup_at"_s};

/// Section ids; the dashboard drops unknown ones and appends the missing ones in the default order.
inline const SettingKey<QStringList> dashboardSectionOrder{
    u"dashboard_section_order"_s,
    {u"today"_s, u"insight"_s, u"quickActions"_s, u"chart"_s, u"recentActivity"_s, u"qist"_s, u"expenses"_s}};
inline const SettingKey<QStringList> dashboardHidden{u"dashboard_hidden"_s};
inline const ChoiceKey dashboardPromoStyle{u"dashboard_promo_style"_s, {u"fade"_s, u"slide"_s, u"still"_s}};
/// Route paths.
inline const SettingKey<QStringList> quickLinks{
    u"quick_links"_s,
    {u"/pos"_s, u"/khata/add"_s, u"/quotation"_s, u"/expenses"_s, u"/reports"_s, u"/reports/ledger/customers"_s}};
inline const SettingKey<std::optional<QStringList>> mobileQuickLinks{u"mobile_quick_links"_s};
/// The local day ("yyyy-MM-dd") a strip or alert was dismissed on; it stays hidden while that is today.
inline const SettingKey<OptionalText> dismissTodayStrip{u"dismiss_today_strip"_s};
inline const SettingKey<OptionalText> dismissDeadStock{u"dismiss_dead_stock"_s};
inline const SettingKey<OptionalText> dismissLowStock{u"dismiss_low_stock"_s};

/// The till's held carts.
inline const SettingKey<Json> posHolds{u"pos_holds"_s, Json::array()};
/// Options of the label documents; the documents fill in their standard options.
inline const SettingKey<ValueMap> phoneLabelOptions{u"phone_label_options"_s};
inline const SettingKey<ValueMap> labelOptions{u"label_options"_s};
/// Category names kept on this machine.
inline const SettingKey<Json> productCategories{u"product_categories"_s, Json::array()};
inline const SettingKey<qint64> productBarcodeSeq{u"product_barcode_seq"_s, 0};

/// The shop's branches besides the main one, as maps {"id", "name"}. Local to this machine.
inline const SettingKey<ValueList> branches{u"branches"_s};
inline const SettingKey<QString> mainBranchName{u"main_branch_name"_s, u"Main"_s};
/// The branch chosen on this machine, "main" for the main branch; none while every branch is shown.
inline const SettingKey<OptionalText> currentBranch{u"current_branch"_s};

inline const SettingKey<QStringList> expenseCategories{
    u"expense_categories"_s,
    {u"Rent"_s, u"Salary"_s, u"Electricity"_s, u"Internet"_s, u"Transport"_s, u"Repair"_s, u"Supplies"_s, u"Other"_s}};

// Values of one shop or one user.

/// Standard base64 of a PNG or JPEG file of at most 614,400 bytes.
inline SettingKey<OptionalText> shopLogo(const QString& shopId) {
  return {u"shop_logo_"_s + shopId};
}
/// The check value of a cashier's device PIN (a salt and a salted, iterated digest), never the PIN.
inline SettingKey<OptionalText> staffPin(const QString& userId) {
  return {u"staff_pin_"_s + userId};
}
/// {"enabled", "since", "accounts"}: the automatic cash book of the shop.
inline SettingKey<ValueMap> cashbook(const QString& shopId) {
  return {u"cashbook_"_s + shopId};
}
inline SettingKey<Json> customReports(const QString& shopId) {
  return {u"custom_reports_"_s + shopId, Json::array()};
}
/// Null while nothing is cached.
inline SettingKey<Json> demandsCache(const QString& shopId) {
  return {u"demands_cache_"_s + shopId};
}

// The state of synchronisation. Outbox items carry their shop, and the outbox's read cache of server-only lists is
// kept with its queue, in the encrypted "sync_queue" box.

/// The user's edited profile and the owner's edited shop, waiting for the next upload.
inline const SettingKey<std::optional<ValueMap>> pendingProfile{u"pending_profile"_s};
inline const SettingKey<std::optional<ValueMap>> pendingShop{u"pending_shop"_s};
/// Expenses deleted on this machine whose deletion the server has not confirmed, one list per shop. The unsuffixed
/// list of older versions counts as the shop's until the shop's own is written (`DeletedExpenseIds`).
inline SettingKey<QStringList> deletedExpenseIdsOf(const QString& shopId) {
  return {u"deleted_expense_ids_"_s + shopId};
}
inline const SettingKey<QStringList> deletedExpenseIds{u"deleted_expense_ids"_s};
/// The server's time of the last completed phone download; none: the next one is full.
inline const SettingKey<OptionalText> phonesPullSince{u"phones_pull_since"_s};
inline const SettingKey<OptionalText> phonesPullFullAt{u"phones_pull_full_at"_s};
/// The profile edit of one user and the shop edit of one shop that wait for the next upload. The unsuffixed keys
/// of older versions count as the signed-in user's and shop's until theirs are written.
inline SettingKey<std::optional<ValueMap>> pendingProfileOf(const QString& userId) {
  return {u"pending_profile_"_s + userId};
}
inline SettingKey<std::optional<ValueMap>> pendingShopOf(const QString& shopId) {
  return {u"pending_shop_"_s + shopId};
}
/// The phone download's cursor of one shop: the server's time of its last completed download (none: the next is
/// full), and when its last full download began, as ISO 8601 local time. The unsuffixed keys are not read.
inline SettingKey<OptionalText> phonesPullSinceOf(const QString& shopId) {
  return {u"phones_pull_since_"_s + shopId};
}
inline SettingKey<OptionalText> phonesPullFullAtOf(const QString& shopId) {
  return {u"phones_pull_full_at_"_s + shopId};
}
/// The cursors of a generic record kind's downloads for one shop: the server's time of the last page, and its id
/// of the last record while a download is unfinished. What the server acknowledged of each record of a kind is
/// kept under keys of `AcknowledgedRecords`.
inline SettingKey<OptionalText> rsSince(const QString& kind, const QString& shopId) {
  return {u"rs_since_"_s + kind + u'_' + shopId};
}
inline SettingKey<OptionalText> rsAfter(const QString& kind, const QString& shopId) {
  return {u"rs_after_"_s + kind + u'_' + shopId};
}
/// Temporary id to the server's id.
inline const SettingKey<Json> outboxIds{u"outbox_ids"_s, Json::object()};
/// The writes the server refused, each as its kind, ": " and the reason; the number of them already reported.
inline const SettingKey<Json> outboxFailed{u"outbox_failed"_s, Json::array()};
inline const SettingKey<qint64> outboxFailedReported{u"outbox_failed_reported"_s, 0};
/// Set once the read cache that older versions kept here, in the clear, has moved to the "sync_queue" box.
inline const SettingKey<bool> outboxCacheMoved{u"outbox_cache_moved"_s, false};
/// The last remote configuration received, one key per remote key; the defaults are the configuration's.
inline SettingKey<bool> remoteFlag(const QString& remoteKey, bool fallback) {
  return {u"cfg_"_s + remoteKey, fallback};
}
inline SettingKey<QString> remoteText(const QString& remoteKey, QString fallback) {
  return {u"cfg_"_s + remoteKey, std::move(fallback)};
}
/// The last lists fetched; empty here, where the catalogue puts its built-in list.
inline const SettingKey<QStringList> cachedBrands{u"cached_brands"_s};
inline const SettingKey<QStringList> cachedExpenseCatalog{u"cached_expense_catalog"_s};
/// Milliseconds since the epoch.
inline const SettingKey<qint64> brandsLastSync{u"brands_last_sync"_s, 0};
inline const SettingKey<qint64> expenseCatalogLastSync{u"expense_catalog_last_sync"_s, 0};

}  // namespace kelvaro::setting
