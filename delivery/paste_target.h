#pragma once
// Where the next delivery goes and with which keys: the Watcher's choice, handed out as one
// value (THdlkansiThread::Target), so that a window and the chord chosen for another window
// never meet in one delivery.
#include "delivery/paste_rules.h"
#include "delivery/platform.h"

namespace kazelo {

struct PasteTarget {
    // Kazelo's own window stands for "no target": the keys then reach Kazelo itself.
    WindowId window = 0;
    // The keys that paste in that window, chosen when it became the target.
    PasteChord chord = PasteChord::CtrlV;
    // The text goes as PRIMARY too: for the chords that paste PRIMARY, and for a terminal known
    // by its pseudo-terminal, whose chord is a guess (ChordChoice::primary).
    bool primary = false;

    bool operator==(const PasteTarget&) const = default;
};

}  // namespace kazelo
