#pragma once
// The road of every insertion: suspend the Watcher, compose, clipboard, Ctrl+V into the
// target, resume the Watcher (also when a step throws).
#include <cstdint>
#include <functional>
#include <string>

#include "platform.h"
#include "watcher.h"

namespace kazelo {

// The two parties of the last delivery, written by ActivateTarget and read by ReleaseTarget,
// 0 at start; GUI thread only. On Windows the threads of Kazelo's window and of the target, whose
// input is attached for the delivery; on X11 the windows' process ids (_NET_WM_PID, 0 when
// unknown), since there is no thread input to attach there.
extern std::uint32_t OwnThreadId;
extern std::uint32_t TargetThreadId;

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
