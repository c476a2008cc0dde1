// operator-reliability-driver: runs the program's layers from a script on standard input, one
// command a line, one answer each on standard output. A test tool, not part of the program.

#include "tools/driver/Commands.h"
#include "tools/driver/Protocol.h"

#include "platform/numeric/Exceptions.h"

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace {

std::vector<Driver::Command> AllCommands()
{
    std::vector<Driver::Command> all;
    for (const auto group : {Driver::NumericCommands(), Driver::ChartCommands(), Driver::FormCommands()})
        all.insert(all.end(), group.begin(), group.end());
    return all;
}

void Run(const std::vector<Driver::Command>& commands, std::string_view line, std::ostream& out)
{
    const std::size_t space = line.find(' ');
    const std::string_view name = line.substr(0, space);
    const std::string_view arguments = space == std::string_view::npos ? std::string_view{} : line.substr(space + 1);
    for (const auto& command : commands) {
        if (command.name == name) {
            command.run(arguments, out);
            return;
        }
    }
    throw Driver::UsageError("unknown command " + Driver::Escape(name));
}

} // namespace

int main()
{
#ifdef _WIN32
    // The protocol is bytes: text mode would end every answer in "\r\n" and take a Ctrl+Z byte
    // in a script for the end of the input.
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    const auto commands = AllCommands();
    std::string line;
    while (std::getline(std::cin, line)) {
        // What a command wrote before it failed stays, followed by the failure.
        std::ostringstream answer;
        try {
            Run(commands, line, answer);
        } catch (const Exception& error) {
            answer << "error " << error.ClassName() << ' ' << Driver::Escape(error.Message()) << '\n';
        } catch (const Driver::UsageError& error) {
            answer << "error Usage " << Driver::Escape(error.what()) << '\n';
        } catch (const std::exception& error) {
            answer << "error Internal " << Driver::Escape(error.what()) << '\n';
        }
        std::cout << answer.str() << std::flush;
    }
    Driver::EndFormSession();
    return 0;
}
