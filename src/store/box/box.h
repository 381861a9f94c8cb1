#pragma once

#include <QString>
#include <concepts>
#include <functional>
#include <memory>
#include <optional>
#include <ranges>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "store/box/box_base.h"
#include "store/object/dovra_object.h"
#include "store/registry/type_name.h"

namespace kelvaro {

/// What a box can hold: one kind of record, or any `Value` (for the boxes of plain values).
template <class T>
concept BoxValue = std::same_as<T, Value> || (std::derived_from<T, DovraObject> && std::copy_constructible<T>);

/// An index key, an optional one (none gives nothing) or a range of them.
template <class R>
void collectIndexKeys(R&& produced, std::vector<IndexKey>& keys) {
  using Produced = std::remove_cvref_t<R>;
  if constexpr (std::convertible_to<Produced, IndexKey>) {
    keys.emplace_back(std::forward<R>(produced));
  } else if constexpr (requires {
                         produced.has_value();
                         *produced;
                       }) {
    if (produced.has_value()) collectIndexKeys(*std::forward<R>(produced), keys);
  } else {
    for (auto&& key : produced) collectIndexKeys(std::forward<decltype(key)>(key), keys);
  }
}

/// A box of one value type. Records are read as const and shared: a change is made on a copy, which then takes the
/// place of the stored one (`update`), so that nobody holding the old one sees it change under them.
template <BoxValue T>
class Box final : public BoxBase {
public:
  static constexpr bool holdsRecords = !std::same_as<T, Value>;
  /// What `get` gives: the shared record, null when absent; or the value, none when absent.
  using Stored = std::conditional_t<holdsRecords, std::shared_ptr<const T>, std::optional<Value>>;

  Box(Dovra& root, QString name, const DovraCipher* cipher)
      : BoxBase(root, std::move(name), cipher, typeid(T), typeNameOf(typeid(T))) {}

  /// Throws `std::bad_cast` when the box holds a record of another type under the key.
  Stored get(const BoxKey& key) const {
    const Value* value = valueOf(key);
    if constexpr (holdsRecords) {
      if (!value || value->isNull()) return nullptr;
      return recordOf(value->template as<Value::Record>());
    } else {
      return value ? std::optional(*value) : std::nullopt;
    }
  }

  /// The stored value, or `defaultValue` when the key is absent; a stored null stays null.
  Value get(const BoxKey& key, Value defaultValue) const
    requires(!holdsRecords)
  {
    if (const Value* value = valueOf(key)) return *value;
    return defaultValue;
  }

  /// The values in key order, a live view: a change of the box invalidates it.
  auto values() const {
    checkOpen();
    return keystore().entries() | std::views::transform([](const Keystore::Entries::Entry& entry) -> const T& {
             return valueIn(entry.value);
           });
  }

  /// Every record in key order, shared with the box, so that a list made from them stays whole while the box moves
  /// on. One walk of the index, where reading each key's record in turn would look every key up.
  std::vector<std::shared_ptr<const T>> records() const
    requires holdsRecords
  {
    checkOpen();
    std::vector<std::shared_ptr<const T>> found;
    found.reserve(size_t(keystore().length()));
    for (const Keystore::Entries::Entry& entry : keystore().entries()) {
      if (!entry.value.value || entry.value.value->isNull()) continue;
      found.push_back(recordOf(entry.value.value->template as<Value::Record>()));
    }
    return found;
  }

  /// A walk of the records in key order in pieces, between which the box may change: hands each record from the
  /// first key not below `from` on to `take`, while `goesOn` holds, and returns the key of the first one it did not
  /// hand over, none at the end. `goesOn` is asked before every record but the first.
  template <class Take, class GoesOn>
  std::optional<BoxKey> walkRecords(const std::optional<BoxKey>& from, Take&& take, GoesOn&& goesOn) const
    requires holdsRecords
  {
    checkOpen();
    const Keystore::Entries& entries = keystore().entries();
    bool first = true;
    for (auto entry = from ? entries.lowerBound(*from) : entries.begin(); entry != entries.end(); ++entry) {
      if (!std::exchange(first, false) && !goesOn()) return entry->key;
      if (!entry->value.value || entry->value.value->isNull()) continue;
      take(recordOf(entry->value.value->template as<Value::Record>()));
    }
    return std::nullopt;
  }

  void put(const BoxKey& key, const T& value) {
    checkOpen();
    putValue(key, toValue(T(value)));
  }
  /// Moves the value straight to where the box keeps it: a record is large, and this is the common way in.
  void put(const BoxKey& key, T&& value) {
    checkOpen();
    putValue(key, toValue(std::move(value)));
  }

