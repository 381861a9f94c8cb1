#pragma once

#include <algorithm>
#include <concepts>
#include <functional>
#include <limits>
#include <memory>
#include <ranges>
#include <stdexcept>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/signal.h"
#include "platform/stable_sort.h"

namespace kelvaro {

/// What the three kinds of page state share: a change signal that falls silent for good once disposed. Work still
/// running when the page closes (a load, a timer, a server's answer) may go on writing; nobody hears of it.
class ScreenValue {
public:
  ScreenValue(const ScreenValue&) = delete;
  ScreenValue& operator=(const ScreenValue&) = delete;
  virtual ~ScreenValue() = default;

  /// Once for each change, until disposed.
  const Signal<>& changed() const { return changed_; }
  bool isDisposed() const { return disposed_; }
  /// Silences the value and lets go of its listeners. Its data stays, and can still be read and changed.
  void dispose() {
    disposed_ = true;
    changed_.disconnectAll();
  }

protected:
  ScreenValue() = default;
  void notifyListeners() {
    if (!disposed_) changed_.notify();
  }

private:
  Signal<> changed_;
  bool disposed_ = false;
};

/// One value of a page.
template <std::equality_comparable T>
class FieldValue final : public ScreenValue {
public:
  explicit FieldValue(T initial) : value_(std::move(initial)) {}

  const T& value() const { return value_; }
  /// Notifies only when the value differs from the present one.
  void set(T value) {
    if (value == value_) return;
    value_ = std::move(value);
    notifyListeners();
  }

private:
  T value_;
};

/// A list of a page. Each change notifies once, even one that leaves the items as they were, except `remove` of
/// an absent item. Positions outside the list throw `std::out_of_range` and change nothing.
template <class T>
class ListValue final : public ScreenValue {
public:
  ListValue() = default;

  const std::vector<T>& value() const { return items_; }
  qsizetype size() const { return qsizetype(items_.size()); }
  bool isEmpty() const { return items_.empty(); }
  const T& operator[](qsizetype index) const { return items_.at(checked(index, size())); }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

  void setValue(std::vector<T> items) {
    items_ = std::move(items);
    notifyListeners();
  }
  void add(T item) {
    items_.push_back(std::move(item));
    notifyListeners();
  }
  template <std::ranges::input_range Items>
  void addAll(Items&& items) {
    items_.insert(items_.end(), std::ranges::begin(items), std::ranges::end(items));
    notifyListeners();
  }
  /// At `index`, from 0 to the size.
  void insert(qsizetype index, T item) {
    items_.insert(items_.begin() + checked(index, size() + 1), std::move(item));
    notifyListeners();
  }
  void replace(qsizetype index, T item) {
    items_.at(checked(index, size())) = std::move(item);
    notifyListeners();
  }
  /// Cuts the list, or grows it with default items.
  void resize(qsizetype size)
    requires std::default_initializable<T>
  {
    items_.resize(checked(size, std::numeric_limits<qsizetype>::max()));
    notifyListeners();
  }
  /// Removes the first equal item; false, and no notification, when there is none.
  bool remove(const T& item) {
    const auto found = std::ranges::find(items_, item);
    if (found == items_.end()) return false;
    items_.erase(found);
    notifyListeners();
    return true;
  }
  template <std::predicate<const T&> Test>
  void removeWhere(Test&& test) {
    std::erase_if(items_, std::forward<Test>(test));
    notifyListeners();
  }
  void clear() {
    items_.clear();
    notifyListeners();
  }
  /// Stable: items that compare equal keep their order.
  template <class Less = std::ranges::less>
  void sort(Less less = {}) {
    stableSort(items_, std::move(less));
    notifyListeners();
  }

private:
  static size_t checked(qsizetype index, qsizetype limit) {
    if (index < 0 || index >= limit) throw std::out_of_range("ListValue: position out of range");
    return size_t(index);
  }

  std::vector<T> items_;
};

/// A set of a page, in the order its members came. A change notifies only when it changes the members, but
/// `clear` always notifies. Removing a member costs a pass over the members.
template <class T, class Hash = std::hash<T>>
class SetValue final : public ScreenValue {
public:
  explicit SetValue(std::vector<T> initial = {}) {
    for (auto& member : initial) insertMember(std::move(member));
  }

  bool contains(const T& member) const { return index_.contains(member); }
  qsizetype size() const { return qsizetype(members_.size()); }
  bool isEmpty() const { return members_.empty(); }
  auto begin() const { return members_.begin(); }
  auto end() const { return members_.end(); }
  /// A copy of the members, in the order they came.
  std::vector<T> toSet() const { return members_; }

  /// False, and no notification, when it is a member already.
  bool add(T member) {
    if (!insertMember(std::move(member))) return false;
    notifyListeners();
    return true;
  }
  /// False, and no notification, when it is no member.
  bool remove(const T& member) {
    if (!index_.erase(member)) return false;
    members_.erase(std::ranges::find(members_, member));
    notifyListeners();
    return true;
  }
  void clear() {
    members_.clear();
    index_.clear();
    notifyListeners();
  }

private:
  bool insertMember(T member) {
    if (!index_.insert(member).second) return false;
    members_.push_back(std::move(member));
    return true;
  }

  std::vector<T> members_;
  std::unordered_set<T, Hash> index_;
};

/// The base of the controller that holds the state of one page. A subclass makes its state with `field`, `list`
/// and `set`; a change of any of them notifies the controller's listeners once, until the controller is disposed.
/// After that, its values can still be written by work that outlives the page, and nobody is told. UI thread only.
class ScreenController {
public:
  ScreenController() = default;
  ScreenController(const ScreenController&) = delete;
  ScreenController& operator=(const ScreenController&) = delete;
  virtual ~ScreenController() = default;

  /// Once for each change of the page's state, until disposed.
  const Signal<>& changed() const { return changed_; }
  bool isDisposed() const { return disposed_; }

  /// Silences the controller, then disposes its values in the order they were made, then lets go of its
  /// listeners. A subclass lets go of what else it owns (box subscriptions, a `Debouncer`) and then calls this.
  /// Later calls do nothing.
  virtual void dispose();

protected:
  template <std::equality_comparable T>
  FieldValue<T>& field(T initial) {
    return adopt(std::make_unique<FieldValue<T>>(std::move(initial)));
  }
  template <class T>
  ListValue<T>& list() {
    return adopt(std::make_unique<ListValue<T>>());
  }
  template <class T, class Hash = std::hash<T>>
  SetValue<T, Hash>& set(std::vector<T> initial = {}) {
    return adopt(std::make_unique<SetValue<T, Hash>>(std::move(initial)));
  }

  /// Notifies the listeners unless disposed: for changes of what the subclass holds besides its values.
  void update() {
    if (!disposed_) changed_.notify();
  }

private:
  template <std::derived_from<ScreenValue> V>
  V& adopt(std::unique_ptr<V> value) {
    V& adopted = *value;
    hooks_.push_back(adopted.changed().connect([this] { update(); }));
    children_.push_back(std::move(value));
    return adopted;
  }

  std::vector<std::unique_ptr<ScreenValue>> children_;
  std::vector<Connection> hooks_;
  Signal<> changed_;
  bool disposed_ = false;
};

}  // namespace kelvaro
