#include "modules/ledger/ledger_directory.h"

#include <QSet>
#include <algorithm>
#include <deque>
#include <numeric>
#include <optional>
#include <span>
#include <type_traits>
#include <utility>

#include "data/models/party_type.h"
#include "data/party_key.h"
#include "l10n/app_trans.h"
#include "modules/sales/invoice_book.h"
#include "platform/parallel.h"
#include "platform/stable_sort.h"

namespace kelvaro {

namespace {

/// Blank as a trimmed text is empty, without making one.
bool isBlank(const OptionalText& text) {
  return !text || std::ranges::all_of(*text, [](QChar c) { return c.isSpace(); });
}

/// Equal texts, looked at inline: the book compares a shop id, a type or a kind of every record, and most of those
/// texts are the same length as what they are compared with.
bool same(QStringView a, QStringView b) {
  return a.size() == b.size() && (a.utf16() == b.utf16() || std::equal(a.begin(), a.end(), b.begin()));
}

/// Whether the text is there and is `value`.
bool holds(const OptionalText& text, QStringView value) {
  return text && same(*text, value);
}

bool beginsWith(QStringView text, QStringView prefix) {
  return text.size() >= prefix.size() && same(text.first(prefix.size()), prefix);
}

/// The cash book posts the purchases of phones and accessories by itself; the purchases count on their own. An id
/// of these kinds is whole with two more colons after its kind, as `AutomaticVoucherId::kindOf` reads it.
bool isPostedPurchase(const Voucher& voucher) {
  const QStringView id = voucher.clientId;
  qsizetype kindEnd = 0;
  if (beginsWith(id, u"cb:purchase:")) {
    kindEnd = 12;
  } else if (beginsWith(id, u"cb:accbuy:")) {
    kindEnd = 10;
  } else {
    return false;
  }
  // The last parts are the short ones.
  int colons = 0;
  for (qsizetype at = id.size() - 1; at >= kindEnd; --at) {
    if (id[at] == u':' && ++colons == 2) return true;
  }
  return false;
}

/// Most of a pass over the records is waiting for memory: each record lies apart from the others, and each of its
/// texts apart from it. So a pass asks for the members it reads of the record some places ahead, and for the
/// characters of its texts once that record has come, and the waits overlap.
constexpr size_t membersAhead = 8;
constexpr size_t textsAhead = 4;

template <class... Members>
void fetch(const Members&... members) {
  (__builtin_prefetch(&members), ...);
}

void fetchTexts(const auto&... texts) {
  const auto one = [](const auto& text) {
    if constexpr (std::is_same_v<std::remove_cvref_t<decltype(text)>, OptionalText>) {
      if (text) __builtin_prefetch(text->constData());
    } else {
      __builtin_prefetch(text.constData());
    }
  };
  (one(texts), ...);
}

/// Calls `visit` with each of `records` in turn, after `members` of the record `membersAhead` places on and `texts`
/// of the one `textsAhead` places on, which fetch what `visit` will read.
template <class Range, class Members, class Texts, class Visit>
void walk(const Range& records, Members members, Texts texts, Visit visit) {
  const size_t count = records.size();
  for (size_t i = 0; i < count; ++i) {
    if (i + membersAhead < count) members(*records[i + membersAhead]);
    if (i + textsAhead < count) texts(*records[i + textsAhead]);
    visit(records[i]);
  }
}

/// How many records a core takes at a time where a pass over them is shared out.
constexpr size_t batchOfRecords = 1024;

/// `sort(record)` of each of `records`, in their order, worked out on several cores: the part of a pass that reads
/// the records, so that what is left of it reads only these results. Each call may read its own record and what no
/// one writes meanwhile; `members` and `texts` fetch what it reads, as for `walk`.
template <class T, class Members, class Texts, class Sort>
auto sortedOut(const Records<T>& records, Members members, Texts texts, const Sort& sort) {
  std::vector<std::invoke_result_t<const Sort&, const Shared<T>&>> sorted(records.size());
  constexpr size_t batch = batchOfRecords;
  forEachInParallel((records.size() + batch - 1) / batch, [&](size_t at) {
    const size_t begin = at * batch;
    size_t i = begin;
    walk(std::span(records).subspan(begin, std::min(batch, records.size() - begin)), members, texts,
         [&](const Shared<T>& record) { sorted[i++] = sort(record); });
  });
  return sorted;
}

/// A record and the key of the person it goes to; none when it goes to no one. The record is shared where the key
/// is worked out, so that the person it goes to takes it over as it is.
template <class T>
struct Keyed {
  OptionalText key;
  Shared<T> record;
  /// The part of the side that the key falls to.
  size_t part = 0;
};

/// A party's phone and name as the records give them, trimmed.
struct PartyTexts {
  OptionalText phone;
  OptionalText name;

  PartyTexts() = default;
  PartyTexts(const OptionalText& givenPhone, const OptionalText& givenName)
      : phone(trimmedOrNone(givenPhone)), name(trimmedOrNone(givenName)) {}
};

/// One side of the book while it is gathered: its people filed by key, in parts, so that the records of the people
/// of different parts can be taken on different cores at once. A key falls to one part, whatever the record. Each
/// person keeps the count of records met before the first of theirs, which orders the people of all parts.
class Side {
public:
  Side(LedgerPersonType type, size_t parts) : type_(type), parts_(parts) {}

  size_t partCount() const { return parts_.size(); }
  size_t partOf(const QString& key) const { return qHash(key) % parts_.size(); }

  LedgerPersonRecords* find(const QString& key) { return find(partOf(key), key); }
  /// The same, where the key is known to fall to `part`: on that part's core.
  LedgerPersonRecords* find(size_t part, const QString& key) {
    Part& in = parts_[part];
    const auto at = in.index.constFind(key);
    return at == in.index.constEnd() ? nullptr : &in.people[*at].person;
  }

