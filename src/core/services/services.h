#pragma once

#include <QString>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <typeindex>

namespace kelvaro {

/// A long-lived service of the program, made once at start-up and kept in `Services`.
/// Its constructor only sets its values to their defaults; it finds the services it needs, loads what it keeps and
/// starts listening in `onInit`, which `Services::put` calls once.
class AppService {
public:
  AppService() = default;
  AppService(const AppService&) = delete;
  AppService& operator=(const AppService&) = delete;
  virtual ~AppService() = default;

  /// Whether `onInit` has run.
  bool initialized() const { return initialized_; }

protected:
  /// Every override calls this first. Work it starts asynchronously goes on after `put` has returned.
  virtual void onInit() { initialized_ = true; }

private:
  friend class Services;
  bool initialized_ = false;
};

/// The name of a type without its namespaces: "DovraService", not "kelvaro::DovraService".
template <class T>
constexpr std::string_view typeName() {
  std::string_view name = __PRETTY_FUNCTION__;
  name = name.substr(name.find("T = ") + 4);
  name = name.substr(0, name.find_first_of(";]"));
  // Without its namespaces, but keeping those of its template arguments.
  const size_t scope = name.substr(0, name.find('<')).rfind("::");
  if (scope != std::string_view::npos) name.remove_prefix(scope + 2);
  return name;
}

/// The one instance of each long-lived service, by its type, for the whole run. Filled only at start-up, in an
/// order where each service comes after those it finds; read from anywhere on the UI thread.
class Services {
public:
  /// Registers the instance and calls its `onInit` unless it ran already, and returns it. When T has an instance
  /// already, that one is returned and the new one is destroyed without `onInit`: the first registration wins.
  template <std::derived_from<AppService> T>
  static T& put(std::unique_ptr<T> instance) {
    return static_cast<T&>(putService(typeid(T), std::move(instance)));
  }

  /// The instance registered for T. Throws `std::logic_error` "T is not registered. ..." when there is none.
  template <std::derived_from<AppService> T>
  static T& find() {
    if (T* found = maybeFind<T>()) return *found;
    throw std::logic_error(notRegistered(typeName<T>()));
  }

  /// The instance registered for T, or null. For code that may run before start-up is over.
  template <std::derived_from<AppService> T>
  static T* maybeFind() {
    return static_cast<T*>(findService(typeid(T)));
  }

  template <std::derived_from<AppService> T>
  static bool isRegistered() {
    return findService(typeid(T)) != nullptr;
  }

  /// Destroys every service, the last registered first. Only the end of the run, or of a test, calls it.
  static void clear();

private:
  static AppService& putService(std::type_index type, std::unique_ptr<AppService> instance);
  static AppService* findService(std::type_index type);
  static std::string notRegistered(std::string_view name);
};

}  // namespace kelvaro
