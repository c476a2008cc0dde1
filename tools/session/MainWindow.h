#pragma once

// The program's main window for tools and tests that drive it without a person: the driver,
// the window fuzzer, the window tests and the benchmarks. Neutral: the toolkit is the build's.

#include "platform/controls/Automation.h"

#include <functional>
#include <string_view>

// Opens the main window as the program does at start, in place of any window before it: the
// locale's decimal separator read, Form1 created (its constructor draws the grid) and shown,
// and the events that showing it posts dispatched.
void OpenMainWindow();
