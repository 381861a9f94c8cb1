#pragma once

#include <QString>
#include <QStringList>
#include <memory>

#include <QCoro/QCoroTask>

#include "core/services/services.h"
#include "platform/observable.h"

namespace kelvaro {

/// A list of names that starts from the copy kept in the settings, or a built-in list, and is refreshed from the
/// shop server at most once a day across starts. The brands and the expense categories are two of them.
class RemoteCatalog : public AppService {
public:
  /// Where one catalogue comes from and is kept.
  struct Source {
    /// "/brands".
    QString path;
    /// The answer's member that holds the list: "brands".
    std::string member;
    /// Settings keys of the copy and of the time of the last fetch that did not fail (milliseconds).
    QString cacheKey;
    QString stampKey;
    /// The tag of its log line: "[BRANDS]".
    QString tag;
    QStringList builtIn;
  };

  explicit RemoteCatalog(Source source);
  ~RemoteCatalog() override;

  const Observable<QStringList>& names() const { return names_; }

  /// Fetches when the last fetch is 24 hours old or more, then stamps the time; a failure is printed and stamps
  /// nothing, so that the next start tries again. An empty list changes nothing. Never throws.
  QCoro::Task<> syncIfNeeded();

protected:
  /// Takes the kept copy, else the built-in list, then starts `syncIfNeeded` once the current work is done.
  void onInit() override;

private:
  void loadFromCache();
  QCoro::Task<> fetch();

  Source source_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  Observable<QStringList> names_;
};

/// The phone brands that the khata list's filter offers.
class BrandService final : public RemoteCatalog {
public:
  BrandService();
  static QStringList builtIn();
};

/// The expense categories that the sheet for a new category offers.
class ExpenseCatalogService final : public RemoteCatalog {
public:
  ExpenseCatalogService();
  static QStringList builtIn();
};

/// The categories of the registered service, or the built-in ones when it is not registered.
QStringList expenseCategories();

}  // namespace kelvaro
