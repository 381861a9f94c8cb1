/*
 * Keeps one stack of pages for each branch and one for the pages outside them, and shows the top
 * of the current stack. A new location first passes the redirects in resolve, then go, push or
 * replace builds the wanted stack and place installs it, notifies listeners and completes the
 * callers whose pages have gone. Serial numbers tell entries apart, even when two hold the same
 * location. A pushed entry shares a Result with the suspended push, which resumes once that Result
 * is finished.
 */
#include "core/routing/router.h"

#include <utility>

namespace kelvaro {

namespace {

// More redirects than this in a row are a loop between two gates; the router then stays where it is.
constexpr int redirectLimit = 8;

}  // namespace

struct Router::Result {
  std::optional<std::any> value;
  std::coroutine_handle<> waiter;

  void finish(std::any given) {
    // The first value wins; a later finish changes nothing.
    if (value) return;
    value = std::move(given);
    // The handle is cleared before resuming, because the resumed caller may run on into the router
    // and end the coroutine.
    if (const auto handle = std::exchange(waiter, {})) handle.resume();
  }
};

struct Router::Awaiter {
  std::shared_ptr<Result> result;

  // True when the page was already closed before the await, for instance by a listener during
  // place; the caller then goes on without suspending.
  bool await_ready() const noexcept { return result->value.has_value(); }
  void await_suspend(std::coroutine_handle<> handle) noexcept { result->waiter = handle; }
  std::any await_resume() const { return *result->value; }
};

Location Location::parse(const QString& text) {
  // "/khata/detail?id=7" gives the path "/khata/detail" and the query id=7; without a "?" the
  // whole text is the path.
  const qsizetype mark = text.indexOf(u'?');
  Location location;
  location.path = mark < 0 ? text : text.left(mark);
  if (mark >= 0) location.query = QUrlQuery(text.mid(mark + 1));
  return location;
}

QString Location::text() const {
  const QString items = query.toString(QUrl::FullyEncoded);
  return items.isEmpty() ? path : path + u'?' + items;
}

std::optional<QString> Location::queryValue(const QString& name) const {
  if (!query.hasQueryItem(name)) return std::nullopt;
  return query.queryItemValue(name, QUrl::FullyDecoded);
}

Router::Router(Options options) : options_(std::move(options)), branches_(options_.branchRoots.size()) {
  // Runs last, since go needs the options and the branch stacks. If the start does not resolve,
  // the stacks stay empty and current() gives an empty location.
  go(options_.start);
}

Router::~Router() {
  dropAll(outside_);
  for (auto& stack : branches_) dropAll(stack);
}

Location Router::make(const QString& text, std::any argument) {
  Location location = Location::parse(text);
  location.argument = std::move(argument);
  location.serial = ++lastSerial_;
  return location;
}

// Follows redirects until one settles. The callback sees only the path, so when
// "/khata/detail?id=7" is redirected to "/login" the query is lost; without a redirect the text
// comes back with its query.
std::optional<QString> Router::resolve(const QString& text) const {
  QString target = text;
  for (int step = 0; step < redirectLimit; ++step) {
    const auto instead = options_.redirect ? options_.redirect(Location::parse(target).path) : std::nullopt;
    if (!instead || *instead == Location::parse(target).path) return target;
    target = *instead;
  }
  return std::nullopt;
}

std::vector<Router::Entry>& Router::stackOf(int branch) {
  return branch == outside ? outside_ : branches_.at(static_cast<size_t>(branch));
}

const std::vector<Router::Entry>& Router::stackOf(int branch) const {
  return branch == outside ? outside_ : branches_.at(static_cast<size_t>(branch));
}

void Router::dropAll(std::vector<Entry>& stack) {
  // The results are taken out and the stack emptied before any caller resumes, since a resumed
  // caller may change the router's stacks.
  std::vector<std::shared_ptr<Result>> waiting;
  for (auto& entry : stack) {
    if (entry.result) waiting.push_back(std::move(entry.result));
  }
  stack.clear();
  for (const auto& result : waiting) result->finish({});
}

void Router::place(int branch, std::vector<Entry> stack) {
  // The old entries are finished only once the router stands on the new place, so that a waiting caller that
  // moves on at once finds it there.
  std::vector<Entry> dropped;
  const auto leave = [&](std::vector<Entry>& old) {
    for (auto& entry : old) dropped.push_back(std::move(entry));
    old.clear();
  };
  // Going outside drops the pages of every branch, while going to a branch drops only the outside
  // pages, so the other branches keep their stacks.
  if (branch == outside) {
    for (auto& other : branches_) leave(other);
  } else {
    leave(outside_);
  }
  std::vector<Entry>& target = stackOf(branch);
  // Entries of the new stack with a known serial are copies that share the old Result, so their
  // callers must go on waiting; the others are dropped.
  for (auto& entry : target) {
    const bool kept =
        std::ranges::any_of(stack, [&](const Entry& e) { return e.location.serial == entry.location.serial; });
    if (!kept) dropped.push_back(std::move(entry));
  }
  target = std::move(stack);
  branch_ = branch;
  changed_.notify();
  dropAll(dropped);
}

void Router::go(const QString& location, std::any argument) {
  const auto target = resolve(location);
  if (!target) return;
  // The argument was meant for the page asked for, not for the one redirected to.
  if (*target != location) argument.reset();
  Location next = make(*target, std::move(argument));
  const int branch = options_.branchOf ? options_.branchOf(next.path) : outside;
  std::vector<Entry> stack;
  const std::vector<Entry>& old = stackOf(branch);
  // Going to the root already at the bottom of the stack reuses its entry, so its serial stays and
  // only the pages above it are dropped. A new argument forces a new entry.
  if (!old.empty() && old.front().location.text() == next.text() && !next.argument.has_value()) {
    stack.push_back({.location = old.front().location, .result = old.front().result});
  } else {
    stack.push_back({.location = std::move(next), .result = nullptr});
  }
  place(branch, std::move(stack));
}

// The parameters are taken by value because the coroutine's frame must own them across the
// suspension.
QCoro::Task<std::any> Router::push(QString location, std::any argument) {
  const auto target = resolve(location);
  if (!target) co_return std::any{};
  // A redirected push becomes a plain go, and its caller gets an empty value at once instead of
  // waiting for a page that never opened.
  if (*target != location) {
    go(*target);
    co_return std::any{};
  }
  Location next = make(*target, std::move(argument));
  const int branch = options_.branchOf ? options_.branchOf(next.path) : outside;
  std::vector<Entry> stack;
  for (const Entry& entry : stackOf(branch)) stack.push_back(entry);
  if (branch != outside && branch != branch_ && stack.empty()) {
    // A page of a branch not yet shown stands over the branch's root page, so that back leads there.
    stack.push_back({.location = make(options_.branchRoots.at(static_cast<size_t>(branch)), {}), .result = nullptr});
  }
  auto result = std::make_shared<Result>();
  stack.push_back({.location = std::move(next), .result = result});
  place(branch, std::move(stack));
  co_return co_await Awaiter{result};
}

void Router::replace(const QString& location, std::any argument) {
  const auto target = resolve(location);
  if (!target) return;
  Location next = make(*target, std::move(argument));
  const int branch = options_.branchOf ? options_.branchOf(next.path) : outside;
  // Only the top of the stack on show can be swapped; a redirect, another branch or an empty stack
  // is handled as a go.
  if (*target != location || branch != branch_ || stackOf(branch).empty()) {
    go(*target, *target == location ? std::move(next.argument) : std::any{});
    return;
  }
  // Leaves out the old top, so place finishes its waiting caller with an empty value.
  std::vector<Entry> stack(stackOf(branch).begin(), stackOf(branch).end() - 1);
  stack.push_back({.location = std::move(next), .result = nullptr});
  place(branch, std::move(stack));
}

bool Router::canPop() const {
  return stackOf(branch_).size() > 1;
}

void Router::pop(std::any result) {
  std::vector<Entry>& stack = stackOf(branch_);
  // The bottom page of a stack is never closed.
  if (stack.size() <= 1) return;
  Entry top = std::move(stack.back());
  stack.pop_back();
  changed_.notify();
  // Comes last, so the caller resumes with the page gone and the listeners told.
  if (top.result) top.result->finish(std::move(result));
}

void Router::refresh() {
  const Location& here = current();
  const auto target = resolve(here.text());
  // Moves only when a gate now objects, so an allowed page keeps its entry and argument.
  if (target && *target != here.text()) go(*target);
}

const Location& Router::current() const {
  static const Location nowhere;
  const auto& stack = stackOf(branch_);
  return stack.empty() ? nowhere : stack.back().location;
}

// The pointers lead into the stack itself and are valid only until it next changes.
std::vector<const Location*> Router::stack(int branch) const {
  std::vector<const Location*> locations;
  for (const Entry& entry : stackOf(branch)) locations.push_back(&entry.location);
  return locations;
}

}  // namespace kelvaro
