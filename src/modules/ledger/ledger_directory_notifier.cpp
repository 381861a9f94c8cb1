#include "modules/ledger/ledger_directory_notifier.h"

#include <QTimer>
#include <algorithm>
#include <array>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

#include "core/services/dovra_service.h"
#include "core/services/store_boxes.h"
#include "platform/parallel.h"

namespace kelvaro {

namespace {

/// Reads every record of the box into `records` later, possibly on another thread; reads nothing when the box is
/// not open.
template <class T>
std::function<void()> readingOf(DovraService& dovra, const StoreBox<T>& which, Records<T>& records) {
  const auto failed = [](const std::exception& error) { qDebug("Could not read %s: %s", T::typeName, error.what()); };
  try {
    const Box<T>& box = dovra.box(which);
    return [&box, &records, failed] {
      try {
        records = recordsOf(box);
      } catch (const std::exception& error) {
        failed(error);
      }
    };
  } catch (const std::exception& error) {
    failed(error);
    return [] {};
  }
}

/// The keys changed in `journal` since `position`, each once and in order; none where the journal no longer reaches
/// back to it, or where more than `most` changed, for which a build costs less than following them one by one.
std::optional<std::vector<BoxKey>> keysChangedSince(const ChangeJournal& journal, quint64 position,
                                                    size_t most = std::numeric_limits<size_t>::max()) {
  const auto changed = journal.since(position);
  // A burst of changes is mostly of a few keys changed again and again: it is sorted out only when not too long.
  if (!changed || (changed->size() + 3) / 4 > most) return std::nullopt;
  std::vector<BoxKey> keys(changed->begin(), changed->end());
  std::ranges::sort(keys);
  const auto [last, end] = std::ranges::unique(keys);
  keys.erase(last, end);
  if (keys.size() > most) return std::nullopt;
  return keys;
}

}  // namespace

LedgerSources ledgerSourcesOf(DovraService& dovra, const QString& shopId) {
  LedgerSources sources{.shopId = shopId};
  // The largest boxes first, so that the last one read is a small one.
  const std::array reads = {
      readingOf(dovra, boxes::vouchers, sources.vouchers),
      readingOf(dovra, boxes::stockMovements, sources.stockMovements),
      readingOf(dovra, boxes::phones, sources.phones),
      readingOf(dovra, boxes::invoices, sources.invoices),
      readingOf(dovra, boxes::products, sources.products),
      readingOf(dovra, boxes::saleReversals, sources.reversals),
      readingOf(dovra, boxes::contacts, sources.contacts),
      readingOf(dovra, boxes::repairTickets, sources.repairTickets),
  };
  forEachInParallel(reads.size(), [&](size_t at) { reads[at](); });
  return sources;
}

LedgerDirectoryNotifier::LedgerDirectoryNotifier(DovraService& dovra, const Observable<QString>& shopId)
    : dovra_(dovra), shopId_(shopId) {
  for (const QString& name :
       {boxes::phones.name, boxes::vouchers.name, boxes::saleReversals.name, boxes::repairTickets.name,
        boxes::contacts.name, boxes::stockMovements.name, boxes::invoices.name, boxes::products.name}) {
    if (const BoxBase* box = dovra.dovra().boxWithoutCheck(name)) {
      connections_.push_back(box->changed().connect([this](std::span<const BoxEvent>) { scheduleChanged(); }));
    }
  }
  connections_.push_back(shopId.changed().connect([this] { scheduleChanged(); }));
}

LedgerDirectoryNotifier::~LedgerDirectoryNotifier() = default;

BoxRevisions LedgerDirectoryNotifier::revisionsNow() const {
  const auto box = [&](const QString& name) -> const BoxBase* { return dovra_.dovra().boxWithoutCheck(name); };
  return {box(boxes::saleReversals.name), box(boxes::repairTickets.name), box(boxes::stockMovements.name),
          box(boxes::invoices.name), box(boxes::products.name)};
}

void LedgerDirectoryNotifier::notePhones(Records<PhoneRecord>&& phones) const {
  phonesBox_ = dovra_.dovra().boxWithoutCheck(boxes::phones.name);
  builtPhones_ = std::move(phones);
  if (!phonesBox_) return;
  Box<PhoneRecord>& box = dovra_.box(boxes::phones);
  phonesRevision_ = box.revision();
  phonesAt_ = box.changeJournal().end();
}

bool LedgerDirectoryNotifier::followPhones() const {
  const BoxBase* now = dovra_.dovra().boxWithoutCheck(boxes::phones.name);
  if (now != phonesBox_) return false;
  if (!now || now->revision() == phonesRevision_) return true;
  Box<PhoneRecord>& box = dovra_.box(boxes::phones);
  const ChangeJournal& journal = box.changeJournal();
  // Each phone placed works its people out again, and copies a side that others hold: beyond a few, a build
  // costs less.
  constexpr size_t mostPlaced = 8;
  const std::optional<std::vector<BoxKey>> keys = keysChangedSince(journal, phonesAt_, mostPlaced);
  if (!keys) return false;

  // Only a phone the build met, and still there, can be put in place of the one it met. Where no one else holds
  // the directory, its sides change where they are.
  LedgerDirectory placed = *directory_;
  if (directory_.use_count() == 1) directory_.reset();
  std::vector<std::pair<size_t, Shared<PhoneRecord>>> standing;
  for (const BoxKey& key : *keys) {
    const auto at = std::ranges::lower_bound(builtPhones_, key, {},
                                             [](const Shared<PhoneRecord>& phone) { return BoxKey(phone->clientId); });
    if (at == builtPhones_.end() || BoxKey((*at)->clientId) != key) return false;
    Shared<PhoneRecord> phone = box.get(key);
    const auto place = size_t(at - builtPhones_.begin());
    if (!phone || !placed.placePhone(*at, phone, place)) return false;
    standing.emplace_back(place, std::move(phone));
  }
  directory_ = std::make_shared<const LedgerDirectory>(std::move(placed));
  for (auto& [place, phone] : standing) builtPhones_[place] = std::move(phone);
  phonesRevision_ = box.revision();
  phonesAt_ = journal.end();
  return true;
}

void LedgerDirectoryNotifier::noteContacts(const Records<ContactEntry>& contacts) const {
  contactsBox_ = dovra_.dovra().boxWithoutCheck(boxes::contacts.name);
  builtContacts_.clear();
  builtContacts_.reserve(contacts.size());
  for (const Shared<ContactEntry>& contact : contacts) builtContacts_.emplace_back(contact->clientId);
  if (!contactsBox_) return;
  Box<ContactEntry>& box = dovra_.box(boxes::contacts);
  contactsRevision_ = box.revision();
  contactsAt_ = box.changeJournal().end();
}

bool LedgerDirectoryNotifier::followContacts() const {
  const BoxBase* now = dovra_.dovra().boxWithoutCheck(boxes::contacts.name);
  if (now != contactsBox_) return false;
  if (!now || now->revision() == contactsRevision_) return true;
  Box<ContactEntry>& box = dovra_.box(boxes::contacts);
  const ChangeJournal& journal = box.changeJournal();
  // A contact is added one at a time; an import or a restore is built.
  constexpr size_t mostFiled = 8;
  const std::optional<std::vector<BoxKey>> keys = keysChangedSince(journal, contactsAt_, mostFiled);
  if (!keys) return false;

  // Only a contact new to the directory is filed, each in key order, so that its place counts those filed before
  // it. Where no one else holds the directory, its sides change where they are.
  LedgerDirectory filed = *directory_;
  if (directory_.use_count() == 1) directory_.reset();
  for (const BoxKey& key : *keys) {
    const auto at = std::ranges::lower_bound(builtContacts_, key);
    if (at != builtContacts_.end() && *at == key) return false;
    const Shared<ContactEntry> contact = box.get(key);
    if (!contact || !filed.fileContact(*contact, size_t(at - builtContacts_.begin()))) return false;
    builtContacts_.insert(at, key);
  }
  directory_ = std::make_shared<const LedgerDirectory>(std::move(filed));
  contactsRevision_ = box.revision();
  contactsAt_ = journal.end();
  return true;
}

void LedgerDirectoryNotifier::noteVouchers() const {
  vouchersBox_ = dovra_.dovra().boxWithoutCheck(boxes::vouchers.name);
  filed_.reset();
  filedSince_.clear();
  if (!vouchersBox_) return;
  Box<Voucher>& box = dovra_.box(boxes::vouchers);
  vouchersRevision_ = box.revision();
  vouchersAt_ = box.changeJournal().end();
}

bool LedgerDirectoryNotifier::mayHaveFiled(const BoxKey& key) const {
  if (filedSince_.contains(key.toString())) return true;
  // The vouchers of the build are in key order.
  const auto at = std::ranges::lower_bound(builtVouchers_, key, {},
                                           [](const Shared<Voucher>& voucher) { return BoxKey(voucher->clientId); });
  if (at == builtVouchers_.end() || BoxKey((*at)->clientId) != key || !LedgerDirectory::mayFile(**at, builtFor_)) {
    return false;
  }
  if (!filed_) filed_ = directory_->filedVouchers();
  return filed_->contains(key.toString());
}

bool LedgerDirectoryNotifier::followVouchers() const {
  const BoxBase* now = dovra_.dovra().boxWithoutCheck(boxes::vouchers.name);
  if (now != vouchersBox_) return false;
  if (!now || now->revision() == vouchersRevision_) return true;
  Box<Voucher>& box = dovra_.box(boxes::vouchers);
  const ChangeJournal& journal = box.changeJournal();
  // A voucher changed twice since is looked at once.
  const std::optional<std::vector<BoxKey>> keys = keysChangedSince(journal, vouchersAt_);
  if (!keys) return false;

  // A voucher filed before and changed since has the directory built again. Those that may be filed now are filed
  // one by one where the directory can tell where they go, else it is built again.
  std::vector<Shared<Voucher>> filing;
  for (const BoxKey& key : *keys) {
    if (mayHaveFiled(key)) return false;
    if (Shared<Voucher> voucher = box.get(key); voucher && LedgerDirectory::mayFile(*voucher, builtFor_)) {
      filing.push_back(std::move(voucher));
    }
  }
  if (!filing.empty()) {
    const Box<PhoneRecord>& phones = dovra_.box(boxes::phones);
    std::optional<LedgerDirectory> filed = *directory_;
    for (const Shared<Voucher>& voucher : filing) {
      filed = filed->withPayment(voucher, voucher->phoneClientId ? phones.get(*voucher->phoneClientId) : nullptr);
      if (!filed) return false;
    }
    directory_ = std::make_shared<const LedgerDirectory>(*std::move(filed));
    for (const Shared<Voucher>& voucher : filing) filedSince_.insert(voucher->clientId);
  }
  vouchersRevision_ = box.revision();
  vouchersAt_ = journal.end();
  return true;
}

std::shared_ptr<const LedgerDirectory> LedgerDirectoryNotifier::directory() const {
  const BoxRevisions now = revisionsNow();
  // The phones first: a payment for a phone is filed by the phone as the directory stands on it.
  if (directory_ && builtFor_ == shopId_.value() && builtAt_ == now && followPhones() && followContacts() &&
      followVouchers()) {
    return directory_;
  }
  LedgerSources sources = ledgerSourcesOf(dovra_, shopId_.value());
  directory_ = std::make_shared<const LedgerDirectory>(LedgerDirectory::build(std::as_const(sources)));
  // Kept, to put changed phones in place and to tell which vouchers changed since may have been filed.
  notePhones(std::move(sources.phones));
  noteContacts(sources.contacts);
  builtVouchers_ = std::move(sources.vouchers);
  releaseInParallel(std::move(sources));
  builtFor_ = shopId_.value();
  builtAt_ = now;
  noteVouchers();
  ++builds_;
  return directory_;
}

void LedgerDirectoryNotifier::scheduleChanged() {
  if (std::exchange(scheduled_, true)) return;
  QTimer::singleShot(0, &context_, [this] {
    scheduled_ = false;
    changed_.notify();
  });
}

}  // namespace kelvaro
