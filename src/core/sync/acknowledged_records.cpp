/*
 * Tells changed records from unchanged ones by keeping one digest per record in the settings box.
 * `matches` reads an entry and `entry` prepares one for the caller to write; both build the key
 * with `keyFor`, so another key form would leave stored digests unfound and their records looking
 * changed. `adoptLegacyState` passes the former single text through the same steps.
 */
#include "core/sync/acknowledged_records.h"

#include <QCryptographicHash>

#include "core/services/dovra_service.h"
#include "data/json.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;

constexpr qsizetype maxKeyBytes = 255;

}  // namespace

AcknowledgedRecords::AcknowledgedRecords(const DovraService& dovra, QString kind)
    : dovra_(dovra), settings_(dovra.box(boxes::settings)), kind_(std::move(kind)) {}

QByteArray AcknowledgedRecords::digestOf(const QByteArray& jsonText) {
  return QCryptographicHash::hash(jsonText, QCryptographicHash::Sha256);
}

QString AcknowledgedRecords::keyFor(const QString& kind, const QString& clientId) {
  QString key = u"rs_digest_"_s + kind + u':' + clientId;
  // A UTF-16 unit takes at most three bytes of UTF-8.
  if (key.size() * 3 <= maxKeyBytes || key.toUtf8().size() <= maxKeyBytes) return key;
  // The hash gives the id part 43 characters whatever the id's length (32 bytes in base64 without
  // padding), and the '#' in place of ':' tells this form from a plain key.
  const QByteArray idDigest = QCryptographicHash::hash(clientId.toUtf8(), QCryptographicHash::Sha256);
  return u"rs_digest_"_s + kind + u'#' +
         QString::fromLatin1(idDigest.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

bool AcknowledgedRecords::matches(const QString& clientId, const QByteArray& digest) const {
  const Value* stored = settings_.valueOf(keyFor(kind_, clientId));
  const auto* bytes = stored ? stored->getIf<QByteArray>() : nullptr;
  // No entry, or a value of another type, counts as a mismatch.
  return bytes && *bytes == digest;
}

std::pair<BoxKey, Value> AcknowledgedRecords::entry(const QString& clientId, QByteArray digest) const {
  return {keyFor(kind_, clientId), std::move(digest)};
}

void AcknowledgedRecords::adoptLegacyState() {
  const QString legacyKey = u"rs_pushed_"_s + kind_;
  const Value* stored = settings_.valueOf(legacyKey);
  if (!stored) return;

  std::vector<std::pair<BoxKey, Value>> entries;
  if (const auto* text = stored->getIf<QString>()) {
    const Json state = Json::parse(text->toStdString(), nullptr, false);
    if (state.is_object()) {
      for (const auto& [clientId, recordText] : state.items()) {
        if (clientId.empty() || !recordText.is_string()) continue;
        const auto& json = recordText.get_ref<const std::string&>();
        // `fromRawData` copies nothing: the bytes stay in `state`, which outlives the hashing.
        entries.push_back(entry(QString::fromStdString(clientId),
                                digestOf(QByteArray::fromRawData(json.data(), qsizetype(json.size())))));
      }
    }
  }
  dovra_.dovra().commit([&] {
    settings_.putAllValues(std::move(entries));
    settings_.remove(legacyKey);
  });
}

}  // namespace kelvaro
