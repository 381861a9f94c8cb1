#include "core/settings/settings.h"

#include <stdexcept>

namespace kelvaro {

namespace detail {

std::optional<QStringList> SettingForm<QStringList>::read(const Value& stored) {
  if (const auto* texts = stored.getIf<QStringList>()) return *texts;
  const auto* values = stored.getIf<ValueList>();
  if (!values) return std::nullopt;
  QStringList texts;
  texts.reserve(qsizetype(values->size()));
  for (const Value& value : *values) {
    const auto* text = value.getIf<QString>();
    if (!text) return std::nullopt;
    texts.append(*text);
  }
  return texts;
}

std::optional<ValueList> SettingForm<ValueList>::read(const Value& stored) {
  if (const auto* values = stored.getIf<ValueList>()) return *values;
  const auto* texts = stored.getIf<QStringList>();
  if (!texts) return std::nullopt;
  return ValueList(texts->begin(), texts->end());
}

std::optional<Json> SettingForm<Json>::read(const Value& stored) {
  const auto* text = stored.getIf<QString>();
  if (!text) return std::nullopt;
  Json decoded = Json::parse(text->toStdString(), nullptr, false);
  if (decoded.is_discarded()) return std::nullopt;
  return decoded;
}

}  // namespace detail

QString Settings::get(const ChoiceKey& key) const {
  const Value* stored = box_->valueOf(key.name);
  const auto* text = stored ? stored->getIf<QString>() : nullptr;
  return text && key.choices.contains(*text) ? *text : key.fallback();
}

void Settings::put(const ChoiceKey& key, const QString& value) {
  if (!key.choices.contains(value)) {
    throw std::invalid_argument("\"" + value.toStdString() + "\" is no choice of the setting " +
                                key.name.toStdString());
  }
  box_->putValue(key.name, value);
}

}  // namespace kelvaro
