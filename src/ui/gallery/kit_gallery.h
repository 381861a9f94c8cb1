#pragma once

#include <QWidget>
#include <memory>

#include "platform/observable.h"
#include "ui/feedback/window_prompts.h"

class QAbstractItemModel;

namespace kelvaro::ui {

class FilterSheet;

/// Every element of the kit on one page, with sample data, to look at them together in each language and size.
class KitGallery : public QWidget {
public:
  explicit KitGallery(QWidget* parent = nullptr);
  ~KitGallery() override;

  /// Raises a toast with an action at the foot of the gallery's window, which stays until it is used.
  void showSampleToast();
  /// Opens the filter sheet of a phone list over the gallery's window, with its sort below the options.
  FilterSheet* showSampleFilterSheet();

private:
  std::unique_ptr<WindowPrompts> prompts_;
  std::unique_ptr<QAbstractItemModel> model_;
  std::unique_ptr<QAbstractItemModel> emptyModel_;
  std::unique_ptr<QAbstractItemModel> fewModel_;
  std::unique_ptr<QAbstractItemModel> suppliers_;
  Observable<QString> price_{QStringLiteral("48500")};
};

}  // namespace kelvaro::ui
