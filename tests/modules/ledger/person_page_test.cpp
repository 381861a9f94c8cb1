/*
 * Tests what the page of one person shows and saves: the balance figure, the history tabs,
 * purchase and return lines, the credit limit, the contact card and the lookup that follows a
 * person. Records are written to a fixture shop, the person is read from a freshly requested
 * directory, and the saves then write back to the same shop. Toasts and sync requests are
 * recorded, so a test can tell a completed save from a refused or failed one. The last fixture
 * runs the saves on a disk that can be made to fail.
 */
#include <gmock/gmock.h>

#include "core/access/access.h"
#include "core/format/pkr_formatter.h"
#include "l10n/app_trans.h"
#include "modules/ledger/ledger_directory_notifier.h"
#include "modules/ledger/person_balance.h"
#include "modules/ledger/person_history.h"
#include "modules/ledger/person_saves.h"
#include "support/faulty_file_system.h"
#include "support/recording_sync.h"
#include "support/shop_records.h"
#include "support/signed_in.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;
using test::ShopFixture;

DateTime day(int days) {
  return ShopFixture::startTime().addDays(days);
}

// A person with a phone number is looked up by that number; one without, like Bilal further down,
// by the lower-case name.
const QString aliPhone = u"03001112223"_s;

/// Ali buys phones of the shop; Star Traders sells it phones.
class PersonPage : public testing::Test {
protected:
  // The file system is a parameter so that a derived fixture can pass a failing one. The owner is
  // signed in because the saves check the user's rights.
  explicit PersonPage(FileSystem& files = FileSystem::system()) : shop(files) {
    test::signIn(shop, test::userOf(u"owner"_s, u"owner"_s));
  }
  std::shared_ptr<const LedgerPerson> customer(const QString& key = aliPhone) {
    const auto book = directory.directory();
    const LedgerPerson* person = book->customer(key);
    // This shared_ptr points at the person but shares ownership of the whole directory. The person
    // thus stays valid after records change and the directory is rebuilt, though it keeps its old
    // figures.
    return person ? std::shared_ptr<const LedgerPerson>(book, person) : nullptr;
  }
  std::shared_ptr<const LedgerPerson> supplier(const QString& key) {
    const auto book = directory.directory();
    const LedgerPerson* person = book->supplier(key);
    return person ? std::shared_ptr<const LedgerPerson>(book, person) : nullptr;
  }
  // The sale is dated five days back, which the return tests rely on to place a return before or
  // after it.
  void sellToAli(const QString& id, Rupees price, bool qist = false, Rupees paid = 0) {
    records.phone({.id = id,
                   .sellDate = day(-5),
                   .sellPrice = price,
                   .buyer = u"Ali"_s,
                   .buyerPhone = aliPhone,
                   .qist = qist,
                   .installmentPaid = paid});
  }
  void returnFromAli(const QString& id, const QString& phone, DateTime at, const QString& settlement, Rupees amount,
                     bool wasQist = false, Rupees qistPaid = 0) {
    SaleReversal reversal;
    reversal.clientId = id;
    reversal.shopId = test::testShopId;
    reversal.phoneClientId = phone;
    reversal.reversedAt = at;
    reversal.buyerName = u"Ali"_s;
    reversal.buyerPhone = aliPhone;
    // The sale price is fixed whatever the settlement amount is, so a return settled for 3,000
    // still reverses a sale of 30,000.
    reversal.salePrice = 30'000;
    reversal.wasInstallment = wasQist;
    reversal.installmentPaid = qistPaid;
    reversal.settlement = settlement;
    reversal.settlementAmount = amount;
    records.put(boxes::saleReversals, reversal);
  }

  ShopFixture shop;
  // The order of these members matters: the ones below are built from shop, and saves from sync
  // too.
  test::ShopRecords records{shop};
  test::RecordingSync sync;
  Observable<QString> shopId{test::testShopId};
  LedgerDirectoryNotifier directory{shop.dovra, shopId};
  PersonSaves saves{shop.dovra, shop.prompts, sync, test::testShopId};
};

