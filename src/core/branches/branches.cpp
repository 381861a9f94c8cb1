#include "core/branches/branches.h"

#include "core/branches/branch_access.h"
#include "core/constants/settings_keys.h"
#include "core/services/dovra_service.h"
#include "l10n/app_trans.h"
#include "platform/clock.h"

namespace kelvaro {
namespace {

Box<Value>& settingsOf(DovraService& store) {
  return store.box(boxes::settings);
}

const Value* entryOf(const ValueMap& map, QStringView key) {
  for (const auto& [entryKey, value] : map) {
    if (const auto* text = entryKey.getIf<QString>(); text && *text == key) return &value;
  }
  return nullptr;
}

/// The stored list of the branches besides the main one.
std::vector<Branch> storedBranches(DovraService& store) {
  std::vector<Branch> branches;
  const std::optional<Value> stored = settingsOf(store).get(settings_key::branches);
  const auto* list = stored ? stored->getIf<ValueList>() : nullptr;
  if (!list) return branches;
  for (const Value& element : *list) {
    const auto* map = element.getIf<ValueMap>();
    if (!map) continue;
    const Value* id = entryOf(*map, u"id");
    const Value* name = entryOf(*map, u"name");
    if (!id || id->isNull() || !name || name->isNull()) continue;
    branches.push_back({.id = describe(*id), .name = describe(*name)});
  }
  return branches;
}

void storeBranches(DovraService& store, const std::vector<Branch>& branches) {
  ValueList list;
  list.reserve(branches.size());
  for (const Branch& branch : branches) {
    list.emplace_back(ValueMap{{u"id"_s, branch.id}, {u"name"_s, branch.name}});
  }
  settingsOf(store).put(settings_key::branches, std::move(list));
}

QString mainBranchName(DovraService& store) {
  const std::optional<Value> stored = settingsOf(store).get(settings_key::mainBranchName);
  const auto* name = stored ? stored->getIf<QString>() : nullptr;
  return name && !name->isEmpty() ? *name : u"Main"_s;
}

bool hasBranch(const std::vector<Branch>& branches, const QString& id) {
  return std::ranges::find(branches, id, &Branch::id) != branches.end();
}

bool isNameTaken(const std::vector<Branch>& branches, const QString& name, const QString& exceptId) {
  const QString lower = name.toLower();
  return std::ranges::any_of(
      branches, [&](const Branch& branch) { return branch.id != exceptId && branch.name.toLower() == lower; });
}

/// "br" and the time in microseconds; a later microsecond when that id is taken, as under a stopped test clock.
QString newBranchId(const std::vector<Branch>& branches) {
  for (qint64 time = Clock::now().microsecondsSinceEpoch();; ++time) {
    QString id = u"br"_s + QString::number(time);
    if (!hasBranch(branches, id)) return id;
  }
}

Result<QString> checkedName(const std::vector<Branch>& branches, const QString& name, const QString& exceptId) {
  const QString trimmed = name.trimmed();
  if (trimmed.isEmpty()) return refuse("A branch needs a name."_tr);
  if (isNameTaken(branches, trimmed, exceptId)) {
    return refuse("There is already a branch called \"@name\"."_tr.trParams({{"name", trimmed}}));
  }
  return trimmed;
}

}  // namespace

std::vector<Branch> Branches::all(DovraService& store) {
  std::vector<Branch> branches{{.id = branch_id::main, .name = mainBranchName(store)}};
  std::ranges::move(storedBranches(store), std::back_inserter(branches));
  return branches;
}

bool Branches::isEnabled(DovraService& store) {
  return all(store).size() > 1;
}

OptionalText Branches::currentId(DovraService& store) {
  const std::vector<Branch> branches = all(store);
  if (branches.size() < 2) return std::nullopt;

  const std::optional<Value> stored = settingsOf(store).get(settings_key::currentBranch);
  const auto* text = stored ? stored->getIf<QString>() : nullptr;
  OptionalText chosen;
  if (text && hasBranch(branches, *text)) chosen = *text;

  const std::optional<QSet<QString>> allowed = BranchAccess::forCurrentUser(store);
  if (!allowed) return chosen;
  if (chosen && allowed->contains(*chosen)) return chosen;
  const auto first = std::ranges::find_if(branches, [&](const Branch& branch) { return allowed->contains(branch.id); });
  return first != branches.end() ? first->id : branch_id::main;
}

std::optional<Branch> Branches::current(DovraService& store) {
  const OptionalText id = currentId(store);
  if (!id) return std::nullopt;
  const std::vector<Branch> branches = all(store);
  const auto found = std::ranges::find(branches, *id, &Branch::id);
  return found != branches.end() ? std::optional(*found) : std::nullopt;
}

std::vector<Branch> Branches::visible(DovraService& store) {
  std::vector<Branch> branches = all(store);
  const std::optional<QSet<QString>> allowed = BranchAccess::forCurrentUser(store);
  if (!allowed) return branches;
  std::erase_if(branches, [&](const Branch& branch) { return !allowed->contains(branch.id); });
  if (branches.empty()) branches.push_back(all(store).front());
  return branches;
}

bool Branches::canSeeAll(DovraService& store) {
  return !BranchAccess::forCurrentUser(store).has_value();
}

OptionalText Branches::stamp(DovraService& store) {
  OptionalText id = currentId(store);
  if (id == branch_id::main) return std::nullopt;
  return id;
}

bool Branches::matches(const OptionalText& stored, const OptionalText& wanted) {
  if (!wanted) return true;
  const QString& own = stored && !stored->isEmpty() ? *stored : branch_id::main;
  return own == *wanted;
}

void Branches::select(DovraService& store, const OptionalText& id) {
  if (const std::optional<QSet<QString>> allowed = BranchAccess::forCurrentUser(store)) {
    if (!id || !allowed->contains(*id)) return;
  }
  if (id) {
    settingsOf(store).put(settings_key::currentBranch, *id);
  } else {
    settingsOf(store).remove(settings_key::currentBranch);
  }
}

Result<Branch> Branches::add(DovraService& store, const QString& name) {
  std::vector<Branch> branches = all(store);
  const Result<QString> checked = checkedName(branches, name, {});
  if (!checked) return std::unexpected(checked.error());

  Branch branch{.id = newBranchId(branches), .name = *checked};
  branches.erase(branches.begin());
  branches.push_back(branch);
  storeBranches(store, branches);
  return branch;
}

Result<> Branches::rename(DovraService& store, const QString& id, const QString& name) {
  std::vector<Branch> branches = all(store);
  const Result<QString> checked = checkedName(branches, name, id);
  if (!checked) return std::unexpected(checked.error());

  if (id == branch_id::main) {
    settingsOf(store).put(settings_key::mainBranchName, *checked);
    return {};
  }
  branches.erase(branches.begin());
  for (Branch& branch : branches) {
    if (branch.id == id) branch.name = *checked;
  }
  storeBranches(store, branches);
  return {};
}

}  // namespace kelvaro
