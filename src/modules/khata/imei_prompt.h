#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include <QCoro/QCoroTask>

#include "core/interaction/user_prompts.h"
#include "core/result.h"
#include "data/models/phone_record.h"
#include "data/records.h"
#include "modules/khata/imei_ledger.h"

namespace kelvaro {

class DovraService;
class UserPrompts;
struct PhoneDraft;

/// What the add-purchase page does after the IMEI prompt. The caller tells them apart by this order.
enum class ImeiPromptKind { proceed, stop, view, edit };

struct ImeiPromptResult {
  ImeiPromptKind kind = ImeiPromptKind::stop;
  /// The phone already on record, to view or edit; null for `proceed` and `stop`.
  Shared<PhoneRecord> record;
};

/// The answer of the duplicate phone dialog.
enum class DuplicatePhoneAction { buyAgain, view, edit };

/// What the duplicate phone dialog shows: the record that decides the IMEI's state, how often the phone has been
/// through the shop, and the warnings. A sold phone offers "Buy Again"; one in stock only "Edit Details" and
/// "View Phone".
struct DuplicatePhoneQuestion {
  qsizetype historyCount = 0;
  QString imei;
  Shared<PhoneRecord> record;
  QStringList warnings;

  bool isSold() const { return record && record->sellDate; }
  /// On instalments with something still to pay.
  bool isOnQist() const { return record && record->isInstallment && !record->isFullyPaid(); }
};

/// Draws the duplicate phone dialog; the window installs the real one, tests answer as told.
class DuplicatePhoneDialog {
public:
  virtual ~DuplicatePhoneDialog() = default;
  /// None when the dialog was closed without a choice.
  virtual QCoro::Task<std::optional<DuplicatePhoneAction>> ask(DuplicatePhoneQuestion question) = 0;
};

/// The warnings of a verdict on an IMEI offered for purchase, translated, in the order the dialog lists them.
QStringList imeiWarnings(const ImeiVerdict& verdict);

/// Asks, for each IMEI of the purchase in turn, what to do when the phone is in stock or with a customer already,
/// asks the owner's approval to take back a phone still owed on or offered by someone other than its buyer, and asks
/// to confirm an IMEI whose check digit is wrong. `pageShown` is asked before each dialog: once the page is gone the
/// answer is `stop`. Writes nothing.
QCoro::Task<ImeiPromptResult> promptForImeis(DovraService& dovra, UserPrompts& prompts, DuplicatePhoneDialog& dialog,
                                             const PhoneDraft& draft, std::function<bool()> pageShown);

/// One line of a phone's journey through the shop, as the history card shows it.
struct ImeiHistoryLine {
  DateTime date;
  /// "Bought from City Mobiles · PKR 20,000", translated.
  QString text;
  /// The line belongs to the phone shown.
  bool isCurrent = false;
};

/// The history card of a phone that has been through the shop more than once.
struct ImeiHistory {
  QString title;
  QString imei;
  std::vector<ImeiHistoryLine> lines;
};

/// None for a phone without an IMEI or bought once only.
std::optional<ImeiHistory> imeiHistoryOf(DovraService& dovra, const PhoneRecord& phone, const QString& shopId);

/// The dashboard banner's title for that many IMEIs in stock twice.
QString stockConflictTitle(qsizetype imeis);
/// How the conflicts dialog names one copy: "Bought 09/03/2026 from City Mobiles · PKR 20,000".
QString stockCopyLine(const PhoneRecord& copy);
/// The question before an extra copy is removed.
Confirmation removeCopyQuestion(const PhoneRecord& copy);

/// Takes an extra copy of a phone out of stock and logs it. Needs "khata.delete"; refused with the lock's text when
/// its buy or sell day is locked, and when the record is no longer in the box. Starts no sync: the copy goes with
/// the next one.
Result<> removeDuplicateCopy(DovraService& dovra, UserPrompts& prompts, const QString& phoneId);

}  // namespace kelvaro
