#pragma once
// The error box: an exception that escapes a handler, FormCreat or FormDestroy is shown here
// (caption "Kazelo", the message, one OK button) and the program goes on.
#include <QString>
#include <exception>
#include <functional>
#include <utility>

class QWidget;

namespace kazelo {

using ErrorBoxHook = std::function<void(QWidget* parent, const QString& message)>;

// A window whose error boxes can be shown another way: while its hook is set, the boxes of the
// window and of its children go to the hook (tests record the message instead of blocking).
class ErrorBoxOwner {
  public:
    // An empty hook restores the real box. Returns the previous hook.
    ErrorBoxHook SetErrorBoxHook(ErrorBoxHook hook) {
        std::swap(hook, hook_);
        return hook;
    }
    const ErrorBoxHook& CurrentErrorBoxHook() const { return hook_; }

  protected:
    ~ErrorBoxOwner() = default;

  private:
    ErrorBoxHook hook_;
};

// The box, or the hook of the window of `parent` when that window has one set.
void ShowErrorBox(QWidget* parent, const QString& message);

// Runs `step`; an exception escaping it ends it and is shown in the error box.
template <class Step>
void Guarded(QWidget* parent, Step&& step) noexcept {
    try {
        step();
    } catch (const std::exception& error) {
        ShowErrorBox(parent, QString::fromUtf8(error.what()));
    } catch (...) {
        ShowErrorBox(parent, QStringLiteral("Unknown error"));
    }
}

}  // namespace kazelo
