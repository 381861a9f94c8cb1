#pragma once

#include <QString>
#include <concepts>
#include <optional>
#include <utility>

#include "core/settings/setting_key.h"
#include "store/box/box.h"

namespace kelvaro {

/// The "settings" box, read and written by its keys (`setting::lang`, `setting::shopLogo(shopId)`). A read gives
/// the key's default when the key is absent or holds a value of another form, and fails only on a closed box. A
/// write is the box's: done when it returns, or thrown with nothing changed.
class Settings {
public:
  explicit Settings(Box<Value>& box) : box_(&box) {}

  template <detail::SettingValue T>
  T get(const SettingKey<T>& key) const {
    const Value* stored = box_->valueOf(key.name);
    if (!stored) return key.fallback;
    std::optional<T> value = detail::SettingForm<T>::read(*stored);
    if (!value) return key.fallback;
    if constexpr (std::same_as<T, Json>) {
      if (!key.fallback.is_null() && value->type() != key.fallback.type()) return key.fallback;
    }
    return *std::move(value);
  }
  /// One of the key's choices.
  QString get(const ChoiceKey& key) const;

  /// Writing none to an optional key removes it.
  template <detail::SettingValue T>
  void put(const SettingKey<T>& key, const T& value) {
    if constexpr (requires { value.has_value(); }) {
      if (!value.has_value()) return box_->remove(key.name);
    }
    box_->putValue(key.name, detail::SettingForm<T>::write(value));
  }
  /// Throws `std::invalid_argument` for a value that is none of the key's choices, writing nothing.
  void put(const ChoiceKey& key, const QString& value);

  bool contains(const QString& name) const { return box_->containsKey(name); }
  void remove(const QString& name) { box_->remove(name); }

  /// For watching keys and for commits over several of them.
  Box<Value>& box() const { return *box_; }

private:
  Box<Value>* box_;
};

}  // namespace kelvaro
