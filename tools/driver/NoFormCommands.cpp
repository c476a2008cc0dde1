// The form commands of a build without a window: each answers that there is none, so that a
// script meant for a window fails plainly instead of as an unknown command.

#include "tools/driver/Commands.h"
#include "tools/driver/Protocol.h"

#include <string>

namespace Driver {

namespace {

void NoWindow(std::string_view, std::ostream&)
{
    throw UsageError("this build has no window: its form commands need a window backend");
}

constexpr Command commands[] = {
    {"form", NoWindow},
    {"set", NoWindow},
    {"click", NoWindow},
    {"key", NoWindow},
    {"get", NoWindow},
    {"state", NoWindow},
    {"form-raster", NoWindow},
    {"focus", NoWindow},
    {"hint", NoWindow},
    {"accessible", NoWindow},
    {"extent", NoWindow},
    {"clipboard", NoWindow},
    {"put-clipboard", NoWindow},
    {"save-answer", NoWindow},
    {"raster-digest", NoWindow},
    {"screen", NoWindow},
    {"png-size", NoWindow},
    {"layout", NoWindow},
    {"point", NoWindow},
    {"readout", NoWindow},
    {"print-answer", NoWindow},
    {"file-digest", NoWindow},
};

} // namespace

std::span<const Command> FormCommands() { return commands; }

void EndFormSession() noexcept {}

} // namespace Driver
