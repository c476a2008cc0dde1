#pragma once

// The driver's commands, grouped by the layer they exercise. Each handler gets the text after
// the command's name and one space (empty when there was none), writes its whole answer, and
// throws Exception or UsageError to have the main loop answer the failure.

#include <iosfwd>
#include <span>
#include <string_view>

namespace Driver {

struct Command {
    std::string_view name;
    void (*run)(std::string_view arguments, std::ostream& out);
};

std::span<const Command> NumericCommands();
std::span<const Command> ChartCommands();
// The real main window, driven through the backend's automation without a person; the toolkit
// starts with the first "form".
std::span<const Command> FormCommands();
// Ends the window and the toolkit, if they were started; before the driver exits.
void EndFormSession() noexcept;

} // namespace Driver