  LedgerPersonRecords& make(size_t met, QString key, QString name, OptionalText phone,
                            OptionalText cnic = std::nullopt) {
    const size_t part = partOf(key);
    return make(part, met, std::move(key), std::move(name), std::move(phone), std::move(cnic));
  }
  LedgerPersonRecords& make(size_t part, size_t met, QString key, QString name, OptionalText phone,
                            OptionalText cnic = std::nullopt) {
    Part& in = parts_[part];
    in.index.insert(key, in.people.size());
    // Only suppliers are looked up by name; the first made of a part keeps it.
    if (type_ == LedgerPersonType::supplier) {
      const QString lowerName = name.trimmed().toLower();
      if (!in.byName.contains(lowerName)) in.byName.insert(lowerName, in.people.size());
    }
    Met& made = in.people.emplace_back();
    made.met = met;
    made.person.key = std::move(key);
    made.person.name = std::move(name);
    made.person.phone = std::move(phone);
    made.person.cnic = std::move(cnic);
    made.person.type = type_;
    return made.person;
  }

  /// The first person made whose trimmed name, in lower case, is `lowerName`.
  LedgerPersonRecords* findByName(const QString& lowerName) {
    Met* first = nullptr;
    for (Part& part : parts_) {
      const auto at = part.byName.constFind(lowerName);
      if (at != part.byName.constEnd() && (!first || part.people[*at].met < first->met)) first = &part.people[*at];
    }
    return first ? &first->person : nullptr;
  }

  /// The people of every part in the order they were made; they stay with the side.
  std::vector<LedgerPersonRecords*> inOrder() {
    std::vector<LedgerPersonRecords*> people;
    people.reserve(made().size());
    for (Met* person : made()) people.push_back(&person->person);
    return people;
  }
  /// For each of `inOrder`, how many records were met before it was made.
  std::vector<size_t> metInOrder() {
    std::vector<size_t> met;
    met.reserve(made().size());
    for (Met* person : made()) met.push_back(person->met);
    return met;
  }

private:
  struct Met {
    size_t met = 0;
    LedgerPersonRecords person;
  };
  struct Part {
    std::deque<Met> people;  // a person made stays where it is
    QHash<QString, size_t> index;
    QHash<QString, size_t> byName;
  };

  const std::vector<Met*>& made() {
    if (made_.empty()) {
      for (Part& part : parts_) {
        for (Met& person : part.people) made_.push_back(&person);
      }
      std::ranges::sort(made_, {}, &Met::met);
    }
    return made_;
  }

  LedgerPersonType type_;
  std::vector<Part> parts_;
  std::vector<Met*> made_;  // once every person is made
};

class Gatherer {
public:
  explicit Gatherer(const LedgerSources& sources) : sources_(sources) {}

  /// The steps of each side, in their order. The sides are apart: neither reads the other, so that they may be
  /// gathered at the same time; the supplier side needs no translated text, so that it may run off the calling
  /// thread.
  void gatherCustomers();
  void gatherSuppliers();
  /// The people of each side in the order they were first met; they stay with the gatherer.
  std::vector<LedgerPersonRecords*> customersMet() { return customers_.inOrder(); }
  std::vector<LedgerPersonRecords*> suppliersMet() { return suppliers_.inOrder(); }
  std::vector<size_t> customersMetAt() { return customers_.metInOrder(); }
  std::vector<size_t> suppliersMetAt() { return suppliers_.metInOrder(); }

private:
  bool inShop(const QString& shopId) const { return sources_.shopId.isEmpty() || same(shopId, sources_.shopId); }
  /// The vouchers that the book looks at at all.
  bool counts(const Voucher& voucher) const { return inShop(voucher.shopId) && !isPostedPurchase(voucher); }

  /// Whether the contact is a live one of the side, in the shop.
  bool isContactOf(const ContactEntry& contact, LedgerPersonType type) const;
  static void takeContact(LedgerPersonRecords& person, const ContactEntry& contact);
  /// The supplier of the party, made as the `met`th record when there is none.
  LedgerPersonRecords* supplierFor(const PartyTexts& party, size_t met);

