#pragma once

#include <QObject>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "data/box_revisions.h"
#include "modules/ledger/ledger_directory.h"
#include "platform/observable.h"
#include "platform/signal.h"

namespace kelvaro {

class DovraService;

/// Every record of the boxes the directory is made of, as they stand now, for the shop `shopId` (empty: every
/// shop). A box that is not open counts as empty, with a line in the log. The boxes are read on several cores at
/// once: handing out a record touches it, and the boxes are large.
LedgerSources ledgerSourcesOf(DovraService& dovra, const QString& shopId);

/// The one ledger directory of the program, for the session's shop. It is built when first read, and built again
/// when read after a change of a box it comes from, or of the shop; until then nothing is worked out, so a page
/// that is not shown costs nothing. Vouchers that no one is filed under (a walk-in's receipt, the rent) leave the
/// directory as it was, and a new payment to a known supplier is filed into a copy that shares the rest: a voucher
/// saved costs no build unless it concerns another party. So are a few phones changed in place, as a sale changes
/// one, where the directory can tell where they go, and a customer's contact added. `changed` tells once for each burst
/// of changes, after the boxes have told theirs, so that a shown page reads the directory again.
class LedgerDirectoryNotifier {
public:
  /// Must outlive neither the store nor `shopId`.
  LedgerDirectoryNotifier(DovraService& dovra, const Observable<QString>& shopId);
  LedgerDirectoryNotifier(const LedgerDirectoryNotifier&) = delete;
  LedgerDirectoryNotifier& operator=(const LedgerDirectoryNotifier&) = delete;
  ~LedgerDirectoryNotifier();

  /// The directory as the boxes stand now. It stays whole for whoever holds it, also after later changes. A box
  /// that is not open counts as empty.
  std::shared_ptr<const LedgerDirectory> directory() const;
  const Signal<>& changed() const { return changed_; }
  /// How many times the directory has been built.
  int builds() const { return builds_; }

private:
  /// Where the boxes other than the phones, vouchers and contacts stand now.
  BoxRevisions revisionsNow() const;
  /// Whether the directory, with the phones changed since put in place of those it was made from, stands on the
  /// phones as they are; moves past them when it does. False where a build must place them.
  bool followPhones() const;
  /// Notes where the phones stand, for the directory just built from `phones`.
  void notePhones(Records<PhoneRecord>&& phones) const;
  /// Whether the directory, with the contacts added since filed into it, stands on the contacts as they are; moves
  /// past them when it does. False where a build must file them.
  bool followContacts() const;
  /// Notes where the contacts stand, for the directory just built from `contacts`.
  void noteContacts(const Records<ContactEntry>& contacts) const;
  /// Whether the directory, with the vouchers changed since filed into it where they go, stands on the vouchers as
  /// they are; moves past them when it does. False where a build must file them.
  bool followVouchers() const;
  /// Whether the voucher under `key` may be filed in the directory: filed since the build, or filed by it.
  bool mayHaveFiled(const BoxKey& key) const;
  /// Notes where the vouchers stand, for the directory just built.
  void noteVouchers() const;
  void scheduleChanged();

  DovraService& dovra_;
  const Observable<QString>& shopId_;
  mutable std::shared_ptr<const LedgerDirectory> directory_;
  mutable QString builtFor_;
  mutable BoxRevisions builtAt_;
  /// The vouchers' box at the build, the revision and the place in its change journal gone past since, and the
  /// vouchers filed by the build, once asked for.
  mutable const BoxBase* vouchersBox_ = nullptr;
  mutable quint64 vouchersRevision_ = 0;
  mutable quint64 vouchersAt_ = 0;
  mutable std::optional<QSet<QString>> filed_;
  /// The phones' box at the build, the revision and place in its change journal gone past since, and the phones
  /// the directory now stands on, in key order.
  mutable const BoxBase* phonesBox_ = nullptr;
  mutable quint64 phonesRevision_ = 0;
  mutable quint64 phonesAt_ = 0;
  mutable Records<PhoneRecord> builtPhones_;
  /// The contacts' box at the build, the revision and place in its change journal gone past since, and the keys of
  /// the contacts the directory now stands on, in order.
  mutable const BoxBase* contactsBox_ = nullptr;
  mutable quint64 contactsRevision_ = 0;
  mutable quint64 contactsAt_ = 0;
  mutable std::vector<BoxKey> builtContacts_;
  /// The vouchers the directory was built from, and those filed into it since.
  mutable Records<Voucher> builtVouchers_;
  mutable QSet<QString> filedSince_;
  mutable int builds_ = 0;
  Signal<> changed_;
  std::vector<Connection> connections_;
  QObject context_;
  bool scheduled_ = false;
};

}  // namespace kelvaro
