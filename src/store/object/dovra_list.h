#pragma once

#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "store/box_key.h"

namespace kelvaro {

class BoxBase;
class Dovra;
class DovraObject;

/// A list value that refers to records of one box by their keys instead of holding copies. It is stored as the box
/// name and the keys, and resolves to the records themselves when it is first used; a record that has left its
/// box since (replaced by another object, or deleted) drops out of it at the next use. For the UI thread only.
class DovraList {
public:
  using Record = std::shared_ptr<DovraObject>;

  /// An empty list of records of the box `boxName` of `root`.
  DovraList(Dovra& root, QString boxName) : DovraList(&root, std::move(boxName), {}) {}
  DovraList(const DovraList&) = delete;
  DovraList& operator=(const DovraList&) = delete;
  ~DovraList();

  /// The list as it was stored, not yet resolved; it resolves in the program's store root.
  static std::shared_ptr<DovraList> fromStored(QString boxName, std::vector<BoxKey> keys);

  const QString& boxName() const { return boxName_; }
  /// The keys of the records that the list holds now, in order; the keys it was stored with while it was never
  /// used, so that writing it back needs no box.
  std::vector<BoxKey> keys() const;

  /// The open box of the list. Throws `DovraError` "To use this list, you have to open the box "NAME" first."
  BoxBase& box() const;
  /// The records, resolved. Throws as `box`, and "Box has already been closed." for a closed box.
  const std::vector<Record>& records() const;

  qsizetype length() const { return qsizetype(records().size()); }
  bool isEmpty() const { return records().empty(); }
  const DovraObject& at(qsizetype index) const { return *records().at(size_t(index)); }
  auto begin() const { return records().begin(); }
  auto end() const { return records().end(); }
  /// Whether it holds this very record.
  bool contains(const DovraObject* record) const;

  /// The record must be stored in the list's box, else `DovraError` "DovraObjects needs to be in the box "NAME"."
  /// and nothing changes.
  void add(Record record);
  /// All of them, or none when one is not in the list's box.
  void addAll(const std::vector<Record>& records);
  void set(qsizetype index, Record record);
  /// Drops the records from `length` on; a list cannot grow this way.
  void setLength(qsizetype length);

private:
  friend class DovraObject;

  DovraList(Dovra* root, QString boxName, std::vector<BoxKey> keys);
  std::vector<Record>& resolved() const;
  void requireInBox(const DovraObject& record) const;
  /// One of its records left its box.
  void invalidate();

  /// Null for the program's store root.
  Dovra* root_;
  QString boxName_;
  std::vector<BoxKey> storedKeys_;
  mutable BoxBase* box_ = nullptr;
  mutable std::optional<std::vector<Record>> records_;
  mutable bool invalidated_ = false;
};

}  // namespace kelvaro