  /// All or nothing, in the order given.
  void putAll(std::vector<std::pair<BoxKey, T>> entries, Durability durability = Durability::flushed) {
    checkOpen();
    std::vector<std::pair<BoxKey, Value>> values;
    values.reserve(entries.size());
    for (auto& [key, value] : entries) values.emplace_back(std::move(key), toValue(std::move(value)));
    putAllValues(std::move(values), durability);
  }

  /// Stores the value under the next free integer key and returns that key.
  BoxKey add(T value) {
    checkOpen();
    const BoxKey key = autoIncrement();
    put(key, std::move(value));
    return key;
  }

  /// Copies the stored value, lets `change` edit the copy and stores the copy in its place. False, with nothing
  /// written, when the key is absent.
  template <std::invocable<T&> Change>
  bool update(const BoxKey& key, Change&& change) {
    const Stored current = get(key);
    if (!current) return false;
    T copy = *current;
    std::invoke(std::forward<Change>(change), copy);
    put(key, std::move(copy));
    return true;
  }

  /// The box as a value whose listeners hear of each gathered batch of changes.
  auto listenable() const;

  /// Keeps an index of the box by what `keysOf` gives for each value: an index key, an optional one or a range
  /// of them. An index of the same name that exists already is returned instead. Several may be added at once on
  /// several threads while nothing writes to the box.
  template <class KeysOf>
  const BoxIndex& addIndex(const QString& name, KeysOf keysOf) {
    return dynamic_cast<const BoxIndex&>(adoptIndex(name, [&] { return std::make_unique<BoxIndex>(wrap(keysOf)); }));
  }
  /// As `addIndex`, for lookups by order as well.
  template <class KeysOf>
  const OrderedBoxIndex& addOrderedIndex(const QString& name, KeysOf keysOf) {
    return dynamic_cast<const OrderedBoxIndex&>(
        adoptIndex(name, [&] { return std::make_unique<OrderedBoxIndex>(wrap(keysOf)); }));
  }
  /// Keeps the highest number in each group that `numbersOf` gives for the values, into the vector it is handed,
  /// as `addIndex` keeps its keys.
  template <class NumbersOf>
  const HighestBoxIndex& addHighestIndex(const QString& name, NumbersOf numbersOf) {
    return dynamic_cast<const HighestBoxIndex&>(adoptIndex(name, [&] {
      return std::make_unique<HighestBoxIndex>(
          [numbersOf = std::move(numbersOf)](const Value& value, std::vector<GroupedNumber>& numbers) {
            if constexpr (holdsRecords) {
              const auto* record = dynamic_cast<const T*>(value.record());
              if (record) std::invoke(numbersOf, *record, numbers);
            } else {
              std::invoke(numbersOf, value, numbers);
            }
          });
    }));
  }

private:
  /// The stored record as its own type; throws `std::bad_cast` for a record of another type. A box holds records of
  /// exactly its type, which a look at the type tells much faster than a cast through the class tree.
  static std::shared_ptr<const T> recordOf(const Value::Record& held)
    requires holdsRecords
  {
    if (const DovraObject* record = held.get(); record && typeid(*record) == typeid(T)) {
      return std::static_pointer_cast<const T>(held);
    }
    auto record = std::dynamic_pointer_cast<const T>(held);
    if (!record) throw std::bad_cast();
    return record;
  }

  static const T& valueIn(const Frame& frame) {
    if constexpr (holdsRecords) {
      const DovraObject* record = frame.value->record();
      if (!record) throw std::bad_cast();
      return dynamic_cast<const T&>(*record);
    } else {
      return *frame.value;
    }
  }

  /// On an open box.
  Value toValue(T&& value) const {
    if constexpr (holdsRecords) {
      return Value(Value::Record(std::allocate_shared<T>(RecordAllocator<T>(recordPool()), std::move(value))));
    } else {
      return value;
    }
  }

  template <class KeysOf>
  static IndexKeysOf wrap(KeysOf keysOf) {
    return [keysOf = std::move(keysOf)](const Value& value, std::vector<IndexKey>& keys) {
      if constexpr (holdsRecords) {
        const auto* record = dynamic_cast<const T*>(value.record());
        if (record) collectIndexKeys(std::invoke(keysOf, *record), keys);
      } else {
        collectIndexKeys(std::invoke(keysOf, value), keys);
      }
    };
  }
};

/// A box as a value that tells when it changed: what a screen redraws from.
template <BoxValue T>
class BoxListenable {
public:
  explicit BoxListenable(const Box<T>& box) : box_(box) {}

  const Box<T>& value() const { return box_; }
  /// Called once for each gathered batch of changes, for as long as the connection lives.
  Connection addListener(std::function<void()> listener) const {
    return box_.changed().connect([listener = std::move(listener)](std::span<const BoxEvent>) { listener(); });
  }

private:
  const Box<T>& box_;
};

template <BoxValue T>
auto Box<T>::listenable() const {
  return BoxListenable<T>(*this);
}

}  // namespace kelvaro
