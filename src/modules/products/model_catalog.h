#pragma once

#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "core/services/dovra_service.h"
#include "data/models/phone_model_entry.h"

namespace kelvaro {

/// What a form or a table row holds for one model, as typed.
struct ModelDraft {
  QString brand;
  QString model;
  QString rate;
  QString ram;
  QString storage;
  bool active = true;
};

/// The figures over the listed models.
struct ModelFigures {
  qsizetype models = 0;
  /// The first listed entry, the most bought; none for an empty list.
  std::shared_ptr<const PhoneModelEntry> mostBought;
  qsizetype withRate = 0;
};

/// The shop's catalogue of phone models with their usual rates, as the catalogue page keeps it. An entry keeps the
/// key under which it was first stored, so renaming it leaves the old name taken and the new one free.
class ModelCatalog {
public:
  enum class Added { incomplete, exists, added };

  /// Over the models of `shopId`, or of every shop for an empty id.
  ModelCatalog(DovraService& store, QString shopId);

  /// The digits of `typed` as a whole number; none without digits or when they overflow.
  static std::optional<Rupees> rateFrom(QStringView typed);

  /// The live entries whose brand or model contains `search` ignoring case, the most bought first.
  std::vector<std::shared_ptr<const PhoneModelEntry>> entries(const QString& search = {}) const;
  static ModelFigures figures(const std::vector<std::shared_ptr<const PhoneModelEntry>>& listed);

  /// Stores a new entry; nothing is written for a blank brand or model, or a pair the catalogue holds already.
  Added add(const ModelDraft& draft);
  /// Writes the draft into the entry stored now under `key`, which keeps it, with no duplicate test. False, with
  /// nothing written, when no live entry is stored there any more.
  bool save(const QString& key, const ModelDraft& draft);

private:
  DovraService& store_;
  QString shopId_;
};

}  // namespace kelvaro
