/*
 * Buys phones into stock, one at a time or as a shipment, edits them afterwards and keeps the list
 * of models that buying teaches. The two ways of buying run their checks first and then, inside
 * one commit, place and store each phone and teach its model, while an edit rewrites only the
 * stored record. The IMEI checks read the same box of phones that those writes fill. Sync is
 * triggered after the writes, so a refusal never reaches it. Model suggestions come from a cached
 * list that is rebuilt when either box or the shop changes.
 */
#include "modules/khata/phone_purchases.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>

#include "core/access/access.h"
#include "core/access/permission_keys.h"
#include "core/branches/branches.h"
#include "core/interaction/sync_trigger.h"
#include "core/interaction/user_prompts.h"
#include "core/services/auth_service.h"
#include "core/services/dovra_service.h"
#include "data/record_id.h"
#include "l10n/app_trans.h"
#include "modules/accounting/buy_account.h"
#include "modules/accounting/date_lock.h"
#include "modules/branches/phone_location.h"
#include "modules/products/catalog_lists.h"
#include "platform/clock.h"
#include "platform/stable_sort.h"

namespace kelvaro {
namespace {

/// The catalogue's key of a brand and model, as the stock's phones give it.
QString modelKey(const QString& brand, const QString& model) {
  // Trimming and lower case make spellings meet: " Nokia" with "105 " and "nokia" with "105" both
  // give "nokia|105".
  return brand.trimmed().toLower() + u'|' + model.trimmed().toLower();
}

QStringList optionsOr(CatalogKind kind) {
  // The callers are static and have no service members to read, so both services are looked up
  // here; if either one is absent, the built-in names are used.
  auto* dovra = Services::maybeFind<DovraService>();
  auto* session = Services::maybeFind<AuthService>();
  if (!dovra || !session) {
    const auto builtIn = CatalogLists::builtInNames(kind);
    return QStringList(builtIn.begin(), builtIn.end());
  }
  return CatalogLists::names(*dovra, session->shopId().value(), kind);
}

}  // namespace

ImeiInStockException::ImeiInStockException(const QString& imei)
    : std::runtime_error((u"IMEI "_s + imei + u" is already in stock"_s).toStdString()), imei_(imei) {}

PhonePurchases::PhonePurchases(DovraService& dovra, AuthService& session, UserPrompts& prompts, SyncTrigger& sync)
    : dovra_(dovra), session_(session), prompts_(prompts), sync_(sync) {}

QString PhonePurchases::shopId() const {
  return session_.shopId().value();
}

Box<PhoneRecord>& PhonePurchases::phones() const {
  return dovra_.box(boxes::phones);
}

Shared<PhoneRecord> PhonePurchases::add(const PhoneDraft& draft, bool rememberRate) {
  if (Access::deny(permission::khataCreate, prompts_)) return nullptr;
  if (const Result<> open = DateLock(dovra_).check(shopId(), draft.buyDate); !open) {
    prompts_.error("Books locked"_tr, open.error().message);
    return nullptr;
  }
  // Comes after the permission and date checks, so a draft that fails one of those returns null
  // even when its IMEI is also in stock. Thrown before the commit, so there is nothing to undo.
  if (const OptionalText imei = imeiInStock(draft)) throw ImeiInStockException(*imei);

  PhoneRecord phone = draft.newPhone(shopId(), Clock::now());
  // Copied out because the record is moved into the box below, yet its id is needed afterwards.
  // The steps that read the phone must stay ahead of that move.
  const QString id = phone.clientId;
  dovra_.dovra().commit([&] {
    place(phone, draft.paidFrom);
    learnModel(phone.brand, phone.model, phone.ram, phone.buyPrice, rememberRate, phone.storage);
    phones().put(id, std::move(phone));
  });
  sync_.triggerSync();
  return phones().get(id);
}

std::expected<void, PhoneUpdateRefusal> PhonePurchases::update(const QString& phoneId, const PhoneDraft& draft) {
  const auto refused = [](Refusal refusal, OptionalText imei = {}) {
    return std::unexpected(PhoneUpdateRefusal{.refusal = std::move(refusal), .duplicateImei = std::move(imei)});
  };
  if (Access::deny(permission::khataEdit, prompts_)) return refused({.message = Access::deniedMessage()});

  const Shared<PhoneRecord> stored = phones().get(phoneId);
  if (!stored || stored->isDeleted) return refused({.message = "This phone has been deleted."_tr});
  // A phone already sold skips this check, so its record stays editable while the same IMEI is in
  // stock on another one. Passing its own id keeps an unsold phone from counting as its own
  // duplicate.
  if (!stored->sellDate) {
    if (const OptionalText imei = imeiInStock(draft, stored->clientId)) {
      return refused({.message = "imeiAlreadyRegistered"_tr.trParams({{"imei", *imei}}), .title = "Duplicate IMEI"_tr},
                     imei);
    }
  }

  // The draft goes onto a copy: the stored record stays as it was for the comparison below, and a
  // refusal simply drops the copy.
  PhoneRecord changed = *stored;
  draft.applyTo(changed);
  const bool touchesMoney = changed.buyPrice != stored->buyPrice ||
                            changed.purchaseCreditAmount != stored->purchaseCreditAmount ||
                            changed.buyDate != stored->buyDate;
  if (touchesMoney) {
    const DateLock lock(dovra_);
    // Both dates are checked so that a purchase can be moved neither out of a locked period nor
    // into one. The lock asked is that of the phone's own shop.
    for (const DateTime date : {stored->buyDate, changed.buyDate}) {
      if (Result<> open = lock.check(stored->shopId, date); !open) return refused(std::move(open.error()));
    }
  }

  phones().put(phoneId, std::move(changed));
  sync_.triggerSync();
  return {};
}

OptionalText PhonePurchases::checkBatch(const std::vector<PhoneDraft>& drafts) const {
  if (drafts.empty()) return "Add at least one IMEI to the shipment."_tr.tr();
  if (drafts.size() > size_t(batchLimit)) {
    return "That is more than @v1 phones at once. Split the shipment into smaller batches."_tr.trParams(
        {{"v1", QString::number(batchLimit)}});
  }
  // Holds normalized digits, so one IMEI typed in two ways still counts as a repeat. The stock
  // check cannot find such a repeat, because nothing of the batch is stored yet.
  QSet<QString> seen;
  int n = 0;
  for (const PhoneDraft& draft : drafts) {
    // Counted up before use, so the first draft is called "Phone 1".
    const QString label = "Phone @n"_tr.trParams({{"n", QString::number(++n)}});
    if (draft.brand.trimmed().isEmpty() || draft.model.trimmed().isEmpty())
      return label + u": "_s + "Brand and model are required."_tr.tr();
    const QString digits = ImeiLedger::normalize(draft.imei);
    if (digits.size() != 15)
      return label + u": "_s + "An IMEI is 15 digits. These are not: @list"_tr.trParams({{"list", draft.imei}});
    if (seen.contains(digits)) return "The same IMEI is listed more than once: @list"_tr.trParams({{"list", digits}});
    seen.insert(digits);
    if (checkImei(digits).state == ImeiState::inStock)
      return "Already recorded on a phone: @list"_tr.trParams({{"list", digits}});
    if (draft.buyPrice < 1) return label + u": "_s + "Enter the buy price."_tr.tr();
  }
  return std::nullopt;
}

Result<> PhonePurchases::addBatch(const std::vector<PhoneDraft>& drafts, bool rememberRate) {
  if (const OptionalText problem = checkBatch(drafts)) return refuse(*problem);
  if (Access::deny(permission::khataCreate, prompts_)) return refuse(Access::deniedMessage());
  const DateLock lock(dovra_);
  // Every date is checked before anything is written, so one locked date refuses the whole
  // shipment.
  for (const PhoneDraft& draft : drafts) {
    if (Result<> open = lock.check(shopId(), draft.buyDate); !open) return std::unexpected(std::move(open.error()));
  }

  const DateTime now = Clock::now();
  dovra_.dovra().commit([&] {
    // The first draft of each model is kept, in shipment order, as a pointer into the caller's
    // vector. Three drafts of one model at 50000, 52000 and 51000 thus raise its count by 1, and
    // only 50000 can become its rate.
    std::vector<std::pair<QString, const PhoneDraft*>> models;
    QSet<QString> taught;
    for (const PhoneDraft& draft : drafts) {
      PhoneRecord phone = draft.newPhone(shopId(), now, ImeiLedger::normalize(draft.imei));
      place(phone, draft.paidFrom);
      const QString id = phone.clientId;
      phones().put(id, std::move(phone));
      if (const QString key = modelKey(draft.brand, draft.model); !taught.contains(key)) {
        taught.insert(key);
        models.emplace_back(key, &draft);
      }
    }
    for (const auto& [key, draft] : models) {
      learnModel(draft->brand, draft->model, trimmedOrNone(draft->ram), draft->buyPrice, rememberRate,
                 trimmedOrNone(draft->storage));
    }
  });
  sync_.triggerSync();
  return {};
}

ImeiVerdict PhonePurchases::checkImei(QStringView imei, const ImeiOffer& offer) const {
  return ImeiLedger::checkIn(phones(), imei, shopId(), offer);
}

Shipment::InStock PhonePurchases::stockCheck() const {
  // Captures this service, so the function must not outlive it. The box is read at each call, so
  // phones bought after it was handed out are seen too.
  return [this](const QString& imei) { return checkImei(imei).state == ImeiState::inStock; };
}

OptionalText PhonePurchases::imeiInStock(const PhoneDraft& draft, const OptionalText& exceptId) const {
  // Stops at the first match in the draft's order and returns the IMEI as the draft gives it,
  // ready for the message.
  for (const QString& imei : draft.imeis()) {
    if (checkImei(imei, {.exceptId = exceptId}).state == ImeiState::inStock) return imei;
  }
  return std::nullopt;
}

void PhonePurchases::place(const PhoneRecord& phone, const QString& paidFrom) {
  BuyAccount(dovra_).set(shopId(), phone.clientId, paidFrom);
  // No location is written when there is no current branch or it is the main one.
  if (const OptionalText branch = Branches::currentId(dovra_); branch && *branch != branch_id::main)
    PhoneLocation::place(dovra_, shopId(), phone.clientId, *branch);
}

void PhonePurchases::learnModel(const QString& brand, const QString& model, const OptionalText& ram, Rupees buyPrice,
                                bool rememberRate, const OptionalText& storage) {
  if (brand.trimmed().isEmpty() || model.trimmed().isEmpty()) return;
  Box<PhoneModelEntry>& entries = dovra_.box(boxes::phoneModels);
  const QString key = PhoneModelEntry::keyFor(brand, model);
  const DateTime now = Clock::now();
  PhoneModelEntry entry;
  if (const Shared<PhoneModelEntry> stored = entries.get(key)) {
    // Starts from a copy of the stored entry, even a deleted one, so its id, creation time and
    // count carry on when it is revived below.
    entry = *stored;
  } else {
    entry.clientId = newUuid();
    entry.shopId = shopId();
    entry.brand = brand.trimmed();
    entry.model = model.trimmed();
    entry.defaultRate = buyPrice;
    entry.createdAt = now;
  }
  // Without the flag a known model keeps its rate: an entry at 40000 bought again at 42000 stays
  // at 40000.
  if (rememberRate) entry.defaultRate = buyPrice;
  if (const OptionalText given = trimmedOrNone(ram)) entry.ram = given;
  if (const OptionalText given = trimmedOrNone(storage)) entry.storage = given;
  // This count is what the catalogue is sorted by, so it also decides which suggestions come
  // first.
  entry.timesUsed += 1;
  entry.isDeleted = false;
  entry.isSynced = false;
  entry.updatedAt = now;
  entries.put(key, std::move(entry));
}

QStringList PhonePurchases::shopBrands() const {
  QStringList brands;
  QSet<QString> seen;
  // The first spelling met wins: "Samsung" in the shop's list keeps out "SAMSUNG" from the
  // catalogue.
  const auto add = [&](const QString& brand) {
    if (brand.trimmed().isEmpty() || seen.contains(brand.toLower())) return;
    seen.insert(brand.toLower());
    brands.append(brand);
  };
  for (const QString& brand : CatalogLists::names(dovra_, shopId(), CatalogKind::brand)) add(brand);
  for (const Shared<PhoneModelEntry>& entry : catalogue()) add(entry->brand);
  return brands;
}

Records<PhoneModelEntry> PhonePurchases::catalogue() const {
  const QString shop = shopId();
  Records<PhoneModelEntry> entries;
  for (Shared<PhoneModelEntry>& entry : dovra_.box(boxes::phoneModels).records()) {
    // With an empty shop id the shop test is skipped, and entries of any shop pass.
    if (entry->isDeleted || !entry->isActive || (!shop.isEmpty() && entry->shopId != shop)) continue;
    entries.push_back(std::move(entry));
  }
  stableSort(entries, [](const Shared<PhoneModelEntry>& a, const Shared<PhoneModelEntry>& b) {
    return a->timesUsed > b->timesUsed;
  });
  return entries;
}

const std::vector<PhoneModelEntry>& PhonePurchases::knownModels() const {
  auto current = std::pair(BoxRevisions{&phones(), &dovra_.box(boxes::phoneModels)}, shopId());
  // The shop id is part of the key, so a change of shop rebuilds the list as well. The cached list
  // is returned by reference, and a later call that rebuilds it replaces its contents.
  if (knownFor_ != current) {
    known_ = workOutKnownModels();
    // Set only after the list is built: if building throws, the old key stays and the next call
    // tries again.
    knownFor_ = std::move(current);
  }
  return known_;
}

std::vector<PhoneModelEntry> PhonePurchases::workOutKnownModels() const {
  std::vector<PhoneModelEntry> known;
  QSet<QString> keys;
  for (const Shared<PhoneModelEntry>& entry : catalogue()) {
    keys.insert(entry->brand.toLower() + u'|' + entry->model.toLower());
    known.push_back(*entry);
  }

  struct Seen {
    Shared<PhoneRecord> first;
    qint64 count = 0;
  };
  std::vector<std::pair<QString, Seen>> fromStock;
  // Maps each key to an index in the vector, which stays right while the vector grows and keeps
  // the models in the order they were met.
  QHash<QString, size_t> positions;
  const QString shop = shopId();
  for (const Shared<PhoneRecord>& phone : phones().records()) {
    if (phone->isDeleted || (!shop.isEmpty() && phone->shopId != shop)) continue;
    if (phone->brand.trimmed().isEmpty() || phone->model.trimmed().isEmpty()) continue;
    const QString key = modelKey(phone->brand, phone->model);
    if (keys.contains(key)) continue;
    auto position = positions.constFind(key);
    if (position == positions.cend()) {
      position = positions.insert(key, fromStock.size());
      // The first phone met of a model lends its spelling, RAM, storage and times to the entry;
      // later ones only add to the count.
      fromStock.emplace_back(key, Seen{.first = phone});
    }
    ++fromStock[*position].second.count;
  }

  std::vector<PhoneModelEntry> stockEntries;
  for (const auto& [key, seen] : fromStock) {
    PhoneModelEntry entry;
    entry.clientId = u"stock:"_s + key;
    entry.shopId = shop;
    entry.brand = seen.first->brand.trimmed();
    entry.model = seen.first->model.trimmed();
    entry.ram = seen.first->ram;
    entry.storage = seen.first->storage;
    entry.timesUsed = seen.count;
    entry.updatedAt = seen.first->updatedAt;
    entry.createdAt = seen.first->createdAt;
    stockEntries.push_back(std::move(entry));
  }
  // Sorted apart from the catalogue and appended after it, so a catalogue model bought once still
  // stands ahead of one with nine phones in stock.
  stableSort(stockEntries,
             [](const PhoneModelEntry& a, const PhoneModelEntry& b) { return a.timesUsed > b.timesUsed; });
  std::ranges::move(stockEntries, std::back_inserter(known));
  return known;
}

std::vector<PhoneModelEntry> PhonePurchases::suggestionsFor(const QString& brand, const QString& model,
                                                            std::optional<qsizetype> limit) const {
  const QString b = brand.trimmed().toLower();
  const QString m = model.trimmed().toLower();
  std::vector<PhoneModelEntry> found;
  for (const PhoneModelEntry& entry : knownModels()) {
    // Tested before adding, so a limit of 0 gives an empty list. The known models keep their
    // order, so the limit cuts off the later ones.
    if (limit && qsizetype(found.size()) >= *limit) break;
    // The brand must match whole, the model only in part: brand "sam" does not find "Samsung", but
    // model "s2" finds "Galaxy S21".
    if (!b.isEmpty() && entry.brand.toLower() != b) continue;
    if (!m.isEmpty() && !entry.model.toLower().contains(m)) continue;
    found.push_back(entry);
  }
  return found;
}

QStringList PhonePurchases::colorOptions() {
  return optionsOr(CatalogKind::color);
}

QStringList PhonePurchases::categoryOptions() {
  return optionsOr(CatalogKind::phoneCategory);
}

QStringList PhonePurchases::parseImeiList(const QString& text) {
  // A space does not separate, so "123 456, 789" gives "123 456" and "789".
  static const QRegularExpression separators(u"[\\n,;]+"_s);
  QStringList pieces;
  for (const QString& piece : text.split(separators)) {
    if (const QString trimmed = piece.trimmed(); !trimmed.isEmpty()) pieces.append(trimmed);
  }
  return pieces;
}

}  // namespace kelvaro
