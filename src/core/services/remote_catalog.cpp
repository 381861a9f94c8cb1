#include "core/services/remote_catalog.h"

#include <QDebug>
#include <QTimer>

#include "core/services/api_service.h"
#include "core/services/dovra_service.h"
#include "core/settings/settings_keys.h"
#include "platform/clock.h"

namespace kelvaro {

namespace {

using namespace Qt::StringLiterals;

constexpr qint64 kDayMs = 86'400'000;

/// The texts of a kept list; other elements are dropped.
QStringList textsOf(const Value& value) {
  if (const auto* texts = value.getIf<QStringList>()) return *texts;
  QStringList texts;
  if (const auto* list = value.getIf<ValueList>()) {
    for (const Value& element : *list) {
      if (const auto* text = element.getIf<QString>()) texts.append(*text);
    }
  }
  return texts;
}

Box<Value>* settingsBox() {
  auto* dovra = Services::maybeFind<DovraService>();
  return dovra ? &dovra->box(boxes::settings) : nullptr;
}

}  // namespace

RemoteCatalog::RemoteCatalog(Source source) : source_(std::move(source)) {}

RemoteCatalog::~RemoteCatalog() {
  *alive_ = false;
}

void RemoteCatalog::onInit() {
  AppService::onInit();
  loadFromCache();
  QTimer::singleShot(0, [this, alive = alive_] {
    if (*alive) syncIfNeeded();
  });
}

void RemoteCatalog::loadFromCache() {
  QStringList kept;
  try {
    if (const Box<Value>* box = settingsBox()) {
      if (const auto value = box->get(source_.cacheKey)) kept = textsOf(*value);
    }
  } catch (const std::exception&) {
    kept.clear();
  }
  names_.set(kept.isEmpty() ? source_.builtIn : kept);
}

QCoro::Task<> RemoteCatalog::syncIfNeeded() {
  const std::shared_ptr<bool> alive = alive_;
  const QString tag = source_.tag;
  try {
    Box<Value>* box = settingsBox();
    if (!box) co_return;
    const auto stamp = box->get(source_.stampKey);
    const qint64 last = stamp && stamp->is<qint64>() ? stamp->as<qint64>() : 0;
    const qint64 now = Clock::now().millisecondsSinceEpoch();
    if (now - last < kDayMs) co_return;
    co_await fetch();
    if (!*alive) co_return;
    box->put(source_.stampKey, Value(now));
  } catch (const std::exception& error) {
    qDebug().noquote() << tag + u" sync check failed: "_s + QString::fromUtf8(error.what());
  }
}

QCoro::Task<> RemoteCatalog::fetch() {
  auto* api = Services::maybeFind<ApiService>();
  if (!api) throw std::logic_error("ApiService is not registered.");
  const std::shared_ptr<bool> alive = alive_;
  ApiResult answer = co_await api->get(source_.path);
  if (!answer) throw answer.error();
  if (!*alive) co_return;
  const Json& list = json::member(answer->body, source_.member);
  if (!list.is_null() && !list.is_array()) throw JsonTypeError("\"" + source_.member + "\" is not a list");
  QStringList names;
  if (list.is_array()) {
    for (const Json& name : list) {
      if (name.is_string()) names.append(json::textOf(name));
    }
  }
  if (names.isEmpty()) co_return;
  names_.set(names);
  if (Box<Value>* box = settingsBox()) box->put(source_.cacheKey, Value(names));
}

BrandService::BrandService()
    : RemoteCatalog({.path = u"/brands"_s,
                     .member = "brands",
                     .cacheKey = setting::cachedBrands.name,
                     .stampKey = setting::brandsLastSync.name,
                     .tag = u"[BRANDS]"_s,
                     .builtIn = builtIn()}) {}

QStringList BrandService::builtIn() {
  return {u"Samsung"_s, u"Apple"_s,  u"OPPO"_s,   u"Vivo"_s,   u"Google"_s, u"OnePlus"_s, u"Tecno"_s,
          u"Infinix"_s, u"Realme"_s, u"Xiaomi"_s, u"Huawei"_s, u"Nokia"_s,  u"Other"_s};
}

ExpenseCatalogService::ExpenseCatalogService()
    : RemoteCatalog({.path = u"/expense-categories"_s,
                     .member = "categories",
                     .cacheKey = setting::cachedExpenseCatalog.name,
                     .stampKey = setting::expenseCatalogLastSync.name,
                     .tag = u"[EXPENSE CATALOG]"_s,
                     .builtIn = builtIn()}) {}

QStringList ExpenseCatalogService::builtIn() {
  return {u"Rent"_s,        u"Salary"_s,       u"Electricity"_s, u"Internet"_s,           u"Transport"_s,
          u"Repair"_s,      u"Supplies"_s,     u"Other"_s,       u"Tea & refreshments"_s, u"Shop maintenance"_s,
          u"Advertising"_s, u"Taxes & fees"_s, u"Insurance"_s,   u"Staff meals"_s,        u"Packaging"_s,
          u"Phone & SIM"_s, u"Bank charges"_s, u"Cleaning"_s};
}

QStringList expenseCategories() {
  if (const auto* catalog = Services::maybeFind<ExpenseCatalogService>()) return catalog->names().value();
  return ExpenseCatalogService::builtIn();
}

}  // namespace kelvaro
