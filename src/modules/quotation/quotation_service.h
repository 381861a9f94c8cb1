#pragma once

#include <QHash>
#include <QString>
#include <optional>
#include <span>
#include <vector>

#include "core/services/services.h"
#include "data/models/saved_quotation.h"
#include "data/models/saved_quotation_item.h"
#include "data/records.h"
#include "platform/observable.h"

namespace kelvaro {

class AuthService;
class DovraService;
class SyncTrigger;
class UserPrompts;

/// The quotations saved at the till and by hand, of the current shop and branch, and the one way to save or
/// delete one. They stay on this machine; only a quotation's branch tag travels with the sync.
class QuotationService final : public AppService {
public:
  /// Every argument must outlive the service.
  QuotationService(DovraService& dovra, AuthService& session, UserPrompts& prompts, SyncTrigger& sync);

  /// The live quotations of the current shop and branch, newest first.
  const Observable<Records<SavedQuotation>>& saved() const { return saved_; }
  /// What the quotations page searches for; it outlives the page.
  const Observable<QString>& savedSearch() const { return savedSearch_; }

  /// Saves the lines as a quotation of the current shop, valid for `days` calendar days from now (for ever when
  /// below 1), tagged with the branch shown, and puts it first in `saved`. Null, with nothing written, without
  /// "quotations.create" (after the no-access toast) or without lines.
  Shared<SavedQuotation> saveLines(std::span<const SavedQuotationItem> lines, const QString& customerName,
                                   const QString& customerPhone, const OptionalText& notes, qint64 days,
                                   bool manual = false);
  /// Marks the quotation deleted and takes it out of `saved`; true once it is. Nothing changes without
  /// "quotations.delete", after the no-access toast, or when no such quotation is stored: false.
  bool deleteSaved(const QString& quotationId);

  /// `saved` whose customer name or phone holds the trimmed search text in any case; all of it for a blank one.
  Records<SavedQuotation> filteredSaved() const;
  void setSavedSearch(const QString& text) { savedSearch_.set(text); }
  /// Loads `saved` again; the quotations page calls it when the branch shown changes.
  void reloadSaved();
  /// The quotation's lines that are not adjustments; 0 for lines that cannot be read. A saved quotation's lines never
  /// change, so each is read once for the run, whatever page asks.
  int itemCount(const SavedQuotation& quotation) const;

protected:
  void onInit() override;

private:
  /// Loads `saved` when the shop has changed since the last load.
  void followShop();

  DovraService& dovra_;
  AuthService& session_;
  UserPrompts& prompts_;
  SyncTrigger& sync_;
  Observable<Records<SavedQuotation>> saved_;
  Observable<QString> savedSearch_;
  mutable QHash<QString, int> itemCounts_;
  std::optional<QString> loadedFor_;
  Connection shopChanges_;
};

}  // namespace kelvaro
