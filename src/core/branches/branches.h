#pragma once

#include <QString>
#include <optional>
#include <ranges>
#include <utility>
#include <vector>

#include "core/result.h"
#include "platform/text.h"

namespace kelvaro {

class DovraService;

/// One outlet of the shop.
struct Branch {
  /// "main" for the main branch, which always exists; "br" and the microseconds of its making for the others.
  QString id;
  QString name;

  bool operator==(const Branch&) const = default;
};

namespace branch_id {
/// Records of the main branch carry no branch id at all: none, or an empty one, means this.
inline const QString main = u"main"_s;
}  // namespace branch_id

/// The shop's branches and which of them is current on this machine. The list, the main branch's name and the
/// chosen branch are settings of this machine, shared by everyone who signs in on it; what each user may see follows
/// `BranchAccess`. While only the main branch exists, branch mode is off and nothing is filtered by branch.
class Branches {
public:
  /// The main branch first, then the others in the order they were made. Malformed stored entries are passed over.
  static std::vector<Branch> all(DovraService& store);
  /// More than the main branch exists.
  static bool isEnabled(DovraService& store);

  /// The branch whose records are shown: none while branch mode is off, or while a user without limits looks at
  /// all branches at once. A user with limits always has one: the chosen branch when allowed, else the first
  /// allowed one, else the main branch.
  static OptionalText currentId(DovraService& store);
  static std::optional<Branch> current(DovraService& store);
  /// The branches the signed-in user may see; the main branch alone when none of the allowed ones exists.
  static std::vector<Branch> visible(DovraService& store);
  static bool canSeeAll(DovraService& store);

  /// The branch id for a new record: the current one, but none for the main branch and while all are shown.
  static OptionalText stamp(DovraService& store);

  /// True when `wanted` is none; otherwise whether `stored` (none and empty being "main") is exactly `wanted`.
  static bool matches(const OptionalText& stored, const OptionalText& wanted);

  /// The records of the current branch, filtered lazily and in their order; all of them when none is current.
  /// `branchOf` gives a record's stored branch id.
  template <std::ranges::viewable_range Records, class BranchOf>
  static auto inCurrent(DovraService& store, Records&& records, BranchOf branchOf) {
    return std::views::filter(std::forward<Records>(records),
                              [wanted = currentId(store), branchOf = std::move(branchOf)](const auto& record) {
                                return matches(branchOf(record), wanted);
                              });
  }

  /// Chooses the branch to show; none shows all. A user with limits cannot choose all branches or a branch they
  /// may not see: that is ignored. An id that names no branch is stored, and then passed over by `currentId`.
  static void select(DovraService& store, const OptionalText& id);

  /// Adds a branch under the name without surrounding blanks. Refused, with nothing written, for an empty name or
  /// one that another branch has in any letter case.
  static Result<Branch> add(DovraService& store, const QString& name);
  /// Renames a branch, refused as `add`; an id that names no branch changes nothing. Branches are never deleted.
  static Result<> rename(DovraService& store, const QString& id, const QString& name);
};

}  // namespace kelvaro
