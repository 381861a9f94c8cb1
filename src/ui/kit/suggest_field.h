#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "platform/observable.h"

class QCompleter;
class QLineEdit;
class QStandardItemModel;

namespace kelvaro::ui {

class TextInput;

/// One row offered under a suggest field: the text and, when not empty, a detail line below it.
struct Suggestion {
  QString text;
  QString detail;
};

/// A text input bound to `model` with a drop-down arrow and a list of suggestions under it, asked afresh at every
/// edit, at the arrow, at Down and, unless `openOnFocus` is off, whenever the input takes the focus. A text that is
/// not suggested may be typed freely. With nothing to suggest the list shows `noMatches`, which cannot be picked.
/// Picking a row puts its text into the input and the model, then calls `onPick` with its index among the
/// suggestions. A press outside the open list closes it and still reaches what it fell on.
class SuggestInput : public QWidget {
public:
  struct Options {
    QString label;
    QString hint;
    Observable<QString>* model = nullptr;
    std::function<std::vector<Suggestion>(const QString& typed)> suggestions;
    std::function<void(int index)> onPick;
    QString noMatches;
    int popupWidth = 300;
    int popupMaxHeight = 260;
    /// Off where the field is passed through on the way to others, so that the list opens only when asked.
    bool openOnFocus = true;
  };

  explicit SuggestInput(Options options, QWidget* parent = nullptr);
  ~SuggestInput() override;

  QLineEdit* edit() const;
  TextInput* input() const { return field_; }
  /// What is offered for the text now in the input.
  const std::vector<Suggestion>& offered() const { return offered_; }
  /// Asks the source again and opens the list under the input.
  void offer();
  /// Chooses the offered row at `index`, as a click on it does.
  void pick(int index);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  Options options_;
  TextInput* field_;
  std::unique_ptr<QStandardItemModel> rows_;
  QCompleter* completer_;
  std::vector<Suggestion> offered_;
};

}  // namespace kelvaro::ui
