/*
 * Moves accessories and phones between branches through StockTransfer records. For an accessory,
 * one adjust movement takes the units out of the sending branch and a second books them into the
 * destination, or back into the sender when the transfer is cancelled. A phone has no movements:
 * its location becomes a transit mark with the transfer's id, and later a branch again. Methods
 * started by the user check the permission and request a sync when a phone has moved, while
 * sendChecked, sendPhoneChecked and receiveChecked leave the permission to their callers and can
 * be joined in one commit.
 */
#include <QSet>
#include <algorithm>

#include "core/access/access.h"
#include "core/access/permission_keys.h"
#include "core/interaction/sync_trigger.h"
#include "core/services/auth_service.h"
#include "data/models/user_model.h"
#include "l10n/app_trans.h"
#include "modules/branches/phone_location.h"
#include "modules/products/stock_book.h"
#include "platform/clock.h"

namespace kelvaro {
namespace {

/// The signed-in user's name; empty when nobody is signed in.
QString userName() {
  // Both the service and the user may be missing; the transfer is then recorded with an empty
  // name.
  const auto* session = Services::maybeFind<AuthService>();
  const auto& user = session ? session->currentUser().value() : nullptr;
  return user ? user->name : QString();
}

/// A movement in `branch` goes to `move` with the main branch as the empty id, which it stores as none.
QString movementBranch(const QString& branch) {
  // An empty id is not the same as an absent one: for an absent id move would stamp the current
  // branch, which need not be the one the goods go to.
  return branch == branch_id::main ? QString() : branch;
}

QString phoneLabel(const PhoneRecord& phone) {
  return phone.brand + u' ' + phone.model;
}

/// How a phone is named on its transfer.
QString transferNameOf(const PhoneRecord& phone) {
  QString name = phoneLabel(phone);
  if (!phone.imei.isEmpty()) name += u" · "_s + phone.imei;
  return name;
}

/// The number of a transfer, as its digits read: 0 when it has none or too many.
qint64 numberOf(const StockTransfer& transfer) {
  // "TRF-0042" reads as 42. A number that cannot be read counts as 0, so it never raises the
  // highest one.
  return parseInteger(digitsOf(transfer.number)).value_or(0);
}

/// A phone's refusal to be sent from `branch`, or none.
std::optional<QString> whyPhoneStays(DovraService& store, const PhoneRecord& phone, const QString& branch) {
  if (phone.isDeleted || phone.sellDate) {
    return "@v1 is not in stock, so it cannot be sent."_tr.trParams({{"v1", phoneLabel(phone)}});
  }
  const QString location = PhoneLocation::of(store, phone.clientId);
  // Tested before the branch, because a phone on the road is not in `branch` either and would get
  // the less exact message.
  if (PhoneLocation::isInTransit(location))
    return "@v1 is already on the road."_tr.trParams({{"v1", phoneLabel(phone)}});
  if (location != branch) return "@v1 is not in this branch."_tr.trParams({{"v1", phoneLabel(phone)}});
  return std::nullopt;
}

/// A transfer just sent: everything but what it carries.
StockTransfer newTransfer(const QString& id, const QString& shopId, const QString& number, const QString& from,
                          const QString& to, const OptionalText& note) {
  // Read once, so that sentAt, updatedAt and createdAt are the same moment.
  const DateTime now = Clock::now();
  StockTransfer transfer;
  transfer.clientId = id;
  transfer.shopId = shopId;
  transfer.number = number;
  transfer.fromBranch = from;
  transfer.toBranch = to;
  transfer.status = transfer_status::sent;
  transfer.sentAt = now;
  transfer.sentBy = userName();
  transfer.note = trimmedOrNone(note);
  // The movements of the transfer carry this id as their bill, so movementsOfBill finds both the
  // sending and the arrival by it.
  transfer.billId = id;
  transfer.updatedAt = now;
  transfer.createdAt = now;
  return transfer;
}

/// Numbers of transfers in order: each transfer gives its number, and its shop with the number, so that the highest
/// of one shop is found without walking the others'.
const OrderedBoxIndex& byNumber(Box<StockTransfer>& transfers) {
  // Transfer 42 of shop "s1" is entered as the integer 42 and as "s1", the separator and 42 padded
  // to 19 digits, the length of the largest qint64. Unpadded, "10" would sort before "9".
  // nextTransferNumber reads both kinds of key.
  return transfers.addOrderedIndex(u"number"_s, [](const StockTransfer& transfer) {
    const qint64 number = numberOf(transfer);
    // Padded so that the order of the texts is that of the numbers.
    return std::array<IndexKey, 2>{number, transfer.shopId + QChar(0x1f) + u"%1"_s.arg(number, 19, 10, QChar(u'0'))};
  });
}

}  // namespace

Result<QString> StockBook::sendingBranch(const QString& toBranch) {
  const OptionalText current = Branches::currentId(store_);
  // With no current branch the figures cover all branches, so there is no single one to take the
  // goods from.
  if (!current) return refuse("Pick the branch to send from first."_tr);
  if (*current == toBranch) return refuse("Choose a different branch to send to."_tr);
  return *current;
}

Result<> StockBook::send(const QString& productId, qint64 units, const QString& toBranch, const OptionalText& note) {
  if (Access::deny(permission::khataEdit, prompts_)) return refuse(Access::deniedMessage());
  // The id that comes back is not needed here; transfer uses it to receive the goods at once.
  // Sending accessories requests no sync, unlike sendPhone.
  const Result<QString> sent = store_.dovra().commit([&] { return sendChecked(productId, units, toBranch, note); });
  if (!sent) return std::unexpected(sent.error());
  return {};
}

// Checks no permission: send, sendLines and transfer do that before they call it. The id it
// returns is that of the new transfer.
Result<QString> StockBook::sendChecked(const QString& productId, qint64 units, const QString& toBranch,
                                       const OptionalText& note) {
  const Result<QString> from = sendingBranch(toBranch);
  if (!from) return std::unexpected(from.error());
  if (units < 1) return refuse("Enter how many to send."_tr);
  const auto product = products().get(productId);
  // Only a product missing from the box is refused; one flagged deleted can still be sent while it
  // has stock.
  if (!product) return refuse("The item no longer exists."_tr);
  if (const qint64 onHand = stockOf(productId); units > onHand) {
    return refuse("Only @v1 here, so @v2 cannot be sent."_tr.trParams({{"v1", onHand}, {"v2", units}}));
  }

  const QString id = newId(u"xfer");
  return store_.dovra().commit([&] {
    // The units leave the branch's stock at once: of 10 on hand with 4 sent, 6 remain while the 4
    // are in no branch. No branch is passed, so move stamps the current one, where the stock was
    // just counted.
    move(*product, movement_kind::adjust, -units, {.billId = id, .note = u"Sent to another branch"_s});
    // The number is taken just before the record is put, so that the transfers of one sendLines
    // call are numbered one after another.
    StockTransfer transfer =
        newTransfer(id, product->shopId, nextTransferNumber(product->shopId), *from, toBranch, note);
    transfer.productId = product->clientId;
    transfer.productName = product->name;
    transfer.quantity = units;
    transfers().put(id, std::move(transfer));
    return id;
  });
}

Result<> StockBook::sendPhone(const QString& phoneId, const QString& toBranch, const OptionalText& note) {
  if (Access::deny(permission::khataEdit, prompts_)) return refuse(Access::deniedMessage());
  const Result<> sent = store_.dovra().commit([&] { return sendPhoneChecked(phoneId, toBranch, note); });
  // Requested after the commit, and only if it went through, so a refused phone starts no sync.
  if (sent) sync_.triggerSync();
  return sent;
}

Result<> StockBook::sendPhoneChecked(const QString& phoneId, const QString& toBranch, const OptionalText& note) {
  const Result<QString> from = sendingBranch(toBranch);
  if (!from) return std::unexpected(from.error());
  const auto phone = store_.box(boxes::phones).get(phoneId);
  if (!phone) return refuse("The item no longer exists."_tr);
  if (const auto why = whyPhoneStays(store_, *phone, *from)) return refuse(*why);

  const QString id = newId(u"xfer");
  store_.dovra().commit([&] {
    StockTransfer transfer = newTransfer(id, phone->shopId, nextTransferNumber(phone->shopId), *from, toBranch, note);
    // Here productId holds the phone's id, so isPhone has to be asked before the id is looked up
    // among the products.
    transfer.productId = phone->clientId;
    transfer.productName = transferNameOf(*phone);
    transfer.quantity = 1;
    transfer.itemKind = transfer_item_kind::phone;
    transfers().put(id, std::move(transfer));
    // From here on the phone is in no branch, and whyPhoneStays refuses to send it again until the
    // transfer is closed.
    PhoneLocation::place(store_, phone->shopId, phone->clientId, PhoneLocation::transitPrefix + id);
  });
  return {};
}

Result<> StockBook::sendLines(const std::vector<TransferLine>& lines, const QString& toBranch,
                              const OptionalText& note) {
  if (Access::deny(permission::khataEdit, prompts_)) return refuse(Access::deniedMessage());
  if (lines.empty()) return refuse("Add something to the transfer list first."_tr);
  const Result<QString> from = sendingBranch(toBranch);
  if (!from) return std::unexpected(from.error());

  // Every line is checked before anything is written; lines of one product share what the branch holds.
  QHash<QString, qint64> claimed;
  QSet<QString> phonesMet;
  for (const TransferLine& line : lines) {
    if (!line.isPhone()) {
      if (line.quantity < 1) return refuse("Enter how many to send."_tr);
      qint64& taken = claimed[line.productId];
      // With 5 on hand and two lines of 3, the first claims 3 and the second finds 2 left and is
      // refused. Checked without the claims, each line would pass by itself.
      if (const qint64 left = stockOf(line.productId) - taken; line.quantity > left) {
        return refuse("Only @v1 here, so @v2 cannot be sent."_tr.trParams({{"v1", left}, {"v2", line.quantity}}));
      }
      taken += line.quantity;
      continue;
    }
    const auto phone = store_.box(boxes::phones).get(line.phoneId);
    if (!phone) return refuse("The item no longer exists."_tr);
    const QString label = phoneLabel(*phone);
    // The first line would put the phone on the road and the second would then fail in the commit;
    // caught here, the message names the real cause.
    if (phonesMet.contains(line.phoneId)) return refuse("@v1 is on the list twice."_tr.trParams({{"v1", label}}));
    phonesMet.insert(line.phoneId);
    if (phone->isDeleted || phone->sellDate) {
      return refuse("@v1 is not in stock, so it cannot be sent."_tr.trParams({{"v1", label}}));
    }
    // A phone on the road is in no branch.
    if (PhoneLocation::of(store_, phone->clientId) != *from) {
      return refuse("@v1 is not in this branch."_tr.trParams({{"v1", label}}));
    }
  }

  // Each send checks its line once more; a refusal there would take every line back.
  const Result<> sent = store_.dovra().commit([&]() -> Result<> {
    // Each accessory sent lowers the stock that the next sendChecked reads, so this second check
    // meets the same limits as the claims above.
    for (const TransferLine& line : lines) {
      if (line.isPhone()) {
        if (Result<> sent = sendPhoneChecked(line.phoneId, toBranch, note); !sent) return sent;
      } else if (Result<QString> sent = sendChecked(line.productId, line.quantity, toBranch, note); !sent) {
        return std::unexpected(sent.error());
      }
    }
    return {};
  });
  // One request serves the whole list, and a list of accessories alone makes none.
  if (sent && !phonesMet.isEmpty()) sync_.triggerSync();
  return sent;
}

Result<> StockBook::receive(const QString& transferId) {
  if (Access::deny(permission::khataEdit, prompts_)) return refuse(Access::deniedMessage());
  // Read beforehand only to learn whether a phone is moving. A missing transfer is left for
  // receiveChecked to refuse.
  const auto transfer = transfers().get(transferId);
  const bool phone = transfer && transfer->isPhone();
  const Result<> received = store_.dovra().commit([&] { return receiveChecked(transferId); });
  if (received && phone) sync_.triggerSync();
  return received;
}

Result<> StockBook::receiveChecked(const QString& transferId) {
  // The member pointer chooses where the goods arrive: the destination here, the sender in
  // cancelTransfer. `now` is captured once, so receivedAt and updatedAt agree.
  return closeTransfer(transferId, "This transfer is already closed."_tr, &StockTransfer::toBranch,
                       u"Received from another branch"_s, [now = Clock::now()](StockTransfer& t) {
                         t.status = transfer_status::received;
                         t.receivedAt = now;
                         t.receivedBy = userName();
                         t.updatedAt = now;
                       });
}

Result<> StockBook::cancelTransfer(const QString& transferId) {
  if (Access::deny(permission::khataEdit, prompts_)) return refuse(Access::deniedMessage());
  const auto transfer = transfers().get(transferId);
  const Result<> cancelled =
      closeTransfer(transferId, "Only a transfer still on the road can be cancelled."_tr, &StockTransfer::fromBranch,
                    u"Transfer cancelled"_s, [now = Clock::now()](StockTransfer& t) {
                      t.status = transfer_status::cancelled;
                      t.updatedAt = now;
                    });
  // `transfer` may be null, but closeTransfer refuses a missing transfer, so it is only followed
  // after a success. The order of the two tests matters.
  if (cancelled && transfer->isPhone()) sync_.triggerSync();
  return cancelled;
}

Result<> StockBook::closeTransfer(const QString& transferId, const QString& closedMessage,
                                  QString StockTransfer::* branch, const QString& note,
                                  const std::function<void(StockTransfer&)>& close) {
  const auto transfer = transfers().get(transferId);
  // Only the sent status lets a transfer be closed, and closing changes that status, so the same
  // units cannot be booked in twice or be both received and cancelled.
  if (!transfer || transfer->isDeleted || transfer->status != transfer_status::sent) return refuse(closedMessage);
  // Stays null for a phone, and the commit below uses that to choose between a movement and a new
  // location.
  std::shared_ptr<const Product> product;
  if (!transfer->isPhone()) {
    product = products().get(transfer->productId);
    if (!product) return refuse("The item no longer exists."_tr);
  }

  const QString& into = (*transfer).*branch;
  store_.dovra().commit([&] {
    if (product) {
      // Undoes the -4 of a sending with a +4 under the same bill id. The branch is named outright,
      // because the user may be working in another one than the goods go to.
      move(*product, movement_kind::adjust, transfer->quantity,
           {.billId = transfer->billId, .branchId = movementBranch(into), .note = note});
    } else {
      // Replaces the transit mark, which puts the phone in stock in that branch.
      PhoneLocation::place(store_, transfer->shopId, transfer->productId, into);
    }
    // In the same commit as the booking, so the goods cannot arrive while the transfer stays open.
    transfers().update(transferId, close);
  });
  return {};
}

Result<> StockBook::transfer(const QString& productId, qint64 units, const QString& toBranch) {
  if (Access::deny(permission::khataEdit, prompts_)) return refuse(Access::deniedMessage());
  // The outer commit spans both steps, so if receiving is refused the sending is taken back too.
  // Afterwards 4 units moved stand as -4 here and +4 there, and the total over all branches is
  // unchanged.
  return store_.dovra().commit([&]() -> Result<> {
    const Result<QString> sent = sendChecked(productId, units, toBranch, std::nullopt);
    if (!sent) return std::unexpected(sent.error());
    return receiveChecked(*sent);
  });
}

std::vector<std::shared_ptr<const StockTransfer>> StockBook::transfersFor(const OptionalText& branchId,
                                                                          const QString& shopId) {
  Box<StockTransfer>& box = transfers();
  std::vector<std::shared_ptr<const StockTransfer>> found;
  for (const BoxKey& key : box.keys()) {
    auto transfer = box.get(key);
    if (transfer->isDeleted || (!shopId.isEmpty() && transfer->shopId != shopId)) continue;
    // Either end is enough, so a branch sees what it sent and what is on its way to it.
    if (branchId && transfer->fromBranch != *branchId && transfer->toBranch != *branchId) continue;
    found.push_back(std::move(transfer));
  }
  // Stable, so that transfers sent in one moment keep their order.
  std::vector<size_t> order(found.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Positions are sorted, not the records. Equal times fall back to the lower position, because
  // std::ranges::sort by itself promises no order among equals.
  std::ranges::sort(order, [&](size_t a, size_t b) {
    return found[a]->sentAt != found[b]->sentAt ? found[a]->sentAt > found[b]->sentAt : a < b;
  });
  std::vector<std::shared_ptr<const StockTransfer>> sorted;
  sorted.reserve(found.size());
  // Each position occurs once in `order`, so no record is moved from twice.
  for (const size_t i : order) sorted.push_back(std::move(found[i]));
  return sorted;
}

QString StockBook::nextTransferNumber(const QString& shopId) {
  const OrderedBoxIndex& numbers = byNumber(transfers());
  // Stays 0 when there is nothing to count from, which makes the first number TRF-0001.
  qint64 highest = 0;
  const auto& entries = numbers.entries();
  if (shopId.isEmpty()) {
    // The integers sort before every text, the empty one first among those.
    const auto firstText = entries.lower_bound(IndexKey(QString()));
    // The entry just before the first text is the largest integer: with 7 and 12 entered, it is
    // 12.
    if (firstText != entries.begin()) highest = std::prev(firstText)->first.integer();
  } else {
    // The separator keeps apart shops whose ids begin alike: "s1" followed by it does not match a
    // key of "s10".
    const QString prefix = shopId + QChar(0x1f);
    // 0x7f sorts after every digit, so the bound falls just past the shop's last key, which is the
    // one with its highest number.
    const auto after = entries.lower_bound(IndexKey(prefix + QChar(0x7f)));
    if (after != entries.begin()) {
      const IndexKey& last = std::prev(after)->first;
      // For a shop without transfers the entry before the bound is an integer or another shop's
      // key, and the highest number has to stay 0.
      if (last.isText() && last.text().startsWith(prefix)) {
        highest = parseInteger(QStringView(last.text()).sliced(prefix.size())).value_or(0);
      }
    }
  }
  // Four is the least width, not a limit: 42 is followed by TRF-0043 and 9999 by TRF-10000.
  return u"TRF-"_s + u"%1"_s.arg(highest + 1, 4, 10, QChar(u'0'));
}

}  // namespace kelvaro
