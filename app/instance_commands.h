#pragma once
// What the running Kazelo does for a request of another `kazelo` command line, or of its own.
#include "app/instance_request.h"

namespace kazelo {

class TForm1;

// show: the palette to the front; search: the search window; insert: the first entry named
// exactly so, into the target, as a click would (an error answer when nothing is so named).
InstanceAnswer CarryOut(TForm1& form, const InstanceRequest& request);

// The request of Kazelo's own command line, once its window is shown. An insertion waits (up
// to 2 s) until the Watcher has found the window in front, which is then the target.
void CarryOutAtStart(TForm1& form, const InstanceRequest& request);

// The error of `kazelo --insert NAME` when nothing is named so (UTF-8).
std::string NothingNamed(const std::string& name);

}  // namespace kazelo
