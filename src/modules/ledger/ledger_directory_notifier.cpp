#include "modules/ledger/ledger_directory_notifier.h"

#include <QTimer>

#include "core/services/dovra_service.h"
#include "core/services/store_boxes.h"

namespace kelvaro {

namespace {

/// Every record of the box; none, with a line in the log, when the box is not open.
template <class T>
Records<T> readRecordsSafely(DovraService& dovra, const StoreBox<T>& which) {
  try {
    return recordsOf(dovra.box(which));
  } catch (const std::exception& error) {
    qDebug("Could not read %s: %s", T::typeName, error.what());
    return {};
  }
}

}  // namespace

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
  return {box(boxes::phones.name),        box(boxes::vouchers.name), box(boxes::saleReversals.name),
          box(boxes::repairTickets.name), box(boxes::contacts.name), box(boxes::stockMovements.name),
          box(boxes::invoices.name),      box(boxes::products.name)};
}

std::shared_ptr<const LedgerDirectory> LedgerDirectoryNotifier::directory() const {
  const BoxRevisions now = revisionsNow();
  if (directory_ && builtFor_ == shopId_.value() && builtAt_ == now) return directory_;
  directory_ = std::make_shared<const LedgerDirectory>(LedgerDirectory::build({
      .contacts = readRecordsSafely(dovra_, boxes::contacts),
      .invoices = readRecordsSafely(dovra_, boxes::invoices),
      .phones = readRecordsSafely(dovra_, boxes::phones),
      .products = readRecordsSafely(dovra_, boxes::products),
      .repairTickets = readRecordsSafely(dovra_, boxes::repairTickets),
      .reversals = readRecordsSafely(dovra_, boxes::saleReversals),
      .stockMovements = readRecordsSafely(dovra_, boxes::stockMovements),
      .vouchers = readRecordsSafely(dovra_, boxes::vouchers),
      .shopId = shopId_.value(),
  }));
  builtFor_ = shopId_.value();
  builtAt_ = now;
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