  const LedgerSources& sources_;
  Side customers_{LedgerPersonType::customer, sharedThreads()};
  Side suppliers_{LedgerPersonType::supplier, sharedThreads()};
};

void Gatherer::gatherSuppliers() {
  // Each voucher is looked at once, and goes to the step that takes it. The steps hold the sources' own entries
  // until a person takes one.
  QHash<QString, std::vector<const Shared<Voucher>*>> phonePayments;
  std::vector<const Shared<Voucher>*> supplierPayments;
  const auto sortVouchers = [&] {
    const auto voucherMembers = [](const Voucher& v) {
      fetch(v, v.shopId, v.type, v.partyType, v.isDeleted, v.phoneClientId);
    };
    const auto voucherTexts = [](const Voucher& v) { fetchTexts(v.clientId, v.shopId, v.type, v.partyType); };
    walk(sources_.vouchers, voucherMembers, voucherTexts, [&](const Shared<Voucher>& voucher) {
      if (voucher->isDeleted || !same(voucher->type, voucher_type::payment) || !counts(*voucher)) return;
      // Payments tied to a phone, by phone, for its seller; refunds to its buyer are not among them.
      if (voucher->phoneClientId) {
        if (!holds(voucher->partyType, party_type::customer)) {
          phonePayments[*voucher->phoneClientId].push_back(&voucher);
        }
      } else if (holds(voucher->partyType, party_type::supplier)) {
        supplierPayments.push_back(&voucher);
      }
    });
  };
  const auto payPhone = [&](LedgerPersonRecords& supplier, const QString& phoneId) {
    if (const auto paid = std::as_const(phonePayments).constFind(phoneId); paid != phonePayments.cend()) {
      for (const Shared<Voucher>* voucher : *paid) supplier.payments.push_back(*voucher);
    }
  };

  // The sellers of the live phones, each with the payments tied to its phones, in the order of its phones.
  struct Seller {
    Keyed<PhoneRecord> phone;
    bool removed = false;
  };
  std::vector<Seller> sellers;
  const auto sortSellers = [&] {
    sellers = sortedOut(
        sources_.phones, [](const PhoneRecord& p) { fetch(p, p.shopId, p.sellerName, p.sellerPhone, p.isDeleted); },
        [](const PhoneRecord& p) { fetchTexts(p.shopId, p.sellerName, p.sellerPhone); },
        [&](const Shared<PhoneRecord>& phone) -> Seller {
          if (!inShop(phone->shopId)) return {};
          if (phone->isDeleted) return {.removed = true};
          const QString sellerName = phone->sellerName.trimmed();
          OptionalText sellerPhone = trimmedOrNone(phone->sellerPhone);
          if (sellerName.isEmpty() && !sellerPhone) return {};
          QString key = sellerPhone ? *std::move(sellerPhone) : sellerName.toLower();
          const size_t part = suppliers_.partOf(key);
          return {.phone = {.key = std::move(key), .record = phone, .part = part}};
        });
  };
  // Accessory purchases and returns to suppliers, with their products, sorted out beside the phones and vouchers.
  QHash<QString, const Shared<Product>*> products;
  products.reserve(qsizetype(sources_.products.size()));
  for (const Shared<Product>& product : sources_.products) products.insert(product->clientId, &product);
  struct Movement {
    PartyTexts party;
    Shared<StockMovement> record;
    bool purchase = false;
    const Shared<Product>* product = nullptr;
    LedgerPersonRecords* supplier = nullptr;
  };
  std::vector<Movement> movements;
  const auto sortMovements = [&] {
    movements = sortedOut(
        sources_.stockMovements, [](const StockMovement& m) { fetch(m, m.kind, m.partyName, m.isDeleted); },
        [](const StockMovement& m) { fetchTexts(m.shopId, m.kind, m.partyName, m.partyPhone); },
        [&](const Shared<StockMovement>& movement) -> Movement {
          if (movement->isDeleted || !inShop(movement->shopId)) return {};
          const bool purchase = same(movement->kind, movement_kind::purchase);
          if (!purchase && !same(movement->kind, movement_kind::returnOut)) return {};
          return {.party = PartyTexts(movement->partyPhone, movement->partyName),
                  .record = movement,
                  .purchase = purchase,
                  .product = std::as_const(products).value(movement->productId)};
        });
  };
  bothInParallel(sortSellers, [&] { bothInParallel(sortVouchers, sortMovements); });
  std::vector<const Shared<PhoneRecord>*> removed;
  forEachInParallel(suppliers_.partCount(), [&](size_t part) {
    for (size_t at = 0; at < sellers.size(); ++at) {
      auto& [phone, isRemoved] = sellers[at];
      if (isRemoved && part == 0) removed.push_back(&sources_.phones[at]);
      if (!phone.key || phone.part != part) continue;
      LedgerPersonRecords* supplier = suppliers_.find(part, *phone.key);
      if (!supplier) {
        const PhoneRecord& record = *phone.record;
        supplier = &suppliers_.make(part, at, *phone.key,
                                    record.sellerName.trimmed().isEmpty() ? u"Unknown"_s : record.sellerName,
                                    record.sellerPhone, record.sellerCnic);
      }
      payPhone(*supplier, phone.record->clientId);
      supplier->phones.push_back(std::move(phone.record));
      phone.key.reset();
    }
  });
  // The later steps go on counting the records met after the phones.
  size_t met = sources_.phones.size();

  // Money paid for a phone since returned to its seller, or deleted, was paid to the seller all the same.
  for (const Shared<PhoneRecord>* phone : removed) {
    if (!phonePayments.contains((*phone)->clientId)) continue;
    if (LedgerPersonRecords* supplier = supplierFor(PartyTexts((*phone)->sellerPhone, (*phone)->sellerName), met++)) {
      supplier->removedPhones.push_back(*phone);
      payPhone(*supplier, (*phone)->clientId);
    }
  }

  for (const Shared<ContactEntry>& contact : sources_.contacts) {
    const size_t contactMet = met++;
    if (!isContactOf(*contact, LedgerPersonType::supplier)) continue;
    const QString key = ContactEntry::keyFor(contact->name, contact->phone);
    if (key.isEmpty()) continue;
    LedgerPersonRecords* person = suppliers_.find(key);
    if (!person) person = &suppliers_.make(contactMet, key, contact->name, contact->phone, contact->cnic);
    takeContact(*person, *contact);
  }

  // Where the first look for a movement's party finds a supplier already, the look is done on several cores: no one
  // changes the side meanwhile.
  forEachInParallel((movements.size() + batchOfRecords - 1) / batchOfRecords, [&](size_t at) {
    for (size_t i = at * batchOfRecords; i < std::min(movements.size(), (at + 1) * batchOfRecords); ++i) {
      Movement& movement = movements[i];
      if (!movement.record) continue;
      if (movement.party.phone) {
        movement.supplier = suppliers_.find(*movement.party.phone);
      } else if (movement.party.name) {
        movement.supplier = suppliers_.find(movement.party.name->toLower());
      }
    }
  });
  for (auto& [party, movement, purchase, product, found] : movements) {
    const size_t movementMet = met++;
    if (!movement) continue;
    LedgerPersonRecords* supplier = found ? found : supplierFor(party, movementMet);
    if (!supplier) continue;
    (purchase ? supplier->stockPurchases : supplier->stockReturns).push_back(std::move(movement));
    if (product) supplier->productsById.insert((*product)->clientId, *product);
  }

  for (const Shared<Voucher>* voucher : supplierPayments) {
    if (LedgerPersonRecords* supplier = supplierFor(PartyTexts((*voucher)->partyPhone, (*voucher)->partyName), met++)) {
      supplier->payments.push_back(*voucher);
    }
  }
}

void Gatherer::gatherCustomers() {
  // Worked out here, on the calling thread, for every part.
  const QString unknown = "unknownFallback"_tr;
  const auto keyed = [this]<class T>(OptionalText key, const Shared<T>& record) {
    const size_t part = key ? customers_.partOf(*key) : 0;
    return Keyed<T>{.key = std::move(key), .record = record, .part = part};
  };

  // The collections and payments to customers, none of them tied to a phone; those of the cash book and
  // `InvoiceBook::isCollection` have this in common. Most vouchers are none of these: only these are kept, each
  // with its place among the vouchers.
  std::vector<std::pair<size_t, Keyed<Voucher>>> vouchers;
  const auto sortVouchers = [&] {
    std::vector<Keyed<Voucher>> sorted = sortedOut(
        sources_.vouchers,
        [](const Voucher& v) {
          fetch(v, v.shopId, v.partyName, v.partyPhone, v.partyType, v.isDeleted, v.phoneClientId);
        },
        [](const Voucher& v) { fetchTexts(v.clientId, v.partyType); },
        [&](const Shared<Voucher>& voucher) -> Keyed<Voucher> {
          if (voucher->isDeleted || voucher->phoneClientId || !holds(voucher->partyType, party_type::customer) ||
              beginsWith(voucher->clientId, u"cb:") || !inShop(voucher->shopId)) {
            return {};
          }
          if (isBlank(voucher->partyName) && isBlank(voucher->partyPhone)) return {};
          if (!same(voucher->type, voucher_type::receive) && !same(voucher->type, voucher_type::payment)) return {};
          return keyed(partyKeyOf(voucher->partyPhone, voucher->partyName), voucher);
        });
    for (size_t at = 0; at < sorted.size(); ++at) {
      if (sorted[at].key) vouchers.emplace_back(at, std::move(sorted[at]));
    }
  };

  // A sold phone's buyer; a returned one's is the buyer of its last reversal.
  QHash<QString, Shared<SaleReversal>> lastReversal;
  for (const Shared<SaleReversal>& reversal : sources_.reversals) {
    if (!reversal->isDeleted && inShop(reversal->shopId)) lastReversal.insert(reversal->phoneClientId, reversal);
  }
  struct Buyer {
    Keyed<PhoneRecord> phone;
    const SaleReversal* reversal = nullptr;
  };
  std::vector<Buyer> buyers;
  std::vector<Keyed<Invoice>> invoices;
  const auto sortBuyers = [&] {
    buyers = sortedOut(
        sources_.phones,
        [](const PhoneRecord& p) {
          fetch(p, p.shopId, p.isReturned, p.sellDate, p.buyerName, p.buyerPhone, p.isDeleted);
        },
        [](const PhoneRecord& p) { fetchTexts(p.shopId, p.buyerName, p.buyerPhone); },
        [&](const Shared<PhoneRecord>& phone) -> Buyer {
          if (phone->isDeleted || !inShop(phone->shopId)) return {};
          if (phone->sellDate) return {.phone = keyed(partyKeyOf(phone->buyerPhone, phone->buyerName), phone)};
          if (!phone->isReturned) return {};
          const auto reversal = std::as_const(lastReversal).constFind(phone->clientId);
          if (reversal == lastReversal.cend()) return {};
          return {.phone = keyed(partyKeyOf((*reversal)->buyerPhone, (*reversal)->buyerName), phone),
                  .reversal = reversal->get()};
        });
    invoices = sortedOut(
        sources_.invoices, [](const Invoice& i) { fetch(i, i.customerPhone, i.isCancelled); },
        [](const Invoice& i) { fetchTexts(i.shopId, i.customerName, i.customerPhone); },
        [&](const Shared<Invoice>& invoice) -> Keyed<Invoice> {
          if (invoice->isCancelled || !inShop(invoice->shopId)) return {};
          if (isBlank(invoice->customerName) && isBlank(invoice->customerPhone)) return {};
          return keyed(partyKeyOf(invoice->customerPhone, invoice->customerName), invoice);
        });
  };
  bothInParallel(sortBuyers, sortVouchers);

  // Each part takes the records of its people in the order of the steps: phones, reversals, repairs, invoices,
  // collections and payments, contacts. `met` counts the records of every step.
  forEachInParallel(customers_.partCount(), [&](size_t part) {
    size_t met = 0;
    const auto customerFor = [&](const QString& key, const OptionalText& phone, const OptionalText& name,
                                 const OptionalText& cnic = std::nullopt) -> LedgerPersonRecords& {
      if (LedgerPersonRecords* customer = customers_.find(part, key)) return *customer;
      return customers_.make(part, met, key, trimmedOrNone(name).value_or(unknown), trimmedOrNone(phone), cnic);
    };
    for (auto& [phone, reversal] : buyers) {
      if (phone.key && phone.part == part) {
        LedgerPersonRecords& customer =
            reversal
                ? customerFor(*phone.key, reversal->buyerPhone, reversal->buyerName, reversal->buyerCnic)
                : customerFor(*phone.key, phone.record->buyerPhone, phone.record->buyerName, phone.record->buyerCnic);
        customer.phones.push_back(std::move(phone.record));
        phone.key.reset();
      }
      ++met;
    }
    for (const Shared<SaleReversal>& reversal : sources_.reversals) {
      if (!reversal->isDeleted && inShop(reversal->shopId)) {
        const OptionalText key = partyKeyOf(reversal->buyerPhone, reversal->buyerName);
        if (key && customers_.partOf(*key) == part) {
          customerFor(*key, reversal->buyerPhone, reversal->buyerName, reversal->buyerCnic)
              .reversals.push_back(reversal);
        }
      }
      ++met;
    }
    for (const Shared<RepairTicket>& ticket : sources_.repairTickets) {
      if (!ticket->isDeleted && inShop(ticket->shopId) && customers_.partOf(ticket->customerKey) == part) {
        LedgerPersonRecords* customer = customers_.find(part, ticket->customerKey);
        if (!customer) {
          customer =
              &customers_.make(part, met, ticket->customerKey,
                               ticket->customerName.isEmpty() ? unknown : ticket->customerName, ticket->customerPhone);
        }
        customer->repairs.push_back(ticket);
      }
      ++met;
    }
    for (Keyed<Invoice>& invoice : invoices) {
      if (invoice.key && invoice.part == part) {
        const Invoice& record = *invoice.record;
        customerFor(*invoice.key, record.customerPhone, record.customerName)
            .invoices.push_back(std::move(invoice.record));
        invoice.key.reset();
      }
      ++met;
    }
    const size_t vouchersMet = met;
    for (auto& [at, voucher] : vouchers) {
      if (voucher.part != part) continue;
      met = vouchersMet + at;
      LedgerPersonRecords& customer = customerFor(*voucher.key, voucher.record->partyPhone, voucher.record->partyName);
      (same(voucher.record->type, voucher_type::receive) ? customer.collections : customer.customerPayments)
          .push_back(std::move(voucher.record));
      voucher.key.reset();
    }
    met = vouchersMet + sources_.vouchers.size();
    for (const Shared<ContactEntry>& contact : sources_.contacts) {
      if (isContactOf(*contact, LedgerPersonType::customer)) {
        const QString key = ContactEntry::keyFor(contact->name, contact->phone);
        if (!key.isEmpty() && customers_.partOf(key) == part) {
          LedgerPersonRecords* person = customers_.find(part, key);
          if (!person) person = &customers_.make(part, met, key, contact->name, contact->phone, contact->cnic);
          takeContact(*person, *contact);
        }
      }
      ++met;
    }
  });
}

bool Gatherer::isContactOf(const ContactEntry& contact, LedgerPersonType type) const {
  // A contact of any other type is a supplier.
  return !contact.isDeleted && inShop(contact.shopId) &&
         same(contact.type, party_type::customer) == (type == LedgerPersonType::customer);
}

void Gatherer::takeContact(LedgerPersonRecords& person, const ContactEntry& contact) {
  person.contactClientId = contact.clientId;
  person.address = contact.address;
  person.notes = contact.notes;
}

LedgerPersonRecords* Gatherer::supplierFor(const PartyTexts& party, size_t met) {
  if (!party.phone && !party.name) return nullptr;
  if (party.phone) {
    if (LedgerPersonRecords* supplier = suppliers_.find(*party.phone)) return supplier;
  }
  // A supplier met under one number is found again by its name under another.
  const QString lowerName = party.name ? party.name->toLower() : QString();
  if (party.name) {
    if (LedgerPersonRecords* supplier = suppliers_.find(lowerName)) return supplier;
    if (LedgerPersonRecords* supplier = suppliers_.findByName(lowerName)) return supplier;
  }
  return &suppliers_.make(met, party.phone.value_or(lowerName), party.name.value_or(u"Unknown"_s), party.phone);
}

/// The figures of every person of the side, in its order. Each person's figures are worked out from their own
/// records alone, so the people are shared out among the cores.
std::vector<LedgerPerson::Figures> figuresOf(const std::vector<LedgerPersonRecords*>& people,
                                             const SalesReturns& returns) {
  std::vector<LedgerPerson::Figures> figures(people.size());
  // Small batches: a few people hold most of the records, and one batch must not keep the others waiting.
  constexpr size_t batch = 16;
  forEachInParallel((figures.size() + batch - 1) / batch, [&](size_t at) {
    for (size_t i = at * batch; i < std::min(figures.size(), (at + 1) * batch); ++i) {
      figures[i] = LedgerPerson::figuresOf(*people[i], returns);
    }
  });
  return figures;
}

/// The people of one side, largest `totalAmount` first, each moved into place once with their figures (a person is
/// large); `index` gives each key's place among them.
struct SettledSide {
  std::vector<LedgerPerson> people;
  QHash<QString, size_t> index;
  std::vector<size_t> met;
};

/// `people` in the order they were met, with their figures; `met` tells each one's place among the records.
SettledSide settled(const std::vector<LedgerPersonRecords*>& people, std::span<LedgerPerson::Figures> figures,
                    const std::vector<size_t>& met) {
  std::vector<size_t> order(people.size());
  std::iota(order.begin(), order.end(), size_t(0));
  stableSort(order, [&](size_t a, size_t b) { return figures[a].totalAmount > figures[b].totalAmount; });
  SettledSide settled;
  settled.people.reserve(people.size());
  settled.index.reserve(qsizetype(people.size()));
  settled.met.reserve(people.size());
  for (const size_t at : order) {
    settled.index.insert(people[at]->key, settled.people.size());
    settled.people.emplace_back(std::move(*people[at]), std::move(figures[at]));
    settled.met.push_back(met[at]);
  }
  return settled;
}

bool nameMatches(const LedgerPerson& person, const QString& lowerName) {
  return !lowerName.isEmpty() && person.name().trimmed().toLower() == lowerName;
}

}  // namespace

LedgerDirectory LedgerDirectory::build(const LedgerSources& sources) {
  Gatherer gatherer(sources);
  LedgerDirectory directory;
  directory.phonesMet_ = sources.phones.size();
  // As `gatherCustomers` counts them: every phone, reversal, repair, invoice and voucher comes before the contacts.
  directory.contactsMet_ = sources.phones.size() + sources.reversals.size() + sources.repairTickets.size() +
                           sources.invoices.size() + sources.vouchers.size();
  directory.shopId_ = sources.shopId;
  const auto sideOf = [](SettledSide&& settled) {
    auto side = std::make_shared<Side>();
    side->people = std::move(settled.people);
    side->index = std::move(settled.index);
    side->met = std::move(settled.met);
    return std::shared_ptr<const Side>(std::move(side));
  };
  // Each side is gathered, worked out and placed on a thread of its own.
  bothInParallel(
      [&] {
        // What came back from an invoice is read from every reversal of its phones, as the invoice book reads it;
        // it needs none of the people, and is made beside them.
        std::shared_ptr<const ReturnsInRecords> returns;
        bothInParallel(
            [&] { gatherer.gatherCustomers(); },
            [&] { returns = std::make_shared<ReturnsInRecords>(sources.reversals, sources.stockMovements); });
        const std::vector<LedgerPersonRecords*> people = gatherer.customersMet();
        std::vector<LedgerPerson::Figures> figures = figuresOf(people, *returns);
        directory.customers_ = sideOf(settled(people, figures, gatherer.customersMetAt()));
        directory.returns_ = std::move(returns);
      },
      [&] {
        gatherer.gatherSuppliers();
        // A supplier's figures read nothing of what came back from invoices.
        const ReturnsInRecords none;
        const std::vector<LedgerPersonRecords*> people = gatherer.suppliersMet();
        std::vector<LedgerPerson::Figures> figures = figuresOf(people, none);
        directory.suppliers_ = sideOf(settled(people, figures, gatherer.suppliersMetAt()));
      });
  return directory;
}

LedgerDirectory LedgerDirectory::build(LedgerSources&& sources) {
  LedgerDirectory directory = build(std::as_const(sources));
  releaseInParallel(std::move(sources));
  return directory;
}

void releaseInParallel(LedgerSources&& sources) {
  emptyInParallel(sources.vouchers, sources.stockMovements, sources.phones, sources.invoices, sources.products,
                  sources.reversals, sources.contacts, sources.repairTickets);
}

LedgerDirectory::Side::~Side() {
  constexpr size_t batch = 64;
  forEachInParallel((people.size() + batch - 1) / batch, [&](size_t at) {
    for (size_t i = at * batch; i < std::min(people.size(), (at + 1) * batch); ++i) people[i].release();
  });
}

void LedgerDirectory::Side::reorder(size_t at) {
  LedgerPerson person = std::move(people[at]);
  const size_t personMet = met[at];
  people.erase(people.begin() + qsizetype(at));
  met.erase(met.begin() + qsizetype(at));
  // As the build orders them: largest total first, then the person met first.
  size_t to = 0;
  while (to < people.size() && (people[to].totalAmount() > person.totalAmount() ||
                                (people[to].totalAmount() == person.totalAmount() && met[to] < personMet))) {
    ++to;
  }
  people.insert(people.begin() + qsizetype(to), std::move(person));
  met.insert(met.begin() + qsizetype(to), personMet);
  for (size_t i = std::min(at, to); i <= std::max(at, to); ++i) index.insert(people[i].key(), i);
}

void LedgerDirectory::Side::insert(LedgerPerson person, size_t personMet) {
  people.push_back(std::move(person));
  met.push_back(personMet);
  reorder(people.size() - 1);
}

std::shared_ptr<const LedgerDirectory::Side> LedgerDirectory::noSide() {
  static const std::shared_ptr<const Side> none = std::make_shared<const Side>();
  return none;
}

std::optional<LedgerDirectory> LedgerDirectory::withPayment(const Shared<Voucher>& voucher,
                                                            const Shared<PhoneRecord>& phone) const {
  const Voucher& paid = *voucher;
  const bool inShop = shopId_.isEmpty() || same(paid.shopId, shopId_);
  if (paid.isDeleted || !inShop || !same(paid.type, voucher_type::payment) || isPostedPurchase(paid) ||
      holds(paid.partyType, party_type::customer)) {
    return std::nullopt;
  }
  const Side& side = *suppliers_;
  const LedgerPerson* supplier = nullptr;
  if (paid.phoneClientId) {
    // A payment for a phone goes to the seller of that phone.
    if (!phone || phone->clientId != *paid.phoneClientId || phone->isDeleted ||
        !(shopId_.isEmpty() || same(phone->shopId, shopId_))) {
      return std::nullopt;
    }
    const QString sellerName = phone->sellerName.trimmed();
    const OptionalText sellerPhone = trimmedOrNone(phone->sellerPhone);
    if (sellerName.isEmpty() && !sellerPhone) return std::nullopt;
    supplier = this->supplier(sellerPhone ? *sellerPhone : sellerName.toLower());
  } else {
    // Found as the build finds the party of a payment, when the build made the supplier before any payment.
    if (!holds(paid.partyType, party_type::supplier)) return std::nullopt;
    const PartyTexts party(paid.partyPhone, paid.partyName);
    if (party.phone) {
      supplier = this->supplier(*party.phone);
    } else if (party.name) {
      supplier = this->supplier(party.name->toLower());
    }
    if (supplier && side.met[side.index.value(supplier->key())] >= phonesMet_) return std::nullopt;
  }
  if (!supplier) return std::nullopt;

  // The payments of each phone in the order of the phones, each phone's in key order; then those of phones since
  // deleted and those without a phone, in key order.
  LedgerPersonRecords records = supplier->records();
  Records<Voucher>& payments = records.payments;
  const BoxKey key(paid.clientId);
  size_t to = 0;
  if (paid.phoneClientId) {
    QSet<QString> before;
    for (const Shared<PhoneRecord>& own : records.phones) {
      if (own->clientId == *paid.phoneClientId) break;
      before.insert(own->clientId);
    }
    while (to < payments.size() && payments[to]->phoneClientId &&
           (before.contains(*payments[to]->phoneClientId) ||
            (*payments[to]->phoneClientId == *paid.phoneClientId && BoxKey(payments[to]->clientId) < key))) {
      ++to;
    }
  } else {
    to = payments.size();
    while (to > 0 && !payments[to - 1]->phoneClientId && key < BoxKey(payments[to - 1]->clientId)) --to;
  }
  payments.insert(payments.begin() + qsizetype(to), voucher);

  auto changed = std::make_shared<Side>(side);
  const size_t at = side.index.value(supplier->key());
  const ReturnsInRecords none;
  LedgerPerson::Figures figures = LedgerPerson::figuresOf(records, none);
  changed->people[at] = LedgerPerson(std::move(records), std::move(figures));
  changed->reorder(at);
  LedgerDirectory directory = *this;
  directory.suppliers_ = std::move(changed);
  return directory;
}

namespace {

/// The place among `phones`, which are in key order, where `phone` is or would be.
template <class Phones>
auto placeOf(Phones& phones, const PhoneRecord& phone) {
  const BoxKey key(phone.clientId);
  return std::ranges::lower_bound(phones, key, {},
                                  [](const Shared<PhoneRecord>& own) { return BoxKey(own->clientId); });
}

/// The buyer a live phone is filed under on the customers' side, unless it is a returned one.
OptionalText buyerKeyOf(const PhoneRecord& phone) {
  return phone.sellDate ? partyKeyOf(phone.buyerPhone, phone.buyerName) : std::nullopt;
}

}  // namespace

std::shared_ptr<LedgerDirectory::Side> LedgerDirectory::own(std::shared_ptr<const Side>& side) {
  // Every side but `noSide` is made as one that may change; that one is always shared.
  if (side.use_count() == 1) return std::const_pointer_cast<Side>(side);
  auto copy = std::make_shared<Side>(*side);
  side = copy;
  return copy;
}

bool LedgerDirectory::placePhone(const Shared<PhoneRecord>& before, const Shared<PhoneRecord>& after, size_t at) {
  const PhoneRecord& was = *before;
  const PhoneRecord& is = *after;
  if (!returns_ || was.clientId != is.clientId || was.shopId != is.shopId) return false;
  // Neither side looks at a phone of another shop.
  if (!shopId_.isEmpty() && !same(is.shopId, shopId_)) return true;
  // A deleted or returned phone is filed by what the payments and reversals say of it.
  const auto returned = [](const PhoneRecord& phone) { return !phone.sellDate && phone.isReturned; };
  if (was.isDeleted || is.isDeleted || returned(was) || returned(is)) return false;
  if (was.sellerName != is.sellerName || was.sellerPhone != is.sellerPhone || was.sellerCnic != is.sellerCnic) {
    return false;
  }
  const auto placeIn = [](const Side& side, const QString& key, const PhoneRecord& phone) -> std::optional<size_t> {
    const auto person = side.index.constFind(key);
    if (person == side.index.constEnd()) return std::nullopt;
    const Records<PhoneRecord>& phones = side.people[*person].records().phones;
    const auto own = placeOf(phones, phone);
    if (own == phones.end() || (*own)->clientId != phone.clientId) return std::nullopt;
    return *person;
  };

  // Where the phone is now, each side looked at before either changes.
  const QString sellerName = is.sellerName.trimmed();
  const OptionalText sellerPhone = trimmedOrNone(is.sellerPhone);
  const OptionalText seller = sellerPhone ? sellerPhone : sellerName.isEmpty() ? OptionalText() : sellerName.toLower();
  if (seller && !placeIn(*suppliers_, *seller, was)) return false;
  const OptionalText left = buyerKeyOf(was);
  const OptionalText taken = buyerKeyOf(is);
  if (left) {
    const std::optional<size_t> person = placeIn(*customers_, *left, was);
    if (!person || (left != taken && customers_->met[*person] == at)) return false;
  }

  // The seller keeps the phone in its place, with its payments.
  if (seller) {
    const std::shared_ptr<Side> side = own(suppliers_);
    const size_t person = side->index.value(*seller);
    // A sale leaves the purchase as it was, and the seller's total with it: the seller keeps its place.
    if (!side->people[person].placeSoldPhone(before, after)) {
      LedgerPersonRecords records = side->people[person].records();
      *placeOf(records.phones, is) = after;
      const ReturnsInRecords none;
      LedgerPerson::Figures figures = LedgerPerson::figuresOf(records, none);
      side->people[person] = LedgerPerson(std::move(records), std::move(figures));
      side->reorder(person);
    }
  }
  if (!left && !taken) return true;

  // The buyer it leaves loses it, the buyer it goes to takes it among their phones in key order; a person made
  // by the phone takes their name, number and place from it.
  const std::shared_ptr<Side> side = own(customers_);
  const QString unknown = "unknownFallback"_tr;
  const auto madeBy = [&](LedgerPersonRecords& person) {
    person.name = trimmedOrNone(is.buyerName).value_or(unknown);
    person.phone = trimmedOrNone(is.buyerPhone);
    person.cnic = is.buyerCnic;
  };
  const auto refigure = [&](size_t person, LedgerPersonRecords&& records) {
    LedgerPerson::Figures figures = LedgerPerson::figuresOf(records, *returns_);
    side->people[person] = LedgerPerson(std::move(records), std::move(figures));
    side->reorder(person);
  };
  if (left) {
    const size_t person = side->index.value(*left);
    LedgerPersonRecords records = side->people[person].records();
    const auto own = placeOf(records.phones, was);
    if (left == taken) {
      *own = after;
      if (side->met[person] == at) madeBy(records);
    } else {
      records.phones.erase(own);
    }
    refigure(person, std::move(records));
  }
  if (taken && taken != left) {
    if (const auto found = side->index.constFind(*taken); found != side->index.constEnd()) {
      const size_t person = *found;
      LedgerPersonRecords records = side->people[person].records();
      records.phones.insert(placeOf(records.phones, is), after);
      if (at < side->met[person]) {
        madeBy(records);
        side->met[person] = at;
      }
      refigure(person, std::move(records));
    } else {
      // No other record names this buyer: each would have made them.
      LedgerPersonRecords records;
      records.key = *taken;
      madeBy(records);
      records.type = LedgerPersonType::customer;
      records.phones.push_back(after);
      LedgerPerson::Figures figures = LedgerPerson::figuresOf(records, *returns_);
      side->insert(LedgerPerson(std::move(records), std::move(figures)), at);
    }
  }
  return true;
}

bool LedgerDirectory::fileContact(const ContactEntry& contact, size_t at) {
  if (!returns_) return false;
  const bool live = !contact.isDeleted && (shopId_.isEmpty() || same(contact.shopId, shopId_));
  // A supplier's contact may become the supplier that later purchases and payments are filed under, by name.
  if (live && !same(contact.type, party_type::customer)) return false;
  const QString key = ContactEntry::keyFor(contact.name, contact.phone);
  const size_t contactMet = contactsMet_ + at;
  const std::optional<size_t> found =
      customers_->index.contains(key) ? std::optional(customers_->index.value(key)) : std::nullopt;
  if (live && found && customers_->people[*found].records().contactClientId) return false;

  // Every contact counts as met, whatever it is: the customers made by the contacts after it were met one later.
  const std::shared_ptr<Side> side = own(customers_);
  for (size_t& met : side->met) {
    if (met >= contactMet) ++met;
  }
  if (!live || key.isEmpty()) return true;
  const auto takeContact = [&](LedgerPersonRecords& person) {
    person.contactClientId = contact.clientId;
    person.address = contact.address;
    person.notes = contact.notes;
  };
  if (found) {
    // Their figures read nothing of a contact.
    takeContact(side->people[*found].records_);
    return true;
  }
  LedgerPersonRecords records;
  records.key = key;
  records.name = contact.name;
  records.phone = contact.phone;
  records.cnic = contact.cnic;
  records.type = LedgerPersonType::customer;
  takeContact(records);
  LedgerPerson::Figures figures = LedgerPerson::figuresOf(records, *returns_);
  side->insert(LedgerPerson(std::move(records), std::move(figures)), contactMet);
  return true;
}

bool LedgerDirectory::mayFile(const Voucher& voucher, const QString& shopId) {
  if (voucher.isDeleted || (!shopId.isEmpty() && !same(voucher.shopId, shopId))) return false;
  return voucher.phoneClientId || holds(voucher.partyType, party_type::customer) ||
         holds(voucher.partyType, party_type::supplier);
}

QSet<QString> LedgerDirectory::filedVouchers() const {
  QSet<QString> filed;
  for (const std::vector<LedgerPerson>* side : {&customers(), &suppliers()}) {
    for (const LedgerPerson& person : *side) {
      const LedgerPersonRecords& records = person.records();
      for (const Records<Voucher>* vouchers : {&records.payments, &records.collections, &records.customerPayments}) {
        for (const Shared<Voucher>& voucher : *vouchers) filed.insert(voucher->clientId);
      }
    }
  }
  return filed;
}

const LedgerPerson* LedgerDirectory::customer(const QString& key) const {
  const auto at = customers_->index.constFind(key);
  return at == customers_->index.constEnd() ? nullptr : &customers_->people[*at];
}

const LedgerPerson* LedgerDirectory::supplier(const QString& key) const {
  const auto at = suppliers_->index.constFind(key);
  return at == suppliers_->index.constEnd() ? nullptr : &suppliers_->people[*at];
}

std::optional<QString> LedgerDirectory::partyTypeFor(bool customerFirst, const OptionalText& name,
                                                     const OptionalText& phone) const {
  const QString givenPhone = orEmpty(phone).trimmed();
  const QString givenName = orEmpty(name).trimmed().toLower();
  if (givenPhone.isEmpty() && givenName.isEmpty()) return std::nullopt;
  const auto matches = [&](const LedgerPerson& person) {
    const QString ownPhone = orEmpty(person.phone()).trimmed();
    if (!givenPhone.isEmpty() && !ownPhone.isEmpty()) return givenPhone == ownPhone;
    return nameMatches(person, givenName);
  };
  const bool customer = std::ranges::any_of(customers(), matches);
  const bool supplier = std::ranges::any_of(suppliers(), matches);
  if (customer && (customerFirst || !supplier)) return party_type::customer;
  if (supplier) return party_type::supplier;
  return std::nullopt;
}

OptionalText LedgerDirectory::uniquePhoneFor(const QString& name) const {
  const QString lowerName = name.trimmed().toLower();
  if (lowerName.isEmpty()) return std::nullopt;
  QSet<QString> phones;
  for (const std::vector<LedgerPerson>* side : {&customers(), &suppliers()}) {
    for (const LedgerPerson& person : *side) {
      if (nameMatches(person, lowerName) && !isBlank(person.phone())) phones.insert(person.phone()->trimmed());
    }
  }
  return phones.size() == 1 ? OptionalText(*phones.begin()) : std::nullopt;
}

namespace {

// The first 8 people, in directory order, whose name in any case or stored phone holds the text.
std::vector<const LedgerPerson*> firstMatching(const std::vector<LedgerPerson>& people, const QString& text) {
  const QString wanted = text.trimmed().toLower();
  std::vector<const LedgerPerson*> found;
  for (const LedgerPerson& person : people) {
    if (found.size() == 8) break;
    if (wanted.isEmpty() || person.name().toLower().contains(wanted) || orEmpty(person.phone()).contains(wanted)) {
      found.push_back(&person);
    }
  }
  return found;
}

}  // namespace

std::vector<const LedgerPerson*> LedgerDirectory::suppliersMatching(const QString& text) const {
  return firstMatching(suppliers(), text);
}

std::vector<const LedgerPerson*> LedgerDirectory::customersMatching(const QString& text) const {
  return firstMatching(customers(), text);
}

QHash<QString, Rupees> purchaseOutstandingOf(const std::vector<LedgerPerson>& suppliers) {
  QHash<QString, Rupees> outstanding;
  for (const LedgerPerson& supplier : suppliers) {
    for (const Shared<PhoneRecord>& phone : supplier.records().phones) {
      if (phone->purchaseCreditAmount.value_or(0) <= 0) continue;
      // From what the phone can owe, as the payments were applied.
      const Rupees owed = std::min(*phone->purchaseCreditAmount, phone->buyPrice);
      outstanding.insert(phone->clientId, owed - supplier.allocation().value(phone->clientId));
    }
  }
  return outstanding;
}

std::vector<AgingDebt> invoiceDebtsOf(const std::vector<LedgerPerson>& customers) {
  std::vector<AgingDebt> debts;
  for (const LedgerPerson& customer : customers) {
    for (const Shared<Invoice>& invoice : customer.records().invoices) {
      const auto due = customer.invoiceDues().constFind(invoice->clientId);
      if (due == customer.invoiceDues().constEnd()) continue;
      debts.push_back({.key = customer.key(),
                       .name = customer.name(),
                       .phone = customer.phone(),
                       .date = invoice->date,
                       .amount = *due});
    }
  }
  return debts;
}

std::vector<AgingDebt> stockDebtsOf(const std::vector<LedgerPerson>& suppliers) {
  std::vector<AgingDebt> debts;
  for (const LedgerPerson& supplier : suppliers) {
    for (const StockDebt& debt : supplier.stockDebts()) {
      debts.push_back({.key = supplier.key(),
                       .name = supplier.name(),
                       .phone = supplier.phone(),
                       .date = debt.purchase->date,
                       .amount = debt.owed});
    }
  }
  return debts;
}

}  // namespace kelvaro
