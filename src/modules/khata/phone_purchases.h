#pragma once

#include <QString>
#include <QStringList>
#include <expected>
#include <optional>
#include <stdexcept>
#include <vector>

#include "core/result.h"
#include "data/box_revisions.h"
#include "data/models/phone_model_entry.h"
#include "data/models/phone_record.h"
#include "data/records.h"
#include "modules/khata/imei_ledger.h"
#include "modules/khata/phone_draft.h"
#include "modules/khata/shipment.h"

namespace kelvaro {

class AuthService;
class DovraService;
class SyncTrigger;
class UserPrompts;

/// Buying a phone whose IMEI is in stock on another live record of the shop.
class ImeiInStockException : public std::runtime_error {
public:
  explicit ImeiInStockException(const QString& imei);
  const QString& imei() const { return imei_; }

private:
  QString imei_;
};

/// Why `PhonePurchases::update` wrote nothing. `duplicateImei` is set when an IMEI of the draft is in stock on
/// another phone; `refusal` then reads "Duplicate IMEI" / "IMEI … is already registered.".
struct PhoneUpdateRefusal {
  Refusal refusal;
  OptionalText duplicateImei;
};

/// Buying phones into stock and editing what was bought, for the current shop (the signed-in user's). Each new
/// phone is stored together with the account that paid for it and the branch it lies in, and teaches the catalogue
/// of phone models its brand and model, all in one commit: a failing disk throws with nothing written. A purchase
/// writes no voucher and no audit event; the cash book finds it by the box change. A write that succeeds asks for
/// one sync.
class PhonePurchases {
public:
  /// Most phones that one shipment may bring in.
  static constexpr int batchLimit = 200;

  /// Every argument must outlive the service.
  PhonePurchases(DovraService& dovra, AuthService& session, UserPrompts& prompts, SyncTrigger& sync);

  /// Buys the phone and returns it as stored. Null, with nothing written, without "khata.create" (after the
  /// no-access toast) or when the buy date is locked (after a "Books locked" toast). Throws `ImeiInStockException`
  /// when one of its IMEIs is in stock.
  Shared<PhoneRecord> add(const PhoneDraft& draft, bool rememberRate);

  /// Writes the draft over the stored phone, read again by id. Refused without "khata.edit" (after the toast), for a
  /// phone that is missing or deleted, for an unsold phone when an IMEI of the draft is in stock on another
  /// (`duplicateImei`), and when the buy price, owed amount or buy date changes while the old or the new buy date is
  /// locked. Neither the paid-from account nor the branch nor the catalogue changes.
  std::expected<void, PhoneUpdateRefusal> update(const QString& phoneId, const PhoneDraft& draft);

  /// Refused with the first problem, nothing written: the drafts' own faults first (none, more than
  /// `batchLimit`, no brand or model, not one 15-digit IMEI, an IMEI twice, an IMEI in stock, no buy price), then
  /// "khata.create", then a locked buy date. Otherwise every phone is bought with its one IMEI and the same creation
  /// time, each model taught to the catalogue once, in one commit.
  Result<> addBatch(const std::vector<PhoneDraft>& drafts, bool rememberRate);
  /// The drafts' own first fault, translated; none when they may be bought.
  OptionalText checkBatch(const std::vector<PhoneDraft>& drafts) const;

  /// The IMEI against every phone of the current shop.
  ImeiVerdict checkImei(QStringView imei, const ImeiOffer& offer = {}) const;
  /// Whether a shipment's IMEI is in stock in the current shop: the check its intake and its rows are given.
  Shipment::InStock stockCheck() const;
  /// The first IMEI of the draft that is in stock on a phone other than `exceptId`.
  OptionalText imeiInStock(const PhoneDraft& draft, const OptionalText& exceptId = {}) const;

  /// Where a newly bought phone is: the account that paid for it (none for cash) and the current branch (none for
  /// the main one). Asks for no sync; meant to run inside the commit that stores the phone.
  void place(const PhoneRecord& phone, const QString& paidFrom);
  /// Counts one more purchase of the model in the catalogue, adding or reviving its entry; a new entry, or
  /// `rememberRate`, takes the buy price as its usual rate. Blank RAM or storage keep the entry's. Does nothing
  /// without a brand and a model. Asks for no sync.
  void learnModel(const QString& brand, const QString& model, const OptionalText& ram, Rupees buyPrice,
                  bool rememberRate, const OptionalText& storage);

  /// The shop's brand list, then the catalogue's brands, each once whatever its letter case.
  QStringList shopBrands() const;
  /// The shop's live, active catalogue entries, most bought first.
  Records<PhoneModelEntry> catalogue() const;
  /// The catalogue, then the models met only in stock as unsaved entries ("stock:" ids), most bought first. Worked
  /// out again only after the phones or the catalogue changed.
  const std::vector<PhoneModelEntry>& knownModels() const;
  /// Known models of the brand (any brand when blank) whose model holds `model` (any when blank), in any letter
  /// case; at most `limit` of them, all without one.
  std::vector<PhoneModelEntry> suggestionsFor(const QString& brand, const QString& model,
                                              std::optional<qsizetype> limit = 8) const;
  std::vector<PhoneModelEntry> modelsFor(const QString& brand) const { return suggestionsFor(brand, {}, {}); }

  /// The shop's colour names, or the built-in ones before the store and the session exist.
  static QStringList colorOptions();
  /// The shop's phone categories, or the built-in ones before the store and the session exist.
  static QStringList categoryOptions();
  /// The pieces between new lines, commas and semicolons, trimmed, without empty ones. No digit check.
  static QStringList parseImeiList(const QString& text);

private:
  QString shopId() const;
  Box<PhoneRecord>& phones() const;

  std::vector<PhoneModelEntry> workOutKnownModels() const;

  DovraService& dovra_;
  AuthService& session_;
  UserPrompts& prompts_;
  SyncTrigger& sync_;
  mutable std::vector<PhoneModelEntry> known_;
  mutable std::optional<std::pair<BoxRevisions, QString>> knownFor_;
};

}  // namespace kelvaro
