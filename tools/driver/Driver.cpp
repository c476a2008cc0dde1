/*
 * Turns one script line into its answer: the text before the first space selects a handler from
 * the joined command groups, the handler writes to a string stream, and an exception it throws
 * becomes a closing "error" line.
 */
#include "tools/driver/Driver.h"

#include "tools/driver/Commands.h"
#include "tools/driver/Protocol.h"

#include "platform/numeric/Exceptions.h"

#include <sstream>
#include <vector>

namespace Driver {

namespace {

std::vector<Command> AllCommands()
{
    std::vector<Command> all;
    for (const auto group : {NumericCommands(), ChartCommands(), FormCommands()})
        all.insert(all.end(), group.begin(), group.end());
    return all;
}

void Run(std::string_view line, std::ostream& out)
{
    // Built once, on the first command; the search takes the first match, so a name in two groups
    // would run the earlier group's handler.
    static const std::vector<Command> commands = AllCommands();
    const std::size_t space = line.find(' ');
    const std::string_view name = line.substr(0, space);
    // Without the npos case, npos + 1 would wrap to 0 and "grid" would receive itself as its
    // arguments. "set Edit2 a b" passes on "Edit2 a b".
    const std::string_view arguments = space == std::string_view::npos ? std::string_view{} : line.substr(space + 1);
    for (const auto& command : commands) {
        if (command.name == name) {
            command.run(arguments, out);
            return;
        }
    }
    throw UsageError("unknown command " + Escape(name));
}

bool IsForTheReader(std::string_view line) { return line.empty() || line.front() == '#'; }

} // namespace

std::string Answer(std::string_view line)
{
    if (IsForTheReader(line))
        return {};
    // What a command wrote before it failed stays, followed by the failure.
    std::ostringstream answer;
    try {
        Run(line, answer);
    } catch (const Exception& error) {
        answer << "error " << error.ClassName() << ' ' << Escape(error.Message()) << '\n';
    } catch (const UsageError& error) {
        answer << "error Usage " << Escape(error.what()) << '\n';
    } catch (const std::exception& error) {
        answer << "error Internal " << Escape(error.what()) << '\n';
    }
    return answer.str();
}

std::string Transcribe(std::string_view line)
{
    // "grid" becomes "> grid" and then its answer; "# note" stays alone, because Answer returns
    // nothing for it.
    std::string transcript = IsForTheReader(line) ? std::string(line) : "> " + std::string(line);
    transcript += '\n';
    return transcript + Answer(line);
}

void End() noexcept { EndFormSession(); }

} // namespace Driver
