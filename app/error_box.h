#pragma once
// The error box: an exception that escapes a handler, FormCreat or FormDestroy is shown here
// (caption "Kazelo", the message, one OK button) and the program goes on.
#include <QString>
#include <exception>
#include <functional>

class QWidget;

namespace kazelo {

using ErrorBoxHook = std::function<void(QWidget* parent, const QString& message)>;

// Replaces how the box is shown (tests record the message instead of blocking); an empty hook
// restores the real box. Returns the previous hook.
ErrorBoxHook SetErrorBoxHook(ErrorBoxHook hook);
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
