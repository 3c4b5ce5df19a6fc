#pragma once
// The road of every insertion: suspend the Watcher, compose, clipboard, Ctrl+V into the
// target, resume the Watcher (also when a step throws).
#include <functional>
#include <string>

#include "platform.h"
#include "watcher.h"

namespace kazelo {

// ActivateTarget(TargetWindow), Ctrl down, V down, 100 ms, V up, Ctrl up, ReleaseTarget.
void PasteToTarget(InputTarget& input, WindowId ownWindow);

struct PasteFrame {
    THdlkansiThread& watcher;
    ClipboardWriter& clipboard;
    InputTarget& input;
    std::function<WindowId()> ownWindow;

    // Runs the frame around `compose`; rethrows the clipboard error after resuming.
    void Run(const std::function<std::string()>& compose);
};

}  // namespace kazelo
