#pragma once

#include <deque>
#include <vector>

#include "core/interaction/user_prompts.h"

namespace kelvaro::test {

/// Records every toast and question, and answers the questions as told: each from the front of its queue, else
/// with the default (confirm and approve: true; files: cancelled).
class RecordingPrompts final : public UserPrompts {
public:
  std::vector<Toast> toasts;
  std::vector<Confirmation> confirmations;
  std::vector<QString> approvalsAsked;
  std::vector<OverLimitQuestion> overLimitAsked;
  std::vector<FileRequest> filesAsked;

  std::deque<bool> confirmAnswers;
  std::deque<bool> approvalAnswers;
  /// Answers only the questions on which the user may proceed; the others answer false.
  std::deque<bool> overLimitAnswers;
  std::deque<std::optional<QString>> fileAnswers;

  void show(Toast toast) override { toasts.push_back(std::move(toast)); }

  QCoro::Task<bool> confirm(Confirmation question) override {
    confirmations.push_back(std::move(question));
    co_return next(confirmAnswers, true);
  }
  QCoro::Task<bool> confirmOverLimit(OverLimitQuestion question) override {
    const bool mayProceed = question.mayProceed;
    overLimitAsked.push_back(std::move(question));
    co_return mayProceed&& next(overLimitAnswers, true);
  }
  QCoro::Task<bool> askOwnerApproval(QString reason) override {
    approvalsAsked.push_back(std::move(reason));
    co_return next(approvalAnswers, true);
  }
  QCoro::Task<std::optional<QString>> chooseFileToSave(FileRequest request) override {
    filesAsked.push_back(std::move(request));
    co_return next(fileAnswers, std::optional<QString>());
  }
  QCoro::Task<std::optional<QString>> chooseFileToOpen(FileRequest request) override {
    filesAsked.push_back(std::move(request));
    co_return next(fileAnswers, std::optional<QString>());
  }

  /// The titles of the toasts so far, in order.
  std::vector<QString> toastTitles() const {
    std::vector<QString> titles;
    for (const Toast& toast : toasts) titles.push_back(toast.title);
    return titles;
  }

private:
  template <class T>
  static T next(std::deque<T>& answers, T fallback) {
    if (answers.empty()) return fallback;
    T answer = std::move(answers.front());
    answers.pop_front();
    return answer;
  }
};

}  // namespace kelvaro::test
