#include "modules/ledger/ledger_directory.h"

#include <QSet>
#include <algorithm>
#include <deque>
#include <numeric>
#include <optional>
#include <span>
#include <type_traits>

#include "data/models/party_type.h"
#include "data/party_key.h"
#include "l10n/app_trans.h"
#include "modules/sales/invoice_book.h"
#include "platform/parallel.h"
#include "platform/stable_sort.h"

namespace kelvaro {

namespace {

bool isBlank(const OptionalText& text) {
  return !text || text->trimmed().isEmpty();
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
  return std::count(id.begin() + kindEnd, id.end(), u':') >= 2;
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
template <class T, class Members, class Texts, class Visit>
void walk(const Records<T>& records, Members members, Texts texts, Visit visit) {
  const size_t count = records.size();
  for (size_t i = 0; i < count; ++i) {
    if (i + membersAhead < count) members(*records[i + membersAhead]);
    if (i + textsAhead < count) texts(*records[i + textsAhead]);
    visit(records[i]);
  }
}

/// One side of the book while it is gathered: the people in the order they were first made, by key.
class Side {
public:
  explicit Side(LedgerPersonType type) : type_(type) {}

  LedgerPersonRecords* find(const QString& key) {
    const auto at = index_.constFind(key);
    return at == index_.constEnd() ? nullptr : &people_[*at];
  }

  LedgerPersonRecords& make(QString key, QString name, OptionalText phone, OptionalText cnic = std::nullopt) {
    index_.insert(key, people_.size());
    // Only suppliers are looked up by name; the first made keeps it.
    if (type_ == LedgerPersonType::supplier) byName_.insert(name.trimmed().toLower(), people_.size());
    people_.push_back({.key = std::move(key),
                       .name = std::move(name),
                       .phone = std::move(phone),
                       .cnic = std::move(cnic),
                       .type = type_});
    return people_.back();
  }

  /// The first person made whose trimmed name, in lower case, is `lowerName`.
  LedgerPersonRecords* findByName(const QString& lowerName) {
    const auto at = byName_.constFind(lowerName);
    return at == byName_.constEnd() ? nullptr : &people_[*at];
  }

  std::deque<LedgerPersonRecords>& people() { return people_; }
  /// Key → place among `people`, taken out of the side.
  QHash<QString, size_t> takeIndex() { return std::move(index_); }

private:
  LedgerPersonType type_;
  std::deque<LedgerPersonRecords> people_;  // a person made stays where it is
  QHash<QString, size_t> index_;
  QHash<QString, size_t> byName_;
};

class Gatherer {
public:
  explicit Gatherer(const LedgerSources& sources) : sources_(sources) {}

  /// The steps of each side, in their order. The sides are apart: neither reads the other, so that they may be
  /// gathered at the same time; the supplier side needs no translated text, so that it may run off the calling
  /// thread.
  void gatherCustomers();
  void gatherSuppliers();
  Side& customers() { return customers_; }
  Side& suppliers() { return suppliers_; }

private:
  bool inShop(const QString& shopId) const { return sources_.shopId.isEmpty() || same(shopId, sources_.shopId); }
  /// The vouchers that the book looks at at all.
  bool counts(const Voucher& voucher) const { return inShop(voucher.shopId) && !isPostedPurchase(voucher); }

  /// The saved contacts of the side.
  void addContacts(LedgerPersonType type);
  void addCustomer(const Shared<PhoneRecord>& phone, const OptionalText& name, const OptionalText& phoneNumber,
                   const OptionalText& cnic);
  LedgerPersonRecords& customerFor(const OptionalText& phone, const OptionalText& name);
  LedgerPersonRecords* supplierFor(const OptionalText& phone, const OptionalText& name);

  const LedgerSources& sources_;
  Side customers_{LedgerPersonType::customer};
  Side suppliers_{LedgerPersonType::supplier};
};

void Gatherer::gatherSuppliers() {
  // Each voucher is looked at once, and goes to the step that takes it. The steps hold the sources' own entries
  // until a person takes one.
  QHash<QString, std::vector<const Shared<Voucher>*>> phonePayments;
  std::vector<const Shared<Voucher>*> supplierPayments;
  const auto voucherMembers = [](const Voucher& v) {
    fetch(v, v.shopId, v.type, v.partyType, v.isDeleted, v.phoneClientId);
  };
  const auto voucherTexts = [](const Voucher& v) { fetchTexts(v.clientId, v.shopId, v.type, v.partyType); };
  walk(sources_.vouchers, voucherMembers, voucherTexts, [&](const Shared<Voucher>& voucher) {
    if (voucher->isDeleted || !same(voucher->type, voucher_type::payment) || !counts(*voucher)) return;
    // Payments tied to a phone, by phone, for its seller; refunds to its buyer are not among them.
    if (voucher->phoneClientId) {
      if (!holds(voucher->partyType, party_type::customer)) phonePayments[*voucher->phoneClientId].push_back(&voucher);
    } else if (holds(voucher->partyType, party_type::supplier)) {
      supplierPayments.push_back(&voucher);
    }
  });
  const auto payPhone = [&](LedgerPersonRecords& supplier, const QString& phoneId) {
    if (const auto paid = phonePayments.constFind(phoneId); paid != phonePayments.cend()) {
      for (const Shared<Voucher>* voucher : *paid) supplier.payments.push_back(*voucher);
    }
  };

  std::vector<const Shared<PhoneRecord>*> removed;
  const auto phoneMembers = [](const PhoneRecord& p) { fetch(p, p.shopId, p.sellerName, p.sellerCnic, p.isDeleted); };
  const auto phoneTexts = [](const PhoneRecord& p) { fetchTexts(p.clientId, p.shopId, p.sellerName, p.sellerPhone); };
  walk(sources_.phones, phoneMembers, phoneTexts, [&](const Shared<PhoneRecord>& phone) {
    if (!inShop(phone->shopId)) return;
    if (phone->isDeleted) {
      removed.push_back(&phone);
      return;
    }
    const QString sellerName = phone->sellerName.trimmed();
    const OptionalText sellerPhone = trimmedOrNone(phone->sellerPhone);
    if (sellerName.isEmpty() && !sellerPhone) return;
    const QString key = sellerPhone ? *sellerPhone : sellerName.toLower();
    LedgerPersonRecords* supplier = suppliers_.find(key);
    if (!supplier) {
      supplier = &suppliers_.make(key, sellerName.isEmpty() ? u"Unknown"_s : phone->sellerName, phone->sellerPhone,
                                  phone->sellerCnic);
    }
    supplier->phones.push_back(phone);
    payPhone(*supplier, phone->clientId);
  });
  // Money paid for a phone since returned to its seller, or deleted, was paid to the seller all the same.
  for (const Shared<PhoneRecord>* phone : removed) {
    if (!phonePayments.contains((*phone)->clientId)) continue;
    if (LedgerPersonRecords* supplier = supplierFor((*phone)->sellerPhone, (*phone)->sellerName)) {
      supplier->removedPhones.push_back(*phone);
      payPhone(*supplier, (*phone)->clientId);
    }
  }

  addContacts(LedgerPersonType::supplier);

  QHash<QString, const Shared<Product>*> products;
  products.reserve(qsizetype(sources_.products.size()));
  for (const Shared<Product>& product : sources_.products) products.insert(product->clientId, &product);
  const auto movementMembers = [](const StockMovement& m) { fetch(m, m.kind, m.partyName, m.isDeleted); };
  const auto movementTexts = [](const StockMovement& m) { fetchTexts(m.shopId, m.kind); };
  walk(sources_.stockMovements, movementMembers, movementTexts, [&](const Shared<StockMovement>& movement) {
    if (movement->isDeleted || !inShop(movement->shopId)) return;
    const bool purchase = same(movement->kind, movement_kind::purchase);
    if (!purchase && !same(movement->kind, movement_kind::returnOut)) return;
    LedgerPersonRecords* supplier = supplierFor(movement->partyPhone, movement->partyName);
    if (!supplier) return;
    (purchase ? supplier->stockPurchases : supplier->stockReturns).push_back(movement);
    if (const Shared<Product>* product = products.value(movement->productId)) {
      supplier->productsById.insert((*product)->clientId, *product);
    }
  });

  for (const Shared<Voucher>* voucher : supplierPayments) {
    if (LedgerPersonRecords* supplier = supplierFor((*voucher)->partyPhone, (*voucher)->partyName)) {
      supplier->payments.push_back(*voucher);
    }
  }
}

void Gatherer::gatherCustomers() {
  std::vector<const Shared<Voucher>*> customerVouchers;
  const auto voucherMembers = [](const Voucher& v) { fetch(v, v.shopId, v.partyName, v.partyPhone); };
  const auto voucherTexts = [](const Voucher& v) { fetchTexts(v.clientId, v.shopId, v.partyName, v.partyPhone); };
  walk(sources_.vouchers, voucherMembers, voucherTexts, [&](const Shared<Voucher>& voucher) {
    if ((!isBlank(voucher->partyName) || !isBlank(voucher->partyPhone)) && counts(*voucher)) {
      customerVouchers.push_back(&voucher);
    }
  });

  QHash<QString, Shared<SaleReversal>> lastReversal;
  for (const Shared<SaleReversal>& reversal : sources_.reversals) {
    if (!reversal->isDeleted && inShop(reversal->shopId)) lastReversal.insert(reversal->phoneClientId, reversal);
  }
  const auto phoneMembers = [](const PhoneRecord& p) {
    fetch(p, p.shopId, p.isReturned, p.sellDate, p.buyerName, p.buyerCnic, p.isDeleted);
  };
  const auto phoneTexts = [](const PhoneRecord& p) { fetchTexts(p.shopId, p.buyerName, p.buyerPhone); };
  walk(sources_.phones, phoneMembers, phoneTexts, [&](const Shared<PhoneRecord>& phone) {
    if (phone->isDeleted || !inShop(phone->shopId)) return;
    if (phone->sellDate) {
      addCustomer(phone, phone->buyerName, phone->buyerPhone, phone->buyerCnic);
    } else if (phone->isReturned) {
      if (const auto reversal = lastReversal.constFind(phone->clientId); reversal != lastReversal.cend()) {
        addCustomer(phone, (*reversal)->buyerName, (*reversal)->buyerPhone, (*reversal)->buyerCnic);
      }
    }
  });

  for (const Shared<SaleReversal>& reversal : sources_.reversals) {
    if (reversal->isDeleted || !inShop(reversal->shopId)) continue;
    const OptionalText key = partyKeyOf(reversal->buyerPhone, reversal->buyerName);
    if (!key) continue;
    LedgerPersonRecords* customer = customers_.find(*key);
    if (!customer) {
      const OptionalText name = trimmedOrNone(reversal->buyerName);
      customer = &customers_.make(*key, name.value_or("unknownFallback"_tr), trimmedOrNone(reversal->buyerPhone),
                                  reversal->buyerCnic);
    }
    customer->reversals.push_back(reversal);
  }

  for (const Shared<RepairTicket>& ticket : sources_.repairTickets) {
    if (ticket->isDeleted || !inShop(ticket->shopId)) continue;
    LedgerPersonRecords* customer = customers_.find(ticket->customerKey);
    if (!customer) {
      customer = &customers_.make(ticket->customerKey,
                                  ticket->customerName.isEmpty() ? QString("unknownFallback"_tr) : ticket->customerName,
                                  ticket->customerPhone);
    }
    customer->repairs.push_back(ticket);
  }

  walk(
      sources_.invoices, [](const Invoice& i) { fetch(i, i.customerPhone, i.isCancelled); },
      [](const Invoice& i) { fetchTexts(i.shopId, i.customerName, i.customerPhone); },
      [&](const Shared<Invoice>& invoice) {
        if (invoice->isCancelled || !inShop(invoice->shopId)) return;
        if (isBlank(invoice->customerName) && isBlank(invoice->customerPhone)) return;
        customerFor(invoice->customerPhone, invoice->customerName).invoices.push_back(invoice);
      });
  for (const Shared<Voucher>* entry : customerVouchers) {
    const Voucher& voucher = **entry;
    // What `InvoiceBook::isCollection` and a payment to a customer have in common, asked once.
    if (voucher.isDeleted || voucher.phoneClientId || !holds(voucher.partyType, party_type::customer) ||
        beginsWith(voucher.clientId, u"cb:")) {
      continue;
    }
    if (same(voucher.type, voucher_type::receive)) {
      customerFor(voucher.partyPhone, voucher.partyName).collections.push_back(*entry);
    } else if (same(voucher.type, voucher_type::payment)) {
      customerFor(voucher.partyPhone, voucher.partyName).customerPayments.push_back(*entry);
    }
  }

  addContacts(LedgerPersonType::customer);
}

void Gatherer::addContacts(LedgerPersonType type) {
  Side& side = type == LedgerPersonType::customer ? customers_ : suppliers_;
  for (const Shared<ContactEntry>& contact : sources_.contacts) {
    if (contact->isDeleted || !inShop(contact->shopId)) continue;
    // A contact of any other type is a supplier.
    if (same(contact->type, party_type::customer) != (type == LedgerPersonType::customer)) continue;
    const QString key = ContactEntry::keyFor(contact->name, contact->phone);
    if (key.isEmpty()) continue;
    LedgerPersonRecords* person = side.find(key);
    if (!person) person = &side.make(key, contact->name, contact->phone, contact->cnic);
    person->contactClientId = contact->clientId;
    person->address = contact->address;
    person->notes = contact->notes;
  }
}

void Gatherer::addCustomer(const Shared<PhoneRecord>& phone, const OptionalText& name, const OptionalText& phoneNumber,
                           const OptionalText& cnic) {
  const OptionalText key = partyKeyOf(phoneNumber, name);
  if (!key) return;
  LedgerPersonRecords* customer = customers_.find(*key);
  if (!customer) {
    customer =
        &customers_.make(*key, trimmedOrNone(name).value_or("unknownFallback"_tr), trimmedOrNone(phoneNumber), cnic);
  }
  customer->phones.push_back(phone);
}

LedgerPersonRecords& Gatherer::customerFor(const OptionalText& phone, const OptionalText& name) {
  const QString key = *partyKeyOf(phone, name);  // callers pass over records with neither
  if (LedgerPersonRecords* customer = customers_.find(key)) return *customer;
  return customers_.make(key, trimmedOrNone(name).value_or("unknownFallback"_tr), trimmedOrNone(phone));
}

LedgerPersonRecords* Gatherer::supplierFor(const OptionalText& phone, const OptionalText& name) {
  const OptionalText trimmedPhone = trimmedOrNone(phone);
  const OptionalText trimmedName = trimmedOrNone(name);
  if (!trimmedPhone && !trimmedName) return nullptr;
  if (trimmedPhone) {
    if (LedgerPersonRecords* supplier = suppliers_.find(*trimmedPhone)) return supplier;
  }
  // A supplier met under one number is found again by its name under another.
  if (trimmedName) {
    const QString lowerName = trimmedName->toLower();
    if (LedgerPersonRecords* supplier = suppliers_.find(lowerName)) return supplier;
    if (LedgerPersonRecords* supplier = suppliers_.findByName(lowerName)) return supplier;
  }
  return &suppliers_.make(trimmedPhone.value_or(trimmedName.value_or(QString()).toLower()),
                          trimmedName.value_or(u"Unknown"_s), trimmedPhone);
}

/// The figures of every person of the side, in its order. Each person's figures are worked out from their own
/// records alone, so the people are shared out among the cores.
std::vector<LedgerPerson::Figures> figuresOf(const std::deque<LedgerPersonRecords>& people,
                                             const SalesReturns& returns) {
  std::vector<LedgerPerson::Figures> figures(people.size());
  // Small batches: a few people hold most of the records, and one batch must not keep the others waiting.
  constexpr size_t batch = 16;
  forEachInParallel((figures.size() + batch - 1) / batch, [&](size_t at) {
    for (size_t i = at * batch; i < std::min(figures.size(), (at + 1) * batch); ++i) {
      figures[i] = LedgerPerson::figuresOf(people[i], returns);
    }
  });
  return figures;
}

/// The people of one side, largest `totalAmount` first, each moved into place once with their figures (a person is
/// large); `index` gives each key's place among them.
struct SettledSide {
  std::vector<LedgerPerson> people;
  QHash<QString, size_t> index;
};

SettledSide settled(Side& side, std::span<LedgerPerson::Figures> figures) {
  std::deque<LedgerPersonRecords>& people = side.people();
  std::vector<size_t> order(people.size());
  std::iota(order.begin(), order.end(), size_t(0));
  stableSort(order, [&](size_t a, size_t b) { return figures[a].totalAmount > figures[b].totalAmount; });
  SettledSide settled{.index = side.takeIndex()};
  settled.people.reserve(people.size());
  std::vector<size_t> placeOf(people.size());
  for (const size_t at : order) {
    placeOf[at] = settled.people.size();
    settled.people.emplace_back(std::move(people[at]), std::move(figures[at]));
  }
  // The side filed each key by the place its person was made in.
  for (size_t& at : settled.index) at = placeOf[at];
  return settled;
}

bool nameMatches(const LedgerPerson& person, const QString& lowerName) {
  return !lowerName.isEmpty() && person.name().trimmed().toLower() == lowerName;
}

}  // namespace

LedgerDirectory LedgerDirectory::build(const LedgerSources& sources) {
  Gatherer gatherer(sources);
  LedgerDirectory directory;
  // Each side is gathered, worked out and placed on a thread of its own.
  bothInParallel(
      [&] {
        // What came back from an invoice is read from every reversal of its phones, as the invoice book reads it;
        // it needs none of the people, and is made beside them.
        std::optional<ReturnsInRecords> returns;
        bothInParallel([&] { gatherer.gatherCustomers(); },
                       [&] { returns.emplace(sources.reversals, sources.stockMovements); });
        std::vector<LedgerPerson::Figures> figures = figuresOf(gatherer.customers().people(), *returns);
        SettledSide side = settled(gatherer.customers(), figures);
        directory.customers_ = std::move(side.people);
        directory.customerAt_ = std::move(side.index);
      },
      [&] {
        gatherer.gatherSuppliers();
        // A supplier's figures read nothing of what came back from invoices.
        const ReturnsInRecords none;
        std::vector<LedgerPerson::Figures> figures = figuresOf(gatherer.suppliers().people(), none);
        SettledSide side = settled(gatherer.suppliers(), figures);
        directory.suppliers_ = std::move(side.people);
        directory.supplierAt_ = std::move(side.index);
      });
  return directory;
}

LedgerDirectory::~LedgerDirectory() {
  // Letting go of the people is another pass over all their records, shared out as working them out was.
  constexpr size_t batch = 64;
  const size_t count = customers_.size() + suppliers_.size();
  forEachInParallel((count + batch - 1) / batch, [&](size_t at) {
    for (size_t i = at * batch; i < std::min(count, (at + 1) * batch); ++i) {
      (i < customers_.size() ? customers_[i] : suppliers_[i - customers_.size()]).release();
    }
  });
}

const LedgerPerson* LedgerDirectory::customer(const QString& key) const {
  const auto at = customerAt_.constFind(key);
  return at == customerAt_.constEnd() ? nullptr : &customers_[*at];
}

const LedgerPerson* LedgerDirectory::supplier(const QString& key) const {
  const auto at = supplierAt_.constFind(key);
  return at == supplierAt_.constEnd() ? nullptr : &suppliers_[*at];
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
  const bool customer = std::ranges::any_of(customers_, matches);
  const bool supplier = std::ranges::any_of(suppliers_, matches);
  if (customer && (customerFirst || !supplier)) return party_type::customer;
  if (supplier) return party_type::supplier;
  return std::nullopt;
}

OptionalText LedgerDirectory::uniquePhoneFor(const QString& name) const {
  const QString lowerName = name.trimmed().toLower();
  if (lowerName.isEmpty()) return std::nullopt;
  QSet<QString> phones;
  for (const std::vector<LedgerPerson>* side : {&customers_, &suppliers_}) {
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
  return firstMatching(suppliers_, text);
}

std::vector<const LedgerPerson*> LedgerDirectory::customersMatching(const QString& text) const {
  return firstMatching(customers_, text);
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
