/*
 * Holds a list of records as keys until something needs the records, then looks them up in the box
 * once and keeps them. Each slot filled links its record to this list, and each slot given up
 * unlinks it, so a record held twice is linked twice. Records that leave their box only mark the
 * list; `resolved`, which the reading and changing methods go through, sweeps them out.
 */
#include "store/object/dovra_list.h"

#include <stdexcept>

#include "platform/text.h"
#include "store/dovra.h"
#include "store/object/dovra_object.h"

namespace kelvaro {

DovraList::DovraList(Dovra* root, QString boxName, std::vector<BoxKey> keys)
    : root_(root), boxName_(std::move(boxName)), storedKeys_(std::move(keys)) {}

DovraList::~DovraList() {
  // A list that was never resolved has linked nothing.
  if (!records_) return;
  for (const Record& record : *records_) record->unlink(this);
}

std::shared_ptr<DovraList> DovraList::fromStored(QString boxName, std::vector<BoxKey> keys) {
  // Made while a box file is read, perhaps on another thread: the root is looked up at the first use.
  return std::shared_ptr<DovraList>(new DovraList(nullptr, std::move(boxName), std::move(keys)));
}

BoxBase& DovraList::box() const {
  if (box_) return *box_;
  Dovra& root = root_ ? *root_ : Dovra::instance();
  // A failed lookup leaves `box_` null, so a later call tries again and succeeds once the box is
  // open.
  box_ = root.boxWithoutCheck(boxName_);
  if (!box_) throw DovraError(u"To use this list, you have to open the box \"%1\" first."_s.arg(boxName_));
  return *box_;
}

std::vector<DovraList::Record>& DovraList::resolved() const {
  if (records_ && invalidated_) {
    // A record that left its box has forgotten every list.
    std::erase_if(*records_, [this](const Record& record) { return record->linkCount(this) == 0; });
    invalidated_ = false;
  }
  if (records_) return *records_;
  BoxBase& source = box();
  std::vector<Record> records;
  for (const BoxKey& key : storedKeys_) {
    const Value* value = source.valueOf(key);
    // Keys without a value, or whose value is no record, are dropped silently, and `keys` no
    // longer returns them afterwards.
    if (!value || !value->record()) continue;
    Record record = value->as<Value::Record>();
    record->link(const_cast<DovraList*>(this));
    records.push_back(std::move(record));
  }
  return records_.emplace(std::move(records));
}

const std::vector<DovraList::Record>& DovraList::records() const {
  return resolved();
}

std::vector<BoxKey> DovraList::keys() const {
  if (!records_) return storedKeys_;
  std::vector<BoxKey> keys;
  for (const Record& record : resolved()) {
    if (record->key()) keys.push_back(*record->key());
  }
  return keys;
}

bool DovraList::contains(const DovraObject* record) const {
  return std::ranges::find(resolved(), record, &Record::get) != resolved().end();
}

void DovraList::requireInBox(const DovraObject& record) const {
  if (record.box() != &box()) throw DovraError(u"DovraObjects needs to be in the box \"%1\"."_s.arg(boxName_));
}

void DovraList::add(Record record) {
  std::vector<Record>& records = resolved();
  requireInBox(*record);
  record->link(this);
  records.push_back(std::move(record));
}

void DovraList::addAll(const std::vector<Record>& added) {
  std::vector<Record>& records = resolved();
  // All are checked before the first is linked, so a refusal leaves neither links nor records
  // behind.
  for (const Record& record : added) requireInBox(*record);
  for (const Record& record : added) record->link(this);
  records.insert(records.end(), added.begin(), added.end());
}

void DovraList::set(qsizetype index, Record record) {
  std::vector<Record>& records = resolved();
  requireInBox(*record);
  record->link(this);
  std::swap(records.at(size_t(index)), record);
  // After the swap `record` is the one displaced from the slot.
  record->unlink(this);
}

void DovraList::setLength(qsizetype length) {
  std::vector<Record>& records = resolved();
  if (length > qsizetype(records.size()))
    throw std::invalid_argument("A linked list cannot grow by setting its length.");
  // Cutting 5 records to 2 unlinks those at 2, 3 and 4 while the slots still hold them.
  for (auto it = records.begin() + length; it != records.end(); ++it) (*it)->unlink(this);
  records.resize(size_t(length));
}

void DovraList::invalidate() {
  // Nothing is erased here, and an unresolved list needs no mark: it will look its keys up afresh.
  if (records_) invalidated_ = true;
}

}  // namespace kelvaro
