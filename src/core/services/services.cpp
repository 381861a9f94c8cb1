#include "core/services/services.h"

#include <utility>
#include <vector>

namespace kelvaro {

namespace {

/// In the order of registration, so that the services go in reverse. A handful: a scan is the fastest lookup.
std::vector<std::pair<std::type_index, std::unique_ptr<AppService>>>& registered() {
  static std::vector<std::pair<std::type_index, std::unique_ptr<AppService>>> services;
  return services;
}

}  // namespace

AppService& Services::putService(std::type_index type, std::unique_ptr<AppService> instance) {
  if (AppService* existing = findService(type)) return *existing;
  AppService& service = *registered().emplace_back(type, std::move(instance)).second;
  if (!service.initialized_) service.onInit();
  return service;
}

AppService* Services::findService(std::type_index type) {
  for (const auto& [registeredType, service] : registered()) {
    if (registeredType == type) return service.get();
  }
  return nullptr;
}

void Services::clear() {
  auto& services = registered();
  while (!services.empty()) {
    // Taken out first, so that a service that looks others up while it goes sees only those still alive.
    const auto leaving = std::move(services.back().second);
    services.pop_back();
  }
}

std::string Services::notRegistered(std::string_view name) {
  std::string message(name);
  message += " is not registered. Register it with Services.put<";
  message += name;
  message += ">(...) during app start-up before anything reads it.";
  return message;
}

}  // namespace kelvaro
