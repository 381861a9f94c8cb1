/*
 * Signs owners and cashiers in, registers owners, and looks after the records that let an owner
 * sign in without a connection. A sign-in asks the server first; an accepted answer is checked
 * whole, written to the boxes and then made the current session. After an owner's online sign-in,
 * a salted digest of the password is kept with the session's values in the sync queue box, under a
 * key made from the email. The kind of failure decides which local fallback is tried. The sign-in
 * coroutines hold the notifier's shared State themselves, so they can finish after the notifier is
 * gone.
 */
#include "modules/auth/auth_notifier.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <array>
#include <stdexcept>
#include <utility>

#include "core/access/access.h"
#include "core/services/api_service.h"
#include "core/services/auth_service.h"
#include "core/services/dovra_service.h"
#include "core/services/owner_approval.h"
#include "core/settings/settings_keys.h"
#include "core/sync/offline_outbox.h"
#include "core/sync/sync_service.h"
#include "core/util/off_thread.h"
#include "core/util/platform_helper.h"
#include "data/models/shop_model.h"
#include "data/models/user_model.h"

namespace kelvaro {
namespace {

const QString loginFailed = u"Login Failed"_s;
const QString registrationFailed = u"Registration Failed"_s;
const QString somethingWrong = u"Something went wrong. Please try again."_s;
// Marks a token made on this device for a cashier's PIN sign-in. rememberOwner tests for it, so
// such a token does not end up in an offline owner record.
const QString localTokenPrefix = u"local_"_s;

AuthFailed unexpectedFailure() {
  return {.title = u"Error"_s, .message = somethingWrong};
}

/// Cleared again however the call ends, also when the notifier is gone by then.
class BusyFlag {
public:
  explicit BusyFlag(Observable<bool>& busy) : busy_(busy) { busy_.set(true); }
  ~BusyFlag() { busy_.set(false); }
  // A copy would clear the flag when it is destroyed, while the call that set it may still be
  // running.
  BusyFlag(const BusyFlag&) = delete;
  BusyFlag& operator=(const BusyFlag&) = delete;

private:
  // Refers into the notifier's State, so a coroutine has to declare its State pointer before this
  // object: locals are destroyed in reverse order.
  Observable<bool>& busy_;
};

// The server gave no usable answer, so its word on the credentials is unknown. In signIn this
// opens the way to the records kept on the device.
bool isConnectionFailure(const ApiError& error) {
  return error.kind() == ApiErrorKind::connectionError || error.kind() == ApiErrorKind::connectionTimeout ||
         error.kind() == ApiErrorKind::receiveTimeout;
}

// Only 401 and 422 are taken as a verdict on the credentials. A 500, for one, is an answer too,
// but it says nothing about the password, so signIn then tries neither the cashier endpoint nor a
// local record.
bool isRefusal(const ApiError& error) {
  return error.kind() == ApiErrorKind::badResponse && (error.status() == 401 || error.status() == 422);
}

// Empty when there was no response or its message is not text, so that each caller puts its own
// words in place.
OptionalText bodyMessage(const ApiError& error) {
  if (!error.response()) return std::nullopt;
  const Json& message = json::member(error.response()->body, "message");
  if (!message.is_string()) return std::nullopt;
  return QString::fromStdString(message.get<std::string>());
}

// The order of the cases matters: a refusal is also a bad response and has to be tested first, or
// a 401 would read as a server error. A 503 gives "Server error (503)" under the title passed in,
// while a connection failure has a title of its own.
AuthFailed describe(const ApiError& error, const QString& title) {
  if (isConnectionFailure(error)) {
    return {.title = u"No Connection"_s,
            .message = u"Cannot reach the server. Check your internet connection and try again."_s};
  }
  if (isRefusal(error)) return {.title = title, .message = bodyMessage(error).value_or(u"Invalid credentials."_s)};
  if (error.kind() == ApiErrorKind::badResponse) {
    return {.title = title, .message = u"Server error (%1). Please try again."_s.arg(error.status())};
  }
  // A failure without an answer that is none of the connection kinds (a refused certificate, say).
  return {.title = title, .message = u"Could not complete the request. Please try again."_s};
}

// Device fields are added after the members, so one of the same name would replace a member. The
// calls that open no session pass false and leave them out.
Json bodyOf(std::initializer_list<std::pair<const char*, QString>> members, bool withDevice = true) {
  Json body = Json::object();
  for (const auto& [key, value] : members) body[key] = value.toStdString();
  if (withDevice) {
    for (const auto& [key, value] : PlatformHelper::deviceFields().items()) body[key] = value;
  }
  return body;
}

// A missing value and one of another type both give an empty text, so a caller has a single case
// to test.
QString textOf(const std::optional<Value>& value) {
  const auto* text = value ? value->getIf<QString>() : nullptr;
  return text ? *text : QString();
}

// The keys are values themselves and need not be text, hence the walk; others are passed over and
// the first match wins. The pointer leads into the map and holds only as long as the map lives
// unchanged.
const Value* entryOf(const ValueMap& map, QStringView key) {
  for (const auto& [entryKey, value] : map) {
    if (const auto* text = entryKey.getIf<QString>(); text && *text == key) return &value;
  }
  return nullptr;
}

// The fallback stands in for a missing entry and for one that is not text. A stored empty text is
// returned as it is.
QString textEntry(const ValueMap& map, QStringView key, const QString& fallback = {}) {
  const Value* value = entryOf(map, key);
  const auto* text = value ? value->getIf<QString>() : nullptr;
  return text ? *text : fallback;
}

/// Compares every byte, so that the time taken tells nothing about where two digests part.
bool sameText(const QString& a, const QString& b) {
  const QByteArray left = a.toUtf8();
  const QByteArray right = b.toUtf8();
  if (left.size() != right.size()) return false;
  char difference = 0;
  // XOR gives 0 only for equal bytes, and OR keeps any bit once it is set. Bytes 0x61 and 0x63
  // leave 0x02, which no later byte can clear.
  for (qsizetype i = 0; i < left.size(); ++i) difference = char(difference | (left[i] ^ right[i]));
  return difference == 0;
}

QString newSalt() {
  // Four words of 32 bits are 16 random bytes, which become 24 Base64 characters with the padding.
  std::array<quint32, 4> words{};
  QRandomGenerator::system()->fillRange(words.data(), qsizetype(words.size()));
  return QString::fromLatin1(
      QByteArray(reinterpret_cast<const char*>(words.data()), sizeof(words)).toBase64(QByteArray::Base64UrlEncoding));
}

// The salt goes in as its text, not decoded back to bytes. The offline record does not hold the
// number of rounds, so a digest can be matched only with the same number it was made with.
QString passwordDigest(const QString& salt, const QString& password, int rounds) {
  return QString::fromLatin1(
      QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt.toUtf8(), rounds, 32)
          .toBase64(QByteArray::Base64UrlEncoding));
}

/// The form of machines that signed in before the iterated digest: 64 lower-case hexadecimal digits.
bool isEarlierForm(const QString& hash) {
  // The length keeps the two forms apart: the 32 bytes of the iterated digest make 44 Base64
  // characters, never 64.
  return hash.size() == 64 &&
         std::ranges::all_of(hash, [](QChar c) { return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f'); });
}

// The arguments are taken by value because the coroutine may be suspended while the digest is
// computed, when a caller's references could be gone.
QCoro::Task<bool> passwordMatches(QString salt, QString hash, QString password, int rounds) {
  if (isEarlierForm(hash)) {
    // A single SHA-256 over salt, colon and password, so the rounds play no part and the thread is
    // not left.
    const QByteArray digest =
        QCryptographicHash::hash((salt + u':' + password).toUtf8(), QCryptographicHash::Sha256).toHex();
    co_return sameText(QString::fromLatin1(digest), hash);
  }
  // The iterated digest is slow by design, so it is worked out away from the calling thread, on
  // copies of the texts.
  const QString computed =
      co_await offUiThread([salt, password, rounds] { return passwordDigest(salt, password, rounds); });
  co_return sameText(computed, hash);
}

/// A sign-in answer, read whole before anything is written, so that a malformed one changes nothing.
struct SignInAnswer {
  QString token;
  UserModel user;
  // Unset when the answer has no permissions, which differs from an empty list; Access::remember
  // is handed that difference.
  std::optional<QStringList> permissions;
  std::optional<ShopModel> shop;
};

// Whose kind of answer is read, which settles the role when the answer names none. A registration
// is read as an owner's.
enum class Caller { owner, cashier };

/// Throws for an answer of the wrong shape.
SignInAnswer readAnswer(const Json& body, Caller caller) {
  const Json& token = json::member(body, "token");
  const Json& user = json::member(body, "user");
  const Json& shop = json::member(body, "shop");
  if (!token.is_string() || !user.is_object()) throw JsonTypeError("The sign-in answer has no token or user.");
  if (json::textOrEmpty(user, "id").isEmpty()) throw JsonTypeError("The sign-in answer's user has no id.");
  // An answer without a shop is valid and leads to a session without one. A shop that is present
  // must be an object with an id, since that id becomes its key in the box.
  if (!shop.is_null() && (!shop.is_object() || json::textOrEmpty(shop, "id").isEmpty())) {
    throw JsonTypeError("The sign-in answer's shop is no shop.");
  }

  SignInAnswer answer{.token = QString::fromStdString(token.get<std::string>()), .user = UserModel::fromJson(user)};
  const Json& permissions = json::member(user, "permissions");
  if (!permissions.is_null()) {
    if (!permissions.is_array()) throw JsonTypeError("The sign-in answer's permissions are no list.");
    answer.permissions = json::textList(user, "permissions");
  }

  // An owner's answer names the owner; a cashier's answer without a role must not make the cashier one.
  const QString fallbackRole = caller == Caller::owner ? user_role::owner : user_role::cashier;
  const OptionalText userRole = json::strictText(user, "role");
  QString role;
  if (shop.is_object()) {
    answer.shop = ShopModel::fromJson(shop);
    const OptionalText shopRole = json::strictText(shop, "role");
    // The shop's own role comes first. Without it, a cashier takes the role named on the user,
    // while an owner becomes owner whatever the user entry says.
    role = shopRole ? *shopRole : (caller == Caller::cashier && userRole ? *userRole : fallbackRole);
  } else {
    // With no shop in the answer, the role on the user counts for both kinds of caller.
    role = userRole.value_or(fallbackRole);
  }
  // Taken from the shop in the answer and not from the user entry, so that the stored user and the
  // session name the same shop, or both none.
  answer.user.shopId = answer.shop ? answer.shop->id : QString();
  answer.user.role = role;
  // The answer's own activity flag is not read: whoever has just signed in is active.
  answer.user.isActive = true;
  return answer;
}

/// Makes `user` the current user, then saves the session; when that fails, the current user is as it was.
void openSession(AuthService& session, std::shared_ptr<const UserModel> user, const SessionCredentials& credentials) {
  // Held here so that the former user is still there to be put back after the switch.
  std::shared_ptr<const UserModel> previous = session.currentUser().value();
  session.updateCurrentUser(std::move(user));
  try {
    session.saveSession(credentials);
  } catch (...) {
    session.updateCurrentUser(std::move(previous));
    // Passed on after the user is restored, so that the sign-in is reported as failed rather than
    // as done.
    throw;
  }
}

/// Stores the shop and the user, then saves the session. Throws with the session unchanged when the answer is
/// malformed or the store cannot be written.
AuthSignedIn completeSignIn(const Json& body, Caller caller) {
  // Has to come before the first write, since a malformed answer throws here.
  const SignInAnswer answer = readAnswer(body, caller);
  auto& dovra = Services::find<DovraService>();
  auto& session = Services::find<AuthService>();

  // Shop, user and permissions go in as one commit, and before the session, which names the user
  // and shop by their ids.
  dovra.dovra().commit([&] {
    if (answer.shop) dovra.box(boxes::shops).put(answer.shop->id, *answer.shop);
    dovra.box(boxes::users).put(answer.user.id, answer.user);
    Access::remember(answer.user.id, answer.permissions);
  });
  // The user is read back from the box, so the session gets the record as stored rather than a
  // separate copy of the answer.
  openSession(
      session, dovra.box(boxes::users).get(answer.user.id),
      {.token = answer.token, .userId = answer.user.id, .shopId = answer.user.shopId, .role = answer.user.role});

  if (answer.shop) {
    // The sync service is optional: without one, the sign-in is still complete.
    if (auto* sync = Services::maybeFind<SyncService>()) sync->triggerSync();
  }
  return {.hasShop = answer.shop.has_value()};
}

/// Keeps what an offline sign-in of this owner needs: a fresh salt, the password's digest and the session just
/// saved. Best effort: the online sign-in stands without it.
QCoro::Task<> rememberOwner(QString email, QString password, int rounds) {
  try {
    auto* session = Services::maybeFind<AuthService>();
    const std::optional<QString> token = session ? session->getToken() : std::nullopt;
    // Without a token there is no session to keep. A locally made token is left out because a
    // later offline sign-in would hand it on as the server's.
    if (!token || token->startsWith(localTokenPrefix)) co_return;
    const QString userId = session->userId().value();

    const QString salt = newSalt();
    const QString hash =
        co_await offUiThread([salt, password, rounds] { return passwordDigest(salt, password, rounds); });

    // The session may have ended or changed hands while the digest was computed.
    session = Services::maybeFind<AuthService>();
    auto* dovra = Services::maybeFind<DovraService>();
    // If the user signs out and another signs in while the digest is computed, token or user id
    // differ and nothing is written. Otherwise the new password would be stored beside somebody
    // else's session.
    if (!session || !dovra || session->getToken() != token || session->userId().value() != userId) co_return;
    // The key depends on the email alone, so each online sign-in replaces the record before it,
    // one of the earlier digest form included.
    dovra->box(boxes::syncQueue)
        .put(AuthNotifier::ownerKey(email), ValueMap{
                                                {u"salt"_s, salt},
                                                {u"hash"_s, hash},
                                                {u"token"_s, *token},
                                                {u"userId"_s, userId},
                                                {u"shopId"_s, session->shopId().value()},
                                                {u"role"_s, session->role().value()},
                                            });
  } catch (const std::exception&) {
    // Without the record the owner needs a connection to sign in next time; nothing else is lost.
  }
}

/// The "users" record of `userId` as the session's current user, then the session itself.
AuthSignedIn openLocalSession(const SessionCredentials& credentials) {
  auto& dovra = Services::find<DovraService>();
  openSession(Services::find<AuthService>(), dovra.box(boxes::users).get(credentials.userId), credentials);
  return {.hasShop = !credentials.shopId.isEmpty()};
}

// Gives nothing both for an unknown email and for a wrong password, so that signIn can go on to
// the cashier's PIN in either case.
QCoro::Task<std::optional<AuthSignedIn>> tryLocalOwnerLogin(QString email, QString password, int rounds) {
  const std::optional<Value> stored =
      Services::find<DovraService>().box(boxes::syncQueue).get(AuthNotifier::ownerKey(email));
  const auto* record = stored ? stored->getIf<ValueMap>() : nullptr;
  if (!record) co_return std::nullopt;
  // Copied out whole, so that the values used after the wait do not hang on a pointer into the
  // stored value.
  const ValueMap owner = *record;

  if (!co_await passwordMatches(textEntry(owner, u"salt"), textEntry(owner, u"hash"), password, rounds)) {
    co_return std::nullopt;
  }
  // The session reopens with the token kept at the last online sign-in, not with a local one. A
  // record without a role counts as an owner's.
  co_return openLocalSession({.token = textEntry(owner, u"token"),
                              .userId = textEntry(owner, u"userId"),
                              .shopId = textEntry(owner, u"shopId"),
                              .role = textEntry(owner, u"role", user_role::owner)});
}

/// Whether a positive whole number: the id of a user the server knows.
bool isServerId(const QString& id) {
  bool ok = false;
  const qint64 number = id.toLongLong(&ok);
  // "42" passes, while "0", "-3", "007" and "+5" do not. A number too large for 64 bits fails the
  // conversion and counts as an id made elsewhere.
  return ok && number > 0 && !id.startsWith(u'+') && !id.startsWith(u'0');
}

enum class LocalPin {
  /// The server could not be asked: the device PIN counts.
  anyCashier,
  /// The server refused the PIN: it counts only where the server cannot know the cashier's PIN yet.
  unknownToServer,
};

// Looks for an active cashier with this email in any case, then checks the PIN kept on the device.
// The first match in the box's order is taken, and the PIN is tried against that one alone.
std::optional<AuthSignedIn> tryLocalCashierLogin(const QString& email, const QString& pin, LocalPin rule) {
  auto& dovra = Services::find<DovraService>();
  const QString wanted = email.toLower();
  std::shared_ptr<const UserModel> cashier;
  for (const auto& user : dovra.box(boxes::users).records()) {
    if (user->email.toLower() == wanted && user->role == user_role::cashier && user->isActive) {
      cashier = user;
      break;
    }
  }
  if (!cashier) return std::nullopt;

  // For a cashier the server knows, its refusal stands, unless a PIN reset is still queued here.
  // Cashier 42 with "/staff/42/reset-pin" waiting goes on to the device PIN, because the server
  // has not yet had the new one.
  if (rule == LocalPin::unknownToServer && isServerId(cashier->id) &&
      !OfflineOutbox::isQueued(cashier->shopId, u"/staff/"_s + cashier->id + u"/reset-pin"_s)) {
    return std::nullopt;
  }

  const QString stored = textOf(dovra.box(boxes::settings).get(setting::staffPin(cashier->id).name));
  // The test for empty has to come first: pinMatches finds an empty text to be all digits and
  // equal to an empty PIN, so a cashier without a stored PIN would get in with nothing typed.
  if (stored.isEmpty() || !AuthNotifier::pinMatches(stored, pin)) return std::nullopt;
  return openLocalSession({.token = localTokenPrefix + cashier->id,
                           .userId = cashier->id,
                           .shopId = cashier->shopId,
                           .role = cashier->role});
}

/// The whole owner sign-in; throws only for what no fallback covers.
QCoro::Task<AuthResult> signIn(QString email, QString password, int rounds) {
  // The endpoints are asked in turn, the owner's first. What follows depends on whether the server
  // accepted, refused or was not reached.
  const ApiResult owner =
      co_await Services::find<ApiService>().post(u"/auth/login"_s, bodyOf({{"email", email}, {"password", password}}));
  if (owner) {
    const AuthSignedIn signedIn = completeSignIn(owner->body, Caller::owner);
    // Waited for, so the busy flag stays set while the digest is computed. It catches its own
    // exceptions, which keeps a failure there from undoing the sign-in.
    co_await rememberOwner(email, password, rounds);
    co_return signedIn;
  }
  // Refers into the owner result, which stays in the coroutine's frame, so it is still valid after
  // the waits below.
  const ApiError& error = owner.error();

  if (isRefusal(error)) {
    // A cashier may have typed the PIN into the password field.
    const ApiResult cashier = co_await Services::find<ApiService>().post(u"/auth/cashier-login"_s,
                                                                         bodyOf({{"email", email}, {"pin", password}}));
    if (cashier) co_return completeSignIn(cashier->body, Caller::cashier);
    // Any failure but a refusal counts as the server not having judged the PIN, a server error as
    // much as a lost connection.
    const LocalPin rule = isRefusal(cashier.error()) ? LocalPin::unknownToServer : LocalPin::anyCashier;
    if (auto local = tryLocalCashierLogin(email, password, rule)) co_return *local;
    // Reports the refusal of the first request, not the outcome of the cashier attempt.
    co_return describe(error, loginFailed);
  }

  if (isConnectionFailure(error)) {
    // The owner's record goes first; a wrong password there still leaves the cashier's PIN to be
    // tried.
    if (auto local = co_await tryLocalOwnerLogin(email, password, rounds)) co_return *local;
    if (auto local = tryLocalCashierLogin(email, password, LocalPin::anyCashier)) co_return *local;
  }
  co_return describe(error, loginFailed);
}

// Name and email are trimmed, but both passwords are sent as typed, since a space may be part of
// one.
QCoro::Task<AuthResult> registerAccount(QString name, QString email, QString password, QString confirmation) {
  const ApiResult answer = co_await Services::find<ApiService>().post(
      u"/auth/register"_s, bodyOf({{"name", name.trimmed()},
                                   {"email", email.trimmed()},
                                   {"password", password},
                                   {"password_confirmation", confirmation}}));
  if (!answer) co_return describe(answer.error(), registrationFailed);
  co_return completeSignIn(answer->body, Caller::owner);
}

}  // namespace

AuthNotifier::AuthNotifier() : AuthNotifier(ownerHashRounds) {}

AuthNotifier::AuthNotifier(int rounds) : state_(std::make_shared<State>()) {
  state_->rounds = rounds;
}

AuthNotifier::~AuthNotifier() = default;

QCoro::Task<AuthResult> AuthNotifier::loginWithEmail(QString email, QString password) {
  // Holds the State for the length of the call, so the flag can still be cleared if the notifier
  // is destroyed during a wait.
  const std::shared_ptr<State> state = state_;
  // A second call gives up at once instead of queueing. Nothing is awaited between this test and
  // setting the flag, so two calls on one thread cannot both get past it.
  if (state->busy.value()) co_return AuthCancelled{};
  const BusyFlag busy(state->busy);
  try {
    // The email is trimmed here once for the endpoints and the local lookups; the password stays
    // as typed.
    co_return co_await signIn(email.trimmed(), password, state->rounds);
  } catch (const std::exception&) {
    co_return unexpectedFailure();
  }
}

QCoro::Task<AuthResult> AuthNotifier::registerOwner(QString name, QString email, QString password,
                                                    QString confirmation) {
  const std::shared_ptr<State> state = state_;
  if (state->busy.value()) co_return AuthCancelled{};
  const BusyFlag busy(state->busy);
  try {
    co_return co_await registerAccount(name, email, password, confirmation);
  } catch (const std::exception&) {
    co_return unexpectedFailure();
  }
}

QCoro::Task<std::optional<AuthFailed>> AuthNotifier::forgotPassword(QString email) {
  const QString address = email.trimmed();
  // Tested before the flag is set and before any request, so a mistyped address costs neither.
  if (address.isEmpty() || !email.contains(u'@')) {
    co_return AuthFailed{.title = u"Error"_s, .message = u"Enter a valid email address"_s};
  }
  const std::shared_ptr<State> state = state_;
  const BusyFlag busy(state->busy);
  try {
    const ApiResult answer =
        co_await Services::find<ApiService>().post(u"/auth/forgot-password"_s, bodyOf({{"email", address}}, false));
    // Here an empty result means success: the caller gets a value only when there is something to
    // show.
    if (answer) co_return std::nullopt;
    const ApiError& error = answer.error();
    // A receive timeout is not in this list and ends in the general message below, unlike in
    // describe.
    if (error.kind() == ApiErrorKind::connectionError || error.kind() == ApiErrorKind::connectionTimeout) {
      co_return AuthFailed{.title = u"No Connection"_s,
                           .message = u"Cannot reach the server. Try again when online."_s};
    }
    co_return AuthFailed{.title = u"Error"_s, .message = bodyMessage(error).value_or(u"Could not send reset email."_s)};
  } catch (const std::exception&) {
    co_return unexpectedFailure();
  }
}

// Every failure, an exception included, becomes false, so the caller learns whether the request
// succeeded but not why it did not.
QCoro::Task<bool> AuthNotifier::resendVerification(QString email) {
  try {
    const ApiResult answer = co_await Services::find<ApiService>().post(u"/auth/resend-verification"_s,
                                                                        bodyOf({{"email", email.trimmed()}}, false));
    co_return answer.has_value();
  } catch (const std::exception&) {
    co_return false;
  }
}

namespace {

/// The "sync_queue" keys of the offline owner records of `userId`.
std::vector<QString> ownerKeysOf(const Box<Value>& queue, const QString& userId) {
  // The key of an empty email is the bare prefix, which keeps this search in step with how the
  // keys are built.
  const QString prefix = AuthNotifier::ownerKey(QString());
  std::vector<QString> found;
  for (const BoxKey& key : queue.keys()) {
    // The box holds other entries as well, so a key must be text with the prefix, and the value a
    // map naming the user, before it counts.
    if (!key.isText() || !key.text().startsWith(prefix)) continue;
    const std::optional<Value> stored = queue.get(key);
    const auto* record = stored ? stored->getIf<ValueMap>() : nullptr;
    if (record && textEntry(*record, u"userId") == userId) found.push_back(key.text());
  }
  return found;
}

}  // namespace

// With a current password, only the records it opens are renewed; without one, all records of the
// user are. A user has several after signing in under different emails.
QCoro::Task<> AuthNotifier::renewOwnerPassword(QString userId, std::optional<QString> current, QString password,
                                               int rounds) {
  try {
    auto* dovra = Services::maybeFind<DovraService>();
    if (!dovra || userId.isEmpty()) co_return;
    for (const QString& key : ownerKeysOf(dovra->box(boxes::syncQueue), userId)) {
      const std::optional<Value> stored = dovra->box(boxes::syncQueue).get(key);
      const auto* found = stored ? stored->getIf<ValueMap>() : nullptr;
      if (!found) continue;
      // The copy serves two ends: it outlasts the waits, and it is what the record is compared
      // with afterwards.
      const ValueMap before = *found;
      if (current &&
          !co_await passwordMatches(textEntry(before, u"salt"), textEntry(before, u"hash"), *current, rounds)) {
        // Goes on to the next record instead of stopping, since another one may still match.
        continue;
      }
      const QString salt = newSalt();
      const QString hash =
          co_await offUiThread([salt, password, rounds] { return passwordDigest(salt, password, rounds); });
      // The record may have been replaced or removed while the digest was worked out.
      dovra = Services::maybeFind<DovraService>();
      if (!dovra) co_return;
      const std::optional<Value> now = dovra->box(boxes::syncQueue).get(key);
      const auto* still = now ? now->getIf<ValueMap>() : nullptr;
      // Any difference in the record, a new token for one, means somebody else wrote it meanwhile,
      // and that newer version is left alone. No wait lies between this reading and the write
      // below.
      if (!still || *still != before) continue;
      // Built entry by entry so that token, ids, role and unknown entries keep their values and
      // order; only salt and hash change, and they have to change together.
      ValueMap renewed;
      for (const auto& [name, value] : before) {
        const QString* field = name.getIf<QString>();
        if (field && *field == u"salt") {
          renewed.emplace_back(name, salt);
        } else if (field && *field == u"hash") {
          renewed.emplace_back(name, hash);
        } else {
          renewed.emplace_back(name, value);
        }
      }
      dovra->box(boxes::syncQueue).put(key, renewed);
    }
  } catch (const std::exception&) {
    // The server has the new password either way; offline, the old record then still opens the session.
  }
}

void AuthNotifier::forgetOwner(const QString& userId) {
  auto* dovra = Services::maybeFind<DovraService>();
  if (!dovra || userId.isEmpty()) return;
  Box<Value>& queue = dovra->box(boxes::syncQueue);
  // The keys are collected before the first removal, so the box is not changed while it is being
  // walked.
  const std::vector<QString> keys = ownerKeysOf(queue, userId);
  dovra->dovra().commit([&] {
    for (const QString& key : keys) queue.remove(key);
  });
}

QString AuthNotifier::ownerKey(const QString& email) {
  // Trimmed and lower-cased, so that stray spaces or capitals in a typed email lead to the same
  // record.
  return u"owner_login_"_s + email.trimmed().toLower();
}

// Takes two stored forms: salt, colon and digest, or the bare digits of a PIN. A stored "1234" is
// compared directly, while "12ab", having no colon and not being all digits, matches nothing.
bool AuthNotifier::pinMatches(const QString& stored, const QString& typed) {
  const qsizetype colon = stored.indexOf(u':');
  if (colon < 0) {
    const bool digitsOnly = std::ranges::all_of(stored, [](QChar c) { return c >= u'0' && c <= u'9'; });
    return digitsOnly && sameText(stored, typed);
  }
  const QString salt = stored.left(colon);
  // Only the first colon divides: "s1:abc" gives the salt "s1" and the digest "abc". A salt must
  // therefore not contain a colon itself.
  return sameText(OwnerApproval::digest(salt, typed), stored.mid(colon + 1));
}

}  // namespace kelvaro
