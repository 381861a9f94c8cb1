/*
 * Serves the program's HTTP API on the loopback interface out of one database, for development and
 * tests. The constructor registers the API routes behind a shared wrapper that locks the data,
 * parses the body, finds the caller by token and turns a thrown Refused into an answer. Synced
 * records and server-side objects are rows with a JSON body, and the times from now() put changes
 * in order for the paged pulls. Faults added by a test act before the routing or after the work.
 * start() binds the port and launches the serving thread, and stop() wakes delayed requests and
 * joins it.
 */
#include "dev_server.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <ctime>
#include <iostream>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include "secrets.h"
#include "sqlite.h"

namespace kelvaro::dev {

namespace {

using Json = nlohmann::ordered_json;

// route() puts this before its patterns and baseUrl() ends with it. The installer under /downloads
// is served outside it.
constexpr std::string_view kApi = "/api/v1";
// GET /records has this fixed page size, so a client has to follow has_more to get the rest.
constexpr int kRecordsPage = 200;
// Upper bound for the `limit` of /phones/pull, whose default is 500.
constexpr int kPhonesPageMax = 1000;

/// A failure that becomes the answer: the status and {"message": ...}.
struct Refused {
  int status;
  std::string message;
};

// What the work of a route returns; the wrapper dumps the body and sets the status. The body
// starts as an empty object, so an answer without content is still valid JSON.
struct Answer {
  int status = 200;
  Json body = Json::object();
};

Answer message(std::string text, int status = 200) {
  return {status, Json{{"message", std::move(text)}}};
}

/// One family of records that the program pushes and pulls by its own path.
struct Family {
  // Also the `kind` under which the records are stored. Renaming a path would leave the stored
  // rows behind under the old kind, and kResetKinds has to name the same kind.
  std::string_view path;
  // The member of the pushed body that holds the list. It can differ from the path: installments
  // travel as "entries", and "purchase-returns" as "purchase_returns".
  std::string_view pushKey;
  std::string_view pullKey;
};

constexpr std::array kFamilies{
    Family{"phones", "phones", "phones"},
    Family{"expenses", "expenses", "expenses"},
    Family{"installments", "entries", "entries"},
    Family{"accounts", "accounts", "accounts"},
    Family{"customer-profiles", "profiles", "profiles"},
    Family{"phone-models", "models", "models"},
    Family{"repairs", "repairs", "repairs"},
    Family{"contacts", "contacts", "contacts"},
    Family{"reversals", "reversals", "reversals"},
    Family{"purchase-returns", "purchase_returns", "purchase_returns"},
    Family{"vouchers", "vouchers", "vouchers"},
};

// These kinds share the /records routes and are stored with a prefix, "products" as
// "records/products". The 11 has to match the number of names: with fewer names the array would be
// filled up with empty ones, and a request without a `kind` would then match an entry.
constexpr std::array<std::string_view, 11> kRecordKinds{
    "products", "stock_movements", "invoices", "invoice_plans",   "day_closes",   "pay_plans",
    "cheques",  "shop_extras",     "loans",    "stock_transfers", "audit_events",
};

/// What the data reset of each table key erases on the server.
const std::map<std::string, std::vector<std::string>, std::less<>> kResetKinds{
    {"phones", {"phones"}},
    {"installments", {"installments"}},
    {"reversals", {"reversals"}},
    {"purchase_returns", {"purchase-returns"}},
    {"products", {"records/products"}},
    {"stock_movements", {"records/stock_movements"}},
    {"stock_transfers", {"records/stock_transfers"}},
    {"loans", {"records/loans"}},
    {"invoices", {"records/invoices", "records/invoice_plans"}},
    {"contacts", {"contacts"}},
    {"customer_profiles", {"customer-profiles"}},
    {"accounts", {"accounts"}},
    {"vouchers", {"vouchers"}},
    {"expenses", {"expenses"}},
    {"cheques", {"records/cheques"}},
    {"pay_plans", {"records/pay_plans"}},
    {"day_closes", {"records/day_closes"}},
    {"repairs", {"repairs"}},
    {"phone_models", {"phone-models"}},
    {"shop_extras", {"records/shop_extras"}},
    {"audit_events", {"records/audit_events"}},
};

// The counterpart of kResetKinds for rows of the `objects` table. "hrm" clears employees,
// designations and salaries together; roles are under no key and survive a reset.
const std::map<std::string, std::vector<std::string>, std::less<>> kResetObjects{
    {"demands", {"demand"}},
    {"hrm", {"employee", "designation", "salary"}},
};

// The rights stored in a user's body and read by Caller::may(). The staff routes loop over this
// list, so a new right has to be added here before they can grant it.
constexpr std::array kUserFlags{"can_see_buy_price",        "can_download_reports", "can_edit_shop",
                                "can_manage_staff",         "can_manage_expenses",  "can_view_reports",
                                "can_override_credit_limit"};

// member() returns this by reference for whatever is missing, so it has to live as long as the
// program.
const Json kNull;

// A missing key, an explicit null and a parent that is no object all give null, so callers need no
// checks of their own. The reference points into `object`: taken from a temporary, it holds only
// until the end of that expression.
const Json& member(const Json& object, std::string_view key) {
  if (!object.is_object()) return kNull;
  const auto found = object.find(key);
  return found == object.end() ? kNull : *found;
}

// Strings come back without quotes, null or missing as empty, and other values as JSON text: 42
// gives "42". An empty result therefore does not tell whether the member was sent.
std::string text(const Json& object, std::string_view key) {
  const Json& value = member(object, key);
  if (value.is_string()) return value.get<std::string>();
  if (value.is_null()) return {};
  return value.dump();
}

// A blank string returns early, which keeps npos out of the arithmetic. For "  ab " the first kept
// position is 2 and the last 3, so the length is 3 - 2 + 1 = 2.
std::string trimmed(std::string value) {
  const auto first = value.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  return value.substr(first, value.find_last_not_of(" \t\r\n") - first + 1);
}

// The lambda takes unsigned char because std::tolower is undefined for negative values, which the
// bytes of non-ASCII text can have as plain char.
std::string lower(std::string value) {
  std::transform(value.begin(), value.end(), value.begin(), [](unsigned char c) { return std::tolower(c); });
  return value;
}

// An empty string, a sign or a decimal point fails. Callers still have to bound the length before
// they convert, since digits alone do not keep stoi or stoll from overflowing.
bool isDigits(std::string_view value) {
  return !value.empty() && std::all_of(value.begin(), value.end(), [](unsigned char c) { return std::isdigit(c); });
}

// Accepts an id or amount sent as a number or as digits. A float loses its fraction, so 12.9 gives
// 12. Strings may have up to 18 digits, because some 19-digit numbers exceed 64 bits. "-5", true
// and null give nullopt, and two nullopt results compare equal, which matters where two values are
// matched.
std::optional<std::int64_t> integerOf(const Json& value) {
  if (value.is_number_integer()) return value.get<std::int64_t>();
  if (value.is_number_float()) return static_cast<std::int64_t>(value.get<double>());
  if (value.is_string()) {
    const std::string digits = value.get<std::string>();
    if (isDigits(digits) && digits.size() < 19) return std::stoll(digits);
  }
  return std::nullopt;
}

bool looksLikeEmail(const std::string& email) {
  const auto at = email.find('@');
  return at != std::string::npos && at > 0 && email.find('.', at) != std::string::npos &&
         email.find(' ') == std::string::npos;
}

// The last argument makes the parser return a discarded value instead of throwing. It becomes null
// here, which member() treats as having no members.
Json parsed(const std::string& text) {
  Json value = Json::parse(text, nullptr, false);
  return value.is_discarded() ? Json() : value;
}

/// Compares dotted version numbers, "1.2.10" after "1.2.9"; a part that is no number counts as 0.
int compareVersions(const std::string& a, const std::string& b) {
  const auto parts = [](const std::string& version) {
    std::vector<long> numbers;
    size_t start = 0;
    // With `<=` the loop also takes the empty part at the end: "1.2." gives 1, 2, 0, and an empty
    // version gives a single 0.
    while (start <= version.size()) {
      const size_t end = std::min(version.find('.', start), version.size());
      const std::string part = version.substr(start, end - start);
      // Up to nine digits fit a long even where it has 32 bits; a longer part counts as 0 instead
      // of making stol throw.
      numbers.push_back(isDigits(part) && part.size() < 10 ? std::stol(part) : 0);
      start = end + 1;
    }
    return numbers;
  };
  auto left = parts(a), right = parts(b);
  // Padding the shorter version with zeros makes "1.2" equal to "1.2.0". The vectors then compare
  // number by number, so 10 comes after 9, which it would not as text.
  left.resize(std::max(left.size(), right.size()));
  right.resize(left.size());
  return left < right ? -1 : (left > right ? 1 : 0);
}

// Accepts "localhost", the whole 127.x.x.x range and the IPv6 loopback address. inet_pton reads
// numeric addresses and looks up no names, so another host name is refused even if it would
// resolve to this machine.
bool isLoopback(const std::string& host) {
  if (host == "localhost") return true;
  in_addr v4{};
  if (inet_pton(AF_INET, host.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
  in6_addr v6{};
  return inet_pton(AF_INET6, host.c_str(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
}

/// Who sent a request, by its bearer token.
struct Caller {
  std::int64_t userId = 0;
  // 0 means that the user has no shop; the wrapper tests for it where a route needs one.
  std::int64_t shopId = 0;
  std::string role;
  // The user as read at the start of the request. A handler that changes the user has to read it
  // again for its answer.
  Json user;

  bool isOwner() const { return role == "owner"; }
  // The owner has every right whatever the flags say. For others the flag must be JSON true:
  // missing, null or 1 is a no.
  bool may(std::string_view flag) const { return isOwner() || member(user, flag) == true; }
};

// What the wrapper demands before the work runs: nothing, a valid token (otherwise 401), or a
// token whose user has a shop (otherwise 403).
enum class Needs { nobody, signedIn, shop };

// One request on its way through the wrapper. `request` is a reference, so a Call must not outlive
// its handler. `body` is an empty object when nothing was sent, and `caller` keeps its defaults on
// routes that need nobody.
struct Call {
  const httplib::Request& request;
  Json body;
  Caller caller;

  // A parameter that is missing and one that is empty look the same to the caller.
  std::string param(const std::string& name) const {
    return request.has_param(name.c_str()) ? request.get_param_value(name.c_str()) : std::string();
  }
  // Index 0 is the whole path; the first group of the route's pattern is 1.
  std::string match(size_t index) const { return request.matches[static_cast<int>(index)].str(); }
  std::string shop() const { return std::to_string(caller.shopId); }
};

}  // namespace

// `pathPart` matches anywhere in the request path. `times` is counted down with each hit while it
// is positive: 2 fails two requests and then rests at 0, and a negative value goes on without end.
Fault Fault::failing(std::string pathPart, int status, int times) {
  return {.kind = Kind::answer,
          .pathPart = std::move(pathPart),
          .status = status,
          .body = R"({"message":"The development server was told to fail this request."})",
          .times = times};
}

// The status is 200 on purpose of the case: a client that looks at the status alone would take the
// page for a success. As the body does not start with "{", it is sent as text/html.
Fault Fault::rubbish(std::string pathPart, int times) {
  return {.kind = Kind::answer,
          .pathPart = std::move(pathPart),
          .status = 200,
          .body = "<html><body>502 Bad Gateway</body></html>",
          .times = times};
}

// The wait comes before the route's work, so nothing is stored until it is over.
Fault Fault::stalling(std::string pathPart, std::chrono::milliseconds delay, int times) {
  return {.kind = Kind::delay, .pathPart = std::move(pathPart), .delay = delay, .times = times};
}

// The work is done before the wait, so a client that gives up early has still changed the data.
Fault Fault::answeringLate(std::string pathPart, std::chrono::milliseconds delay, int times) {
  return {.kind = Kind::late, .pathPart = std::move(pathPart), .delay = delay, .times = times};
}

// The work is done but its answer does not arrive whole, so the client cannot tell whether its
// change was stored. A repeated push of the same record is harmless, because storeRecord() skips
// an unchanged body.
Fault Fault::dropping(std::string pathPart, int times) {
  return {.kind = Kind::drop, .pathPart = std::move(pathPart), .times = times};
}

// The handlers capture this by reference, so it has to stay at one address for as long as the HTTP
// server may call them.
struct DevServer::State {
  // `given` has been moved from by the time db is built, so db takes its path from `options`. This
  // relies on `options` being declared before `db`, since members are initialised in the order of
  // declaration.
  explicit State(DevServerOptions given) : options(std::move(given)), db(options.dataFile) {}

  DevServerOptions options;
  httplib::Server http;
  // Joinable from start() until the join in run() or stop(); both use this to tell whether the
  // server is running.
  std::thread serving;
  /// Set once the serving thread's loop has ended.
  std::atomic<bool> served = false;
  // The port really bound, which differs from options.port when that is 0. It stays 0 until
  // start().
  int port = 0;

  /// Serialises the handlers: one request touches the data at a time.
  std::mutex dataMutex;
  Database db;
  // The last time that now() gave out, guarded by dataMutex like the database.
  std::int64_t lastMicros = 0;

  // Guards the fields below it. It is apart from dataMutex, so stop() need not wait for a
  // handler's database work. Where both are held, as in /desktop-update, dataMutex is taken first;
  // taking them in the other order elsewhere could deadlock.
  mutable std::mutex controlMutex;
  // Delayed requests wait on this with `stopping` as the condition, so a long delay does not hold
  // up the shutdown.
  std::condition_variable wake;
  bool stopping = false;
  std::vector<Fault> faults;
  std::optional<Release> release;
  // One path for each request received, including those answered by a fault; requestCount()
  // searches it.
  std::vector<std::string> servedPaths;

  /// Applies the faults that act once the work is done: waits for a late answer; true when the answer is to be
  /// dropped.
  bool answerIsLost(const std::string& path) {
    std::unique_lock lock(controlMutex);
    bool lost = false;
    // The loop goes on after a match, so one request can be late and also lose its answer, and the
    // delays of several faults add up.
    for (Fault& fault : faults) {
      if (fault.kind != Fault::Kind::late && fault.kind != Fault::Kind::drop) continue;
      if (fault.times == 0 || path.find(fault.pathPart) == std::string::npos) continue;
      if (fault.times > 0) --fault.times;
      if (fault.kind == Fault::Kind::drop) {
        lost = true;
      } else {
        wake.wait_for(lock, fault.delay, [this] { return stopping; });
      }
    }
    return lost;
  }

  // The codes that sendCode() issues come out here too, so a test that sets options.console can
  // read them.
  void print(const std::string& line) {
    if (options.console) {
      options.console(line);
    } else {
      std::cout << line << std::endl;
    }
  }

  // --- time -------------------------------------------------------------------------------------------------

  /// The server's time in UTC with microseconds, strictly later on every call: records changed later sort later.
  std::string now() {
    const auto micros =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    // Takes the clock or the last value plus one, whichever is later. Two calls in the same
    // microsecond, or a clock set back, still give rising times: 5,000,000 is followed by
    // 5,000,001.
    lastMicros = std::max<std::int64_t>(micros, lastMicros + 1);
    const std::time_t seconds = lastMicros / 1'000'000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char buffer[40];
    // The fixed width with leading zeros makes the texts sort as the times do. page() depends on
    // this, as its cursor compares changed_at as text.
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d.%06lldZ", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<long long>(lastMicros % 1'000'000));
    return buffer;
  }

  // --- users, shops, tokens ----------------------------------------------------------------------------------

  std::optional<Json> roleObject(std::int64_t shopId, std::int64_t roleId) {
    // The shop is part of the condition, so a role of another shop reads as missing.
    const auto rows =
        db.query("SELECT body FROM objects WHERE shop_id = ? AND kind = 'role' AND id = ?", {shopId, roleId});
    if (rows.empty()) return std::nullopt;
    return parsed(textOf(rows[0][0]));
  }

  /// A user as the program reads it, from a row of (id, shop_id, email, email_verified, body, created_at,
  /// updated_at).
  Json userJson(const std::vector<SqlValue>& row) {
    Json user = parsed(textOf(row[4]));
    if (!user.is_object()) user = Json::object();
    Json out = Json::object();
    out["id"] = integerOf(row[0]);
    out["shop_id"] = isNull(row[1]) ? Json() : Json(integerOf(row[1]));
    out["email"] = textOf(row[2]);
    out["email_verified"] = integerOf(row[3]) != 0;
    // The body's members are laid over the columns set so far, while the two times are set after
    // them and win over any in the body.
    for (auto& [key, value] : user.items()) out[key] = value;
    // The role's name and permissions are looked up on each read and not kept with the user, so a
    // changed role shows at once for its members. Both are left out when the role is not found.
    if (const auto roleId = integerOf(member(user, "role_id")); roleId && !isNull(row[1])) {
      if (const auto role = roleObject(integerOf(row[1]), *roleId)) {
        out["role_name"] = member(*role, "name");
        out["permissions"] = member(*role, "permissions").is_array() ? member(*role, "permissions") : Json::array();
      }
    }
    out["created_at"] = textOf(row[5]);
    out["updated_at"] = textOf(row[6]);
    return out;
  }

  // userJson() reads these columns by position, so the order here and the indexes there have to
  // change together. The text ends in a space because a WHERE clause is appended to it.
  static constexpr std::string_view kUserColumns =
      "SELECT id, shop_id, email, email_verified, body, created_at, updated_at FROM users ";

  std::optional<Json> userById(std::int64_t id) {
    const auto rows = db.query(std::string(kUserColumns) + "WHERE id = ?", {id});
    if (rows.empty()) return std::nullopt;
    return userJson(rows[0]);
  }

  std::optional<Json> shopJson(std::int64_t shopId) {
    const auto rows = db.query("SELECT id, body, created_at, updated_at FROM shops WHERE id = ?", {shopId});
    if (rows.empty()) return std::nullopt;
    Json shop = Json::object();
    shop["id"] = integerOf(rows[0][0]);
    const Json body = parsed(textOf(rows[0][1]));
    if (body.is_object()) {
      for (const auto& [key, value] : body.items()) shop[key] = value;
    }
    shop["created_at"] = textOf(rows[0][2]);
    shop["updated_at"] = textOf(rows[0][3]);
    return shop;
  }

  /// The answer of a sign-in: a new token, the user, and the shop with the user's role in it.
  Answer signedIn(std::int64_t userId, int status = 200) {
    const std::string token = secrets::newToken();
    // Only a digest is kept: a copy of the file opens no session.
    db.execute("INSERT INTO tokens (digest, user_id, created_at) VALUES (?, ?, ?)",
               {secrets::sha256Hex(token), userId, now()});
    const Json user = *userById(userId);
    Answer answer{status, Json{{"token", token}, {"user", user}}};
    // A user without a shop gets an answer with no `shop` member at all, whereas /auth/me sends a
    // null.
    if (const auto shopId = integerOf(member(user, "shop_id"))) {
      if (auto shop = shopJson(*shopId)) {
        (*shop)["role"] = member(user, "role");
        answer.body["shop"] = *shop;
      }
    }
    return answer;
  }

  std::optional<Caller> callerOf(const httplib::Request& request) {
    // Finds the token by its digest, then reads the user afresh, so deactivating or deleting a
    // user takes effect at the next request. Anything but a "Bearer " header, whose seven
    // characters are cut off, counts as no caller.
    const std::string header = request.get_header_value("Authorization");
    if (header.rfind("Bearer ", 0) != 0) return std::nullopt;
    const auto rows = db.query("SELECT user_id FROM tokens WHERE digest = ?", {secrets::sha256Hex(header.substr(7))});
    if (rows.empty()) return std::nullopt;
    const auto user = userById(integerOf(rows[0][0]));
    // A user whose body has no is_active counts as active; an explicit false is what shuts one
    // out.
    if (!user || member(*user, "is_active") == false) return std::nullopt;
    return Caller{.userId = integerOf(rows[0][0]),
                  .shopId = integerOf(member(*user, "shop_id")).value_or(0),
                  .role = text(*user, "role"),
                  .user = *user};
  }

  void sendCode(std::int64_t userId, const std::string& email, const std::string& purpose) {
    // The database keeps the digest and a time of expiry 30 minutes ahead, in whole seconds so
    // that useCode() can compare it with std::time. The code itself leaves through print(), which
    // stands in for the mail.
    const std::string code = secrets::newCode();
    const auto expires = std::chrono::system_clock::now() + std::chrono::minutes(30);
    db.execute("INSERT OR REPLACE INTO codes (user_id, purpose, digest, expires_at) VALUES (?, ?, ?, ?)",
               {userId, purpose, secrets::sha256Hex(code),
                static_cast<std::int64_t>(std::chrono::system_clock::to_time_t(expires))});
    print("[MAIL] to " + email + ": your " + (purpose == "verify" ? "verification" : "password reset") + " code is " +
          code);
  }

  // Checks that a code exists for this purpose and has not expired, then compares digests in
  // constant time. A match deletes the row, so a code works once.
  bool useCode(std::int64_t userId, const std::string& purpose, const std::string& code) {
    const auto rows =
        db.query("SELECT digest, expires_at FROM codes WHERE user_id = ? AND purpose = ?", {userId, purpose});
    if (rows.empty() || integerOf(rows[0][1]) < std::time(nullptr)) return false;
    if (!secrets::equalInConstantTime(textOf(rows[0][0]), secrets::sha256Hex(code))) return false;
    db.execute("DELETE FROM codes WHERE user_id = ? AND purpose = ?", {userId, purpose});
    return true;
  }

  // Returns the text for a 422 answer, or nothing if the password will do. The confirmation is
  // compared when it is sent as a string, so a client may leave it out.
  std::optional<std::string> passwordProblem(const Json& body) {
    const std::string password = text(body, "password");
    if (password.size() < 8) return "The password must be at least 8 characters.";
    if (member(body, "password_confirmation").is_string() && text(body, "password_confirmation") != password) {
      return "The password confirmation does not match.";
    }
    return std::nullopt;
  }

  // `exceptUser` leaves the user's own row out, so a profile saved with an unchanged address is
  // not refused as taken.
  bool emailTaken(const std::string& email, std::int64_t exceptUser = 0) {
    return !db.query("SELECT 1 FROM users WHERE email = ? AND id != ?", {email, exceptUser}).empty();
  }

  // The body as stored, without the columns and the role's members that userJson() adds. Edits
  // have to start from this one, or those derived members would be stored along with it.
  Json userBody(std::int64_t userId) {
    const auto rows = db.query("SELECT body FROM users WHERE id = ?", {userId});
    return rows.empty() ? Json::object() : parsed(textOf(rows[0][0]));
  }

  // Writes the whole body, so a member missing from `body` is lost; callers change a copy from
  // userBody().
  void saveUserBody(std::int64_t userId, const Json& body) {
    db.execute("UPDATE users SET body = ?, updated_at = ? WHERE id = ?", {body.dump(), now(), userId});
  }

  // --- records -----------------------------------------------------------------------------------------------

  /// A stored record as it goes out: as it was sent, with the server's id (unless `withId` is false), the shop,
  /// and creation and change times that stay as they are until the record changes.
  static Json recordJson(const std::vector<SqlValue>& row, bool withId) {
    // row: id, body, created_at, updated_at, shop_id
    Json record = parsed(textOf(row[1]));
    if (!record.is_object()) record = Json::object();
    if (withId) record["id"] = integerOf(row[0]);
    // The shop's id goes out as text here, while userJson() sends it as a number.
    record["shop_id"] = textOf(row[4]);
    // A creation time sent with the record wins over the row's, unless it is null or empty. The
    // row's times fill in what the record lacks.
    if (member(record, "created_at").is_null() || text(record, "created_at").empty()) {
      record["created_at"] = textOf(row[2]);
    }
    if (member(record, "updated_at").is_null()) record["updated_at"] = textOf(row[3]);
    return record;
  }

  /// Stores one pushed record; an unchanged one keeps its place in the change order.
  void storeRecord(std::int64_t shopId, const std::string& kind, const std::string& clientId, Json record) {
    // recordJson() adds these two on the way out. A client that pushes back what it pulled would
    // otherwise have them stored, and the body would look changed.
    record.erase("id");
    record.erase("shop_id");
    // By default dump() throws on bytes that are not valid UTF-8. Replacing them keeps one bad
    // string from failing a whole push.
    const std::string body = record.dump(-1, ' ', false, Json::error_handler_t::replace);
    const auto existing =
        db.query("SELECT body FROM records WHERE shop_id = ? AND kind = ? AND client_id = ?", {shopId, kind, clientId});
    // The bodies are compared as text, and this Json type keeps the order of members: the same
    // members in another order count as a change.
    if (!existing.empty() && textOf(existing[0][0]) == body) return;
    const std::string time = now();
    if (existing.empty()) {
      db.execute(
          "INSERT INTO records (shop_id, kind, client_id, body, created_at, updated_at, changed_at) "
          "VALUES (?, ?, ?, ?, ?, ?, ?)",
          {shopId, kind, clientId, body, time, time, time});
    } else {
      db.execute(
          "UPDATE records SET body = ?, updated_at = ?, changed_at = ? WHERE shop_id = ? AND kind = ? AND client_id = "
          "?",
          {body, time, time, shopId, kind, clientId});
    }
  }

  /// {"synced": ids, "failed": [{"index", "client_id", "message"}]} for the elements of a push.
  Answer push(const Call& call, const std::string& kind, const Json& elements, bool expenses) {
    // This check makes the whole push fail with 422. After it, a bad element is reported in
    // `failed` and the others are still stored.
    if (!elements.is_array()) throw Refused{422, "The records must be a list."};
    Json synced = Json::array(), failed = Json::array();
    db.transaction([&] {
      for (size_t index = 0; index < elements.size(); ++index) {
        const Json& element = elements[index];
        // An expense carries its client id as `id`, the other records as `client_id`. text() turns
        // a number into its digits, so 17 and "17" name the same record. An element that is no
        // object gets an empty id and lands in `failed`.
        const std::string clientId = element.is_object() ? text(element, expenses ? "id" : "client_id") : "";
        if (clientId.empty()) {
          failed.push_back({{"index", index}, {"message", "A record needs its client id."}});
          continue;
        }
        Json record = element;
        if (expenses) {
          // Sent in the program's stored form, kept and sent back in the server's.
          record = Json{{"client_id", clientId},
                        {"amount", member(element, "amount")},
                        {"category", member(element, "category")},
                        {"description", member(element, "description")},
                        {"date", member(element, "date")}};
        }
        storeRecord(call.caller.shopId, kind, clientId, std::move(record));
        // An unchanged record is reported as synced too, although storeRecord() wrote nothing for
        // it.
        synced.push_back(clientId);
      }
    });
    return {200, Json{{"synced", synced}, {"failed", failed}}};
  }

  // The order is that of first storage: a later change updates the row in place and does not move
  // it, unlike in page().
  std::vector<Json> records(std::int64_t shopId, const std::string& kind, bool withId) {
    std::vector<Json> out;
    for (const auto& row : db.query("SELECT id, body, created_at, updated_at, shop_id FROM records "
                                    "WHERE shop_id = ? AND kind = ? ORDER BY id",
                                    {shopId, kind})) {
      out.push_back(recordJson(row, withId));
    }
    return out;
  }

  /// One page in the order of change, after the cursor (`since`, `afterId`); an id cursor without a time cursor
  /// is ignored.
  Json page(std::int64_t shopId, const std::string& kind, const std::string& since, const std::string& afterId,
            int limit, bool withId) {
    // Taken before the query and under the data lock. A change made afterwards gets a later time,
    // so a client that has read all pages can use this value as its next `since`.
    const std::string serverTime = now();
    std::vector<SqlValue> params{shopId, kind};
    std::string sql =
        "SELECT id, body, created_at, updated_at, shop_id, changed_at, client_id FROM records "
        "WHERE shop_id = ? AND kind = ? ";
    // The rows are sorted by (changed_at, client_id), so the cursor has to compare both. After
    // ("T5", "b") come ("T5", "c") and then ("T6", "a"); comparing the time alone would skip the
    // first of them.
    if (!since.empty() && !afterId.empty()) {
      sql += "AND (changed_at > ? OR (changed_at = ? AND client_id > ?)) ";
      params.insert(params.end(), {since, since, afterId});
    } else if (!since.empty()) {
      sql += "AND changed_at > ? ";
      params.emplace_back(since);
    }
    sql += "ORDER BY changed_at, client_id LIMIT ?";
    // Asks for one row more than the page holds. With a limit of 200, a 201st row shows that there
    // is more and is cut off before sending.
    params.emplace_back(static_cast<std::int64_t>(limit) + 1);
    auto rows = db.query(sql, params);
    const bool hasMore = rows.size() > static_cast<size_t>(limit);
    if (hasMore) rows.resize(static_cast<size_t>(limit));
    Json list = Json::array();
    for (const auto& row : rows) list.push_back(recordJson(row, withId));
    Json answer{{"items", list}, {"has_more", hasMore}, {"server_time", serverTime}};
    // An empty page has no last_at or last_id, so the routes test for them before copying.
    if (!rows.empty()) {
      answer["last_at"] = textOf(rows.back()[5]);
      answer["last_id"] = textOf(rows.back()[6]);
    }
    return answer;
  }

  // --- objects kept only on the server (roles, demands, payroll) ----------------------------------------------

  std::optional<Json> object(std::int64_t shopId, const std::string& kind, std::int64_t id) {
    const auto rows =
        db.query("SELECT id, body, created_at, updated_at FROM objects WHERE shop_id = ? AND kind = ? AND id = ?",
                 {shopId, kind, id});
    if (rows.empty()) return std::nullopt;
    return objectJson(rows[0]);
  }

  // The id and the times come from the columns and are set last, so they win over members of the
  // same name in the body.
  static Json objectJson(const std::vector<SqlValue>& row) {
    Json object = parsed(textOf(row[1]));
    if (!object.is_object()) object = Json::object();
    object["id"] = integerOf(row[0]);
    object["created_at"] = textOf(row[2]);
    object["updated_at"] = textOf(row[3]);
    return object;
  }

  std::vector<Json> objects(std::int64_t shopId, const std::string& kind) {
    std::vector<Json> out;
    for (const auto& row :
         db.query("SELECT id, body, created_at, updated_at FROM objects WHERE shop_id = ? AND kind = ? ORDER BY id",
                  {shopId, kind})) {
      out.push_back(objectJson(row));
    }
    return out;
  }

  Json createObject(std::int64_t shopId, const std::string& kind, Json body) {
    // The server sets these itself, so values from the client are dropped. `body` has to be a JSON
    // object here, because erase() by key throws on a list or a string; the routes check or build
    // it beforehand.
    for (const char* key : {"id", "created_at", "updated_at", "shop_id"}) body.erase(key);
    const std::string time = now();
    db.execute("INSERT INTO objects (shop_id, kind, body, created_at, updated_at) VALUES (?, ?, ?, ?, ?)",
               {shopId, kind, body.dump(-1, ' ', false, Json::error_handler_t::replace), time, time});
    // Read back from the table, so that the answer has the same form as a later GET.
    return *object(shopId, kind, db.lastInsertId());
  }

  /// Replaces the object's members with those of `changes` (all of them when `replace`).
  std::optional<Json> changeObject(std::int64_t shopId, const std::string& kind, std::int64_t id, const Json& changes,
                                   bool replace) {
    const auto rows =
        db.query("SELECT body FROM objects WHERE shop_id = ? AND kind = ? AND id = ?", {shopId, kind, id});
    if (rows.empty()) return std::nullopt;
    Json body = replace ? Json::object() : parsed(textOf(rows[0][0]));
    if (!body.is_object()) body = Json::object();
    if (changes.is_object()) {
      // Only the top level is merged: a nested object in `changes` replaces the stored one whole.
      // A null is stored as null and does not remove the member.
      for (const auto& [key, value] : changes.items()) body[key] = value;
    }
    for (const char* key : {"id", "created_at", "updated_at", "shop_id"}) body.erase(key);
    // The id alone is enough here, since the query above has found it within this shop.
    db.execute("UPDATE objects SET body = ?, updated_at = ? WHERE id = ?",
               {body.dump(-1, ' ', false, Json::error_handler_t::replace), now(), id});
    return object(shopId, kind, id);
  }

  // False means that this shop has no such object; the callers answer it with 404.
  bool removeObject(std::int64_t shopId, const std::string& kind, std::int64_t id) {
    return db.execute("DELETE FROM objects WHERE shop_id = ? AND kind = ? AND id = ?", {shopId, kind, id}) > 0;
  }
};

namespace {

// `match` is the number of a group in the route's pattern. The patterns set no limit to the
// digits, so this one does: 18 always fit 64 bits, and a longer number is answered like an unknown
// id instead of making stoll throw.
std::int64_t idIn(const Call& call, size_t index) {
  const std::string id = call.match(index);
  if (!isDigits(id) || id.size() > 18) throw Refused{404, "Not found."};
  return std::stoll(id);
}

// Throws, and the wrapper makes a 403 of it. It belongs at the start of a handler, before anything
// is changed.
void requireFlag(const Call& call, std::string_view flag) {
  if (!call.caller.may(flag)) throw Refused{403, "This action is unauthorized."};
}

// For what no flag can grant, such as the data reset.
void requireOwner(const Call& call) {
  if (!call.caller.isOwner()) throw Refused{403, "This action is unauthorized."};
}

}  // namespace

DevServer::DevServer(DevServerOptions options) {
  // Checked before State is made, so a refused host does not get as far as the database.
  if (!isLoopback(options.host)) throw std::runtime_error("The development server listens on loopback only.");
  state_ = std::make_unique<State>(std::move(options));
  State& s = *state_;
  // Stopping waits for idle kept-alive connections to time out.
  s.http.set_keep_alive_timeout(1);
  // 64 MiB; the library refuses a larger request body before a route's work sees it.
  s.http.set_payload_max_length(64 * 1024 * 1024);
  // An answer goes out as its head and then its body: held back until the head is acknowledged, which the client
  // delays by up to 40 ms, the body made every request of a sync wait that long.
  s.http.set_tcp_nodelay(true);

  // A route: the method, the pattern below "/api/v1", who may call it, and the work.
  using Work = std::function<Answer(Call&)>;
  // Adds the steps shared by the API routes around `work`. Since whatever is derived from
  // std::exception and any Refused becomes an answer, the work can give up at any depth by
  // throwing.
  const auto route = [&s](std::string_view method, std::string pattern, Needs needs, Work work) {
    httplib::Server::Handler handler = [&s, needs, work = std::move(work)](const httplib::Request& request,
                                                                           httplib::Response& response) {
      Answer answer;
      try {
        // Released at the end of the try block. The answer is built under the lock but dumped,
        // delayed and sent without it, so a late answer does not hold up other requests.
        std::lock_guard lock(s.dataMutex);
        Call call{.request = request, .body = Json::object(), .caller = {}};
        // A request without a body is fine and leaves an empty object. Any valid JSON is let
        // through, even a list or a number, so the work must not take for granted that it has an
        // object.
        if (!request.body.empty()) {
          call.body = Json::parse(request.body, nullptr, false);
          if (call.body.is_discarded()) throw Refused{400, "The body is not JSON."};
        }
        if (needs != Needs::nobody) {
          const auto caller = s.callerOf(request);
          if (!caller) throw Refused{401, "Unauthenticated."};
          call.caller = *caller;
          if (needs == Needs::shop && call.caller.shopId == 0) throw Refused{403, "Set up your shop first."};
        }
        answer = work(call);
      } catch (const Refused& refused) {
        answer = message(refused.message, refused.status);
      } catch (const std::exception& error) {
        // The details go to the console, while the client gets a fixed text and status 500.
        s.print(std::string("[ERROR] ") + request.method + " " + request.path + ": " + error.what());
        answer = message("Server error.", 500);
      }
      const std::string content = answer.body.dump(-1, ' ', false, Json::error_handler_t::replace);
      response.status = answer.status;
      if (s.answerIsLost(request.path)) {
        // The headers go out, then the connection ends before the body.
        response.set_content_provider(content.size(), "application/json",
                                      [](size_t, size_t, httplib::DataSink&) { return false; });
        return;
      }
      // With its charset the type is one that the HTTP library does not compress: on loopback, compressing a
      // large answer (brotli, as the client accepts it) takes far longer than sending it.
      response.set_content(content, "application/json; charset=utf-8");
    };
    // The pattern is a regular expression, whose groups the work reads through Call::match() or
    // idIn().
    const std::string full = std::string(kApi) + pattern;
    if (method == "GET") {
      s.http.Get(full, std::move(handler));
    } else if (method == "POST") {
      s.http.Post(full, std::move(handler));
    } else if (method == "PUT") {
      s.http.Put(full, std::move(handler));
    } else if (method == "PATCH") {
      s.http.Patch(full, std::move(handler));
    } else {
      // Whatever is not one of the four methods above is registered as DELETE, so another method
      // needs its own branch first.
      s.http.Delete(full, std::move(handler));
    }
  };

  // Runs before the library looks for a route. It notes the path and then tries the faults in the
  // order they were added. The first matching `answer` fault ends the request here, so the route's
  // work does not run and the data stays as it is; `late` and `drop` are left to answerIsLost().
  s.http.set_pre_routing_handler([&s](const httplib::Request& request, httplib::Response& response) {
    std::unique_lock lock(s.controlMutex);
    s.servedPaths.push_back(request.path);
    for (Fault& fault : s.faults) {
      if (fault.kind == Fault::Kind::late || fault.kind == Fault::Kind::drop) continue;
      if (fault.times == 0 || request.path.find(fault.pathPart) == std::string::npos) continue;
      if (fault.times > 0) --fault.times;
      if (fault.kind == Fault::Kind::delay) {
        // Then on to the other faults: a late answer may be a failure too.
        s.wake.wait_for(lock, fault.delay, [&s] { return s.stopping; });
        continue;
      }
      response.status = fault.status;
      // The type follows the first character, so the body of failing() goes out as JSON and that
      // of rubbish() as HTML.
      response.set_content(fault.body, fault.body.starts_with("{") ? "application/json" : "text/html");
      // The body of the request was never read: on a kept connection it would pass for the next request.
      response.set_header("Connection", "close");
      return httplib::Server::HandlerResponse::Handled;
    }
    return httplib::Server::HandlerResponse::Unhandled;
  });

  // --- sign-in ---------------------------------------------------------------------------------------------

  route("POST", "/auth/register", Needs::nobody, [&s](Call& call) {
    const std::string name = trimmed(text(call.body, "name"));
    const std::string email = lower(trimmed(text(call.body, "email")));
    if (name.empty()) throw Refused{422, "The name field is required."};
    if (!looksLikeEmail(email)) throw Refused{422, "The email must be a valid email address."};
    if (const auto problem = s.passwordProblem(call.body)) throw Refused{422, *problem};
    if (s.emailTaken(email)) throw Refused{422, "The email has already been taken."};
    const std::string time = s.now();
    // Whoever registers is an owner from the start, though still without a shop; POST /shop adds
    // it later.
    const Json body{{"name", name}, {"role", "owner"}, {"is_active", true}};
    s.db.execute("INSERT INTO users (email, password, body, created_at, updated_at) VALUES (?, ?, ?, ?, ?)",
                 {email, secrets::hashPassword(text(call.body, "password"), s.options.passwordIterations), body.dump(),
                  time, time});
    const std::int64_t userId = s.db.lastInsertId();
    s.sendCode(userId, email, "verify");
    // The user is signed in before the address is confirmed, because /auth/verify-email needs the
    // token.
    return s.signedIn(userId, 201);
  });

  route("POST", "/auth/login", Needs::nobody, [&s](Call& call) {
    const std::string email = trimmed(text(call.body, "email"));
    const auto rows = s.db.query("SELECT id, password FROM users WHERE email = ?", {email});
    // An unknown address, an account without a password and a wrong password get the same answer.
    // Accounts made by create-cashier have no password, so the null test is needed before the
    // comparison.
    if (rows.empty() || isNull(rows[0][1]) ||
        !secrets::passwordMatches(text(call.body, "password"), textOf(rows[0][1]))) {
      throw Refused{401, "Invalid credentials."};
    }
    const std::int64_t userId = integerOf(rows[0][0]);
    // Tested after the password and answered in the same words as a wrong one. The user was found
    // just above under the same lock, so the dereference holds.
    if (member(*s.userById(userId), "is_active") == false) throw Refused{401, "Invalid credentials."};
    return s.signedIn(userId);
  });

  route("POST", "/auth/cashier-login", Needs::nobody, [&s](Call& call) {
    const std::string email = trimmed(text(call.body, "email"));
    const auto rows = s.db.query("SELECT id, pin FROM users WHERE email = ?", {email});
    // The counterpart of the login above for the `pin` column, which is null for an account that
    // registered with a password and was given no PIN since.
    if (rows.empty() || isNull(rows[0][1]) ||
        !secrets::pinMatches(trimmed(text(call.body, "pin")), textOf(rows[0][1]))) {
      throw Refused{401, "Invalid credentials."};
    }
    const std::int64_t userId = integerOf(rows[0][0]);
    if (member(*s.userById(userId), "is_active") == false) throw Refused{401, "Invalid credentials."};
    return s.signedIn(userId);
  });

  route("POST", "/auth/forgot-password", Needs::nobody, [&s](Call& call) {
    const std::string email = trimmed(text(call.body, "email"));
    // An account with a PIN alone gets no code, as it has no password to reset.
    const auto rows = s.db.query("SELECT id, email FROM users WHERE email = ? AND password IS NOT NULL", {email});
    if (!rows.empty()) s.sendCode(integerOf(rows[0][0]), textOf(rows[0][1]), "reset");
    // The same answer whether or not the address has an account.
    return message("If the address has an account, a reset code is on its way.");
  });

  route("POST", "/auth/reset-password", Needs::nobody, [&s](Call& call) {
    const auto rows = s.db.query("SELECT id FROM users WHERE email = ?", {trimmed(text(call.body, "email"))});
    if (rows.empty() || !s.useCode(integerOf(rows[0][0]), "reset", trimmed(text(call.body, "code")))) {
      throw Refused{422, "The code is not valid."};
    }
    if (const auto problem = s.passwordProblem(call.body)) throw Refused{422, *problem};
    s.db.execute(
        "UPDATE users SET password = ? WHERE id = ?",
        {secrets::hashPassword(text(call.body, "password"), s.options.passwordIterations), integerOf(rows[0][0])});
    // Signs the user out on all devices: tokens issued under the old password would otherwise go
    // on working.
    s.db.execute("DELETE FROM tokens WHERE user_id = ?", {integerOf(rows[0][0])});
    return message("Password reset.");
  });

  route("POST", "/auth/resend-verification", Needs::nobody, [&s](Call& call) {
    // The dialog sends no address: then the signed-in user's.
    std::optional<std::int64_t> userId;
    // The route asks for no sign-in but tries the token all the same. A valid one wins over an
    // address in the body.
    if (const auto caller = s.callerOf(call.request)) userId = caller->userId;
    if (!userId) {
      const auto rows = s.db.query("SELECT id FROM users WHERE email = ?", {trimmed(text(call.body, "email"))});
      if (!rows.empty()) userId = integerOf(rows[0][0]);
    }
    if (userId) {
      const auto rows = s.db.query("SELECT email, email_verified FROM users WHERE id = ?", {*userId});
      // An address that is already confirmed gets no code, although the answer reads the same.
      if (!rows.empty() && integerOf(rows[0][1]) == 0) s.sendCode(*userId, textOf(rows[0][0]), "verify");
    }
    return message("If the address waits for confirmation, a code is on its way.");
  });

  route("POST", "/auth/verify-email", Needs::signedIn, [&s](Call& call) {
    // The code is looked up for the signed-in user, so one sent to another account does not fit.
    if (!s.useCode(call.caller.userId, "verify", trimmed(text(call.body, "code")))) {
      throw Refused{422, "The code is not valid."};
    }
    s.db.execute("UPDATE users SET email_verified = 1 WHERE id = ?", {call.caller.userId});
    return message("Email verified.");
  });

  route("GET", "/auth/me", Needs::signedIn, [&s](Call& call) {
    Json answer{{"user", *s.userById(call.caller.userId)}, {"shop", nullptr}};
    if (call.caller.shopId != 0) {
      if (auto shop = s.shopJson(call.caller.shopId)) {
        (*shop)["role"] = call.caller.role;
        answer["shop"] = *shop;
      }
    }
    return Answer{200, answer};
  });

  route("PATCH", "/auth/profile", Needs::signedIn, [&s](Call& call) {
    Json body = s.userBody(call.caller.userId);
    if (member(call.body, "name").is_string()) body["name"] = trimmed(text(call.body, "name"));
    // member() gives null both for a missing phone and for one sent as null, and contains() tells
    // them apart: null clears the phone, leaving it out keeps it. A phone of another type is
    // ignored.
    if (member(call.body, "phone").is_string() || member(call.body, "phone").is_null()) {
      if (call.body.contains("phone")) body["phone"] = member(call.body, "phone");
    }
    if (member(call.body, "email").is_string()) {
      const std::string email = lower(trimmed(text(call.body, "email")));
      if (!looksLikeEmail(email)) throw Refused{422, "The email must be a valid email address."};
      if (s.emailTaken(email, call.caller.userId)) throw Refused{422, "The email has already been taken."};
      // The address has a column of its own and is not in the body, so it is written apart.
      // saveUserBody() then sets updated_at for both.
      s.db.execute("UPDATE users SET email = ? WHERE id = ?", {email, call.caller.userId});
    }
    s.saveUserBody(call.caller.userId, body);
    return Answer{200, Json{{"user", *s.userById(call.caller.userId)}}};
  });

  route("POST", "/auth/password", Needs::signedIn, [&s](Call& call) {
    const auto rows = s.db.query("SELECT password FROM users WHERE id = ?", {call.caller.userId});
    if (rows.empty() || isNull(rows[0][0]) ||
        !secrets::passwordMatches(text(call.body, "current_password"), textOf(rows[0][0]))) {
      throw Refused{422, "The current password is incorrect."};
    }
    if (const auto problem = s.passwordProblem(call.body)) throw Refused{422, *problem};
    s.db.execute(
        "UPDATE users SET password = ? WHERE id = ?",
        {secrets::hashPassword(text(call.body, "password"), s.options.passwordIterations), call.caller.userId});
    return message("Password changed.");
  });

  route("DELETE", "/auth/account", Needs::signedIn, [&s](Call& call) {
    const auto rows = s.db.query("SELECT password, email FROM users WHERE id = ?", {call.caller.userId});
    // A user with a password confirms with it; one without, such as a cashier with a PIN, confirms
    // by sending their own address, in upper or lower case.
    const bool confirmed =
        !rows.empty() &&
        (isNull(rows[0][0]) ? lower(text(call.body, "email")) == lower(textOf(rows[0][1]))
                            : secrets::passwordMatches(text(call.body, "password"), textOf(rows[0][0])));
    if (!confirmed) throw Refused{422, "The confirmation does not match."};
    // An owner's account takes the shop with it: records, objects, the other users and the shop.
    // The caller's own row is spared by `id != ?`, since the last statement deletes it for owners
    // and staff alike.
    s.db.transaction([&] {
      if (call.caller.isOwner() && call.caller.shopId != 0) {
        const std::int64_t shop = call.caller.shopId;
        s.db.execute("DELETE FROM records WHERE shop_id = ?", {shop});
        s.db.execute("DELETE FROM objects WHERE shop_id = ?", {shop});
        s.db.execute("DELETE FROM users WHERE shop_id = ? AND id != ?", {shop, call.caller.userId});
        s.db.execute("DELETE FROM shops WHERE id = ?", {shop});
      }
      s.db.execute("DELETE FROM users WHERE id = ?", {call.caller.userId});
    });
    return message("Account deleted.");
  });

  // --- the shop --------------------------------------------------------------------------------------------

  route("GET", "/shop", Needs::signedIn, [&s](Call& call) {
    // The route needs no more than a sign-in, so a user without a shop gets this 404 and not the
    // wrapper's 403.
    const auto shop = call.caller.shopId ? s.shopJson(call.caller.shopId) : std::nullopt;
    if (!shop) throw Refused{404, "No shop yet."};
    Json out = *shop;
    out["role"] = call.caller.role;
    return Answer{200, Json{{"shop", out}}};
  });

  route("POST", "/shop", Needs::signedIn, [&s](Call& call) {
    if (call.caller.shopId != 0) throw Refused{422, "This account already has a shop."};
    const std::string name = trimmed(text(call.body, "name"));
    if (name.empty()) throw Refused{422, "The name field is required."};
    Json body{{"client_id", text(call.body, "client_id")},
              {"name", name},
              {"owner_name", trimmed(text(call.body, "owner_name"))},
              {"city", trimmed(text(call.body, "city"))},
              {"address", trimmed(text(call.body, "address"))},
              {"phone", trimmed(text(call.body, "phone"))},
              {"credit_limit_mode", "off"},
              {"enabled_modules", nullptr}};
    const std::string time = s.now();
    // The shop and the link from its owner are written together. A shop that no user points to
    // could not be reached by any route.
    s.db.transaction([&] {
      s.db.execute("INSERT INTO shops (owner_id, body, created_at, updated_at) VALUES (?, ?, ?, ?)",
                   {call.caller.userId, body.dump(), time, time});
      const std::int64_t shopId = s.db.lastInsertId();
      Json user = s.userBody(call.caller.userId);
      user["role"] = "owner";
      s.db.execute("UPDATE users SET shop_id = ? WHERE id = ?", {shopId, call.caller.userId});
      s.saveUserBody(call.caller.userId, user);
      // The caller was read before the shop existed. Without this the lookup after the transaction
      // would search for shop 0.
      call.caller.shopId = shopId;
    });
    Json shop = *s.shopJson(call.caller.shopId);
    shop["role"] = "owner";
    return Answer{201, Json{{"shop", shop}}};
  });

  route("PATCH", "/shop", Needs::shop, [&s](Call& call) {
    requireFlag(call, "can_edit_shop");
    const auto rows = s.db.query("SELECT body FROM shops WHERE id = ?", {call.caller.shopId});
    Json body = rows.empty() ? Json::object() : parsed(textOf(rows[0][0]));
    // Just these members can be changed; others in the request, such as client_id, are ignored. A
    // member sent as null is stored as null, and one left out keeps its value.
    for (const char* key : {"name", "owner_name", "city", "address", "phone", "credit_limit_mode", "enabled_modules"}) {
      if (call.body.is_object() && call.body.contains(key)) body[key] = call.body[key];
    }
    s.db.execute("UPDATE shops SET body = ?, updated_at = ? WHERE id = ?",
                 {body.dump(-1, ' ', false, Json::error_handler_t::replace), s.now(), call.caller.shopId});
    Json shop = *s.shopJson(call.caller.shopId);
    shop["role"] = call.caller.role;
    return Answer{200, Json{{"shop", shop}}};
  });

  route("POST", "/shop/reset-data", Needs::shop, [&s](Call& call) {
    requireOwner(call);
    if (text(call.body, "confirm") != "RESET") throw Refused{422, "Type RESET to confirm."};
    const Json& tables = member(call.body, "tables");
    if (!tables.is_array()) throw Refused{422, "The tables must be a list."};
    Json reset = Json::array();
    s.db.transaction([&] {
      // Unknown names are skipped and do not appear in `tables` of the answer, so the caller can
      // tell what was reset. "invoices" clears two kinds, the invoices and their plans, but is
      // reported once.
      for (const Json& table : tables) {
        const std::string key = table.is_string() ? table.get<std::string>() : "";
        if (const auto kinds = kResetKinds.find(key); kinds != kResetKinds.end()) {
          for (const auto& kind : kinds->second) {
            s.db.execute("DELETE FROM records WHERE shop_id = ? AND kind = ?", {call.caller.shopId, kind});
          }
          reset.push_back(key);
        } else if (const auto found = kResetObjects.find(key); found != kResetObjects.end()) {
          for (const auto& kind : found->second) {
            s.db.execute("DELETE FROM objects WHERE shop_id = ? AND kind = ?", {call.caller.shopId, kind});
          }
          reset.push_back(key);
        }
      }
    });
    return Answer{200, Json{{"message", "Data reset."}, {"tables", reset}}};
  });

  // --- records that every device keeps -----------------------------------------------------------------------

  for (const Family& family : kFamilies) {
    // The handlers outlive this loop, so they capture `kind` and `family` by value. The string
    // views in `family` point at literals and stay valid.
    const std::string kind(family.path);
    const bool expenses = family.path == "expenses";
    route("POST", "/" + kind + "/push", Needs::shop, [&s, kind, expenses, family](Call& call) {
      return s.push(call, kind, member(call.body, family.pushKey), expenses);
    });
    // Phones are pulled in pages by the route after this loop, not as one list.
    if (family.path == "phones") continue;
    route("GET", "/" + kind, Needs::shop, [&s, kind, expenses, family](Call& call) {
      Json list = Json::array();
      // Installments marked as deleted are held back unless include_deleted=1 asks for them. The
      // other families send such records with their mark, so a device can see the deletion.
      const bool withDeleted = kind != "installments" || call.param("include_deleted") == "1";
      for (Json& record : s.records(call.caller.shopId, kind, !expenses)) {
        const Json& deleted = member(record, "is_deleted");
        // The mark may be true or 1, depending on the device's form. `deleted` points into
        // `record`, so it has to be read before the record is moved into the list.
        if (!withDeleted && (deleted == true || deleted == 1)) continue;
        // Expenses are known outside by their client id: the push reads it from `id`, and the
        // DELETE route below matches it.
        if (expenses) record["id"] = member(record, "client_id");
        list.push_back(std::move(record));
      }
      return Answer{200, Json{{std::string(family.pullKey), list}}};
    });
  }

  route("GET", "/phones/pull", Needs::shop, [&s](Call& call) {
    int limit = 500;
    // A usable limit is brought into 1 to 1000: "0" gives 1 and "5000" gives 1000. "abc" or a
    // number of six digits leaves the 500. The test of the size keeps stoi in range.
    if (const std::string given = call.param("limit"); isDigits(given) && given.size() < 6) {
      limit = std::clamp(std::stoi(given), 1, kPhonesPageMax);
    }
    Json page = s.page(call.caller.shopId, "phones", call.param("since"), call.param("after_id"), limit, true);
    // page() uses neutral names, which become the names of this route: items turn into `phones`
    // and server_time into `server_ts`.
    Json answer{{"phones", page["items"]}, {"has_more", page["has_more"]}, {"server_ts", page["server_time"]}};
    if (page.contains("last_at")) {
      answer["last_at"] = page["last_at"];
      answer["last_id"] = page["last_id"];
    }
    return Answer{200, answer};
  });

  route("DELETE", R"(/expenses/([^/]+))", Needs::shop, [&s](Call& call) {
    // The row itself is deleted and no mark is left, so a later pull simply lacks the expense.
    const int removed = s.db.execute("DELETE FROM records WHERE shop_id = ? AND kind = 'expenses' AND client_id = ?",
                                     {call.caller.shopId, call.match(1)});
    if (removed == 0) throw Refused{404, "Not found."};
    return message("Expense deleted.");
  });

  // The prefix keeps these kinds apart from the families, which are in the same table. An unknown
  // name is refused, so no record is stored under a kind that nothing reads.
  const auto recordKind = [](const std::string& kind) {
    if (std::find(kRecordKinds.begin(), kRecordKinds.end(), kind) == kRecordKinds.end()) {
      throw Refused{422, "Unknown kind."};
    }
    return "records/" + kind;
  };

  route("POST", "/records/push", Needs::shop, [&s, recordKind](Call& call) {
    const std::string kind = recordKind(text(call.body, "kind"));
    return s.push(call, kind, member(call.body, "records"), false);
  });

  route("GET", "/records", Needs::shop, [&s, recordKind](Call& call) {
    const std::string kind = recordKind(call.param("kind"));
    // To read on, a client sends last_at and last_id back as `since` and `after_id`. These records
    // go out without the server's id, as the `false` says.
    Json page = s.page(call.caller.shopId, kind, call.param("since"), call.param("after_id"), kRecordsPage, false);
    Json answer{{"records", page["items"]}, {"has_more", page["has_more"]}, {"server_time", page["server_time"]}};
    if (page.contains("last_at")) {
      answer["last_at"] = page["last_at"];
      answer["last_id"] = page["last_id"];
    }
    return Answer{200, answer};
  });

  // --- staff -----------------------------------------------------------------------------------------------

  const auto staffMember = [&s](const Call& call, std::int64_t id) {
    // Confirms that the user belongs to the caller's shop and answers 404 otherwise. An id from
    // the path has to pass through here first, because userBody() and the updates after it go by
    // the id alone.
    const auto rows = s.db.query("SELECT id FROM users WHERE id = ? AND shop_id = ?", {id, call.caller.shopId});
    if (rows.empty()) throw Refused{404, "Not found."};
    return id;
  };

  route("GET", "/staff", Needs::shop, [&s](Call& call) {
    Json staff = Json::array();
    // The owner has the same shop_id as the staff and so is in the list too.
    for (const auto& row :
         s.db.query(std::string(State::kUserColumns) + "WHERE shop_id = ? ORDER BY id", {call.caller.shopId})) {
      staff.push_back(s.userJson(row));
    }
    return Answer{200, Json{{"staff", staff}}};
  });

  route("POST", "/staff/create-cashier", Needs::shop, [&s](Call& call) {
    requireFlag(call, "can_manage_staff");
    const std::string name = trimmed(text(call.body, "name"));
    const std::string email = lower(trimmed(text(call.body, "email")));
    const std::string pin = trimmed(text(call.body, "pin"));
    if (name.empty()) throw Refused{422, "The name field is required."};
    if (!looksLikeEmail(email)) throw Refused{422, "The email must be a valid email address."};
    // The PIN is handled as text, so "0042" keeps its zeros and counts as four digits.
    if (!isDigits(pin) || pin.size() < 4 || pin.size() > 8) throw Refused{422, "The PIN must be 4 to 8 digits."};
    if (s.emailTaken(email)) throw Refused{422, "The email has already been taken."};
    Json body{{"name", name}, {"role", "cashier"}, {"is_active", true}};
    if (member(call.body, "phone").is_string()) body["phone"] = trimmed(text(call.body, "phone"));
    // Writes each flag, true if it was sent as true and false otherwise, so a new cashier's rights
    // are spelled out in the body.
    for (const char* flag : kUserFlags) body[flag] = member(call.body, flag) == true;
    if (const auto roleId = integerOf(member(call.body, "role_id"))) {
      if (!s.roleObject(call.caller.shopId, *roleId)) throw Refused{422, "The role does not exist."};
      body["role_id"] = *roleId;
    }
    const std::string time = s.now();
    // The address counts as verified from the start, and no code is sent to it.
    s.db.execute(
        "INSERT INTO users (shop_id, email, pin, email_verified, body, created_at, updated_at) "
        "VALUES (?, ?, ?, 1, ?, ?, ?)",
        {call.caller.shopId, email, secrets::hashPin(pin), body.dump(), time, time});
    Json staff = *s.userById(s.db.lastInsertId());
    staff["backend_id"] = staff["id"];
    return Answer{201, Json{{"staff", staff}}};
  });

  route("PATCH", R"(/staff/(\d+)/reset-pin)", Needs::shop, [&s, staffMember](Call& call) {
    requireFlag(call, "can_manage_staff");
    const std::int64_t id = staffMember(call, idIn(call, 1));
    const std::string pin = trimmed(text(call.body, "pin"));
    if (!isDigits(pin) || pin.size() < 4 || pin.size() > 8) throw Refused{422, "The PIN must be 4 to 8 digits."};
    s.db.execute("UPDATE users SET pin = ?, updated_at = ? WHERE id = ?", {secrets::hashPin(pin), s.now(), id});
    return message("PIN reset.");
  });

  route("PATCH", R"(/staff/(\d+)/permissions)", Needs::shop, [&s, staffMember](Call& call) {
    requireFlag(call, "can_manage_staff");
    const std::int64_t id = staffMember(call, idIn(call, 1));
    Json body = s.userBody(id);
    if (text(body, "role") == "owner") throw Refused{422, "The owner's rights cannot be changed."};
    for (const char* flag : kUserFlags) {
      // A flag that is missing or not a boolean keeps its stored value, whereas create-cashier
      // makes it false.
      if (member(call.body, flag).is_boolean()) body[flag] = call.body[flag];
    }
    // Three cases: an id assigns the role if it exists in this shop, a null takes the role away,
    // and leaving the member out changes nothing.
    if (call.body.contains("role_id")) {
      const auto roleId = integerOf(member(call.body, "role_id"));
      if (roleId && !s.roleObject(call.caller.shopId, *roleId)) throw Refused{422, "The role does not exist."};
      body["role_id"] = roleId ? Json(*roleId) : Json();
      if (!roleId) body.erase("role_name");
    }
    s.saveUserBody(id, body);
    return Answer{200, Json{{"staff", *s.userById(id)}}};
  });

  route("DELETE", R"(/staff/(\d+))", Needs::shop, [&s, staffMember](Call& call) {
    requireFlag(call, "can_manage_staff");
    const std::int64_t id = staffMember(call, idIn(call, 1));
    // staffMember() lets the owner through as a user of the shop, so the role has to be tested
    // here.
    if (text(s.userBody(id), "role") == "owner") throw Refused{422, "The owner cannot be removed."};
    s.db.execute("DELETE FROM users WHERE id = ?", {id});
    return message("Staff member removed.");
  });

  // --- roles -----------------------------------------------------------------------------------------------

  const auto roleJson = [&s](const Call& call, Json role) {
    // Gives each role the same form, whatever its stored body lacks: marks that are not true
    // become false, and missing permissions an empty list.
    role["is_system"] = member(role, "is_system") == true;
    role["is_owner"] = member(role, "is_owner") == true;
    if (!member(role, "permissions").is_array()) role["permissions"] = Json::array();
    std::int64_t members = 0;
    // The role's id is inside each user's JSON body and not in a column, so the members are
    // counted by parsing the bodies. A user without a role gives nullopt, which does not equal the
    // id of a role.
    for (const auto& row : s.db.query("SELECT body FROM users WHERE shop_id = ?", {call.caller.shopId})) {
      if (integerOf(member(parsed(textOf(row[0])), "role_id")) == integerOf(role["id"])) ++members;
    }
    role["member_count"] = members;
    if (!member(role, "module_counts").is_object()) role["module_counts"] = Json::object();
    return role;
  };
  // Builds the body from known members and does not copy the request, so is_system or is_owner
  // sent by a client is not stored. A missing permission list is null, over which the loop runs
  // zero times.
  const auto roleBody = [](const Json& given) {
    const std::string name = trimmed(text(given, "name"));
    if (name.empty()) throw Refused{422, "The name field is required."};
    Json permissions = Json::array();
    for (const Json& key : member(given, "permissions")) {
      if (key.is_string()) permissions.push_back(key);
    }
    Json body{{"name", name}, {"permissions", permissions}};
    if (member(given, "description").is_string()) body["description"] = given["description"];
    return body;
  };

  route("GET", "/roles", Needs::shop, [&s, roleJson](Call& call) {
    Json roles = Json::array();
    for (Json& role : s.objects(call.caller.shopId, "role")) roles.push_back(roleJson(call, std::move(role)));
    return Answer{200, Json{{"roles", roles}}};
  });
  route("POST", "/roles", Needs::shop, [&s, roleJson, roleBody](Call& call) {
    requireFlag(call, "can_manage_staff");
    return Answer{201, Json{{"role", roleJson(call, s.createObject(call.caller.shopId, "role", roleBody(call.body)))}}};
  });
  route("PUT", R"(/roles/(\d+))", Needs::shop, [&s, roleJson, roleBody](Call& call) {
    requireFlag(call, "can_manage_staff");
    // The new body stands for the whole role, so a description left out of the request is removed.
    const auto role = s.changeObject(call.caller.shopId, "role", idIn(call, 1), roleBody(call.body), true);
    if (!role) throw Refused{404, "Not found."};
    return Answer{200, Json{{"role", roleJson(call, *role)}}};
  });
  route("POST", R"(/roles/(\d+)/duplicate)", Needs::shop, [&s, roleJson](Call& call) {
    requireFlag(call, "can_manage_staff");
    auto source = s.object(call.caller.shopId, "role", idIn(call, 1));
    if (!source) throw Refused{404, "Not found."};
    // Name, permissions and description are taken over and nothing else, so a copy of a role
    // marked is_system or is_owner does not carry the mark.
    Json copy{{"name", text(*source, "name") + " (copy)"}, {"permissions", member(*source, "permissions")}};
    if (member(*source, "description").is_string()) copy["description"] = (*source)["description"];
    return Answer{201, Json{{"role", roleJson(call, s.createObject(call.caller.shopId, "role", copy))}}};
  });

  // --- customer demands ------------------------------------------------------------------------------------

  route("GET", "/demands", Needs::shop, [&s](Call& call) {
    Json list = Json::array();
    for (Json& demand : s.objects(call.caller.shopId, "demand")) list.push_back(std::move(demand));
    return Answer{200, Json{{"demands", list}}};
  });
  route("POST", "/demands", Needs::shop, [&s](Call& call) {
    // createObject() needs an object, and the title has to hold more than blanks. The rest of the
    // body is stored as it was sent.
    if (!call.body.is_object() || trimmed(text(call.body, "title")).empty()) {
      throw Refused{422, "The title field is required."};
    }
    return Answer{201, Json{{"demand", s.createObject(call.caller.shopId, "demand", call.body)}}};
  });
  route("PATCH", R"(/demands/(\d+))", Needs::shop, [&s](Call& call) {
    // The changes are merged, so members that were not sent keep their values.
    const auto demand = s.changeObject(call.caller.shopId, "demand", idIn(call, 1), call.body, false);
    if (!demand) throw Refused{404, "Not found."};
    return Answer{200, Json{{"demand", *demand}}};
  });
  route("DELETE", R"(/demands/(\d+))", Needs::shop, [&s](Call& call) {
    if (!s.removeObject(call.caller.shopId, "demand", idIn(call, 1))) throw Refused{404, "Not found."};
    return message("Demand deleted.");
  });

  // --- payroll ---------------------------------------------------------------------------------------------

  const auto employeeJson = [&s](const Call& call, Json employee) {
    // The designation's name is looked up on each read. When the designation has been deleted, the
    // employee keeps designation_id but goes out without the nested object.
    if (const auto designation = integerOf(member(employee, "designation_id"))) {
      if (const auto found = s.object(call.caller.shopId, "designation", *designation)) {
        employee["designation"] = Json{{"id", *designation}, {"name", member(*found, "name")}};
      }
    }
    if (!member(employee, "is_active").is_boolean()) employee["is_active"] = true;
    return employee;
  };
  const auto employeeBody = [](const Json& given) {
    if (!given.is_object() || trimmed(text(given, "name")).empty()) {
      throw Refused{422, "The name field is required."};
    }
    Json body = given;
    // employeeJson() adds this member on the way out. Stored from a client that sends it back, it
    // would keep an old name.
    body.erase("designation");
    return body;
  };

  route("GET", "/hrm/employees", Needs::shop, [&s, employeeJson](Call& call) {
    const bool all = call.param("show") == "all";
    Json list = Json::array();
    for (Json& employee : s.objects(call.caller.shopId, "employee")) {
      // An employee whose body has no is_active counts as active, in line with what employeeJson()
      // reports.
      if (!all && member(employee, "is_active") == false) continue;
      list.push_back(employeeJson(call, std::move(employee)));
    }
    return Answer{200, Json{{"employees", list}}};
  });
  route("POST", "/hrm/employees", Needs::shop, [&s, employeeJson, employeeBody](Call& call) {
    requireFlag(call, "can_manage_staff");
    Json body = employeeBody(call.body);
    // Overrides whatever the client sent: a new employee starts as active.
    body["is_active"] = true;
    return Answer{201, Json{{"employee", employeeJson(call, s.createObject(call.caller.shopId, "employee", body))}}};
  });
  route("PUT", R"(/hrm/employees/(\d+))", Needs::shop, [&s, employeeJson, employeeBody](Call& call) {
    requireFlag(call, "can_manage_staff");
    // Merged with the stored body, so an is_active that is not sent stays as it was.
    const auto employee = s.changeObject(call.caller.shopId, "employee", idIn(call, 1), employeeBody(call.body), false);
    if (!employee) throw Refused{404, "Not found."};
    return Answer{200, Json{{"employee", employeeJson(call, *employee)}}};
  });
  route("DELETE", R"(/hrm/employees/(\d+))", Needs::shop, [&s](Call& call) {
    requireFlag(call, "can_manage_staff");
    // Marked as left, so that the salaries paid keep their employee.
    if (!s.changeObject(call.caller.shopId, "employee", idIn(call, 1), Json{{"is_active", false}}, false)) {
      throw Refused{404, "Not found."};
    }
    return message("Employee deactivated.");
  });

  route("GET", "/hrm/designations", Needs::shop, [&s](Call& call) {
    // Read once for all designations. Deactivated employees are among them and count too.
    const auto employees = s.objects(call.caller.shopId, "employee");
    Json list = Json::array();
    for (Json& designation : s.objects(call.caller.shopId, "designation")) {
      designation["employees_count"] = std::count_if(employees.begin(), employees.end(), [&](const Json& e) {
        return integerOf(member(e, "designation_id")) == integerOf(designation["id"]);
      });
      list.push_back(std::move(designation));
    }
    return Answer{200, Json{{"designations", list}}};
  });
  route("POST", "/hrm/designations", Needs::shop, [&s](Call& call) {
    requireFlag(call, "can_manage_staff");
    const std::string name = trimmed(text(call.body, "name"));
    if (name.empty()) throw Refused{422, "The name field is required."};
    Json body{{"name", name}};
    if (member(call.body, "description").is_string()) body["description"] = call.body["description"];
    Json designation = s.createObject(call.caller.shopId, "designation", body);
    designation["employees_count"] = 0;
    return Answer{201, Json{{"designation", designation}}};
  });
  route("DELETE", R"(/hrm/designations/(\d+))", Needs::shop, [&s](Call& call) {
    requireFlag(call, "can_manage_staff");
    if (!s.removeObject(call.caller.shopId, "designation", idIn(call, 1))) throw Refused{404, "Not found."};
    return message("Designation deleted.");
  });

  route("GET", "/hrm/salaries", Needs::shop, [&s](Call& call) {
    // Wrapping the text in a Json lets integerOf() read its digits, "2024" as 2024. A missing
    // parameter gives nullopt, which matches no payment that has a year and month, as those stored
    // by the POST below do.
    const auto year = integerOf(Json(call.param("year")));
    const auto month = integerOf(Json(call.param("month")));
    Json accounts = Json::array();
    for (const Json& account : s.records(call.caller.shopId, "accounts", true)) {
      const Json& deleted = member(account, "is_deleted");
      if (deleted == true || deleted == 1) continue;
      accounts.push_back(
          {{"id", account["id"]}, {"client_id", member(account, "client_id")}, {"name", member(account, "name")}});
    }
    Json history = Json::array(), paid = Json::array();
    std::int64_t total = 0;
    for (Json& payment : s.objects(call.caller.shopId, "salary")) {
      if (integerOf(member(payment, "year")) != year || integerOf(member(payment, "month")) != month) continue;
      total += integerOf(member(payment, "net")).value_or(0);
      if (const auto employee = integerOf(member(payment, "employee_id"))) {
        // An employee is listed once, however many payments the month holds: payments to 7, 7 and
        // 9 give [7, 9]. The total above still counts each payment.
        if (std::find(paid.begin(), paid.end(), Json(*employee)) == paid.end()) paid.push_back(*employee);
      }
      history.push_back(std::move(payment));
    }
    return Answer{
        200, Json{{"accounts", accounts}, {"history", history}, {"paid_employee_ids", paid}, {"month_total", total}}};
  });
  route("POST", "/hrm/salaries", Needs::shop, [&s](Call& call) {
    requireFlag(call, "can_manage_staff");
    const auto employeeId = integerOf(member(call.body, "employee_id"));
    const auto month = integerOf(member(call.body, "month"));
    const auto year = integerOf(member(call.body, "year"));
    const auto gross = integerOf(member(call.body, "gross"));
    const std::int64_t deductions = integerOf(member(call.body, "deductions")).value_or(0);
    // These values may arrive as numbers or as digits. Deductions are optional and count as 0.
    if (!employeeId || !month || *month < 1 || *month > 12 || !year || !gross) {
      throw Refused{422, "The employee, month, year and gross amount are required."};
    }
    const auto employee = s.object(call.caller.shopId, "employee", *employeeId);
    if (!employee) throw Refused{422, "The employee does not exist."};
    Json body = call.body;
    // The converted numbers replace what was sent, so the stored payment holds integers even if
    // the client sent "5" for the month.
    body["employee_id"] = *employeeId;
    body["month"] = *month;
    body["year"] = *year;
    body["gross"] = *gross;
    body["deductions"] = deductions;
    // Worked out when no usable net was sent: a gross of 50,000 less 2,000 gives 48,000. A net
    // from the client is kept as it is.
    if (!integerOf(member(body, "net"))) body["net"] = *gross - deductions;
    if (text(body, "paid_on").empty()) body["paid_on"] = s.now();
    // The name is copied into the payment, unlike a designation's, so the history keeps the name
    // of the time of payment.
    body["employee"] = Json{{"id", *employeeId}, {"name", member(*employee, "name")}};
    return Answer{201, Json{{"payment", s.createObject(call.caller.shopId, "salary", body)}}};
  });

  // --- configuration and catalogues ------------------------------------------------------------------------

  route("GET", "/app-config", Needs::nobody, [](Call&) {
    return Answer{200, Json{{"ads_enabled", false},
                            {"ads_banner_enabled", false},
                            {"ads_interstitial_enabled", false},
                            {"ads_native_enabled", false},
                            {"ads_app_open_enabled", false},
                            {"show_drive_backup", true},
                            {"whatsapp_number", "+923000000000"},
                            {"latest_app_version", ""},
                            {"min_app_version", ""},
                            {"force_update_message", ""}}};
  });
  route("GET", "/brands", Needs::nobody, [](Call&) {
    return Answer{200, Json{{"brands",
                             {"Samsung", "Apple", "OPPO", "Vivo", "Google", "OnePlus", "Tecno", "Infinix", "Realme",
                              "Xiaomi", "Huawei", "Nokia", "Itel", "Other"}}}};
  });
  route("GET", "/expense-categories", Needs::nobody, [](Call&) {
    return Answer{
        200, Json{{"categories",
                   {"Rent", "Salary", "Electricity", "Internet", "Transport", "Repair", "Supplies", "Other",
                    "Tea & refreshments", "Shop maintenance", "Advertising", "Taxes & fees", "Insurance", "Staff meals",
                    "Packaging", "Phone & SIM", "Bank charges", "Cleaning", "Generator fuel"}}}};
  });

  // --- the update feed and its installer -------------------------------------------------------------------

  route("GET", "/desktop-update", Needs::nobody, [&s](Call& call) {
    // The wrapper holds dataMutex already; this second lock is for `release`, which offerRelease()
    // can replace from another thread.
    std::lock_guard lock(s.controlMutex);
    // The release is offered if it is later than the caller's version: 1.2.9 is offered 1.2.10,
    // while an equal or later version is not. A missing version counts as 0.
    if (!s.release || compareVersions(call.param("version"), s.release->version) >= 0) {
      return Answer{200, Json{{"update_available", false}, {"latest", nullptr}, {"force", false}}};
    }
    const Release& release = *s.release;
    // Uses the port really bound, as options.port may be 0. The address leads to the download
    // route, outside the API's prefix.
    const std::string address =
        "http://" + s.options.host + ":" + std::to_string(s.port) + "/downloads/" + release.fileName;
    // A digest given with the release is sent as it is, which lets a test offer one that does not
    // match the bytes; without one it is computed from them.
    return Answer{200, Json{{"update_available", true},
                            {"latest",
                             {{"version", release.version},
                              {"url", address},
                              {"sha256", release.sha256.empty() ? secrets::sha256Hex(release.bytes) : release.sha256},
                              {"size", release.bytes.size()},
                              {"notes", release.notes}}},
                            {"force", release.force}}};
  });
  // Registered on the library itself and not through route(), so it needs no token. Faults that
  // act before the routing apply to it, but late and dropped answers do not, as those are handled
  // in the wrapper. The current release's file name is the one name it serves.
  s.http.Get(R"(/downloads/([^/]+))", [&s](const httplib::Request& request, httplib::Response& response) {
    std::lock_guard lock(s.controlMutex);
    if (!s.release || request.matches[1].str() != s.release->fileName) {
      response.status = 404;
      return;
    }
    response.set_content(s.release->bytes, "application/octet-stream");
  });

  // Fills in a JSON message for errors that the library raises itself, such as an unknown path. An
  // error answer from a route already has its body and is left as it is.
  s.http.set_error_handler([](const httplib::Request&, httplib::Response& response) {
    if (response.body.empty()) {
      response.set_content(message(response.status == 404 ? "Not found." : "Error.").body.dump(), "application/json");
    }
  });
}

// The serving thread uses state_, so it has to be joined before that is destroyed. Destroying a
// thread that is still joinable would also end the program.
DevServer::~DevServer() {
  stop();
}

void DevServer::start() {
  State& s = *state_;
  {
    std::lock_guard lock(s.controlMutex);
    // Reset here so that delays work again on a server started after a stop; otherwise their waits
    // would end at once.
    s.stopping = false;
  }
  // Port 0 asks the system for a free one. For a given port the library reports success or
  // failure, and -1 marks the failure for the check below.
  s.port = s.options.port == 0 ? s.http.bind_to_any_port(s.options.host)
                               : (s.http.bind_to_port(s.options.host, s.options.port) ? s.options.port : -1);
  if (s.port <= 0)
    throw std::runtime_error("The development server cannot listen on " + s.options.host + ":" +
                             std::to_string(s.options.port) + ".");
  s.served = false;
  // The port is bound before the thread starts, so a failure is thrown to the caller of start(),
  // and port() and baseUrl() are right once it returns.
  s.serving = std::thread([&s] {
    s.http.listen_after_bind();
    s.served = true;
  });
}

// Starts the server if that has not been done, then blocks until the serving loop ends.
void DevServer::run() {
  if (!state_->serving.joinable()) start();
  state_->serving.join();
}

void DevServer::stop() {
  State& s = *state_;
  {
    std::lock_guard lock(s.controlMutex);
    // Set under the lock, so that a delayed request cannot test the flag, miss the notification
    // and then sleep out its whole delay.
    s.stopping = true;
  }
  s.wake.notify_all();
  // Nothing to join if the server was not started or has been stopped before, so the destructor
  // can follow an explicit stop().
  if (!s.serving.joinable()) return;
  // A stop that comes before the loop has begun is lost on the library, and the loop would then serve for good:
  // ask again until it has ended.
  s.http.stop();
  while (!s.served) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    s.http.stop();
  }
  s.serving.join();
}

int DevServer::port() const {
  return state_->port;
}

// Meaningful after start(), once the port is known. It has no slash at the end, as the route
// patterns begin with one.
std::string DevServer::baseUrl() const {
  return "http://" + state_->options.host + ":" + std::to_string(state_->port) + std::string(kApi);
}

// The order of adding counts: the first matching `answer` fault wins, and delays placed before it
// are waited out first.
void DevServer::addFault(Fault fault) {
  std::lock_guard lock(state_->controlMutex);
  state_->faults.push_back(std::move(fault));
}

void DevServer::clearFaults() {
  std::lock_guard lock(state_->controlMutex);
  state_->faults.clear();
}

// Replaces any earlier release. The update feed and the download route both use the new one from
// the next request on.
void DevServer::offerRelease(Release release) {
  std::lock_guard lock(state_->controlMutex);
  state_->release = std::move(release);
}

// Counts the requests whose path contains `pathPart`, including those answered by a fault or
// matching no route. clearFaults() does not reset the count, so a test compares two readings to
// count the requests in between.
int DevServer::requestCount(const std::string& pathPart) const {
  std::lock_guard lock(state_->controlMutex);
  return static_cast<int>(
      std::count_if(state_->servedPaths.begin(), state_->servedPaths.end(),
                    [&](const std::string& path) { return path.find(pathPart) != std::string::npos; }));
}

}  // namespace kelvaro::dev
