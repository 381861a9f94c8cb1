#pragma once

#include <QString>
#include <QUrlQuery>
#include <any>
#include <coroutine>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include <QCoro/QCoroTask>

#include "platform/signal.h"

namespace kelvaro {

/// One place the router can stand: a path, its query and the argument that code handed over with it (a record, a
/// text), which a typed location never has.
struct Location {
  QString path;
  QUrlQuery query;
  std::any argument;
  /// Different for every entry the router makes, so that a view can tell a new page from the one it shows.
  quint64 serial = 0;

  /// "/khata/detail?id=p1" into its path and query.
  static Location parse(const QString& text);
  /// The path, then "?" and the query when there is one.
  QString text() const;
  /// The value of the query item, or none.
  std::optional<QString> queryValue(const QString& name) const;
};

/// The program's navigation: the pages outside the shell on one stack, and one stack per branch of the shell, of
/// which one is shown. Branches keep their stacks while another is shown. Every move first asks the redirect, so a
/// visitor never stands on a page the gates keep them out of. Pure logic: views follow `changed`.
class Router {
public:
  /// The branch of the pages outside the shell.
  static constexpr int outside = -1;

  struct Options {
    /// The shell's branches, each named by the path of its root page.
    std::vector<QString> branchRoots;
    /// The branch a path belongs to, or `outside`.
    std::function<int(const QString& path)> branchOf;
    /// Where to go instead of a path, or none to stay there.
    std::function<std::optional<QString>(const QString& path)> redirect;
    /// The first location.
    QString start = QStringLiteral("/");
  };

  explicit Router(Options options);
  /// Completes every push still waiting, with nothing.
  ~Router();
  Router(const Router&) = delete;
  Router& operator=(const Router&) = delete;

  /// Goes to the location: its branch is shown and its stack holds it alone. A branch root that its stack already
  /// starts with keeps its page. Leaving the shell drops every branch's stack.
  void go(const QString& location, std::any argument = {});
  /// Lays the location over the current page of its branch and shows it; completes with what `pop` hands back when
  /// it is closed, or nothing when it is dropped by some other move. A redirected push is a `go` to the redirect's
  /// target, and completes with nothing at once.
  QCoro::Task<std::any> push(QString location, std::any argument = {});
  /// Puts the location in place of the current page; a redirected one is a `go` as above.
  void replace(const QString& location, std::any argument = {});
  /// Whether a page was pushed over another in the shown stack.
  bool canPop() const;
  /// Closes the top page of the shown stack, whose push completes with `result`. Nothing happens when it is the
  /// only one.
  void pop(std::any result = {});
  /// Asks the redirect again for the current location, as after a change of the signed-in state.
  void refresh();

  const Location& current() const;
  /// The shown branch, or `outside`.
  int currentBranch() const { return branch_; }
  std::span<const QString> branchRoots() const { return options_.branchRoots; }
  /// The pages of a branch, from the bottom to the top; empty for a branch not shown since it was dropped.
  std::vector<const Location*> stack(int branch) const;
  /// After every move, once the router stands on its new location.
  const Signal<>& changed() const { return changed_; }
  /// Holds the connection for as long as the router lives, such as the one that makes it `refresh`.
  void keep(Connection connection) { kept_.push_back(std::move(connection)); }

private:
  struct Result;
  struct Entry {
    Location location;
    std::shared_ptr<Result> result;
  };
  struct Awaiter;

  Location make(const QString& text, std::any argument);
  /// The target after the redirects, or none when the loop of redirects does not end.
  std::optional<QString> resolve(const QString& text) const;
  std::vector<Entry>& stackOf(int branch);
  const std::vector<Entry>& stackOf(int branch) const;
  void place(int branch, std::vector<Entry> stack);
  void dropAll(std::vector<Entry>& stack);

  Options options_;
  std::vector<Entry> outside_;
  std::vector<std::vector<Entry>> branches_;
  int branch_ = outside;
  quint64 lastSerial_ = 0;
  Signal<> changed_;
  std::vector<Connection> kept_;
};

}  // namespace kelvaro
