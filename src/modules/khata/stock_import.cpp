/*
 * Turns a chosen CSV file into a preview and, on a second step, writes the preview's ready rows as
 * phones of the session's shop. Picking a file fills either the preview or the error text, and the
 * commit works only from that preview. The busy flag keeps the two steps from overlapping, so each
 * way out that leaves the object alive has to clear it. Views follow along through the change
 * signal, and a finished import has a signal of its own.
 */
#include "modules/khata/stock_import.h"

#include <QFileInfo>
#include <exception>

#include "core/access/access.h"
#include "core/access/permission_keys.h"
#include "core/branches/branches.h"
#include "core/interaction/sync_trigger.h"
#include "core/interaction/user_prompts.h"
#include "core/services/auth_service.h"
#include "core/services/dovra_service.h"
#include "l10n/app_trans.h"
#include "modules/accounting/date_lock.h"
#include "modules/branches/phone_location.h"
#include "modules/khata/phone_draft.h"
#include "platform/clock.h"

namespace kelvaro {

StockImport::StockImport(DovraService& dovra, AuthService& session, UserPrompts& prompts, SyncTrigger& sync,
                         FileSystem& files)
    : dovra_(dovra), session_(session), prompts_(prompts), sync_(sync), files_(files) {}

void StockImport::setBusy(bool busy) {
  busy_ = busy;
  changed_.notify();
}

QCoro::Task<> StockImport::pickFile() {
  if (busy_) co_return;
  error_.reset();
  setBusy(true);
  // The coroutine keeps its own share of the flag, so it can still be read if this object is gone
  // when the file dialog closes. Once it reads false, no member may be touched.
  const std::shared_ptr<bool> alive = alive_;
  std::optional<QString> path;
  try {
    path = co_await prompts_.chooseFileToOpen({.title = "importChooseFile"_tr, .filter = u"CSV (*.csv *.txt)"_s});
    if (!*alive) co_return;
    // A cancelled dialog gives no path, and the earlier preview then stays as it was.
    if (path) read(QFileInfo(*path).fileName(), QString::fromUtf8(files_.read(*path)));
  } catch (const std::exception& failure) {
    qDebug("stock import failed: %s", failure.what());
    // Needed here as well, because the exception may come out of the awaited dialog itself.
    if (!*alive) co_return;
    error_ = "importReadFailed"_tr.tr();
  }
  setBusy(false);
}

void StockImport::read(const QString& name, const QString& text) {
  Records<PhoneRecord> phones;
  const QString shopId = session_.shopId().value();
  for (Shared<PhoneRecord>& phone : dovra_.box(boxes::phones).records()) {
    // Without a shop id, the phones of all shops are passed to the parser.
    if (shopId.isEmpty() || phone->shopId == shopId) phones.push_back(std::move(phone));
  }
  ImportResult result = PhoneImport::parse(text, phones);
  fileName_ = name;
  if (result.isEmpty()) {
    // Dropping the old preview keeps a later commit from writing the rows of a previously picked
    // file.
    preview_.reset();
    error_ = "importNoRows"_tr.tr();
  } else {
    preview_ = std::move(result);
    error_.reset();
  }
  changed_.notify();
}

Result<qsizetype> StockImport::commit() {
  if (busy_ || !preview_ || preview_->ready.empty()) return 0;
  if (Access::deny(permission::khataCreate, prompts_)) return refuse(Access::deniedMessage());
  const QString shopId = session_.shopId().value();
  const DateLock lock(dovra_);
  // All dates are checked before the first write, so a single row in a locked period refuses the
  // whole import.
  for (const ImportRow& row : preview_->ready) {
    if (Result<> open = lock.check(shopId, row.buyDate); !open) return std::unexpected(std::move(open.error()));
  }

  setBusy(true);
  const DateTime now = Clock::now();
  const OptionalText branch = Branches::currentId(dovra_);
  const qsizetype count = qsizetype(preview_->ready.size());
  try {
    dovra_.dovra().commit([&] {
      Box<PhoneRecord>& phones = dovra_.box(boxes::phones);
      for (const ImportRow& row : preview_->ready) {
        PhoneRecord phone = phoneOf(row, shopId, now);
        // Only a branch other than the main one gets a location written, within the same commit as
        // the phone.
        if (branch && *branch != branch_id::main) PhoneLocation::place(dovra_, shopId, phone.clientId, *branch);
        // Copied before the put, as the phone is moved from in that call.
        const QString id = phone.clientId;
        phones.put(id, std::move(phone));
      }
    });
  } catch (...) {
    // Left set, the flag would make both picking and committing return at once from then on.
    setBusy(false);
    throw;
  }
  sync_.triggerSync();
  prompts_.success("importDone"_tr, "importDoneMsg"_tr.trParams({{"count", QString::number(count)}}));
  // Cleared directly and not through setBusy, so success is announced by the finished signal
  // alone.
  busy_ = false;
  finished_.notify();
  return count;
}

PhoneRecord StockImport::phoneOf(const ImportRow& row, const QString& shopId, DateTime now) {
  // Colour and warranty share the accessories note: "Black" and "6 months" become "Black · 6
  // months", and an empty part leaves no stray separator.
  QStringList note;
  for (const QString& part : {row.color, row.warranty}) {
    if (!part.isEmpty()) note.append(part);
  }
  const PhoneDraft draft{.buyDate = row.buyDate,
                         .brand = row.brand,
                         .model = row.model,
                         .imei = row.imei,
                         .condition = row.condition,
                         .buyPrice = row.buyPrice,
                         .sellerName = row.sellerName,
                         .sellerPhone = row.sellerPhone,
                         .accessoriesNote = note.join(u" · "_s),
                         .ram = row.ram,
                         .storage = row.storage};
  PhoneRecord phone = draft.newPhone(shopId, now);
  // One moment for the whole import, also as the time of the last change.
  phone.updatedAt = now;
  return phone;
}

QString StockImport::describe(const QString& errorKey) {
  static const QString repeated = u"importErrImeiRepeated|"_s;
  if (errorKey.startsWith(repeated)) {
    // The row number follows the bar, so "importErrImeiRepeated|7" names row 7. The bare key is
    // found in the table below.
    return "importErrImeiRepeated"_tr.trParams({{"row", errorKey.section(u'|', -1)}});
  }
  static const std::pair<QString, AppTrans> texts[] = {
      {u"importErrBrand"_s, "importErrBrand"_tr},
      {u"importErrModel"_s, "importErrModel"_tr},
      {u"importErrPrice"_s, "importErrPrice"_tr},
      {u"importErrImeiExists"_s, "importErrImeiExists"_tr},
      {u"importErrQuantity"_s, "importErrQuantity"_tr},
      {u"importErrCondition"_s, "importErrCondition"_tr},
      {u"importErrImeiRepeated"_s, "importErrImeiRepeated"_tr},
  };
  for (const auto& [key, text] : texts) {
    if (key == errorKey) return text.tr();
  }
  // An unknown key is shown as it is, so a new parser error needs an entry in the table to be
  // translated.
  return errorKey;
}

OptionalText StockImport::unreadNotice(const ImportResult& result) {
  if (result.leftUnread <= 0) return std::nullopt;
  // The row limit is part of the wording, while the count comes from the result.
  return "Only the first 2,000 rows were read; @count more were left out."_tr.trParams(
      {{"count", QString::number(result.leftUnread)}});
}

}  // namespace kelvaro