TEST_F(PersonPage, TheBalanceFigureSaysWhoOwesWhom) {
  // Star was paid 5,000 ahead; Noor is owed 20,000 on a phone; Zed was paid in full.
  records.phone({.id = u"s1"_s, .buyPrice = 20'000, .seller = u"Star"_s, .sellerPhone = u"0311"_s});
  records.voucher({.type = voucher_type::payment,
                   .amount = 5'000,
                   .party = u"Star"_s,
                   .partyPhone = u"0311"_s,
                   .partyType = party_type::supplier});
  records.phone({.id = u"n1"_s, .buyPrice = 20'000, .seller = u"Noor"_s, .sellerPhone = u"0322"_s, .credit = 20'000});
  records.phone({.id = u"z1"_s, .buyPrice = 20'000, .seller = u"Zed"_s, .sellerPhone = u"0333"_s});
  struct Case {
    std::shared_ptr<const LedgerPerson> person;
    PersonBalance balance;
  };
  // The records must be written before this table, since supplier() reads the directory at once
  // and the persons it returns do not change later.
  const std::vector<Case> cases = {
      {supplier(u"0311"_s), {"advancePaid"_tr, 5'000, "Paid ahead to this supplier"_tr, PersonBalanceTone::good}},
      {supplier(u"0322"_s), {"balanceDue"_tr, 20'000, "You owe this supplier"_tr, PersonBalanceTone::owed}},
      {supplier(u"0333"_s), {"balanceDue"_tr, 0, "All settled"_tr, PersonBalanceTone::good}},
  };
  for (const Case& c : cases) {
    // An unknown key gives a null pointer, which the next line would dereference.
    ASSERT_TRUE(c.person);
    EXPECT_EQ(PersonBalance::of(*c.person), c.balance) << c.person->name().toStdString();
  }
}

TEST_F(PersonPage, CreditHeldWinsOverWhatTheCustomerOwes) {
  // Leaves 12,000 owed on the qist plan. The figure must still show the 3,000 of credit and not a
  // net of 9,000 owed.
  sellToAli(u"a1"_s, 20'000, true, 8'000);
  // No phone a0 is recorded; the reversal alone is enough to give the customer credit.
  returnFromAli(u"r1"_s, u"a0"_s, day(-2), settlement_kind::credit, 3'000);
  const auto ali = customer();
  ASSERT_EQ(ali->creditAvailable(), 3'000);
  ASSERT_GT(ali->outstanding(), 0);
  EXPECT_EQ(PersonBalance::of(*ali),
            (PersonBalance{"creditAvailable"_tr, 3'000, "Credit held for this customer"_tr, PersonBalanceTone::good}));
}

TEST_F(PersonPage, ACustomerWhoOwesReadsOutstandingAndOneSettledReadsAllSettled) {
  sellToAli(u"a1"_s, 20'000, true, 8'000);
  EXPECT_EQ(PersonBalance::of(*customer()),
            (PersonBalance{"outstanding"_tr, 12'000, "Customer owes you"_tr, PersonBalanceTone::owed}));
  // A sale without qist or invoice counts as paid, so this customer reads as settled with 0.
  records.phone({.id = u"b1"_s, .sellDate = day(-1), .sellPrice = 9'000, .buyer = u"Bilal"_s});
  EXPECT_EQ(PersonBalance::of(*customer(u"bilal"_s)),
            (PersonBalance{"outstanding"_tr, 0, "All settled"_tr, PersonBalanceTone::good}));
}

TEST_F(PersonPage, ASupplierHasTheStatementAndPaymentsTabsOnly) {
  records.phone({.id = u"s1"_s, .buyPrice = 20'000, .seller = u"Star"_s, .sellerPhone = u"0311"_s, .credit = 5'000});
  records.voucher({.type = voucher_type::payment,
                   .amount = 2'000,
                   .party = u"Star"_s,
                   .partyPhone = u"0311"_s,
                   .partyType = party_type::supplier});
  const auto tabs = personHistoryTabs(*supplier(u"0311"_s));
  ASSERT_EQ(tabs.size(), 2u);
  EXPECT_EQ(tabs[0].key, person_tab::main);
  EXPECT_EQ(tabs[0].label, QString("statementHeading"_tr));
  EXPECT_EQ(tabs[1].key, person_tab::payments);
  // The count covers the voucher alone, even though 15,000 of the phone's 20,000 was paid at
  // purchase.
  EXPECT_EQ(tabs[1].count, 1);
}

TEST_F(PersonPage, ACustomersTabsFollowWhatTheyHaveAndAVanishedTabFallsBackToTheMainOne) {
  sellToAli(u"a1"_s, 20'000);
  std::vector<PersonHistoryTab> tabs = personHistoryTabs(*customer());
  ASSERT_EQ(tabs.size(), 2u);
  EXPECT_EQ(tabs[0].count, 1);
  // There is no returns tab yet, so asking for it gives the main one. Further down the same
  // request gives the returns tab, because by then a return exists.
  EXPECT_EQ(effectiveTab(tabs, person_tab::returns), person_tab::main);

  returnFromAli(u"r1"_s, u"a0"_s, day(-2), settlement_kind::refund, 30'000);
  records.invoice({.id = u"i1"_s, .customer = u"Ali"_s, .customerPhone = aliPhone, .total = 4'000});
  RepairTicket ticket;
  ticket.clientId = u"t1"_s;
  ticket.shopId = test::testShopId;
  ticket.customerName = u"Ali"_s;
  ticket.customerPhone = aliPhone;
  // The ticket has to carry the same key as the customer for the repairs tab to appear on this
  // page.
  ticket.customerKey = aliPhone;
  records.put(boxes::repairTickets, ticket);
  tabs = personHistoryTabs(*customer());
  std::vector<QString> keys;
  for (const auto& tab : tabs) keys.push_back(tab.key);
  // The tabs keep a fixed order, whatever order the records were written in: the repair ticket
  // comes last here, but returns stand before invoices.
  EXPECT_EQ(keys, (std::vector{person_tab::main, person_tab::payments, person_tab::returns, person_tab::invoices,
                               person_tab::repairs}));
  EXPECT_EQ(effectiveTab(tabs, person_tab::returns), person_tab::returns);
}

TEST_F(PersonPage, APhoneReturnedAndBoughtAgainReadsAsSold) {
  sellToAli(u"a1"_s, 25'000);
  // The return is nine days old and the sale five, so the sale is the later event and decides the
  // line, with its own date and its price of 25,000.
  returnFromAli(u"r1"_s, u"a1"_s, day(-9), settlement_kind::refund, 30'000);
  const PurchaseLine sold = purchaseLineOf(*customer(), *shop.box(boxes::phones).get(u"a1"_s));
  EXPECT_FALSE(sold.returned);
  EXPECT_EQ(sold.date, day(-5));
  EXPECT_EQ(sold.amount, 25'000);

  // Returned twice and not sold since: the latest return tells.
  records.phone({.id = u"a2"_s, .buyDate = day(-30), .buyer = u"Ali"_s, .buyerPhone = aliPhone, .returned = true});
  // The later return is written first, so a line that took the last one written would show day -8
  // and fail.
  returnFromAli(u"r2"_s, u"a2"_s, day(-3), settlement_kind::credit, 30'000);
  returnFromAli(u"r3"_s, u"a2"_s, day(-8), settlement_kind::credit, 30'000);
  const auto ali = customer();
  // The phone is searched for among the person's own records, not in the box, to show that a
  // returned phone still belongs to the customer who had it.
  const auto phone =
      std::ranges::find(ali->records().phones, u"a2"_s, [](const Shared<PhoneRecord>& p) { return p->clientId; });
  // Stops the test before the end iterator is dereferenced below.
  ASSERT_NE(phone, ali->records().phones.end()) << "a returned phone stays among the customer's phones";
  const PurchaseLine returned = purchaseLineOf(*ali, **phone);
  EXPECT_TRUE(returned.returned);
  EXPECT_EQ(returned.date, day(-3));
  EXPECT_EQ(returned.amount, 30'000);
}

TEST(PersonReturns, TheSettlementLineTellsWhereTheMoneyWent) {
  // Builds the reversal directly, with no shop. The settlement amount is 7,000 in every case, so
  // the differences come from the kind of settlement, the qist flag and the amount paid.
  const auto line = [](const QString& settlement, bool qist, Rupees paid) {
    SaleReversal reversal;
    reversal.settlement = settlement;
    reversal.settlementAmount = 7'000;
    reversal.wasInstallment = qist;
    reversal.installmentPaid = paid;
    return settlementLineOf(reversal);
  };
  const QString amount = PkrFormatter::format(7'000);
  EXPECT_EQ(line(settlement_kind::refund, false, 0), "refundedAmount"_tr.trParams({{"amount", amount}}))
      << "a cash sale records nothing paid by qist, and still shows its refund";
  EXPECT_EQ(line(settlement_kind::credit, false, 0), "creditedAmount"_tr.trParams({{"amount", amount}}));
  EXPECT_EQ(line(settlement_kind::adjust, false, 0), QString("settledOutsideApp"_tr));
  // On a qist sale with nothing paid there was no money to give back, so the line says so even
  // though a settlement amount is set. The same zero on a cash sale, as in the first case, must
  // not hide the refund.
  EXPECT_EQ(line(settlement_kind::refund, true, 0), QString("noPaymentsMade"_tr));
  EXPECT_EQ(line(settlement_kind::refund, true, 5'000), "refundedAmount"_tr.trParams({{"amount", amount}}));
}

TEST_F(PersonPage, ACreditLimitKeepsItsDigitsAndAnEmptyOneRemovesIt) {
  sellToAli(u"a1"_s, 20'000, true);
  const auto ali = customer();
  // Just the digits are kept, so the currency, the comma and the trailing space drop out and
  // 50,000 is stored.
  ASSERT_TRUE(saves.saveCreditLimit(*ali, u"PKR 50,000 "_s));
  // The profile is stored under the customer's phone with this prefix. A second save for the same
  // customer therefore finds the same record.
  const QString key = u"p:"_s + aliPhone;
  const auto saved = shop.box(boxes::customerProfiles).get(key);
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->creditLimit, 50'000);
  EXPECT_EQ(saved->shopId, test::testShopId);
  EXPECT_EQ(shop.prompts.toasts.back().title, QString("creditLimitSaved"_tr));

  // Removed, the profile stays deleted-free and without a limit; a deleted one comes back under the same key.
  ASSERT_TRUE(saves.saveCreditLimit(*ali, u"none"_s));
  EXPECT_EQ(shop.box(boxes::customerProfiles).get(key)->creditLimit, std::nullopt);
  EXPECT_EQ(shop.prompts.toasts.back().title, QString("creditLimitRemoved"_tr));
  // A deleted profile stays in the box, hidden from profileOf(). The next save must revive it
  // under its old client id instead of making a second record.
  shop.box(boxes::customerProfiles).update(key, [](CustomerProfile& p) { p.isDeleted = true; });
  EXPECT_FALSE(saves.profileOf(*ali));
  ASSERT_TRUE(saves.saveCreditLimit(*ali, u"1000"_s));
  EXPECT_EQ(shop.box(boxes::customerProfiles).get(key)->clientId, saved->clientId);
  EXPECT_EQ(saves.profileOf(*ali)->creditLimit, 1'000);
  // One request for each of the three saves; the deletion above writes to the box directly and
  // asks for none.
  EXPECT_EQ(sync.requests, 3);
}

TEST_F(PersonPage, WithoutTheRightNeitherCardWrites) {
  sellToAli(u"a1"_s, 20'000);
  // The sale is written first, then the cashier takes the owner's place. The role is given the
  // right to view customers but none to change them.
  test::signIn(shop, test::userOf(u"cashier"_s, u"cashier"_s));
  Access::remember(u"cashier"_s, QStringList{u"customers.view"_s});
  const auto ali = customer();
  // The save returns false and tells the user why in a toast. The empty boxes below show that the
  // check comes before the write.
  EXPECT_FALSE(saves.saveCreditLimit(*ali, u"5000"_s));
  EXPECT_EQ(shop.prompts.toasts.back().message, Access::deniedMessage());
  EXPECT_FALSE(saves.saveContact(*ali, std::nullopt, {.name = u"Ali"_s}));
  EXPECT_TRUE(shop.box(boxes::customerProfiles).records().empty());
  EXPECT_TRUE(shop.box(boxes::contacts).records().empty());
}

TEST_F(PersonPage, TheContactStartsFromTheStoredContactAndASecondSaveUpdatesIt) {
  ContactEntry contact;
  contact.clientId = u"c1"_s;
  contact.shopId = test::testShopId;
  contact.type = u"customer"_s;
  contact.name = u"Ali"_s;
  contact.phone = aliPhone;
  // The CNIC is held in the contact alone, as the sale below records none. The matching phone
  // number is what links the two.
  contact.cnic = u"35202-1234567-1"_s;
  records.put(boxes::contacts, contact);
  sellToAli(u"a1"_s, 20'000);
  const auto ali = customer();
  // The contact's id reaches the person through the directory, and is what saveContact() needs
  // below to update that contact.
  ASSERT_EQ(ali->records().contactClientId, u"c1"_s);
  const ContactFields start = saves.contactFieldsOf(*ali);
  EXPECT_EQ(start.cnic, u"35202-1234567-1"_s) << "a CNIC kept in the contact starts the card, not the sale's blank";
  EXPECT_EQ(start.phone, aliPhone);

  // Starting from the loaded fields carries the CNIC and phone through the save; just the address
  // is new, and it is stored trimmed.
  ContactFields typed = start;
  typed.address = u" Hall Road "_s;
  const auto written = saves.saveContact(*ali, ali->records().contactClientId, typed);
  ASSERT_TRUE(written);
  EXPECT_EQ(written->clientId, u"c1"_s);
  const auto stored = shop.box(boxes::contacts).get(u"c1"_s);
  EXPECT_EQ(stored->cnic, u"35202-1234567-1"_s);
  EXPECT_EQ(stored->address, u"Hall Road"_s);
  EXPECT_EQ(shop.box(boxes::contacts).records().size(), 1);
}

TEST_F(PersonPage, ANewContactIsWrittenOnceAndThenUpdated) {
  sellToAli(u"a1"_s, 20'000);
  const auto ali = customer();
  EXPECT_FALSE(saves.saveContact(*ali, std::nullopt, {.name = u"  "_s})) << "an empty name writes nothing";
  // An empty phone is stored as absent, not as an empty text, and is not filled in from the number
  // on the sale.
  const auto first = saves.saveContact(*ali, std::nullopt, {.name = u"Ali"_s, .phone = u""_s});
  ASSERT_TRUE(first);
  EXPECT_EQ(first->type, u"customer"_s);
  EXPECT_EQ(first->phone, std::nullopt);
  // The person was read before the contact existed, so the id from the first save is passed in by
  // hand. With it the record is updated and its id and creation time are kept.
  const auto second = saves.saveContact(*ali, first->clientId, {.name = u"Ali Raza"_s});
  ASSERT_TRUE(second);
  EXPECT_EQ(second->clientId, first->clientId);
  EXPECT_EQ(second->createdAt, first->createdAt);
  EXPECT_EQ(shop.box(boxes::contacts).records().size(), 1);
}

TEST_F(PersonPage, TheLookupFollowsThePersonAcrossRebuilds) {
  sellToAli(u"a1"_s, 20'000);
  // The lookup is given the type and key of the person, not a pointer, so it can search again in
  // each new directory.
  PersonLookup lookup(LedgerPersonType::customer, aliPhone);
  const auto first = lookup.find(directory.directory());
  ASSERT_TRUE(first);
  EXPECT_EQ(first->totalAmount(), 20'000);
  sellToAli(u"a2"_s, 5'000);
  // A new directory is passed in, so the second sale counts: 20,000 + 5,000.
  EXPECT_EQ(lookup.find(directory.directory())->totalAmount(), 25'000);
  // Gone from the directory: the person last found stays.
  shop.box(boxes::phones).update(u"a1"_s, [](PhoneRecord& p) { p.isDeleted = true; });
  // Both phones must go, since either one would keep Ali in the directory. The lookup then returns
  // the person it found last, with the old total of 25,000.
  shop.box(boxes::phones).update(u"a2"_s, [](PhoneRecord& p) { p.isDeleted = true; });
  EXPECT_EQ(lookup.find(directory.directory())->totalAmount(), 25'000);
}

// Holds the disk in a base class because bases are built before members, in the order they are
// listed. As a member of the fixture below, the disk would not exist yet when PersonPage takes it.
struct FailingDisk {
  test::FaultyFileSystem files;
};

// FailingDisk must stay first in this list: it is then built before PersonPage and destroyed after
// it, so the shop has its disk the whole time.
class PersonPageOnAFailingDisk : private FailingDisk, public PersonPage {
protected:
  PersonPageOnAFailingDisk() : PersonPage(FailingDisk::files) {}
  // The test bodies are classes derived from this fixture and cannot reach into its private base.
  // This reference gives them the disk.
  test::FaultyFileSystem& files = FailingDisk::files;
};

TEST_F(PersonPageOnAFailingDisk, AFailedWriteSaysSoAndLeavesNothing) {
  // The sale is recorded before the failure is set, so that the setup itself succeeds.
  sellToAli(u"a1"_s, 20'000);
  const auto ali = customer();
  // Limits the failure to the contacts file, so the test knows which write broke.
  files.onlyOn(u"contacts"_s);
  files.failAt(1);
  EXPECT_FALSE(saves.saveContact(*ali, std::nullopt, {.name = u"Ali"_s}));
  // A failed write ends in a false result and an error toast here, not in an exception to the
  // caller.
  EXPECT_EQ(shop.prompts.toasts.back().kind, ToastKind::error);
  EXPECT_TRUE(shop.box(boxes::contacts).records().empty());
  files.onlyOn(u"customer_profiles"_s);
  // The failure is set anew for the second save, this time on the profiles file.
  files.failAt(1);
  EXPECT_FALSE(saves.saveCreditLimit(*ali, u"5000"_s));
  EXPECT_EQ(shop.prompts.toasts.back().kind, ToastKind::error);
  EXPECT_TRUE(shop.box(boxes::customerProfiles).records().empty());
  // Both saves failed, so there is nothing to send and no sync may be requested.
  EXPECT_EQ(sync.requests, 0);
}

}  // namespace
}  // namespace kelvaro
