#pragma once

// The driver as a whole, for the program that reads a script and for a page that hosts it: the
// answer to each line, in the order the lines come, and the end of the run.

#include <string>
#include <string_view>

namespace Driver {

// Runs one line of a script and returns its whole answer, a line or more each ended by "\n".
// Never throws: a failure is answered as the protocol says. A comment (a line that starts with
// "#") and an empty line are the script's own, for its reader: they run nothing and have no
// answer.
std::string Answer(std::string_view line);

// The line and its answer as a transcript shows them, so that a golden file reads as what was
// done and what came back: a command as "> <command>" on a line of its own, then its answer; a
// comment or an empty line as it is.
std::string Transcribe(std::string_view line);

// Ends the window and the toolkit, if they were started; after the last line.
void End() noexcept;

} // namespace Driver
